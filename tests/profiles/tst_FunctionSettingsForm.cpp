/*
 * The tests bind the form to a recording item model over fixture settings and follow values both
 * ways: stored data to the visible entry, and a chosen entry to the one column written. load()
 * builds the model and form, applies the two masks and emits selected(), and tests that need other
 * stored data must change m_settings before it. Two mask arguments are kept apart throughout, one
 * for what is shown and one for what is enabled. The last tests cover the widgets that depend on
 * others or are deliberately unbound.
 */
#include "FunctionSettingsForm.h"
#include "FunctionSettingsItemModel.h"
#include "FunctionSettingsModel.h"
#include "RecordingSettingsModel.h"
#include "SettingsFixtures.h"
#include "ui_FunctionSettingsForm.h"

#include <QtTest>

namespace {

// The position in the list is the bit in the mask: bit 0 is the best match group, bit 19 the TVI
// table. Keep the order, as the mask rows are worked out from it.
const QStringList GroupsByBit = {
    "bestMatchGroupBox", "densityAllSettingsGroupBox", "GrayBalanceSettingsGroupBox", "toneValueSettingsBlackGroupBox",
    "toneValueSettingsCyanGroupBox", "toneValueSettingsMagentaGroupBox", "toneValueSettingsYellowGroupBox",
    "toneValueSettingsSpotGroupBox", "toneValueIncreaseGroupBox", "trappingGroupBox", "printCharacteristicGroupBox",
    "printingPlateGroupBox", "paperIndicesGroupBox", "metamerismGroupBox", "colorStrengthGroupBox",
    "ReflectionGraphSettingsGroupBox", "CMYBalanceGroupBox", "paperQCGroupBox", "grayBalanceQCGroupBox",
    "TVITableGroupBox"};

} // namespace

// The function-settings form over a recording model: the masks, what a load
// selects, what a choice writes, and the Yule-Nielsen factors.
class tst_FunctionSettingsForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void masks_data();
    void masks();
    void loadSelectsByData_data();
    void loadSelectsByData();
    void choicesAreWritten_data();
    void choicesAreWritten();
    void yuleNielsenFactorFollowsTheFormula();
    void patchOneIsFixedAndUnbound();

private:
    // The defaults set bits 0 to 23, so that everything is shown and enabled. Call it once per
    // test and after any change to m_settings.
    void load(quint64 shown = 0xffffff, quint64 enabled = 0xffffff);
    Ui::FunctionSettingsForm& ui() { return *m_form->ui; }
    // Returns null for a name the form does not have.
    QComboBox* combo(const QString& name) { return m_form->findChild<QComboBox*>(name); }

    FunctionSettingsModel m_settings;
    std::unique_ptr<RecordingSettingsModel<FunctionSettingsItemModel>> m_model;
    std::unique_ptr<FunctionSettingsForm> m_form;
};

void tst_FunctionSettingsForm::init()
{
    m_settings = SettingsFixtures::functionSettings();
}

// Form before model, since the form's mapper is bound to the model.
void tst_FunctionSettingsForm::cleanup()
{
    m_form.reset();
    m_model.reset();
}

void tst_FunctionSettingsForm::load(quint64 shown, quint64 enabled)
{
    m_model = std::make_unique<RecordingSettingsModel<FunctionSettingsItemModel>>(nullptr, &m_settings);
    m_form = std::make_unique<FunctionSettingsForm>();
    m_form->SetAvailableFunctionSettings(shown, enabled);
    m_form->InitializeMapper(m_model.get());
    emit m_model->selected();
}

