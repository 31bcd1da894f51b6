/*
 * Draws into an array of 16-bit pixels, stored row by row, and exports it turned. Frames and text
 * are built from fillRect, which does the clipping for them.
 */
#include "ScreenCanvas.h"

#include "BitmapFont.h"

#include <QtGlobal>

namespace OmbrelSim {

quint16 ScreenCanvas::rgb(int red, int green, int blue)
{
    // Each component loses its low three bits: (255, 128, 0) gives 31, 16 and 0, together 0x7E00.
    // Components must lie in 0 to 255, or they spill into the neighbouring field.
    return static_cast<quint16>(((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3));
}

ScreenCanvas::ScreenCanvas()
    : m_pixels(Width * Height, 0)
{
}

void ScreenCanvas::fill(quint16 colour)
{
    m_pixels.fill(colour);
}

void ScreenCanvas::fillRect(int x, int y, int width, int height, quint16 colour)
{
    const int left = qMax(0, x);
    const int top = qMax(0, y);
    // With x = -5 and width 10, columns 0 to 4 are drawn. A rectangle wholly outside leaves an
    // empty range, and the loops do nothing.
    const int right = qMin(Width, x + width);
    const int bottom = qMin(Height, y + height);
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column)
            m_pixels[row * Width + column] = colour;
    }
}

void ScreenCanvas::frameRect(int x, int y, int width, int height, quint16 colour)
{
    fillRect(x, y, width, 1, colour);
    fillRect(x, y + height - 1, width, 1, colour);
    fillRect(x, y, 1, height, colour);
    fillRect(x + width - 1, y, 1, height, colour);
}

void ScreenCanvas::text(int x, int y, const QString& text, quint16 colour, int scale)
{
    for (int i = 0; i < text.size(); ++i) {
        const unsigned char* rows = BitmapFont::glyph(text.at(i));
        const int left = x + i * BitmapFont::CellWidth * scale;
        // A character without a glyph draws nothing but still takes its cell.
        for (int row = 0; rows && row < BitmapFont::GlyphHeight; ++row) {
            for (int column = 0; column < BitmapFont::GlyphWidth; ++column) {
                // Bit 4 is the leftmost column, bit 0 the fifth.
                if (rows[row] & (0x10 >> column))
                    fillRect(left + column * scale, y + row * scale, scale, scale, colour);
            }
        }
    }
}

void ScreenCanvas::centredText(int x, int y, int width, const QString& text, quint16 colour, int scale)
{
    // The cell's trailing blank column does not count towards the centring.
    const int textWidth = BitmapFont::textWidth(text, scale) - scale;
    // Text wider than the range starts left of x by half the excess.
    this->text(x + (width - textWidth) / 2, y, text, colour, scale);
}

QByteArray ScreenCanvas::turnedBitmap() const
{
    constexpr int HeaderSize = 8;
    QByteArray bytes(HeaderSize + Width * Height * 2, '\0');
    const QByteArray header = QByteArray::number(Height) + 'x' + QByteArray::number(Width);
    // The header has seven characters; the eighth byte stays zero from the construction above.
    memcpy(bytes.data(), header.constData(), static_cast<size_t>(header.size()));
    uchar* out = reinterpret_cast<uchar*>(bytes.data()) + HeaderSize;
    // Turned: Height columns, Width rows; row r, column c shows drawing pixel
    // (r, Height - 1 - c).
    for (int row = 0; row < Width; ++row) {
        for (int column = 0; column < Height; ++column) {
            // The first pixel sent is drawing pixel (0, 239), the bottom left corner.
            const quint16 value = pixel(row, Height - 1 - column);
            *out++ = static_cast<uchar>(value & 0xFF);
            *out++ = static_cast<uchar>(value >> 8);
        }
    }
    return bytes;
}

} // namespace OmbrelSim
