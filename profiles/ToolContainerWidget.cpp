/*
 * Keeps tool tiles on a grid, keyed by position in m_toolWidgets, and reports what the user does
 * with them to an owner by signals. ToolGridGeometry converts between points and positions and
 * ToolDragRules decides what a drag may do; this class gathers their inputs and carries out the
 * result. A drag takes its tile out of the map first; a move enters it in the target's map,
 * otherwise endToolDrag returns it to its old position. Subclasses shape the layout by overriding
 * the margin, spacing and size methods.
 */
#include "ToolContainerWidget.h"

#include "CopyToolValidator.h"
#include "DragOrigin.h"
#include "DropFollowUp.h"
#include "ExportFileName.h"
#include "Prompt.h"
#include "ProfilesLog.h"
#include "ToolConfigurationDialog.h"
#include "UserProfileFile.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QToolTip>
#include <QUrl>

const char* const ToolContainerWidget::ToolDragFormat = "application/x-dnditemdata";
const char* const ToolContainerWidget::QuickToolsScreenName = "quickToolsScreen";

namespace {

const char* const ExportDirectoryKey = "ExportDirectory";

// Goes by the class names in the meta-object, so no subclass header is needed here. The derived
// names are tested before Plain is returned, because a tool box is a ToolContainerWidget too.
ToolDragRules::Container kindOf(const QObject* container)
{
    if (!container || !container->inherits("ToolContainerWidget"))
        return ToolDragRules::Container::None;
    if (container->inherits("ToolBoxWidget"))
        return ToolDragRules::Container::ToolBox;
    if (container->inherits("DeviceScreenWidget"))
        return ToolDragRules::Container::DeviceScreen;
    return ToolDragRules::Container::Plain;
}

// Corners (0, 0) and (-1, -1) give width and height 0, so isValid() is false and
// _drawHighlightedRect draws nothing.
const QRect NoRect(QPoint(0, 0), QPoint(-1, -1));

} // namespace

ToolContainerWidget::ToolContainerWidget(QWidget* parent)
    : QFrame(parent)
{
    // Registers the resources by hand, as Qt requires when they are linked in from a static
    // library.
    Q_INIT_RESOURCE(images);
    setAcceptDrops(true);
    // The tiles are direct children, moved between containers by drags.
    DeleteableViewButton::styleTilesIn(this);
}

// The tiles are children: the widget tree deletes them.
ToolContainerWidget::~ToolContainerWidget() = default;

// Stores the settings without touching tiles already present, which keep their geometry until the
// next resize. The validator may be null: dragSituation then takes any tool type as accepted.
void ToolContainerWidget::Initialize(unsigned short columns, unsigned short rows, NewToolDataSource* newToolDataSource,
                                     CopyToolValidator* validator, bool showPlusSign, bool renderDots)
{
    m_columns = columns;
    m_rows = rows;
    m_newToolDataSource = newToolDataSource;
    m_copyToolValidator = validator;
    m_showPlusSign = showPlusSign;
    m_renderDots = renderDots;
    page = 0;
}

bool ToolContainerWidget::DidGetFirstFreePosition(int& position)
{
    // A grid of 6 columns and 4 rows offers 24 positions, 0 to 23. Callers use `position` after a
    // true result.
    return ToolGridGeometry::firstFreePosition(m_toolWidgets.keys(), int(m_columns) * int(m_rows), position);
}

QString ToolContainerWidget::_FileExtension() const
{
    return QStringLiteral(".qjbt");
}

// A plain container keeps its size. The methods that add or remove tiles call this so that a
// subclass can fit its size to them.
void ToolContainerWidget::_adjustSize()
{
}

ToolWidget* ToolContainerWidget::_newToolWidget(const Tool& tool)
{
    return new ToolWidget(tool, this, false);
}

// Drawing, tool tip and mouse release all ask here, so they agree on the square of the plus sign.
bool ToolContainerWidget::_DidGetPositionForPlusSign(int& position)
{
    return DidGetFirstFreePosition(position);
}

