#!/usr/bin/python3
"""Reads the text of the game's window from its pixels, as a player reads it: every text
cell of the 640 x 350 mode whose lit pixels are exactly a glyph of the console font is
that character, a cell without lit pixels a blank, anything else a middle dot.

  sdl_shell.py text WID [--colours]
  sdl_shell.py wait WID REGEX [--timeout S] [--colours] [--ready FILE] [--when FILE]

`wait` captures until the screen text matches REGEX (Python, multi-line) and prints the
screen it matched; after the timeout it prints the last screen and fails. With --colours
each row is followed by the palette index of each cell's lit pixels (hex, '.' for none).
--ready makes FILE once it is about to capture, --when writes to FILE when the capture that
matched was taken (CLOCK_REALTIME nanoseconds), so that a time measured to it leaves out the
reading.
"""

import gzip
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sdl_window import Capture, window_of  # noqa: E402

FONT = "/usr/share/consolefonts/Lat15-VGA14.psf.gz"
WIDTH, HEIGHT, COLUMNS, ROWS, CELL_W, CELL_H = 640, 350, 80, 25, 8, 14
PALETTE = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
           (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
           (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]


def load_glyphs(path):
    """Printable ASCII as glyph bitmaps (tuples of row bytes) -> character."""
    data = gzip.open(path).read()
    if data[:2] == b"\x36\x04":
        count = 512 if data[2] & 1 else 256
        height = data[3]
        glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
        table = data[4 + count * height:]
        entries, pos, glyph, current = {}, 0, 0, True
        while pos + 1 < len(table) and glyph < count:
            value = table[pos] | table[pos + 1] << 8
            pos += 2
            if value == 0xFFFF:
                glyph += 1
                current = True
            elif value == 0xFFFE:
                current = False  # a sequence follows
            elif current:
                entries.setdefault(value, glyph)
    else:
        raise SystemExit(f"{path}: not a PSF1 font")
    if height != CELL_H:
        raise SystemExit(f"{path}: {height} rows, not {CELL_H}")
    lookup = {}
    for code in range(32, 127):
        if code in entries:
            lookup.setdefault(tuple(glyphs[entries[code]]), chr(code))
    return lookup


def read_screen(capture, glyphs, with_colours=False):
    px, py, pw, ph = capture.picture()
    xs = [px + (2 * x + 1) * pw // (2 * WIDTH) for x in range(WIDTH)]
    ys = [py + (2 * y + 1) * ph // (2 * HEIGHT) for y in range(HEIGHT)]
    lines = []
    for row in range(ROWS):
        text, colours = [], []
        for column in range(COLUMNS):
            bits, colour = [], None
            for y in range(CELL_H):
                byte = 0
                for x in range(CELL_W):
                    rgb = capture.rgb(xs[column * CELL_W + x], ys[row * CELL_H + y])
                    if rgb != (0, 0, 0):
                        byte |= 0x80 >> x
                        colour = rgb if colour is None else colour
                bits.append(byte)
            key = tuple(bits)
            if not any(bits):
                text.append(" ")
            else:
                text.append(glyphs.get(key, "\u00b7"))
            colours.append("." if colour is None else
                           ("%x" % PALETTE.index(colour) if colour in PALETTE else "?"))
        lines.append("".join(text).rstrip())
        if with_colours:
            lines.append("".join(colours).rstrip("."))
    return "\n".join(lines)


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__)
    command, wid = argv[1], argv[2]
    rest = argv[3:]
    pattern = None
    if command == "wait":
        pattern, rest = re.compile(rest[0], re.M), rest[1:]
    elif command != "text":
        raise SystemExit(__doc__)
    timeout, with_colours, ready, when = 10.0, False, None, None
    while rest:
        if rest[0] == "--timeout":
            timeout, rest = float(rest[1]), rest[2:]
        elif rest[0] == "--colours":
            with_colours, rest = True, rest[1:]
        elif rest[0] == "--ready":
            ready, rest = rest[1], rest[2:]
        elif rest[0] == "--when":
            when, rest = rest[1], rest[2:]
        else:
            raise SystemExit(f"unknown option {rest[0]}")
    glyphs = load_glyphs(FONT)
    _, window = window_of(wid)
    if ready:
        open(ready, "w").close()
    deadline = time.monotonic() + timeout
    while True:
        taken = time.time_ns()
        screen = read_screen(Capture(window), glyphs, with_colours)
        if pattern is None or pattern.search(screen):
            if when:
                with open(when, "w") as f:
                    f.write("%d\n" % taken)
            print(screen)
            return 0
        if time.monotonic() >= deadline:
            print(screen)
            return 1
        time.sleep(0.1)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
