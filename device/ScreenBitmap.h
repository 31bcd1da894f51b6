#pragma once

#include <QImage>

// The instrument's reply to "Screen bitmap": an 8-byte header ("240x320",
// width x height, then zero bytes) and the pixels in RGB555, row by row from
// byte 8. A reply is decoded only when its length is known and it holds the
// whole picture: the header alone never decides how far a buffer is read, and
// only the display's own size is taken.
class ScreenBitmap
{
public:
    static constexpr int Width = 240;
    static constexpr int Height = 320;
    static constexpr int HeaderSize = 8;
    static constexpr int PixelBytes = Width * Height * 2;
    static constexpr int ReplySize = HeaderSize + PixelBytes;

    // The reply's pixel bytes (PixelBytes of them) inside the reply itself;
    // null for no reply, one of another length than ReplySize, a header that
    // is not "240x320", or anything else.
    static const uchar* pixels(const char* reply, qint64 length);
    // The picture in memory of its own; a null image where pixels() is null.
    static QImage decode(const char* reply, qint64 length);
    // The pixels turned a quarter counter-clockwise (the display scans its
    // picture turned), as a Height x Width RGB32 image, in one pass.
    static QImage upright(const uchar* pixels);
};