// Only the groups of bits 17, 18 and 19 react to the enabled mask. That is why the last row, with
// nothing enabled, still expects just these three to be disabled.
void tst_FunctionSettingsForm::masks_data()
{
    QTest::addColumn<quint64>("shown");
    QTest::addColumn<quint64>("enabled");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("disabled");
    QTest::addColumn<bool>("press");

    QTest::newRow("everything") << quint64(0xffffff) << quint64(0xffffff) << QStringList() << QStringList() << true;
    // In 0x4ff3fb the bits 2, 10, 11 and 21 are clear, which hides the four groups named. 0x41f3fb
    // also lacks 17, 18 and 19, so those groups are shown but disabled.
    QTest::newRow("0x4ff3fb / 0x41f3fb")
        << quint64(0x4ff3fb) << quint64(0x41f3fb)
        << QStringList{"GrayBalanceSettingsGroupBox", "printCharacteristicGroupBox", "printingPlateGroupBox",
                       "densityTvGroupBox"}
        << QStringList{"paperQCGroupBox", "grayBalanceQCGroupBox", "TVITableGroupBox"} << true;
    QStringList allButDensityTv = GroupsByBit;
    QTest::newRow("bit 21 alone") << quint64(1 << 21) << quint64(0) << allButDensityTv
                                  << QStringList{"paperQCGroupBox", "grayBalanceQCGroupBox", "TVITableGroupBox"} << false;
}

void tst_FunctionSettingsForm::masks()
{
    QFETCH(quint64, shown);
    QFETCH(quint64, enabled);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, disabled);
    QFETCH(bool, press);

    load(shown, enabled);
    QStringList groups = GroupsByBit;
    // Kept out of the list above because its bit is 21, while the next free position there would
    // be 20.
    groups << QStringLiteral("densityTvGroupBox");
    for (const QString& name : groups) {
        auto* group = m_form->findChild<QWidget*>(name);
        QVERIFY2(group, qPrintable(name));
        QCOMPARE(group->isHidden(), hidden.contains(name));
        QCOMPARE(group->isEnabled(), !disabled.contains(name));
    }
    QCOMPARE(ui().printingPressComboBox->isHidden(), !press);
}

// Stored values must be matched with the data of the entries, not with their position.
void tst_FunctionSettingsForm::loadSelectsByData_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("shown");

    QTest::newRow("best match UNCOATED") << 1 << QVariant("UNCOATED") << "bestMatchComboBox" << "Uncoated";
    QTest::newRow("PCSWI \"20\"") << 2 << QVariant("20") << "prtContrastStepWedgeComboBox" << "20";
    QTest::newRow("graph scale 0") << 20 << QVariant(0) << "ReflectionGraphSettingsComboBox" << "0 .. 100%";
    QTest::newRow("graph scale 1") << 20 << QVariant(1) << "ReflectionGraphSettingsComboBox" << "0 .. 1";
    // Here data and position differ: value 0 belongs to the second entry, so using the value as an
    // index would show the wrong plate type.
    QTest::newRow("plate 0: the second entry") << 28 << QVariant(0) << "plateTypeComboBox" << "Negative";
    QTest::newRow("paper index 10") << 30 << QVariant(10) << "paperIndex2ComboBox" << "Whiteness E313-98";
    QTest::newRow("metamerism") << 15 << QVariant("A/10") << "metamerismSettingsIllum2ComboBox" << "A/10\u00b0";
    QTest::newRow("grey balance QC") << 35 << QVariant(1) << "grayBalanceQCComboBox" << "\u0394L*, \u0394E*, \u0394Ch";
    // Data without an entry leaves the box with no selection, so its text is empty.
    QTest::newRow("no such formula: no entry") << 40 << QVariant("") << "toneValueSettingsYellowComboBox" << "";
}

void tst_FunctionSettingsForm::loadSelectsByData()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(QString, box);
    QFETCH(QString, shown);

    // A separate plain model stores the value, so that this preparation does not turn up among the
    // recorded writes checked below.
    FunctionSettingsItemModel writer(nullptr, &m_settings);
    writer.setData(writer.index(0, column), value);
    load();
    QCOMPARE(combo(box)->currentText(), shown);
    QVERIFY(m_model->writes.isEmpty());
}

