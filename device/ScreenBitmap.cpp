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

const uchar* ScreenBitmap::pixels(const char* reply)
{
    if (!reply || reply[0] == '\0')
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

QImage ScreenBitmap::decode(const char* reply)
{
    const uchar* bytes = pixels(reply);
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
    // read from its top down. The driver's buffer need not be aligned.
    for (int y = 0; y < Width; ++y) {
        auto* line = reinterpret_cast<QRgb*>(turned.scanLine(y));
        const uchar* column = pixels + 2 * (Width - 1 - y);
        for (int x = 0; x < Height; ++x) {
            quint16 pixel;
            std::memcpy(&pixel, column + x * Width * 2, sizeof pixel);
            line[x] = rgb32(pixel);
        }
    }
    return turned;
}
