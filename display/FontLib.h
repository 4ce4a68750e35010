// Read-only dot fonts and mini cross pictures of the cross display, with range-safe lookups.
#pragma once

#include <cstdint>

// Font tables (FontLibData.cpp, generated): a glyph is a run of row bytes, top row first, the most
// significant bit the leftmost dot.
extern const std::uint8_t FontNarrow8[256 * 8];   // codes 0..255, code page 437 order; bit 1 lit
extern const std::uint8_t DegreeGlyphs[2 * 8];    // degree sign, letter C; bit 1 lit
extern const std::uint8_t Font8x8[95 * 8];        // codes 32..126; bit 1 lit
extern const std::uint8_t Font8x16[95 * 16];      // codes 32..126; bit 1 lit
extern const std::uint8_t Font16x16Digits[12 * 32];  // "/", "0".."9", ":"; halves; bit 0 lit

// Mini cross pictures: groups of 8 columns, left group first, one byte per row; a 0 bit is lit.
extern const std::uint8_t MiniCross8[8];
extern const std::uint8_t MiniCross16[32];
extern const std::uint8_t MiniCross24[72];

namespace FontLib {

// Whether dot `bit` (0 = leftmost) of glyph row `row` is lit. A character outside a font's range
// (a pasted code above 255, a letter in the 16x16 digits) and a row outside the glyph read as an
// unlit dot, so no lookup ever leaves its table.
bool Narrow8Dot(std::uint32_t code, int row, int bit);
bool DegreeDot(int glyph, int row, int bit);
bool Font8x8Dot(std::uint32_t code, int row, int bit);
bool Font8x16Dot(std::uint32_t code, int row, int bit);
bool Digits16Dot(std::uint32_t code, int row, int bit);  // bit 0..15 across both halves

// Whether mini cross dot (row i, column k) of the picture for module width n is lit; false when
// that width has no picture.
bool HasMiniCross(int n);
bool MiniCrossDot(int n, int i, int k);

}  // namespace FontLib
