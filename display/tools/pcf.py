"""Minimal reader for X11 PCF bitmap fonts (.pcf or .pcf.gz): glyph bitmaps by code point."""
import gzip
import struct

PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8
PCF_COMPRESSED_METRICS = 0x100


class Glyph:
    def __init__(self, lsb, rsb, width, ascent, descent, rows):
        self.lsb, self.rsb, self.width = lsb, rsb, width
        self.ascent, self.descent = ascent, descent
        self.rows = rows  # list of lists of 0/1, (ascent + descent) rows of (rsb - lsb) dots


class PcfFont:
    def __init__(self, path):
        opener = gzip.open if path.endswith(".gz") else open
        with opener(path, "rb") as f:
            self.data = f.read()
        if self.data[:4] != b"\x01fcp":
            raise ValueError(path + ": not a PCF font")
        (count,) = struct.unpack_from("<i", self.data, 4)
        self.tables = {}
        for i in range(count):
            t, fmt, size, offset = struct.unpack_from("<iiii", self.data, 8 + 16 * i)
            self.tables[t] = (fmt, size, offset)
        self._read_accelerators()
        self._read_metrics()
        self._read_bitmaps()
        self._read_encodings()

    def _table(self, t):
        fmt, _, offset = self.tables[t]
        (fmt2,) = struct.unpack_from("<i", self.data, offset)
        big = bool(fmt2 & 4)
        return fmt2, offset + 4, (">" if big else "<")

    def _read_accelerators(self):
        t = PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in self.tables else PCF_ACCELERATORS
        fmt, pos, e = self._table(t)
        self.font_ascent, self.font_descent = struct.unpack_from(e + "ii", self.data, pos + 8)

    def _read_metrics(self):
        fmt, pos, e = self._table(PCF_METRICS)
        self.metrics = []
        if fmt & PCF_COMPRESSED_METRICS:
            (n,) = struct.unpack_from(e + "h", self.data, pos)
            pos += 2
            for i in range(n):
                v = [b - 0x80 for b in self.data[pos + 5 * i: pos + 5 * i + 5]]
                self.metrics.append(tuple(v))
        else:
            (n,) = struct.unpack_from(e + "i", self.data, pos)
            pos += 4
            for i in range(n):
                self.metrics.append(struct.unpack_from(e + "hhhhh", self.data, pos + 12 * i))

    def _read_bitmaps(self):
        fmt, pos, e = self._table(PCF_BITMAPS)
        (n,) = struct.unpack_from(e + "i", self.data, pos)
        pos += 4
        offsets = struct.unpack_from(e + "%di" % n, self.data, pos)
        pos += 4 * n + 16
        pad = 1 << (fmt & 3)
        unit = 1 << ((fmt >> 4) & 3)
        msb_bits = bool(fmt & 8)
        msb_bytes = bool(fmt & 4)
        self.glyphs = []
        for i in range(n):
            lsb, rsb, width, ascent, descent = self.metrics[i][:5]
            w = rsb - lsb
            h = ascent + descent
            stride = ((w + 7) // 8 + pad - 1) // pad * pad
            rows = []
            for r in range(h):
                raw = bytearray(self.data[pos + offsets[i] + r * stride: pos + offsets[i] + (r + 1) * stride])
                if msb_bits != msb_bytes and unit > 1:
                    for k in range(0, len(raw), unit):
                        raw[k:k + unit] = raw[k:k + unit][::-1]
                row = []
                for c in range(w):
                    byte = raw[c // 8]
                    bit = (byte >> (7 - c % 8)) & 1 if msb_bits else (byte >> (c % 8)) & 1
                    row.append(bit)
                rows.append(row)
            self.glyphs.append(Glyph(lsb, rsb, width, ascent, descent, rows))

    def _read_encodings(self):
        fmt, pos, e = self._table(PCF_BDF_ENCODINGS)
        min2, max2, min1, max1, default = struct.unpack_from(e + "hhhhh", self.data, pos)
        pos += 10
        n = (max2 - min2 + 1) * (max1 - min1 + 1)
        idx = struct.unpack_from(e + "%dH" % n, self.data, pos)
        self.encoding = {}
        for b1 in range(min1, max1 + 1):
            for b2 in range(min2, max2 + 1):
                g = idx[(b1 - min1) * (max2 - min2 + 1) + (b2 - min2)]
                if g != 0xFFFF:
                    self.encoding[(b1 << 8) | b2] = g

    def cell(self, code):
        """The glyph of a code point drawn in the font's cell: (ascent + descent) rows of dots,
        columns from the origin; None when the font has no glyph for it."""
        g = self.encoding.get(code)
        if g is None:
            return None
        glyph = self.glyphs[g]
        height = self.font_ascent + self.font_descent
        width = max(glyph.width, glyph.rsb)
        out = [[0] * width for _ in range(height)]
        top = self.font_ascent - glyph.ascent
        for r, row in enumerate(glyph.rows):
            for c, bit in enumerate(row):
                y, x = top + r, glyph.lsb + c
                if bit and 0 <= y < height and 0 <= x < width:
                    out[y][x] = 1
        return out
