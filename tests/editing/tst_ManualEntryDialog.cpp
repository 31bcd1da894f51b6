// The "Enter Values" dialog and its pages: which pages it offers, what an edit
// loads and locks, the job-template configuration, and what each page returns
// for the conditions that are checked.

#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorDataToneValue.h"
#include "DensityPageWidget.h"
#include "DensityWidget.h"
#include "JobTemplateColor.h"
#include "JobTemplateConfig.h"
#include "LabLchPageWidget.h"
#include "LabLchWidget.h"
#include "ManualEntryDialog.h"
#include "ManualEntryWidget.h"
#include "Prompt.h"
#include "ScriptedPromptAnswerer.h"
#include "SpectralPageWidget.h"
#include "SpectralTableView.h"
#include "SpectralTableWidget.h"
#include "ToneValuePageWidget.h"
#include "ToneValueWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QStackedLayout>
#include <QtTest>

using namespace Ombrel;

namespace {

// These lists are passed to most Initialize calls below. The four conditions go in as a whole, so
// a test that touches only M0 and M2 also proves that M1 and M3 stay out of the result.
const QList<EFilter> AllConditions = {FilterM0, FilterM1, FilterM2, FilterM3};
// The order matters: the first item is the one densityChoices gets back without choosing, and
// densityWhiteBaseFollows picks index 1 and expects the paper text.
const QList<EWhiteBase> WhiteBases = {WhiteBaseAbsolute, WhiteBasePaper};
// DensityStatusM is left out on purpose of the tests: jobTemplateConfiguration selects it as a
// status the choices lack. Adding it here would break that check.
const QList<EDensitySts> Statuses = {DensityStatusA, DensityStatusE, DensityStatusG, DensityStatusI,
                                     DensityStatusT};

// Builds twenty texts, two per illuminant, with the 10 degree observer first, so index 0 is "A/10"
// and "D50/2" is present for the start selection. "E/2" and "Q/7" are absent, and tests use them
// as choices that cannot be found.
QStringList illumObsTexts()
{
    QStringList texts;
    for (const char* illuminant : {"A", "C", "D50", "D55", "D65", "D75", "F11", "F12", "F2", "F7"})
        texts << QStringLiteral("%1/10").arg(QLatin1String(illuminant)) << QStringLiteral("%1/2").arg(QLatin1String(illuminant));
    return texts;
}

// A dialog for a new library entry with the given colour spaces.
void initialize(ManualEntryDialog& dialog, const QList<EColorSpace>& spaces,
                EContainerType container = ContainerColorLibrary, EColorType type = ColorTypeNone, int wavelength = 0)
{
    dialog.Initialize(nullptr, type, container, AllConditions, AllConditions, WhiteBases, Statuses, illumObsTexts(),
                      spaces, wavelength);
}

// Reads the display texts in item order, so comparing the list checks the order and the number of
// choices as well as their wording.
QStringList itemTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// "<condition>:<colour space>" of each entry of a result.
QStringList keys(const ManualEntryDialog::ColorDataResult& result)
{
    // Reads only the two levels of keys, never the data, so an entry holding a null pointer is
    // listed too. Lab data under M1 gives "M1:2". The texts come out in the iteration order of the
    // result, and the expected lists rely on M0 coming before M2.
    QStringList out;
    for (const auto& condition : result) {
        for (const auto& space : condition.second)
            out << QStringLiteral("%1:%2").arg(FilterName(condition.first)).arg(int(space.first));
    }
    return out;
}

// Looks up one entry and casts it to the wanted data type. The answer is null when the condition
// or the colour space is missing, when the stored pointer is null, or when the data has another
// type. The result keeps ownership, so the pointer must not outlive it.
template<typename T>
const T* entry(const ManualEntryDialog::ColorDataResult& result, EFilter filter, EColorSpace space)
{
    const auto condition = result.find(filter);
    if (condition == result.end())
        return nullptr;
    const auto data = condition->second.find(space);
    return data == condition->second.end() ? nullptr : dynamic_cast<const T*>(data->second.get());
}

// Searches all descendants by object name, so widgets inside the nested pages are found from the
// dialog. A name joins page, condition and field, as in "labM2IllumObs". It gives null for an
// unknown name, and callers use the answer directly, so the names must match exactly.
QComboBox* combo(QWidget* parent, const QString& name)
{
    return parent->findChild<QComboBox*>(name);
}

// Builds tone data with a single value and no specification of its own. The condition is given
// later, by the filter passed to setColorData.
ColorLibraryColor::ColorDataToneValue toneValue(double value, EDensitySts status, const QString& formula)
{
    ColorLibraryColor::ColorDataToneValue data;
    data.setValues({value});
    data.setDensityStatus(status);
    data.setToneFormula(formula);
    return data;
}

} // namespace

