#pragma once

#include <QObject>
#include <QPointer>

class QCheckBox;
class SpectralTableWidget;

// One measurement condition of the spectral page: its check box and its
// reflectance table, shown while the box is checked (the values stay while
// it is hidden).
class SpectralTableView : public QObject
{
    Q_OBJECT

public:
    explicit SpectralTableView(QCheckBox* checkBox, QObject* parent = nullptr);
    ~SpectralTableView() override;

    QCheckBox* checkBox = nullptr;
    // Goes with the column the page puts it in.
    QPointer<SpectralTableWidget> table;

public slots:
    void _FilterCheckboxChanged();
};
