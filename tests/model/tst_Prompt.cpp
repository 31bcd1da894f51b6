#include "Prompt.h"
#include "ScriptedPromptAnswerer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

// The prompt seam answered by a script: message boxes, text input, file
// dialogs and the program's own dialogs, without a window.
class tst_Prompt : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Prompt::setAnswerer(nullptr); }
    void messageBoxes_data();
    void messageBoxes();
    void textAndFiles();
    void dialogFieldsFilled();
};

void tst_Prompt::messageBoxes_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("expected");

    const int yesNo = int(QMessageBox::Yes | QMessageBox::No);
    QTest::newRow("answered yes") << QStringList{"Yes"} << yesNo << int(QMessageBox::Yes);
    QTest::newRow("answered no") << QStringList{"No"} << yesNo << int(QMessageBox::No);
    QTest::newRow("no answer left declines") << QStringList{} << yesNo << int(QMessageBox::No);
    QTest::newRow("a button the box lacks declines") << QStringList{"Save"} << int(QMessageBox::Ok | QMessageBox::Cancel)
                                                     << int(QMessageBox::Cancel);
    QTest::newRow("only Ok") << QStringList{"Ok"} << int(QMessageBox::Ok) << int(QMessageBox::Ok);
    QTest::newRow("unknown name on a box with Ok only") << QStringList{"Maybe"} << int(QMessageBox::Ok)
                                                        << int(QMessageBox::Ok);
}

void tst_Prompt::messageBoxes()
{
    QFETCH(QStringList, script);
    QFETCH(int, buttons);
    QFETCH(int, expected);
    ScriptedPromptAnswerer answerer(script);
    Prompt::setAnswerer(&answerer);
    const auto answer = Prompt::question(nullptr, QStringLiteral("Title"), QStringLiteral("Text?"),
                                         QMessageBox::StandardButtons(buttons));
    QCOMPARE(int(answer), expected);
    QCOMPARE(answerer.prompts(), QStringList{QStringLiteral("Title | Text?")});
    QCOMPARE(answerer.remaining(), 0);
}

void tst_Prompt::textAndFiles()
{
    ScriptedPromptAnswerer answerer({"Ok|New name", "Cancel|ignored", "Ok|/tmp/a.cxf|/tmp/b.cxf", "Ok"});
    Prompt::setAnswerer(&answerer);
    bool ok = false;
    QCOMPARE(Prompt::getText(nullptr, "Rename", "Name:", QLineEdit::Normal, "Old", &ok), QStringLiteral("New name"));
    QVERIFY(ok);
    QCOMPARE(Prompt::getText(nullptr, "Rename", "Name:", QLineEdit::Normal, "Old", &ok), QString());
    QVERIFY(!ok);
    QCOMPARE(Prompt::getOpenFileNames(nullptr, "Import", "/tmp"), (QStringList{"/tmp/a.cxf", "/tmp/b.cxf"}));
    // Accepted without a path: nothing chosen.
    QCOMPARE(Prompt::getSaveFileName(nullptr, "Export", "/tmp"), QString());
}

void tst_Prompt::dialogFieldsFilled()
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Settings"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit(&dialog);
    auto* combo = new QComboBox(&dialog);
    combo->addItems({"M0", "M1", "M2"});
    auto* check = new QCheckBox(&dialog);
    layout->addWidget(edit);
    layout->addWidget(combo);
    layout->addWidget(check);

    ScriptedPromptAnswerer answerer({"Ok|Proof|M2|true", "Cancel"});
    Prompt::setAnswerer(&answerer);
    QCOMPARE(Prompt::exec(dialog), int(QDialog::Accepted));
    QCOMPARE(edit->text(), QStringLiteral("Proof"));
    QCOMPARE(combo->currentText(), QStringLiteral("M2"));
    QVERIFY(check->isChecked());
    QCOMPARE(Prompt::exec(dialog), int(QDialog::Rejected));
    QCOMPARE(answerer.prompts().first(), QStringLiteral("Settings | "));
}

QTEST_MAIN(tst_Prompt)
#include "tst_Prompt.moc"
