#pragma once

#include <QString>
#include <QWidget>

// The battery symbol of the device page: an outlined body with a tip, filled
// by the state word and the reading of the instrument's battery report
// (6.6 empty to 8.4 full).
class BatteryIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit BatteryIndicator(QWidget* parent = nullptr);

    // Neither repaints by itself.
    void SetReading(double reading);
    void SetState(const QString& state);
    double reading() const { return m_reading; }
    const QString& state() const { return m_state; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_reading = 100.0;
    QString m_state;
};
