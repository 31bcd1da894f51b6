#include "ProgressDialogKeeper.h"

#include <QEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

ProgressDialogKeeper::ProgressDialogKeeper(QProgressDialog& dialog)
    : QObject(&dialog)
    , m_dialog(dialog)
{
    // QProgressDialog grows to its label's size hint, and shrinks to it while
    // hidden: a minimum above every label's width keeps it at one width.
    dialog.setMinimumWidth(Width);
    if (auto* label = dialog.findChild<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog.setLabelText(QString());
    tieToOwner();
    keepEnterOffTheButtons();
    dialog.installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &ProgressDialogKeeper::returnFocus);
}

void ProgressDialogKeeper::tieToOwner()
{
    // Qt names a window's transient parent to the window system only for a
    // dialog-like window type: a dialog with a title bar, its window menu and
    // a close button (which cancels, as Escape does), and no buttons to
    // minimise or maximise it. Its parent, the window it belongs to, becomes
    // its transient parent.
    const Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                  | Qt::WindowCloseButtonHint;
    if (m_dialog.windowFlags() == flags)
        return;
    const Qt::WindowModality modality = m_dialog.windowModality();
    m_dialog.setWindowFlags(flags);
    m_dialog.setWindowModality(modality);
}

void ProgressDialogKeeper::offerCancel(bool offered)
{
    m_cancelOffered = offered;
    if (auto* cancel = m_dialog.findChild<QPushButton*>())
        cancel->setVisible(offered);
    // Escape is a shortcut of the dialog.
    for (QShortcut* escape : m_dialog.findChildren<QShortcut*>())
        escape->setEnabled(offered);
}

bool ProgressDialogKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // Without Cancel, neither the window's close button nor an Escape that
    // reaches the dialog itself closes it.
    if (watched == &m_dialog && !m_cancelOffered) {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
    }
    // Each time it shows: a button set on the dialog since is kept too.
    if (watched == &m_dialog && event->type() == QEvent::Show)
        keepEnterOffTheButtons();
    if (watched == &m_dialog && event->type() == QEvent::Hide) {
        m_dialog.setLabelText(QString());
        returnFocus(QGuiApplication::focusWindow());
    }
    return QObject::eventFilter(watched, event);
}

void ProgressDialogKeeper::keepEnterOffTheButtons()
{
    // A push button in a dialog takes Enter while it has the focus
    // (autoDefault), and a shown dialog makes its first such button the
    // default, which takes Enter wherever the focus is.
    for (QPushButton* button : m_dialog.findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void ProgressDialogKeeper::returnFocus(QWindow* focused)
{
    QWindow* own = m_dialog.windowHandle();
    if (focused && own && m_dialog.isVisible() && focused == own->transientParent()
        && QGuiApplication::modalWindow() == own) {
        keepKeyboard();
        return;
    }
    if (!focused || focused != own || m_dialog.isVisible())
        return;
    QWindow* owner = own->transientParent();
    if (!owner || !owner->isVisible())
        return;
    // While a window that belongs to it has the focus, the owner counts as
    // active already, and its activation would not reach the window system:
    // the dialog is let go of for the request.
    own->setTransientParent(nullptr);
    owner->requestActivate();
    own->setTransientParent(owner);
}

void ProgressDialogKeeper::keepKeyboard()
{
    const auto take = [this] {
        QWindow* own = m_dialog.windowHandle();
        if (!own || !m_dialog.isVisible() || QGuiApplication::modalWindow() != own
            || QGuiApplication::focusWindow() != own->transientParent())
            return;
        m_dialog.raise();
        m_dialog.activateWindow();
    };
    take();
    // A window manager still busy with the click that moved the focus may
    // pass over the first request: asked again a moment later.
    QTimer::singleShot(250, this, take);
}