// Two paths run through these tests. In one, a test ticks conditions and fills widgets, calls
// GetColorData and inspects the result through keys and entry. In the other, a stored colour is
// loaded, and the test checks which widgets are filled or locked and what comes back. QtTest runs
// each private slot as a test, once per row where a matching _data slot exists. Dialog tests cover
// the choice of page and the merging of conditions, while page tests initialize one page directly,
// without a dialog.
class tst_ManualEntryDialog : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and data row, also when a failed check has left
    // the function early. The answerers are local objects of a test, so the registered pointer has
    // to be cleared before the next test can open a prompt.
    void cleanup() { Prompt::setAnswerer(nullptr); }

    void offeredColourSpaces_data();
    void offeredColourSpaces();
    void editLoadsAndLocksTheType_data();
    void editLoadsAndLocksTheType();
    void checkedConditionsOnly_data();
    void checkedConditionsOnly();
    void jobTemplateConfiguration();
    void conditionWithoutIlluminantRefusesOk();

    void densityChoices_data();
    void densityChoices();
    void densityWhiteBaseFollows();
    void densityOfAPatchIsLocked();
    void labLchPage_data();
    void labLchPage();
    void labLchShortStoredData();
    void toneValuePage();
    void toneValueEditReturnsEveryCondition();
};

// Each row gives the offered spaces, the item texts and the spaces of the pages that should
// result. The enum values travel as int, and the test casts them back.
void tst_ManualEntryDialog::offeredColourSpaces_data()
{
    QTest::addColumn<QList<int>>("offeredValues");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QList<int>>("pageSpaces");
    // Five spaces go in and four items come out, because ColorSpaceSpectralDensity gets neither an
    // item nor a page. The pages follow the offered order, not the enum numbers, which is why
    // Spectral, number 1, comes last.
    QTest::newRow("library colour")
        << QList<int>{ColorSpaceLab, ColorSpaceLch, ColorSpaceDensity, ColorSpaceSpectralDensity, ColorSpaceSpectral}
        << QStringList{"CIE L*a*b*", QStringLiteral("CIE L*C*h") + QChar(0x00B0), "Density", "Spectral"}
        << QList<int>{2, 3, 4, 1};
    QTest::newRow("tone values, trapping skipped")
        << QList<int>{ColorSpaceToneValue, ColorSpaceTrapping, ColorSpaceToneValueIncrease}
        << QStringList{"Tone Value", "Tone Value Increase"} << QList<int>{6, 7};
    QTest::newRow("nothing") << QList<int>{} << QStringList{} << QList<int>{};
}

// Checks that the type choices, the page list and the stacked pages stay in step: item i must
// belong to page i in all three.
void tst_ManualEntryDialog::offeredColourSpaces()
{
    QFETCH(QList<int>, offeredValues);
    QFETCH(QStringList, items);
    QFETCH(QList<int>, pageSpaces);
    QList<EColorSpace> offered;
    for (int space : offeredValues)
        offered << EColorSpace(space);
    ManualEntryDialog dialog;
    initialize(dialog, offered);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter Values"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QComboBox* type = combo(&dialog, QStringLiteral("typeComboBox"));
    QCOMPARE(itemTexts(type), items);
    QList<int> spaces;
    for (ManualEntryDialog::ManualEntryWidget* page : dialog.pages())
        spaces << int(page->colorSpace());
    QCOMPARE(spaces, pageSpaces);
    // Holds for every row: page() gives null both for a space that was offered but has no page and
    // for one that was not offered at all.
    QVERIFY(!dialog.page(ColorSpaceSpectralDensity));
    auto* stack = dialog.findChild<QStackedLayout*>(QStringLiteral("pageStack"));
    QVERIFY(stack);
    // Each choice shows its page at once.
    for (int i = pageSpaces.size() - 1; i >= 0; --i) {
        // The loop runs from the last item to the first, so that with several items every step is
        // a real change. Going forwards, the first step would select item 0, which is already
        // current, and a combo box sends no change signal for that.
        type->setCurrentIndex(i);
        QCOMPARE(int(dialog.SelectedColorSpace()), pageSpaces.at(i));
        QCOMPARE(stack->currentWidget(), dialog.pages().at(i));
    }
    // Without any page the selected space is 0, and GetColorData still has to work and leave the
    // result empty.
    if (pageSpaces.isEmpty()) {
        QCOMPARE(int(dialog.SelectedColorSpace()), 0);
        ManualEntryDialog::ColorDataResult result;
        dialog.GetColorData(result);
        QVERIFY(result.empty());
    } else {
        // The first item is current when the dialog opens.
        ManualEntryDialog fresh;
        // A second dialog is needed because the loop above has already moved the selection of the
        // first one and ended on item 0, which would hide a wrong start item.
        initialize(fresh, offered);
        QCOMPARE(int(fresh.SelectedColorSpace()), pageSpaces.first());
    }
}

