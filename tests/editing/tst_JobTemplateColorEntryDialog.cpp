// The patch dialog of the job-template editor: its set-up per patch kind, the
// colour-type and wavelength widgets, the overprint's solids, completeness,
// and the rules that decide what the typing and tolerance dialogs offer.

#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorDataToneValue.h"
#include "DatabaseFixture.h"
#include "AddFromOtherSourceDialog.h"
#include "DBSource.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "JobTemplateColorEntryDialog.h"
#include "JobTemplatePatches.h"
#include "ScriptedPromptAnswerer.h"
#include "ToleranceDialog.h"
#include "ToleranceViewButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace JobTemplatePatches;

namespace {

// Gives colour and density different measurement conditions, M1 and M3. A test can then tell from
// a result which of the two the dialog used: the density tolerance's condition list must read M3,
// and that of a new ΔE must read M1.
Ombrel::JobTemplateConfig configuration()
{
    Ombrel::JobTemplateConfig config;
    config.SetIllumObs(QStringLiteral("D50/2"));
    config.SetColorMeasCond(Ombrel::FilterM1);
    config.SetDensMeasCond(Ombrel::FilterM3);
    config.SetDensSts(Ombrel::DensityStatusT);
    config.SetWhiteBase(Ombrel::WhiteBasePaper);
    return config;
}

// The limit at index 1 is 2.0 unless a caller overwrites it. The tests use this limit to recognise
// a tolerance again: in pickedTolerances a kept value of 2 means the patch's own tolerance and 3
// the one from the library.
Tolerance tolerance(Tolerance::EToleranceType type, Ombrel::EColorType colorType = Ombrel::ColorTypeNone)
{
    Tolerance t;
    t.SetToleranceType(type);
    t.SetToleranceColorType(colorType);
    t.IllumObs = QStringLiteral("D50/2");
    t.SetValue(1, 2.0);
    return t;
}

// A spectrum as reflectance fractions: 0.85 everywhere, `dip` at one
// wavelength (nm) when given.
QVector<double> spectrum(int dipAt = 0, double dip = 0.05)
{
    // 31 values at 10 nm steps cover 400 to 700 nm. The index is (dipAt - 400) / 10, so 560 sets
    // values[16] and 700 sets the last one, values[30]. A wavelength between two steps falls to
    // the lower one, and the dip must not lie beyond 700.
    QVector<double> values(31, 0.85);
    // The default of 0 fails this test and leaves the spectrum flat, which the "flat" row of
    // spotDensityResponse relies on.
    if (dipAt >= 400)
        values[(dipAt - 400) / 10] = dip;
    return values;
}

// Data are held per condition and colour space, so two calls with different filters leave two
// spectra side by side on one colour. spotDensityResponse needs both.
void giveSpectrum(Ombrel::ColorLibraryColor& color, Ombrel::EFilter filter, const QVector<double>& values)
{
    color.setColorData(Ombrel::ColorLibraryColor::ColorDataDoubles(values), filter, Ombrel::ColorSpaceSpectral);
}

// Gives a colour some data of the given space under one condition. For most callers only the
// presence of the data counts, so the values are fixed. The exception is
// typedDataReplaceOnlyTheirConditions, which checks that the 50 given here as the first L*a*b*
// value survives.
void giveData(Ombrel::ColorLibraryColor& color, Ombrel::EColorSpace space, Ombrel::EFilter filter)
{
    switch (space) {
    case Ombrel::ColorSpaceSpectral:
        giveSpectrum(color, filter, spectrum(560));
        break;
    case Ombrel::ColorSpaceLab:
    case Ombrel::ColorSpaceLch:
        color.setColorData(Ombrel::ColorLibraryColor::ColorDataLabLch(QVector<double>{50, 10, 10}), filter, space);
        break;
    case Ombrel::ColorSpaceDensity:
        color.setColorData(Ombrel::ColorLibraryColor::ColorDataDensity(), filter, space);
        break;
    // The tone value and its increase (spaces 6 and 7 in typingColorSpaces) both come here. They
    // hold the same kind of data, a single number, and differ only in the space it is filed under.
    default: {
        Ombrel::ColorLibraryColor::ColorDataToneValue values;
        values.values() = QVector<double>{40.0};
        color.setColorData(values, filter, space);
        break;
    }
    }
}

// Keeps the order of the entries, so a comparison with an expected list also checks the order in
// which the dialog offers them.
QStringList comboTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Finds a widget at any depth below the parent by its object name and type, and gives null when
// nothing matches. The names passed in must therefore stay equal to the object names the dialogs
// use; renaming a widget means changing them here too.
template <class T>
T* child(const QObject& parent, const char* name)
{
    return parent.findChild<T*>(QLatin1String(name));
}

// A prompt answerer that looks at the open dialogs before it answers.
class LookingAnswerer : public ScriptedPromptAnswerer
{
public:
    // The look function is kept for the life of the answerer and runs again at each prompt.
    // Whatever it captures by reference must outlive the answerer, so the tests declare the dialog
    // and the lists to be filled before it.
    LookingAnswerer(const QStringList& lines, std::function<void()> look)
        : ScriptedPromptAnswerer(lines), m_look(std::move(look))
    {
    }
    // The order matters: the scripted answer may change widgets and close the dialog, so looking
    // first shows the dialog as the tested code set it up. The look function may also act in the
    // dialog, as tolerancesFromAnotherPatch does, and the scripted answer then confirms what it
    // chose.
    bool answer(const QString& title, const QString& text, Answer& answer) override
    {
        if (m_look)
            m_look();
        return ScriptedPromptAnswerer::answer(title, text, answer);
    }

private:
    std::function<void()> m_look;
};

} // namespace

// Qt Test runs the private slots in order of declaration. A slot whose name ends in _data fills
// the table for the slot of the same name, which then runs once for each row. The dialogs are
// mostly set up and queried without being shown; where one has to run, a scripted answerer takes
// the operator's part.
class tst_JobTemplateColorEntryDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void offeredColorTypes_data();
    void offeredColorTypes();
    void proposedWavelengths_data();
    void proposedWavelengths();
    void spotDensityResponse_data();
    void spotDensityResponse();
    void completeness_data();
    void completeness();
    void sameSolidTwiceClearsTheOther();
    void typingColorSpaces_data();
    void typingColorSpaces();
    void typedDataReplaceOnlyTheirConditions();
    void toleranceKinds_data();
    void toleranceKinds();
    void toleranceDialogGetsKindsAndConditions();
    void densityPermission_data();
    void densityPermission();
    void unsupportedDensityToleranceIsRemovedAndSaid();
    void eightTolerances();
    void tileInkLabels_data();
    void tileInkLabels();
    void addedToleranceStoresInkLabels();
    void tolerancesFromAnotherPatch();
    void solidNamesAreUnique_data();
    void solidNamesAreUnique();
    void pickedTolerances_data();
    void pickedTolerances();

private:
    // Holds the database file. As a member it stays until the test object goes, so the folder is
    // not removed while tests still use the database.
    QTemporaryDir m_folder;
    // Each dialog under test is constructed from this one configuration, and the tests read the
    // conditions from it where they give data to a patch.
    Ombrel::JobTemplateConfig m_config = configuration();
};

void tst_JobTemplateColorEntryDialog::initTestCase()
{
    // Test mode comes before the database is opened, so that standard locations already point away
    // from the user's own data. A failure to open the database here keeps the test functions from
    // running.
    QStandardPaths::setTestModeEnabled(true);
    // The database is opened once and not emptied between tests or rows. Tests that store
    // something must allow for finding it there already, as proposedWavelengths and
    // pickedTolerances do.
    QVERIFY(DatabaseFixture::openNewDatabase(m_folder.filePath(QStringLiteral("db.sqlite"))));
}