int ToolContainerWidget::_Margin() const
{
    // A height of 400 gives a margin of 20 and, in _Spacing, a spacing of 10.
    return height() / 20;
}

int ToolContainerWidget::_BottomMargin() const
{
    return _Margin();
}

int ToolContainerWidget::_Spacing() const
{
    return height() / 40;
}

ToolGridGeometry ToolContainerWidget::gridGeometry() const
{
    // Built afresh on each call, so it always matches the current size and row count, and the
    // margins come from the subclass's overrides.
    ToolGridGeometry g;
    g.columns = m_columns;
    g.rows = m_rows;
    g.width = width();
    g.height = height();
    g.margin = _Margin();
    g.bottomMargin = _BottomMargin();
    g.spacing = _Spacing();
    return g;
}

QRect ToolContainerWidget::_RectForPosition(int position, QSize size) const
{
    return gridGeometry().rectForPosition(position, size);
}

QRect ToolContainerWidget::_TargetSquare(const QPoint& point) const
{
    return gridGeometry().squareAt(point);
}

bool ToolContainerWidget::_DidGetPosition(int& column, int& row, const QPoint& point) const
{
    const QPoint cell = gridGeometry().cellAt(point);
    column = cell.x();
    row = cell.y();
    return true;
}

QSize ToolContainerWidget::_ToolWidgetSize() const
{
    return gridGeometry().cellSize();
}

// Takes the tile over as a child and places it. The position must be free: insert would replace
// the map entry while the earlier tile stayed behind as a child without a position.
void ToolContainerWidget::AddToolWidget(ToolWidget* tile, int position, QSize size)
{
    if (!tile)
        return;
    if (kindOf(this) == ToolDragRules::Container::DeviceScreen)
        tile->setLocation(ToolWidget::E_DeviceScreen);
    else if (kindOf(this) == ToolDragRules::Container::ToolBox)
        tile->setLocation(ToolWidget::E_ToolBox);
    // Connected just when the tile comes from elsewhere; a tile moved within this container would
    // otherwise be connected twice and handle each click twice. The test has to come before
    // setParent.
    if (tile->parentWidget() != this) {
        connect(tile, &DeleteableViewButton::sgDeleteTriggered, this, &ToolContainerWidget::DeleteWidget);
        connect(tile, &DeleteableViewButton::sgConfigurationTriggered, this, &ToolContainerWidget::ConfigureWidget);
    }
    // Changing the parent hides a widget, which is why the drop code calls show() after this
    // method.
    tile->setParent(this);
    m_toolWidgets.insert(position, tile);
    tile->setGeometry(_RectForPosition(position, size));
    _adjustSize();
}

void ToolContainerWidget::Clear()
{
    // The keys are copied because take() changes the map during the loop.
    const QList<int> positions = m_toolWidgets.keys();
    for (int position : positions) {
        ToolWidget* tile = m_toolWidgets.take(position);
        // Taking the parent away removes the tile from view at once. deleteLater keeps the object
        // alive until control is back in the event loop, since the call may stem from one of the
        // tile's own signals.
        tile->setParent(nullptr);
        tile->deleteLater();
    }
    // A tile away on a drag from here goes with the others.
    if (m_draggedWidget && m_draggedWidget->parentWidget() == this) {
        // Without this parent the tile fails the test in endToolDrag, so the running drag does not
        // put it back into the emptied map.
        m_draggedWidget->setParent(nullptr);
        m_draggedWidget->deleteLater();
    }
    m_highlightedRect = NoRect;
    _adjustSize();
    update();
}

// Removes a tile without deleteToolSignal, so the owner is not told; _DeleteWidget is the
// counterpart that tells it.
void ToolContainerWidget::removeToolWidget(int position)
{
    ToolWidget* tile = m_toolWidgets.take(position);
    if (!tile)
        return;
    tile->setParent(nullptr);
    tile->deleteLater();
    _adjustSize();
    update();
}

ToolWidget* ToolContainerWidget::ToolWidgetAtPosition(const QPoint& point) const
{
    return m_toolWidgets.value(gridGeometry().positionAt(point), nullptr);
}

