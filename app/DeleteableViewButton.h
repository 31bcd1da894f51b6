#pragma once

#include <QFrame>

class DeleteButton;

// A framed tile that stands for one item of an editor (a tolerance, a kind of
// colour data, a tool). A left click, or Enter or Space while it has the
// focus, asks the owner to configure the item (`sgConfigurationTriggered`);
// the round delete button that shows in the top-right corner while the
// pointer is over a deletable tile (or it has the focus), or the Delete key,
// asks the owner to delete it (`sgDeleteTriggered`). The tile itself acts on
// nothing: both signals carry the tile, and the owner finds the item through
// the tile's own fields.
class DeleteableViewButton : public QFrame
{
    Q_OBJECT

public:
    explicit DeleteableViewButton(QWidget* parent = nullptr);

    // Whether hovering shows the delete button (true after construction). It
    // neither shows nor hides the button by itself.
    void SetDeleteable(bool deletable);
    bool IsDeleteable() const;
    // Shows the tile greyed, without its rounded frame; clicks still emit.
    void SetButtonDisabled();

    DeleteButton* deleteButton() const { return m_deleteButton; }

signals:
    void sgDeleteTriggered(DeleteableViewButton* pSender);
    void sgConfigurationTriggered(DeleteableViewButton* pSender);

protected slots:
    void deleteButtonClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Shows or hides the delete button of a deletable tile (nothing otherwise).
    void showDeleteButton(bool shown);

    bool m_deletable = true;
    // Set until a left press: a release without a press on the tile (a press
    // that began elsewhere) configures nothing.
    bool m_rightButtonPress = true;
    DeleteButton* m_deleteButton = nullptr;
};
