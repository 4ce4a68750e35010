#!/usr/bin/env python3
"""Writes the run-time data folder data/: the language files and list files of the four
languages, the animation previews, the start picture and the logo, and data/files.cmake, the
list of shipped files that the build copies. Standard library only; the output is the same on
every run, so the committed files can be checked with `make-data.py --check`.

Usage: scripts/make-data.py [--check]
"""

import re
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import data_texts as T  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))

# ------------------------------------------------------------------------------------------------
# Text files
# ------------------------------------------------------------------------------------------------


def ini_value(text):
    # The profile reader drops blanks around a value; a value that must keep them goes in quotes.
    if text != text.strip() or (len(text) >= 2 and text[0] == text[-1] and text[0] in "\"'"):
        return '"' + text + '"'
    return text


def language_ini(column):
    lines = ["[VCL]"]
    lines += [f"{row[0]}={ini_value(row[column])}" for row in T.VCL]
    lines += ["", "[Message]"]
    lines += [f"{row[0]}={ini_value(row[column])}" for row in T.MESSAGES]
    lines += ["", "[NewMessage]"]
    lines += [f"{row[0]}={ini_value(row[column])}" for row in T.NEW_MESSAGES]
    lines += ["", "[FileMessage]"]
    lines += [f"{row[0]}={ini_value(row[column])}" for row in T.FILE_MESSAGES]
    lines += ["", "[NoticeMessage]"]
    lines += [f"{row[0]}={ini_value(row[column])}" for row in T.NOTICE_MESSAGES]
    text = "\r\n".join(lines) + "\r\n"
    # UTF-16LE with its byte-order mark: the one encoding in which the Windows profile reader
    # takes the accented letters of all four languages.
    return b"\xff\xfe" + text.encode("utf-16-le")


def list_file(lines):
    # UTF-8 with its byte-order mark, CR LF after every line.
    return b"\xef\xbb\xbf" + "".join(line + "\r\n" for line in lines).encode("utf-8")


def animation_lines(column):
    lines = []
    for number, param, names in T.ANIMATIONS:
        lines.append(f"{names[column]},{number},1,{param},1")
    number, param, names = T.UPGRADE_SLOT
    lines.append(f"{names[column]},{number},1,{param},0")
    return lines


def check_texts():
    keys = [row[0] for row in T.VCL]
    dup = {k for k in keys if keys.count(k) > 1}
    assert not dup, f"duplicate keys: {sorted(dup)}"
    for rows in (T.VCL, T.MESSAGES, T.NEW_MESSAGES, T.FILE_MESSAGES, T.NOTICE_MESSAGES):
        for row in rows:
            assert len(row) == 5, row
            assert all("\n" not in v and "\r" not in v for v in row[1:]), row
    assert len(T.MESSAGES) == 17
    # Each translation of a file error or a notice names the same things as the English text.
    for row in T.FILE_MESSAGES + T.NOTICE_MESSAGES:
        marks = sorted(re.findall(r"%[1-9]", row[1]))
        assert all(sorted(re.findall(r"%[1-9]", v)) == marks for v in row[2:]), row
    for _, _, names in T.ANIMATIONS + [T.UPGRADE_SLOT]:
        assert all("," not in n for n in names), names
    assert len(T.ANIMATIONS) + 1 >= 25


# ------------------------------------------------------------------------------------------------
# Pictures
# ------------------------------------------------------------------------------------------------


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.bits = 0

    def write(self, code, size):
        self.acc |= code << self.bits
        self.bits += size
        while self.bits >= 8:
            self.out.append(self.acc & 0xFF)
            self.acc >>= 8
            self.bits -= 8

    def finish(self):
        if self.bits:
            self.out.append(self.acc & 0xFF)
        return bytes(self.out)


