#pragma once

#include "ToolDragRules.h"
#include "ToolGridGeometry.h"
#include "ToolWidget.h"

#include <QFrame>
#include <QMap>
#include <QPointer>

#include <functional>

class CopyToolValidator;
class DeleteableViewButton;
class NewToolDataSource;
class QMimeData;

// A framed grid of tool tiles (`ToolWidget`) at fixed positions, numbered row
// by row from 0: one instrument screen, the tool box, or the new-tool
// palette. It lays the tiles out, draws the square under a dragged tool, a
// plus sign on the first free square and two page dots, opens the tool
// configuration when a tile is clicked, deletes a tile that asks for it,
// exports tools, and takes tiles and tool files dropped on it. Every change
// goes to the owner as a signal; the owner writes it to its data source and
// reloads the container where it needs to.
//
// Drags follow ToolDragRules: a tile moves within one store of tools and is
// copied (when the target's validator takes its type) everywhere else.
class ToolContainerWidget : public QFrame
{
    Q_OBJECT

public:
    // The format of a tool drag's data: the tile's label and tool type.
    static const char* const ToolDragFormat;
    static const char* const QuickToolsScreenName;

    explicit ToolContainerWidget(QWidget* parent = nullptr);
    ~ToolContainerWidget() override;

    virtual void Initialize(unsigned short columns, unsigned short rows, NewToolDataSource* newToolDataSource,
                            CopyToolValidator* validator, bool showPlusSign, bool renderDots);
    // The lowest free position; false, with `position` at columns x rows, when
    // every one is taken.
    virtual bool DidGetFirstFreePosition(int& position);
    // The extension of the tool files taken by a file drop.
    virtual QString _FileExtension() const;
    // Fits the container to its tiles (the tool box grows); runs after every
    // tile added or deleted and after Clear.
    virtual void _adjustSize();
    virtual ToolWidget* _newToolWidget(const Tool& tool);
    // Where the plus sign stands (the first free position).
    virtual bool _DidGetPositionForPlusSign(int& position);
    // What a click on the plus sign does, shown as its tool tip; empty (no
    // tool tip) where the owner makes nothing of the click.
    virtual QString plusSignToolTip() const;
    virtual int _Margin() const;
    virtual int _BottomMargin() const;
    virtual int _Spacing() const;

    void AddToolWidget(ToolWidget* tile, int position, QSize size = QSize());
    void Clear();
    // Takes the tile at `position` away (deleted later), without telling the
    // owner: the owner's reload, not the user, removes it.
    void removeToolWidget(int position);
    ToolWidget* ToolWidgetAtPosition(const QPoint& point) const;
    void UpdateWidget(const Tool& before, const Tool& after);
    void ExportTools(const QList<Tool>& tools);
    void SetRenderDots(bool render);

    // The geometry of the grid at the container's size now.
    ToolGridGeometry gridGeometry() const;
    const QMap<int, ToolWidget*>& toolWidgets() const { return m_toolWidgets; }
    unsigned short columns() const { return m_columns; }
    unsigned short rows() const { return m_rows; }
    QRect highlightedRect() const { return m_highlightedRect; }
    CopyToolValidator* copyToolValidator() const { return m_copyToolValidator; }
    NewToolDataSource* newToolDataSource() const { return m_newToolDataSource; }
    bool showsPlusSign() const { return m_showPlusSign; }
    bool rendersDots() const { return m_renderDots; }
    ToolWidget* configuredWidget() const { return m_configuredWidget; }
    bool toolUpdated() const { return m_toolUpdated; }
    ToolWidget* draggedWidget() const { return m_draggedWidget; }

    // The two halves of a tool drag from this container around the drag run
    // itself: the first takes the tile off its square (it stays visible) and
    // gives the drag's data; the second puts it back unless it moved
    // elsewhere.
    QMimeData* beginToolDrag(ToolWidget* tile);
    void endToolDrag(Qt::DropAction result);