// Each row names an entry by its text and the column and data it must write. The entry has to
// differ from the stored one, because a QComboBox reports no change when the current entry is set
// again.
void tst_FunctionSettingsForm::choicesAreWritten_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("written");

    QTest::newRow("Whiteness E313-98 in paper index 3") << "paperIndex3ComboBox" << "Whiteness E313-98" << 31 << "10";
    QTest::newRow("cyan Yule-Nielsen") << "toneValueSettingsCyanComboBox" << "Yule-Nielsen" << 38 << "YULE-NIELSEN";
    QTest::newRow("trapping Ritz") << "trappingSettingsComboBox" << "Ritz" << 8 << "RITZ";
    QTest::newRow("step 25") << "prtContrastStepWedgeComboBox" << "25" << 2 << "25";
    QTest::newRow("0 .. 1 scale") << "ReflectionGraphSettingsComboBox" << "0 .. 1" << 20 << "1";
    QTest::newRow("positive plate") << "plateTypeComboBox" << "Positive" << 28 << "1";
    QTest::newRow("offset press") << "printingPressComboBox" << "Offset" << 45 << "0";
    QTest::newRow("metamerism F12/10") << "metamerismSettingsIllum3ComboBox" << "F12/10\u00b0" << 16 << "F12/10";
}

void tst_FunctionSettingsForm::choicesAreWritten()
{
    QFETCH(QString, box);
    QFETCH(QString, entry);
    QFETCH(int, column);
    QFETCH(QString, written);

    load();
    QComboBox* target = combo(box);
    target->setCurrentIndex(target->findText(entry));
    // Exactly one write to one column: a choice must not touch its neighbours.
    QCOMPARE(m_model->columns(), QList<int>{column});
    QCOMPARE(m_model->data(m_model->index(0, column)).toString(), written);
}

void tst_FunctionSettingsForm::yuleNielsenFactorFollowsTheFormula()
{
    load();
    // Cyan is stored as Murray-Davies with 2.15, black as Yule-Nielsen.
    QVERIFY(ui().yuleNielsonFactorCyanWidget->isHidden());
    // Black proves that the factor is shown straight after a load, not only after a change of
    // formula.
    QVERIFY(!ui().yuleNielsonFactorBlackWidget->isHidden());
    QCOMPARE(ui().cyanYNSpinBox->value(), 2.15);

    // Entry 1 is Yule-Nielsen, the one formula here that uses the factor; entry 2 is SCTV and
    // hides it again.
    ui().toneValueSettingsCyanComboBox->setCurrentIndex(1);
    QVERIFY(!ui().yuleNielsonFactorCyanWidget->isHidden());
    QCOMPARE(m_settings.getToneValueCyan(), QStringLiteral("YULE-NIELSEN"));
    ui().toneValueSettingsCyanComboBox->setCurrentIndex(2);
    QVERIFY(ui().yuleNielsonFactorCyanWidget->isHidden());
    QCOMPARE(m_settings.getToneValueCyan(), QStringLiteral("SCTV"));
    // The hidden factor keeps its value.
    QCOMPARE(ui().cyanYNSpinBox->value(), 2.15);

    // One arrow step: 1.0 for a Yule-Nielsen factor, 0.01 for the others.
    ui().cyanYNSpinBox->stepUp();
    QCOMPARE(ui().cyanYNSpinBox->value(), 3.15);
    // The setting is a float, and 3.15f widened to double is not 3.15. The expected value
    // therefore takes the same way through float.
    QCOMPARE(double(m_settings.getCyanYN()), double(3.15f));
    ui().printingPlateSpinBox->stepUp();
    // 1.30 plus one step of 0.01; the density balance below goes from 0.08 to 0.09.
    QCOMPARE(ui().printingPlateSpinBox->value(), 1.31);
    ui().densityBalanceSpinBox->stepUp();
    QCOMPARE(ui().densityBalanceSpinBox->value(), 0.09);
}

// The first patch cannot be switched off by the user, but its percentage is an ordinary setting.
void tst_FunctionSettingsForm::patchOneIsFixedAndUnbound()
{
    load();
    for (QCheckBox* box : {ui().tintPatch1CheckBox, ui().GrayPatch1CheckBox}) {
        QVERIFY(box->isChecked());
        QVERIFY(!box->isEnabled());
    }
    // setChecked() gets past the disabled state. Still nothing is recorded, because the check box
    // is not bound to a column.
    ui().tintPatch1CheckBox->setChecked(false);
    QVERIFY(m_model->writes.isEmpty());
    ui().tintPatch1spinBox->setValue(55);
    QCOMPARE(m_settings.getToneValueTintPatch1Percentage(), 55);
}

QTEST_MAIN(tst_FunctionSettingsForm)
#include "tst_FunctionSettingsForm.moc"
