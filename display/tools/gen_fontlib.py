#!/usr/bin/env python3
"""Generates display/FontLibData.cpp, the dot fonts of the cross display.

Source of the authored glyphs: the X11 "misc-fixed" bitmap fonts (font-misc-misc, shipped in
Debian's xfonts-base package), whose licence reads "Public domain font. Share and enjoy."
The glyphs that the display must show exactly (the narrow digits, separators and degree glyphs,
the 8x8 "0", the 8x16 "A" and the 16x16 colon) are written out below and override the source.

Usage (needs the xfonts-base package, only to regenerate; nothing reads the fonts at run time):
    display/tools/gen_fontlib.py [fonts folder] | clang-format --assume-filename=display/FontLibData.cpp \
        > display/FontLibData.cpp
(the tree follows .clang-format, which CI checks)
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pcf  # noqa: E402

FONTS = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/fonts/X11/misc"

# Code page 437: the graphic symbols at 1..31 and 127, then 128..255.
CP437_LOW = ("\u0000\u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642\u2640\u266A"
             "\u266B\u263C\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8\u2191\u2193\u2192\u2190"
             "\u221F\u2194\u25B2\u25BC")


def cp437(code):
    if code < 32:
        return ord(CP437_LOW[code])
    if code == 127:
        return 0x2302
    if code < 128:
        return code
    return ord(bytes([code]).decode("cp437"))


def hexrows(text):
    return [int(v, 16) for v in text.split()]


# Glyphs fixed by the display's design (row bytes, top row first, most significant bit leftmost).
NARROW_FIXED = {
    "0": "70 88 98 A8 A8 C8 88 70", "1": "20 60 20 20 20 20 20 70",
    "2": "70 88 08 08 10 20 40 F8", "3": "70 88 08 30 08 08 88 70",
    "4": "10 30 50 90 F8 10 10 10", "5": "F8 80 80 F0 08 08 88 70",
    "6": "70 88 80 F0 88 88 88 70", "7": "F8 08 08 10 20 20 20 20",
    "8": "70 88 88 70 88 88 88 70", "9": "70 88 88 78 08 08 88 70",
    ":": "00 60 60 00 00 60 60 00", "/": "08 10 10 20 20 40 40 80",
    "-": "00 00 00 F0 00 00 00 00", " ": "00 00 00 00 00 00 00 00",
}
DEGREE_FIXED = ["20 50 20 00 00 00 00 00", "70 88 80 80 80 80 88 70"]
FONT8X8_FIXED = {"0": "7C CE DE F6 E6 C6 7C 00"}
FONT8X16_FIXED = {"A": "00 00 10 38 6C C6 C6 FE C6 C6 C6 C6 00 00 00 00"}
DIGITS16_COLON_LEFT = "FF FF FF FC F8 F8 FC FF FF FC F8 F8 FC FF FF FF"
DIGITS16_COLON_RIGHT = "FF FF FF FF 7F 7F FF FF FF FF 7F 7F FF FF FF FF"


def ink_rows(cell):
    rows = [i for i, row in enumerate(cell) if any(row)]
    return (rows[0], rows[-1]) if rows else (0, -1)


def fit_rows(cell, height, preferred_top):
    """Takes `height` rows of the cell, starting at preferred_top, moved down just enough to keep
    a deep descender and never above the glyph's first inked row."""
    top, bottom = ink_rows(cell)
    start = preferred_top
    if bottom > start + height - 1:
        start = max(bottom - height + 1, 0)
    if top < start and bottom - top + 1 <= height:
        start = top
    out = []
    for r in range(start, start + height):
        out.append(cell[r] if 0 <= r < len(cell) else [])
    return out


def to_bytes(rows, width=8, shift=0):
    values = []
    for row in rows:
        v = 0
        for c, bit in enumerate(row):
            x = c + shift
            if bit and 0 <= x < width:
                v |= 1 << (width - 1 - x)
        values.append(v)
    return values


def embolden(rows):
    """Widens each stroke by one dot to the right, except where that would close a one-dot gap."""
    out = []
    for row in rows:
        n = len(row) + 1
        src = list(row) + [0, 0]
        new = []
        for x in range(n):
            left = src[x - 1] if x >= 1 else 0
            new.append(1 if src[x] or (left and not src[x + 1]) else 0)
        out.append(new)
    return out


def shear(rows, every):
    """Slants a glyph to the right: each row moves right by (rows below it) // every dots."""
    h = len(rows)
    out = []
    for r, row in enumerate(rows):
        s = (h - 1 - r) // every
        out.append([0] * s + list(row))
    return out


def load(name):
    return pcf.PcfFont(os.path.join(FONTS, name + ".pcf.gz"))


def narrow8():
    src = load("6x10")
    fallback = load("5x8")
    glyphs = []
    for code in range(256):
        ch = chr(code)
        if ch in NARROW_FIXED:
            glyphs.append(hexrows(NARROW_FIXED[ch]))
            continue
        u = cp437(code)
        cell = src.cell(u) if u else None
        if cell is not None:
            glyphs.append(to_bytes(fit_rows(cell, 8, 1)))
            continue
        cell = fallback.cell(u) if u else None
        glyphs.append(to_bytes(fit_rows(cell, 8, 0)) if cell is not None else [0] * 8)
    return glyphs


