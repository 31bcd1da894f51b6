#pragma once

#include <QImage>

// The instrument's reply to "Screen bitmap": an 8-byte header ("240x320",
// width x height, then zero bytes) and the pixels in RGB555, row by row from
// byte 8. The driver returns it without a length, so the header alone would
// decide how far the buffer is read: only the display's own size is taken.
class ScreenBitmap
{
public:
    static constexpr int Width = 240;
    static constexpr int Height = 320;
    static constexpr int HeaderSize = 8;
    static constexpr int PixelBytes = Width * Height * 2;

    // The reply's pixel bytes (PixelBytes of them) inside the reply itself;
    // null for no reply, a header that is not "240x320", or anything else.
    static const uchar* pixels(const char* reply);
    // The picture in memory of its own; a null image where pixels() is null.
    static QImage decode(const char* reply);
    // The pixels turned a quarter counter-clockwise (the display scans its
    // picture turned), as a Height x Width RGB32 image, in one pass.
    static QImage upright(const uchar* pixels);
};
