#!/usr/bin/python3
"""Holds the game's window against the headless picture with the picture rectangle named
rather than worked out as the largest 4:3 area: for the window's whole-multiple scale.

  window_options.py match WID EXPECTED.ppm X,Y,WIDTH,HEIGHT [--timeout S]
  window_options.py icon WID EXPECTED.ppm

match: every mode pixel's centre in that rectangle shows the pixel's colour exactly, and
the window outside it is black. icon: the window's icon (_NET_WM_ICON) is the picture,
pixel for pixel, opaque.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sdl_window  # noqa: E402


def icon(argv):
    d, window = sdl_window.window_of(argv[2])
    width, height, pixels = sdl_window.read_ppm(argv[3])
    prop = window.get_full_property(d.intern_atom("_NET_WM_ICON"), 0)
    if prop is None or len(prop.value) < 2:
        print("the window has no icon")
        return 1
    values = list(prop.value)
    if (values[0], values[1]) != (width, height):
        print(f"the window's icon is {values[0]} x {values[1]}, not {width} x {height}")
        return 1
    for i in range(width * height):
        argb = values[2 + i]
        seen = ((argb >> 24) & 0xFF, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF)
        wanted = (255,) + tuple(pixels[3 * i:3 * i + 3])
        if seen != wanted:
            print(f"icon pixel ({i % width}, {i // width}) is ARGB {seen}, expected {wanted}")
            return 1
    return 0


def main(argv):
    if len(argv) == 4 and argv[1] == "icon":
        return icon(argv)
    if len(argv) < 5 or argv[1] != "match":
        raise SystemExit(__doc__)
    _, window = sdl_window.window_of(argv[2])
    expected = sdl_window.read_ppm(argv[3])
    rect = sdl_window.parse_box(argv[4])
    timeout = float(argv[6]) if len(argv) > 6 and argv[5] == "--timeout" else 10.0

    class Placed(sdl_window.Capture):
        def picture(self):
            return rect

    deadline = time.monotonic() + timeout
    while True:
        problems = sdl_window.compare(Placed(window), expected)
        if not problems:
            return 0
        if time.monotonic() >= deadline:
            print("\n".join(problems))
            return 1
        time.sleep(0.1)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
