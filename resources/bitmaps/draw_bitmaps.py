#!/usr/bin/env python3
"""Draws the program's bitmaps as PNG files (standard library only).

    draw_bitmaps.py [DIR]          write the PNGs into DIR (default: beside this script)
    draw_bitmaps.py --check [DIR]  exit 1 when a PNG in DIR differs from what this draws

The LEDs are 16-colour palette images without anti-aliasing: their corners are
exactly light grey (192, 192, 192), so a mask of the colour of pixel (0, 0)
makes all of the background, and nothing of the LED, transparent.
"""

import math
import struct
import sys
import zlib
from pathlib import Path

# ---------------------------------------------------------------- PNG output


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(width, height, colour_type, bit_depth, rows, palette=None):
    """rows: one bytes object per row, already packed for the colour type."""
    raw = b"".join(b"\x00" + row for row in rows)
    out = b"\x89PNG\r\n\x1a\n"
    out += png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0))
    if palette is not None:
        out += png_chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    out += png_chunk(b"IDAT", zlib.compress(raw, 9))
    out += png_chunk(b"IEND", b"")
    return out


class Canvas:
    """A floating-point RGBA picture with anti-aliased painting by coverage."""

    def __init__(self, width, height, colour=(0, 0, 0), alpha=1.0):
        self.width = width
        self.height = height
        self.pixels = [[(float(colour[0]), float(colour[1]), float(colour[2]), alpha)
                        for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, colour, coverage):
        if coverage <= 0.0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        coverage = min(coverage, 1.0)
        r, g, b, a = self.pixels[y][x]
        out_a = coverage + a * (1.0 - coverage)
        if out_a <= 0.0:
            return

        def mix(c, d):
            return (c * coverage + d * a * (1.0 - coverage)) / out_a

        self.pixels[y][x] = (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), out_a)

    def paint(self, bounds, colour, coverage_at):
        """coverage_at(px, py) for pixel centres inside bounds (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = bounds
        for y in range(max(0, int(math.floor(y0))), min(self.height, int(math.ceil(y1)) + 1)):
            for x in range(max(0, int(math.floor(x0))), min(self.width, int(math.ceil(x1)) + 1)):
                c = coverage_at(x + 0.5, y + 0.5)
                if callable(colour):
                    self.blend(x, y, colour(x + 0.5, y + 0.5), c)
                else:
                    self.blend(x, y, colour, c)

    def rgb_rows(self):
        return [bytes(min(255, max(0, int(round(channel)))) for p in row for channel in p[:3])
                for row in self.pixels]

    def rgba_rows(self):
        return [bytes(min(255, max(0, int(round(v)))) for p in row
                      for v in (p[0], p[1], p[2], p[3] * 255.0)) for row in self.pixels]


def edge(distance_inside):
    """Coverage of a pixel whose centre lies distance_inside within a shape's edge."""
    return max(0.0, min(1.0, distance_inside + 0.5))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0.0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def paint_polyline(canvas, points, width, colour):
    """One stroke: each pixel takes the coverage of its nearest segment, so
    the joints of a stroke are not painted twice."""
    half = width / 2.0
    segments = list(zip(points, points[1:])) or [(points[0], points[0])]
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    bounds = (min(xs) - half - 1, min(ys) - half - 1, max(xs) + half + 1, max(ys) + half + 1)
    canvas.paint(bounds, colour, lambda x, y: edge(half - min(segment_distance(x, y, *a, *b)
                                                              for a, b in segments)))


def paint_circle(canvas, cx, cy, radius, colour):
    canvas.paint((cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1), colour,
                 lambda x, y: edge(radius - math.hypot(x - cx, y - cy)))


def paint_ring(canvas, cx, cy, radius, width, colour, start=0.0, end=2 * math.pi):
    """An arc of a ring between the angles start and end (radians, clockwise from east)."""
    half = width / 2.0

    def coverage(x, y):
        angle = math.atan2(y - cy, x - cx) % (2 * math.pi)
        if not (start <= angle <= end or start <= angle + 2 * math.pi <= end):
            return 0.0
        return edge(half - abs(math.hypot(x - cx, y - cy) - radius))

    r = radius + half + 1
    canvas.paint((cx - r, cy - r, cx + r, cy + r), colour, coverage)


def rounded_rect_inside(x, y, x0, y0, x1, y1, radius):
    """Signed distance inside a rounded rectangle (positive inside)."""
    qx = max(x0 + radius - x, x - (x1 - radius), 0.0)
    qy = max(y0 + radius - y, y - (y1 - radius), 0.0)
    if qx > 0.0 and qy > 0.0:
        return radius - math.hypot(qx, qy)
    return min(x - x0, x1 - x, y - y0, y1 - y)


def paint_rounded_rect(canvas, x0, y0, x1, y1, radius, colour):
    canvas.paint((x0 - 1, y0 - 1, x1 + 1, y1 + 1), colour,
                 lambda x, y: edge(rounded_rect_inside(x, y, x0, y0, x1, y1, radius)))


