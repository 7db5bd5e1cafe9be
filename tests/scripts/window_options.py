#!/usr/bin/python3
"""Holds the game's window against the headless picture with the picture rectangle named
rather than worked out as the largest 4:3 area: for the window's whole-multiple scale.

  window_options.py match WID EXPECTED.ppm X,Y,WIDTH,HEIGHT [--timeout S]

Every mode pixel's centre in that rectangle shows the pixel's colour exactly, and the
window outside it is black.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sdl_window  # noqa: E402


def main(argv):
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
