"""The game in a real terminal, end to end: the terminal front end runs in a detached tmux
session of 100 x 30 on a server of its own, keys go in with send-keys, and the pane is read
back with capture-pane (text and colours). Before each key that acts, the pane must show the
screen that the headless console shows for the same keys (zaldor-replay --text-each
--colours): the same character in every cell that the replay reads as text or blank, and
for the text the same colours. Each way out ends with its status and the terminal's
settings (stty -g) as they were before the game started.

usage: terminal_pane.py BUILD_DIR SOURCE_DIR [RUN...]
"""

import os
import re
import shlex
import signal as signals
import subprocess
import sys
import tempfile
import time

BUILD, SOURCE = sys.argv[1], sys.argv[2]
ONLY = set(sys.argv[3:])
GAME = os.path.join(BUILD, "zaldor")
REPLAY = os.path.join(BUILD, "zaldor-replay")
PANE_COLUMNS, PANE_ROWS = 100, 30
WORK = tempfile.mkdtemp(prefix="zaldor-terminal-")

# The 16-colour palette of the game, by index.
PALETTE = [
    (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170),
    (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
    (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
    (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255),
]
# SGR colour numbers 30 to 37 are black, red, green, yellow, blue, magenta, cyan, white:
# the PC order with the red and blue bits swapped.
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]

TMUX_KEYS = {
    "Enter": "Enter", "Escape": "Escape", "Backspace": "BSpace", "Tab": "Tab",
    "Ctrl+C": "C-c", "Up": "Up", "Down": "Down", "Left": "Left", "Right": "Right",
    "Home": "Home", "End": "End", "Insert": "IC", "Delete": "DC", "PageUp": "PPage",
    "PageDown": "NPage", "Ctrl+Left": "C-Left", "Ctrl+Right": "C-Right", "Ctrl+End": "C-End",
}
TMUX_KEYS.update({"F%d" % n: "F%d" % n for n in range(1, 13)})


class Failure(Exception):
    pass


def log(message):
    print(message, flush=True)


# --- The headless console's screens -------------------------------------------------------------

def replay_screens(script):
    """The screens before each key of `script` and the last one, as (header, text, colours)."""
    path = os.path.join(WORK, "script.keys")
    with open(path, "w") as f:
        f.write(script)
    result = subprocess.run([REPLAY, "--text-each", "--text", "--colours", path],
                            capture_output=True, timeout=300)
    lines = result.stdout.decode("utf-8").split("\n")
    screens, i = [], 0
    while i < len(lines):
        if lines[i].startswith("--- ") and not lines[i].startswith("--- colours"):
            header = lines[i][4:]
            i += 1
            text = []
            while not lines[i].startswith("--- colours"):
                text.append(lines[i])
                i += 1
            i += 1
            colours = lines[i:i + len(text)]
            i += len(text)
            screens.append((header, text, colours))
        else:
            i += 1
    return screens, result.returncode


def script_keys(script):
    """Each key press of a replay script, as tmux sends it (a list of send-keys words)."""
    keys = []
    for line in script.splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        word, _, rest = line.partition(" ")
        if word in ("type", "line"):
            keys += [["-l", c] for c in rest]
            if word == "line":
                keys.append(["Enter"])
        elif word == "key":
            keys.append([TMUX_KEYS[rest]])
        else:
            raise Failure("the script line %r has no key" % line)
    return keys


# --- The terminal --------------------------------------------------------------------------------

SGR = re.compile(r"\x1b\[([0-9;]*)m")


def parse_pane(raw):
    """The pane's cells: for each row a list of (character, foreground, background), the
    colours as ('rgb', r, g, b), ('index', n) or None for the terminal's own."""
    rows = []
    for line in raw.split("\n")[:PANE_ROWS]:
        fg = bg = None
        cells = []
        i = 0
        while i < len(line):
            m = SGR.match(line, i)
            if m:
                params = [int(p) if p else 0 for p in m.group(1).split(";")] if m.group(1) else [0]
                k = 0
                while k < len(params):
                    p = params[k]
                    if p == 0:
                        fg = bg = None
                    elif p in (38, 48) and k + 1 < len(params) and params[k + 1] == 2:
                        colour = ("rgb",) + tuple(params[k + 2:k + 5])
                        fg, bg = (colour, bg) if p == 38 else (fg, colour)
                        k += 4
                    elif p in (38, 48) and k + 1 < len(params) and params[k + 1] == 5:
                        colour = ("index", params[k + 2])
                        fg, bg = (colour, bg) if p == 38 else (fg, colour)
                        k += 2
                    elif 30 <= p <= 37:
                        fg = ("index", ANSI_TO_PC[p - 30])
                    elif 90 <= p <= 97:
                        fg = ("index", ANSI_TO_PC[p - 90] + 8)
                    elif 40 <= p <= 47:
                        bg = ("index", ANSI_TO_PC[p - 40])
                    elif 100 <= p <= 107:
                        bg = ("index", ANSI_TO_PC[p - 100] + 8)
                    elif p == 39:
                        fg = None
                    elif p == 49:
                        bg = None
                    k += 1
                i = m.end()
                continue
            cells.append((line[i], fg, bg))
            i += 1
        cells += [(" ", None, None)] * (PANE_COLUMNS - len(cells))
        rows.append(cells)
    while len(rows) < PANE_ROWS:
        rows.append([(" ", None, None)] * PANE_COLUMNS)
    return rows


class Terminal:
    """A detached tmux session on a server of its own, running the game from a wrapper that
    records the terminal's settings before and after and the game's status."""

    def __init__(self, name, environment, arguments="--terminal", ignore_hangup=False):
        self.name = name
        self.environment, self.arguments, self.ignore_hangup = environment, arguments, ignore_hangup
        self.started = False

    def start(self):
        if self.started:
            return
        self.started = True
        name, environment, arguments, ignore_hangup = self.name, self.environment, self.arguments, self.ignore_hangup
        self.socket = "zaldor-terminal-%d-%s" % (os.getpid(), name.replace(" ", "-"))
        self.files = {k: os.path.join(WORK, "%s.%s" % (self.socket, k)) for k in ("before", "after", "status", "pid")}
        for f in self.files.values():
            if os.path.exists(f):
                os.remove(f)
        env = " ".join("%s=%s" % (k, shlex.quote(v)) for k, v in environment.items())
        game = "env %s %s %s" % (env, shlex.quote(GAME), arguments)
        trap = "trap '' HUP; " if ignore_hangup else ""
        wrapper = ("%sstty -g > %s; echo $$ > %s; %s; echo $? > %s.new; mv %s.new %s; stty -g > %s; exec sleep 600"
                   % (trap, self.files["before"], self.files["pid"], game, self.files["status"],
                      self.files["status"], self.files["status"], self.files["after"]))
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "game", "-x", str(PANE_COLUMNS),
                  "-y", str(PANE_ROWS), "sh -c " + shlex.quote(wrapper))

    def tmux(self, *words):
        return subprocess.run(["tmux", "-L", self.socket] + list(words), capture_output=True,
                              timeout=30).stdout.decode("utf-8", "replace")

    def in_game(self):
        """True once the game has taken the terminal over (its alternate screen)."""
        return self.tmux("display-message", "-p", "-t", "game", "#{alternate_on}").strip() == "1"

    def cursor(self):
        """The cursor's column and row (from 0) and whether it shows ("1" or "0")."""
        return tuple(self.tmux("display-message", "-p", "-t", "game", "#{cursor_x} #{cursor_y} #{cursor_flag}").split())

    def capture(self):
        return parse_pane(self.tmux("capture-pane", "-p", "-e", "-N", "-t", "game"))

    def text(self):
        return self.tmux("capture-pane", "-p", "-t", "game")

    def send(self, key):
        self.tmux("send-keys", "-t", "game", *key)

    def game_pid(self):
        """The game's process: the child of the wrapper."""
        deadline = time.time() + 10
        while time.time() < deadline:
            if os.path.exists(self.files["pid"]):
                wrapper = open(self.files["pid"]).read().strip()
                if wrapper:
                    children = subprocess.run(["pgrep", "-P", wrapper], capture_output=True).stdout.split()
                    for child in children:
                        comm = open("/proc/%s/comm" % child.decode()).read().strip() if os.path.exists(
                            "/proc/%s/comm" % child.decode()) else ""
                        if comm in ("zaldor", "env"):
                            return int(child)
            time.sleep(0.05)
        raise Failure("%s: the game does not start" % self.name)

    def wait_until(self, what, check, timeout=60):
        deadline = time.time() + timeout
        while True:
            result = check()
            if result is True:
                return
            if time.time() > deadline:
                raise Failure("%s: %s does not come in %d s\n%s\n--- the pane:\n%s"
                              % (self.name, what, timeout, result, self.text()))
            time.sleep(0.03)

    def ended(self, want_status, settings=True, timeout=30):
        self.wait_until("the end of the game", lambda: os.path.exists(self.files["status"]) or "still running",
                        timeout)
        status = int(open(self.files["status"]).read())
        if status != want_status:
            raise Failure("%s: status %d, not %d\n%s" % (self.name, status, want_status, self.text()))
        if settings:
            self.wait_until("the settings after the game", lambda: os.path.exists(self.files["after"]) or "none", 10)
            time.sleep(0.1)  # the wrapper writes the file just now
            before, after = open(self.files["before"]).read(), open(self.files["after"]).read()
            if before != after:
                raise Failure("%s: the terminal's settings differ:\nbefore %safter  %s" % (self.name, before, after))
        return status

    def close(self):
        if self.started:
            self.tmux("kill-server")


