/*
 * Runs prompts against scripted answers and checks what the caller gets back, what was asked and,
 * in places, how the window looks. Most tests hand Prompt an answerer that lives on their own
 * stack; each prompt then takes the next script entry, whose first field is the button and whose
 * further fields are values for the dialog. Once the entries run out, a prompt falls back to its
 * default button or is declined. Answerers derived here override showing() or boxParent() to look
 * at the window in question. One test sets no answerer and feeds its script through a file named
 * in the environment.
 */
#include "Prompt.h"
#include "RepeatedColorNames.h"
#include "ScriptedPromptAnswerer.h"
#include "ShownTextAnswerer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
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
    // Qt Test runs this after each test function and each data row, also when a failed check
    // returned early. The answerers are locals of the tests, so Prompt must let go of the pointer
    // before the next one starts.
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
    void longNamesWrapWhole_data();
    void longNamesWrapWhole();
    void promptOpensOverTheShownWindow_data();
    void promptOpensOverTheShownWindow();
};

void tst_Prompt::messageBoxes_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("expected");

    // The flags travel as int, which a test column takes as it is; the test casts them back for
    // the call.
    const int yesNo = int(QMessageBox::Yes | QMessageBox::No);
    const int okAbort = int(QMessageBox::Ok | QMessageBox::Abort);
    const int none = int(QMessageBox::NoButton);
    QTest::newRow("answered yes") << QStringList{"Yes"} << yesNo << none << int(QMessageBox::Yes);
    QTest::newRow("answered no") << QStringList{"No"} << yesNo << none << int(QMessageBox::No);
    QTest::newRow("answered abort") << QStringList{"Abort"} << okAbort << none << int(QMessageBox::Abort);
    // Answers run out: Enter's button, the default or the first accepting one.
    QTest::newRow("no answer left, no accepting button") << QStringList{} << yesNo << none << int(QMessageBox::No);
    // The same buttons as in the row above, but the default now decides: Yes instead of No.
    QTest::newRow("no answer left, the default") << QStringList{} << yesNo << int(QMessageBox::Yes)
                                                 << int(QMessageBox::Yes);
    // Without a default, the button that accepts is taken: Ok, not Abort.
    QTest::newRow("no answer left, Ok accepts") << QStringList{} << okAbort << none << int(QMessageBox::Ok);
    // A default goes before an accepting button: Ok is there too, yet Abort is the answer.
    QTest::newRow("no answer left, default Abort") << QStringList{} << okAbort << int(QMessageBox::Abort)
                                                   << int(QMessageBox::Abort);
    // Save is not among Ok and Cancel. The answer is not replaced by the accepting button, as it
    // is when the script is empty, but by the declining one.
    QTest::newRow("a button the box lacks declines") << QStringList{"Save"} << int(QMessageBox::Ok | QMessageBox::Cancel)
                                                     << none << int(QMessageBox::Cancel);
    QTest::newRow("only Ok") << QStringList{"Ok"} << int(QMessageBox::Ok) << none << int(QMessageBox::Ok);
    // A lone Ok leaves nothing to decline with, so even an unknown name comes back as Ok.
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
    // The answerer notes each prompt as title and text with " | " between them; one entry also
    // proves that the box was asked once.
    QCOMPARE(answerer.prompts(), QStringList{QStringLiteral("Title | Text?")});
    // An answer the box could not use is spent all the same, so "Save" or "Maybe" does not slip on
    // to a later prompt.
    QCOMPARE(answerer.remaining(), 0);
}

