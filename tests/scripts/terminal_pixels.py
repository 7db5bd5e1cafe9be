#!/usr/bin/python3
"""The X server side of the pixel terminal test: captures a terminal's window and holds it
against the headless console's picture, pixel for pixel.

  terminal_pixels.py match WID EXPECTED.ppm [--ignore X0,Y0,X1,Y1] [--timeout S] [--save FILE]
  terminal_pixels.py blink WID EXPECTED.ppm X0,Y0,X1,Y1
  terminal_pixels.py black WID [--timeout S] [--save FILE]
  terminal_pixels.py lit WID [--timeout S]

The picture stands somewhere in the window, each mode pixel a square of whole window pixels:
its place and size are found from its first and last pixels that are not black, and then
every window pixel of the picture must show its mode pixel's colour, and every sampled pixel
around it black. Colours may differ by at most 4 in each channel: sixel gives them in
percents. The --ignore box (mode pixels, both corners included) is left out (a blinking
cursor). blink: the box shows its underline in some captures and not in others, and the
rest matches all along. black: nothing but black in the window; lit: something else.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sdl_window import Capture, lit_outside, read_ppm, window_of, parse_box  # noqa: E402

TOLERANCE = 4


def near(a, b):
    return abs(a - b) <= TOLERANCE


class Picture:
    def __init__(self, path):
        self.width, self.height, self.pixels = read_ppm(path)

    def rgb(self, x, y):
        o = (y * self.width + x) * 3
        return tuple(self.pixels[o:o + 3])

    def extremes(self):
        """The first and the last pixel that is not black, in reading order."""
        black = bytes(3)
        n = self.width * self.height
        first = next(i for i in range(n) if self.pixels[i * 3:i * 3 + 3] != black)
        last = next(i for i in range(n - 1, -1, -1) if self.pixels[i * 3:i * 3 + 3] != black)
        return divmod(first, self.width)[::-1], divmod(last, self.width)[::-1]


def capture_extremes(capture):
    data, stride = capture.data, capture.stride
    rows = range(capture.height)

    def lit(y):
        line = data[y * stride:y * stride + capture.width * 4]
        return any(line[c::4].count(0) != capture.width for c in range(3))

    def first_in(y, order):
        for x in order:
            if capture.rgb(x, y) != (0, 0, 0):
                return x
    top = next((y for y in rows if lit(y)), None)
    if top is None:
        return None
    bottom = next(y for y in reversed(rows) if lit(y))
    return (first_in(top, range(capture.width)), top), (first_in(bottom, reversed(range(capture.width))), bottom)


def compare(capture, picture, ignore=None):
    """Mismatches, as text lines (none when the capture shows the picture), and where the
    picture stands: (left, top, scale)."""
    found = capture_extremes(capture)
    if not found:
        return ["the window is all black"], None
    (cx0, cy0), (cx1, cy1) = found
    (ex0, ey0), (ex1, ey1) = picture.extremes()
    if ey1 == ey0:
        return ["the expected picture has one lit row only"], None
    scale = (cy1 - cy0 + 1) / (ey1 - ey0 + 1)
    if scale != int(scale) or scale < 1:
        return [f"the lit rows {cy0}..{cy1} are no whole multiple of the picture's {ey0}..{ey1}"], None
    scale = int(scale)
    left, top = cx0 - ex0 * scale, cy0 - ey0 * scale
    if left < 0 or top < 0 or left + picture.width * scale > capture.width or \
            top + picture.height * scale > capture.height:
        return [f"the picture at {scale}x would stand outside the window ({left}, {top})"], None
    problems, bad = [], 0
    data, stride = capture.data, capture.stride
    for y in range(picture.height):
        for x in range(picture.width):
            if ignore and ignore[0] <= x <= ignore[2] and ignore[1] <= y <= ignore[3]:
                continue
            want = picture.rgb(x, y)
            wrong = 0
            for dy in range(scale):
                o = (top + y * scale + dy) * stride + (left + x * scale) * 4
                for dx in range(scale):
                    p = o + dx * 4
                    if not (near(data[p + 2], want[0]) and near(data[p + 1], want[1]) and near(data[p], want[2])):
                        wrong += 1
            if wrong:
                bad += 1
                if len(problems) < 5:
                    problems.append(f"mode pixel ({x}, {y}) shows {capture.rgb(left + x * scale, top + y * scale)}"
                                    f" in {wrong} of its {scale * scale} pixels, expected {want}")
    around = lit_outside(capture, (left, top, picture.width * scale, picture.height * scale), 3)
    if around:
        problems.append(f"{around} sampled pixels around the picture are not black")
    if bad:
        problems.insert(0, f"{bad} of {picture.width * picture.height} mode pixels differ (window "
                           f"{capture.width} x {capture.height}, picture at {scale}x from {left}, {top})")
    return problems, (left, top, scale)


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__)
    command, wid = argv[1], argv[2]
    d, window = window_of(wid)
    rest = argv[3:]
    options = {"--timeout": "10"}
    positional = []
    while rest:
        if rest[0].startswith("--"):
            options[rest[0]] = rest[1]
            rest = rest[2:]
        else:
            positional.append(rest.pop(0))
    deadline = time.monotonic() + float(options["--timeout"])

    if command == "black":
        while True:
            capture = Capture(window)
            lit = capture_extremes(capture)
            if lit is None:
                return 0
            if time.monotonic() >= deadline:
                print(f"the window still shows more than black, from {lit[0]} to {lit[1]}")
                if "--save" in options:
                    capture.save(options["--save"])
                return 1
            time.sleep(0.1)

    if command == "lit":
        while capture_extremes(Capture(window)) is None:
            if time.monotonic() >= deadline:
                print("the window stays black")
                return 1
            time.sleep(0.1)
        return 0

    picture = Picture(positional[0])
    if command == "match":
        ignore = parse_box(options["--ignore"]) if "--ignore" in options else None
        while True:
            capture = Capture(window)
            problems, placement = compare(capture, picture, ignore)
            if not problems:
                left, top, scale = placement
                print(f"the picture at {scale}x from ({left}, {top}) in a window of {capture.width} x {capture.height}")
                return 0
            if time.monotonic() >= deadline:
                print("\n".join(problems))
                if "--save" in options:
                    capture.save(options["--save"])
                return 1
            time.sleep(0.1)

    if command == "blink":
        box = parse_box(positional[1])
        on = off = 0
        for _ in range(12):
            capture = Capture(window)
            problems, placement = compare(capture, picture, box)
            if problems:
                print("\n".join(problems))
                return 1
            left, top, scale = placement
            # The underline's middle, in the box's lowest row.
            seen = capture.rgb(left + ((box[0] + box[2]) // 2) * scale, top + box[3] * scale)
            if seen == picture.rgb((box[0] + box[2]) // 2, box[3]):
                off += 1
            else:
                on += 1
            time.sleep(0.11)
        if on == 0 or off == 0:
            print(f"the cursor does not blink: shown in {on} of {on + off} captures")
            return 1
        print(f"the cursor blinks: shown in {on} of {on + off} captures")
        return 0
    raise SystemExit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