# --- The comparison ------------------------------------------------------------------------------

def compare(screen, pane, depth):
    """Where the pane differs from the headless screen; True when it does nowhere."""
    header, text, colours = screen
    rows, columns = len(text), len(text[0])
    width = 2 if columns == 40 else 1
    top, left = (PANE_ROWS - rows) // 2, (PANE_COLUMNS - columns * width) // 2
    sixteen = columns == 80
    differences = []
    for r in range(rows):
        for c in range(columns):
            want = text[r][c]
            if want == "\u00b7":
                continue  # a drawing, or text on a colour: the replay does not read it
            got, fg, bg = pane[top + r][left + c * width]
            if got != want:
                differences.append("row %d column %d: %r, not %r" % (r + 1, c + 1, got, want))
                continue
            if want == " " or depth == "none":
                if depth == "none" and want != " " and (fg is not None or bg is not None):
                    differences.append("row %d column %d: %r has colours %s %s" % (r + 1, c + 1, want, fg, bg))
                continue
            index = int(colours[r][c], 16)
            if not sixteen:
                continue  # the four-colour mode's palette is its own
            want_fg = ("rgb",) + PALETTE[index] if depth == "truecolor" else ("index", index)
            want_bg = ("rgb",) + PALETTE[0] if depth == "truecolor" else ("index", 0)
            if fg != want_fg or bg != want_bg:
                differences.append("row %d column %d: %r in %s on %s, not %s on %s"
                                   % (r + 1, c + 1, want, fg, bg, want_fg, want_bg))
    if differences:
        return "%d cells differ from the headless screen before %s:\n  %s" % (
            len(differences), header, "\n  ".join(differences[:12]))
    return True


