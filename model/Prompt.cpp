#include "Prompt.h"

#include "ModelLog.h"
#include "SaveFileSuffix.h"
#include "ScriptedPromptAnswerer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMetaEnum>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace {

PromptAnswerer* g_answerer = nullptr;

// The answerer of OMBREL_PROMPT_ANSWERS, read once.
PromptAnswerer* environmentAnswerer()
{
    static std::unique_ptr<ScriptedPromptAnswerer> scripted = []() {
        std::unique_ptr<ScriptedPromptAnswerer> result;
        const QString path = qEnvironmentVariable("OMBREL_PROMPT_ANSWERS");
        if (path.isEmpty())
            return result;
        result.reset(new ScriptedPromptAnswerer);
        result->setEcho(true);
        if (!result->load(path))
            qCWarning(lcModel, "The prompt answers file cannot be read; every prompt is cancelled.");
        return result;
    }();
    return scripted.get();
}

// The box's button that declines; NoButton when it has none.
QMessageBox::StandardButton decliningButton(QMessageBox::StandardButtons buttons)
{
    for (const QMessageBox::StandardButton b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Close,
                                               QMessageBox::Abort, QMessageBox::Ignore, QMessageBox::NoToAll}) {
        if (buttons.testFlag(b))
            return b;
    }
    return QMessageBox::NoButton;
}

// What a box answers when its answer is missing or names a button it has not:
// the button that declines, else the default, else its first button.
QMessageBox::StandardButton declined(QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    const QMessageBox::StandardButton declining = decliningButton(buttons);
    if (declining != QMessageBox::NoButton)
        return declining;
    if (defaultButton != QMessageBox::NoButton)
        return defaultButton;
    for (int bit = 0; bit < 32; ++bit) {
        const auto b = QMessageBox::StandardButton(1u << bit);
        if (buttons.testFlag(b))
            return b;
    }
    return QMessageBox::Ok;
}

// What a box answers when the answers have run out: what a person pressing
// Enter gets, the default button, or without one the first accepting button
// (as the standard boxes choose it); a box with neither declines.
QMessageBox::StandardButton defaultAnswer(QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton)
{
    if (defaultButton != QMessageBox::NoButton && buttons.testFlag(defaultButton))
        return defaultButton;
    for (const QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Save, QMessageBox::SaveAll,
                                               QMessageBox::Open, QMessageBox::Retry, QMessageBox::Ignore}) {
        if (buttons.testFlag(b))
            return b;
    }
    return declined(buttons, defaultButton);
}

// Every label of a prompt's window shows its text as plain text: a quoted
// name that looks like markup ("<b>Ink</b>") keeps its tags and line breaks.
// A label tied to a field (its buddy, as the text input's label is) reads "&"
// as the mark of its shortcut letter and hides it ("P & Q" showed as "P _Q"):
// there it is doubled, and shows as it is. Once per window, after its texts
// and its layout are set.
void showPlainText(QWidget& window)
{
    for (QLabel* label : window.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        if (label->buddy())
            label->setText(label->text().replace(QLatin1Char('&'), QLatin1String("&&")));
    }
}

// Which key answers a message box: Enter its default button, or nothing.
enum class EnterKey { DefaultButton, Nothing };

// Keeps Enter from answering a box: none of its buttons is the default or
// becomes one when it takes the focus, Escape presses its declining button,
// and that button holds the focus (Space on it declines too). The box's
// button row makes its first accepting button the default as it is shown:
// that is taken back each time the box is shown.
class WithoutDefaultButton : public QObject
{
public:
    WithoutDefaultButton(QMessageBox& box, QMessageBox::StandardButton declining)
        : QObject(&box)
        , m_box(box)
        , m_declining(declining)
    {
        if (declining != QMessageBox::NoButton)
            box.setEscapeButton(declining);
        keepEnterOff();
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The box's children are shown, and its button row has chosen a
        // default, before the box itself receives its Show.
        if (watched == &m_box && event->type() == QEvent::Show)
            keepEnterOff();
        return QObject::eventFilter(watched, event);
    }

private:
    void keepEnterOff()
    {
        for (QPushButton* button : m_box.findChildren<QPushButton*>()) {
            button->setAutoDefault(false);
            button->setDefault(false);
        }
        if (QAbstractButton* declining = m_box.button(m_declining))
            declining->setFocus();
    }

