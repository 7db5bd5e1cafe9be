#!/usr/bin/python3
"""Key-to-screen latency of the game's window, as the X server sees it: presses a key with
the X test extension, then grabs the window through X shared memory until the pixels of a
region change, and prints the times.

  window_timing.py latency WID KEYS MODE REGION [--count N] [--timeout S]

KEYS is a comma-separated list of X key names pressed in turn (a, BackSpace: the second
undoes the first). MODE is the mode's size (640x350); REGION is X0,Y0,X1,Y1 in mode pixels,
both corners included, or "all". Before each press the tool waits a random part of a
tenth of a second, so the presses fall at random phases of the display's frames; after
each, it waits until the region has stayed still for a moment. Prints one line of
milliseconds per press and a summary line "median M p90 P max X"; fails when a press
shows nothing within the timeout.

  window_timing.py start TITLE WIDTHxHEIGHT COMMAND...

Starts COMMAND and times, from just before it starts, the mapping of its top-level window
titled TITLE and the first grab of that window (through X shared memory) that shows
anything but black; the window is expected at WIDTHxHEIGHT. The window is grabbed once it
is mapped and again each time the X server reports it drawn (its damage extension), so
that the grabs do not hold up the X server that both the program and the grabs need.
Prints "mapped M first F" in milliseconds, then ends the program (SIGTERM) and waits for it.
"""

import ctypes
import ctypes.util
import random
import select
import signal
import subprocess
import statistics
import sys
import time

sys.path.insert(0, __import__("os").path.dirname(__import__("os").path.abspath(__file__)))
from sdl_window import Capture, window_of  # noqa: E402

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xext = ctypes.CDLL(ctypes.util.find_library("Xext") or "libXext.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
libc = ctypes.CDLL(None)

IPC_PRIVATE, IPC_CREAT, IPC_RMID, Z_PIXMAP = 0, 0o1000, 0, 2
ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)


class ShmSegment(ctypes.Structure):
    _fields_ = [("shmseg", ctypes.c_ulong), ("shmid", ctypes.c_int),
                ("shmaddr", ctypes.c_void_p), ("readOnly", ctypes.c_int)]


class Image(ctypes.Structure):  # the leading fields of an XImage
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
x11.XDefaultVisual.restype = ctypes.c_void_p
x11.XDefaultVisual.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDefaultDepth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xext.XShmQueryExtension.argtypes = [ctypes.c_void_p]
xext.XShmCreateImage.restype = ctypes.POINTER(Image)
xext.XShmCreateImage.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                 ctypes.c_void_p, ctypes.POINTER(ShmSegment), ctypes.c_uint,
                                 ctypes.c_uint]
xext.XShmAttach.argtypes = [ctypes.c_void_p, ctypes.POINTER(ShmSegment)]
xext.XShmDetach.argtypes = [ctypes.c_void_p, ctypes.POINTER(ShmSegment)]
xext.XShmGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Image), ctypes.c_int,
                              ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
libc.shmget.argtypes = [ctypes.c_int, ctypes.c_size_t, ctypes.c_int]
libc.shmat.restype = ctypes.c_void_p
libc.shmat.argtypes = [ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
libc.shmdt.argtypes = [ctypes.c_void_p]
libc.shmctl.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_void_p]
libc.memcmp.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t]


class Grabber:
    """Grabs one rectangle of a window into shared memory, alternating two buffers."""

    def __init__(self, dpy, wid, x, y, width, height):
        self.dpy, self.wid, self.x, self.y = dpy, wid, x, y
        screen = x11.XDefaultScreen(dpy)
        visual, depth = x11.XDefaultVisual(dpy, screen), x11.XDefaultDepth(dpy, screen)
        self.images, self.segments = [], []
        for _ in range(2):
            segment = ShmSegment()
            image = xext.XShmCreateImage(dpy, visual, depth, Z_PIXMAP, None, ctypes.byref(segment),
                                         width, height)
            if not image:
                raise SystemExit("cannot create a shared-memory image")
            self.size = image.contents.bytes_per_line * height
            segment.shmid = libc.shmget(IPC_PRIVATE, self.size, IPC_CREAT | 0o600)
            if segment.shmid < 0:
                raise SystemExit("shmget failed")
            segment.shmaddr = libc.shmat(segment.shmid, None, 0)
            segment.readOnly = 0
            image.contents.data = segment.shmaddr
            if not xext.XShmAttach(dpy, ctypes.byref(segment)):
                raise SystemExit("XShmAttach failed")
            x11.XSync(dpy, 0)
            libc.shmctl(segment.shmid, IPC_RMID, None)  # goes when both sides let go
            self.images.append(image)
            self.segments.append(segment)

    def grab(self, slot):
        if not xext.XShmGetImage(self.dpy, self.wid, self.images[slot], self.x, self.y, ALL_PLANES):
            raise SystemExit("XShmGetImage failed")

    def same(self):
        return libc.memcmp(self.segments[0].shmaddr, self.segments[1].shmaddr, self.size) == 0


def region_in_window(capture, mode, region):
    if region == "all":
        return 0, 0, capture.width, capture.height
    mw, mh = mode
    x0, y0, x1, y1 = region
    px, py, pw, ph = capture.picture()
    left, top = px + x0 * pw // mw, py + y0 * ph // mh
    right, bottom = px + (x1 + 1) * pw // mw, py + (y1 + 1) * ph // mh
    return left, top, right - left, bottom - top