def gradient(stops, position):
    """Colour at position 0..1 along a list of (position, colour) stops."""
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if position <= p1:
            t = 0.0 if p1 == p0 else max(0.0, (position - p0) / (p1 - p0))
            return tuple(a + (b - a) * t for a, b in zip(c0, c1))
    return stops[-1][1]


# ---------------------------------------------------------------- stroke font
# Capitals, digits and a little punctuation as polylines on a 4 x 6 grid
# (y downwards, the baseline at 6). A single point is a dot.

O_SHAPE = [(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]
GLYPHS = {
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.7, 4), (3.3, 4)]],
    "B": [[(0, 3), (0, 0), (2.8, 0), (3.7, 0.8), (3.7, 2.2), (2.8, 3), (0, 3), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3)]],
    "C": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    "D": [[(0, 0), (0, 6), (2.4, 6), (4, 4.4), (4, 1.6), (2.4, 0), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "G": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.4), (2.4, 3.4)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(1, 0), (3, 0)], [(2, 0), (2, 6)], [(1, 6), (3, 6)]],
    "J": [[(4, 0), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 4)], [(1.4, 2.9), (4, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "M": [[(0, 6), (0, 0), (2, 3.6), (4, 0), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [O_SHAPE],
    "P": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]],
    "Q": [O_SHAPE, [(2.4, 4.4), (4, 6.2)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
    "W": [[(0, 0), (1, 6), (2, 2.4), (3, 6), (4, 0)]],
    "X": [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
    "Y": [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]],
    "Z": [[(0, 0), (4, 0), (0, 6), (4, 6)]],
    "0": [O_SHAPE],
    "1": [[(1, 1), (2, 0), (2, 6)], [(1, 6), (3, 6)]],
    "2": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (0, 6), (4, 6)]],
    "3": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (1.5, 3)], [(3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "4": [[(3, 6), (3, 0), (0, 4), (4, 4)]],
    "5": [[(4, 0), (0, 0), (0, 3), (3, 3), (4, 4), (4, 5), (3, 6), (0, 6)]],
    "6": [[(3.5, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)]],
    "7": [[(0, 0), (4, 0), (1.5, 6)]],
    "8": [[(1, 3), (0, 2), (0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (1, 3), (0, 4), (0, 5), (1, 6), (3, 6),
           (4, 5), (4, 4), (3, 3)]],
    "9": [[(0.5, 6), (3, 6), (4, 5), (4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (4, 3)]],
    ".": [[(2, 6)]],
    ",": [[(2, 5.6), (1.4, 7)]],
    "-": [[(1, 3.4), (3, 3.4)]],
    ":": [[(2, 2)], [(2, 6)]],
    "/": [[(0.5, 6), (3.5, 0)]],
    "+": [[(2, 1.6), (2, 4.8)], [(0.4, 3.2), (3.6, 3.2)]],
    " ": [],
}
ADVANCE = 5.6  # grid units from one letter to the next


def text_width(text, size):
    """Width in pixels of text whose capitals are size pixels high."""
    unit = size / 6.0
    return (len(text) * ADVANCE - (ADVANCE - 4)) * unit if text else 0.0


def paint_text(canvas, text, x, baseline, size, colour, weight=None):
    unit = size / 6.0
    width = weight if weight is not None else max(1.0, size / 7.0)
    for index, char in enumerate(text.upper()):
        left = x + index * ADVANCE * unit
        for stroke in GLYPHS[char]:
            points = [(left + gx * unit, baseline - size + gy * unit) for gx, gy in stroke]
            paint_polyline(canvas, points, width, colour)


def paint_text_centred(canvas, text, centre_x, baseline, size, colour, weight=None):
    paint_text(canvas, text, centre_x - text_width(text, size) / 2.0, baseline, size, colour, weight)


# ---------------------------------------------------------------- the bitmaps

LED_BACKGROUND = (192, 192, 192)
LED_FILLS = {  # bitmap id -> fill colour
    136: (0, 128, 0),
    137: (0, 255, 0),
    138: (255, 0, 0),
    139: (255, 255, 0),
}


def draw_led(fill):
    """16 x 16, 4-bit palette: outline, fill, highlight on the grey background."""
    palette = [LED_BACKGROUND, (0, 0, 0), fill, (255, 255, 255)]
    rows = []
    for y in range(16):
        indices = []
        for x in range(16):
            d = math.hypot(x + 0.5 - 8.0, y + 0.5 - 8.0)
            if d > 7.6:
                index = 0
            elif d > 6.3:
                index = 1
            elif (x, y) in ((4, 4), (5, 4), (4, 5), (5, 5), (6, 4), (4, 6)):
                index = 3
            else:
                index = 2
            indices.append(index)
        rows.append(bytes((indices[i] << 4) | indices[i + 1] for i in range(0, 16, 2)))
    return png_bytes(16, 16, 3, 4, rows, palette)


BANNER_SIZE = (1466, 38)  # 733 x 19 dialog units at two pixels per unit
FORM_WIDTH = 980          # the main form's 490 dialog units at the same scale


def draw_banner():
    width, height = BANNER_SIZE
    stops = [(0.0, (12, 42, 92)), (0.45, (22, 86, 150)), (1.0, (40, 130, 170))]
    canvas = Canvas(width, height)
    canvas.paint((0, 0, width, height), lambda x, y: gradient(stops, x / width), lambda x, y: 1.0)
    canvas.paint((0, height - 3, width, height), (120, 190, 90), lambda x, y: 1.0)
    paint_circle(canvas, 19, 17.5, 9.5, (120, 190, 90))
    paint_circle(canvas, 19, 17.5, 5.0, (12, 42, 92))
    paint_text(canvas, "TEP CONFIGURATION", 40, 26, 18, (255, 255, 255), 2.6)
    maker = "QUILLON INDUSTRIES"
    paint_text(canvas, maker, FORM_WIDTH - 16 - text_width(maker, 12), 24, 12, (200, 225, 245), 1.7)
    return png_bytes(width, height, 2, 8, canvas.rgb_rows())


MAKER_SIZE = (337, 260)


def draw_maker_picture():
    width, height = MAKER_SIZE
    canvas = Canvas(width, height)
    sky = [(0.0, (230, 238, 246)), (1.0, (196, 214, 232))]
    canvas.paint((0, 0, width, height), lambda x, y: gradient(sky, y / height), lambda x, y: 1.0)
    canvas.paint((0, 0, width, 54), lambda x, y: gradient([(0.0, (12, 42, 92)), (1.0, (30, 100, 160))], x / width),
                 lambda x, y: 1.0)
    canvas.paint((0, 54, width, 57), (120, 190, 90), lambda x, y: 1.0)

    # The emblem: a dial with its pointer, as on the module's display.
    cx, cy = 52, 122
    paint_circle(canvas, cx, cy, 34, (255, 255, 255))
    paint_ring(canvas, cx, cy, 34, 3, (12, 42, 92))
    paint_ring(canvas, cx, cy, 25, 5, (120, 190, 90), math.radians(150), math.radians(390))
    paint_polyline(canvas, [(cx, cy), (cx + 19, cy - 14)], 3.2, (190, 30, 30))
    paint_circle(canvas, cx, cy, 4, (12, 42, 92))

    paint_text_centred(canvas, "QUILLON", width / 2, 25, 16, (255, 255, 255), 2.4)
    paint_text_centred(canvas, "INDUSTRIES", width / 2, 46, 12, (200, 225, 245), 1.8)
    lines = ["TEP FIELD MODULES", "FOR HART INSTRUMENTS", "", "ANALOG OUTPUTS", "ALARM RELAYS", "MODBUS"]
    for index, line in enumerate(lines):
        if line:
            paint_text(canvas, line, 104, 96 + index * 17, 9, (12, 42, 92), 1.5)
    paint_text(canvas, "TEP CONFIGURATION", 16, 206, 10, (22, 86, 150), 1.6)
    paint_text(canvas, "UPLOAD - EDIT - DOWNLOAD - MONITOR", 16, 224, 7, (60, 80, 110), 1.2)
    return png_bytes(width, height, 2, 8, canvas.rgb_rows())


def draw_icon(size):
    """The application icon: the dial emblem on a rounded blue tile, with alpha."""
    canvas = Canvas(size, size, alpha=0.0)
    s = size / 32.0
    tile = [(0.0, (30, 100, 160)), (1.0, (12, 42, 92))]
    canvas.paint((0, 0, size, size), lambda x, y: gradient(tile, y / size),
                 lambda x, y: edge(rounded_rect_inside(x, y, 1 * s, 1 * s, 31 * s, 31 * s, 6 * s)))
    cx, cy = 16 * s, 17 * s
    paint_circle(canvas, cx, cy, 11 * s, (255, 255, 255))
    paint_ring(canvas, cx, cy, 8 * s, max(1.0, 2.4 * s), (120, 190, 90), math.radians(150), math.radians(390))
    paint_polyline(canvas, [(cx, cy), (cx + 6.5 * s, cy - 5 * s)], max(1.2, 1.8 * s), (190, 30, 30))
    paint_circle(canvas, cx, cy, max(1.0, 1.8 * s), (12, 42, 92))
    return png_bytes(size, size, 6, 8, canvas.rgba_rows())


def all_bitmaps():
    files = {f"led_{bitmap_id}.png": draw_led(fill) for bitmap_id, fill in LED_FILLS.items()}
    files["banner_164.png"] = draw_banner()
    files["maker_160.png"] = draw_maker_picture()
    for size in (16, 32, 48):
        files[f"icon_128_{size}.png"] = draw_icon(size)
    return files


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    folder = Path(args[0]) if args else Path(__file__).resolve().parent
    stale = []
    for name, data in all_bitmaps().items():
        path = folder / name
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(name)
        else:
            path.write_bytes(data)
    if stale:
        print("out of date (run draw_bitmaps.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
