/*
 * Each test fills a ColorSettingsModel from the fixture, puts a recording item model over it and
 * binds the form to that model. It then works the widgets and checks up to three places: the
 * widgets, the stored settings and the list of columns written. init() renews the settings before
 * each test, and a test that needs other stored values changes m_settings before it calls load().
 * Loading must not write, so any recorded write stands for an edit.
 */
#include "ColorSettingsForm.h"
#include "ColorSettingsItemModel.h"
#include "ColorSettingsModel.h"
#include "RecordingSettingsModel.h"
#include "SettingsFixtures.h"
#include "ui_ColorSettingsForm.h"

#include <QtTest>

namespace {

// Bits 0 to 19, all set.
constexpr Tool::ColorSettingsFlags AllSettings = 0xFFFFF;
// The model columns of the per-function white bases, among them 26 for density and 52 for best
// match. Column 11, the general choice, is kept out because it is written in every mode. The tests
// compare them as a set, so the order carries no meaning.
const QList<int> PerFunctionColumns = {26, 27, 28, 29, 53, 30, 31, 32, 33, 34, 52};

} // namespace

// The colour-settings form over a recording model: what each widget writes,
// the coupled measurement conditions, the mask and the instrument's refusals.
class tst_ColorSettingsForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void allPaperSetsEveryWhiteBase();
    void coupledConditions_data();
    void coupledConditions();
    void storedPairLoadsAsStored();
    void maskShowsItsWidgets_data();
    void maskShowsItsWidgets();
    void m3EntriesAreAddedOnceAndRemovedQuietly();
    void refusedSettingTurnsRed();
    void precisionAndSwitchesAreWritten();

private:
    // A form for the mask, bound to the recording model and loaded.
    void load(Tool::ColorSettingsFlags mask = AllSettings);
    // Usable only after load(), which creates the form.
    Ui::ColorSettingsForm& ui() { return *m_form->ui; }
    // The settings are one row of the item model, with one column per setting.
    QString field(int column) const { return m_model->data(m_model->index(0, column)).toString(); }

    // Declared first and so destroyed last: the model works on a pointer to it, and the form is
    // bound to the model.
    ColorSettingsModel m_settings;
    std::unique_ptr<RecordingSettingsModel<ColorSettingsItemModel>> m_model;
    std::unique_ptr<ColorSettingsForm> m_form;
};

void tst_ColorSettingsForm::init()
{
    m_settings = SettingsFixtures::colorSettings();
}

// The form goes first, because its mapper is still bound to the model.
void tst_ColorSettingsForm::cleanup()
{
    m_form.reset();
    m_model.reset();
}

// Settings have to be in m_settings before this call. The mask is set first, then the mapper is
// bound, and selected() finally makes the form take over the stored values. Call it once per test:
// cleanup() then takes the form and model down in the right order.
void tst_ColorSettingsForm::load(Tool::ColorSettingsFlags mask)
{
    m_model = std::make_unique<RecordingSettingsModel<ColorSettingsItemModel>>(nullptr, &m_settings);
    m_form = std::make_unique<ColorSettingsForm>();
    m_form->SetAvailableColorSettings(mask);
    m_form->InitializeMapper(m_model.get());
    emit m_model->selected();
}

