#!/usr/bin/env python3
"""How many bytes the terminal front end sends: the game runs on a pseudo-terminal of this
script's own (100 x 30 unless told), in truecolor, without sound; every byte it writes is
read at once and counted with the time it came.

Printed: the bytes a second while the logo animates (its first 2.5 s) and over the whole
title (from the first byte to the castle front, on which the title waits); then, at the
play screen, the bytes that one letter typed into the line editor costs, and one command
(a move east, "v" and Enter).

usage: tools/terminal_bytes.py BUILD_DIR [COLUMNS ROWS]
"""

import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time


def main():
    build = sys.argv[1]
    columns, rows = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) > 3 else (100, 30)
    game = os.path.join(build, "zaldor")
    env = dict(os.environ, TERM="xterm-256color", COLORTERM="truecolor", NO_COLOR="")
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        os.execve(game, [game, "--terminal", "--mute"], env)
    chunks = []  # (time, bytes)

    def pump(seconds, quiet=None):
        """Reads for `seconds`, or until nothing came for `quiet` seconds."""
        until = time.time() + seconds
        last = time.time()
        while time.time() < until:
            ready, _, _ = select.select([master], [], [], 0.02)
            if ready:
                try:
                    data = os.read(master, 1 << 16)
                except OSError:
                    return
                chunks.append((time.time(), len(data)))
                last = time.time()
            elif quiet is not None and time.time() - last >= quiet:
                return

    def since(t0):
        return sum(n for t, n in chunks if t >= t0)

    try:
        start = time.time()
        # The title: it waits on the castle front once no byte has come for a while after
        # its last scene began (its pauses of the credits are shorter than this).
        pump(60, quiet=6.0)
        first = chunks[0][0]
        last = chunks[-1][0]
        logo = sum(n for t, n in chunks if t - first < 2.5)
        title = since(start)
        print("title: %d bytes in %.1f s, %.0f bytes/s; the logo's first 2.5 s: %d bytes, %.0f bytes/s"
              % (title, last - first, title / (last - first), logo, logo / 2.5))
        os.write(master, b"\r")
        pump(10, quiet=1.0)
        os.write(master, b"s")
        pump(10, quiet=1.5)
        t0 = time.time()
        os.write(master, b"x")
        pump(5, quiet=0.5)
        letter = since(t0)
        os.write(master, b"\x7f")  # the letter taken back
        pump(5, quiet=0.5)
        t0 = time.time()
        os.write(master, b"v\r")
        pump(10, quiet=1.0)
        move = since(t0)
        print("one letter typed: %d bytes; one move (\"v\", Enter): %d bytes" % (letter, move))
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
        os.close(master)


main()
