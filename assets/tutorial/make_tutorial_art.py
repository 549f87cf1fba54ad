#!/usr/bin/env python3
"""Writes the tutorial's art next to this script (python3 standard library only).

The sample picture is a real picture of the shipped catalogue, drawn cell by cell the
way the game shows it: open cells in the light grey of their colour with a faint grid,
painted cells in their colour. picture0.png is the picture untouched; picture1.png to
picture3.png follow the tutorial's three taps: the bucket fills the 4-connected region
of cell 1, then of cell 2, and the bomb paints the 7 x 7 square around cell 3;
picture4.png is the picture finished, shown by the congratulation.
ring.png is the highlight ring, spotlight.png the overlay's round hole.

Usage: make_tutorial_art.py [TINFOLD_TOOL]   (default: build/dev/tinfold-tool)
The output is the same on every run, so the committed files can be regenerated.
"""

import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib

PICTURE = "frog"
# Cells (x, y) of the three taps, row 0 at the bottom as in the game. The view places
# its cell buttons on the same cells (TutorialView's Cell constants).
CELLS = [(21, 9), (22, 15), (30, 27)]
BOMB_STEP = 3  # the bomb's square is 2 * 3 + 1 cells across
CELL_PIXELS = 24
GRID_TEXELS = 3


def read_png(path):
    """8-bit RGB or RGBA PNG to (width, height, rows of (r, g, b)), top row first."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and color in (2, 6), "8-bit RGB or RGBA only"
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def write_png(path, width, height, pixels, channels):
    """pixels: rows top first, each a bytes-like of width * channels."""
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    color = 2 if channels == 3 else 6

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, color, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def grey(color):
    """The game's open cell: its colour's luminance mixed 55 % towards white."""
    lum = (0.299 * color[0] + 0.587 * color[1] + 0.114 * color[2]) / 255
    g = round((lum + (1 - lum) * 0.55) * 255)
    return (g, g, g)


def region(cells, width, height, start, painted):
    """The 4-connected region of start's colour, painted cells being walls."""
    colour = cells[start[1]][start[0]]
    seen, todo = set(), [start]
    while todo:
        x, y = todo.pop()
        if (x, y) in seen or not (0 <= x < width and 0 <= y < height):
            continue
        if (x, y) in painted or cells[y][x] != colour:
            continue
        seen.add((x, y))
        todo += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    return seen


def square(width, height, centre, step):
    cx, cy = centre
    return {(x, y) for x in range(cx - step, cx + step + 1) for y in range(cy - step, cy + step + 1)
            if 0 <= x < width and 0 <= y < height}


def draw_picture(path, cells, width, height, painted):
    p = CELL_PIXELS
    rows = []
    for py in range(height * p):
        y = height - 1 - py // p  # the PNG's top row is the picture's top row
        row = bytearray()
        for px in range(width * p):
            x = px // p
            c = cells[y][x]
            if (x, y) in painted:
                row += bytes(c)
                continue
            g = grey(c)
            # A faint line along the open cells' lower and left edges: the cell grid, a
            # few texels wide, so it keeps showing where the picture is drawn small.
            edge = px % p < GRID_TEXELS or py % p >= p - GRID_TEXELS
            row += bytes(max(0, v - 18) for v in g) if edge else bytes(g)
        rows.append(row)
    write_png(path, width * p, height * p, rows, 3)


def coverage(size, inside, samples=4):
    """RGBA rows of a white shape; inside(x, y) in -1..1 units, supersampled."""
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size * 2 - 1
                    y = (py + (sy + 0.5) / samples) / size * 2 - 1
                    hits += inside(x, y)
            row += bytes((255, 255, 255, round(255 * hits / samples / samples)))
        rows.append(row)
    return rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    tool = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "../../build/dev/tinfold-tool")
    with tempfile.TemporaryDirectory() as tmp:
        render = os.path.join(tmp, "picture.png")
        subprocess.run([tool, "catalog", "render", os.path.join(here, ".."), PICTURE,
                        "--out", render], check=True)
        width, height, top_first = read_png(render)
    cells = list(reversed(top_first))  # cells[y][x], row 0 at the bottom
    painted = set()
    draw_picture(os.path.join(here, "picture0.png"), cells, width, height, painted)
    for step, cell in enumerate(CELLS, start=1):
        if step < 3:
            painted |= region(cells, width, height, cell, painted)
        else:
            painted |= square(width, height, cell, BOMB_STEP)
        draw_picture(os.path.join(here, f"picture{step}.png"), cells, width, height, painted)
    # The finished picture, for the congratulation.
    every = {(x, y) for x in range(width) for y in range(height)}
    draw_picture(os.path.join(here, "picture4.png"), cells, width, height, every)

    # The ring: a band of 12 % of the radius at the rim; the spotlight: opaque outside
    # a circle that fills the square, so the overlay shows the target through it.
    size = 256
    write_png(os.path.join(here, "ring.png"), size, size,
              coverage(size, lambda x, y: 0.80 <= math.hypot(x, y) <= 0.96), 4)
    write_png(os.path.join(here, "spotlight.png"), size, size,
              coverage(size, lambda x, y: math.hypot(x, y) > 0.98), 4)


if __name__ == "__main__":
    main()