void tst_Prompt::textAndFiles()
{
    // One entry for each of the four calls below, in their order. After the button, "|" divides
    // the values: a single text for the input, two paths for the open dialog.
    ScriptedPromptAnswerer answerer({"Ok|New name", "Cancel|ignored", "Ok|/tmp/a.cxf|/tmp/b.cxf", "Ok"});
    Prompt::setAnswerer(&answerer);
    bool ok = false;
    QCOMPARE(Prompt::getText(nullptr, "Rename", "Name:", QLineEdit::Normal, "Old", &ok), QStringLiteral("New name"));
    QVERIFY(ok);
    // Cancel wins over the value behind it: neither "ignored" nor the old text comes back, and ok
    // turns false.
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
    // A filled combo box starts at its first item, M0, so finding M2 later shows that the script
    // chose it.
    combo->addItems({"M0", "M1", "M2"});
    auto* check = new QCheckBox(&dialog);
    layout->addWidget(edit);
    layout->addWidget(combo);
    layout->addWidget(check);

    // No field has an object name here, so the values go by creation order: "Proof" to the line
    // edit, "M2" to the combo box entry with that text, "true" to the check box.
    ScriptedPromptAnswerer answerer({"Ok|Proof|M2|true", "Cancel"});
    Prompt::setAnswerer(&answerer);
    QCOMPARE(Prompt::exec(dialog), int(QDialog::Accepted));
    QCOMPARE(edit->text(), QStringLiteral("Proof"));
    QCOMPARE(combo->currentText(), QStringLiteral("M2"));
    QVERIFY(check->isChecked());
    // The same dialog is run a second time; it must report Rejected and not keep the Accepted of
    // the first run.
    QCOMPARE(Prompt::exec(dialog), int(QDialog::Rejected));
    // A plain dialog has no message text, so nothing follows the divider.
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

    // The first "=" divides name and value, so nameEdit gets "a=b". No child is called x, so
    // "x=plain" goes whole to the unnamed first field, although it stands second in the script.
    // For the list, the value picks the item with that text.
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
        // The script reaches the field by this name, as in "edit=bad".
        edit->setObjectName(QStringLiteral("edit"));
    }
    // A refused OK skips the base call, so the dialog neither closes nor gets a result. The press
    // is counted before the check, so refused and accepted tries both show in presses.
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
    // An empty informative text must not leave a line break behind the main text.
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
    // The result is the dialog code Accepted, which is 1, and not the value of the Ok button that
    // QMessageBox::exec() would return.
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
    // With no entry left after the refusal, the dialog is rejected; pressing OK again by default
    // would never end, since the field still holds "bad".
    QTest::newRow("refused, answers run out") << QStringList{"Ok|edit=bad"} << int(QDialog::Rejected) << 1 << "bad";
    QTest::newRow("refused, then good") << QStringList{"Ok|edit=bad", "Ok|edit=good"} << int(QDialog::Accepted) << 2
                                        << "good";
    // Cancel ends the dialog at once. The third entry stays unused, which the text shows: it is
    // still "bad".
    QTest::newRow("refused, then cancelled") << QStringList{"Ok|edit=bad", "Cancel", "Ok|edit=good"}
                                             << int(QDialog::Rejected) << 1 << "bad";
    // The spare "Ok" must not press the button again after the dialog has accepted, so presses
    // stays at 1.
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
    // An empty preselected filter means that the caller passes none. The answer is a script entry
    // whose second field is the path and whose third, if there is one, names the filter chosen in
    // the dialog.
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
    // Capitals count as the same extension, so "Spot.CXF" does not become "Spot.CXF.cxf".
    QTest::newRow("library with the extension in capitals") << library << "" << "Ok|/d/Spot.CXF" << "/d/Spot.CXF";
    // What follows the last dot is not taken for an extension: ".0" is kept and ".cxf" is added
    // behind it.
    QTest::newRow("library with a dot in its name") << library << "" << "Ok|/d/Fogra v2.0" << "/d/Fogra v2.0.cxf";
    // The dot already typed is used, so the result has one dot and not two.
    QTest::newRow("library ending in a dot") << library << "" << "Ok|/d/Spot." << "/d/Spot.cxf";
    QTest::newRow("job template without extension") << "Job Library (*.cxf)" << "" << "Ok|/d/Press 1"
                                                    << "/d/Press 1.cxf";
    QTest::newRow("profile without extension") << "User (*.qjb)" << "" << "Ok|/d/Night Shift" << "/d/Night Shift.qjb";
    QTest::newRow("profile with extension") << "User (*.qjb)" << "" << "Ok|/d/Night Shift.qjb"
                                            << "/d/Night Shift.qjb";
    QTest::newRow("tools without extension") << "Tool Export (*.qjbt)" << "" << "Ok|/d/MultipleToolsExport"
                                             << "/d/MultipleToolsExport.qjbt";
    // ".qjb" is only the beginning of ".qjbt" and does not count as it; the full extension is
    // added.
    QTest::newRow("tools named like a profile") << "Tool Export (*.qjbt)" << "" << "Ok|/d/tools.qjb"
                                                << "/d/tools.qjb.qjbt";
    // This filter has no blank before its bracket, and the extension must be found all the same.
    QTest::newRow("backup without extension") << "Ombrel Backup(*.bkq)" << "" << "Ok|/d/Backup_123"
                                              << "/d/Backup_123.bkq";
    QTest::newRow("backup with extension") << "Ombrel Backup(*.bkq)" << "" << "Ok|/d/Backup_123.bkq"
                                           << "/d/Backup_123.bkq";
    QTest::newRow("picture, preselected filter") << pictures << "PNG (*.png)" << "Ok|/d/screen" << "/d/screen.png";
    // The filter named in the answer goes before the preselected one: PNG was preset, the file
    // becomes a JPG.
    QTest::newRow("picture, filter chosen in the dialog") << pictures << "PNG (*.png)" << "Ok|/d/screen|JPG (*.jpg)"
                                                          << "/d/screen.jpg";
    QTest::newRow("picture with the chosen filter's extension") << pictures << "" << "Ok|/d/screen.jpg|JPG (*.jpg)"
                                                                << "/d/screen.jpg";
    // An extension that belongs to another filter of the same dialog is left alone, so the name
    // does not turn into "screen.png.jpg".
    QTest::newRow("picture with the other filter's extension") << pictures << "" << "Ok|/d/screen.png|JPG (*.jpg)"
                                                               << "/d/screen.png";
    // The pattern "*" holds no extension, so there is nothing to add.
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
    // A null pointer stands for a caller that does not care about the filter, a pointer to chosen
    // for one that presets it; the call has to cope with both.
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
    // One line for each prompt. The empty line is skipped and does not count as an answer: the
    // second prompt gets "Ok|Renamed".
    answers.write("Yes\n\nOk|Renamed\n");
    // Closing writes out what QFile still buffers; the prompt below reads the file by its name.
    answers.close();
    qputenv("OMBREL_PROMPT_ANSWERS", QFile::encodeName(answers.fileName()));
    // The file is looked for only while no answerer is set. As it is read at the first such
    // prompt, a test that runs earlier must not prompt without an answerer, or this file would
    // come too late.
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
    // The names double as the selector in the test below, where the last one, the input label, is
    // the final else.
    for (const char* kind : {"information", "warning", "critical", "question", "message text", "informative text",
                             "text input label"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void tst_Prompt::quotedNamesShowAsPlainText()
{
    QFETCH(QString, kind);
    // Qt takes a text for rich text when it finds a tag before the first line break. This name has
    // one there, so a label left to guess would swallow the tags and show the name in bold.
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
    // In the informative text row the name stands alone in its own label; in the others it is
    // quoted within the longer text. On failure the texts that were seen are printed.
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
    // Yes is not on this box, and an answer it lacks must never count as consent: the result is
    // Cancel.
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
    // The informative text is part of what was asked, on a line of its own after the question.
    QCOMPARE(answerer.prompts(), QStringList{QStringLiteral("Erase | Erase everything?\nFor good.")});
}

// A box on screen that quotes names too long for a line (255 characters, no
// blank) wraps them at its edge: every label lies within the box, and its
// text, read without the zero-width breaks, is the whole text, a letter
// never parted from its mark.
void tst_Prompt::longNamesWrapWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("informativeText");
    QString name;
    // Adds eight letters at a time: 32 rounds give 256, and the cut below brings that to 255.
    while (name.size() < 255)
        name += QStringLiteral("Namesake");
    name.truncate(255);
    QString marked;
    // Each round adds two characters, an "e" and the combining acute accent drawn over it: 200 in
    // all without a blank. A break may go between two pairs but not inside one.
    for (int i = 0; i < 100; ++i)
        marked += QStringLiteral("e\u0301");
    using Ombrel::RepeatedColorNames;
    // The new names are built to the same full length: 251 letters and the four characters of "
    // (2)" make 255.
    QTest::newRow("renaming notice")
        << RepeatedColorNames::notice(name, {{name, name.left(251) + QStringLiteral(" (2)")},
                                             {name, name.left(251) + QStringLiteral(" (3)")}})
        << QString();
    QTest::newRow("informative text") << QStringLiteral("These names could not be stored:") << name;
    // arg() replaces both places marked %1, so the long run appears twice in one text.
    QTest::newRow("letters with marks") << QStringLiteral("%1 is now %1 (2)").arg(marked) << QString();
    QTest::newRow("short words stay as they are") << QStringLiteral("Red is now Red (2)") << QString();
}

namespace {

// Opens each box it is asked about as a person would see it, and notes what
// its labels show there: their texts, read without the zero-width breaks, and
// those that reach past the box's edge.
struct OnScreenBoxAnswerer : ScriptedPromptAnswerer
{
    using ScriptedPromptAnswerer::ScriptedPromptAnswerer;
    // The box arrives as const, but showing and hiding change it, hence the cast. It is measured
    // on screen because labels get their final size only once the layout has run.
    void showing(const QDialog& window) override
    {
        auto& box = const_cast<QDialog&>(window);
        box.show();
        // A failed wait leaves this function only; the test goes on, already marked as failed,
        // with the lists empty.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        for (const QLabel* label : box.findChildren<const QLabel*>()) {
            // Passes over labels that show no text, such as one that holds just the icon.
            if (label->text().isEmpty() || !label->isVisible())
                continue;
            raw << label->text();
            shown << QString(label->text()).remove(QChar(0x200B));
            // A zero-width break right before the accent would part it from its letter.
            if (label->text().contains(QStringLiteral("\u200B\u0301")))
                parted << label->text();
            // The text laid out in the label's room, wrapped where a line may end.
            const QRect room = label->contentsRect();
            // Lays the text out as the label would. The result is wider than the room only if some
            // stretch without a place to break does not fit on one line.
            const QRect needed = label->fontMetrics().boundingRect(room, Qt::TextWordWrap, label->text());
            // Text can be lost in two ways: the label reaches past the box, or the text is wider
            // than its label. geometry() counts from the label's parent, so the first check holds
            // for labels that sit directly in the box.
            if (!box.rect().contains(label->geometry()) || needed.width() > room.width())
                cut << QStringLiteral("%1 px of text in a %2 px label at %3 in a box %4 px wide")
                           .arg(needed.width()).arg(room.width()).arg(label->x()).arg(box.width());
        }
        // The answer comes from the script and not from a click, so the box is taken down here.
        box.hide();
    }
    // The texts with their zero-width breaks still in them; shown holds the same texts without,
    // for comparing with what was asked.
    QStringList raw;
    QStringList shown;
    QStringList cut;
    QStringList parted;
};

} // namespace

