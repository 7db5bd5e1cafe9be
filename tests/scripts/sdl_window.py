#!/usr/bin/python3
"""The X server side of the window test: captures the game's window, holds the capture
against the headless console's picture, checks the blinking cursor, and presses the
window's close button as a window manager would.

  sdl_window.py match WID EXPECTED.ppm [--ignore X0,Y0,X1,Y1] [--size WxH] [--timeout S]
                [--save FILE]
  sdl_window.py blink WID EXPECTED.ppm X0,Y0,X1,Y1 R,G,B
  sdl_window.py first-frame - TIMEOUT [READY-FILE [EXPECTED.ppm]]
  sdl_window.py drawn WID TIMEOUT
  sdl_window.py close WID

Coordinates are mode pixels, both corners included. The picture fills the largest 4:3
rectangle of the window, centred, with black around it; the window pixel at the centre of
every mode pixel must show that pixel's colour exactly. With --size the window must also
have that size (as the X server has it).
"""

import sys
import time

from Xlib import X, display
from Xlib.protocol import event


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            while data[pos:pos + 1] != b"\n":
                pos += 1
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise SystemExit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height * 3]


class Capture:
    """One capture of the window: its pixels as (r, g, b) lookups."""

    def __init__(self, window):
        geometry = window.get_geometry()
        self.width, self.height = geometry.width, geometry.height
        image = window.get_image(0, 0, self.width, self.height, X.ZPixmap, 0xFFFFFFFF)
        self.data = image.data
        self.stride = len(self.data) // self.height
        if self.stride < self.width * 4:
            raise SystemExit("the capture needs a 24-bit X server (Xvfb -screen 0 WxHx24)")

    def rgb(self, x, y):
        o = y * self.stride + x * 4
        d = self.data
        return d[o + 2], d[o + 1], d[o]  # B, G, R, unused in memory

    def picture(self):
        w, h = self.width, self.height
        if 3 * w >= 4 * h:
            pw, ph = h * 4 // 3, h
        else:
            pw, ph = w, w * 3 // 4
        return (w - pw) // 2, (h - ph) // 2, pw, ph

    def save(self, path):
        out = bytearray()
        for y in range(self.height):
            for x in range(self.width):
                out += bytes(self.rgb(x, y))
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, self.height) + bytes(out))


