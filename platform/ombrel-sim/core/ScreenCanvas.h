#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace OmbrelSim {

// The instrument's display memory: 320 × 240 pixels, drawn upright, in RGB555
// (bits 14 to 10 red, 9 to 5 green, 4 to 0 blue). The display hardware scans
// it turned a quarter clockwise, so "Screen bitmap" sends 240 × 320 pixels.
class ScreenCanvas
{
public:
    static constexpr int Width = 320;
    static constexpr int Height = 240;

    // A colour from 8-bit components.
    static quint16 rgb(int red, int green, int blue);

    ScreenCanvas();

    void fill(quint16 colour);
    // Clipped to the canvas.
    void fillRect(int x, int y, int width, int height, quint16 colour);
    void frameRect(int x, int y, int width, int height, quint16 colour);
    // Text in the display font, its top-left corner at (x, y), each font
    // pixel scale × scale; clipped to the canvas.
    void text(int x, int y, const QString& text, quint16 colour, int scale = 1);
    // Text centred horizontally in [x, x + width).
    void centredText(int x, int y, int width, const QString& text, quint16 colour, int scale = 1);
    quint16 pixel(int x, int y) const { return m_pixels.at(y * Width + x); }

    // The "Screen bitmap" reply: the header "240x320" padded with zero bytes to
    // 8 bytes, then 320 rows of 240 little-endian pixels, the drawing turned a
    // quarter clockwise (drawing pixel (x, y) at column 239 - y, row x).
    QByteArray turnedBitmap() const;

private:
    QVector<quint16> m_pixels;
};

} // namespace OmbrelSim
