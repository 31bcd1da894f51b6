/*
 * Binds a colour or function settings form to a model, notes what its widgets show, sends the form
 * a QEvent::LanguageChange and compares again. One test works on in-memory models that list their
 * writes, the other on models supplied by an InstrumentSource, where the simulator's command log
 * and state JSON take the place of that list. Both get their form from boundForm(), which loads it
 * before the first snapshot. The simulator is loaded once for the class, so the test that uses it
 * resets it first.
 */
#include "ColorSettingsForm.h"
#include "ColorSettingsItemModel.h"
#include "FunctionSettingsForm.h"
#include "FunctionSettingsItemModel.h"
#include "InstrumentSource.h"
#include "RecordingSettingsModel.h"
#include "SettingsFixtures.h"
#include "SettingsRowModel.h"
#include "SimulatedInstrument.h"
#include "ui_ColorSettingsForm.h"
#include "ui_FunctionSettingsForm.h"

#include <QStandardPaths>
#include <QtTest>

// A language change refills the vocabularies of both settings forms while
// they are bound: it must neither write into the model (on the instrument:
// send a command) nor change what the widgets show.
class tst_SettingsFormsLanguageChange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void recordingModels_data();
    void recordingModels();
    void instrumentProfileModels_data();
    void instrumentProfileModels();

private:
    // sendEvent() delivers at once, so the form has finished its refill on return. No translator
    // is installed, so the texts stay the same and snapshots from before and after can be compared
    // directly.
    static void changeLanguage(QWidget& form)
    {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&form, &change);
    }
    // Binds and loads the form of the kind ("color" or "function") on the model.
    static std::unique_ptr<QWidget> boundForm(const QString& kind, QAbstractItemModel* model);

    OmbrelSimControl m_sim;
};

void tst_SettingsFormsLanguageChange::initTestCase()
{
    // Comes before the load, so that standard paths asked for from here on are the test locations
    // and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_SettingsFormsLanguageChange::cleanupTestCase()
{
    spectro.FreeDLL();
}

// Any kind other than "color" gives the function form. The model must derive from
// SettingsRowModel, because the result of the cast is used unchecked, and it must outlive the
// returned form.
std::unique_ptr<QWidget> tst_SettingsFormsLanguageChange::boundForm(const QString& kind, QAbstractItemModel* model)
{
    if (kind == QLatin1String("color")) {
        auto form = std::make_unique<ColorSettingsForm>();
        form->SetAvailableColorSettings(0xFFFFF);
        form->InitializeMapper(model);
        // Emitting the model's signal from outside makes the bound form load its widgets; without
        // it the snapshots would show an unloaded form.
        emit qobject_cast<SettingsRowModel*>(model)->selected();
        return form;
    }
    auto form = std::make_unique<FunctionSettingsForm>();
    form->SetAvailableFunctionSettings(0xffffff, 0xffffff);
    form->InitializeMapper(model);
    emit qobject_cast<SettingsRowModel*>(model)->selected();
    return form;
}

void tst_SettingsFormsLanguageChange::recordingModels_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("colour settings") << QStringLiteral("color");
    QTest::newRow("function settings") << QStringLiteral("function");
}