// Passes the change on to the owner; the tile itself is not altered here.
void ToolContainerWidget::UpdateWidget(const Tool& before, const Tool& after)
{
    emit updateToolSignal(this, before, after);
}

void ToolContainerWidget::ExportTools(const QList<Tool>& tools)
{
    if (tools.isEmpty())
        return;
    // One tool proposes its own label as file name; several share a fixed name.
    const QString name = tools.size() == 1 ? tools.first().getLabel() : QStringLiteral("MultipleToolsExport");
    const QString folder = QSettings().value(QLatin1String(ExportDirectoryKey), QDir::homePath()).toString();
    const QString path = Prompt::getSaveFileName(this, tr("Export Tool(s) "),
                                                 folder + QLatin1Char('/') + ExportFileName::proposal(name),
                                                 tr("Tool Export (*.qjbt)"));
    if (path.isEmpty())
        return;
    // Remembered as soon as a path is chosen, before the owner tries the export, so the next
    // dialog opens in this folder whatever comes of it.
    QSettings().setValue(QLatin1String(ExportDirectoryKey), QFileInfo(path).absolutePath());
    emit exportToolSignal(this, tools, path);
}

void ToolContainerWidget::SetRenderDots(bool render)
{
    m_renderDots = render;
    update();
}

void ToolContainerWidget::_Resize()
{
    const int count = int(m_columns) * int(m_rows);
    for (auto it = m_toolWidgets.cbegin(); it != m_toolWidgets.cend(); ++it) {
        // A tile beyond the grid, such as position 24 in 6 by 4, stays in the map but keeps its
        // old geometry.
        if (it.key() >= 0 && it.key() < count)
            it.value()->setGeometry(_RectForPosition(it.key()));
    }
}

void ToolContainerWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    _Resize();
}

void ToolContainerWidget::DeleteWidget(DeleteableViewButton* button)
{
    auto* tile = qobject_cast<ToolWidget*>(button);
    if (!tile)
        return;
    // A search by value; a tile that is out on a drag is not in the map, gives -1 and is left
    // alone.
    const int position = m_toolWidgets.key(tile, -1);
    if (position >= 0)
        _DeleteWidget(position);
}

void ToolContainerWidget::_DeleteWidget(int position)
{
    if (!m_toolWidgets.contains(position))
        return;
    ToolWidget* tile = m_toolWidgets.take(position);
    // The id is read while the tile is still at hand. The signal goes out after the tile has left
    // the map, so an owner that reloads the container in response meets no stale entry.
    const int id = tile->tool.getId();
    tile->setParent(nullptr);
    tile->deleteLater();
    emit deleteToolSignal(this, id);
    _adjustSize();
    update();
}

void ToolContainerWidget::ConfigureWidget(DeleteableViewButton* button)
{
    auto* tile = qobject_cast<ToolWidget*>(button);
    if (!tile)
        return;
    m_configuredWidget = tile;
    m_toolUpdated = false;
    // DisplayTool assigns the accepted result to its argument; the copy keeps the tile's own tool
    // unchanged while the dialog is open.
    Tool copy = tile->tool;
    DisplayTool(copy, 0);
}

