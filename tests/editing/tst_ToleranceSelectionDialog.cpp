/*
 * Checks a dialog with three radio buttons: which choice it reports after OK or Cancel, that the
 * choices exclude each other, and what it does to window flags and the wait cursor. In answers() a
 * scripted answerer stands in for the user while Prompt::exec() runs the dialog; the other tests
 * work on the dialog directly.
 */
#include "Prompt.h"
#include "ScriptedPromptAnswerer.h"
#include "ToleranceSelectionDialog.h"

#include <QRadioButton>
#include <QtTest>

// The question which tolerances a colour keeps.
class tst_ToleranceSelectionDialog : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this after each data row too, even a failed one. The answerer was local to the
    // test and is gone by then, so Prompt must not keep its address.
    void cleanup() { Prompt::setAnswerer(nullptr); }
    void answers_data();
    void answers();
    void answersAreExclusive();
    void staysOnTopAndTakesBackTheWaitCursorOnce();
};

void tst_ToleranceSelectionDialog::answers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("chosen");
    // OK is accepted without a choice, and then all three questions answer false.
    QTest::newRow("OK, nothing chosen") << "Ok" << int(QDialog::Accepted) << "";
    QTest::newRow("import") << "Ok|useImportedStandardTolerancesRadioButton=true" << int(QDialog::Accepted) << "import";
    // The doubled ending belongs to the button's object name, which the script has to match
    // exactly.
    QTest::newRow("standard") << "Ok|useCurrentStandardTolerancesRadioButtonRadioButton=true" << int(QDialog::Accepted)
                              << "standard";
    QTest::newRow("none") << "Ok|noTolerancesRadioButton=true" << int(QDialog::Accepted) << "none";
    QTest::newRow("cancelled") << "Cancel" << int(QDialog::Rejected) << "";
}

void tst_ToleranceSelectionDialog::answers()
{
    QFETCH(QString, answer);
    QFETCH(int, result);
    QFETCH(QString, chosen);
    ToleranceSelectionDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tolerance Selection"));
    ScriptedPromptAnswerer answerer({answer});
    Prompt::setAnswerer(&answerer);
    QCOMPARE(Prompt::exec(dialog), result);
    QCOMPARE(dialog.IsImportTolerances(), chosen == QLatin1String("import"));
    QCOMPARE(dialog.IsStandardTolerances(), chosen == QLatin1String("standard"));
    QCOMPARE(dialog.IsNoTolerances(), chosen == QLatin1String("none"));
}

void tst_ToleranceSelectionDialog::answersAreExclusive()
{
    ToleranceSelectionDialog dialog;
    auto* import = dialog.findChild<QRadioButton*>(QStringLiteral("useImportedStandardTolerancesRadioButton"));
    auto* none = dialog.findChild<QRadioButton*>(QStringLiteral("noTolerancesRadioButton"));
    // The buttons are found by object name, so a renamed one stops the test here instead of
    // crashing it.
    QVERIFY(import && none);
    import->click();
    QVERIFY(dialog.IsImportTolerances());
    none->click();
    QVERIFY(!dialog.IsImportTolerances());
    QVERIFY(!dialog.IsStandardTolerances());
    QVERIFY(dialog.IsNoTolerances());
}

void tst_ToleranceSelectionDialog::staysOnTopAndTakesBackTheWaitCursorOnce()
{
    // Override cursors form a stack. Two go on, the dialog takes one off and the test the other: 2
    // - 1 - 1 = 0.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    {
        ToleranceSelectionDialog dialog;
        QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!dialog.isModal());
        // One cursor must be left while the dialog lives; had it cleared the whole stack, this
        // would fail.
        QVERIFY(QGuiApplication::overrideCursor());
    }
    QGuiApplication::restoreOverrideCursor();
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(tst_ToleranceSelectionDialog)
#include "tst_ToleranceSelectionDialog.moc"