def lzw(indices, min_size):
    """GIF variable-width LZW of a sequence of colour indices."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out = BitWriter()

    def reset():
        # Entries are keyed by (code of the prefix, next index).
        return {}, end + 1, min_size + 1

    table, next_code, size = reset()
    out.write(clear, size)
    prefix = indices[0]
    for k in indices[1:]:
        grown = table.get((prefix, k))
        if grown is not None:
            prefix = grown
            continue
        out.write(prefix, size)
        if next_code < 4096:
            table[(prefix, k)] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            out.write(clear, size)
            table, next_code, size = reset()
        prefix = k
    out.write(prefix, size)
    out.write(end, size)
    return out.finish()


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def gif(width, height, palette, frames, delay_cs):
    """An animated GIF that loops for ever; frames are lists of palette indices, row by row."""
    bits = max(2, (len(palette) - 1).bit_length())
    colours = list(palette) + [(0, 0, 0)] * ((1 << bits) - len(palette))
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", width, height, 0x80 | ((bits - 1) << 4) | (bits - 1), 0, 0)
    for r, g, b in colours:
        out += bytes((r, g, b))
    out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for pixels in frames:
        assert len(pixels) == width * height
        out += b"\x21\xf9\x04" + struct.pack("<BHBB", 0x04, delay_cs, 0, 0)  # keep, delay
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        out.append(bits)
        out += sub_blocks(lzw(pixels, bits))
    out += b"\x3b"
    return bytes(out)


def png(width, height, rgba_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


# --- The cross of the previews -------------------------------------------------------------------
# 24 x 24 dots (module width 8), the cross being the middle third of rows and of columns; each
# dot is a 3 x 3 square on a 4-pixel pitch, which fills the 96 x 96 preview.
GRID = 24
PITCH = 4
BLACK, UNLIT, LIT = 0, 1, 2
CENTRE = (GRID - 1) / 2


def in_cross(x, y):
    return 8 <= x < 16 or 8 <= y < 16


def dot_picture(lit):
    size = GRID * PITCH
    pixels = [BLACK] * (size * size)
    for y in range(GRID):
        for x in range(GRID):
            if not in_cross(x, y):
                continue
            colour = LIT if lit(x, y) else UNLIT
            for py in range(y * PITCH, y * PITCH + PITCH - 1):
                row = py * size
                for px in range(x * PITCH, x * PITCH + PITCH - 1):
                    pixels[row + px] = colour
    return pixels


def noise(*values):
    h = 2166136261
    for v in values:
        h = ((h ^ (v & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
    return h / 0xFFFFFFFF


def outline():
    """The border dots of the cross in order round the shape, starting top left of the top arm."""
    path = []
    corners = [(8, 0), (15, 0), (15, 8), (23, 8), (23, 15), (15, 15), (15, 23), (8, 23), (8, 15), (0, 15), (0, 8), (8, 8)]
    for (x0, y0), (x1, y1) in zip(corners, corners[1:] + corners[:1]):
        steps = max(abs(x1 - x0), abs(y1 - y0))
        for s in range(steps):
            path.append((x0 + (x1 - x0) * s // steps, y0 + (y1 - y0) * s // steps))
    return path


OUTLINE = outline()
OUTLINE_INDEX = {p: i for i, p in enumerate(OUTLINE)}


def pattern(number, t, frames):
    """The lit test of frame t (of `frames`) of animation `number`."""
    phase = t / frames

    def polar(x, y):
        dx, dy = x - CENTRE, y - CENTRE
        return math.hypot(dx, dy), math.atan2(dy, dx)

    def reach(x, y):
        return max(abs(x - CENTRE), abs(y - CENTRE))

    if number == 1:  # four arms of light turning round the centre
        return lambda x, y: (math.degrees(polar(x, y)[1]) - 90 * phase) % 90 < 22
    if number == 2:  # the cross beats: a fast swell, a pause
        size = [3, 7, 11, 12, 9, 6, 4, 3][t % 8]
        return lambda x, y: reach(x, y) < size
    if number == 3:
        return lambda x, y: reach(x, y) < 12 * (t + 1) / frames
    if number == 4:
        return lambda x, y: reach(x, y) < 12 * (frames - t) / frames
    if number in (5, 6):  # drops falling / bubbles rising, one stream per column
        def drop(x, y):
            offset = int(noise(number, x) * GRID)
            pos = (y + offset + (-1 if number == 5 else 1) * t * 2) % 12
            return pos < 2
        return drop
    if number == 7:
        return lambda x, y: (polar(x, y)[0] * 0.6 + math.degrees(polar(x, y)[1]) / 60 - 6 * phase) % 3 < 1.2
    if number == 8:
        return lambda x, y: (x // 4 + y // 4 + t) % 2 == 0
    if number == 9:  # a beam sweeping round with a fading tail
        return lambda x, y: (math.degrees(polar(x, y)[1]) - 360 * phase) % 360 > 300
    if number == 10:  # a snake running round the border
        head = t * len(OUTLINE) // frames
        return lambda x, y: (x, y) in OUTLINE_INDEX and (head - OUTLINE_INDEX[(x, y)]) % len(OUTLINE) < 10
    if number == 11:
        return lambda x, y: noise(11, x, y, t) < 0.12
    if number == 12:  # a sine wave along the arms
        return lambda x, y: abs(y - CENTRE - 5 * math.sin(x / 3.0 + 2 * math.pi * phase)) < 1.5
    if number == 13:
        return lambda x, y: ((y + t) // 2) % 2 == 0
    if number == 14:
        return lambda x, y: ((x + t) // 2) % 2 == 0
    if number == 15:
        return lambda x, y: ((x + y + t) // 2) % 2 == 0
    if number == 16:  # dashes running round the border
        return lambda x, y: (x, y) in OUTLINE_INDEX and (OUTLINE_INDEX[(x, y)] + t) % 6 < 3
    if number == 17:
        return lambda x, y: y >= GRID - GRID * (t + 1) / frames
    if number == 18:
        return lambda x, y: y < GRID * (t + 1) / frames
    if number == 19:
        return lambda x, y: t % 2 == 0
    if number == 20:  # crosses growing out of the centre, one after another
        return lambda x, y: (reach(x, y) - t) % 4 < 2
    if number == 21:  # arrows running out along the four arms
        def arrow(x, y):
            along = reach(x, y)
            across = min(abs(x - CENTRE), abs(y - CENTRE))
            return (along - across - t) % 6 < 1.5
        return arrow
    if number == 22:  # a ball bouncing up and down the upright
        height = abs(math.sin(math.pi * phase)) * (GRID - 4)
        top = GRID - 3 - height
        return lambda x, y: 10 <= x <= 13 and top <= y <= top + 3
    if number == 23:  # a burst opening from the centre
        radius = 14 * phase
        return lambda x, y: abs(polar(x, y)[0] - radius) < 1.2 and noise(23, x, y) < 0.7
    if number == 24:  # the curtain opens from the middle and closes again
        gap = 12 * (1 - abs(1 - 2 * phase))
        return lambda x, y: abs(x - CENTRE) > gap
    raise ValueError(number)


def preview(number, param, colour):
    frames = max(2, param // 4)
    pictures = [dot_picture(pattern(number, t, frames)) for t in range(frames)]
    palette = [(0, 0, 0), (40, 40, 40), colour]
    return gif(GRID * PITCH, GRID * PITCH, palette, pictures, 10)


# --- Dot-matrix lettering for the start picture and the logo --------------------------------------
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    " ": ["00000"] * 7,
}


def text_dots(text):
    """The lit dots (column, row) of a text in the 5 x 7 font, one blank column between letters."""
    dots = []
    for i, ch in enumerate(text):
        for r, row in enumerate(FONT[ch]):
            for c, bit in enumerate(row):
                if bit == "1":
                    dots.append((i * 6 + c, r))
    return dots, len(text) * 6 - 1


def start_picture():
    """618 x 206: a cross turning its star on the left, the name in lights on the right."""
    width, height = 618, 206
    palette = [(0, 0, 0), (40, 40, 40), (0, 255, 0), (0, 110, 0), (255, 255, 255)]
    title, title_cols = text_dots("ORVELLE")
    sub, sub_cols = text_dots("LED CROSS PROGRAMMING")
    frames = []
    count = 16
    for t in range(count):
        pixels = [0] * (width * height)

        def square(x0, y0, size, colour):
            for py in range(y0, y0 + size):
                pixels[py * width + x0:py * width + x0 + size] = [colour] * size

        cross = dot_picture(pattern(1, t, count))
        for y in range(96):
            for x in range(96):
                if cross[y * 96 + x]:
                    pixels[(55 + y) * width + 30 + x] = cross[y * 96 + x]
        # The title lights up letter by letter behind a moving highlight.
        sweep = (t / count) * (title_cols + 12) - 6
        for c, r in title:
            colour = 4 if abs(c - sweep) < 3 else 2
            square(160 + c * 10, 45 + r * 10, 8, colour)
        for c, r in sub:
            square(160 + c * 3, 140 + r * 3, 2, 3)
        frames.append(pixels)
    return gif(width, height, palette, frames, 12)


def logo():
    """177 x 48, transparent: the name in green dots."""
    width, height = 177, 48
    rows = [[0, 0, 0, 0] * width for _ in range(height)]
    dots, cols = text_dots("ORVELLE")
    pitch = 4
    left = (width - (cols * pitch - 1)) // 2
    top = (height - (7 * pitch - 1)) // 2
    for c, r in dots:
        for py in range(top + r * pitch, top + r * pitch + pitch - 1):
            for px in range(left + c * pitch, left + c * pitch + pitch - 1):
                rows[py][px * 4:px * 4 + 4] = [0, 160, 0, 255]
    return png(width, height, rows)


# --- Icons and pictures of the windows ------------------------------------------------------------


class Canvas:
    """An RGBA picture with the few drawing operations the icons need."""

    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.px = [list(colour) for _ in range(width * height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y * self.width + x] = list(colour)

    def rect(self, x0, y0, x1, y1, colour):
        """Fills x0 <= x < x1, y0 <= y < y1."""
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.px[y * self.width + x] = list(colour)

    def disc(self, cx, cy, r, colour):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for s in range(steps + 1):
            self.disc(x0 + (x1 - x0) * s / steps, y0 + (y1 - y0) * s / steps, width / 2, colour)

    def polygon(self, points, colour):
        """Fills a polygon (even-odd rule, sampled at pixel centres)."""
        for y in range(self.height):
            yc = y + 0.5
            xs = []
            for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(math.ceil(a - 0.5)), int(math.floor(b - 0.5)) + 1):
                    self.put(x, y, colour)

    def png(self):
        rows = [sum(self.px[y * self.width:(y + 1) * self.width], []) for y in range(self.height)]
        return png(self.width, self.height, rows)


RED = (200, 30, 30, 255)
DARK = (60, 60, 60, 255)
GREEN_ICON = (20, 150, 20, 255)
GREY = (170, 170, 170, 255)


def icon_delete(size, colour=RED):
    c = Canvas(size, size)
    m = size * 0.25
    c.line(m, m, size - m, size - m, size / 7, colour)
    c.line(size - m, m, m, size - m, size / 7, colour)
    return c


def icon_arrow(size, up):
    c = Canvas(size, size)
    mid = size / 2
    head = [(mid, 3), (size - 4, mid), (4, mid)]
    if not up:
        head = [(x, size - y) for x, y in head]
    c.polygon(head, GREEN_ICON)
    top, bottom = (mid - 1, size - 3) if up else (3, mid + 1)
    c.rect(int(mid - size / 8), int(top), int(mid + size / 8 + 0.5), int(bottom), GREEN_ICON)
    return c


def icon_delete_all(size):
    c = Canvas(size, size)
    for k, y in enumerate((5, 10, 15)):
        c.rect(3, y, size - 9, y + 3, DARK)
    small = icon_delete(12)
    for y in range(12):
        for x in range(12):
            if small.px[y * 12 + x][3]:
                c.put(size - 12 + x, size - 12 + y, small.px[y * 12 + x])
    return c


def icon_colour(colour):
    """The picture of a colour button: a small cross of dots in that colour on black."""
    c = Canvas(20, 20, (0, 0, 0, 255))
    for y in range(6):
        for x in range(6):
            if 2 <= x < 4 or 2 <= y < 4:
                c.rect(1 + x * 3, 1 + y * 3, 3 + x * 3, 3 + y * 3, colour)
    return c


def icon_brightness(level, chosen):
    """55 x 40: a lamp with as many rays as the level is high; coloured when chosen."""
    c = Canvas(55, 40)
    lamp = (255, 200, 0, 255) if chosen else GREY
    ray = (230, 150, 0, 255) if chosen else (200, 200, 200, 255)
    c.disc(27.5, 20, 7, lamp)
    rays = [0, 4, 8, 12][level]
    for k in range(rays):
        a = 2 * math.pi * k / max(rays, 1) - math.pi / 2
        c.line(27.5 + 10 * math.cos(a), 20 + 10 * math.sin(a), 27.5 + 16 * math.cos(a), 20 + 16 * math.sin(a), 2.2, ray)
    if chosen:
        c.rect(0, 38, 55, 40, GREEN_ICON)
    return c


def icon_check(size):
    c = Canvas(size, size)
    c.line(size * 0.2, size * 0.55, size * 0.42, size * 0.78, size / 6, GREEN_ICON)
    c.line(size * 0.42, size * 0.78, size * 0.82, size * 0.25, size / 6, GREEN_ICON)
    return c


def icon_resend(size):
    c = Canvas(size, size)
    blue = (30, 90, 200, 255)
    r = size * 0.32
    for k in range(40):
        a = math.radians(40 + k * 7)
        c.disc(size / 2 + r * math.cos(a), size / 2 + r * math.sin(a), size / 14, blue)
    a = math.radians(40)
    tip = (size / 2 + r * math.cos(a), size / 2 + r * math.sin(a))
    c.polygon([(tip[0] - 4, tip[1] - 1), (tip[0] + 4, tip[1] - 1), (tip[0], tip[1] + 4)], blue)
    return c


def preview_background():
    """720 x 397: a shop front at dusk with the bracket from which the cross hangs."""
    w, h = 720, 397
    c = Canvas(w, h, (255, 255, 255, 255))
    for y in range(h):
        k = y / h
        c.rect(0, y, w, y + 1, (int(20 + 40 * k), int(30 + 50 * k), int(70 + 80 * k), 255))
    c.rect(0, 120, w, h, (120, 110, 100, 255))  # the facade
    for x in range(40, w - 40, 110):  # upper windows, lit
        c.rect(x, 150, x + 60, 210, (250, 220, 120, 255))
        c.rect(x + 28, 150, x + 32, 210, (120, 110, 100, 255))
    c.rect(0, 300, w, h, (70, 65, 60, 255))  # shop front
    c.rect(60, 315, 260, h, (180, 210, 220, 255))
    c.rect(460, 315, 660, h, (180, 210, 220, 255))
    c.rect(300, 225, 420, 231, (40, 40, 40, 255))  # bracket arm above the cross
    c.rect(357, 225, 363, 240, (40, 40, 40, 255))
    return c


def app_icon():
    """64 x 64: the program's window icon, a green dot cross on a dark tile."""
    c = Canvas(64, 64)
    c.rect(2, 2, 62, 62, (25, 25, 25, 255))
    for y in range(12):
        for x in range(12):
            if 4 <= x < 8 or 4 <= y < 8:
                c.disc(5 + x * 4.5 + 1.75, 5 + y * 4.5 + 1.75, 1.9, (0, 230, 0, 255))
    return c