void tst_JobTemplateColorEntryDialog::cleanup()
{
    // The answerers are local variables of the tests while Prompt keeps a plain pointer. Clearing
    // it after each row, also when a check has left the function early, keeps the next prompt from
    // reaching an answerer that is gone.
    Prompt::setAnswerer(nullptr);
}

void tst_JobTemplateColorEntryDialog::offeredColorTypes_data()
{
    // Colour types travel as plain numbers: 1 is spot, 5 to 8 are cyan, magenta, yellow and black,
    // and 0 means none chosen. The expected items keep the offered order behind Spot, so an offer
    // of 7, 8, 5 gives Yellow, Black, Cyan.
    QTest::addColumn<QList<int>>("offered");
    QTest::addColumn<int>("patchType");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("warning");
    QTest::newRow("others cyan and magenta") << QList<int>{7, 8} << 1 << QStringList{"Spot", "Y(Yellow)", "K(Black)"}
                                             << 1 << "";
    QTest::newRow("the cyan solid itself") << QList<int>{7, 8, 5} << 5
                                           << QStringList{"Spot", "Y(Yellow)", "K(Black)", "C(Cyan)"} << 5 << "";
    // Spot heads the list anyway, so a 1 among the offered types must not add a second entry.
    QTest::newRow("spot offered again") << QList<int>{5, 7, 1} << 7 << QStringList{"Spot", "C(Cyan)", "Y(Yellow)"} << 7
                                        << "";
    // Type 3 has no text of its own here and shows as an empty entry. The patch has type 0, so
    // nothing counts as chosen and the warning asks for a type.
    QTest::newRow("an unknown type") << QList<int>{3} << 0 << QStringList{"Spot", ""} << 0
                                     << "Please Select Color Type";
    QTest::newRow("a new solid") << QList<int>{5, 6, 7, 8} << 0
                                 << QStringList{"Spot", "C(Cyan)", "M(Magenta)", "Y(Yellow)", "K(Black)"} << 0
                                 << "Please Select Color Type";
}

// The colour-type list: Spot first, then the offered process types; the
// patch's own type selected; the wavelength widgets only for a spot colour.
void tst_JobTemplateColorEntryDialog::offeredColorTypes()
{
    // Sets the dialog up for a solid and reads back the list, the selection and the warning. The
    // patch's type and the offered types are independent inputs, so a row can pair any two of
    // them.
    QFETCH(QList<int>, offered);
    QFETCH(int, patchType);
    QFETCH(QStringList, items);
    QFETCH(int, selected);
    QFETCH(QString, warning);
    QList<Ombrel::EColorType> types;
    for (int type : offered)
        types << Ombrel::EColorType(type);
    Ombrel::JobTemplate jobTemplate;
    jobTemplate.setName(QStringLiteral("Offered"));
    std::unique_ptr<Ombrel::JobTemplateColor> patch(solid(QStringLiteral("Ink")));
    patch->patch().patchColorType = Ombrel::EColorType(patchType);
    // A stored wavelength keeps the set-up from proposing one. The last check can therefore expect
    // 500 in each row, including those where the wavelength widgets are hidden because the type is
    // not spot.
    patch->patch().spectralWavelength = 500;
    int counter = 0;
    JobTemplateColorEntryDialog dialog(m_config);
    dialog.SetJobTemplate(jobTemplate);
    dialog.SetJobTemplateColorSolid(*patch, types, counter);
    auto* combo = child<QComboBox>(dialog, "inkColorTypeComboBox");
    QCOMPARE(comboTexts(combo), items);
    QCOMPARE(dialog.ColorType(), selected);
    // isHidden tells whether a widget was hidden explicitly. isVisible would be false for each
    // widget here, because the dialog itself is never shown.
    QVERIFY(!combo->isHidden());
    QCOMPARE(child<QSpinBox>(dialog, "waveLengthSpinBox")->isHidden(), selected != Ombrel::ColorTypeSpot);
    QCOMPARE(child<QCheckBox>(dialog, "manOvrCheckBox")->isHidden(), selected != Ombrel::ColorTypeSpot);
    QCOMPARE(child<QLabel>(dialog, "warningLabel")->text(), warning);
    QCOMPARE(dialog.SpectralWaveLength(), 500);
}

void tst_JobTemplateColorEntryDialog::proposedWavelengths_data()
{
    // The proposal is the next 10 nm step after the one used last. With the counter at 0 the
    // database decides: 430 is the highest in use, so 440 is shown. With the counter at 440 the
    // next is 450. A stored wavelength is shown as it is and leaves the counter alone.
    QTest::addColumn<int>("stored");     // the patch's own wavelength
    QTest::addColumn<int>("counter");    // the editor's counter before
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("counterAfter");
    // The template's patches use 420 and 430 in the database.
    QTest::newRow("from the database") << 0 << 0 << 440 << 440;
    QTest::newRow("from the counter") << 0 << 440 << 450 << 450;
    QTest::newRow("a stored wavelength") << 560 << 450 << 560 << 450;
    QTest::newRow("counter at 680") << 0 << 680 << 690 << 690;
    // Above 680 the counter still advances by 10, here from 690 to 700, but the dialog shows 420
    // instead of the counter's new value.
    QTest::newRow("counter above 680") << 0 << 690 << 420 << 700;
    QTest::newRow("counter far above") << 0 << 700 << 420 << 710;
}

void tst_JobTemplateColorEntryDialog::proposedWavelengths()
{
    // Stores a template whose two spots use 420 and 430, then opens the dialog on a further spot
    // solid and checks both the proposed wavelength and the counter.
    QFETCH(int, stored);
    QFETCH(int, counter);
    QFETCH(int, shown);
    QFETCH(int, counterAfter);
    Ombrel::JobTemplate jobTemplate;
    build(jobTemplate, QStringLiteral("P Paper; S Red spot; S Blue spot"));
    // The name has to be the one the template is stored under, because with the counter at 0 the
    // dialog takes the wavelengths already in use from the database.
    jobTemplate.setName(QStringLiteral("Waves"));
    jobTemplate.patches().at(1)->patch().spectralWavelength = 420;
    jobTemplate.patches().at(2)->patch().spectralWavelength = 430;
    DBSource database;
    QString name = jobTemplate.name();
    // The database keeps the template from one row to the next, so only the first row stores it.
    if (!database.doesJobTemplateExist(name))
        QVERIFY(database.DidSetJobTemplate(jobTemplate, name));

    std::unique_ptr<Ombrel::JobTemplateColor> patch(solid(QStringLiteral("New spot")));
    patch->patch().spectralWavelength = stored;
    JobTemplateColorEntryDialog dialog(m_config);
    dialog.SetJobTemplate(jobTemplate);
    // The counter is passed by reference and written back, so that several new solids set up one
    // after the other get different wavelengths. It must be a variable that outlives the call, not
    // a literal.
    dialog.SetJobTemplateColorSolid(*patch, {}, counter);
    QCOMPARE(dialog.SpectralWaveLength(), shown);
    QCOMPARE(counter, counterAfter);
}

void tst_JobTemplateColorEntryDialog::spotDensityResponse_data()
{
    // The strongest density lies where the reflectance is lowest. The dip of 0.05 gives a density
    // of about 1.30, against about 0.07 for the 0.85 around it, so spectrum(560) must yield 560. A
    // flat spectrum has no peak and yields 420.
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<bool>("override");
    QTest::addColumn<int>("calculated");
    QTest::addColumn<int>("shown");
    QTest::newRow("absorbs at 560") << spectrum(560) << false << 560 << 560;
    QTest::newRow("absorbs at 640") << spectrum(640) << false << 640 << 640;
    QTest::newRow("flat") << spectrum() << false << 420 << 420;
    // Undetermined (9), which the spin box shows as its minimum.
    QTest::newRow("short spectrum") << QVector<double>(30, 0.5) << false << 9 << 420;
    // The override is on when the dialog opens, but the test switches it off before reading the
    // wavelength, so the calculated 560 is expected here as well.
    QTest::newRow("manual override") << spectrum(560) << true << 560 << 560;
}