// Choosing "All Paper" must copy the paper base into all per-function columns, while "Individual"
// must leave them as they are.
void tst_ColorSettingsForm::allPaperSetsEveryWhiteBase()
{
    load();
    QVERIFY(m_model->writes.isEmpty());
    // The form is never shown, so isVisible() would be false for every widget. isHidden() tells
    // whether the widget itself was hidden.
    QVERIFY(!ui().WhiteBaseGroupBox->isHidden());
    const QString bestMatchBefore = field(52);

    ui().whiteBaseComboBox->setCurrentIndex(1);   // All Paper
    QCOMPARE(field(11), QStringLiteral("MINUSPAPER"));
    QSet<int> written;
    for (const auto& write : m_model->writes) {
        QCOMPARE(write.second.toString(), QStringLiteral("MINUSPAPER"));
        written.insert(write.first);
    }
    // Twelve columns in all: the eleven per-function ones and column 11. Being a set, it ignores
    // how often a column was written.
    QCOMPARE(written, (QSet<int>(PerFunctionColumns.begin(), PerFunctionColumns.end()) << 11));
    for (int column : PerFunctionColumns)
        QCOMPARE(field(column), QStringLiteral("MINUSPAPER"));
    for (QComboBox* combo : ui().WhiteBaseGroupBox->findChildren<QComboBox*>())
        QCOMPARE(combo->currentText(), QStringLiteral("Paper"));
    // With one base for everything there is nothing to choose per function, so the group
    // disappears.
    QVERIFY(ui().WhiteBaseGroupBox->isHidden());

    // Individual writes its own column alone and keeps the per-function values.
    ui().DensityWhiteBaseComboBox->setCurrentIndex(0);
    // Forgets the writes so far, including the one from the density box just above, so that only
    // the switch to Individual is counted.
    m_model->writes.clear();
    ui().whiteBaseComboBox->setCurrentIndex(2);
    QCOMPARE(m_model->columns(), QList<int>{11});
    QCOMPARE(field(11), QStringLiteral("INDIVIDUAL"));
    // Density has the value chosen a moment ago, while best match still has the one "All Paper"
    // gave it: the switch restores nothing from before.
    QCOMPARE(field(26), QStringLiteral("ABSOLUTE"));
    QCOMPARE(field(52), QStringLiteral("MINUSPAPER"));
    QVERIFY(!ui().WhiteBaseGroupBox->isHidden());
    Q_UNUSED(bestMatchBefore)
}

// Each row starts from a stored pair, changes one side and names the pair expected afterwards. The
// rule is that an edit never leaves M1 on one side alone. Choosing M1 pulls the other side to M1,
// and leaving M1 takes the other side along: M1/M1 with density set to M2 becomes M2/M2. Where M1
// is not involved the sides are independent: M2/M2 with density set to M0 gives colour M2 and
// density M0.
void tst_ColorSettingsForm::coupledConditions_data()
{
    QTest::addColumn<QString>("colorBefore");
    QTest::addColumn<QString>("densityBefore");
    QTest::addColumn<bool>("changeDensity");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("colorAfter");
    QTest::addColumn<QString>("densityAfter");

    QTest::newRow("density M1 pulls colour to M1") << "M0" << "M0" << true << "M1" << "M1" << "M1";
    QTest::newRow("density leaves M1 for M2: colour follows") << "M1" << "M1" << true << "M2" << "M2" << "M2";
    QTest::newRow("density M0 beside colour M2: colour stays") << "M2" << "M2" << true << "M0" << "M2" << "M0";
    QTest::newRow("colour M1 pulls density to M1") << "M0" << "M3" << false << "M1" << "M1" << "M1";
    QTest::newRow("colour leaves M1 for M3: density follows") << "M1" << "M1" << false << "M3" << "M3" << "M3";
    QTest::newRow("colour M2 beside density M0: density stays") << "M0" << "M0" << false << "M2" << "M2" << "M0";
}

void tst_ColorSettingsForm::coupledConditions()
{
    QFETCH(QString, colorBefore);
    QFETCH(QString, densityBefore);
    QFETCH(bool, changeDensity);
    QFETCH(QString, chosen);
    QFETCH(QString, colorAfter);
    QFETCH(QString, densityAfter);

    m_settings.setCifValue(colorBefore);
    m_settings.setDifValue(densityBefore);
    load();
    QComboBox* combo = changeDensity ? ui().densityIllumFilterComboBox : ui().colorIllumFilterComboBox;
    // The entry is found by its data, the plain code such as "M1", since the visible text is
    // longer. A code that is not in the list would give -1 and clear the selection.
    combo->setCurrentIndex(combo->findData(chosen));

    QCOMPARE(ui().colorIllumFilterComboBox->currentData().toString(), colorAfter);
    QCOMPARE(ui().densityIllumFilterComboBox->currentData().toString(), densityAfter);
    // Columns 1 and 3 hold the colour and the density condition. Both are checked, so the side
    // that was pulled along must have been stored as well as displayed.
    QCOMPARE(field(1), colorAfter);
    QCOMPARE(field(3), densityAfter);
}

