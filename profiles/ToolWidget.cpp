/*
 * Shows one tool as an image above an editable label and passes what the user does on to the
 * container. The tile works on its own copy of the tool: a finished label edit changes that copy
 * first and then hands the old and the new state to the parent, if that is a ToolContainerWidget.
 * Image and font follow the size of the tile through fitToSize, which runs on a resize of the tile
 * or the label and after setTool changed the type or the text. Deleting is only signalled, never
 * done here.
 */
#include "ToolWidget.h"

#include "MyTextEdit.h"
#include "PlainToolTip.h"
#include "ToolContainerWidget.h"
#include "ToolGridGeometry.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

ToolWidget::ToolWidget(const Tool& tool, QWidget* parent, bool readOnly)
    : DeleteableViewButton(parent)
    , tool(tool)
    , m_readOnly(readOnly)
{
    // The image paths below start with ":/" and are found only once this resource is registered.
    Q_INIT_RESOURCE(images);
    m_labelEdit = new MyTextEdit(tool.getLabel(), this);
    setToolTip(PlainToolTip::of(tool.getLabel()));
    connect(m_labelEdit, &QTextEdit::textChanged, m_labelEdit, &MyTextEdit::updateToolTip);

    // Created without a parent; adding it to the tile's layout below makes it a child of the tile,
    // which then owns it.
    m_imageLabel = new QLabel;
    const QString imagePath = imagePathOfType(tool.getToolType());
    if (!imagePath.isEmpty())
        m_image = QPixmap(imagePath);

    setContextMenuPolicy(Qt::DefaultContextMenu);

    m_imageLabel->setPixmap(m_image);
    m_imageLabel->setAlignment(Qt::AlignCenter);
    m_imageLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The ignored vertical policy keeps the image, and the label below it, from demanding their
    // natural height. Otherwise a large pixmap would stop the tile from shrinking.
    m_imageLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);

    m_labelEdit->setAlignment(Qt::AlignCenter);
    m_labelEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    // The stored size starts at 0, so this first call does set the style sheet, which also carries
    // the colours and the missing border.
    setLabelPixelSize(12);
    m_labelEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_labelEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_labelEdit->setFocusPolicy(Qt::ClickFocus);
    m_labelEdit->setReadOnly(readOnly);
    // Drops belong to the container the tile sits in.
    m_labelEdit->setAcceptDrops(false);

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->addWidget(m_imageLabel);
    m_mainLayout->addWidget(m_labelEdit);

    // The actions come first, because createMenus puts them into the menu.
    createActions();
    createMenus();
    connect(m_labelEdit, &MyTextEdit::editingFinished, this, &ToolWidget::updateLabelSlot);
    // The label's width is known once the tile's layout has placed it.
    connect(m_labelEdit, &MyTextEdit::resized, this, &ToolWidget::fitToSize);
}

// A type without an image leaves the switch and gets the empty path, which the callers turn into a
// null pixmap. There is no default branch, so a compiler can warn when a new type is not handled.
QString ToolWidget::imagePathOfType(Tool::EToolType type)
{
    switch (type) {
    case Tool::E_Basic:
        return QStringLiteral(":/Images/Images/Basic_button.png");
    case Tool::E_Compare:
        return QStringLiteral(":/Images/Images/Compare_button.png");
    case Tool::E_Search:
        return QStringLiteral(":/Images/Images/Search_button.png");
    case Tool::E_Jobs:
        return QStringLiteral(":/Images/Images/Colorimeter_button.png");
    case Tool::E_G7:
        return QStringLiteral(":/Images/Images/G7.png");
    case Tool::E_PSO:
        return QStringLiteral(":/Images/Images/PSO.png");
    case Tool::E_JapanColor:
        return QStringLiteral(":/Images/Images/JC.png");
    case Tool::E_AutoPatch:
        return QStringLiteral(":/Images/Images/Densitometer_button.png");
    case Tool::E_QuickDensityTV:
        return QStringLiteral(":/Images/Images/DensityTVQuickTool.png");
    case Tool::E_QuickCIELab:
        return QStringLiteral(":/Images/Images/CIELabQuickTool.png");
    case Tool::E_NoTool:
        break;
    }
    return QString();
}

void ToolWidget::createActions()
{
    m_deleteAct = new QAction(tr("Delete"), this);
    m_deleteAct->setStatusTip(tr("Delete item from the Local Database"));
    connect(m_deleteAct, &QAction::triggered, this, &ToolWidget::removeAndDelete);
    m_exportAct = new QAction(tr("Export"), this);
    m_exportAct->setStatusTip(tr("Export item from the Local Database"));
    connect(m_exportAct, &QAction::triggered, this, &ToolWidget::exportItem);
}

void ToolWidget::createMenus()
{
    // Null at the first call, where the delete does nothing; a later call replaces the menu and so
    // brings back actions that prepareContextMenu removed.
    delete m_contextMenu;
    m_contextMenu = new QMenu(this);
    m_contextMenu->addAction(m_deleteAct);
    m_contextMenu->addAction(m_exportAct);
}

// Only announces the wish. The tile still exists when the signal returns, unless a receiver
// deleted it.
void ToolWidget::removeAndDelete()
{
    emit sgDeleteTriggered(this);
}