// A spot solid opens with its stored wavelength; its spectrum under the
// density condition sets the wavelength of its strongest density at the
// next refresh, unless the operator overrides it.
void tst_JobTemplateColorEntryDialog::spotDensityResponse()
{
    // Checks three moments: the calculation on its own, the stored wavelength right after the
    // set-up, and the calculated wavelength once the override has been switched off.
    QFETCH(QVector<double>, values);
    QFETCH(bool, override);
    QFETCH(int, calculated);
    QFETCH(int, shown);
    Ombrel::JobTemplate jobTemplate;
    std::unique_ptr<Ombrel::JobTemplateColor> patch(solid(QStringLiteral("Spot spot")));
    patch->patch().spectralWavelength = 600;
    patch->patch().spectralWavelengthManOvr = override;
    // This spectrum is filed under the density condition, the one the calculation reads. The
    // second one, under the colour condition, has its dip at 440, which no row expects, so reading
    // the wrong condition would show at once.
    giveSpectrum(*patch, m_config.DensMeasCond(), values);
    // A spectrum of another condition decides nothing.
    giveSpectrum(*patch, m_config.ColorMeasCond(), spectrum(440));
    int counter = 0;
    JobTemplateColorEntryDialog dialog(m_config);
    dialog.SetJobTemplate(jobTemplate);
    dialog.SetJobTemplateColorSolid(*patch, {}, counter);
    QCOMPARE(dialog._CalcSpectralWavelength(), calculated);
    // The set-up alone must not replace the stored 600 by the calculated value, although the
    // calculation already gives a result.
    QCOMPARE(dialog.SpectralWaveLength(), 600);
    auto* spin = child<QSpinBox>(dialog, "waveLengthSpinBox");
    auto* manual = child<QCheckBox>(dialog, "manOvrCheckBox");
    QCOMPARE(spin->isEnabled(), override);
    QCOMPARE(dialog.SpectralWaveLengthManOvr(), override);
    // Checking and then unchecking makes the dialog refresh the wavelength in each row. Where the
    // override is already on, the first call changes nothing and the second one does the work;
    // where it is off, unchecking alone would send no signal.
    manual->setChecked(true);
    manual->setChecked(false);
    QCOMPARE(dialog.SpectralWaveLength(), shown);
    QVERIFY(!spin->isEnabled());
}

void tst_JobTemplateColorEntryDialog::completeness_data()
{
    // The inks column depends on the kind: for a solid it holds the number of the colour type, for
    // an overprint the names of its solids. An empty warning also means that OK must be enabled.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("inks");
    QTest::addColumn<QString>("warning");
    QTest::newRow("unnamed paper") << "paper" << "" << "" << "Please enter name";
    QTest::newRow("paper") << "paper" << "Stock" << "" << "";
    QTest::newRow("solid without type") << "solid" << "Ink" << "" << "Please Select Color Type";
    QTest::newRow("solid of a type") << "solid" << "Ink" << "5" << "";
    QTest::newRow("overprint of two solids") << "overprint" << "CM" << "Cyan Magenta" << "";
    QTest::newRow("overprint of one solid") << "overprint" << "CM" << "Cyan" << "Please Select Solid One and Solid Two";
    // Orange is not in the template built by the test. Its combo stays empty, and the overprint
    // counts as incomplete just as if no second solid had been named.
    QTest::newRow("overprint of a solid that is gone") << "overprint" << "CM" << "Cyan Orange"
                                                       << "Please Select Solid One and Solid Two";
    QTest::newRow("unnamed overprint") << "overprint" << "" << "Cyan Magenta" << "Please enter name";
}

void tst_JobTemplateColorEntryDialog::completeness()
{
    // One test covers three patch kinds; the set-up call chosen by the kind column decides which
    // completeness rule applies.
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, inks);
    QFETCH(QString, warning);
    Ombrel::JobTemplate jobTemplate;
    build(jobTemplate, QStringLiteral("P Paper; S Cyan; S Magenta"));
    QVector<Ombrel::JobTemplateColor*> solids{jobTemplate.patches().at(1), jobTemplate.patches().at(2)};
    JobTemplateColorEntryDialog dialog(m_config);
    dialog.SetJobTemplate(jobTemplate);
    // The function is qualified because the variable declared here has the same name and already
    // hides it within its own initializer. The patch starts without a type, so the kind under test
    // comes from the set-up call.
    std::unique_ptr<Ombrel::JobTemplateColor> patch(JobTemplatePatches::patch(Ombrel::Patch::PatchTypeNone, name));
    const QStringList words = inks.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int counter = 430;
    if (kind == QLatin1String("paper")) {
        dialog.SetJobTemplateColorPaper(*patch);
    } else if (kind == QLatin1String("solid")) {
        // With no ink given, words.value(0) is an empty string and toInt gives 0, a solid without
        // a colour type. The value calls return an empty string for missing words, so rows with
        // one ink or none need no special case.
        patch->patch().patchColorType = Ombrel::EColorType(words.value(0).toInt());
        dialog.SetJobTemplateColorSolid(*patch, {Ombrel::ColorTypeProcessCyan}, counter);
    } else {
        patch->patch().inkOne = words.value(0);
        patch->patch().inkTwo = words.value(1);
        dialog.SetJobTemplateColorOverprint(*patch, solids);
        QCOMPARE(dialog.Ink1(), words.value(0));
        // Magenta is the only second solid that the rows name and the template holds. A missing or
        // unknown one must read back as empty, not as the name stored in the patch.
        QCOMPARE(dialog.Ink2(), words.value(1) == QLatin1String("Magenta") ? words.value(1) : QString());
    }
    QCOMPARE(child<QLabel>(dialog, "warningLabel")->text(), warning);
    QCOMPARE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled(), warning.isEmpty());
}

// Choosing in one overprint combo the solid the other shows clears the
// other; the patch's inks follow both combos.
void tst_JobTemplateColorEntryDialog::sameSolidTwiceClearsTheOther()
{
    // Both combos list Cyan, Magenta and Gold at indexes 0, 1 and 2. The overprint starts with
    // Cyan and Magenta, so choosing index 1 in the first combo collides with the second.
    Ombrel::JobTemplate jobTemplate;
    build(jobTemplate, QStringLiteral("P Paper; S Cyan; S Magenta; S Gold spot"));
    QVector<Ombrel::JobTemplateColor*> solids;
    for (int i = 1; i <= 3; ++i)
        solids << jobTemplate.patches().at(i);
    std::unique_ptr<Ombrel::JobTemplateColor> overprint(patch(Ombrel::Patch::PatchTypeOverprint, QStringLiteral("CM")));
    overprint->patch().inkOne = QStringLiteral("Cyan");
    overprint->patch().inkTwo = QStringLiteral("Magenta");
    // An overprint keeps its trapping in the field that holds the dot area for a tint. The dialog
    // labels the shared input "Trapping", and TintPercentage reads it back.
    overprint->patch().targetDotArea = 12.5;
    JobTemplateColorEntryDialog dialog(m_config);
    dialog.SetJobTemplate(jobTemplate);
    dialog.SetJobTemplateColorOverprint(*overprint, solids);
    QCOMPARE(child<QLabel>(dialog, "targetValueIncreaseLabel")->text(), QStringLiteral("Trapping"));
    QCOMPARE(dialog.TintPercentage(), 12.5);
    auto* first = child<QComboBox>(dialog, "solidComboBox1");
    auto* second = child<QComboBox>(dialog, "solidComboBox2");
    QCOMPARE(comboTexts(first), (QStringList{"Cyan", "Magenta", "Gold"}));

    // The first combo takes Magenta, so the second loses it and goes to -1. The patch must follow
    // at once, with an empty second ink, and the dialog is incomplete again.
    first->setCurrentIndex(1);
    QCOMPARE(second->currentIndex(), -1);
    QCOMPARE(dialog.editedPatch()->patch().inkOne, QStringLiteral("Magenta"));
    QCOMPARE(dialog.editedPatch()->patch().inkTwo, QString());
    QCOMPARE(child<QLabel>(dialog, "warningLabel")->text(), QStringLiteral("Please Select Solid One and Solid Two"));

    // Gold is free, so the first combo keeps Magenta. Choosing Magenta in the second one
    // afterwards clears the first, which shows that the rule works in both directions.
    second->setCurrentIndex(2);
    QCOMPARE(first->currentIndex(), 1);
    second->setCurrentIndex(1);
    QCOMPARE(first->currentIndex(), -1);
    QCOMPARE(dialog.Ink1(), QString());
    QCOMPARE(dialog.Ink2(), QStringLiteral("Magenta"));
}