void tst_ColorSettingsForm::storedPairLoadsAsStored()
{
    // A pair with one M1 comes from files or the instrument as it is.
    m_settings.setCifValue(QStringLiteral("M1"));
    // No edit in the form can produce M1 beside M0, so this pair shows that the coupling reacts to
    // the user's choice and not to a load.
    m_settings.setDifValue(QStringLiteral("M0"));
    load();
    QCOMPARE(ui().colorIllumFilterComboBox->currentData().toString(), QStringLiteral("M1"));
    QCOMPARE(ui().densityIllumFilterComboBox->currentData().toString(), QStringLiteral("M0"));
    QVERIFY(m_model->writes.isEmpty());
    QCOMPARE(m_settings.getCifValue(), QStringLiteral("M1"));
    QCOMPARE(m_settings.getDifValue(), QStringLiteral("M0"));

    // Loading again (the owner's selected()) neither couples nor writes.
    emit m_model->selected();
    QCOMPARE(ui().colorIllumFilterComboBox->currentData().toString(), QStringLiteral("M1"));
    QCOMPARE(ui().densityIllumFilterComboBox->currentData().toString(), QStringLiteral("M0"));
    QVERIFY(m_model->writes.isEmpty());
}

// Each row gives a mask, widgets that must be shown and widgets that must be hidden. Some
// visibility depends on the stored choice as well: the constants follow the chosen ΔE method and
// the limits follow the tolerance type, so a set bit alone does not show each group.
void tst_ColorSettingsForm::maskShowsItsWidgets_data()
{
    QTest::addColumn<quint64>("mask");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");

    const QStringList general = {"generalGroupBox", "autoStandardCheckBox", "passFailCheckBox", "sampleAvgCheckBox",
                                 "sampleAvgSpinBox", "sampleStgCheckBox", "substrateCompensationCheckBox"};
    const QStringList conditions = {"colorIllumFilterLabel", "colorIllumFilterComboBox", "densityIlluminantFilterLabel",
                                    "densityIllumFilterComboBox", "illumObsComboBoxLabel", "illumObsComboBox",
                                    "densityStatusLabel", "densityStatusComboBox", "whiteBaseLabel", "whiteBaseComboBox"};
    const QStringList coupledWhiteBases = {"CMYBalanceWhiteBaseComboBox", "InkQCWhiteBaseComboBox",
                                           "GrayBalanceWhiteBaseComboBox", "BestMatchWhiteBaseComboBox",
                                           "CMYBalanceWhiteBaseLabel", "InkQCWhiteBaseLabel",
                                           "GrayBalanceWhiteBaseLabel", "BestMatchWhiteBaseLabel"};
    const QStringList everything = general + conditions + coupledWhiteBases +
                                   QStringList{"dESettingsGroupBox", "deltaE94ConstantsGroupBox", "densityPrecisionGroupBox",
                                               "inkOrderGroupBox", "DefaultToleranceGroupBox", "dLCHLimitsGroupBox",
                                               "WhiteBaseGroupBox", "DensityWhiteBaseComboBox", "HueErrorWhiteBaseComboBox"};

    // The groups listed as hidden here are not masked out. They belong to ΔE methods and tolerance
    // types other than those the fixture has stored.
    QTest::newRow("the user's defaults: 0xFFFFF") << quint64(AllSettings) << everything
                                                  << QStringList{"deltaE2000ConstantsGroupBox", "deltaEcmcConstantsGroupBox",
                                                                 "dLabLimitsGroupBox", "currentdEGroupBox", "dDensityGroupBox"};
    // The mid() call takes the first 25 names (7 general, 10 conditions, 8 white bases) and leaves
    // out the group boxes at the end of the list. WhiteBaseGroupBox stays visible even with mask
    // 0, because it follows the stored "Individual" and has no bit of its own.
    QTest::newRow("nothing") << quint64(0) << QStringList{"groupBox_16", "WhiteBaseGroupBox", "DensityWhiteBaseComboBox"}
                             << QStringList(everything.mid(0, general.size() + conditions.size() + coupledWhiteBases.size()))
                                    + QStringList{"dESettingsGroupBox", "densityPrecisionGroupBox", "inkOrderGroupBox",
                                                  "DefaultToleranceGroupBox"};
    // The first two names in conditions are the label and box of bit 0, so mid(2) is everything
    // the other four condition bits control.
    QTest::newRow("bit 0") << quint64(1) << QStringList{"colorIllumFilterLabel", "colorIllumFilterComboBox"}
                           << QStringList(conditions.mid(2));
    // The exact opposite of the row above: 0x66 sets bits 1, 2, 5 and 6, and only the pair of bit
    // 0 is hidden.
    QTest::newRow("bits 1, 2, 5, 6") << quint64(0x66) << QStringList(conditions.mid(2)) << QStringList(conditions.mid(0, 2));
    QTest::newRow("bit 3 without bit 4: no constants") << quint64(1 << 3) << QStringList{"dESettingsGroupBox"}
                                                       << QStringList{"deltaE94ConstantsGroupBox", "deltaE2000ConstantsGroupBox",
                                                                      "deltaEcmcConstantsGroupBox"};
    // 0x18 is bits 3 and 4. Bit 4 adds the constants, but only those of the stored method.
    QTest::newRow("bits 3 and 4: the method's constants") << quint64(0x18) << QStringList{"deltaE94ConstantsGroupBox"}
                                                          << QStringList{"deltaE2000ConstantsGroupBox", "deltaEcmcConstantsGroupBox"};
    // 0x380 is bits 7, 8 and 9, one for each of the first three white bases listed. The contrast
    // box is shown too, although it is not among the boxes tied to a bit.
    QTest::newRow("bits 7, 8, 9") << quint64(0x380)
                                  << QStringList{"CMYBalanceWhiteBaseComboBox", "InkQCWhiteBaseComboBox",
                                                 "GrayBalanceWhiteBaseComboBox", "ContrastWhiteBaseComboBox"}
                                  << QStringList{"BestMatchWhiteBaseComboBox", "BestMatchWhiteBaseLabel"};
    QTest::newRow("bit 18") << quint64(1 << 18) << QStringList{"BestMatchWhiteBaseLabel", "BestMatchWhiteBaseComboBox"}
                            << QStringList{"CMYBalanceWhiteBaseComboBox", "InkQCWhiteBaseLabel"};
    QTest::newRow("bits 10 and 11") << quint64(0xC00) << QStringList{"densityPrecisionGroupBox", "inkOrderGroupBox"}
                                    << QStringList{"generalGroupBox"};
    QTest::newRow("bit 12") << quint64(1 << 12) << QStringList{"generalGroupBox", "autoStandardCheckBox"}
                            << QStringList{"passFailCheckBox", "sampleAvgCheckBox", "sampleStgCheckBox",
                                           "substrateCompensationCheckBox"};
    // The spin box has no bit of its own: it is shown because averaging is switched on in the
    // fixture.
    QTest::newRow("bit 14: averaging with its count") << quint64(1 << 14)
                                                      << QStringList{"generalGroupBox", "sampleAvgCheckBox", "sampleAvgSpinBox"}
                                                      << QStringList{"autoStandardCheckBox", "passFailCheckBox"};
    // Bit 16 does not open the General group, so its check box is hidden along with its parent.
    QTest::newRow("bit 16 without 12 to 15: General hidden") << quint64(1 << 16) << QStringList{}
                                                             << QStringList{"generalGroupBox", "substrateCompensationCheckBox"};
    // 0x1A000 is bits 13, 15 and 16. With 13 or 15 set the group is open, and bit 16 now takes
    // effect.
    QTest::newRow("bits 13, 15, 16") << quint64(0x1A000)
                                     << QStringList{"generalGroupBox", "passFailCheckBox", "sampleStgCheckBox",
                                                    "substrateCompensationCheckBox"}
                                     << QStringList{"autoStandardCheckBox", "sampleAvgCheckBox"};
    QTest::newRow("bit 17: the type's limits") << quint64(1 << 17)
                                               << QStringList{"DefaultToleranceGroupBox", "dLCHLimitsGroupBox"}
                                               << QStringList{"dLabLimitsGroupBox", "currentdEGroupBox", "dDensityGroupBox"};
}