// Both rows load the same stored colour and differ only in the space being edited. "M1:4" is
// density, number 4, under the condition it was stored for.
void tst_ManualEntryDialog::editLoadsAndLocksTheType_data()
{
    QTest::addColumn<int>("edited");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("result");
    QTest::newRow("density") << int(ColorSpaceDensity) << int(ColorSpaceDensity) << QStringList{"M1:4"};
    // Density(Spectral) has no page: nothing chosen, nothing returned.
    QTest::newRow("no page") << int(ColorSpaceSpectralDensity) << 0 << QStringList{};
}

// Stores one density under M1 and opens the dialog to edit it. The type choice must be disabled in
// both rows, even when the edited space has no page, and the untouched dialog must return the
// stored data.
void tst_ManualEntryDialog::editLoadsAndLocksTheType()
{
    QFETCH(int, edited);
    QFETCH(int, selected);
    QFETCH(QStringList, result);
    ColorLibraryColor color;
    ColorLibraryColor::ColorDataDensity density;
    density.setDensityColor(ColorLibraryColor::ColorDataDensity::DensityColorMagenta);
    density.setDensityStatus(DensityStatusT);
    density.setWhiteBase(WhiteBasePaper);
    density.setDensityValue(1.55);
    color.setColorData(density, FilterM1, ColorSpaceDensity);

    ManualEntryDialog dialog;
    dialog.Initialize(nullptr, &color, EColorSpace(edited), ColorTypeNone, ContainerColorLibrary, AllConditions,
                      AllConditions, WhiteBases, Statuses, illumObsTexts(),
                      {ColorSpaceLab, ColorSpaceLch, ColorSpaceDensity, ColorSpaceSpectralDensity, ColorSpaceSpectral},
                      0);
    QComboBox* type = combo(&dialog, QStringLiteral("typeComboBox"));
    QVERIFY(!type->isEnabled());
    QCOMPARE(int(dialog.SelectedColorSpace()), selected);
    ManualEntryDialog::ColorDataResult typed;
    dialog.GetColorData(typed);
    QCOMPARE(keys(typed), result);
    // Only the density row enters this block, since the result of the other row is empty. The keys
    // comparison above has already demanded the M1 entry for the density row, so a missing entry
    // cannot slip through here unnoticed.
    if (const auto* back = entry<ColorLibraryColor::ColorDataDensity>(typed, FilterM1, ColorSpaceDensity)) {
        QCOMPARE(type->currentText(), QStringLiteral("Density"));
        QCOMPARE(combo(&dialog, "densityM1Color")->currentText(), QStringLiteral("M"));
        QCOMPARE(combo(&dialog, "densityM1Status")->currentText(), DensityStatusDisplayName(DensityStatusT));
        QCOMPARE(back->densityValue(), 1.55);
        QCOMPARE(int(back->whiteBase()), int(WhiteBasePaper));
        // Magenta was set by its enum name and comes back as the number 3. In densityChoices the
        // same numbering gives 1 for a spot colour, 2 for cyan and 5 for black.
        QCOMPARE(back->densityColor(), 3);
    }
}

void tst_ManualEntryDialog::checkedConditionsOnly_data()
{
    QTest::addColumn<int>("space");
    for (const EColorSpace space : {ColorSpaceSpectral, ColorSpaceLab, ColorSpaceLch, ColorSpaceDensity,
                                    ColorSpaceToneValue, ColorSpaceToneValueIncrease})
        QTest::addRow("%s", qPrintable(ColorSpaceDisplayName(space))) << int(space);
}

// Ticks M0 and M2 on the chosen page, with an unticked condition after each, and expects exactly
// these two entries, filed under the selected space alone although six pages exist.
void tst_ManualEntryDialog::checkedConditionsOnly()
{
    QFETCH(int, space);
    ManualEntryDialog dialog;
    initialize(dialog, {ColorSpaceLab, ColorSpaceLch, ColorSpaceDensity, ColorSpaceToneValue,
                        ColorSpaceToneValueIncrease, ColorSpaceSpectral});
    // The item data holds the colour space number, so the item is found by space and not by its
    // position or text.
    combo(&dialog, "typeComboBox")->setCurrentIndex(combo(&dialog, "typeComboBox")->findData(space));
    ManualEntryDialog::ManualEntryWidget* page = dialog.page(EColorSpace(space));
    QVERIFY(page);
    for (const EFilter filter : {FilterM0, FilterM2}) {
        // Apart from the spectral page, which gets one reflectance typed into its table, no page
        // receives a value. Ticking the box is enough for an entry made of the start values. The
        // cast is valid because the page was looked up by the same space.
        page->checkBox(filter)->setChecked(true);
        if (space == ColorSpaceSpectral)
            static_cast<SpectralPageWidget*>(page)->condition(filter)->table->reflectanceItem(5)->setText("0.5");
    }
    ManualEntryDialog::ColorDataResult typed;
    // This entry must not survive the call. If results were merged, the density row would show an
    // extra "M0:2" in its keys. In the Lab row the key would look right, but the null pointer
    // would fail the check of the data below.
    typed[FilterM0][ColorSpaceLab] = nullptr;   // replaced whole
    dialog.GetColorData(typed);
    QCOMPARE(keys(typed), (QStringList{QStringLiteral("M0:%1").arg(space), QStringLiteral("M2:%1").arg(space)}));
    for (const EFilter filter : {FilterM0, FilterM2}) {
        // Asking for the base class accepts the data type of any page. The specification repeats
        // the condition that is also the outer key, and the two must agree.
        const auto* data = entry<ColorLibraryColor::ColorData>(typed, filter, EColorSpace(space));
        QVERIFY(data);
        QVERIFY(data->specification());
        QCOMPARE(int(data->specification()->filter()), int(filter));
    }
}

