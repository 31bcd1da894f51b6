#include "Screen.h"

#include "DeviceLog.h"
#include "ReplyReader.h"
#include "ScreenBitmap.h"

#include <QMouseEvent>
#include <QMutexLocker>

#include <cstdlib>
#include <cstring>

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

const uchar* Screen::fetch()
{
    if (!ReplyReader::isConnected())
        return nullptr;
    // A text reply carries no length: the bitmap comes as a binary reply,
    // whose length the driver reports, into a buffer of the whole picture's size.
    static const QByteArray command = QByteArrayLiteral("Screen bitmap");
    const std::optional<QByteArray> reply = ReplyReader::askBytes(command, ScreenBitmap::ReplySize, BitmapWait);
    if (!reply) {
        qCDebug(lcDevice) << "screen bitmap refused: nothing came back";
        return nullptr;
    }
    _reply = *reply;
    const uchar* pixels = ScreenBitmap::pixels(_reply.constData(), _reply.size());
    if (!pixels)
        qCDebug(lcDevice) << "screen bitmap refused:" << _reply.size() << "bytes";
    return pixels;
}

bool Screen::sameAsPrevious(const uchar* pixels) const
{
    return _previousCapture.size() == ScreenBitmap::PixelBytes
        && std::memcmp(pixels, _previousCapture.constData(), ScreenBitmap::PixelBytes) == 0;
}

void Screen::keepAsPrevious(const uchar* pixels)
{
    // The same buffer from tick to tick: no allocation once it has its size.
    _previousCapture.resize(ScreenBitmap::PixelBytes);
    std::memcpy(_previousCapture.data(), pixels, ScreenBitmap::PixelBytes);
}

void Screen::ScreenCapture(bool manual)
{
    // An automatic capture that differs from the previous one is fetched
    // again once; when the two still differ the later waits for the next tick.
    for (int fetches = 0; fetches < 2; ++fetches) {
        // Read before the next fetch, which reuses the reply's buffer.
        const uchar* pixels = fetch();
        if (!pixels)
            return;
        const bool compared = !manual && !_previousCapture.isEmpty();
        if (compared && !sameAsPrevious(pixels)) {
            qCDebug(lcDevice) << "new image";
            const QMutexLocker locker(&_pictureLock);
            keepAsPrevious(pixels);
            continue;
        }
        // A capture found equal to the previous one is already kept.
        display(pixels, !compared);
        return;
    }
}

void Screen::display(const uchar* pixels, bool keep)
{
    const QMutexLocker locker(&_pictureLock);
    // Turned and converted in one pass into the format a pixmap keeps, so
    // the pixmap takes the image's memory as it is.
    setPixmap(QPixmap::fromImage(ScreenBitmap::upright(pixels)));
    if (keep)
        keepAsPrevious(pixels);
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
    // The screen shows whether the touch took: its reply says nothing more.
    if (!command.isEmpty())
        ReplyReader::ask(command);
    QTimer::singleShot(CaptureAfterTouch, this, &Screen::ScreenCaptureManually);
    _dragging = false;
}