void tst_SettingsFormsLanguageChange::recordingModels()
{
    QFETCH(QString, kind);
    ColorSettingsModel color = SettingsFixtures::colorSettings();
    FunctionSettingsModel function = SettingsFixtures::functionSettings();
    // Copied before the form is bound, so a write during binding or loading would show up as well
    // as one caused by the language change.
    const ColorSettingsModel colorBefore = color;
    const FunctionSettingsModel functionBefore = function;
    RecordingSettingsModel<ColorSettingsItemModel> colorModel(nullptr, &color);
    RecordingSettingsModel<FunctionSettingsItemModel> functionModel(nullptr, &function);
    const bool isColor = kind == QLatin1String("color");

    // The form is declared after both models and is therefore destroyed before them. The cast
    // gives the two branches of the conditional a common pointer type.
    std::unique_ptr<QWidget> form = boundForm(kind, isColor ? static_cast<QAbstractItemModel*>(&colorModel) : &functionModel);
    const QMap<QString, QString> shown = SettingsFixtures::widgetState(*form);
    changeLanguage(*form);
    // The second change refills lists that have already been refilled once, so a refill that
    // appends instead of replacing leaves doubled entries.
    changeLanguage(*form);

    QVERIFY(colorModel.writes.isEmpty());
    QVERIFY(functionModel.writes.isEmpty());
    QVERIFY(color == colorBefore);
    QVERIFY(function == functionBefore);
    QCOMPARE(SettingsFixtures::widgetState(*form), shown);
    QCOMPARE(SettingsFixtures::doubledEntries(*form), QStringList());

    // The widgets still show the model (spot checks of boxes that a refill resets).
    if (isColor) {
        auto* ui = static_cast<ColorSettingsForm*>(form.get())->ui;
        QCOMPARE(ui->whiteBaseComboBox->currentData().toString(), QStringLiteral("INDIVIDUAL"));
        // isHidden() is asked because the form is never shown: isVisible() would be false for its
        // children whatever the settings are.
        QVERIFY(!ui->WhiteBaseGroupBox->isHidden());
        QCOMPARE(ui->deMethodComboBox->currentData().toString(), QStringLiteral("DE94"));
        QVERIFY(!ui->deltaE94ConstantsGroupBox->isHidden());
        QVERIFY(!ui->autoStandardCheckBox->isChecked());
        QVERIFY(ui->densityPrecisionHighRadio->isChecked());
        QCOMPARE(ui->colorIllumFilterComboBox->currentData().toString(), QStringLiteral("M2"));
    } else {
        auto* ui = static_cast<FunctionSettingsForm*>(form.get())->ui;
        QCOMPARE(ui->bestMatchComboBox->currentData().toString(), QStringLiteral("UNCOATED"));
        QCOMPARE(ui->toneValueSettingsBlackComboBox->currentData().toString(), QStringLiteral("YULE-NIELSEN"));
        QVERIFY(!ui->yuleNielsonFactorBlackWidget->isHidden());
        QCOMPARE(ui->paperIndex2ComboBox->currentData().toInt(), 10);
    }

    // Editing still writes afterwards.
    if (isColor) {
        // The box stands at DE94, so index 3 is a real change and the change signal fires. Setting
        // the index it already has would emit nothing and prove nothing.
        static_cast<ColorSettingsForm*>(form.get())->ui->deMethodComboBox->setCurrentIndex(3);
        QCOMPARE(color.getDeMethodValue(), QStringLiteral("DE00"));
    } else {
        static_cast<FunctionSettingsForm*>(form.get())->ui->trappingSettingsComboBox->setCurrentIndex(2);
        QCOMPARE(function.getTrappingValue(), QStringLiteral("RITZ"));
    }
}

void tst_SettingsFormsLanguageChange::instrumentProfileModels_data()
{
    recordingModels_data();
}

void tst_SettingsFormsLanguageChange::instrumentProfileModels()
{
    QFETCH(QString, kind);
    // The simulator keeps its state from one data row to the next; the reset gives the colour and
    // the function row the same start.
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource source(nullptr);
    QAbstractItemModel* model = kind == QLatin1String("color")
                                    ? source.UserProfilesDefaultColorSettingsModelForUser(QVariant())
                                    : source.UserProfilesDefaultFunctionSettingsModelForUser(QVariant());
    std::unique_ptr<QWidget> form = boundForm(kind, model);
    const QMap<QString, QString> shown = SettingsFixtures::widgetState(*form);
    // State and log are taken after the load, so the commands that loading needs are not blamed on
    // the language change.
    const QByteArray state = m_sim.StateJson();
    m_sim.ClearCommandLog();

    changeLanguage(*form);

    QCOMPARE(SimulatedInstrument::commands(m_sim), QStringList());
    QCOMPARE(QByteArray(m_sim.StateJson()), state);
    QCOMPARE(SettingsFixtures::widgetState(*form), shown);
    QCOMPARE(SettingsFixtures::doubledEntries(*form), QStringList());

    // A load afterwards shows the same: the widgets were equal to the instrument.
    emit qobject_cast<SettingsRowModel*>(model)->selected();
    QCOMPARE(SettingsFixtures::widgetState(*form), shown);
}

QTEST_MAIN(tst_SettingsFormsLanguageChange)
#include "tst_SettingsFormsLanguageChange.moc"