// Applies a configuration to a job-template dialog and checks each condition on each of the six
// pages, then samples the preset choices.
void tst_ManualEntryDialog::jobTemplateConfiguration()
{
    ManualEntryDialog dialog;
    initialize(dialog, {ColorSpaceSpectral, ColorSpaceLab, ColorSpaceLch, ColorSpaceDensity, ColorSpaceToneValue,
                        ColorSpaceToneValueIncrease},
               ContainerJobTemplate, ColorTypeProcessCyan, 0);
    JobTemplateConfig config;
    // The two measurement conditions differ on purpose of the check: with the same filter in both,
    // a page that used the wrong one would go unnoticed.
    config.SetColorMeasCond(FilterM1);
    config.SetDensMeasCond(FilterM2);
    config.SetIllumObs(QStringLiteral("F11/10"));
    config.SetDensSts(DensityStatusT);
    config.SetWhiteBase(WhiteBasePaper);
    dialog.SetJobTemplateConfig(config);

    for (ManualEntryDialog::ManualEntryWidget* page : dialog.pages()) {
        // The comparison relies on the enum order. Spectral, Lab and LCh are 1 to 3 and follow the
        // colour condition M1; density, tone value and tone value increase are 4, 6 and 7 and
        // follow the density condition M2.
        const bool density = page->colorSpace() >= ColorSpaceDensity;
        const EFilter locked = density ? FilterM2 : FilterM1;
        for (const EFilter filter : AllConditions) {
            QCheckBox* box = page->checkBox(filter);
            const QString where = QStringLiteral("page %1, %2").arg(int(page->colorSpace())).arg(FilterName(filter));
            // The configured condition is ticked and cannot be unticked, while the others are
            // unticked but remain selectable. On the Lab page M1 is ticked and disabled, and M0,
            // M2 and M3 are the reverse.
            QVERIFY2(box->isChecked() == (filter == locked), qPrintable(where));
            QVERIFY2(box->isEnabled() == (filter != locked), qPrintable(where));
        }
    }
    // The sampled conditions include ones that are not locked, since the presets apply to all of
    // them. The item data is compared because the visible text carries a degree sign.
    for (const char* name : {"labM0IllumObs", "lchM3IllumObs"})
        QCOMPARE(combo(&dialog, name)->currentData().toString(), QStringLiteral("F11/10"));
    for (const char* name : {"densityM0Status", "densityM2Status"})
        QCOMPARE(combo(&dialog, name)->currentText(), DensityStatusDisplayName(DensityStatusT));
    QCOMPARE(combo(&dialog, "densityM3WhiteBase")->currentText(), QStringLiteral("MinusPaper"));

    // A status the list lacks leaves the choices without an item.
    config.SetDensSts(DensityStatusM);
    // Calling the page directly applies only the status and the white base again and leaves the
    // measurement conditions alone.
    static_cast<DensityPageWidget*>(dialog.page(ColorSpaceDensity))
        ->SelectDensityStatusAndWhitebase(config.DensSts(), config.WhiteBase());
    QCOMPARE(combo(&dialog, "densityM1Status")->currentIndex(), -1);
}

// OK must be refused while a ticked condition has no illuminant/observer, and the dialog must stay
// usable afterwards.
void tst_ManualEntryDialog::conditionWithoutIlluminantRefusesOk()
{
    ManualEntryDialog dialog;
    initialize(dialog, {ColorSpaceLab});
    auto* page = static_cast<LabLchPageWidget*>(dialog.page(ColorSpaceLab));
    page->SelectIllumObs(QStringLiteral("E/2"));   // not offered: no item
    // One answer is used per prompt. The first ticks M2 in the dialog and presses OK, the second
    // confirms the message naming M2, and the third cancels the dialog that is still open, hence
    // the rejected result and three prompts.
    ScriptedPromptAnswerer answers({"Ok|labM2Check=true", "Ok", "Cancel"});
    Prompt::setAnswerer(&answers);
    QCOMPARE(Prompt::exec(dialog), int(QDialog::Rejected));
    QCOMPARE(answers.prompts().size(), 3);
    QVERIFY2(answers.prompts().at(1).contains(QLatin1String("M2")), qPrintable(answers.prompts().join('\n')));

    // With an illuminant/observer chosen, OK goes through.
    combo(&dialog, "labM2IllumObs")->setCurrentIndex(0);
    // The same dialog is run again and nothing here unticks M2, so this OK passes because of the
    // chosen item and not because no condition is ticked.
    ScriptedPromptAnswerer again({"Ok"});
    Prompt::setAnswerer(&again);
    QCOMPARE(Prompt::exec(dialog), int(QDialog::Accepted));
}

