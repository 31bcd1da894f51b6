#include "DeleteableViewButton.h"

#include "DeleteButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

DeleteableViewButton::DeleteableViewButton(QWidget* parent)
    : QFrame(parent)
{
    m_deleteButton = new DeleteButton(this);
    m_deleteButton->setMinimumSize(20, 20);
    m_deleteButton->setMaximumSize(20, 20);
    m_deleteButton->setFixedSize(20, 20);
    m_deleteButton->setFocusPolicy(Qt::NoFocus);
    // A cross alone says little: the pointer over it names the action.
    m_deleteButton->setToolTip(tr("Delete"));
    setFocusPolicy(Qt::StrongFocus);
    m_deleteButton->hide();
    connect(m_deleteButton, &QAbstractButton::clicked, this, &DeleteableViewButton::deleteButtonClicked);
}

QString DeleteableViewButton::tileStyleSheet()
{
    // The focus shows with the hover border, so that the keyboard finds its way.
    return QStringLiteral("DeleteableViewButton[buttonDisabled=\"false\"] {background-color: rgba(255,255,255,.12);"
                          "border: 1px solid rgba(255,255,255,.24);color: rgba(255,255,255,.7);"
                          "border-radius: 4px;padding:4px 12px;font-size: 14px;margin: 2px;}"
                          "DeleteableViewButton[buttonDisabled=\"false\"]:hover{border-color: rgb(255, 85, 0);}"
                          "DeleteableViewButton[buttonDisabled=\"false\"]:focus{border-color: rgb(255, 85, 0);}");
}

void DeleteableViewButton::styleTilesIn(QWidget* holder)
{
    const QString rules = tileStyleSheet();
    QString sheet = holder->styleSheet();
    if (sheet.contains(rules))
        return;
    // Bare declarations apply to the holder and all it holds, which is what
    // the universal selector says once other rules stand beside them.
    if (!sheet.trimmed().isEmpty() && !sheet.contains(QLatin1Char('{')))
        sheet = QStringLiteral("* {%1}").arg(sheet);
    // Qt keeps what it parsed or matched for a widget that is not polished
    // yet when its sheet changes, and children read their rules early while
    // being built: polished first, the holder and the tiles it already has
    // take the new sheet.
    holder->ensurePolished();
    holder->setStyleSheet(sheet + rules);
}

void DeleteableViewButton::SetDeleteable(bool deletable)
{
    m_deletable = deletable;
}

bool DeleteableViewButton::IsDeleteable() const
{
    return m_deletable;
}

bool DeleteableViewButton::IsButtonDisabled() const
{
    return m_buttonDisabled;
}

void DeleteableViewButton::SetButtonDisabled()
{
    m_buttonDisabled = true;
    // Polishes the tile and its elements again, without the tile rules.
    setStyleSheet(QString());
    QPalette grey = palette();
    grey.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::gray, Qt::SolidPattern));
    setAutoFillBackground(true);
    setPalette(grey);
    show();
}

void DeleteableViewButton::deleteButtonClicked()
{
    emit sgDeleteTriggered(this);
}

void DeleteableViewButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_rightButtonPress = false;
    else if (event->button() == Qt::RightButton)
        m_rightButtonPress = true;
}

void DeleteableViewButton::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (!m_rightButtonPress)
        emit sgConfigurationTriggered(this);
}

void DeleteableViewButton::showDeleteButton(bool shown)
{
    if (!m_deletable)
        return;
    m_deleteButton->setVisible(shown);
    update();
}

void DeleteableViewButton::enterEvent(QEvent* event)
{
    QFrame::enterEvent(event);
    showDeleteButton(true);
}

void DeleteableViewButton::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    if (!hasFocus())
        showDeleteButton(false);
}

void DeleteableViewButton::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    showDeleteButton(true);
}

void DeleteableViewButton::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    if (!underMouse())
        showDeleteButton(false);
}

void DeleteableViewButton::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_deleteButton->setFixedSize(20, 20);
    // The right edge coordinate is the tile's width: the button's last
    // column falls just outside the tile.
    m_deleteButton->move(width() - 19, 0);
}

void DeleteableViewButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit sgConfigurationTriggered(this);
        return;
    case Qt::Key_Delete:
        if (m_deletable) {
            emit sgDeleteTriggered(this);
            return;
        }
        break;
    default:
        break;
    }
    QFrame::keyPressEvent(event);
}
