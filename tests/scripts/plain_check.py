#!/usr/bin/env python3
"""Checks of the plain mode's output that the shell does poorly.

  plain_check.py in-order OUTPUT WANTED    each line of WANTED is a whole line of OUTPUT,
                                           in that order
  plain_check.py holds OUTPUT SCREEN       the lines of SCREEN (the replay tool's --lines,
                                           its header left out) are a run of OUTPUT's lines;
                                           the last may be a prompt, followed by what was
                                           typed after it
  plain_check.py first-lines GRID          the first description line of each play screen
                                           of the replay tool's --text-each grid, each time
                                           it changes
  plain_check.py terminal-shell GAME        plays on a terminal of its own: a new game, the
                                           interpreter on that terminal, a command in it, its
                                           exit and the game's farewell; prints the status
  plain_check.py bell GAME ARGS... < IN    runs the game with its output on a terminal of
                                           its own and input from IN; prints how many bell
                                           bytes it wrote and its status
"""
import os
import pty
import select
import subprocess
import sys
import time


def lines_of(path):
    with open(path, encoding="utf-8") as f:
        return f.read().split("\n")


def in_order(output, wanted):
    lines = lines_of(output)
    at = 0
    for want in [w for w in lines_of(wanted) if w]:
        try:
            at = lines.index(want, at) + 1
        except ValueError:
            sys.exit(f"not in order after line {at}: {want!r}")


def holds(output, screen):
    lines = lines_of(output)
    said = [l for l in lines_of(screen) if l and not l.startswith("--- ")]
    if not said:
        sys.exit("the screen has no text")
    for start in range(len(lines)):
        run = lines[start:start + len(said)]
        if len(run) == len(said) and run[:-1] == said[:-1] and run[-1].startswith(said[-1]):
            return
    sys.exit("the output does not hold the screen:\n" + "\n".join(said))


def first_lines(grid):
    # A play screen shows the command line's prompt on row 9; its description starts on row 2.
    screens, current = [], []
    for line in lines_of(grid):
        if line.startswith("--- "):
            screens.append(current)
            current = []
        else:
            current.append(line)
    screens.append(current)
    last = None
    for rows in screens:
        if len(rows) > 9 and "Co udelas ted ?" in rows[8]:
            first = rows[1].replace("\u00b7", " ").strip()
            if first and first != last:
                print(first)
                last = first


def bell(game, args):
    controller, terminal = pty.openpty()
    process = subprocess.Popen([game] + args, stdin=sys.stdin, stdout=terminal, stderr=subprocess.DEVNULL)
    os.close(terminal)
    written = b""
    while True:
        ready, _, _ = select.select([controller], [], [], 20)
        if not ready:
            process.kill()
            break
        try:
            chunk = os.read(controller, 65536)
        except OSError:
            break
        if not chunk:
            break
        written += chunk
    status = process.wait()
    print(written.count(b"\a"), status)


def terminal_shell(game):
    pid, controller = pty.fork()
    if pid == 0:
        os.execv(game, [game, "--plain", "--skip-title"])
    written = b""

    def until(token):
        nonlocal written
        end = time.monotonic() + 20
        while token not in written and time.monotonic() < end:
            ready, _, _ = select.select([controller], [], [], 0.5)
            if ready:
                try:
                    written += os.read(controller, 65536)
                except OSError:
                    break
        if token not in written:
            sys.exit(f"never came: {token!r}; written: {written[-400:]!r}")

    # Each line goes once the game or the interpreter has shown what comes before it.
    for line, shown in [(b"s", b"Co udelas ted ? "), (b"shell", b"Napis EXIT"),
                        (b"echo ahoj-$((6 * 7))", b"ahoj-42"), (b"exit", b"Vychody: vychod"),
                        (b"konec", b"Konec hry")]:
        os.write(controller, line + b"\n")
        until(shown)
    _, status = os.waitpid(pid, 0)
    print(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "in-order":
        in_order(sys.argv[2], sys.argv[3])
    elif command == "holds":
        holds(sys.argv[2], sys.argv[3])
    elif command == "first-lines":
        first_lines(sys.argv[2])
    elif command == "terminal-shell":
        terminal_shell(sys.argv[2])
    elif command == "bell":
        bell(sys.argv[2], sys.argv[3:])
    else:
        sys.exit(__doc__)