// --- density page ------------------------------------------------------------

void tst_ManualEntryDialog::densityChoices_data()
{
    // The container and the colour type are plain numbers that the test casts to their enums; 1
    // stands in the library rows and 2 in the job-template rows. stackPage 0 shows the value for a
    // status and 1 the value for a wavelength.
    QTest::addColumn<int>("container");
    QTest::addColumn<int>("colorType");
    QTest::addColumn<int>("wavelength");
    QTest::addColumn<QStringList>("colours");
    QTest::addColumn<QStringList>("wavelengths");
    QTest::addColumn<QString>("choose");
    QTest::addColumn<int>("stackPage");
    QTest::addColumn<int>("resultColour");
    QTest::addColumn<int>("resultWavelength");
    QStringList every;
    // Both ends are included, so the list has 31 entries, from "400" to "700".
    for (int nm = 400; nm <= 700; nm += 10)
        every << QString::number(nm);
    // Choosing Spot turns to stack page 1, and the wavelength is the first item, 400, because none
    // is selected.
    QTest::newRow("library spot") << 1 << 0 << 0 << QStringList{"C", "M", "Y", "K", "Spot"} << every << "Spot" << 1
                                  << 1 << 400;
    // Going back to C returns to stack page 0 and gives wavelength 0, although the wavelength list
    // still has its items: the wavelength counts only for a spot colour.
    QTest::newRow("library spot and back") << 1 << 0 << 0 << QStringList{"C", "M", "Y", "K", "Spot"} << every
                                           << "Spot,C" << 0 << 2 << 0;
    // A patch's single choice never changes: the status page stays, the
    // patch's wavelength goes into the result unseen.
    QTest::newRow("job-template spot 520") << 2 << int(ColorTypeSpot) << 520 << QStringList{"Spot"}
                                           << QStringList{"520"} << "" << 0 << 1 << 520;
    QTest::newRow("job-template process black") << 2 << int(ColorTypeProcessBlack) << 0 << QStringList{"K"}
                                                << QStringList{"0"} << "" << 0 << 5 << 0;
}

// Checks the choices a page offers, makes the row's selections, and then reads one condition back
// to see which of the two value fields was used.
void tst_ManualEntryDialog::densityChoices()
{
    QFETCH(int, container);
    QFETCH(int, colorType);
    QFETCH(int, wavelength);
    QFETCH(QStringList, colours);
    QFETCH(QStringList, wavelengths);
    QFETCH(QString, choose);
    QFETCH(int, stackPage);
    QFETCH(int, resultColour);
    QFETCH(int, resultWavelength);
    DensityPageWidget page;
    page.Initialize(EColorType(colorType), EContainerType(container), AllConditions, WhiteBases, Statuses, wavelength);
    DensityWidget* m1 = page.condition(FilterM1);
    QCOMPARE(itemTexts(m1->densityColorComboBox), colours);
    QCOMPARE(itemTexts(m1->wavelengthComboBox), wavelengths);
    QCOMPARE(m1->valueStack->currentIndex(), 0);
    QVERIFY(!m1->frame->isEnabled());
    // The choices are applied from left to right, so "Spot,C" really passes through Spot. An empty
    // text gives no parts and leaves the initial choice.
    for (const QString& text : choose.split(',', Qt::SkipEmptyParts))
        m1->densityColorComboBox->setCurrentText(text);
    QCOMPARE(m1->valueStack->currentIndex(), stackPage);
    m1->checkBox->setChecked(true);
    QVERIFY(m1->frame->isEnabled());
    m1->densityStatusComboBox->setCurrentText(DensityStatusDisplayName(DensityStatusT));
    // Both value fields are filled with different numbers, so the result shows which one was read.
    // The status field keeps two decimals, so 1.554 is returned as 1.55; the wavelength field
    // gives 0.8.
    m1->statusValue->setValue(1.554);
    m1->wavelengthValue->setValue(0.8);
    ManualEntryDialog::ColorDataResult typed;
    page.GetColorData(typed);
    const auto* data = entry<ColorLibraryColor::ColorDataDensity>(typed, FilterM1, ColorSpaceDensity);
    QVERIFY(data);
    QCOMPARE(data->densityColor(), resultColour);
    QCOMPARE(data->singleWaveLength(), resultWavelength);
    QCOMPARE(int(data->densityStatus()), int(DensityStatusT));
    QCOMPARE(data->densityValue(), stackPage == 1 ? 0.8 : 1.55);
    QCOMPARE(int(data->whiteBase()), int(WhiteBaseAbsolute));
    // The pointers are dereferenced so that the contents are compared, not the addresses of two
    // separate specifications.
    QCOMPARE(*data->specification(), *DefaultColorSpecification(FilterM1));
}

