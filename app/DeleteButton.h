#pragma once

#include <QAbstractButton>

// The small round delete button in the corner of a tile: a black disc with a
// white rim and a white cross. It only draws itself; its click is the
// ordinary button click.
class DeleteButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit DeleteButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