def window_pictures():
    files = {
        "images/AppIcon.png": app_icon().png(),
        "images/Buttons/Delete.png": icon_delete(24).png(),
        "images/Buttons/MoveUp.png": icon_arrow(24, True).png(),
        "images/Buttons/MoveDown.png": icon_arrow(24, False).png(),
        "images/Buttons/DeleteAll.png": icon_delete_all(24).png(),
        "images/Colours/Green.png": icon_colour((0, 255, 0, 255)).png(),
        "images/Colours/White.png": icon_colour((255, 255, 255, 255)).png(),
        "images/Register/NotRegistered.png": icon_delete(16).png(),
        "images/Register/Registered.png": icon_check(16).png(),
        "images/Register/Resend.png": icon_resend(16).png(),
        "images/Register/Delete.png": icon_delete(16, DARK).png(),
        "images/PreviewBackground.png": preview_background().png(),
    }
    for level in range(4):
        files[f"images/Brightness/Level{level}On.png"] = icon_brightness(level, True).png()
        files[f"images/Brightness/Level{level}Off.png"] = icon_brightness(level, False).png()
    return files


# ------------------------------------------------------------------------------------------------
# Output
# ------------------------------------------------------------------------------------------------


def build():
    check_texts()
    files = {}
    for column, lang in enumerate(T.LANGUAGES, start=1):
        folder = f"language/{lang}"
        files[f"{folder}/{lang}.ini"] = language_ini(column)
        files[f"{folder}/Animation.txt"] = list_file(animation_lines(column - 1))
        files[f"{folder}/Time.txt"] = list_file([s[column - 1] for s in T.SHOW_STYLES])
        files[f"{folder}/Temp.txt"] = list_file([s[column - 1] for s in T.SHOW_STYLES])
        files[f"{folder}/Text1.txt"] = list_file([s[column - 1] for s in T.SHOW_STYLES[:T.TEXT_STYLE_COUNT]])
    for number, param, _ in T.ANIMATIONS:
        files[f"videos/Animation/Green/{number}.gif"] = preview(number, param, (0, 255, 0))
        files[f"videos/Animation/White/{number}.gif"] = preview(number, param, (255, 255, 255))
    files["images/Start.gif"] = start_picture()
    files["images/Logo.png"] = logo()
    files.update(window_pictures())
    manifest = ["# The shipped run-time files, relative to this folder. Written by scripts/make-data.py.",
                "set(ORVELLE_DATA_FILES"]
    manifest += [f"    {name}" for name in sorted(files)]
    manifest += [")", ""]
    files["files.cmake"] = "\n".join(manifest).encode("ascii")
    return files


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for name, data in sorted(build().items()):
        path = os.path.join(ROOT, *name.split("/"))
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        stale.append(name)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    if check and stale:
        print("out of date: " + ", ".join(stale))
        return 1
    print(("checked" if check else "written") + f", {len(stale)} file(s) changed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