def font8x8():
    src = load("6x10")
    glyphs = []
    for code in range(32, 127):
        ch = chr(code)
        if ch in FONT8X8_FIXED:
            glyphs.append(hexrows(FONT8X8_FIXED[ch]))
            continue
        glyphs.append(to_bytes(embolden(fit_rows(src.cell(code), 8, 1))))
    return glyphs


def font8x16():
    src = load("8x13B")
    glyphs = []
    for code in range(32, 127):
        ch = chr(code)
        if ch in FONT8X16_FIXED:
            glyphs.append(hexrows(FONT8X16_FIXED[ch]))
            continue
        cell = src.cell(code)  # 13 rows; one blank row above, two below
        glyphs.append([0] + to_bytes(cell) + [0, 0])
    return glyphs


def digits16():
    """Twelve glyphs "/", "0".."9", ":" of 16 x 16 dots; 32 bytes each: the left 8 columns of the
    16 rows, then the right 8 columns; stored inverted (a 0 bit is lit)."""
    src = load("10x20")
    glyphs = []
    for code in range(47, 59):
        if chr(code) == ":":
            glyphs.append(hexrows(DIGITS16_COLON_LEFT) + hexrows(DIGITS16_COLON_RIGHT))
            continue
        cell = src.cell(code)
        top, bottom = ink_rows(cell)
        ink = [row for row in cell[top:bottom + 1]]
        ink = ink[:14]
        rows = shear(embolden(ink), 5)
        pad_top = (16 - len(rows)) // 2
        full = [[] for _ in range(pad_top)] + rows + [[] for _ in range(16 - pad_top - len(rows))]
        left = to_bytes(full, 16, 1)
        glyphs.append([(~(v >> 8)) & 0xFF for v in left] + [(~v) & 0xFF for v in left])
    return glyphs


def art(value, width, lit_bit=1):
    return "".join("X" if ((value >> (width - 1 - i)) & 1) == lit_bit else "." for i in range(width))


def label(code):
    ch = chr(code)
    if 32 <= code < 127:
        return "'%s' (%d)" % ("\\\\" if ch == "\\" else ch, code)
    return "%d" % code


def emit_table(name, glyphs, first_code, row_bytes, comment):
    print("// %s" % comment)
    print("extern const std::uint8_t %s[%d] = {" % (name, len(glyphs) * row_bytes))
    for i, g in enumerate(glyphs):
        print("    // %s" % label(first_code + i))
        for v in g:
            print("    0x%02X, // %s" % (v, art(v, 8)))
    print("};")
    print()


def emit_digits16(glyphs):
    print("// Slanted 16 x 16 digits, slash and colon, codes 47..58. Bytes 0..15 of a glyph are its")
    print("// left 8 columns (one byte per row), bytes 16..31 its right 8 columns; a 0 bit is a lit dot.")
    print("extern const std::uint8_t Font16x16Digits[%d] = {" % (len(glyphs) * 32))
    for i, g in enumerate(glyphs):
        print("    // '%s' (%d), lit dots as X:" % (chr(47 + i), 47 + i))
        for r in range(16):
            print("    //   %s%s" % (art(g[r], 8, 0), art(g[16 + r], 8, 0)))
        print("    " + ", ".join("0x%02X" % v for v in g[:16]) + ",")
        print("    " + ", ".join("0x%02X" % v for v in g[16:]) + ",")
    print("};")
    print()


def main():
    print("// Dot fonts of the cross display. Generated by display/tools/gen_fontlib.py; do not edit by hand.")
    print("//")
    print("// Glyph source: the X11 misc-fixed bitmap fonts (font-misc-misc, in Debian's xfonts-base),")
    print("// licence: \"Public domain font. Share and enjoy.\" FontNarrow8 takes 6x10 (5x8 where 6x10 has")
    print("// no glyph) in code page 437 order, Font8x8 a widened 6x10, Font8x16 the bold 8x13, and")
    print("// Font16x16Digits a widened, slanted 10x20. The glyphs the display must show exactly (narrow")
    print("// digits and separators, the degree glyphs, the 8x8 \"0\", the 8x16 \"A\", the 16x16 colon) are")
    print("// written into the generator by hand. Each row byte is shown with its lit dots as X.")
    print()
    print("#include <cstdint>")
    print()
    emit_table("FontNarrow8", narrow8(), 0, 8,
               "Narrow 8-row font, character codes 0..255 in code page 437 order, 8 bytes per glyph.")
    print("// The temperature's degree sign (glyph 0) and letter C (glyph 1), 8 bytes each.")
    print("extern const std::uint8_t DegreeGlyphs[16] = {")
    for i, g in enumerate(DEGREE_FIXED):
        print("    // %s" % ("degree sign" if i == 0 else "C"))
        for v in hexrows(g):
            print("    0x%02X, // %s" % (v, art(v, 8)))
    print("};")
    print()
    emit_table("Font8x8", font8x8(), 32, 8, "Printable ASCII 32..126 in an 8 x 8 cell, 8 bytes per glyph.")
    emit_table("Font8x16", font8x16(), 32, 16, "Printable ASCII 32..126 in an 8 x 16 cell, 16 bytes per glyph.")
    emit_digits16(digits16())


if __name__ == "__main__":
    main()