void tst_ColorSettingsForm::maskShowsItsWidgets()
{
    QFETCH(quint64, mask);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);

    // The fixture chooses "Individual", ΔE*94, the ΔLCH limits and averaging.
    load(mask);
    for (const QString& name : shown) {
        auto* widget = m_form->findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        // isVisibleTo() answers as if the form were shown and takes hidden parents into account.
        // isHidden() would miss a check box inside a hidden group.
        QVERIFY2(widget->isVisibleTo(m_form.get()), qPrintable(name + " is hidden"));
    }
    for (const QString& name : hidden) {
        auto* widget = m_form->findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        QVERIFY2(!widget->isVisibleTo(m_form.get()), qPrintable(name + " is shown"));
    }
    // Nothing is disabled by the mask.
    for (QWidget* widget : m_form->findChildren<QWidget*>())
        QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
}

// Offering or withdrawing M3 changes the list alone: repeating a call has no effect, and the
// stored value outlives the loss of its entry.
void tst_ColorSettingsForm::m3EntriesAreAddedOnceAndRemovedQuietly()
{
    m_settings.setCifValue(QStringLiteral("M3"));
    load();
    QComboBox* color = ui().colorIllumFilterComboBox;
    QCOMPARE(color->currentData().toString(), QStringLiteral("M3"));

    m_form->removeColorIllumFilterComboBoxEntry(Ombrel::FilterM3);
    QCOMPARE(color->count(), 3);
    // When its current entry is removed, a QComboBox moves on to a neighbouring one by itself. The
    // form must end with no selection instead, or the move could be stored as another condition.
    QCOMPARE(color->currentIndex(), -1);
    m_form->removeColorIllumFilterComboBoxEntry(Ombrel::FilterM3);
    QCOMPARE(color->count(), 3);

    // Two calls must give one entry, appended at the end as index 3.
    m_form->addColorIllumFilterComboBoxEntry(Ombrel::FilterM3);
    m_form->addColorIllumFilterComboBoxEntry(Ombrel::FilterM3);
    QCOMPARE(color->count(), 4);
    QCOMPARE(color->itemData(3).toString(), QStringLiteral("M3"));
    QCOMPARE(color->itemText(3), QStringLiteral("M3 - Polarization Filter"));

    // The density list is its own.
    m_form->removeDensityIllumFilterComboBoxEntry(Ombrel::FilterM3);
    QCOMPARE(ui().densityIllumFilterComboBox->findData(QStringLiteral("M3")), -1);
    QCOMPARE(color->findData(QStringLiteral("M3")), 3);

    // Offering or withdrawing a condition is no edit.
    QVERIFY(m_model->writes.isEmpty());
    QCOMPARE(m_settings.getCifValue(), QStringLiteral("M3"));
}