    QMessageBox& m_box;
    QMessageBox::StandardButton m_declining;
};
// The window a prompt opens over: the given parent when it is on screen,
// else the nearest window above it that is. A dialog that has not opened yet,
// has closed, or works unseen (a refresh in the background) hands its boxes
// to the window it belongs to, so that they open centred over it and in its
// look. With no window of the chain on screen, the parent as given.
QWidget* shownParent(QWidget* parent)
{
    for (QWidget* widget = parent; widget; widget = widget->parentWidget()) {
        if (widget->isVisible())
            return widget;
    }
    return parent;
}

// A run of characters without a blank longer than this may break anywhere.
constexpr int LongestUnbrokenRun = 30;

// The text as a box shows it: a run of more than LongestUnbrokenRun
// characters without a blank (a long name, a path) gets a zero-width break
// opportunity between each two of its letters, so that the box wraps it at
// its edge instead of cutting it off there. A letter keeps its marks.
QString wrappable(const QString& text)
{
    constexpr QChar ZeroWidthSpace(0x200B);
    QString result;
    result.reserve(text.size());
    QStringList run;
    const auto endRun = [&]() {
        const bool breakable = run.size() > LongestUnbrokenRun;
        for (int i = 0; i < run.size(); ++i) {
            if (breakable && i > 0)
                result.append(ZeroWidthSpace);
            result.append(run.at(i));
        }
        run.clear();
    };
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
    int start = 0;
    while (letters.toNextBoundary() > start) {
        const int end = letters.position();
        const QString letter = text.mid(start, end - start);
        start = end;
        if (letter.at(0).isSpace()) {
            endRun();
            result.append(letter);
        } else {
            run << letter;
        }
    }
    endRun();
    return result;
}

// A progress dialog a message box opens over and leaves live, and what the
// box answers when the dialog's Cancel is pressed meanwhile.
struct LiveProgress
{
    QProgressDialog* dialog = nullptr;
    QMessageBox::StandardButton onCancel = QMessageBox::NoButton;
};

// Whether `window` is the progress dialog's window or a window it belongs to.
bool underProgress(const QWindow* window, const QProgressDialog& progress)
{
    for (const QWindow* own = progress.windowHandle(); own; own = own->transientParent()) {
        if (own == window)
            return true;
    }
    return false;
}

// Runs the box without blocking the progress dialog under it (which blocks
// the window under itself): the box's own event loop, in place of exec()'s
// modal one, ends when the box is answered.
//
// The keyboard stays with the box while it is open. A window manager that
// activates a window hands the keyboard to the modal dialog over it: a click
// on the main window gave it to the progress dialog, where Enter does nothing
// and Escape cancels the run unasked. The box takes it back; the dialog's
// Cancel still takes a click.
void runBesideProgress(QMessageBox& box, const QProgressDialog& progress)
{
    box.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    const auto takeKeyboard = [&box, &progress]() {
        QWindow* focused = QGuiApplication::focusWindow();
        if (!box.isVisible() || !focused || !underProgress(focused, progress))
            return false;
        box.raise();
        box.activateWindow();
        return true;
    };
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &box, [&box, takeKeyboard]() {
        // A window manager still busy with the click that moved the focus
        // may pass over the first request: asked again a moment later.
        if (takeKeyboard())
            QTimer::singleShot(250, &box, takeKeyboard);
    });
    box.show();
    loop.exec(QEventLoop::DialogExec);
}