def latency(argv):
    wid, keys, mode, region = int(argv[0]), argv[1].split(","), argv[2], argv[3]
    count, timeout = 20, 2.0
    rest = argv[4:]
    while rest:
        if rest[0] == "--count":
            count = int(rest[1])
        elif rest[0] == "--timeout":
            timeout = float(rest[1])
        else:
            raise SystemExit(f"unknown option {rest[0]}")
        rest = rest[2:]
    mode = tuple(int(v) for v in mode.split("x"))
    region = region if region == "all" else tuple(int(v) for v in region.split(","))

    _, window = window_of(wid)
    x, y, width, height = region_in_window(Capture(window), mode, region)
    dpy = x11.XOpenDisplay(None)
    if not dpy or not xext.XShmQueryExtension(dpy):
        raise SystemExit("the X server has no shared-memory extension")
    grabber = Grabber(dpy, wid, x, y, width, height)
    codes = []
    for name in keys:
        code = x11.XKeysymToKeycode(dpy, x11.XStringToKeysym(name.encode()))
        if not code:
            raise SystemExit(f"no key code for {name}")
        codes.append(code)

    def settle():
        # The region stays the same over 60 ms of grabs.
        grabber.grab(0)
        still = time.monotonic()
        while time.monotonic() - still < 0.06:
            time.sleep(0.005)
            grabber.grab(1)
            if not grabber.same():
                grabber.grab(0)
                still = time.monotonic()

    rng = random.Random()
    times = []
    for i in range(count):
        code = codes[i % len(codes)]
        settle()
        time.sleep(rng.uniform(0, 0.1))
        grabber.grab(0)
        xtst.XTestFakeKeyEvent(dpy, code, 1, 0)
        x11.XFlush(dpy)
        pressed = time.monotonic()
        while True:
            grabber.grab(1)
            if not grabber.same():
                shown = time.monotonic()
                break
            if time.monotonic() - pressed > timeout:
                xtst.XTestFakeKeyEvent(dpy, code, 0, 0)
                x11.XFlush(dpy)
                print(f"press {i + 1} ({keys[i % len(keys)]}) shows nothing within {timeout} s")
                return 1
        xtst.XTestFakeKeyEvent(dpy, code, 0, 0)
        x11.XFlush(dpy)
        times.append((shown - pressed) * 1000)
        print(f"{times[-1]:.1f}")
    ordered = sorted(times)
    p90 = ordered[min(len(ordered) - 1, (9 * len(ordered) + 9) // 10 - 1)]
    print(f"median {statistics.median(times):.1f} p90 {p90:.1f} max {ordered[-1]:.1f}")
    return 0


def start(argv):
    import numpy
    from Xlib import X, display
    from Xlib.ext import damage

    title, size, command = argv[0], tuple(int(v) for v in argv[1].split("x")), argv[2:]
    timeout = 30.0
    watcher = display.Display()
    root = watcher.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    watcher.sync()
    dpy = x11.XOpenDisplay(None)
    if not dpy or not xext.XShmQueryExtension(dpy):
        raise SystemExit("the X server has no shared-memory extension")
    if not watcher.has_extension("DAMAGE"):
        raise SystemExit("the X server has no damage extension")
    watcher.damage_query_version()
    # Made before the program starts, for the window it will map.
    grabber = Grabber(dpy, 0, 0, 0, size[0], size[1])
    pixels = numpy.ctypeslib.as_array((ctypes.c_uint32 * (grabber.size // 4)).from_address(
        grabber.segments[0].shmaddr))

    started = time.monotonic()
    program = subprocess.Popen(command)
    try:
        window = None
        while window is None:
            left = started + timeout - time.monotonic()
            if left <= 0 or program.poll() is not None:
                raise SystemExit("no window mapped")
            if not watcher.pending_events():
                select.select([watcher.fileno()], [], [], left)
                continue
            ev = watcher.next_event()
            if ev.type == X.MapNotify:
                try:
                    if ev.window.get_wm_name() == title:
                        window = ev.window
                except Exception:  # a window that went away meanwhile
                    pass
        mapped = time.monotonic()
        grabber.wid = window.id
        drawn = window.damage_create(damage.DamageReportNonEmpty)
        while True:
            # Whatever is drawn after the damage is emptied is reported; whatever was drawn
            # before it, the grab sees. The picture was there by the grab's end at the latest.
            watcher.damage_subtract(drawn)
            watcher.sync()
            grabber.grab(0)
            grabbed = time.monotonic()
            if numpy.any(pixels & 0xFFFFFF):
                first = grabbed
                break
            reported = False
            while not reported:
                left = started + timeout - time.monotonic()
                if left <= 0:
                    raise SystemExit("the window stays black")
                if not watcher.pending_events():
                    select.select([watcher.fileno()], [], [], left)
                    continue
                reported = watcher.next_event().type == watcher.extension_event.DamageNotify
        geometry = window.get_geometry()
        if (geometry.width, geometry.height) != size:
            raise SystemExit(f"the window is {geometry.width}x{geometry.height}, not {size[0]}x{size[1]}")
        print(f"mapped {(mapped - started) * 1000:.1f} first {(first - started) * 1000:.1f}")
        return 0
    finally:
        if program.poll() is None:
            program.send_signal(signal.SIGTERM)
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()


def main(argv):
    if len(argv) >= 6 and argv[1] == "latency":
        return latency(argv[2:])
    if len(argv) >= 5 and argv[1] == "start":
        return start(argv[2:])
    raise SystemExit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
