#include "Prompt.h"
#include "ScriptedPromptAnswerer.h"
#include "ShownTextAnswerer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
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
    void namedFields();
    void ownMessageBoxAskedByItsText_data();
    void ownMessageBoxAskedByItsText();
    void refusedOkTakesTheNextAnswer_data();
    void refusedOkTakesTheNextAnswer();
    void saveNameGetsTheFilterExtension_data();
    void saveNameGetsTheFilterExtension();
    void answersFromEnvironmentFile();
    void quotedNamesShowAsPlainText_data();
    void quotedNamesShowAsPlainText();
    void destructiveQuestionScripted_data();
    void destructiveQuestionScripted();
};

void tst_Prompt::messageBoxes_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("expected");

    const int yesNo = int(QMessageBox::Yes | QMessageBox::No);
    const int okAbort = int(QMessageBox::Ok | QMessageBox::Abort);
    const int none = int(QMessageBox::NoButton);
    QTest::newRow("answered yes") << QStringList{"Yes"} << yesNo << none << int(QMessageBox::Yes);
    QTest::newRow("answered no") << QStringList{"No"} << yesNo << none << int(QMessageBox::No);
    QTest::newRow("answered abort") << QStringList{"Abort"} << okAbort << none << int(QMessageBox::Abort);
    // Answers run out: Enter's button, the default or the first accepting one.
    QTest::newRow("no answer left, no accepting button") << QStringList{} << yesNo << none << int(QMessageBox::No);
    QTest::newRow("no answer left, the default") << QStringList{} << yesNo << int(QMessageBox::Yes)
                                                 << int(QMessageBox::Yes);
    QTest::newRow("no answer left, Ok accepts") << QStringList{} << okAbort << none << int(QMessageBox::Ok);
    QTest::newRow("no answer left, default Abort") << QStringList{} << okAbort << int(QMessageBox::Abort)
                                                   << int(QMessageBox::Abort);
    QTest::newRow("a button the box lacks declines") << QStringList{"Save"} << int(QMessageBox::Ok | QMessageBox::Cancel)
                                                     << none << int(QMessageBox::Cancel);
    QTest::newRow("only Ok") << QStringList{"Ok"} << int(QMessageBox::Ok) << none << int(QMessageBox::Ok);
    QTest::newRow("unknown name on a box with Ok only") << QStringList{"Maybe"} << int(QMessageBox::Ok) << none
                                                        << int(QMessageBox::Ok);
}

void tst_Prompt::messageBoxes()
{
    QFETCH(QStringList, script);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, expected);
    ScriptedPromptAnswerer answerer(script);
    Prompt::setAnswerer(&answerer);
    const auto answer = Prompt::question(nullptr, QStringLiteral("Title"), QStringLiteral("Text?"),
                                         QMessageBox::StandardButtons(buttons),
                                         QMessageBox::StandardButton(defaultButton));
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

// "objectName=value" fills the named child, the value may hold "="; a field
// whose text before "=" names no child is a plain value in creation order.
void tst_Prompt::namedFields()
{
    QDialog dialog;
    auto* first = new QLineEdit(&dialog);
    auto* second = new QLineEdit(&dialog);
    second->setObjectName(QStringLiteral("nameEdit"));
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("picker"));
    list->addItems({"Cyan", "Magenta", "Yellow"});

    ScriptedPromptAnswerer answerer({"Ok|nameEdit=a=b|x=plain|picker=Magenta"});
    Prompt::setAnswerer(&answerer);
    QCOMPARE(Prompt::exec(dialog), int(QDialog::Accepted));
    QCOMPARE(second->text(), QStringLiteral("a=b"));
    QCOMPARE(first->text(), QStringLiteral("x=plain"));
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Magenta"));
}

namespace {

// Refuses OK until its field holds "good", as a dialog that checks its input.
class CheckingDialog : public QDialog
{
public:
    CheckingDialog()
    {
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edit"));
    }
    void accept() override
    {
        ++presses;
        if (edit->text() == QLatin1String("good"))
            QDialog::accept();
    }
    QLineEdit* edit;
    int presses = 0;
};

} // namespace

// A box the program builds itself (a flag or a part of its own) and runs as a
// dialog is asked like the other boxes: title and text.
void tst_Prompt::ownMessageBoxAskedByItsText_data()
{
    QTest::addColumn<QString>("informative");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("text") << QString() << QStringLiteral("Start | Already running.");
    QTest::newRow("text and informative text")
        << QStringLiteral("Close the other window first.")
        << QStringLiteral("Start | Already running.\nClose the other window first.");
}