QMessageBox::StandardButton messageBox(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                       const QString& text, QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton,
                                       const QString& informativeText = QString(),
                                       EnterKey enter = EnterKey::DefaultButton, LiveProgress live = {})
{
    // Over a progress dialog on screen only: else the box blocks as any other.
    if (live.dialog && !live.dialog->isVisible())
        live = {};
    QMessageBox box(icon, title, QString(), buttons, live.dialog ? live.dialog : shownParent(parent));
    // The dialog's Cancel, pressed while the box is on its way or open, answers it.
    bool cancelled = false;
    if (live.dialog) {
        QObject::connect(live.dialog, &QProgressDialog::canceled, &box, [&box, &cancelled]() {
            cancelled = true;
            if (box.isVisible())
                box.done(QDialog::Rejected);
        });
    }
    // Before the text: the box wraps a plain text only where it is too wide.
    box.setTextFormat(Qt::PlainText);
    box.setText(wrappable(text));
    box.setInformativeText(wrappable(informativeText));
    showPlainText(box);
    if (enter == EnterKey::Nothing)
        new WithoutDefaultButton(box, decliningButton(buttons));
    else if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    if (PromptAnswerer* answerer = Prompt::answerer()) {
        answerer->showing(box);
        PromptAnswerer::Answer answer;
        const QString shown = informativeText.isEmpty() ? text : text + QLatin1Char('\n') + informativeText;
        answerer->boxParent(box.parentWidget());
        // Nobody pressed anything: Enter's answer, and none where Enter answers nothing.
        const bool answered = answerer->answer(title, shown, answer);
        if (cancelled)
            return live.onCancel;
        if (!answered)
            return enter == EnterKey::Nothing ? declined(buttons, QMessageBox::NoButton)
                                              : defaultAnswer(buttons, defaultButton);
        const QMessageBox::StandardButton button = Prompt::buttonOfName(answer.button);
        return buttons.testFlag(button) ? button : declined(buttons, defaultButton);
    }
    if (live.dialog) {
        runBesideProgress(box, *live.dialog);
        return cancelled ? live.onCancel : box.standardButton(box.clickedButton());
    }
    if (box.exec() == -1)
        return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

bool accepts(const QString& button)
{
    const QMessageBox::StandardButton b = Prompt::buttonOfName(button);
    return b == QMessageBox::Ok || b == QMessageBox::Yes || b == QMessageBox::Save || b == QMessageBox::Apply
        || b == QMessageBox::Open;
}

// The answer's fields when it accepts the prompt, else nothing.
bool acceptedFields(const QString& title, const QString& text, QStringList& fields)
{
    PromptAnswerer::Answer answer;
    if (!Prompt::answerer()->answer(title, text, answer) || !accepts(answer.button))
        return false;
    fields = answer.fields;
    return true;
}

QString firstFileAnswer(const QString& caption, const QString& folder)
{
    QStringList fields;
    return acceptedFields(caption, folder, fields) && !fields.isEmpty() ? fields.first() : QString();
}

// Fills one editable widget with a value; false for a widget that takes none.
bool fillWidget(QWidget* widget, const QString& value)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (edit->isReadOnly() || qobject_cast<QAbstractSpinBox*>(edit->parentWidget())
            || qobject_cast<QComboBox*>(edit->parentWidget()))
            return false;
        edit->setText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        const int index = combo->findText(value);
        if (index >= 0)
            combo->setCurrentIndex(index);
        else if (combo->isEditable())
            combo->setCurrentText(value);
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        spin->setValue(value.toInt());
    } else if (auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(widget)) {
        doubleSpin->setValue(value.toDouble());
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable()) {
        button->setChecked(value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    } else {
        return false;
    }
    return true;
}