// Runs the dialog, and can be entered again from within updateToolSignal when the owner refuses
// the result. m_displayDepth marks such nested calls, and m_displayEntries lets the outer call
// notice them: it remembers 1, a refusal raises the count to 2, and the outer call then leaves
// tile and argument alone. If the nested dialog is accepted and not refused again, that inner call
// writes the tile and sets m_toolUpdated.
void ToolContainerWidget::DisplayTool(Tool& tool, int tab)
{
    ++m_displayEntries;
    // True for a nested call and for one prepared by ConfigureWidget, which has set the tile and
    // cleared m_toolUpdated. Any other call has to find its tile by the tool's id.
    const bool inCycle = m_displayDepth > 0 || (m_configuredWidget && !m_toolUpdated
                                                 && m_configuredWidget->tool.getId() == tool.getId());
    if (!inCycle) {
        // Asked from outside a configuration (a refused label edit): the
        // dialog belongs to the tile holding the tool.
        ToolWidget* holder = nullptr;
        for (ToolWidget* tile : qAsConst(m_toolWidgets)) {
            if (tile->tool.getId() == tool.getId()) {
                holder = tile;
                break;
            }
        }
        if (!holder) {
            qCDebug(lcProfiles) << "No tile holds tool" << tool.getId() << "- no configuration dialog";
            return;
        }
        m_configuredWidget = holder;
        m_toolUpdated = false;
    }
    if (!m_configuredWidget)
        return;

    // The source is the tile's, so a tool of the instrument gets the filters its instrument
    // allows.
    ToolConfigurationDialog dialog(tool, m_configuredWidget->dataSource(), this);
    if (tab == 0)
        dialog.SetColorSettingsTabIndex(0);
    else
        dialog.showColorSettings();
    // Raised before the dialog and the signal, because the owner's nested call arrives during the
    // signal, and lowered again once both are done.
    ++m_displayDepth;
    if (Prompt::exec(dialog) == QDialog::Accepted) {
        const Tool updated = dialog.editedTool;
        const int entries = m_displayEntries;
        emit updateToolSignal(this, tool, updated);
        // The owner opens the dialog again when its store refuses the tool:
        // then the tile keeps what the store holds.
        const bool refused = m_displayEntries != entries;
        if (!refused && !m_toolUpdated) {
            tool = updated;
            m_toolUpdated = true;
            if (m_configuredWidget)
                m_configuredWidget->tool = tool;
        }
    }
    --m_displayDepth;
}

bool ToolContainerWidget::isQuickToolsScreen() const
{
    // Recognised by object name, so whoever builds the quick screen must set that name. Such a
    // screen takes no drops.
    return objectName() == QLatin1String(QuickToolsScreenName);
}

void ToolContainerWidget::setHighlightedRect(const QRect& rect)
{
    // Pointer moves within one square end here and cause no repaint.
    if (rect == m_highlightedRect)
        return;
    // Both the old and the new square are repainted, each grown by one pixel to take in the
    // outline's edge.
    update(m_highlightedRect.adjusted(-1, -1, 1, 1));
    m_highlightedRect = rect;
    update(m_highlightedRect.adjusted(-1, -1, 1, 1));
}

QString ToolContainerWidget::plusSignToolTip() const
{
    // An empty text makes event() show no tip for the plus sign.
    return QString();
}

bool ToolContainerWidget::event(QEvent* event)
{
    // The plus sign is drawn, not a button of its own: the container names
    // it while the pointer rests on its square.
    if (event->type() == QEvent::ToolTip && m_showPlusSign) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = plusSignToolTip();
        int position = 0;
        if (!tip.isEmpty() && _DidGetPositionForPlusSign(position)
            && position == gridGeometry().positionAt(help->pos())) {
            // With the square passed along, Qt hides the tip as soon as the pointer leaves it.
            QToolTip::showText(help->globalPos(), tip, this, _RectForPosition(position));
            return true;
        }
    }
    return QFrame::event(event);
}

void ToolContainerWidget::mousePressEvent(QMouseEvent* event)
{
    QFrame::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_dragStartPosition = event->pos();
}

void ToolContainerWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    const QPoint point = event->pos();
    int position = 0;
    // The signal carries the point in this widget's coordinates, not the grid position.
    if (_DidGetPositionForPlusSign(position) && position == gridGeometry().positionAt(point))
        emit createNewToolSignal(point);
}

