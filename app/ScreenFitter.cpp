#include "ScreenFitter.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QErrorMessage>
#include <QEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QWizard>

namespace {

const QString FitterName = QStringLiteral("ScreenFitter");
const QString ScrollAreaName = QStringLiteral("screenFitScrollArea");
// Marks a window whose fitting again is already asked for.
const char* const RefitPending = "screenFitPending";

// The size, in points, window managers commonly draw titles at, at least.
constexpr qreal CommonTitlePointSize = 11;

// What a window system usually draws around a window, for a window whose
// frame is not known yet (it learns it when the window is first mapped).
const QMargins UsualFrame(5, 35, 5, 5);

// Qt's own boxes and dialogs size themselves to their texts and buttons.
bool sizesItself(const QWidget* window)
{
    return qobject_cast<const QMessageBox*>(window) || qobject_cast<const QProgressDialog*>(window)
           || qobject_cast<const QInputDialog*>(window) || qobject_cast<const QFileDialog*>(window)
           || qobject_cast<const QColorDialog*>(window) || qobject_cast<const QFontDialog*>(window)
           || qobject_cast<const QErrorMessage*>(window) || qobject_cast<const QWizard*>(window);
}

bool isFittedKind(const QWidget* window)
{
    switch (window->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

// A layout item that holds a dialog's buttons: the button box itself, or a
// layout with one in it.
bool holdsButtons(QLayoutItem* item)
{
    if (qobject_cast<QDialogButtonBox*>(item->widget()))
        return true;
    if (QLayout* layout = item->layout()) {
        for (int i = 0; i < layout->count(); ++i)
            if (holdsButtons(layout->itemAt(i)))
                return true;
    }
    return false;
}

QScrollArea* newScrollArea(QWidget* window)
{
    auto* area = new QScrollArea(window);
    area->setObjectName(ScrollAreaName);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // The window's own ground shows through, as it did behind the content.
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

void putInto(QScrollArea* area, QWidget* content)
{
    const bool filled = content->autoFillBackground();
    area->setWidget(content);
    content->setAutoFillBackground(filled);
}

} // namespace

ScreenFitter::ScreenFitter(QObject* parent)
    : QObject(parent)
{
    setObjectName(FitterName);
}

void ScreenFitter::install()
{
    if (!qApp || qApp->findChild<ScreenFitter*>(FitterName, Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new ScreenFitter(qApp));
}

bool ScreenFitter::eventFilter(QObject* watched, QEvent* event)
{
    // Only what the program does: the window system's own showing of a
    // restored window, or its resizing by the person, comes as a spontaneous
    // event and is left alone.
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Resize) || event->spontaneous() || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow())
        return QObject::eventFilter(watched, event);
    if (type == QEvent::Show) {
        // Before the window is mapped, so that it appears in its final place and size.
        fit(widget, Showing);
    } else if (widget->isVisible() && isFittedKind(widget)) {
        // A window on screen that grew (its layout asks for more room when
        // more of it is shown): fitted again once the layout has settled,
        // never while it is still placing its widgets.
        refitSoon(widget);
    }
    return QObject::eventFilter(watched, event);
}

void ScreenFitter::refitSoon(QWidget* window)
{
    if (window->property(RefitPending).toBool())
        return;
    window->setProperty(RefitPending, true);
    QTimer::singleShot(0, window, [window]() {
        window->setProperty(RefitPending, QVariant());
        if (window->isVisible())
            fit(window, Shown);
    });
}

QMargins ScreenFitter::frameOf(const QWidget* window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return QMargins();
    if (const QWindow* handle = window->windowHandle()) {
        if (!handle->frameMargins().isNull())
            return handle->frameMargins();
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* other : windows) {
        if (other == window || !other->isVisible() || !other->windowHandle())
            continue;
        const QMargins margins = other->windowHandle()->frameMargins();
        if (!margins.isNull())
            return margins;
    }
    return UsualFrame;
}

QRect ScreenFitter::clientArea(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect();
    return screen->availableGeometry().marginsRemoved(frameOf(window));
}

QSize ScreenFitter::smallestSize(const QWidget* window)
{
    QSize smallest = window->minimumSize();
    if (QLayout* layout = window->layout())
        return smallest.expandedTo(layout->totalMinimumSize());
    // Controls placed by hand: the window was made at the size that shows them.
    return smallest.expandedTo(window->size());
}

int ScreenFitter::titleWidth(const QWidget* window)
{
    const QString title = window->windowTitle();
    if (title.isEmpty() || (window->windowFlags() & Qt::FramelessWindowHint))
        return 0;
    // The title bar's font, in the bold face window systems draw titles in,
    // and at least at the size they commonly draw them: a window manager
    // takes a font of its own, often larger than the program's (11 points
    // bold on GNOME and its kin), and cuts a title that does not fit.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    if (QFontInfo(font).pointSizeF() < CommonTitlePointSize)
        font.setPointSizeF(CommonTitlePointSize);
    // The bar's buttons are about as wide as the bar is high: room for the
    // window menu and three buttons, the gaps between them and a margin on
    // either side of the title.
    const QMargins frame = frameOf(window);
    const int bar = frame.top() > frame.left() ? frame.top() : UsualFrame.top();
    return QFontMetrics(font).horizontalAdvance(title) + 6 * bar + frame.left() + frame.right();
}

void ScreenFitter::fit(QWidget* window, Moment moment)
{
    if (!isFittedKind(window) || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect area = clientArea(window);
    if (area.isEmpty())
        return;
    if (!sizesItself(window)) {
        const QSize natural = window->size();
        const QSize smallest = smallestSize(window);
        const bool scrolled = (smallest.width() > area.width() || smallest.height() > area.height())
                              && scrollContent(window);
        QSize target = natural.boundedTo(area.size());
        if (scrolled) {
            // Room for the scroll bar across the side that had to give way,
            // so that the other side does not have to scroll as well.
            const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
            if (natural.height() > area.height())
                target.setWidth(qMin(area.width(), natural.width() + bar));
            if (natural.width() > area.width())
                target.setHeight(qMin(area.height(), natural.height() + bar));
        }
        target = target.expandedTo(window->minimumSize());
        if (target != window->size())
            window->resize(target);
    }
    // The whole title, as far as the area allows; a message box widens itself
    // for its title.
    if (!qobject_cast<const QMessageBox*>(window)) {
        const int titled = qMin(qMin(titleWidth(window), area.width()), window->maximumWidth());
        if (window->width() < titled)
            window->resize(titled, window->height());
    }
    place(window, area, frameOf(window), moment);
}

bool ScreenFitter::scrollContent(QWidget* window)
{
    if (window->findChild<QScrollArea*>(ScrollAreaName, Qt::FindDirectChildrenOnly))
        return false;

    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        QWidget* central = main->centralWidget();
        if (!central)
            return false;
        // The central widget keeps the room the window's minimum gave it
        // beside the menu bar and the other bars.
        const QSize bars = main->size() - central->size();
        central->setMinimumSize(central->minimumSize().expandedTo(smallestSize(main) - bars));
        main->takeCentralWidget();
        QScrollArea* area = newScrollArea(main);
        putInto(area, central);
        main->setCentralWidget(area);
        area->show();
        main->setMinimumSize(0, 0);
        return true;
    }

    QScrollArea* area = newScrollArea(window);
    auto* inner = new QWidget;
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(QMargins());
    rows->setSpacing(0);
    rows->addWidget(area, 1);
    if (QLayout* content = window->layout()) {
        // The rows of buttons stay below the scroll area.
        QList<QLayoutItem*> buttonRows;
        for (int i = content->count() - 1; i >= 0; --i) {
            if (holdsButtons(content->itemAt(i)))
                buttonRows.prepend(content->takeAt(i));
        }
        const QMargins margins = content->contentsMargins();
        int spacing = content->spacing();
        if (spacing < 0)
            spacing = window->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, window);
        inner->setLayout(content); // taken from the window with every widget in it
        if (!buttonRows.isEmpty()) {
            // The window's bottom margin goes below the buttons, as before.
            content->setContentsMargins(margins.left(), margins.top(), margins.right(), 0);
            auto* buttons = new QVBoxLayout;
            buttons->setContentsMargins(margins.left(), qMax(spacing, 0), margins.right(), margins.bottom());
            for (QLayoutItem* item : qAsConst(buttonRows)) {
                if (QLayout* row = item->layout()) {
                    row->setParent(nullptr);
                    buttons->addLayout(row);
                } else {
                    buttons->addWidget(item->widget());
                    delete item;
                }
            }
            rows->addLayout(buttons);
        }
    } else {
        // Controls placed by hand move together, at the size they were made for.
        inner->setMinimumSize(window->size());
        const QObjectList children = window->children();
        for (QObject* child : children) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget || widget == area || widget->isWindow())
                continue;
            const bool hidden = widget->isHidden();
            widget->setParent(inner);
            widget->setVisible(!hidden);
        }
    }
    putInto(area, inner);
    window->setLayout(rows);
    area->show();
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    rows->activate();
    return true;
}