void tst_JobTemplateColorEntryDialog::typingColorSpaces_data()
{
    // Numbers of the spaces: 1 spectral, 2 L*a*b*, 3 L*C*h, 4 density, 6 tone value, 7 its
    // increase. A tint that holds neither 6 nor 7 is offered both; once it holds one of them, only
    // that one remains. The overprint list is the base without 4.
    QTest::addColumn<int>("patchType");
    QTest::addColumn<int>("heldSpace");   // data the patch holds under the density condition; 0 none
    QTest::addColumn<QList<int>>("spaces");
    const QList<int> base{2, 3, 4, 5, 1};
    QTest::newRow("tint without tone data") << 3 << 0 << (base + QList<int>{6, 7});
    QTest::newRow("tint with tone value") << 3 << 6 << (base + QList<int>{6});
    QTest::newRow("tint with its increase") << 3 << 7 << (base + QList<int>{7});
    QTest::newRow("overprint") << 4 << 0 << QList<int>{2, 3, 5, 1};
    QTest::newRow("solid") << 2 << 0 << base;
}

// A tint takes tone value or its increase, never both; an overprint no density.
void tst_JobTemplateColorEntryDialog::typingColorSpaces()
{
    // Compares the whole list in order, so both a space too many and a changed sequence fail.
    QFETCH(int, patchType);
    QFETCH(int, heldSpace);
    QFETCH(QList<int>, spaces);
    Ombrel::JobTemplate jobTemplate;
    build(jobTemplate, QStringLiteral("P Paper; S Cyan 50"));
    Ombrel::JobTemplateColor* cyan = jobTemplate.patches().at(1);
    // Works on a clone, so that changing the patch type and adding data do not touch the tint in
    // the template. The rows for an overprint and a solid also start from this clone and differ
    // only by the type set next.
    std::unique_ptr<Ombrel::JobTemplateColor> patch(cyan->childPatches().first()->clone());
    patch->patch().patchType = Ombrel::Patch::EPatchType(patchType);
    // The tone data go under the density condition, the one the heldSpace column names. Rows with
    // 0 leave the patch as it was cloned.
    if (heldSpace)
        giveData(*patch, Ombrel::EColorSpace(heldSpace), m_config.DensMeasCond());
    JobTemplateColorEntryDialog dialog(m_config);
    dialog.SetJobTemplate(jobTemplate);
    int counter = 0;
    if (patchType == Ombrel::Patch::PatchTypeTint)
        dialog.SetJobTemplateColorTint(*patch, cyan, jobTemplate.Paper());
    else if (patchType == Ombrel::Patch::PatchTypeOverprint)
        dialog.SetJobTemplateColorOverprint(*patch, {cyan});
    else
        dialog.SetJobTemplateColorSolid(*patch, {}, counter);
    // Twice: the narrowing does not add up.
    dialog.AdjustColorTypes();
    dialog.AdjustColorTypes();
    QList<int> shown;
    for (Ombrel::EColorSpace space : dialog.typingColorSpaces())
        shown << int(space);
    QCOMPARE(shown, spaces);
}

// New typed values replace the data of their colour space only in the
// conditions typed; a measured condition stays.
void tst_JobTemplateColorEntryDialog::typedDataReplaceOnlyTheirConditions()
{
    // M0 and M1 start with the same L*a*b* values, first value 50. The script ticks M1 alone and
    // types 70, so afterwards M0 must still give 50 and M1 must give 70.
    Ombrel::JobTemplate jobTemplate;
    build(jobTemplate, QStringLiteral("P Paper"));
    std::unique_ptr<Ombrel::JobTemplateColor> paper(jobTemplate.patches().first()->clone());
    giveData(*paper, Ombrel::ColorSpaceLab, Ombrel::FilterM0);
    giveData(*paper, Ombrel::ColorSpaceLab, Ombrel::FilterM1);
    JobTemplateColorEntryDialog dialog(m_config);
    dialog.SetJobTemplate(jobTemplate);
    dialog.SetJobTemplateColorPaper(*paper);
    ScriptedPromptAnswerer answers({"Ok|labM1Check=true|labM1Value1=70"});
    Prompt::setAnswerer(&answers);
    auto* tile = dialog.dataTiles().value(0);
    QVERIFY(tile);
    // Sends the signal that asks for the tile's configuration, instead of a mouse click. The
    // typing dialog opens and is answered before the emit returns, so the checks can follow
    // directly.
    emit tile->sgConfigurationTriggered(tile);
    // The cast gives null both when the condition has no L*a*b* data left and when they are of
    // another kind. The check for null therefore also catches a replacement that dropped the M0
    // data.
    const auto* m0 = dynamic_cast<const Ombrel::ColorLibraryColor::ColorDataDoubles*>(
        dialog.editedColor()->colorData(Ombrel::FilterM0, Ombrel::ColorSpaceLab));
    QVERIFY(m0);
    QCOMPARE(m0->values().value(0), 50.0);
    const auto* m1 = dynamic_cast<const Ombrel::ColorLibraryColor::ColorDataDoubles*>(
        dialog.editedColor()->colorData(Ombrel::FilterM1, Ombrel::ColorSpaceLab));
    QVERIFY(m1);
    QCOMPARE(m1->values().value(0), 70.0);
}