void ToolContainerWidget::mouseMoveEvent(QMouseEvent* event)
{
    QFrame::mouseMoveEvent(event);
    if (event->buttons() == Qt::NoButton)
        return;
    const QPoint point = event->pos();
    // Small movements during a click start no drag: with a distance of 10, going from (10, 10) to
    // (14, 15) is 9 and ignored, while (16, 15) is 11 and goes on.
    if ((point - m_dragStartPosition).manhattanLength() <= QApplication::startDragDistance())
        return;
    ToolWidget* tile = m_toolWidgets.value(gridGeometry().positionAt(point), nullptr);
    if (!tile)
        return;
    QMimeData* data = beginToolDrag(tile);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    QPixmap picture(tile->size());
    picture.fill(Qt::transparent);
    // Drawing the children without the window background keeps uncovered parts of the picture
    // transparent.
    tile->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    drag->setPixmap(picture);
    // The grabbed point relative to the tile, so the picture stays under the pointer where it was
    // taken.
    drag->setHotSpot(point - tile->pos());
    DropFollowUp::Drag running;
    // exec returns after the drop, so a target in this program has already run its dropEvent, and
    // its drop action arrives here as the result.
    endToolDrag(drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction));
}

// Takes the tile out of the map and describes it for the drag; null for a tile that is not in the
// map. The record holds label and type, while a target container gets the tile itself through
// draggedWidget().
QMimeData* ToolContainerWidget::beginToolDrag(ToolWidget* tile)
{
    const int position = m_toolWidgets.key(tile, -1);
    if (position < 0)
        return nullptr;
    QByteArray record;
    QDataStream stream(&record, QIODevice::WriteOnly);
    stream << tile->tool.getLabel() << qint32(tile->tool.getToolType());
    auto* data = new QMimeData;
    data->setData(QLatin1String(ToolDragFormat), record);
    m_draggedWidget = tile;
    m_draggedFrom = position;
    // The vacated square counts as free during the drag, so the tile may be dropped back on it.
    m_toolWidgets.remove(position);
    return data;
}

void ToolContainerWidget::endToolDrag(Qt::DropAction result)
{
    ToolWidget* tile = m_draggedWidget;
    const int from = m_draggedFrom;
    // Reset before any return, so a second call for the same drag does nothing.
    m_draggedFrom = -1;
    if (!tile || from < 0)
        return;
    if (tile->parentWidget() != this) {
        // Moved to another container (which connected it to itself), or
        // taken away by a reload of this one.
        disconnect(tile, nullptr, this, nullptr);
        return;
    }
    // After a copy or a cancelled drag the tile returns to its old position. After a move within
    // this container AddToolWidget has already entered it; the two map tests keep it from being
    // entered twice or from displacing a tile that took the square meanwhile.
    if (result != Qt::MoveAction && !m_toolWidgets.contains(from) && m_toolWidgets.key(tile, -1) < 0)
        m_toolWidgets.insert(from, tile);
    update();
}

ToolDragRules::Situation ToolContainerWidget::dragSituation(QObject* source, const QDropEvent* event,
                                                            bool lookAtSquare) const
{
    ToolDragRules::Situation s;
    auto* container = qobject_cast<ToolContainerWidget*>(source);
    // A drag from outside has no container and so no tile, which makes its source None for the
    // rules.
    ToolWidget* tile = container ? container->draggedWidget() : nullptr;
    s.source = tile ? kindOf(container) : ToolDragRules::Container::None;
    s.target = kindOf(this);
    s.sameContainer = container == this;
    s.sameParent = container && container->parentWidget() == parentWidget();
    s.targetIsQuickScreen = isQuickToolsScreen();
    s.tileFromQuickScreen =
        tile && tile->parentWidget() && tile->parentWidget()->objectName() == QLatin1String(QuickToolsScreenName);
    // Without a tile or a validator there is nothing to object to, and the other fields decide.
    s.validatorAccepts = !tile || !m_copyToolValidator || m_copyToolValidator->AcceptsToolType(tile->tool.getToolType());
    // On entry the square is not looked at: the pointer may come in over a taken square and go on
    // to a free one.
    s.squareTaken = lookAtSquare && m_toolWidgets.contains(gridGeometry().positionAt(event->pos()));
    s.modifiers = event->keyboardModifiers();
    s.proposed = event->proposedAction();
    return s;
}

void ToolContainerWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Refused at first, so contents that match neither branch below stay refused.
    event->ignore();
    if (isQuickToolsScreen())
        return;
    const QMimeData* data = event->mimeData();
    if (data && data->hasFormat(QLatin1String(ToolDragFormat)))
        internalDragEnterEvent(event);
    else if (data && data->hasUrls())
        externalDragEnterEvent(event);
}