void takeRow(QAbstractItemView& view, const QModelIndex& index)
{
    if (qobject_cast<QListWidget*>(&view))
        view.setCurrentIndex(index);
    else if (view.selectionModel())
        view.selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// A named item view takes the row whose text (in any column) is the value:
// a list makes it its current item, a table adds it to its selection. Where
// no row shows the value, "#n" takes row n (from 0): one of two rows that
// show the same text.
void selectRow(QAbstractItemView& view, const QString& value)
{
    QAbstractItemModel* model = view.model();
    if (!model)
        return;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (index.data(Qt::DisplayRole).toString() != value)
                continue;
            takeRow(view, index);
            return;
        }
    }
    bool number = false;
    const int row = value.startsWith(QLatin1Char('#')) ? value.mid(1).toInt(&number) : -1;
    if (number && row >= 0 && row < model->rowCount())
        takeRow(view, model->index(row, 0));
}

// The answer's fields: "objectName=value" fills the named child of the dialog
// (the value may hold "="); any other field is a plain value, filled into the
// editable fields in their order of creation.
void fill(QDialog& dialog, const QStringList& values)
{
    QStringList plain;
    for (const QString& value : values) {
        const int equals = value.indexOf(QLatin1Char('='));
        QWidget* named = equals > 0 ? dialog.findChild<QWidget*>(value.left(equals)) : nullptr;
        if (!named) {
            plain << value;
            continue;
        }
        const QString text = value.mid(equals + 1);
        if (auto* view = qobject_cast<QAbstractItemView*>(named))
            selectRow(*view, text);
        else
            fillWidget(named, text);
    }
    int next = 0;
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (next >= plain.size())
            return;
        if (fillWidget(widget, plain.at(next)))
            ++next;
    }
}

// What an answerer sees of a dialog besides its title: the texts of a message
// box, joined as for the other boxes; nothing for any other dialog.
QString dialogText(const QDialog& dialog)
{
    const auto* box = qobject_cast<const QMessageBox*>(&dialog);
    if (!box)
        return QString();
    return box->informativeText().isEmpty() ? box->text() : box->text() + QLatin1Char('\n') + box->informativeText();
}

} // namespace

void Prompt::setAnswerer(PromptAnswerer* answerer)
{
    g_answerer = answerer;
}

PromptAnswerer* Prompt::answerer()
{
    return g_answerer ? g_answerer : environmentAnswerer();
}

QMessageBox::StandardButton Prompt::buttonOfName(const QString& name)
{
    const QMetaObject& box = QMessageBox::staticMetaObject;
    const QMetaEnum meta = box.enumerator(box.indexOfEnumerator("StandardButtons"));
    bool ok = false;
    const int value = meta.keyToValue(name.trimmed().toLatin1().constData(), &ok);
    return ok ? QMessageBox::StandardButton(value) : QMessageBox::NoButton;
}

