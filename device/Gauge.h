#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

// A horizontal bar of coloured portions laid side by side from the left, each
// as wide as its value's share of the maximum, and at least wide enough to show
// its colour: the device page's memory use.
class Gauge : public QWidget
{
    Q_OBJECT

public:
    struct Entry
    {
        QColor color;
        double value = 0.0;
    };

    explicit Gauge(QWidget* parent = nullptr);

    // The value of the full width; must be above 0 before portions are painted.
    void SetMaximum(double maximum);
    double maximum() const { return m_maximum; }
    // Appends a portion when its value is above 0 and finite; does not repaint.
    void AddEntry(const QColor& color, const double& value);
    void ClearEntries();
    const QList<Entry>& entries() const { return m_entries; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_maximum = 0.0;
    QList<Entry> m_entries;
};