void ToolWidget::updateLabelSlot()
{
    const QString text = m_labelEdit->toPlainText();
    if (text.isEmpty()) {
        // An emptied label is no label: the tool keeps its own.
        m_labelEdit->setPlainText(tool.getLabel());
        // New plain text starts with fresh block formatting, so the centring has to be set again.
        m_labelEdit->setAlignment(Qt::AlignCenter);
        return;
    }
    // The editor also finishes when it merely loses the focus; without a change the container is
    // not bothered.
    if (text == tool.getLabel())
        return;
    // Copied before the label changes, since the container is given both states.
    const Tool before = tool;
    tool.setLabel(text);
    // The cast gives null for a missing parent or one of another class. The new label then stays
    // in this tile's copy only.
    if (auto* container = qobject_cast<ToolContainerWidget*>(parentWidget()))
        container->UpdateWidget(before, tool);
}

void ToolWidget::exportItem()
{
    if (auto* container = qobject_cast<ToolContainerWidget*>(parentWidget()))
        container->ExportTools(QList<Tool>{tool});
}

void ToolWidget::setTool(const Tool& other)
{
    // Both comparisons must come before the assignment, which overwrites the old type. The label
    // is compared with the text on display, so a half-finished edit is replaced too.
    const bool otherType = other.getToolType() != tool.getToolType();
    const bool otherLabel = other.getLabel() != m_labelEdit->toPlainText();
    tool = other;
    if (otherLabel) {
        m_labelEdit->setPlainText(tool.getLabel());
        m_labelEdit->setAlignment(Qt::AlignCenter);
    }
    setToolTip(PlainToolTip::of(tool.getLabel()));
    if (otherType) {
        const QString imagePath = imagePathOfType(tool.getToolType());
        // A type without an image gets an empty pixmap, or the picture of the previous type would
        // stay.
        m_image = imagePath.isEmpty() ? QPixmap() : QPixmap(imagePath);
        m_imageLabel->setPixmap(m_image);
    }
    if (otherType || otherLabel)
        fitToSize();
}

void ToolWidget::resizeEvent(QResizeEvent* event)
{
    DeleteableViewButton::resizeEvent(event);
    fitToSize();
}

void ToolWidget::fitToSize()
{
    if (!m_image.isNull()) {
        // The room is never larger than the image, so the image is shrunk but not enlarged: one of
        // 200 x 100 in a label of 60 x 40 becomes 60 x 30. Scaling starts from the stored original
        // each time, so repeated resizing does not blur it further.
        const QSize room(qMin(m_image.width(), m_imageLabel->width()), qMin(m_image.height(), m_imageLabel->height()));
        if (room.width() > 0 && room.height() > 0)
            m_imageLabel->setPixmap(m_image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    QFont font = m_labelEdit->font();
    // Both size calculations expect widths measured at 12 pixels, whatever size the label has at
    // the moment.
    font.setPixelSize(12);
    const QFontMetricsF metrics(font);
    const QString text = m_labelEdit->toPlainText();
    const qreal textWidth = metrics.horizontalAdvance(text.left(10));
    // The widest piece the label cannot break: between two places where a
    // line may end ("Auto" | "Patch", "Density/" | "TV").
    qreal widestWord = 0;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    int start = 0;
    // Gives -1 past the last boundary. "Auto Patch" is cut into "Auto " and "Patch", and trimming
    // keeps the blank out of the width.
    while (breaks.toNextBoundary() >= 0) {
        const int end = breaks.position();
        widestWord = qMax(widestWord, metrics.horizontalAdvance(text.mid(start, end - start).trimmed()));
        start = end;
    }
    // The line is a little narrower than the room, for the rounding of glyph widths.
    const int line = m_labelEdit->viewport()->width() - 2;
    // Never smaller than can be read, also on the smallest tiles.
    constexpr int SmallestReadable = 8;
    // The smaller of the two sizes wins, then the lower limit applies. On a line of 60, a word of
    // 80 allows 9; a word of 120 allows 6, which becomes 8 here.
    setLabelPixelSize(qMax(SmallestReadable, qMin(ToolGridGeometry::labelPixelSize(m_labelEdit->width(),
                                                                                   m_labelEdit->height(), textWidth),
                                                  ToolGridGeometry::wordPixelSize(line, widestWord))));
}

void ToolWidget::setLabelPixelSize(int pixels)
{
    // Resizing calls this often, mostly with the same size; the style sheet is replaced only when
    // the size differs.
    if (pixels == m_labelPixelSize)
        return;
    m_labelPixelSize = pixels;
    // Through the label's own style sheet: a program style sheet that sets a
    // font size would override a font set on the widget.
    m_labelEdit->setStyleSheet(
        QStringLiteral("background-color:transparent;border:0px;color:white;font-size:%1px;").arg(pixels));
}

// Looks at the location and the parent each time a menu is asked for, because both can be set
// after the tile was built. Removing an action that is already gone has no effect, and the actions
// themselves stay owned by the tile.
void ToolWidget::prepareContextMenu()
{
    if (m_location == E_DeviceScreen)
        m_contextMenu->removeAction(m_exportAct);
    if (parentWidget() && parentWidget()->objectName() == QLatin1String("quickToolsScreen"))
        m_contextMenu->removeAction(m_deleteAct);
}

void ToolWidget::contextMenuEvent(QContextMenuEvent* event)
{
    prepareContextMenu();
    // A quick tool that also sits on a device screen loses both actions, and an empty menu is not
    // shown.
    if (m_contextMenu->actions().isEmpty())
        return;
    m_contextMenu->move(event->globalPos());
    // Returns at once, without waiting for a choice; the actions report through their signals.
    m_contextMenu->show();
}
