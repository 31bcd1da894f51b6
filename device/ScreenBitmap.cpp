#include "ScreenBitmap.h"

#include <cstdio>

QImage ScreenBitmap::decode(const char* reply)
{
    if (!reply || reply[0] == '\0')
        return QImage();
    // The header's text, read no further than its 8 bytes or its end.
    char header[HeaderSize + 1] = {};
    for (int i = 0; i < HeaderSize && reply[i] != '\0'; ++i)
        header[i] = reply[i];
    int width = 0;
    int height = 0;
    if (std::sscanf(header, "%dx%d", &width, &height) != 2 || width != Width || height != Height)
        return QImage();
    // Each row of 240 two-byte pixels is 480 bytes, already a multiple of 4.
    const auto* pixels = reinterpret_cast<const uchar*>(reply + HeaderSize);
    return QImage(pixels, Width, Height, Width * 2, QImage::Format_RGB555).copy();
}
