#pragma once

#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QProgressDialog;
class QWidget;

// Answers prompts in place of a person (tests, scripted whole-program runs).
class PromptAnswerer
{
public:
    // One answer: an English standard-button name ("Ok", "Cancel", "Yes", ...)
    // and the values of the prompt's fields.
    struct Answer
    {
        QString button;
        QStringList fields;
    };

    virtual ~PromptAnswerer() = default;
    // The window a person would see for the prompt about to be answered: a
    // message box or the text input built as on screen but never shown, or
    // the program's own dialog. Nothing by default.
    virtual void showing(const QDialog& window) { Q_UNUSED(window) }
    // The answer to the prompt with this title and text; false when there is
    // none left (a message box then takes its default button, any other
    // prompt is cancelled).
    virtual bool answer(const QString& title, const QString& text, Answer& answer) = 0;
    // The window a message box opens over (null: none), told just before its
    // answer() is asked: the parent it was given, or the window above that
    // parent on screen when the parent is not (see Prompt).
    virtual void boxParent(QWidget* parent) { Q_UNUSED(parent) }
};

// The one seam through which the program asks a person: message boxes, text
// input, file dialogs and its own modal dialogs. Without an answerer they are
// the ordinary Qt dialogs. With one (set by a test, or the file named by the
// environment variable OMBREL_PROMPT_ANSWERS, one answer a line), no window
// opens and each prompt takes the next answer; with the file each prompt is
// also written to stderr as "prompt: <title> | <text>". A message box whose
// answers have run out takes its default button, as Enter would (a
// destructive question, which has none, is declined).
//
// The texts of message boxes and of the text input's label are plain text:
// a name quoted in them (typed, read from a file or from the instrument) is
// shown as it is, tags, line breaks and "&" included, never as markup. A long
// run of letters without a blank (a 255-character name) wraps at the box's
// edge instead of being cut off there.
//
// A message box or text input whose parent is not on screen (a dialog not
// open yet or closed, or one at work in the background) opens over the
// nearest window above that parent that is: the window it belongs to.
class Prompt
{
public:
    // The answerer for every later prompt (not owned; null: the default).
    static void setAnswerer(PromptAnswerer* answerer);
    static PromptAnswerer* answerer();

    static QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // A message box with an informative text below its text (none when
    // empty); an answerer sees the two texts joined by a line break.
    static QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                               const QString& text, const QString& informativeText,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // A message box over a progress dialog that stays live while the box is
    // on its way and open: the box blocks only what the dialog blocks (the
    // window under it), so that a Cancel on the dialog is never swallowed by
    // it, and a Cancel pressed meanwhile (or while an answerer answers it)
    // closes it with `onCancel`. Over a dialog that is not shown, the box
    // of message().
    static QMessageBox::StandardButton messageOverProgress(QMessageBox::Icon icon, QProgressDialog& progress,
                                                           const QString& title, const QString& text,
                                                           QMessageBox::StandardButtons buttons,
                                                           QMessageBox::StandardButton defaultButton,
                                                           QMessageBox::StandardButton onCancel);

    // A question whose accepting button erases something (the instrument's
    // settings, every item of a list): it has no default button, so Enter
    // answers nothing there. Escape and the declining button (Cancel, No,
    // ...), which holds the focus, cancel. An answerer whose answers have
    // run out declines it, as Escape would.
    static QMessageBox::StandardButton destructiveQuestion(QMessageBox::Icon icon, QWidget* parent,
                                                           const QString& title, const QString& text,
                                                           const QString& informativeText,
                                                           QMessageBox::StandardButtons buttons);

    // QInputDialog::getText; `ok` false when cancelled.
    static QString getText(QWidget* parent, const QString& title, const QString& label,
                           QLineEdit::EchoMode mode = QLineEdit::Normal, const QString& text = QString(),
                           bool* ok = nullptr);

    // The file dialogs; empty when cancelled. An answer gives the path as its
    // first field (several paths as several fields for getOpenFileNames).
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder = QString(),
                                   const QString& filter = QString());
    static QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder = QString(),
                                        const QString& filter = QString());
    // getSaveFileName: `selectedFilter`, when given, preselects a filter and
    // receives the chosen one; an answer names it in its second field (none:
    // the preselected filter stays). A name without the chosen filter's
    // extension comes back with it (SaveFileSuffix), as typed or as answered.
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folder = QString(),
                                   const QString& filter = QString(), QString* selectedFilter = nullptr);
    static QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& folder = QString());

    // Runs a dialog of the program modally and returns its own result. An
    // answer is one press: its fields fill the dialog ("objectName=value" the
    // named child, whose text before the first "=" names it: a line edit, combo
    // box, spin box, check box ("true"/"false"), or an item view, whose row of
    // that text is chosen; any other field is a plain value, filled into the
    // line edits, combo boxes, spin boxes and check boxes in their order of
    // creation), then "Ok", "Yes", "Save", "Apply" or "Open" calls the
    // dialog's accept() and anything else its reject(). A dialog that has not
    // finished after the press (it refused OK) takes the next answer; when
    // the answers run out it is rejected. A message box of the program's own
    // making (a QMessageBox with flags or parts of its own) is asked by its
    // title and text, as the other boxes are.
    static int exec(QDialog& dialog);

    // The standard button of an English name ("Ok", "Cancel", ...); NoButton
    // for an unknown name.
    static QMessageBox::StandardButton buttonOfName(const QString& name);
};
