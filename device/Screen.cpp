#include "Screen.h"

#include "DeviceLog.h"
#include "InstrumentSource.h"
#include "ScreenBitmap.h"
#include "Spectro.h"

#include <QMouseEvent>
#include <QMutexLocker>
#include <QTransform>

#include <cstdlib>
#include <cstring>

namespace {

bool sameBytes(const QImage& a, const QImage& b)
{
    return a.size() == b.size() && a.format() == b.format() && a.sizeInBytes() == b.sizeInBytes()
        && std::memcmp(a.constBits(), b.constBits(), static_cast<size_t>(a.sizeInBytes())) == 0;
}

} // namespace

Screen::Screen(QWidget* parent)
    : QLabel(parent)
{
    setScaledContents(true);
    connect(&_refreshTimer, &QTimer::timeout, this, &Screen::ScreenCaptureAutomatically);
    StartTimer();
}

void Screen::ScreenCaptureManually()
{
    ScreenCapture(true);
}

void Screen::ScreenCaptureAutomatically()
{
    ScreenCapture(false);
}

void Screen::StopTimer()
{
    _refreshTimer.stop();
}

void Screen::StartTimer()
{
    _refreshTimer.start(RefreshPeriod);
}

QImage Screen::fetch()
{
    if (!InstrumentSource::isConnected() || !spectro.Execute)
        return QImage();
    return ScreenBitmap::decode(spectro.Execute("Screen bitmap"));
}

void Screen::ScreenCapture(bool manual)
{
    // An automatic capture that differs from the previous one is fetched
    // again once; when the two still differ the later waits for the next tick.
    for (int fetches = 0; fetches < 2; ++fetches) {
        const QImage capture = fetch();
        if (capture.isNull())
            return;
        if (!manual && !_previousCapture.isNull() && !sameBytes(capture, _previousCapture)) {
            qCDebug(lcDevice) << "new image";
            const QMutexLocker locker(&_pictureLock);
            _previousCapture = capture;
            continue;
        }
        display(capture);
        return;
    }
}

void Screen::display(const QImage& capture)
{
    const QMutexLocker locker(&_pictureLock);
    // A quarter turn counter-clockwise: the display scans its picture turned.
    const QImage upright = capture.transformed(QTransform().rotate(270), Qt::FastTransformation);
    setPixmap(QPixmap::fromImage(upright));
    _previousCapture = capture;
}

QPixmap Screen::currentPixmap()
{
    const QMutexLocker locker(&_pictureLock);
    return pixmap(Qt::ReturnByValue);
}

void Screen::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    _pressPoint = QPoint(qRound(event->localPos().x()), qRound(event->localPos().y()));
    _dragging = false;
}

void Screen::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at(qRound(event->localPos().x()), qRound(event->localPos().y()));
    if (std::abs(at.x() - _pressPoint.x()) + std::abs(at.y() - _pressPoint.y()) >= DragDistance)
        _dragging = true;
}

void Screen::mouseReleaseEvent(QMouseEvent* event)
{
    const int x = qRound(event->localPos().x());
    const int y = qRound(event->localPos().y());
    const int dx = x - _pressPoint.x();
    const int dy = y - _pressPoint.y();
    QString command;
    if (_dragging) {
        const char* word = std::abs(dx) > std::abs(dy) ? (dx < 0 ? "FlickLeft" : "FlickRight")
                                                       : (dy < 0 ? "FlickUp" : "FlickDown");
        command = QStringLiteral("Screen Touch %1 150 150").arg(QLatin1String(word));
    } else if (width() > 0 && height() > 0) {
        const int touchX = static_cast<int>(x / (width() / double(TouchWidth)));
        const int touchY = static_cast<int>(y / (height() / double(TouchHeight)));
        command = QStringLiteral("Screen Touch Click %1 %2").arg(touchX).arg(touchY);
    }
    if (!command.isEmpty())
        InstrumentSource::Execute(command);
    QTimer::singleShot(CaptureAfterTouch, this, &Screen::ScreenCaptureManually);
    _dragging = false;
}