void tst_Prompt::longNamesWrapWhole()
{
    QFETCH(QString, text);
    QFETCH(QString, informativeText);
    OnScreenBoxAnswerer answerer({"Ok"});
    Prompt::setAnswerer(&answerer);
    Prompt::message(QMessageBox::Information, nullptr, QStringLiteral("Zuvid Erurary"), text,
                    informativeText);
    QVERIFY2(answerer.cut.isEmpty(), qPrintable(answerer.cut.join(QLatin1Char('\n'))));
    // The box may hold other labels too, so the text has to be among those seen, in one piece.
    QVERIFY(answerer.shown.contains(text));
    QVERIFY(informativeText.isEmpty() || answerer.shown.contains(informativeText));
    QCOMPARE(answerer.parted, QStringList());
    // Words that fit a line are left as they are.
    if (text.size() <= 30)
        QVERIFY(answerer.raw.contains(text));
}

namespace {

// Notes the window each prompt would open over.
struct ParentAnswerer : ScriptedPromptAnswerer
{
    using ScriptedPromptAnswerer::ScriptedPromptAnswerer;
    // Message boxes come through here as well, but their parent is noted by boxParent(). Taking
    // only input dialogs keeps a box from being counted twice.
    void showing(const QDialog& window) override
    {
        if (qobject_cast<const QInputDialog*>(&window))
            parents << window.parentWidget();
    }
    void boxParent(QWidget* parent) override { parents << parent; }
    // Holds null for a prompt without a parent. The widgets belong to the test, so the list is of
    // use only while they live.
    QList<QWidget*> parents;
};

} // namespace

