#pragma once

#include <QObject>
#include <QString>

class QTimer;

// Watches the instrument for a colour entry dialog: every 500 ms it says in
// label() which measurement conditions the instrument measures, or that none
// is there, and signals measurementReady() when the driver reports a new
// measurement. A dialog takes only a measurement made after it opened: the
// connection step before it runs (resetConnection()) lets go of an earlier
// one. The poll is stopped while the owner reads it and while the
// owner runs a child dialog; a measurement taken meanwhile stays ready in the
// driver and is found by the next tick.
//
// It asks the driver through CommandChannel and never connects: the
// connection is made once, by resetConnection(), before the dialog runs.
class MeasurementPoll : public QObject
{
    Q_OBJECT

public:
    static constexpr int Interval = 500;
    // Connect calls at most, while the driver reports no connection.
    static constexpr int ConnectAttempts = 10;

    explicit MeasurementPoll(QObject* parent = nullptr);

    void start();
    void stop();
    bool isActive() const;

    // One tick: the label, then the data-ready query while connected.
    void check();

    // Connects the driver when it is not connected, with the wait cursor on,
    // then discardEarlier(): the dialog about to run takes only what is
    // measured while it is open.
    static void resetConnection();
    // Lets go of a measurement the instrument still reports as new: one made
    // before the dialog opened (a device procedure's own, or one nobody took).
    static void discardEarlier();
    // The filter switch stands at M1: "Meas Get FilterPosition" answers exactly "1".
    static bool switchPosition();
    // The instrument does not measure with M3 (EditionRules): the film-measuring
    // edition, or one whose version did not read.
    static bool isKZFilmDevice();

signals:
    void labelChanged(const QString& text);
    // The poll is stopped while this is handled and starts again afterwards.
    void measurementReady();

private:
    QTimer* m_timer;
};