def play(terminal, script, depth, skip=lambda index, header: False, on_key=None, first_timeout=90, checks=None):
    """Sends every key of the script, each after the pane has shown the screen before it. A
    game started at the menu (--skip-title) leaves out the script's first key, the Enter
    that ends the title."""
    screens, status = replay_screens(script)
    keys = script_keys(script)
    terminal.start()
    if len(screens) != len(keys) + 1:
        raise Failure("%s: the replay gave %d screens for %d keys" % (terminal.name, len(screens), len(keys)))
    checked = 0
    for index, key in enumerate(keys):
        screen = screens[index]
        if index == 0 and "--skip-title" in terminal.arguments:
            continue
        if on_key and on_key(index, key, screens):
            continue
        if not skip(index, screen[0]):
            timeout = first_timeout if checked == 0 else 30
            terminal.wait_until("the screen before %s" % screen[0],
                                lambda: compare(screen, terminal.capture(), depth) if terminal.in_game()
                                else "the game has not taken the terminal over", timeout)
            checked += 1
        if checks and index in checks:
            checks[index]()
        terminal.send(key)
    return screens, status, checked


# --- The runs ------------------------------------------------------------------------------------

TRUECOLOR = {"COLORTERM": "truecolor", "TERM": "tmux-256color", "SHELL": "/bin/sh", "ENV": "",
             "PS1": "shell> ", "NO_COLOR": ""}
SIXTEEN = dict(TRUECOLOR, COLORTERM="", TERM="screen")