QMessageBox::StandardButton Prompt::information(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return messageBox(QMessageBox::Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompt::warning(QWidget* parent, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton)
{
    return messageBox(QMessageBox::Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompt::critical(QWidget* parent, const QString& title, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    return messageBox(QMessageBox::Critical, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompt::question(QWidget* parent, const QString& title, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    return messageBox(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompt::message(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                            const QString& text, const QString& informativeText,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton)
{
    return messageBox(icon, parent, title, text, buttons, defaultButton, informativeText);
}

QMessageBox::StandardButton Prompt::messageOverProgress(QMessageBox::Icon icon, QProgressDialog& progress,
                                                        const QString& title, const QString& text,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton,
                                                        QMessageBox::StandardButton onCancel)
{
    return messageBox(icon, &progress, title, text, buttons, defaultButton, QString(), EnterKey::DefaultButton,
                      {&progress, onCancel});
}

QMessageBox::StandardButton Prompt::destructiveQuestion(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                                        const QString& text, const QString& informativeText,
                                                        QMessageBox::StandardButtons buttons)
{
    return messageBox(icon, parent, title, text, buttons, QMessageBox::NoButton, informativeText, EnterKey::Nothing);
}

QString Prompt::getText(QWidget* parent, const QString& title, const QString& label, QLineEdit::EchoMode mode,
                        const QString& text, bool* ok)
{
    // QInputDialog::getText, with a label of plain text.
    QInputDialog dialog(shownParent(parent));
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setTextEchoMode(mode);
    // Laid out now (its size asked for), not when it is first shown: the
    // label has its field as buddy before its text is made plain.
    dialog.adjustSize();
    showPlainText(dialog);
    if (answerer()) {
        answerer()->showing(dialog);
        QStringList fields;
        const bool accepted = acceptedFields(title, label, fields);
        if (ok)
            *ok = accepted;
        return accepted ? (fields.isEmpty() ? text : fields.first()) : QString();
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    return accepted ? dialog.textValue() : QString();
}

QString Prompt::getOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    if (answerer())
        return firstFileAnswer(caption, folder);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QStringList Prompt::getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter)
{
    if (answerer()) {
        QStringList fields;
        return acceptedFields(caption, folder, fields) ? fields : QStringList();
    }
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString Prompt::getSaveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                                QString* selectedFilter)
{
    // Every save dialog completes the name with its filter's extension
    // (SaveFileSuffix), whoever answers it.
    QString chosen = selectedFilter ? *selectedFilter : QString();
    if (answerer()) {
        QStringList fields;
        if (!acceptedFields(caption, folder, fields) || fields.isEmpty())
            return QString();
        if (fields.size() > 1)
            chosen = fields.at(1);
        if (selectedFilter && fields.size() > 1)
            *selectedFilter = chosen;
        return SaveFileSuffix::completed(fields.first(), SaveFileSuffix::chosenFilter(filter, chosen), filter);
    }
    QString start = folder;
    for (;;) {
        QFileDialog dialog(parent, caption, start, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!chosen.isEmpty())
            dialog.selectNameFilter(chosen);
        // The dialog adds the suffix itself to a name without any, and asks
        // before it replaces that file; the suffix follows the chosen filter.
        dialog.setDefaultSuffix(SaveFileSuffix::defaultSuffix(dialog.selectedNameFilter()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& selected) {
            dialog.setDefaultSuffix(SaveFileSuffix::defaultSuffix(selected));
        });
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        chosen = dialog.selectedNameFilter();
        const QString typed = dialog.selectedFiles().value(0);
        const QString path = SaveFileSuffix::completed(typed, SaveFileSuffix::chosenFilter(filter, chosen), filter);
        // A name with a dot of its own ("Fogra v2.0") was completed here, after
        // the dialog's own question: an existing file of the completed name is
        // replaced only when the person says so.
        if (path != typed && QFileInfo::exists(path)
            && question(parent, caption,
                        QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                   != QMessageBox::Yes) {
            start = typed;
            continue;
        }
        if (selectedFilter)
            *selectedFilter = chosen;
        return path;
    }
}

QString Prompt::getExistingDirectory(QWidget* parent, const QString& caption, const QString& folder)
{
    if (answerer())
        return firstFileAnswer(caption, folder);
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

int Prompt::exec(QDialog& dialog)
{
    if (!answerer())
        return dialog.exec();
    answerer()->showing(dialog);
    // Each answer is one press; a dialog that refuses OK (and so has not
    // finished) takes the next answer, as a person would press again.
    bool finished = false;
    const QMetaObject::Connection watch =
        QObject::connect(&dialog, &QDialog::finished, [&finished]() { finished = true; });
    for (;;) {
        PromptAnswerer::Answer answer;
        if (!answerer()->answer(dialog.windowTitle(), dialogText(dialog), answer) || !accepts(answer.button)) {
            finished = false;
            dialog.reject();
            if (finished)
                break;
            // A dialog that refuses to close even now is closed as cancelled.
            dialog.QDialog::done(QDialog::Rejected);
            break;
        }
        fill(dialog, answer.fields);
        finished = false;
        dialog.accept();
        if (finished)
            break;
    }
    QObject::disconnect(watch);
    return dialog.result();
}