// Changing the white base of one condition must change it for all the others, without the
// followers setting each other off again.
void tst_ManualEntryDialog::densityWhiteBaseFollows()
{
    DensityPageWidget page;
    page.Initialize(ColorTypeNone, ContainerColorLibrary, AllConditions, WhiteBases, Statuses, 0);
    int changes = 0;
    for (const EFilter filter : AllConditions) {
        // The counters are connected after Initialize, so selections made while filling the lists
        // are not counted.
        connect(page.condition(filter)->whiteBaseComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
                this, [&changes]() { ++changes; });
    }
    // This one change and the three followers make four signals. A follower that writes the same
    // index back causes no further signal, which is what ends the chain.
    page.condition(FilterM2)->whiteBaseComboBox->setCurrentIndex(1);
    for (const EFilter filter : AllConditions)
        QCOMPARE(page.condition(filter)->whiteBaseComboBox->currentText(), QStringLiteral("MinusPaper"));
    // One change per condition: the propagation ends after one pass.
    QCOMPARE(changes, 4);
}

// Loads a job-template patch with a density under M3. What identifies the measurement is locked,
// while the value itself stays editable and M0, which has no stored data, can still be ticked.
void tst_ManualEntryDialog::densityOfAPatchIsLocked()
{
    JobTemplateColor patch;
    ColorLibraryColor::ColorDataDensity density;
    density.setDensityColor(ColorLibraryColor::ColorDataDensity::DensityColorCyan);
    density.setDensityStatus(DensityStatusE);
    density.setWhiteBase(WhiteBaseAbsolute);
    density.setDensityValue(1.4);
    patch.setColorData(density, FilterM3, ColorSpaceDensity);
    DensityPageWidget page;
    page.Initialize(ColorTypeProcessCyan, ContainerJobTemplate, AllConditions, WhiteBases, Statuses, 0);
    page.SetColorData(&patch);
    DensityWidget* m3 = page.condition(FilterM3);
    QVERIFY(m3->checkBox->isChecked());
    // The casts give the braced list one element type, since a check box and combo boxes would not
    // deduce a common one.
    for (QWidget* locked : {static_cast<QWidget*>(m3->checkBox), static_cast<QWidget*>(m3->densityColorComboBox),
                            static_cast<QWidget*>(m3->densityStatusComboBox),
                            static_cast<QWidget*>(m3->whiteBaseComboBox)})
        QVERIFY(!locked->isEnabled());
    QVERIFY(m3->statusValue->isEnabled());
    QCOMPARE(m3->statusValue->value(), 1.4);
    QVERIFY(page.condition(FilterM0)->checkBox->isEnabled());
}

// --- L*a*b* / L*C*h page -----------------------------------------------------

void tst_ManualEntryDialog::labLchPage_data()
{
    // Both rows use a 10 degree observer because the expected specification in the test sets that
    // number directly. A row with "/2" would need a change there too.
    QTest::addColumn<int>("space");
    QTest::addColumn<QString>("illumObs");
    QTest::addColumn<QList<double>>("ranges");   // min, max of the second, then the third value
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("L*a*b* D65/10") << int(ColorSpaceLab) << "D65/10" << QList<double>{-300, 300, -300, 300}
                                   << QStringList{"L*", "a*", "b*"};
    QTest::newRow("L*C*h D55/10") << int(ColorSpaceLch) << "D55/10" << QList<double>{0, 200, 0, 360}
                                  << QStringList{"L*", "C*", QStringLiteral("h") + QChar(0x00B0)};
}