void tst_JobTemplateColorEntryDialog::toleranceKinds_data()
{
    // Patch types: 1 paper, 2 solid, 3 tint, 4 overprint, 5 grey balance. Among the edited
    // tolerance types 3 is a ΔE, 12 trapping and 13 G7. In a G7 template the G7 kind is expected
    // for a black tint and a grey balance, but not for a cyan tint or paper.
    QTest::addColumn<int>("patchType");
    QTest::addColumn<int>("colorType");    // the patch's colour type
    QTest::addColumn<int>("templateType"); // 2: G7
    QTest::addColumn<double>("trapping");
    QTest::addColumn<int>("edited");       // the edited tolerance's type; 0: a new one
    QTest::addColumn<bool>("hasTrapping");
    QTest::addColumn<bool>("hasG7");
    QTest::addColumn<bool>("hasToneValue");
    QTest::newRow("solid, add") << 2 << 5 << 1 << 0.0 << 0 << false << false << false;
    QTest::newRow("solid, edit: no trapping") << 2 << 5 << 1 << 0.0 << 3 << false << false << false;
    QTest::newRow("black tint, add, G7") << 3 << 8 << 2 << 0.0 << 0 << false << true << true;
    QTest::newRow("black tint, add, standard") << 3 << 8 << 1 << 0.0 << 0 << false << false << true;
    QTest::newRow("black tint, edit, standard") << 3 << 8 << 1 << 0.0 << 3 << false << false << true;
    // The template is a standard one, so a new tolerance could not be of the G7 kind. Editing one
    // that exists must still offer it, or the dialog could not show the tolerance's own kind.
    QTest::newRow("black tint, edit of a G7 tolerance") << 3 << 8 << 1 << 0.0 << 13 << false << true << true;
    QTest::newRow("cyan tint, add, G7") << 3 << 5 << 2 << 0.0 << 0 << false << false << true;
    QTest::newRow("overprint, trapping 0") << 4 << 2 << 1 << 0.0 << 0 << false << false << false;
    QTest::newRow("overprint, trapping 10") << 4 << 2 << 1 << 10.0 << 0 << true << false << false;
    // At trapping 0 a new trapping tolerance is not offered, as the row two above shows. The
    // edited tolerance brings its own kind back.
    QTest::newRow("overprint, edit of trapping at 0") << 4 << 2 << 1 << 0.0 << 12 << true << false << false;
    QTest::newRow("grey balance, G7") << 5 << 3 << 2 << 0.0 << 0 << false << true << false;
    QTest::newRow("grey balance, standard, add") << 5 << 3 << 1 << 0.0 << 0 << false << false << false;
    QTest::newRow("grey balance, standard, edit") << 5 << 3 << 1 << 0.0 << 3 << false << false << false;
    QTest::newRow("paper") << 1 << 4 << 2 << 0.0 << 0 << false << false << false;
}

// The kinds a tolerance dialog offers: the add table of the patch type and
// template, and for an edit the edited tolerance's own kind besides.
void tst_JobTemplateColorEntryDialog::toleranceKinds()
{
    // Sets up the dialog with the call that belongs to the patch type, then asks for the kinds
    // directly, without opening a tolerance dialog.
    QFETCH(int, patchType);
    QFETCH(int, colorType);
    QFETCH(int, templateType);
    QFETCH(double, trapping);
    QFETCH(int, edited);
    QFETCH(bool, hasTrapping);
    QFETCH(bool, hasG7);
    QFETCH(bool, hasToneValue);
    Ombrel::JobTemplate jobTemplate;
    build(jobTemplate, QStringLiteral("P Paper; S Cyan 50"));
    jobTemplate.setTemplateType(templateType);
    Ombrel::JobTemplateColor* cyan = jobTemplate.patches().at(1);
    std::unique_ptr<Ombrel::JobTemplateColor> patch(JobTemplatePatches::patch(Ombrel::Patch::EPatchType(patchType),
                                                                              QStringLiteral("Patch")));
    patch->patch().patchColorType = Ombrel::EColorType(colorType);
    // The value serves as the trapping only in the overprint rows; the other rows leave it at 0.
    patch->patch().targetDotArea = trapping;
    JobTemplateColorEntryDialog dialog(m_config);
    dialog.SetJobTemplate(jobTemplate);
    int counter = 0;
    switch (patchType) {
    case 1:
        dialog.SetJobTemplateColorPaper(*patch);
        break;
    case 2:
        dialog.SetJobTemplateColorSolid(*patch, {Ombrel::EColorType(colorType)}, counter);
        break;
    case 3:
        dialog.SetJobTemplateColorTint(*patch, cyan, jobTemplate.Paper());
        break;
    case 4:
        dialog.SetJobTemplateColorOverprint(*patch, {cyan});
        break;
    default:
        dialog.SetJobTemplateColorGrayBalance(*patch, jobTemplate.Paper());
        break;
    }
    const Tolerance editedTolerance = tolerance(Tolerance::EToleranceType(edited));
    // A null pointer asks for the kinds of a new tolerance. With edited at 0 the tolerance built
    // above is not used.
    const QList<Tolerance::EToleranceType> kinds = dialog.toleranceKinds(edited ? &editedTolerance : nullptr);
    QCOMPARE(kinds.contains(Tolerance::ToleranceDTrapping), hasTrapping);
    QCOMPARE(kinds.contains(Tolerance::ToleranceG7Gray), hasG7);
    QCOMPARE(kinds.contains(Tolerance::ToleranceDTV), hasToneValue);
    // ΔE00 is expected in each row, whatever the patch type and template, so an empty or much too
    // short list fails even where the three flags are all false.
    QVERIFY(kinds.contains(Tolerance::ToleranceDE00));
    if (edited)
        QVERIFY(kinds.contains(Tolerance::EToleranceType(edited)));
}

// The open tolerance dialog lists those kinds; its condition list comes from
// the configuration each time (an edit of a Δdensity tolerance does not
// narrow the next new ΔE to the density condition).
void tst_JobTemplateColorEntryDialog::toleranceDialogGetsKindsAndConditions()
{
    // Opens the tolerance dialog twice in one patch dialog: first to edit the Δdensity tolerance,
    // which is cancelled, then to add a ΔE00. The order is the point, since conditions narrowed
    // for the first would show in the second.
    Ombrel::JobTemplate jobTemplate;
    build(jobTemplate, QStringLiteral("P Paper; S Cyan"));
    std::unique_ptr<Ombrel::JobTemplateColor> cyan(jobTemplate.patches().at(1)->clone());
    cyan->addTolerance(tolerance(Tolerance::ToleranceDDensity, Ombrel::ColorTypeProcessCyan));
    JobTemplateColorEntryDialog dialog(m_config);
    dialog.SetJobTemplate(jobTemplate);
    int counter = 0;
    dialog.SetJobTemplateColorSolid(*cyan, {Ombrel::ColorTypeProcessCyan}, counter);

    QStringList kinds;
    QStringList conditions;
    // Records the two lists at each opening, before the script answers. The second record
    // therefore shows the conditions the dialog opened with, not those after ΔE00 was chosen.
    LookingAnswerer look({"Cancel", "Ok|functionTypeComboBox=\u0394E00"}, [&] {
        auto* open = dialog.findChild<ToleranceDialog*>();
        // The function runs for every prompt; without an open tolerance dialog there is nothing to
        // record. The size check on the list below makes sure that it did record twice.
        if (!open)
            return;
        kinds << comboTexts(child<QComboBox>(*open, "functionTypeComboBox")).join(QLatin1Char(','));
        conditions << comboTexts(child<QComboBox>(*open, "measurementConditionComboBox")).join(QLatin1Char(','));
    });
    Prompt::setAnswerer(&look);
    auto* tile = dialog.toleranceTiles().value(0);
    QVERIFY(tile);
    dialog._ConfigureTolerance(tile);
    dialog.on_addToleranceButton_clicked();
    QCOMPARE(kinds.size(), 2);
    QVERIFY2(!kinds.first().contains(ToleranceDialog::toleranceTypeText(Tolerance::ToleranceDTrapping)),
             qPrintable(kinds.first()));
    QCOMPARE(conditions, (QStringList{Ombrel::FilterName(Ombrel::FilterM3), Ombrel::FilterName(Ombrel::FilterM1)}));
    // The new ΔE00 carries the solid's colour type and the colorimetric condition.
    const QList<Tolerance>& held = dialog.editedColor()->tolerances();
    // The cancelled edit leaves the Δdensity tolerance in place and the addition comes after it,
    // so the new one is the last of two.
    QCOMPARE(held.size(), 2);
    QCOMPARE(held.last().GetToleranceType(), Tolerance::ToleranceDE00);
    QCOMPARE(held.last().FilterCategory, Ombrel::FilterM1);
}