void ScreenFitter::place(QWidget* window, const QRect& area, const QMargins& frame, Moment moment)
{
    const bool placed = window->testAttribute(Qt::WA_Moved);
    // A dialog the program has not placed is centred by Qt on its parent and
    // kept within the area, right after this.
    if (moment == Showing && !placed && qobject_cast<QDialog*>(window))
        return;
    const QRect outer = area.marginsAdded(frame);
    const QSize size = window->size().grownBy(frame);
    QPoint topLeft = window->pos();
    if (moment == Showing && !placed) {
        const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        const QRect around = parent && parent->isVisible() ? parent->frameGeometry() : outer;
        topLeft = around.center() - QPoint(size.width() / 2, size.height() / 2);
    }
    topLeft.setX(qMax(outer.left(), qMin(topLeft.x(), outer.right() + 1 - size.width())));
    topLeft.setY(qMax(outer.top(), qMin(topLeft.y(), outer.bottom() + 1 - size.height())));
    if (topLeft == window->pos())
        return;
    window->move(topLeft);
    // Moved into the area, not placed by the program: a dialog is centred
    // again when it next opens.
    window->setAttribute(Qt::WA_Moved, placed);
}

void ScreenFitter::holdHandPlacedControls(QWidget* page)
{
    if (page->layout())
        return;
    constexpr int Margin = 10;
    const QRect controls = page->childrenRect();
    page->setMinimumSize(
        page->minimumSize().expandedTo(QSize(controls.right() + 1 + Margin, controls.bottom() + 1 + Margin)));
}