def run_whole_game():
    """The walkthrough: the title, the menu, the level to the victory screen, the quit."""
    script = open(os.path.join(SOURCE, "tests/data/walkthrough.keys")).read()
    terminal = Terminal("whole game", TRUECOLOR)
    try:
        screens, status, checked = play(terminal, script, "truecolor")
        terminal.ended(status)
        log("ok: the whole game in the terminal, %d screens as on the headless console, status %d, "
            "the terminal's settings as before" % (checked, status))
    finally:
        terminal.close()


def run_help_death_shell():
    """The command list, the command interpreter with a job broken off by Ctrl+C, a death and
    the gravestone, the farewell from the menu; in 16 colours."""
    script = "\n".join([
        "key Enter", "type s", "line help", "key Enter", "line vez sirky", "line v",
        "line shell", "line echo ahoj-$((6*7))", "line exit",
        "line z", "line ote okno", "key Enter", "key Enter", "type k"]) + "\n"
    keys = script_keys(script)
    # The keys of the lines typed into the interpreter: they go to the real terminal's
    # interpreter, whose screen is the terminal's own, not the game's.
    shell_start = None
    for i in range(len(keys)):
        if keys[i:i + 6] == [["-l", c] for c in "shell"] + [["Enter"]]:
            shell_start = i + 6
    exit_end = None
    for i in range(len(keys)):
        if keys[i:i + 5] == [["-l", c] for c in "exit"] + [["Enter"]]:
            exit_end = i + 5
    terminal = Terminal("help, the shell and a death", SIXTEEN, "--terminal --skip-title")
    menu_key = 1  # "s" in the menu
    line_key = keys.index(["-l", "v"])  # the first key of "vez sirky" in the line editor

    def cursor_hidden():
        if terminal.cursor()[2] != "0":
            raise Failure("the cursor shows outside the line editor: %s" % (terminal.cursor(),))

    def cursor_in_line_editor():
        # After "Co udelas ted ? " in row 9 of the 80 x 25 grid: its column 19, centred.
        want = (str((PANE_COLUMNS - 80) // 2 + 18), str((PANE_ROWS - 25) // 2 + 8), "1")
        terminal.wait_until("the cursor in the line editor",
                            lambda: terminal.cursor() == want or "at %s, not %s" % (terminal.cursor(), want), 10)

    def in_shell(index, key, screens):
        if index < shell_start or index >= exit_end:
            return False
        if index == shell_start:
            # The banner the game printed, then the interpreter's prompt, on the main screen.
            terminal.wait_until("the banner and the prompt", lambda: (
                "******* Napis EXIT pro navrat do hry Kral Zaldor ******" in terminal.text()
                and terminal.text().rstrip().endswith("shell>")) or "not yet")
            lines = [l for l in terminal.text().split("\n") if l.strip()]
            if not lines[-2].startswith("******* Napis EXIT") or lines[-1].rstrip() != "shell>":
                raise Failure("the banner is not the line above the prompt:\n" + terminal.text())
            for c in "echo ahoj-$((6*7))":
                terminal.send(["-l", c])
            terminal.send(["Enter"])
            terminal.wait_until("the echo", lambda: "ahoj-42" in terminal.text() or "not yet")
            # Ctrl+C goes to the interpreter's job, not to the game.
            for c in "sleep 31.25":
                terminal.send(["-l", c])
            terminal.send(["Enter"])
            terminal.wait_until("the job", lambda: job_running() or "no job")
            terminal.send(["C-c"])
            terminal.wait_until("the job broken off", lambda: (not job_running()
                                and terminal.text().rstrip().endswith("shell>")) or "still running")
            # A job left in the background that ignores the hang-up ends with the interpreter.
            for c in "(trap '' HUP && exec sleep 31.75) &":
                terminal.send(["-l", c])
            terminal.send(["Enter"])
            terminal.wait_until("the left-over job", lambda: job_running("31.75") or "no job")
            for c in "exit":
                terminal.send(["-l", c])
            terminal.send(["Enter"])
            terminal.wait_until("the left-over job ended", lambda: not job_running("31.75") or "still running", 10)
        return True

    try:
        screens, status, checked = play(terminal, script, "sixteen", on_key=in_shell,
                                        checks={menu_key: cursor_hidden, line_key: cursor_in_line_editor})
        terminal.ended(status)
        log("ok: help, the line editor's cursor (hidden elsewhere), the command interpreter (banner, echo, "
            "Ctrl+C to its job, a left-over job ended at exit), a death, the gravestone and the farewell in 16 colours: %d screens as on the headless console, status %d, "
            "the terminal's settings as before" % (checked, status))
    finally:
        terminal.close()


def job_running(seconds="31.25"):
    return subprocess.run(["pgrep", "-f", "^sleep %s$" % seconds], capture_output=True).returncode == 0


def menu_and_quit(name, environment, arguments, depth, said):
    """The menu, then its quit: the menu's screen as on the headless console, status 0."""
    terminal = Terminal(name, environment, arguments)
    try:
        screens, status, checked = play(terminal, "key Enter\ntype k\n", depth)
        terminal.ended(status)
        log("ok: %s, status %d, the terminal's settings as before" % (said, status))
    finally:
        terminal.close()


def run_no_colour():
    menu_and_quit("no colour", dict(TRUECOLOR, NO_COLOR="1"), "--terminal --skip-title", "none",
                  "NO_COLOR shows the text without colours")


def run_without_display():
    menu_and_quit("no display", dict(TRUECOLOR, DISPLAY="", WAYLAND_DISPLAY=""), "--skip-title", "truecolor",
                  "without a display plain zaldor plays in the terminal")


def run_break():
    """The line editor's keys through the terminal (a lone Escape among them), then Ctrl+C:
    *Break*, a key, status 130."""
    terminal = Terminal("break", TRUECOLOR, "--terminal --skip-title")
    keys = ["type ab", "key Escape", "type vez sirky", "key Ctrl+Left", "key Backspace", "key Home",
            "key Delete", "key End", "key Insert", "key Left", "type X", "key Ctrl+End", "key Tab", "type y",
            "key Right", "key Ctrl+Right", "key Up", "key F1", "type z"]
    try:
        screens, status, checked = play(terminal, "key Enter\ntype s\n" + "\n".join(keys) + "\nkey Ctrl+C\ntype x\n",
                                        "truecolor")
        if "Hit any key to return to system" not in "\n".join(screens[-2][1]):
            raise Failure("the replay's screen before the last key lacks the break's line")
        terminal.ended(130)
        log("ok: the line editor's keys as on the headless console (%d screens); Ctrl+C ends with status 130, "
            "the terminal's settings as before" % checked)
    finally:
        terminal.close()


def run_signals():
    for signal in ("INT", "TERM", "HUP"):
        terminal = Terminal("SIG" + signal, TRUECOLOR)
        try:
            terminal.start()
            pid = terminal.game_pid()
            # Once the title draws, the game has the terminal.
            terminal.wait_until("the title", lambda: terminal.in_game() or "not yet")
            os.kill(pid, getattr(signals, "SIG" + signal))
            terminal.ended(0)
            log("ok: SIG%s during the title ends with status 0, the terminal's settings as before" % signal)
        finally:
            terminal.close()


def run_stop_and_continue():
    """Stopped from outside, the game gives the terminal back as it was; continued, it takes it
    again and shows its screen anew."""
    script = "key Enter\ntype k\n"
    screens, _ = replay_screens(script)
    terminal = Terminal("stop and continue", TRUECOLOR, "--terminal --skip-title")
    try:
        terminal.start()
        pid = terminal.game_pid()
        menu = screens[1]
        terminal.wait_until("the menu", lambda: compare(menu, terminal.capture(), "truecolor")
                            if terminal.in_game() else "not yet")
        os.kill(pid, signals.SIGTSTP)
        terminal.wait_until("the main screen", lambda: not terminal.in_game() or "still the game's", 10)
        tty = terminal.tmux("display-message", "-p", "-t", "game", "#{pane_tty}").strip()
        with open(tty) as device:
            settings = subprocess.run(["stty", "-g"], stdin=device, capture_output=True, text=True).stdout
        if settings != open(terminal.files["before"]).read():
            raise Failure("stopped, the terminal's settings are not as before: %s" % settings)
        os.kill(pid, signals.SIGCONT)
        terminal.wait_until("the menu again", lambda: compare(menu, terminal.capture(), "truecolor")
                            if terminal.in_game() else "not yet")
        terminal.send(["-l", "k"])
        terminal.ended(0)
        log("ok: stopped, the game gives the terminal back as it was; continued, it shows the menu again")
    finally:
        terminal.close()


def run_closing():
    """The terminal closing under the game (its hang-up ignored): it ends with status 0."""
    terminal = Terminal("closing", TRUECOLOR, ignore_hangup=True)
    try:
        terminal.start()
        terminal.game_pid()
        terminal.wait_until("the title", lambda: terminal.in_game() or "not yet")
        terminal.tmux("kill-pane", "-t", "game")
        terminal.ended(0, settings=False)
        log("ok: the terminal closing ends the game with status 0")
    finally:
        terminal.close()


def run_too_small():
    """A terminal smaller than the grid asks for the size; larger again, the game goes on."""
    terminal = Terminal("too small", TRUECOLOR)
    try:
        terminal.start()
        terminal.tmux("resize-window", "-t", "game", "-x", "60", "-y", "20")
        terminal.wait_until("the request for a larger terminal",
                            lambda: re.search(r"The game needs 80 x (25|30) \(this terminal is 60 x 20\)",
                                              terminal.text()) is not None or "not asked")
        terminal.tmux("resize-window", "-t", "game", "-x", str(PANE_COLUMNS), "-y", str(PANE_ROWS))
        play(terminal, "key Enter\ntype k\n", "truecolor")
        terminal.ended(0)
        log("ok: too small a terminal asks for the size it needs, and the game goes on when it is large enough")
    finally:
        terminal.close()


def cpu_seconds(pid):
    """The processor time that `pid` has used so far (user and system), in seconds."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def run_resize_storm():
    """A storm of SIGWINCH while the game waits at the menu: afterwards it sleeps again (a
    signal taken while the last was being taken must not leave its wake-up behind), shows the
    menu and quits."""
    script = "key Enter\ntype k\n"
    screens, _ = replay_screens(script)
    terminal = Terminal("resize storm", TRUECOLOR, "--terminal --skip-title")
    try:
        terminal.start()
        pid = terminal.game_pid()
        menu = screens[1]
        terminal.wait_until("the menu", lambda: compare(menu, terminal.capture(), "truecolor")
                            if terminal.in_game() else "not yet")
        # Several senders at once, so that signals also come while the game takes the one
        # before. A signal lost that way keeps the game awake until the next one: so storm
        # after storm, up to the first that leaves it busy.
        storm = "import os, time\nuntil = time.time() + 0.5\nwhile time.time() < until: os.kill(%d, %d)" % (
            pid, signals.SIGWINCH)
        for _ in range(12):
            senders = [subprocess.Popen([sys.executable, "-c", storm]) for _ in range(4)]
            for sender in senders:
                sender.wait(timeout=30)
            time.sleep(0.3)  # the storm's last redraws
            used = cpu_seconds(pid)
            time.sleep(0.3)
            if cpu_seconds(pid) - used > 0.15:
                break
        start, used = time.time(), cpu_seconds(pid)
        time.sleep(5)
        share = (cpu_seconds(pid) - used) / (time.time() - start)
        if share > 0.2:
            raise Failure("after the storm the game keeps %.0f %% of a core busy while it waits" % (100 * share))
        terminal.wait_until("the menu after the storm", lambda: compare(menu, terminal.capture(), "truecolor"))
        terminal.send(["-l", "k"])
        terminal.ended(0)
        log("ok: after a storm of SIGWINCH the game waits at %.1f %% of a core, shows the menu and quits"
            % (100 * share))
    finally:
        terminal.close()


RUNS = [("whole game", run_whole_game), ("help death shell", run_help_death_shell),
        ("no colour", run_no_colour), ("no display", run_without_display), ("break", run_break), ("signals", run_signals),
        ("stop and continue", run_stop_and_continue), ("closing", run_closing), ("too small", run_too_small),
        ("resize storm", run_resize_storm)]

unknown = ONLY - {name for name, _ in RUNS}
if unknown:
    print("FAIL: no run named %s" % ", ".join(sorted(unknown)))
    sys.exit(1)
# ctest runs each part that terminal.sh names: a run it does not name would never be run.
parts = os.environ.get("TERMINAL_PARTS")
if parts is not None and sorted(parts.split()) != sorted(name.replace(" ", "_") for name, _ in RUNS):
    print("FAIL: terminal.sh's parts (%s) are not the runs (%s)" % (parts, ", ".join(name for name, _ in RUNS)))
    sys.exit(1)
try:
    for name, run in RUNS:
        if not ONLY or name in ONLY:
            run()
except Failure as failure:
    print("FAIL:", failure)
    sys.exit(1)
print("PASS")