void tst_ColorSettingsForm::refusedSettingTurnsRed()
{
    load();
    m_form->setSelectionError(35);   // no widget: nothing happens
    QVERIFY(ui().errorLabel->isHidden());

    // The argument is the model column of the refused setting: 5 is the illuminant and observer
    // box, 1 the colour condition.
    m_form->setSelectionError(5);
    m_form->setSelectionError(1);
    QCOMPARE(ui().illumObsComboBox->palette().color(QPalette::Text), QColor(Qt::red));
    QCOMPARE(ui().colorIllumFilterComboBox->palette().color(QPalette::Text), QColor(Qt::red));
    QVERIFY(!ui().errorLabel->isHidden());
    QCOMPARE(ui().errorLabel->text(), QStringLiteral("Items marked in red are not compatible with the connected "
                                                     "instrument. Please select another option."));

    // A new choice turns its own box black and hides the message, but the other refused box stays
    // red.
    ui().colorIllumFilterComboBox->setCurrentIndex(0);
    QVERIFY(ui().errorLabel->isHidden());
    QCOMPARE(ui().colorIllumFilterComboBox->palette().color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(ui().illumObsComboBox->palette().color(QPalette::Text), QColor(Qt::red));
}

void tst_ColorSettingsForm::precisionAndSwitchesAreWritten()
{
    load();
    QVERIFY(ui().densityPrecisionHighRadio->isChecked());
    // click() acts like the user's mouse and emits clicked(), which setChecked() would not.
    ui().densityPrecisionNormalRadio->click();
    QVERIFY(!m_settings.getDensityPrecisionHigh());
    ui().sampleAvgSpinBox->setValue(5);
    QCOMPARE(m_settings.getSampleAvgTot(), 5);
    ui().sampleAvgCheckBox->click();
    QVERIFY(!m_settings.getSampleAvg());
    // The count has no meaning without averaging, so it goes with the check box.
    QVERIFY(ui().sampleAvgSpinBox->isHidden());
    // The index is also the stored tolerance type. Type 3 swaps the ΔLCH limits for the group with
    // a single ΔE limit.
    ui().defaultTolTypeComboBox->setCurrentIndex(3);
    QCOMPARE(int(m_settings.getDefaultTolerance()), 3);
    QVERIFY(!ui().currentdEGroupBox->isHidden());
    QVERIFY(ui().dLCHLimitsGroupBox->isHidden());
    // 3.25 has an exact binary form, so the comparison holds whether the value is kept as float or
    // double.
    ui().currentdEdoubleSpinBox->setValue(3.25);
    QCOMPARE(field(45).toDouble(), 3.25);
}

QTEST_MAIN(tst_ColorSettingsForm)
#include "tst_ColorSettingsForm.moc"