// A box or text input asked by a window that is not on screen (a dialog not
// open yet or closed, or at work in the background) opens over the window
// that dialog belongs to; one asked by a window on screen opens over it.
void tst_Prompt::promptOpensOverTheShownWindow_data()
{
    // Both columns hold object names given in the test; an empty one stands for no widget.
    QTest::addColumn<QString>("asker");
    QTest::addColumn<QString>("opensOver");
    QTest::newRow("window on screen") << "main" << "main";
    QTest::newRow("dialog on screen") << "shown dialog" << "shown dialog";
    QTest::newRow("dialog not open") << "hidden dialog" << "main";
    // The asker need not be a window: from the field the search goes up through its hidden dialog
    // to main.
    QTest::newRow("widget of a dialog not open") << "hidden dialog's field" << "main";
    // main is on screen in this row too, but the lone dialog has no parent that leads there, so
    // the prompt stays with its asker.
    QTest::newRow("nothing on screen") << "lone dialog" << "lone dialog";
    QTest::newRow("no parent") << "" << "";
}

void tst_Prompt::promptOpensOverTheShownWindow()
{
    QFETCH(QString, asker);
    QFETCH(QString, opensOver);
    QWidget main;
    main.setObjectName(QStringLiteral("main"));
    auto* shownDialog = new QDialog(&main);
    shownDialog->setObjectName(QStringLiteral("shown dialog"));
    auto* hiddenDialog = new QDialog(&main);
    hiddenDialog->setObjectName(QStringLiteral("hidden dialog"));
    auto* field = new QLineEdit(hiddenDialog);
    field->setObjectName(QStringLiteral("hidden dialog's field"));
    QDialog lone;
    lone.setObjectName(QStringLiteral("lone dialog"));
    // Only main and one of its dialogs are shown; the other dialog and the lone one stay hidden.
    main.show();
    shownDialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(shownDialog));

    // findChild() looks through all levels, so it also finds the field inside the hidden dialog.
    // It finds neither main itself nor the parentless dialog, which are added by hand below.
    QWidget* parent = asker.isEmpty() ? nullptr : main.window()->findChild<QWidget*>(asker);
    if (asker == main.objectName())
        parent = &main;
    else if (asker == lone.objectName())
        parent = &lone;
    // A misspelt name in a row would give a null parent and quietly test the wrong case; this
    // check stops it.
    QCOMPARE(parent == nullptr, asker.isEmpty());
    ParentAnswerer answerer({"Ok", "Ok"});
    Prompt::setAnswerer(&answerer);
    Prompt::warning(parent, QStringLiteral("Download Error"), QStringLiteral("The file was not found."));
    Prompt::getText(parent, QStringLiteral("Rename Selected Item"), QStringLiteral("Item Rename:"));
    // One parent from the box and one from the text input; without this count, a prompt that
    // reported nothing would pass the loop unnoticed.
    QCOMPARE(answerer.parents.size(), 2);
    for (QWidget* over : qAsConst(answerer.parents))
        QCOMPARE(over ? over->objectName() : QString(), opensOver);
}

// The widgets used here need the QApplication that this macro creates.
QTEST_MAIN(tst_Prompt)
#include "tst_Prompt.moc"
