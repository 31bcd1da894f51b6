#pragma once

#include <QByteArray>
#include <QLabel>
#include <QMutex>
#include <QPixmap>
#include <QPoint>
#include <QTimer>

// The live view of the instrument's screen in the remote-screen dialog. Every
// second it fetches the screen bitmap from the driver and shows it turned
// upright, scaled to the view; a mouse click on it becomes a tap on the
// instrument's touch screen, a drag a flick.
//
// An automatic capture is shown only once two captures in a row are the same
// (a picture the instrument is still drawing is not shown half-made); it
// fetches again at once at most one time per tick, so a screen that changes
// all the time (an animation) costs two fetches a tick and is shown on a
// later tick where it has settled.
class Screen : public QLabel
{
    Q_OBJECT

public:
    explicit Screen(QWidget* parent = nullptr);

    // Runs one capture: `manual` shows it at once, otherwise it is compared
    // with the previous capture first.
    void ScreenCapture(bool manual);
    // A copy of the picture shown; null while none is.
    QPixmap currentPixmap();

    static constexpr int RefreshPeriod = 1000;       // ms
    static constexpr int CaptureAfterTouch = 250;    // ms
    static constexpr int DragDistance = 10;          // pixels (|dx| + |dy|)
    static constexpr int TouchWidth = 320;
    static constexpr int TouchHeight = 240;
    static constexpr long BitmapWait = 2000;         // ms

public slots:
    void ScreenCaptureManually();
    void ScreenCaptureAutomatically();
    void StopTimer();
    void StartTimer();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The pixel bytes of the instrument's screen, fetched with the reply's
    // length into the view's own buffer (valid until the next fetch); null
    // unless the whole picture arrived.
    const uchar* fetch();
    bool sameAsPrevious(const uchar* pixels) const;
    void keepAsPrevious(const uchar* pixels);
    // Shows the pixels; `keep` copies them as the previous capture too.
    void display(const uchar* pixels, bool keep);

    QPoint _pressPoint;
    bool _dragging = false;
    QTimer _refreshTimer;
    // The last reply to "Screen bitmap", as the driver wrote it.
    QByteArray _reply;
    // The pixel bytes of the last capture, copied out of the reply.
    QByteArray _previousCapture;
    QMutex _pictureLock;
};