void tst_Prompt::ownMessageBoxAskedByItsText()
{
    QFETCH(QString, informative);
    QFETCH(QString, prompt);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Start"), QStringLiteral("Already running."),
                    QMessageBox::Ok);
    box.setInformativeText(informative);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    ScriptedPromptAnswerer answerer({"Ok"});
    Prompt::setAnswerer(&answerer);
    QCOMPARE(Prompt::exec(box), int(QDialog::Accepted));
    QCOMPARE(answerer.prompts(), QStringList{prompt});
    QVERIFY(!box.isVisible());
}

void tst_Prompt::refusedOkTakesTheNextAnswer_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("text");
    QTest::newRow("refused, answers run out") << QStringList{"Ok|edit=bad"} << int(QDialog::Rejected) << 1 << "bad";
    QTest::newRow("refused, then good") << QStringList{"Ok|edit=bad", "Ok|edit=good"} << int(QDialog::Accepted) << 2
                                        << "good";
    QTest::newRow("refused, then cancelled") << QStringList{"Ok|edit=bad", "Cancel", "Ok|edit=good"}
                                             << int(QDialog::Rejected) << 1 << "bad";
    QTest::newRow("good at once") << QStringList{"Ok|edit=good", "Ok"} << int(QDialog::Accepted) << 1 << "good";
}

void tst_Prompt::refusedOkTakesTheNextAnswer()
{
    QFETCH(QStringList, answers);
    QFETCH(int, result);
    QFETCH(int, presses);
    QFETCH(QString, text);
    CheckingDialog dialog;
    ScriptedPromptAnswerer answerer(answers);
    Prompt::setAnswerer(&answerer);
    QCOMPARE(Prompt::exec(dialog), result);
    QCOMPARE(dialog.presses, presses);
    QCOMPARE(dialog.edit->text(), text);
}

// Every save dialog of the program, answered with a name as typed: a name
// without the filter's extension gets it, so that the import dialog, which
// filters on it, lists the file; a name that ends in it stays as typed.
void tst_Prompt::saveNameGetsTheFilterExtension_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("preselected");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expected");
    const QString library = QStringLiteral("Zuvid Erurary (*.cxf)");
    const QString pictures = QStringLiteral("PNG (*.png);;JPG (*.jpg)");
    QTest::newRow("library without extension") << library << "" << "Ok|/d/Spot Colours Test"
                                               << "/d/Spot Colours Test.cxf";
    QTest::newRow("library with extension") << library << "" << "Ok|/d/Spot Colours Test.cxf"
                                            << "/d/Spot Colours Test.cxf";
    QTest::newRow("library with the extension in capitals") << library << "" << "Ok|/d/Spot.CXF" << "/d/Spot.CXF";
    QTest::newRow("library with a dot in its name") << library << "" << "Ok|/d/Fogra v2.0" << "/d/Fogra v2.0.cxf";
    QTest::newRow("library ending in a dot") << library << "" << "Ok|/d/Spot." << "/d/Spot.cxf";
    QTest::newRow("job template without extension") << "Job Library (*.cxf)" << "" << "Ok|/d/Press 1"
                                                    << "/d/Press 1.cxf";
    QTest::newRow("profile without extension") << "User (*.qjb)" << "" << "Ok|/d/Night Shift" << "/d/Night Shift.qjb";
    QTest::newRow("profile with extension") << "User (*.qjb)" << "" << "Ok|/d/Night Shift.qjb"
                                            << "/d/Night Shift.qjb";
    QTest::newRow("tools without extension") << "Tool Export (*.qjbt)" << "" << "Ok|/d/MultipleToolsExport"
                                             << "/d/MultipleToolsExport.qjbt";
    QTest::newRow("tools named like a profile") << "Tool Export (*.qjbt)" << "" << "Ok|/d/tools.qjb"
                                                << "/d/tools.qjb.qjbt";
    QTest::newRow("backup without extension") << "Ombrel Backup(*.bkq)" << "" << "Ok|/d/Backup_123"
                                              << "/d/Backup_123.bkq";
    QTest::newRow("backup with extension") << "Ombrel Backup(*.bkq)" << "" << "Ok|/d/Backup_123.bkq"
                                           << "/d/Backup_123.bkq";
    QTest::newRow("picture, preselected filter") << pictures << "PNG (*.png)" << "Ok|/d/screen" << "/d/screen.png";
    QTest::newRow("picture, filter chosen in the dialog") << pictures << "PNG (*.png)" << "Ok|/d/screen|JPG (*.jpg)"
                                                          << "/d/screen.jpg";
    QTest::newRow("picture with the chosen filter's extension") << pictures << "" << "Ok|/d/screen.jpg|JPG (*.jpg)"
                                                                << "/d/screen.jpg";
    QTest::newRow("picture with the other filter's extension") << pictures << "" << "Ok|/d/screen.png|JPG (*.jpg)"
                                                               << "/d/screen.png";
    QTest::newRow("filter of every file") << "All files (*)" << "" << "Ok|/d/notes" << "/d/notes";
    QTest::newRow("cancelled") << library << "" << "Cancel|/d/Spot" << "";
}