    // Which page dot is lit: 1 for the first main-screen page, 2 for the second.
    unsigned short page = 0;
    // The data source of the tiles; given to the tiles a copy drop makes.
    ToolWidget::EToolWidgetDataSource dataSource = ToolWidget::E_UnknownDataSource;
    // The tool a tile of this container hands to a copy dropped elsewhere, as
    // its store holds it at the drop (a tile shows what was read when it was
    // loaded): set by the owner, it replaces the tool and returns true, or
    // returns false, having told the person why, and nothing is copied.
    // None: the tile's own tool is copied.
    std::function<bool(Tool&)> toolToCopy;

signals:
    void createNewToolSignal(QPoint point);
    void deleteToolSignal(ToolContainerWidget* container, int toolId);
    void updateToolSignal(ToolContainerWidget* container, const Tool& before, const Tool& after);
    void StoreToolSignal(Tool& tool, ToolContainerWidget* container, int position);
    void StoreToolsSignal(QMap<int, Tool> tools);
    void UpdatePositionSignal(Tool& tool, ToolContainerWidget* container, int position);
    void exportToolSignal(ToolContainerWidget* container, const QList<Tool>& tools, const QString& path);

public slots:
    void ConfigureWidget(DeleteableViewButton* button);
    void DeleteWidget(DeleteableViewButton* button);
    // Runs the configuration dialog for `tool` on tab `tab` (a later tab: the
    // colour settings). The dialog belongs to the tile of the running
    // configuration, or else to the tile holding the tool's identifier; with
    // no such tile no dialog opens. An accepted tool goes to the owner; the
    // tile takes it only when the owner did not refuse it by opening the
    // dialog again.
    void DisplayTool(Tool& tool, int tab = 0);

protected:
    QRect _RectForPosition(int position, QSize size = QSize()) const;
    QRect _TargetSquare(const QPoint& point) const;
    bool _DidGetPosition(int& column, int& row, const QPoint& point) const;
    QSize _ToolWidgetSize() const;
    void _drawHighlightedRect(QPainter& painter);
    void _drawPlusSign(QPainter& painter);
    void _drawDots(QPainter& painter);
    void _Resize();
    void _DeleteWidget(int position);

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The decision for a dragged tile or dragged files, as an entry takes it
    // (no square highlighted).
    void internalDragEnterEvent(QDragMoveEvent* event);
    void externalDragEnterEvent(QDragMoveEvent* event);
    // Hands a tool dropped as a copy on `position` to the owner to store, then
    // shows it there unless the owner's reload already does.
    void storeDroppedCopy(Tool tool, int position);
    // Reads every dropped tool file; a file the reader refuses shows why.
    bool externalDropEventOccurred(int, const QMimeData* data, Qt::DropAction);
    // Whether every URL names a tool file (by its suffix); false without URLs.
    bool allToolFiles(const QMimeData* data) const;

    // The rules' view of a tool drag from `source` over `point` (no point:
    // the square is not looked at).
    ToolDragRules::Situation dragSituation(QObject* source, const QDropEvent* event, bool lookAtSquare) const;
    bool isQuickToolsScreen() const;
    void setHighlightedRect(const QRect& rect);

    QRect m_highlightedRect = QRect(QPoint(0, 0), QPoint(-1, -1));
    QMap<int, ToolWidget*> m_toolWidgets;
    unsigned short m_rows = 0;
    unsigned short m_columns = 0;
    QPoint m_dragStartPosition;
    QPointer<ToolWidget> m_draggedWidget;
    int m_draggedFrom = -1;
    NewToolDataSource* m_newToolDataSource = nullptr;
    CopyToolValidator* m_copyToolValidator = nullptr;
    bool m_toolUpdated = false;
    QPointer<ToolWidget> m_configuredWidget;
    bool m_showPlusSign = false;
    bool m_renderDots = false;
    // Counts the entries into DisplayTool: one during the owner's handling
    // of an accepted tool means the owner refused it and asked again.
    int m_displayEntries = 0;
    int m_displayDepth = 0;
};