void ToolContainerWidget::internalDragEnterEvent(QDragMoveEvent* event)
{
    const auto outcome = ToolDragRules::decide(dragSituation(DragOrigin::sourceOf(event), event, false));
    if (outcome == ToolDragRules::Outcome::Refused) {
        event->ignore();
        return;
    }
    // Followed by accept(), since acceptProposedAction() would put the proposed action back in
    // place of the one decided here.
    event->setDropAction(ToolDragRules::dropActionOf(outcome));
    event->accept();
}

void ToolContainerWidget::externalDragEnterEvent(QDragMoveEvent* event)
{
    if (allToolFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

bool ToolContainerWidget::allToolFiles(const QMimeData* data) const
{
    if (!data)
        return false;
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty())
        return false;
    // The suffix decides, exactly as written: a folder named like a tool
    // file does not make its files tool files.
    const QString suffix = _FileExtension().mid(1);
    // suffix() comes without a dot, so "qjbt" is compared. One file of another kind, or one that
    // is not local, refuses the whole set.
    for (const QUrl& url : urls) {
        if (!url.isLocalFile() || QFileInfo(url.toLocalFile()).suffix() != suffix)
            return false;
    }
    return true;
}

void ToolContainerWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (isQuickToolsScreen()) {
        event->ignore();
        return;
    }
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasFormat(QLatin1String(ToolDragFormat))) {
        // Dropped files are handed to the owner without a position, so no square is marked for
        // them.
        setHighlightedRect(NoRect);
        if (allToolFiles(data))
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    const auto outcome = ToolDragRules::decide(dragSituation(DragOrigin::sourceOf(event), event, true));
    // The decision is made anew on each move, so a taken square refuses the drop and a free one
    // next to it allows it again.
    if (outcome == ToolDragRules::Outcome::Refused) {
        setHighlightedRect(NoRect);
        event->ignore();
        return;
    }
    setHighlightedRect(_TargetSquare(event->pos()));
    event->setDropAction(ToolDragRules::dropActionOf(outcome));
    event->accept();
}

void ToolContainerWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (isQuickToolsScreen())
        return;
    QFrame::dragLeaveEvent(event);
    setHighlightedRect(NoRect);
}