// Follows one condition through its whole life: start state, typed values, returned data and its
// specification, and then the loading of that data into a second page.
void tst_ManualEntryDialog::labLchPage()
{
    QFETCH(int, space);
    QFETCH(QString, illumObs);
    QFETCH(QList<double>, ranges);
    QFETCH(QStringList, labels);
    LabLchPageWidget page{EColorSpace(space)};
    page.Initialize(AllConditions, illumObsTexts());
    LabLchWidget* m1 = page.condition(FilterM1);
    // Start values and the D50/2 item, shown with a degree sign.
    QCOMPARE(m1->firstValue->value(), 0.01);
    QCOMPARE(m1->secondValue->value(), 0.0);
    QCOMPARE(m1->thirdValue->value(), 0.0);
    QCOMPARE(m1->illumObsComboBox->currentData().toString(), QStringLiteral("D50/2"));
    QCOMPARE(m1->illumObsComboBox->currentText(), QStringLiteral("D50/2") + QChar(0x00B0));
    QVERIFY(!m1->frame->isEnabled());
    QCOMPARE(m1->firstValue->minimum(), 0.01);
    QCOMPARE(m1->firstValue->maximum(), 200.0);
    QCOMPARE((QList<double>{m1->secondValue->minimum(), m1->secondValue->maximum(), m1->thirdValue->minimum(),
                            m1->thirdValue->maximum()}),
             ranges);
    // Only the presence of the labels is checked, so other labels in the frame and their order do
    // not matter.
    QStringList shown;
    for (QLabel* label : m1->frame->findChildren<QLabel*>())
        shown << label->text();
    for (const QString& label : labels)
        QVERIFY2(shown.contains(label), qPrintable(shown.join(' ')));

    m1->checkBox->setChecked(true);
    QVERIFY(m1->frame->isEnabled());
    m1->illumObsComboBox->setCurrentIndex(m1->illumObsComboBox->findData(illumObs));
    m1->firstValue->setValue(52.5);
    // Within the Lab range this is kept as it is. The LCh field starts at 0, so the spin box
    // clamps -12.25 to 0, and the expected values below differ by space for that reason.
    m1->secondValue->setValue(-12.25);
    m1->thirdValue->setValue(30);
    ManualEntryDialog::ColorDataResult typed;
    page.GetColorData(typed);
    QCOMPARE(keys(typed), QStringList{QStringLiteral("M1:%1").arg(space)});
    const auto* data = entry<ColorLibraryColor::ColorDataLabLch>(typed, FilterM1, EColorSpace(space));
    QVERIFY(data);
    QCOMPARE(data->values(), (QVector<double>{52.5, space == ColorSpaceLab ? -12.25 : 0.0, 30}));
    ColorSpecification expected;
    // The illuminant is the part before the slash, so "D65/10" gives "D65".
    expected.setIllum(illumObs.section('/', 0, 0));
    expected.setObserver(10);
    expected.setMethod(QStringLiteral("E308_Table5"));
    expected.setMeasurementType(QStringLiteral("Colorimetric_Reflectance"));
    expected.setSingleAngleConfig(QStringLiteral("Annular"));
    expected.setIllumAngle(45.0);
    expected.setMeasAngle(0.0);
    expected.setFilter(FilterM1);
    QCOMPARE(*data->specification(), expected);
    QCOMPARE(data->specification()->startWL(), 0);
    QVERIFY(data->specification()->calibrationStandard().isEmpty());

    // Loaded back for an edit, a job-template patch's condition is locked.
    JobTemplateColor patch;
    // The data was returned for M1 but is stored under M2. The page must therefore tick M2 and
    // leave M1 unticked, following the condition it is stored under.
    patch.setColorData(*data, FilterM2, EColorSpace(space));
    LabLchPageWidget edit{EColorSpace(space)};
    edit.Initialize(AllConditions, illumObsTexts());
    edit.SetColorData(&patch);
    LabLchWidget* m2 = edit.condition(FilterM2);
    QVERIFY(m2->checkBox->isChecked());
    QVERIFY(!m2->checkBox->isEnabled());
    QVERIFY(!m2->illumObsComboBox->isEnabled());
    QCOMPARE(m2->illumObsComboBox->currentData().toString(), illumObs);
    QCOMPARE(m2->firstValue->value(), 52.5);
    QVERIFY(!edit.condition(FilterM1)->checkBox->isChecked());
}

// Stored data with fewer than three values: the missing ones keep the start
// values; no read beyond the data.
void tst_ManualEntryDialog::labLchShortStoredData()
{
    ColorLibraryColor color;
    ColorLibraryColor::ColorDataLabLch shortData(QVector<double>{40.0});
    // "Q/7" is not in the list. Loading such data falls back to the first item, unlike
    // SelectIllumObs, which leaves no item selected for an unknown text.
    shortData.setSpecification(DefaultColorSpecification(FilterM0, QStringLiteral("Q"), 7));
    color.setColorData(shortData, FilterM0, ColorSpaceLab);
    LabLchPageWidget page{ColorSpaceLab};
    page.Initialize(AllConditions, illumObsTexts());
    page.SetColorData(&color);
    LabLchWidget* m0 = page.condition(FilterM0);
    QVERIFY(m0->checkBox->isChecked());
    QCOMPARE(m0->firstValue->value(), 40.0);
    QCOMPARE(m0->secondValue->value(), 0.0);
    QCOMPARE(m0->thirdValue->value(), 0.0);
    // An illuminant/observer the list lacks selects the first item.
    QCOMPARE(m0->illumObsComboBox->currentIndex(), 0);
}

// --- tone-value page ---------------------------------------------------------