void tst_JobTemplateColorEntryDialog::densityPermission_data()
{
    // The rows give this rule: a process colour may have a density tolerance without data. A spot
    // colour needs a spectrum, or L*a*b* or L*C*h values together with density. The data need not
    // be under the configured conditions, as the rows marked "elsewhere" show.
    QTest::addColumn<int>("colorType");
    QTest::addColumn<QString>("data");   // "<space>@<condition>" of the data held
    QTest::addColumn<bool>("allowed");
    // Colorimetric condition M1, density condition M3.
    QTest::newRow("process, no data") << 5 << "" << true;
    QTest::newRow("spot, no data") << 1 << "" << false;
    QTest::newRow("spot, density only") << 1 << "4@3" << false;
    QTest::newRow("spot, spectral M1") << 1 << "1@1" << true;
    QTest::newRow("spot, spectral elsewhere") << 1 << "1@0" << true;
    QTest::newRow("spot, L*a*b* and density") << 1 << "2@1 4@3" << true;
    QTest::newRow("spot, L*C*h and density elsewhere") << 1 << "3@0 4@2" << true;
    QTest::newRow("spot, L*a*b* without density") << 1 << "2@1" << false;
}

void tst_JobTemplateColorEntryDialog::densityPermission()
{
    // Builds a solid with the listed data and asks the dialog for the permission alone; no
    // tolerance is added.
    QFETCH(int, colorType);
    QFETCH(QString, data);
    QFETCH(bool, allowed);
    Ombrel::JobTemplate jobTemplate;
    std::unique_ptr<Ombrel::JobTemplateColor> patch(solid(QStringLiteral("Ink")));
    patch->patch().patchColorType = Ombrel::EColorType(colorType);
    patch->patch().spectralWavelength = 500;
    // Each entry is split at the @ into space and condition. "2@1 4@3" gives the patch L*a*b* data
    // under M1 and density data under M3; an empty string gives it none.
    for (const QString& entry : data.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        giveData(*patch, Ombrel::EColorSpace(entry.section(QLatin1Char('@'), 0, 0).toInt()),
                 Ombrel::EFilter(entry.section(QLatin1Char('@'), 1, 1).toInt()));
    JobTemplateColorEntryDialog dialog(m_config);
    dialog.SetJobTemplate(jobTemplate);
    int counter = 0;
    dialog.SetJobTemplateColorSolid(*patch, {Ombrel::ColorTypeProcessCyan}, counter);
    QCOMPARE(dialog._IsDensityToleranceAllowed(), allowed);
}

// A spot solid whose data stop supporting a Δdensity tolerance loses it at
// the next swatch refresh, and the operator is told once.
void tst_JobTemplateColorEntryDialog::unsupportedDensityToleranceIsRemovedAndSaid()
{
    // The spectrum under M1 is the only data and is what permits the density tolerances of this
    // spot colour. Deleting its tile withdraws the permission.
    Ombrel::JobTemplate jobTemplate;
    std::unique_ptr<Ombrel::JobTemplateColor> patch(solid(QStringLiteral("Gold spot")));
    patch->patch().spectralWavelength = 500;
    giveData(*patch, Ombrel::ColorSpaceSpectral, Ombrel::FilterM1);
    patch->addTolerance(tolerance(Tolerance::ToleranceDDensity));
    patch->addTolerance(tolerance(Tolerance::ToleranceDE00));
    // A second density tolerance with another limit, placed after the ΔE00. Both must go and the
    // one between them must stay, while the operator still gets a single message for the two.
    auto density = tolerance(Tolerance::ToleranceDDensity);
    density.SetValue(1, 0.5);
    patch->addTolerance(density);
    ScriptedPromptAnswerer answers({"Ok"});
    Prompt::setAnswerer(&answers);
    JobTemplateColorEntryDialog dialog(m_config);
    dialog.SetJobTemplate(jobTemplate);
    int counter = 0;
    dialog.SetJobTemplateColorSolid(*patch, {}, counter);
    QCOMPARE(dialog.toleranceTiles().size(), 3);
    // The set-up must not ask anything, since the spectrum still supports the density tolerances.
    // This also shows that the one prompt counted later comes from the deletion.
    QVERIFY(answers.prompts().isEmpty());

    auto* spectral = dialog.dataTiles().value(0);
    QVERIFY(spectral);
    dialog._DeleteColorData(spectral);
    QCOMPARE(dialog.editedColor()->tolerances().size(), 1);
    QCOMPARE(dialog.editedColor()->tolerances().first().GetToleranceType(), Tolerance::ToleranceDE00);
    QCOMPARE(answers.prompts().size(), 1);
    // The removed tiles are deleted later by an event, and no event loop runs here. Without
    // delivering these events by hand the dialog would still count the old tiles.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(dialog.toleranceTiles().size(), 1);
}

// Eight tolerances: Add Tolerance disabled, Add From Other Patch hidden; one
// deleted brings both back.
void tst_JobTemplateColorEntryDialog::eightTolerances()
{
    // Eight is the limit. The tolerances get the limits 1 to 8, so that no two of them are equal.
    Ombrel::JobTemplate jobTemplate;
    build(jobTemplate, QStringLiteral("P Paper"));
    std::unique_ptr<Ombrel::JobTemplateColor> paper(jobTemplate.patches().first()->clone());
    for (int i = 0; i < 8; ++i) {
        Tolerance t = tolerance(Tolerance::ToleranceDE00);
        t.SetValue(1, i + 1.0);
        paper->addTolerance(t);
    }
    JobTemplateColorEntryDialog dialog(m_config);
    dialog.SetJobTemplate(jobTemplate);
    dialog.SetJobTemplateColorPaper(*paper);
    auto* add = child<QPushButton>(dialog, "addToleranceButton");
    auto* addFrom = child<QPushButton>(dialog, "addFromButton");
    QCOMPARE(addFrom->text(), QStringLiteral("Add From Other Patch"));
    // The two buttons behave differently at the limit: one is disabled, the other hidden. With the
    // dialog not shown, isHidden is the call that can tell the second case.
    QVERIFY(!add->isEnabled());
    QVERIFY(addFrom->isHidden());
    // Leaves seven tolerances, one below the limit, and the buttons must follow without a new
    // set-up.
    dialog._DeleteTolerance(dialog.toleranceTiles().first());
    QVERIFY(add->isEnabled());
    QVERIFY(!addFrom->isHidden());
    QVERIFY(addFrom->isEnabled());
}

void tst_JobTemplateColorEntryDialog::tileInkLabels_data()
{
    // The labels column joins the first and second ink label with a comma. A spot colour has a
    // single label, its wavelength, so its text ends with the comma.
    QTest::addColumn<int>("colorType");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("labels");
    QTest::newRow("spot: the larger wavelength") << 1 << 640 << "640,";
    // Nothing is stored and the test's counter stands at 440, so the set-up proposes 450 and the
    // label has to come from the spin box.
    QTest::newRow("spot: the spin box") << 1 << 0 << "450,";
    QTest::newRow("process: the patch's labels") << 5 << 0 << "C,K";
}

void tst_JobTemplateColorEntryDialog::tileInkLabels()
{
    // Compares the labels on the tile that existed at the set-up and on the one added afterwards.
    QFETCH(int, colorType);
    QFETCH(int, stored);
    QFETCH(QString, labels);
    Ombrel::JobTemplate jobTemplate;
    std::unique_ptr<Ombrel::JobTemplateColor> patch(solid(QStringLiteral("Ink")));
    patch->patch().patchColorType = Ombrel::EColorType(colorType);
    patch->patch().spectralWavelength = stored;
    // These labels count only for the process row. A spot colour must ignore them and show its
    // wavelength instead.
    patch->patch().inkOneColorResponse = QStringLiteral("C");
    patch->patch().inkTwoColorResponse = QStringLiteral("K");
    patch->addTolerance(tolerance(Tolerance::ToleranceDE));
    JobTemplateColorEntryDialog dialog(m_config);
    dialog.SetJobTemplate(jobTemplate);
    int counter = 440;
    dialog.SetJobTemplateColorSolid(*patch, {Ombrel::ColorTypeProcessCyan}, counter);
    // Rebuilt after the wavelength was proposed.
    dialog.addTolerance(tolerance(Tolerance::ToleranceDE00));
    for (DeleteableViewButton* tile : dialog.toleranceTiles()) {
        // The list is typed for the common button class, but the tiles for tolerances are
        // ToleranceViewButton objects. The cast is not checked at run time and must be used only
        // on toleranceTiles.
        auto* shown = static_cast<ToleranceViewButton*>(tile);
        QCOMPARE(shown->firstInkLabel + QLatin1Char(',') + shown->secondInkLabel, labels);
    }
}

// A tolerance added to an overprint stores the inks' labels in the patch.
void tst_JobTemplateColorEntryDialog::addedToleranceStoresInkLabels()
{
    // The overprint starts without ink labels, so the ones found later must come from adding the
    // tolerance: C for the process solid, and 580, its wavelength, for the spot solid.
    Ombrel::JobTemplate jobTemplate;
    build(jobTemplate, QStringLiteral("P Paper; S Cyan; S Gold spot"));
    jobTemplate.patches().at(2)->patch().spectralWavelength = 580;
    QVector<Ombrel::JobTemplateColor*> solids{jobTemplate.patches().at(1), jobTemplate.patches().at(2)};
    std::unique_ptr<Ombrel::JobTemplateColor> overprint(patch(Ombrel::Patch::PatchTypeOverprint, QStringLiteral("CG")));
    overprint->patch().inkOne = QStringLiteral("Cyan");
    overprint->patch().inkTwo = QStringLiteral("Gold");
    JobTemplateColorEntryDialog dialog(m_config);
    dialog.SetJobTemplate(jobTemplate);
    dialog.SetJobTemplateColorOverprint(*overprint, solids);
    ScriptedPromptAnswerer answers({"Ok|functionTypeComboBox=\u0394E00"});
    Prompt::setAnswerer(&answers);
    dialog.on_addToleranceButton_clicked();
    QCOMPARE(dialog.firstInkLabel(), QStringLiteral("C"));
    QCOMPARE(dialog.secondInkLabel(), QStringLiteral("580"));
    QCOMPARE(dialog.editedPatch()->patch().inkOneColorResponse, QStringLiteral("C"));
    QCOMPARE(dialog.editedPatch()->patch().inkTwoColorResponse, QStringLiteral("580"));
    QCOMPARE(dialog.editedColor()->tolerances().size(), 1);
    // The new tile must already carry the label, not only the patch.
    auto* tile = static_cast<ToleranceViewButton*>(dialog.toleranceTiles().value(0));
    QVERIFY(tile);
    QCOMPARE(tile->secondInkLabel, QStringLiteral("580"));
}

// Tolerances taken from another patch get the edited patch's colour type,
// and their tiles carry the patch's ink labels.
void tst_JobTemplateColorEntryDialog::tolerancesFromAnotherPatch()
{
    // Only Cyan has a tolerance, and it carries the cyan colour type. After the transfer the type
    // must be that of the overprint, so a tolerance taken over unchanged would fail.
    Ombrel::JobTemplate jobTemplate;
    build(jobTemplate, QStringLiteral("P Paper; S Cyan; S Magenta"));
    jobTemplate.patches().at(1)->addTolerance(tolerance(Tolerance::ToleranceDE00, Ombrel::ColorTypeProcessCyan));
    QVector<Ombrel::JobTemplateColor*> solids{jobTemplate.patches().at(1), jobTemplate.patches().at(2)};
    std::unique_ptr<Ombrel::JobTemplateColor> overprint(patch(Ombrel::Patch::PatchTypeOverprint, QStringLiteral("Blue")));
    overprint->patch().patchColorType = Ombrel::ColorTypeOverprint;
    overprint->patch().inkOne = QStringLiteral("Cyan");
    overprint->patch().inkTwo = QStringLiteral("Magenta");
    overprint->patch().inkOneColorResponse = QStringLiteral("C");
    overprint->patch().inkTwoColorResponse = QStringLiteral("M");
    JobTemplateColorEntryDialog dialog(m_config);
    dialog.SetJobTemplate(jobTemplate);
    dialog.SetJobTemplateColorOverprint(*overprint, solids);
    // Makes the choice in the open dialog before the script answers Ok. The steps build on each
    // other: the button selects the group of patches, the row picks Cyan, and its tolerance can
    // only be selected once the list holds it.
    LookingAnswerer choose({"Ok"}, [&dialog] {
        auto* open = dialog.findChild<AddFromOtherSourceDialog*>();
        if (!open)
            return;
        open->findChild<QToolButton*>(QStringLiteral("solidsButton"))->click();
        open->findChild<QListWidget*>(QStringLiteral("patchList"))->setCurrentRow(0);
        open->findChild<QListWidget*>(QStringLiteral("toleranceList"))->item(0)->setSelected(true);
    });
    Prompt::setAnswerer(&choose);
    child<QPushButton>(dialog, "addFromButton")->click();
    const QList<Tolerance>& held = dialog.editedColor()->tolerances();
    QCOMPARE(held.size(), 1);
    QCOMPARE(held.first().GetToleranceType(), Tolerance::ToleranceDE00);
    QCOMPARE(held.first().GetToleranceColorType(), Ombrel::ColorTypeOverprint);
    auto* tile = static_cast<ToleranceViewButton*>(dialog.toleranceTiles().value(0));
    QVERIFY(tile);
    QCOMPARE(tile->firstInkLabel + QLatin1Char(',') + tile->secondInkLabel, QStringLiteral("C,M"));
}

void tst_JobTemplateColorEntryDialog::solidNamesAreUnique_data()
{
    // The number is the position in the template built by the test: 0 paper, 1 Cyan, 2 Magenta, 3
    // Orange, 4 the overprint CM. The tints lie below their solids and do not count.
    QTest::addColumn<int>("edited"); // the template's patch configured; -1: a new solid
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("new solid, a free name") << -1 << "Gold" << false;
    QTest::newRow("new solid, a process solid's name") << -1 << "Cyan" << true;
    QTest::newRow("new solid, a spot solid's name") << -1 << "Orange" << true;
    // Names are compared character for character, as the instrument does.
    QTest::newRow("new solid, other case") << -1 << "cyan" << false;
    // Only solids compete for a name, so one that an overprint holds is free for a solid.
    QTest::newRow("new solid, an overprint's name") << -1 << "CM" << false;
    QTest::newRow("configured, its own name") << 1 << "Cyan" << false;
    QTest::newRow("renamed to another solid's name") << 1 << "Orange" << true;
    QTest::newRow("renamed to a free name") << 3 << "Amber" << false;
}

// Tints and overprints find their solid by name: a solid may not take the
// name another solid of the template holds; its own stays fine.
void tst_JobTemplateColorEntryDialog::solidNamesAreUnique()
{
    // Checks the refusal twice: in the warning and the OK button while the name is typed, and then
    // by running the dialog and answering Ok.
    QFETCH(int, edited);
    QFETCH(QString, name);
    QFETCH(bool, refused);
    Ombrel::JobTemplate jobTemplate;
    build(jobTemplate, QStringLiteral("P Paper; S Cyan 50; S Magenta; S Orange spot 50; O CM Cyan Magenta"));
    std::unique_ptr<Ombrel::JobTemplateColor> added(solid(QStringLiteral("New spot")));
    // Refers either to a patch inside the template or to one that is not part of it. The dialog
    // has to tell the two apart to let a solid keep its own name.
    const Ombrel::JobTemplateColor& configured = edited < 0 ? *added : *jobTemplate.patches().at(edited);
    int counter = 430;
    JobTemplateColorEntryDialog dialog(m_config);
    dialog.SetJobTemplate(jobTemplate);
    dialog.SetJobTemplateColorSolid(configured, {Ombrel::ColorTypeProcessCyan, Ombrel::ColorTypeProcessYellow},
                                    counter);
    // The dialog must react to the new text itself, since the checks follow without any other
    // call.
    child<QLineEdit>(dialog, "designationLineEdit")->setText(name);
    const QString warning = refused ? QStringLiteral("This job template already holds a solid named %1. "
                                                     "Please choose another name.")
                                          .arg(name)
                                    : QString();
    QCOMPARE(child<QLabel>(dialog, "warningLabel")->text(), warning);
    QCOMPARE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled(), !refused);
    // OK pressed anyway (a script, a key) is refused the same way.
    ScriptedPromptAnswerer answers({"Ok", "Cancel"});
    Prompt::setAnswerer(&answers);
    // When the name is refused, Ok does not close the dialog. It asks again, the second answer
    // cancels it, and two prompts are counted. An accepted name uses the first answer only.
    QCOMPARE(Prompt::exec(dialog), refused ? int(QDialog::Rejected) : int(QDialog::Accepted));
    QCOMPARE(answers.prompts().size(), refused ? 2 : 1);
}