def compare(capture, expected, ignore=None):
    """Mismatches between the capture and the expected picture, as text lines."""
    width, height, pixels = expected
    px, py, pw, ph = capture.picture()
    columns = [px + (2 * x + 1) * pw // (2 * width) for x in range(width)]
    rows = [py + (2 * y + 1) * ph // (2 * height) for y in range(height)]
    problems = []
    bad = 0
    d, stride = capture.data, capture.stride
    for y in range(height):
        base = rows[y] * stride
        for x in range(width):
            if ignore and ignore[0] <= x <= ignore[2] and ignore[1] <= y <= ignore[3]:
                continue
            o = base + columns[x] * 4
            e = (y * width + x) * 3
            if d[o + 2] != pixels[e] or d[o + 1] != pixels[e + 1] or d[o] != pixels[e + 2]:
                bad += 1
                if len(problems) < 5:
                    problems.append(f"mode pixel ({x}, {y}) shows {capture.rgb(columns[x], rows[y])}, "
                                    f"expected {tuple(pixels[e:e + 3])}")
    # Outside the picture the window is black.
    bars = lit_outside(capture, (px, py, pw, ph), 5)
    if bars:
        problems.append(f"{bars} sampled pixels outside the picture are not black")
    if bad:
        problems.insert(0, f"{bad} of {width * height} mode pixels differ "
                           f"(window {capture.width} x {capture.height}, picture {pw} x {ph} at {px}, {py})")
    return problems


def lit_outside(capture, box, step):
    """How many pixels, sampled every `step` across and down, are not black outside the
    box (left, top, width, height)."""
    left, top, width, height = box
    lit = 0
    for y in range(0, capture.height, step):
        for x in range(0, capture.width, step):
            inside = left <= x < left + width and top <= y < top + height
            if not inside and capture.rgb(x, y) != (0, 0, 0):
                lit += 1
    return lit


def drawn(capture):
    """Anything but black in the capture."""
    data = capture.data
    return any(data[c::4].count(0) != len(data) // 4 for c in range(3))


def window_of(wid):
    d = display.Display()
    return d, d.create_resource_object("window", int(wid))


def parse_box(text):
    return tuple(int(v) for v in text.split(","))


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__)
    command, wid = argv[1], argv[2]
    d, window = window_of(wid) if wid != "-" else (display.Display(), None)

    if command == "match":
        expected = read_ppm(argv[3])
        ignore, timeout, save, size = None, 10.0, None, None
        rest = argv[4:]
        while rest:
            if rest[0] == "--ignore":
                ignore = parse_box(rest[1])
            elif rest[0] == "--timeout":
                timeout = float(rest[1])
            elif rest[0] == "--save":
                save = rest[1]
            elif rest[0] == "--size":
                size = tuple(int(v) for v in rest[1].split("x"))
            else:
                raise SystemExit(f"unknown option {rest[0]}")
            rest = rest[2:]
        deadline = time.monotonic() + timeout
        while True:
            capture = Capture(window)
            problems = compare(capture, expected, ignore)
            if size and (capture.width, capture.height) != size:
                problems.insert(0, f"the window is {capture.width} x {capture.height}, "
                                   f"not {size[0]} x {size[1]}")
            if not problems:
                return 0
            if time.monotonic() >= deadline:
                print("\n".join(problems))
                if save:
                    capture.save(save)
                return 1
            time.sleep(0.1)

    if command == "blink":
        # The cell's underline rows show the text colour in some captures and the picture
        # in others; everything else matches all along.
        expected = read_ppm(argv[3])
        cell = parse_box(argv[4])
        colour = parse_box(argv[5])
        width, height, pixels = expected
        on = off = 0
        for _ in range(12):
            capture = Capture(window)
            problems = compare(capture, expected, cell)
            if problems:
                print("\n".join(problems))
                return 1
            px, py, pw, ph = capture.picture()
            x = px + (2 * cell[0] + 1) * pw // (2 * width)
            y = py + (2 * cell[3] + 1) * ph // (2 * height)
            seen = capture.rgb(x, y)
            e = (cell[3] * width + cell[0]) * 3
            if seen == colour:
                on += 1
            elif seen == tuple(pixels[e:e + 3]):
                off += 1
            else:
                print(f"the cursor cell shows {seen}")
                return 1
            time.sleep(0.11)
        if on == 0 or off == 0:
            print(f"the cursor does not blink: shown in {on} of {on + off} captures")
            return 1
        return 0

    if command == "first-frame":
        # Started before the game: waits for its window, then for anything but black in
        # it, and prints when that was (CLOCK_REALTIME nanoseconds). READY-FILE is made
        # once it watches, so that the game is started no sooner. With EXPECTED, that
        # first picture must be the expected one, whole.
        timeout = float(argv[3])
        deadline = time.monotonic() + timeout
        root = d.screen().root
        window = None
        root.query_tree()
        if len(argv) > 4:
            open(argv[4], "w").close()
        while window is None and time.monotonic() < deadline:
            for child in root.query_tree().children:
                try:
                    if child.get_wm_name() == "Kral Zaldor" and \
                            child.get_attributes().map_state == X.IsViewable:
                        window = child
                except Exception:  # a window that went away meanwhile
                    pass
            time.sleep(0.002)
        while window is not None and time.monotonic() < deadline:
            capture = Capture(window)
            if drawn(capture):
                print(time.time_ns())
                if len(argv) > 5:
                    problems = compare(capture, read_ppm(argv[5]))
                    if problems:
                        print("\n".join(problems), file=sys.stderr)
                        return 2
                return 0
            time.sleep(0.002)
        return 1

    if command == "drawn":
        # Waits for anything but black in the window.
        deadline = time.monotonic() + float(argv[3])
        while not drawn(Capture(window)):
            if time.monotonic() >= deadline:
                return 1
            time.sleep(0.05)
        return 0

    if command == "close":
        protocols = d.intern_atom("WM_PROTOCOLS")
        delete = d.intern_atom("WM_DELETE_WINDOW")
        message = event.ClientMessage(window=window, client_type=protocols,
                                      data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(message, event_mask=X.NoEventMask)
        # A round trip: the server has taken the message before this connection closes.
        d.sync()
        return 0

    raise SystemExit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