void tst_ManualEntryDialog::toneValuePage()
{
    // This page is tested with tone value increase, number 7, so its key in the result is "M0:7".
    ToneValuePageWidget page(ColorSpaceToneValueIncrease);
    page.Initialize(ColorTypeNone, ContainerColorLibrary, AllConditions, Statuses);
    ToneValueWidget* m0 = page.condition(FilterM0);
    QVERIFY(!m0->checkBox->isChecked());
    // Unlike the density and Lab pages, the fields are enabled before the box is ticked. Values
    // can therefore be typed into an unticked condition, and GetColorData has to leave them out.
    QVERIFY(m0->frame->isEnabled());
    QCOMPARE(m0->value->value(), 0.0);
    QCOMPARE(m0->value->minimum(), -100.0);
    QCOMPARE(m0->value->maximum(), 100.0);
    QCOMPARE(m0->densityStatusComboBox->currentIndex(), 0);
    QCOMPARE(itemTexts(m0->toneFormulaComboBox),
             (QStringList{"Murray-Davies", "Yule-Nielsen", "SCTV(ISO 20654)"}));

    m0->checkBox->setChecked(true);
    m0->value->setValue(12.5);
    m0->densityStatusComboBox->setCurrentText(DensityStatusDisplayName(DensityStatusT));
    // Index 1 shows "Yule-Nielsen", while the returned data holds the upper-case "YULE-NIELSEN":
    // the display text and the stored formula are two separate spellings.
    m0->toneFormulaComboBox->setCurrentIndex(1);
    // Typed into an unchecked condition: not part of the result.
    page.condition(FilterM1)->value->setValue(40);
    ManualEntryDialog::ColorDataResult typed;
    page.GetColorData(typed);
    QCOMPARE(keys(typed), QStringList{"M0:7"});
    const auto* data = entry<ColorLibraryColor::ColorDataToneValue>(typed, FilterM0, ColorSpaceToneValueIncrease);
    QVERIFY(data);
    QCOMPARE(data->values(), QVector<double>{12.5});
    QCOMPARE(int(data->densityStatus()), int(DensityStatusT));
    QCOMPARE(data->toneFormula(), QStringLiteral("YULE-NIELSEN"));
    QCOMPARE(*data->specification(), *DefaultColorSpecification(FilterM0));
}

// An edit of tone values stored under M0 and M2 returns both: the page checks
// every condition it loads.
void tst_ManualEntryDialog::toneValueEditReturnsEveryCondition()
{
    // The three conditions cover a known formula, an unknown one and data with no value at all. M1
    // stays without data and must be missing from the result.
    ColorLibraryColor color;
    color.setColorData(toneValue(20, DensityStatusE, QStringLiteral("SCTV")), FilterM0, ColorSpaceToneValue);
    color.setColorData(toneValue(35.5, DensityStatusT, QStringLiteral("UNKNOWN")), FilterM2, ColorSpaceToneValue);
    ColorLibraryColor::ColorDataToneValue empty;
    color.setColorData(empty, FilterM3, ColorSpaceToneValue);

    ManualEntryDialog dialog;
    dialog.Initialize(nullptr, &color, ColorSpaceToneValue, ColorTypeNone, ContainerColorLibrary, AllConditions,
                      AllConditions, WhiteBases, Statuses, illumObsTexts(), {ColorSpaceToneValue}, 0);
    ManualEntryDialog::ColorDataResult typed;
    dialog.GetColorData(typed);
    QCOMPARE(keys(typed), (QStringList{"M0:6", "M2:6", "M3:6"}));
    const auto* m0 = entry<ColorLibraryColor::ColorDataToneValue>(typed, FilterM0, ColorSpaceToneValue);
    QCOMPARE(m0->values(), QVector<double>{20});
    // The stored "SCTV" has to find the item shown as "SCTV(ISO 20654)" and return as "SCTV", so
    // the match cannot be made on the display text.
    QCOMPARE(m0->toneFormula(), QStringLiteral("SCTV"));
    QCOMPARE(int(m0->densityStatus()), int(DensityStatusE));
    const auto* m2 = entry<ColorLibraryColor::ColorDataToneValue>(typed, FilterM2, ColorSpaceToneValue);
    QCOMPARE(m2->values(), QVector<double>{35.5});
    QCOMPARE(m2->toneFormula(), QStringLiteral("MURRAY-DAVIES"));   // unknown: the first item
    // Stored without a value: the start value.
    QCOMPARE(entry<ColorLibraryColor::ColorDataToneValue>(typed, FilterM3, ColorSpaceToneValue)->values(),
             QVector<double>{0});
}

// The generated main creates the QApplication that widgets need. Because the Q_OBJECT class is
// defined in this source file, its moc output has to be included after it.
QTEST_MAIN(tst_ManualEntryDialog)
#include "tst_ManualEntryDialog.moc"