void tst_JobTemplateColorEntryDialog::pickedTolerances_data()
{
    // The choice is asked only when both the patch and the picked colour have tolerances; if just
    // one of them has any, those are kept without a question.
    QTest::addColumn<QString>("kind");    // "paper", "cyan" (a process solid) or "spot"
    QTest::addColumn<bool>("own");        // the patch holds a ΔE*76 of its own
    QTest::addColumn<QString>("picked");  // "Plain" (no tolerance) or "Toleranced" (a ΔE00)
    QTest::addColumn<QString>("choice");  // the answer to the choice; empty: not asked
    QTest::addColumn<QStringList>("kept"); // "<type>:<colour type>:<first limit>"
    const QString importing = QStringLiteral("Ok|useImportedStandardTolerancesRadioButton=true");
    const QString standard = QStringLiteral("Ok|useCurrentStandardTolerancesRadioButtonRadioButton=true");
    // The kept text "5:4:3" reads as type 5 (ΔE00), colour type 4 (that of the paper) and limit 3,
    // the one stored in the library. "3:4:2" is the patch's own ΔE with the limit 2.
    QTest::newRow("paper, both, import") << "paper" << true << "Toleranced" << importing << QStringList{"5:4:3"};
    QTest::newRow("paper, both, standard") << "paper" << true << "Toleranced" << standard << QStringList{"3:4:2"};
    QTest::newRow("paper, both, none") << "paper" << true << "Toleranced" << "Ok|noTolerancesRadioButton=true"
                                       << QStringList();
    // Cancelling the choice keeps the patch's own tolerances but does not undo the pick: the test
    // expects the picked colour's name in this row too.
    QTest::newRow("paper, both, cancelled") << "paper" << true << "Toleranced" << "Cancel" << QStringList{"3:4:2"};
    QTest::newRow("paper, picked has none") << "paper" << true << "Plain" << "" << QStringList{"3:4:2"};
    QTest::newRow("process cyan, only the picked") << "cyan" << false << "Toleranced" << "" << QStringList{"5:5:3"};
    QTest::newRow("spot, both, import") << "spot" << true << "Toleranced" << importing << QStringList{"5:1:3"};
    QTest::newRow("spot, neither") << "spot" << false << "Plain" << "" << QStringList();
}

