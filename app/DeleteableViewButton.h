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
//
// The tile's look (translucent face, rounded border that turns orange under
// the pointer or with the focus) is not a style sheet of each tile: the
// widget that holds the tiles carries it once (`styleTilesIn`). A sheet of its
// own made every tile parse it again whenever it was placed, moved or
// repolished, which was most of the time of a view filled with tiles.
class DeleteableViewButton : public QFrame
{
    Q_OBJECT
    // Read by the tile rules: a greyed tile takes none of them.
    Q_PROPERTY(bool buttonDisabled READ IsButtonDisabled)

public:
    explicit DeleteableViewButton(QWidget* parent = nullptr);

    // Whether hovering shows the delete button (true after construction). It
    // neither shows nor hides the button by itself.
    void SetDeleteable(bool deletable);
    bool IsDeleteable() const;
    // Shows the tile greyed, without its rounded frame; clicks still emit.
    void SetButtonDisabled();
    bool IsButtonDisabled() const;

    // The style rules of every tile (they also match the subclasses).
    static QString tileStyleSheet();
    // Adds the tile rules to the style sheet of `holder`, the view, form or
    // window whose descendants the tiles are; once per holder. A sheet of
    // bare declarations (no selector) keeps applying to the holder and
    // everything in it, and the tile rules win over it for the tiles, as a
    // tile's own sheet did.
    static void styleTilesIn(QWidget* holder);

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
    bool m_buttonDisabled = false;
    // Set until a left press: a release without a press on the tile (a press
    // that began elsewhere) configures nothing.
    bool m_rightButtonPress = true;
    DeleteButton* m_deleteButton = nullptr;
};