void tst_Prompt::saveNameGetsTheFilterExtension()
{
    QFETCH(QString, filter);
    QFETCH(QString, preselected);
    QFETCH(QString, answer);
    QFETCH(QString, expected);
    ScriptedPromptAnswerer answerer({answer});
    Prompt::setAnswerer(&answerer);
    QString chosen = preselected;
    QCOMPARE(Prompt::getSaveFileName(nullptr, "Export", "/d", filter, preselected.isEmpty() ? nullptr : &chosen),
             expected);
}

// A whole-program run answers its prompts from the file named by
// OMBREL_PROMPT_ANSWERS, read at the first prompt without a set answerer.
void tst_Prompt::answersFromEnvironmentFile()
{
    QTemporaryDir folder;
    QFile answers(folder.filePath(QStringLiteral("answers")));
    QVERIFY(answers.open(QIODevice::WriteOnly));
    answers.write("Yes\n\nOk|Renamed\n");
    answers.close();
    qputenv("OMBREL_PROMPT_ANSWERS", QFile::encodeName(answers.fileName()));
    Prompt::setAnswerer(nullptr);
    QCOMPARE(Prompt::question(nullptr, "Replace", "Replace it?"), QMessageBox::Yes);
    QCOMPARE(Prompt::getText(nullptr, "Rename", "Name:"), QStringLiteral("Renamed"));
    // None left: cancelled.
    QCOMPARE(Prompt::question(nullptr, "Replace", "Replace it?"), QMessageBox::No);
    qunsetenv("OMBREL_PROMPT_ANSWERS");
}

// A name that looks like markup, quoted in any prompt, shows as it is: its
// tags, its "&" and its line break stay text.
void tst_Prompt::quotedNamesShowAsPlainText_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"information", "warning", "critical", "question", "message text", "informative text",
                             "text input label"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void tst_Prompt::quotedNamesShowAsPlainText()
{
    QFETCH(QString, kind);
    const QString name = QStringLiteral("<b>Ink</b> & Q\nTwo");
    const QString text = QStringLiteral("The library \"%1\" could not be stored.").arg(name);
    ShownTextAnswerer answerer({"Ok"});
    Prompt::setAnswerer(&answerer);
    if (kind == QLatin1String("information"))
        Prompt::information(nullptr, "Library", text);
    else if (kind == QLatin1String("warning"))
        Prompt::warning(nullptr, "Library", text);
    else if (kind == QLatin1String("critical"))
        Prompt::critical(nullptr, "Library", text);
    else if (kind == QLatin1String("question"))
        Prompt::question(nullptr, "Library", text);
    else if (kind == QLatin1String("message text"))
        Prompt::message(QMessageBox::Warning, nullptr, "Library", text, "Nothing was changed.");
    else if (kind == QLatin1String("informative text"))
        Prompt::message(QMessageBox::Warning, nullptr, "Library", "Delete these items?", name);
    else
        Prompt::getText(nullptr, "Rename", text);
    QVERIFY2(answerer.showsPlain(kind == QLatin1String("informative text") ? name : text),
             qPrintable(answerer.shown.join(QStringLiteral(" / "))));
    QCOMPARE(answerer.markup, QStringList());
}

void tst_Prompt::destructiveQuestionScripted_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("expected");
    QTest::newRow("answered Ok") << QStringList{"Ok"} << int(QMessageBox::Ok);
    QTest::newRow("answered Cancel") << QStringList{"Cancel"} << int(QMessageBox::Cancel);
    // Nobody pressed anything: Enter answers nothing there, the box is declined.
    QTest::newRow("no answer left") << QStringList{} << int(QMessageBox::Cancel);
    QTest::newRow("a button the box lacks") << QStringList{"Yes"} << int(QMessageBox::Cancel);
}

void tst_Prompt::destructiveQuestionScripted()
{
    QFETCH(QStringList, script);
    QFETCH(int, expected);
    ScriptedPromptAnswerer answerer(script);
    Prompt::setAnswerer(&answerer);
    const auto answer = Prompt::destructiveQuestion(QMessageBox::Warning, nullptr, QStringLiteral("Erase"),
                                                    QStringLiteral("Erase everything?"), QStringLiteral("For good."),
                                                    QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(int(answer), expected);
    QCOMPARE(answerer.prompts(), QStringList{QStringLiteral("Erase | Erase everything?\nFor good.")});
}

QTEST_MAIN(tst_Prompt)
#include "tst_Prompt.moc"
