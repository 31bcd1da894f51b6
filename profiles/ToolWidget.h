#pragma once

#include "DeleteableViewButton.h"
#include "Tool.h"

#include <QPixmap>

class MyTextEdit;
class QAction;
class QLabel;
class QMenu;
class QVBoxLayout;

// The tile of one tool in a tool container (an instrument screen, the tool
// box, the new-tool palette): the image of the tool's type above its label,
// which can be renamed in place. A click configures the tool and the delete
// button deletes it (both through the container); the context menu offers
// "Delete" and, outside the screens, "Export".
//
// A label edit reaches the container once, when it ends (Return, or the
// label loses the focus) with a changed text; an emptied label gets the
// tool's label back.
class ToolWidget : public DeleteableViewButton
{
    Q_OBJECT

public:
    // The kind of container a tile sits in.
    enum EToolWidgetType {
        E_UnknownLocation = -1,   // not yet placed in a screen or the tool box
        E_DeviceScreen = 0,       // an instrument screen
        E_ToolBox = 1             // the tool box
    };

    // The data source a tool belongs to.
    enum EToolWidgetDataSource {
        E_UnknownDataSource = -1,   // not told (treated as the local database)
        E_LocalDatabase = 0,
        E_Instrument = 1
    };

    ToolWidget(const Tool& tool, QWidget* parent = nullptr, bool readOnly = false);

    void setLocation(EToolWidgetType location) { m_location = location; }
    EToolWidgetType location() const { return m_location; }
    void setDataSource(EToolWidgetDataSource source) { m_dataSource = source; }
    EToolWidgetDataSource dataSource() const { return m_dataSource; }
    bool isReadOnly() const { return m_readOnly; }
    // Shows another tool (a reload of the container keeps its tiles): the
    // label, the tooltip and, for another type, the image follow it.
    void setTool(const Tool& tool);

    // The resource of a tool type's image; empty for a type without one.
    static QString imagePathOfType(Tool::EToolType type);
    // The unscaled image of the tile's type (null for a type without one).
    QPixmap image() const { return m_image; }
    MyTextEdit* labelEdit() const { return m_labelEdit; }
    // The context menu as the tile's place leaves it (see prepareContextMenu).
    QMenu* contextMenu() const { return m_contextMenu; }
    // Takes "Export" off the menu of a screen's tile and "Delete" off that
    // of a quick tool; removed actions stay removed.
    void prepareContextMenu();

    // The tile's own copy of its tool; the containers read and replace it.
    Tool tool;

public slots:
    void removeAndDelete();
    // Ends a label edit: a changed, non-empty text becomes the tool's label
    // and the container is told once.
    void updateLabelSlot();
    void exportItem();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Scales the image and sizes the label's font to the tile's size.
    void fitToSize();
    // The label's font size in pixels.
    void setLabelPixelSize(int pixels);
    void createActions();
    void createMenus();

    EToolWidgetDataSource m_dataSource = E_UnknownDataSource;
    QAction* m_deleteAct = nullptr;
    QAction* m_exportAct = nullptr;
    QMenu* m_contextMenu = nullptr;
    EToolWidgetType m_location = E_UnknownLocation;
    MyTextEdit* m_labelEdit = nullptr;
    int m_labelPixelSize = 0;
    QLabel* m_imageLabel = nullptr;
    QPixmap m_image;
    bool m_readOnly = false;
    QVBoxLayout* m_mainLayout = nullptr;
};