// A colour picked from a library into a patch: the patch's own tolerances
// and the picked ones under the choice rule; those shown take the patch's
// colour type.
void tst_JobTemplateColorEntryDialog::pickedTolerances()
{
    // Stores the library if needed, prepares the patch, picks the colour and compares the
    // tolerances both in the data and on the tiles.
    QFETCH(QString, kind);
    QFETCH(bool, own);
    QFETCH(QString, picked);
    QFETCH(QString, choice);
    QFETCH(QStringList, kept);
    // Static, because the library stays in the database for the following rows. It is set only
    // after the store has succeeded, so a failed attempt is repeated by the next row.
    static bool stored = false;
    if (!stored) {
        Ombrel::ColorLibrary library;
        library.setName(QStringLiteral("Picks"));
        for (const char* name : {"Plain", "Toleranced"}) {
            auto* color = new Ombrel::ColorLibraryColor;
            color->setName(QLatin1String(name));
            giveData(*color, Ombrel::ColorSpaceLab, Ombrel::FilterM1);
            library.AddColor(color);
        }
        Tolerance de00 = tolerance(Tolerance::ToleranceDE00);
        // The limit differs from the 2.0 that the helper sets, so the result shows whether a
        // tolerance came from the library or from the patch.
        de00.SetValue(1, 3.0);
        // Toleranced is added last in the loop above, so the last colour is the one to get the
        // tolerance. Changing the order of the names would give it to Plain.
        library.colors().last()->addTolerance(de00);
        DBSource source;
        QString name = library.name();
        QVERIFY(source.DidSetColorLibrary(library, name));
        stored = true;
    }
    Ombrel::JobTemplate jobTemplate;
    build(jobTemplate, QStringLiteral("P Paper; S Cyan; S Orange spot"));
    Ombrel::JobTemplateColor* patch = jobTemplate.patches().at(kind == QLatin1String("paper") ? 0
                                                                : kind == QLatin1String("cyan") ? 1 : 2);
    if (own)
        patch->addTolerance(tolerance(Tolerance::ToleranceDE, patch->patch().patchColorType));
    JobTemplateColorEntryDialog dialog(m_config);
    dialog.SetJobTemplate(jobTemplate);
    int counter = 430;
    if (kind == QLatin1String("paper"))
        dialog.SetJobTemplateColorPaper(*patch);
    else
        dialog.SetJobTemplateColorSolid(*patch, {Ombrel::ColorTypeProcessCyan}, counter);

    // The first answer serves the library dialog and selects the library and the colour. The
    // second, if the row has one, serves the choice between the tolerances.
    QStringList answers{QStringLiteral("Ok|ListWidget=Picks|detailTable=%1").arg(picked)};
    if (!choice.isEmpty())
        answers << choice;
    ScriptedPromptAnswerer answerer(answers);
    Prompt::setAnswerer(&answerer);
    dialog.on_colorLibrariesButton_clicked();
    QCOMPARE(dialog.editedColor()->name(), picked);
    // Counting the prompts shows that the choice was asked exactly when the row expects it, and
    // not silently skipped.
    QCOMPARE(answerer.prompts().size(), choice.isEmpty() ? 1 : 2);
    // Turns tolerances into the notation of the kept column. The same function serves the edited
    // colour and the tiles, so both are compared with one expected list, order included.
    const auto described = [](const QList<Tolerance>& tolerances) {
        QStringList result;
        for (const Tolerance& t : tolerances)
            result << QStringLiteral("%1:%2:%3")
                          .arg(int(t.GetToleranceType()))
                          .arg(int(t.GetToleranceColorType()))
                          .arg(t.GetValue(1));
        return result;
    };
    QCOMPARE(described(dialog.editedColor()->tolerances()), kept);
    // Reads the tolerances from the tiles themselves; they could still show the old ones although
    // the edited colour is right.
    QList<Tolerance> shown;
    for (DeleteableViewButton* tile : dialog.toleranceTiles())
        shown << static_cast<ToleranceViewButton*>(tile)->tolerance;
    QCOMPARE(described(shown), kept);
}

// Creates the QApplication that the widgets need and runs the test class. The moc file has to be
// included after it because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(tst_JobTemplateColorEntryDialog)
#include "tst_JobTemplateColorEntryDialog.moc"