void ToolContainerWidget::dropEvent(QDropEvent* event)
{
    // Stays ignored unless a branch below accepts it; ToolBoxWidget reads this state afterwards to
    // decide on resizing.
    event->ignore();
    const QMimeData* data = event->mimeData();
    if (isQuickToolsScreen() || !data) {
        setHighlightedRect(NoRect);
        return;
    }
    if (!data->hasFormat(QLatin1String(ToolDragFormat))) {
        if (allToolFiles(data)) {
            externalDropEventOccurred(0, data, event->dropAction());
            event->acceptProposedAction();
        }
        setHighlightedRect(NoRect);
        return;
    }
    auto* source = qobject_cast<ToolContainerWidget*>(DragOrigin::sourceOf(event));
    const auto outcome = ToolDragRules::decide(dragSituation(source, event, true));
    ToolWidget* tile = source ? source->draggedWidget() : nullptr;
    const int position = gridGeometry().positionAt(event->pos());
    if (outcome == ToolDragRules::Outcome::Move && tile) {
        // The tile is in place before the owner hears of its position. MoveAction then tells the
        // source's endToolDrag not to take the tile back.
        AddToolWidget(tile, position);
        tile->show();
        emit UpdatePositionSignal(tile->tool, this, position);
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else if (outcome == ToolDragRules::Outcome::Copy && tile) {
        // A copy goes to another store of tools, the instrument's perhaps:
        // it is written once the drag has ended, from the tool as the
        // source's store holds it then.
        DropFollowUp::post(this, [this, copy = tile->tool, position, origin = QPointer<ToolContainerWidget>(source)] {
            // toolToCopy may update the tool, or cancel the copy by returning false. If the source
            // container has been destroyed by then, the tool as it was at the drop is stored.
            Tool tool = copy;
            if (origin && origin->toolToCopy && !origin->toolToCopy(tool))
                return;
            storeDroppedCopy(tool, position);
        });
        // With CopyAction the source's endToolDrag puts the original tile back where it was.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    if (source)
        source->update();
    setHighlightedRect(NoRect);
    update();
}

void ToolContainerWidget::storeDroppedCopy(Tool tool, int position)
{
    // Sent before the square is checked, because the owner may fill it while handling the signal;
    // a tile made first would then be a duplicate.
    emit StoreToolSignal(tool, this, position);
    // The owner may have reloaded this container, which then already shows
    // the stored tool.
    if (m_toolWidgets.contains(position))
        return;
    // Made without a parent, so that AddToolWidget sees a tile from elsewhere and connects its
    // signals.
    auto* made = new ToolWidget(tool, nullptr, false);
    // The copy belongs to this container's store, so it takes this data source and not that of the
    // original.
    made->setDataSource(dataSource);
    AddToolWidget(made, position);
    made->show();
}

bool ToolContainerWidget::externalDropEventOccurred(int, const QMimeData* data, Qt::DropAction)
{
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls) {
        QString path = url.toLocalFile();
        UserProfileFile file(path);
        QMap<int, Tool> tools;
        QMap<QString, QVariant> settings;
        // Each file stands alone: one that cannot be read shows its error, and the loop goes on
        // with the next.
        if (file.DidGetTools(path, tools, settings))
            emit StoreToolsSignal(tools);
        else
            file.showError(this, tr("Import Tools"));
    }
    return true;
}

void ToolContainerWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    _drawHighlightedRect(painter);
    if (m_showPlusSign)
        _drawPlusSign(painter);
    if (m_renderDots)
        _drawDots(painter);
}

void ToolContainerWidget::_drawHighlightedRect(QPainter& painter)
{
    if (!m_highlightedRect.isValid())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, 50));
    painter.setPen(QPen(Qt::white, 1));
    // bottomRight() lies one pixel inside the edge, so a square 100 wide gives an outline 99 wide
    // that stays within it. With RelativeSize, 25 is a percentage of half the side.
    painter.drawRoundedRect(QRectF(m_highlightedRect.topLeft(), m_highlightedRect.bottomRight()), 25, 25,
                            Qt::RelativeSize);
    painter.restore();
}

void ToolContainerWidget::_drawPlusSign(QPainter& painter)
{
    int position = 0;
    if (!_DidGetPositionForPlusSign(position))
        return;
    const QRect square = _RectForPosition(position);
    // The sign takes the middle third: a square 90 wide leaves 30 on either side and 30 for the
    // picture.
    const int dx = square.width() / 3;
    const int dy = square.height() / 3;
    const QRect inner = square.adjusted(dx, dy, -dx, -dy);
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    const QPixmap plus = QPixmap(QStringLiteral(":/Images/Images/Plus_button.png"))
                             .scaled(inner.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The kept aspect ratio can leave the picture smaller than the space in one direction, so it
    // is centred: 24 wide in 30 starts 3 further in.
    painter.drawPixmap(inner.left() + (inner.width() - plus.width()) / 2,
                       inner.top() + (inner.height() - plus.height()) / 2, plus);
}

void ToolContainerWidget::_drawDots(QPainter& painter)
{
    const ToolGridGeometry g = gridGeometry();
    const int r = g.dotRadius();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int dot = 0; dot < 2; ++dot) {
        // Page 1 lights dot 0 and any other page lights dot 1, so one dot is white and the other
        // grey.
        const bool lit = (page == 1) == (dot == 0);
        const QColor colour = lit ? QColor(Qt::white) : QColor(Qt::gray);
        painter.setPen(colour);
        painter.setBrush(colour);
        const QPoint centre = g.dotCentre(dot);
        painter.drawEllipse(QRect(centre.x() - r, centre.y() - r, 2 * r, 2 * r));
    }
    painter.restore();
}
