#include "ScreenBitmap.h"

#include <cstdio>
#include <cstring>

namespace {

// A 5-bit channel widened to 8 bits by repeating its high bits, as Qt's own
// RGB555 conversion does.
inline QRgb rgb32(quint16 pixel)
{
    const uint r = (pixel >> 10) & 0x1f;
    const uint g = (pixel >> 5) & 0x1f;
    const uint b = pixel & 0x1f;
    return 0xff000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
}

} // namespace

const uchar* ScreenBitmap::pixels(const char* reply, qint64 length)
{
    if (!reply || length != ReplySize || reply[0] == '\0')
        return nullptr;
    // The header's text, read no further than its 8 bytes or its end.
    char header[HeaderSize + 1] = {};
    for (int i = 0; i < HeaderSize && reply[i] != '\0'; ++i)
        header[i] = reply[i];
    int width = 0;
    int height = 0;
    if (std::sscanf(header, "%dx%d", &width, &height) != 2 || width != Width || height != Height)
        return nullptr;
    return reinterpret_cast<const uchar*>(reply + HeaderSize);
}

QImage ScreenBitmap::decode(const char* reply, qint64 length)
{
    const uchar* bytes = pixels(reply, length);
    if (!bytes)
        return QImage();
    // Each row of 240 two-byte pixels is 480 bytes, already a multiple of 4.
    return QImage(bytes, Width, Height, Width * 2, QImage::Format_RGB555).copy();
}

QImage ScreenBitmap::upright(const uchar* pixels)
{
    QImage turned(Height, Width, QImage::Format_RGB32);
    if (turned.isNull())
        return turned;
    // Row y of the upright picture is column Width - 1 - y of the bitmap,
    // read from its top down. Eight upright rows at a time, so that every
    // bitmap row is read eight pixels (16 bytes) at once; the driver's
    // buffer need not be aligned.
    constexpr int Band = 8;
    static_assert(Width % Band == 0, "the bands cover the bitmap's width");
    const auto stride = static_cast<int>(turned.bytesPerLine() / sizeof(QRgb));
    auto* upright = reinterpret_cast<QRgb*>(turned.bits());
    for (int y0 = 0; y0 < Width; y0 += Band) {
        QRgb* lines = upright + y0 * stride;
        const uchar* columns = pixels + 2 * (Width - Band - y0);
        for (int x = 0; x < Height; ++x) {
            quint16 band[Band];
            std::memcpy(band, columns + x * Width * 2, sizeof band);
            for (int i = 0; i < Band; ++i)
                lines[i * stride + x] = rgb32(band[Band - 1 - i]);
        }
    }
    return turned;
}
