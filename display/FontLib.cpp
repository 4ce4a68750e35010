// Range-safe glyph lookups and the mini cross pictures.
#include "FontLib.h"

// Outlines of a small cross filling the block: arms half the block wide, a contour of one dot at
// N = 8, two at 16 and three at 24.
const std::uint8_t MiniCross8[8] = {0xC3, 0xDB, 0x18, 0x7E, 0x7E, 0x18, 0xDB, 0xC3};
const std::uint8_t MiniCross16[32] = {0xF0, 0xF0, 0xF3, 0xF3, 0x03, 0x03, 0x3F, 0x3F, 0x3F, 0x3F, 0x03,
                                      0x03, 0xF3, 0xF3, 0xF0, 0xF0, 0x0F, 0x0F, 0xCF, 0xCF, 0xC0, 0xC0,
                                      0xFC, 0xFC, 0xFC, 0xFC, 0xC0, 0xC0, 0xCF, 0xCF, 0x0F, 0x0F};
const std::uint8_t MiniCross24[72] = {0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0x00, 0x00, 0x00, 0x1F, 0x1F, 0x1F,
                                      0x1F, 0x1F, 0x1F, 0x00, 0x00, 0x00, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC,
                                      0x00, 0x00, 0x00, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0xFF, 0xFF, 0xFF,
                                      0xFF, 0xFF, 0xFF, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x00, 0x00, 0x00,
                                      0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x00, 0x00, 0x00, 0xF8, 0xF8, 0xF8,
                                      0xF8, 0xF8, 0xF8, 0x00, 0x00, 0x00, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F};

namespace FontLib {
namespace {

// Callers must keep bit within 0..7: a larger one would make the shift count negative, which is
// undefined.
bool bitOf(std::uint8_t byte, int bit) {
    return ((byte >> (7 - bit)) & 1) != 0;
}

} // namespace

bool Narrow8Dot(std::uint32_t code, int row, int bit) {
    // The code is unsigned, so an upper bound is enough; a negative value converted to it becomes
    // huge and is refused here.
    if (code > 255 || row < 0 || row > 7 || bit < 0 || bit > 7) return false;
    return bitOf(FontNarrow8[code * 8 + row], bit);
}

bool DegreeDot(int glyph, int row, int bit) {
    if (glyph < 0 || glyph > 1 || row < 0 || row > 7 || bit < 0 || bit > 7) return false;
    return bitOf(DegreeGlyphs[glyph * 8 + row], bit);
}

bool Font8x8Dot(std::uint32_t code, int row, int bit) {
    // This test must come before the subtraction below, where a code under 32 would wrap to a huge
    // index.
    if (code < 32 || code > 126 || row < 0 || row > 7 || bit < 0 || bit > 7) return false;
    return bitOf(Font8x8[(code - 32) * 8 + row], bit);
}

bool Font8x16Dot(std::uint32_t code, int row, int bit) {
    if (code < 32 || code > 126 || row < 0 || row > 15 || bit < 0 || bit > 7) return false;
    // Sixteen bytes per glyph: code 126, row 15 gives 94 * 16 + 15 = 1519, the table's last byte.
    return bitOf(Font8x16[(code - 32) * 16 + row], bit);
}

bool Digits16Dot(std::uint32_t code, int row, int bit) {
    if (code < 47 || code > 58 || row < 0 || row > 15 || bit < 0 || bit > 15) return false;
    // The left half's 16 rows precede the right half's. Code 49, row 3, bit 10 reads byte 2 * 32 +
    // 3 + 16 = 83, then its bit 2.
    const std::uint8_t byte = Font16x16Digits[(code - 47) * 32 + row + (bit > 7 ? 16 : 0)];
    return !bitOf(byte, bit > 7 ? bit - 8 : bit); // stored inverted
}

bool HasMiniCross(int n) {
    return n == 8 || n == 16 || n == 24;
}

bool MiniCrossDot(int n, int i, int k) {
    // An unknown width must stop here, since the choice below would fall through to MiniCross24
    // and index it with the wrong n.
    if (!HasMiniCross(n) || i < 0 || i >= n || k < 0 || k >= n) return false;
    const std::uint8_t* picture = n == 8 ? MiniCross8 : n == 16 ? MiniCross16 : MiniCross24;
    // Each group of 8 columns takes n bytes: n = 24, i = 5, k = 17 reads byte 2 * 24 + 5 = 53, bit
    // 1.
    return !bitOf(picture[(k / 8) * n + i], k % 8);
}

} // namespace FontLib
