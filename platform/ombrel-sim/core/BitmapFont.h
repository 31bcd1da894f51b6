#pragma once

#include <QString>

namespace OmbrelSim {

// The instrument's display font: 5 × 7 pixel glyphs in a 6 × 8 cell, upper-case
// letters (lower case is drawn as upper case), digits and common signs; any
// other character is drawn as "?".
class BitmapFont
{
public:
    static constexpr int GlyphWidth = 5;
    static constexpr int GlyphHeight = 7;
    static constexpr int CellWidth = 6;
    static constexpr int CellHeight = 8;

    // The rows of a character's glyph, top first; bit 4 is the leftmost pixel.
    static const unsigned char* glyph(QChar c);
    // The width of a text in pixels at a scale (each glyph pixel scale × scale).
    static int textWidth(const QString& text, int scale) { return text.size() * CellWidth * scale; }
};

} // namespace OmbrelSim
