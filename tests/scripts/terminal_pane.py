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
# The game's language and the whole game's script, for a caller that plays another edition
# (english.sh); by default the game as it starts without --language.
LANGUAGE = ["--language", os.environ["ZALDOR_LANGUAGE"]] if os.environ.get("ZALDOR_LANGUAGE") else []
WALKTHROUGH = os.environ.get("ZALDOR_WALKTHROUGH", "tests/data/walkthrough.keys")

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
    result = subprocess.run([REPLAY] + LANGUAGE + ["--text-each", "--text", "--colours", path],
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


def parse_pane(raw, columns=PANE_COLUMNS, height=PANE_ROWS):
    """The pane's cells: for each row a list of (character, foreground, background), the
    colours as ('rgb', r, g, b), ('index', n) or None for the terminal's own."""
    rows = []
    # The colours carry over from one line to the next: tmux sets them again only where they
    # change, as a terminal would read its lines one after the other.
    fg = bg = None
    for line in raw.split("\n")[:height]:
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
        cells += [(" ", None, None)] * (columns - len(cells))
        rows.append(cells)
    while len(rows) < height:
        rows.append([(" ", None, None)] * columns)
    return rows


class Terminal:
    """A detached tmux session on a server of its own, running the game from a wrapper that
    records the terminal's settings before and after and the game's status."""

    def __init__(self, name, environment, arguments="--terminal", ignore_hangup=False, limits="",
                 size=(PANE_COLUMNS, PANE_ROWS)):
        self.name, self.size = name, size
        self.environment, self.arguments, self.ignore_hangup = environment, arguments, ignore_hangup
        self.limits = limits  # ulimit words for the game (the wrapper's own shell has them too)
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
        game = "env %s %s %s %s" % (env, shlex.quote(GAME), " ".join(map(shlex.quote, LANGUAGE)), arguments)
        trap = "trap '' HUP; " if ignore_hangup else ""
        if self.limits:
            trap += "ulimit %s; " % self.limits
        wrapper = ("%sstty -g > %s; echo $$ > %s; %s; echo $? > %s.new; mv %s.new %s; stty -g > %s; exec sleep 600"
                   % (trap, self.files["before"], self.files["pid"], game, self.files["status"],
                      self.files["status"], self.files["status"], self.files["after"]))
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "game", "-x", str(self.size[0]),
                  "-y", str(self.size[1]), "sh -c " + shlex.quote(wrapper))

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
        return parse_pane(self.tmux("capture-pane", "-p", "-e", "-N", "-t", "game"), *self.size)

    def text(self):
        return self.tmux("capture-pane", "-p", "-t", "game")

    def send(self, key):
        self.tmux("send-keys", "-t", "game", *key)

    def main_screen(self):
        """Fails unless the terminal shows its main screen with the cursor."""
        if self.in_game() or self.cursor()[2] != "1":
            raise Failure("%s: the terminal is not given back: alternate screen %s, cursor %s"
                          % (self.name, self.in_game(), self.cursor()))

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
    """Where the pane differs from the headless screen; True when it does nowhere. A pane of
    fewer rows than the screen (24) shows a screen of 25 rows without one row that holds no
    text, and one of 30 rows drawn into 24, each of its rows of text in the pane's row that
    holds the middle of it."""
    header, text, colours = screen
    rows = len(text)
    if rows <= len(pane):
        return differences(screen, pane, depth, list(range(rows)), rows)
    readable = [r for r in range(rows) if any(c.isalnum() for c in text[r])]
    if rows - max(len(pane), 24) > 1:
        return differences(screen, pane, depth, [(r * 16 + 8) // 20 if r in readable else None for r in range(rows)],
                           24, read_only=True)
    # The row left out may be any that holds nothing to read.
    best = None
    for gone in range(rows):
        if any(c not in " \u00b7" for c in text[gone]):
            continue
        result = differences(screen, pane, depth, [r if r < gone else None if r == gone else r - 1 for r in range(rows)],
                             rows - 1)
        if result is True:
            return True
        best = best or result
    return best or "every row of the screen before %s holds text: none can be left out" % header


def differences(screen, pane, depth, pane_rows, shown, read_only=False):
    """Where the pane differs from the headless screen whose row r shows in row pane_rows[r]
    (None: not shown) of the game's grid of `shown` rows, centred in the pane; read_only:
    only the characters of text, not the blanks."""
    header, text, colours = screen
    rows, columns = len(text), len(text[0])
    width = 2 if columns == 40 else 1
    top, left = (len(pane) - shown) // 2, (len(pane[0]) - columns * width) // 2
    sixteen = columns == 80
    differences = []
    for r in range(rows):
        if pane_rows[r] is None:
            continue
        for c in range(columns):
            want = text[r][c]
            if want == "\u00b7" or (read_only and want == " "):
                continue  # a drawing, or text on a colour: the replay does not read it
            got, fg, bg = pane[top + pane_rows[r]][left + c * width]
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
            if depth == "256":  # the nearest of the terminal's 256 colours
                fg, bg = ("index", palette_of(fg)), ("index", palette_of(bg))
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


# --- The drawings ----------------------------------------------------------------------------------

# The 256-colour palette above the first 16: the 6 x 6 x 6 cube, then the grey ramp.
CUBE_LEVELS = [0, 95, 135, 175, 215, 255]


def palette_of(colour):
    """The game's colour (an index of PALETTE) that a pane's colour shows: the nearest."""
    if colour is None:
        return None
    if colour[0] == "rgb":
        rgb = tuple(colour[1:])
    elif colour[1] < 16:
        return colour[1]  # SGR 30 to 37 and 90 to 97, in the palette's order already
    elif colour[1] < 232:
        n = colour[1] - 16
        rgb = (CUBE_LEVELS[n // 36], CUBE_LEVELS[n // 6 % 6], CUBE_LEVELS[n % 6])
    else:
        rgb = (8 + 10 * (colour[1] - 232),) * 3
    return min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(rgb, PALETTE[i])))


def picture_cells(png):
    """The replay tool's picture as terminal cells: for each, its colours (indices of
    PALETTE) and how many pixels each has, in the order they are met."""
    data = subprocess.run(["convert", png, "ppm:-"], capture_output=True, check=True, timeout=60).stdout
    fields = data.split(maxsplit=4)
    if fields[0] != b"P6" or fields[3] != b"255":
        raise Failure("%s: not a picture of 8 bits a colour" % png)
    width, height, pixels = int(fields[1]), int(fields[2]), fields[4]
    rows = {480: 30, 350: 25, 200: 25}[height]
    cell_width, cell_height = width // 80, height // rows
    index = {bytes(rgb): i for i, rgb in enumerate(PALETTE)}
    cells = [[{} for _ in range(80)] for _ in range(rows)]
    for y in range(height):
        line = pixels[y * width * 3:(y + 1) * width * 3]
        row = cells[y // cell_height]
        for x in range(width):
            counts = row[x // cell_width]
            c = index[line[3 * x:3 * x + 3]]
            counts[c] = counts.get(c, 0) + 1
    return cells


SYMBOLS = set(range(0x2580, 0x25A0)) | set(range(0x1FB00, 0x1FB3C))


def drawn_share(cells, pane):
    """How the pane shows the picture: (shown, drawn, like). `drawn` counts the cells of two
    colours or more that the pane draws (a blank or a block or sextant symbol, not a
    character of text), `shown` those of them whose symbol shows their two most frequent
    colours (either of colours that tie), neither blank nor full. `like` is True when the
    pane holds this picture at all: every cell's colours are among the picture cell's own,
    a cell of one colour is a blank and a cell of more is not."""
    rows = len(cells)
    top, left = (PANE_ROWS - rows) // 2, (PANE_COLUMNS - 80) // 2
    shown = drawn = 0
    like = True
    for r in range(rows):
        for c in range(80):
            counts = cells[r][c]
            ch, fg, bg = pane[top + r][left + c]
            colours = {palette_of(fg), palette_of(bg)} - {None}
            if len(counts) == 1:
                like = like and ch == " " and palette_of(bg) in counts
                continue
            like = like and ch != " " and colours <= set(counts)
            if ch != " " and ord(ch) not in SYMBOLS:
                continue  # a character of text
            drawn += 1
            by_count = sorted(counts.values(), reverse=True)
            pair = [palette_of(fg), palette_of(bg)]
            if (ch not in " \u2588" and None not in pair and pair[0] != pair[1]
                    and all(p in counts for p in pair) and counts[pair[0]] + counts[pair[1]] == by_count[0] + by_count[1]):
                shown += 1
    return shown, drawn, like


def wait_for_picture(terminal, name, png, timeout=60):
    """Waits until the pane holds the picture and stays so for a moment; its share."""
    cells = picture_cells(png)
    state = {"last": None, "since": 0.0}

    def settled():
        pane = terminal.capture()
        shown, drawn, like = drawn_share(cells, pane)
        if not like:
            state["last"] = None
            return "the pane does not hold the picture of %s" % name
        if pane != state["last"]:
            state["last"], state["since"] = pane, time.time()
            return "the pane still changes"
        if time.time() - state["since"] < 0.3:
            return "the pane still may change"
        state["share"] = (shown, drawn)
        return True

    terminal.wait_until("the picture of %s" % name, settled, timeout)
    return state["share"]


def step_keys(script):
    """The index of the first key of each step ("# step: NAME") of a script."""
    steps, count = {}, 0
    for line in script.splitlines():
        line = line.strip()
        if line.startswith("# step: "):
            steps[line[8:]] = count
        elif line and not line.startswith("#"):
            count += len(script_keys(line))
    return steps


DEPTHS = {"truecolor": ("truecolor", {}), "256": ("256", {"COLORTERM": "", "TERM": "tmux-256color"}),
          "16": ("sixteen", {"COLORTERM": "", "TERM": "screen"})}


def run_symbols(depth):
    """The drawings in symbols: the logo, the castle front, a play screen, the victory screen
    and the gravestone, each held against the replay tool's picture of it. Of the drawn cells
    of two colours or more, every one shows its two most frequent colours."""
    compare_depth, environment = DEPTHS[depth]
    # The title left to run: the logo's last pass, which stays a while, and the castle
    # front, on which the title waits.
    logo, castle = os.path.join(WORK, "logo"), os.path.join(WORK, "castle.png")
    os.makedirs(logo, exist_ok=True)
    subprocess.run([REPLAY, "--png-each", logo, "-"], input=b"wait 3\nkey F10\n", capture_output=True, timeout=300)
    subprocess.run([REPLAY, "--png", castle, "-"], input=b"", capture_output=True, timeout=300)
    logo = os.path.join(logo, "0001.png")

    walkthrough = open(os.path.join(SOURCE, "tests/data/walkthrough.keys")).read()
    steps = step_keys(walkthrough)
    # After the victory a new game, and the cottage's fatal window: the gravestone.
    script = walkthrough.rstrip().rsplit("\n", 1)[0] + "\ntype s\nline ote okno\nkey Enter\nkey Enter\ntype k\n"
    pictures = os.path.join(WORK, "pictures-%s" % depth)
    os.makedirs(pictures, exist_ok=True)
    subprocess.run([REPLAY, "--png-each", pictures, "-"], input=script.encode(), capture_output=True, timeout=300)
    keys = script_keys(script)
    crossroads = steps["to the smoker"] + len(script_keys("line v"))
    screens = {crossroads: "the play screen",
               steps["the victory screen's key"]: "the victory screen", len(keys) - 2: "the gravestone"}
    terminal = Terminal("symbols in %s" % depth, dict(TRUECOLOR, **environment))
    shares = []

    def measure(name, png):
        shown, drawn = wait_for_picture(terminal, name, png)
        shares.append((name, shown, drawn))

    checks = {index: (lambda index=index, name=name: measure(name, os.path.join(pictures, "%04d.png" % (index + 1))))
              for index, name in screens.items()}
    try:
        terminal.start()
        measure("the logo", logo)
        measure("the castle front", castle)
        # The script's first key ends the title at the logo, where the replay tool takes
        # it; here it ends it at the castle front: the same menu follows.
        play(terminal, script, compare_depth, skip=lambda index, header: index == 0, checks=checks)
        terminal.ended(0)
    finally:
        terminal.close()
    log("symbols in %s: %s" % (depth, "; ".join("%s %d of %d (%.1f %%)" % (name, shown, drawn, 100.0 * shown / drawn)
                                                 for name, shown, drawn in shares)))
    short = [name for name, shown, drawn in shares if shown < drawn]
    if short:
        raise Failure("in %s, drawn cells of %s do not show their two most frequent colours" % (depth, ", ".join(short)))
    log("ok: in %s every drawn cell of two colours or more shows its two most frequent colours" % depth)


# --- The runs ------------------------------------------------------------------------------------

TRUECOLOR = {"COLORTERM": "truecolor", "TERM": "tmux-256color", "SHELL": "/bin/sh", "ENV": "",
             "PS1": "shell> ", "NO_COLOR": ""}
SIXTEEN = dict(TRUECOLOR, COLORTERM="", TERM="screen")


def run_whole_game():
    """The walkthrough: the title, the menu, the level to the victory screen, the quit."""
    script = open(os.path.join(SOURCE, WALKTHROUGH)).read()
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
                            lambda: "The game needs 80 x 24 (this terminal is 60 x 20)" in terminal.text() or "not asked")
        # The logo's first colour, the screen before the first key, shows for about half a
        # second, too short to be sure of seeing on a loaded machine: the game going on is
        # the size line giving way to a picture, and then the menu after the key.
        def larger(index, key, screens):
            if index == 0:
                terminal.tmux("resize-window", "-t", "game", "-x", str(PANE_COLUMNS), "-y", str(PANE_ROWS))
                terminal.wait_until("a picture instead of the request",
                                    lambda: (terminal.in_game() and "The game needs" not in terminal.text()
                                             and terminal.text().strip() != "") or "not yet")
            return False
        play(terminal, "key Enter\ntype k\n", "truecolor", on_key=larger, skip=lambda index, header: index == 0)
        terminal.ended(0)
        log("ok: too small a terminal asks for the size it needs, and the game goes on when it is large enough")
    finally:
        terminal.close()


def run_small_terminal():
    """A standard terminal of 80 x 24 plays the whole game: the title's scenes drawn into its
    rows with the castle front's line of text to read, every screen of 25 rows without one
    row that holds nothing to read, the line editor's cursor in its row; the walkthrough from
    the title to the victory, then the command list, a death and the gravestone, the story's
    pages and the quit, each screen's text as on the headless console."""
    walkthrough = open(os.path.join(SOURCE, "tests/data/walkthrough.keys")).read()
    script = (walkthrough.rstrip().rsplit("\n", 1)[0] + "\ntype s\nline help\nkey Enter\nline ote okno\nkey Enter\n"
              "key Enter\ntype u\n" + "key Enter\n" * 6 + "type p\n" + "key Enter\n" * 4 + "type k\n")
    castle = replay_screens("")[0][-1]
    keys = script_keys(script)
    line_key = keys.index(["-l", "v"])  # the first key typed into the line editor
    terminal = Terminal("80 x 24", TRUECOLOR, size=(80, 24))

    def cursor_in_line_editor():
        # After "Co udelas ted ? ", in the pane's row that shows it.
        def at_prompt():
            prompt = "Co udelas ted ? "
            rows = [(r, line.find(prompt)) for r, line in enumerate(terminal.text().split("\n")) if prompt in line]
            want = (str(rows[0][1] + len(prompt)), str(rows[0][0]), "1") if len(rows) == 1 else None
            return terminal.cursor() == want or "at %s, not %s" % (terminal.cursor(), want)
        terminal.wait_until("the cursor in the line editor", at_prompt, 10)

    try:
        terminal.start()
        # The title left to run to the castle front, where the script's first key ends it
        # (the replay tool takes it at the logo: the same menu follows).
        terminal.wait_until("the castle front", lambda: compare(castle, terminal.capture(), "truecolor")
                            if terminal.in_game() else "the game has not taken the terminal over", 90)
        if "(c)1994" not in terminal.text():
            raise Failure("the castle front's text does not show:\n" + terminal.text())
        screens, status, checked = play(terminal, script, "truecolor", skip=lambda index, header: index == 0,
                                        checks={line_key: cursor_in_line_editor})
        terminal.ended(status)
        log("ok: an 80 x 24 terminal plays the whole game: the castle front in 24 rows with its text, %d screens "
            "as on the headless console, the line editor's cursor in its row, status %d" % (checked, status))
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


def run_size_line_break():
    """Ctrl+C ends the game from the line that asks for a larger terminal: status 130, the
    terminal given back. A terminal that reports no size (0 x 0) is taken as 80 x 24, in
    which the game plays: the menu shows, and its quit ends the game."""
    terminal = Terminal("size line break", TRUECOLOR)
    try:
        terminal.start()
        terminal.tmux("resize-window", "-t", "game", "-x", "60", "-y", "20")
        terminal.wait_until("the request for a larger terminal",
                            lambda: "this terminal is 60 x 20" in terminal.text() or "not asked")
        terminal.send(["C-c"])
        terminal.ended(130)
        terminal.main_screen()
    finally:
        terminal.close()
    game = PtyGame("no size", rows=0, columns=0)
    try:
        game.read_until(b"HLAVNI", 60)
        if b"The game needs" in game.output:
            raise Failure("a terminal of 0 x 0 is asked for a larger size")
        game.write(b"k")
        game.ended(0, 10)
        log("ok: Ctrl+C at the size line ends the game with status 130, the terminal given back (tmux); "
            "a terminal of 0 x 0 is taken as 80 x 24 and the game plays in it")
    finally:
        game.close()


class PtyGame:
    """The game on a pseudo-terminal of this script's own, whose reading side it controls:
    it can stop reading, as a stalled terminal does."""

    def __init__(self, name, rows=PANE_ROWS, columns=PANE_COLUMNS, arguments=("--terminal", "--skip-title")):
        import fcntl
        import struct
        import termios
        self.fcntl, self.struct, self.termios = fcntl, struct, termios
        self.name = name
        self.master, self.slave = os.openpty()
        self.resize(rows, columns)
        self.before = termios.tcgetattr(self.slave)
        self.output = b""
        self.status = None
        env = dict(os.environ, **TRUECOLOR)
        env["TERM"] = "xterm-256color"
        self.pid = os.fork()
        if self.pid == 0:
            os.setsid()
            fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
            for fd in (0, 1, 2):
                os.dup2(self.slave, fd)
            os.close(self.master)
            for number in (signals.SIGINT, signals.SIGQUIT, signals.SIGTERM, signals.SIGHUP, signals.SIGPIPE):
                signals.signal(number, signals.SIG_DFL)
            os.execve(GAME, [GAME] + list(arguments), env)

    def resize(self, rows, columns):
        self.fcntl.ioctl(self.master, self.termios.TIOCSWINSZ, self.struct.pack("HHHH", rows, columns, 0, 0))

    def unread(self):
        """How many bytes the game wrote that have not been read."""
        return self.struct.unpack("i", self.fcntl.ioctl(self.master, self.termios.FIONREAD, b"\0\0\0\0"))[0]

    def pump(self, seconds):
        import select
        until = time.time() + seconds
        while True:
            ready, _, _ = select.select([self.master], [], [], max(0, min(0.05, until - time.time())))
            if ready:
                try:
                    self.output += os.read(self.master, 65536)
                except OSError:
                    return
            if time.time() >= until:
                return

    def read_until(self, wanted, timeout):
        until = time.time() + timeout
        while wanted not in self.output:
            if time.time() > until:
                raise Failure("%s: %r does not come in %d s; the output ends %r"
                              % (self.name, wanted, timeout, self.output[-300:]))
            self.pump(0.05)

    def write(self, data):
        os.write(self.master, data)

    def exited(self, timeout):
        """Waits for the game's end without reading its output; its status or None."""
        if self.status is not None:
            return self.status
        until = time.time() + timeout
        while time.time() < until:
            done, code = os.waitpid(self.pid, os.WNOHANG)
            if done:
                self.status = os.waitstatus_to_exitcode(code)
                return self.status
            time.sleep(0.02)
        return None

    def ended(self, want_status, timeout):
        if self.exited(timeout) is None:
            raise Failure("%s: the game does not end in %d s" % (self.name, timeout))
        self.pump(0.3)
        if self.status != want_status:
            raise Failure("%s: status %d, not %d" % (self.name, self.status, want_status))
        if self.termios.tcgetattr(self.slave) != self.before:
            raise Failure("%s: the terminal's settings are not given back" % self.name)
        tail = self.output[-200:]
        if b"\x1b[?25h" not in tail or not tail.rstrip(b"\r\n").endswith(b"\x1b[?1049l"):
            raise Failure("%s: the output does not end with the main screen and the cursor: %r" % (self.name, tail))

    def close(self):
        if self.status is None:
            os.kill(self.pid, signals.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.master)
        os.close(self.slave)


def run_stalled():
    """A terminal that stops reading while the game writes (its picture redrawn on every
    resize until the terminal holds no more): SIGINT, SIGTERM and SIGHUP still end the game
    at once, and it gives the terminal back without waiting for it to read."""
    took = []
    for number in (signals.SIGINT, signals.SIGTERM, signals.SIGHUP):
        game = PtyGame("stalled, " + number.name)
        try:
            game.read_until(b"\x1b[?1049h", 60)
            game.pump(1.0)
            # No more reading: each resize makes the game draw its whole picture again, until
            # the terminal takes nothing more.
            held, same = -1, 0
            for i in range(400):
                game.resize(PANE_ROWS + i % 2, PANE_COLUMNS)
                time.sleep(0.03)
                now = game.unread()
                same = same + 1 if now == held else 0
                held = now
                if same >= 8:
                    break
            else:
                raise Failure("%s: the terminal never fills (%d bytes held)" % (game.name, held))
            started = time.time()
            os.kill(game.pid, number)
            if game.exited(5) is None:
                raise Failure("%s: the game does not end in 5 s while its output is blocked" % game.name)
            took.append("%s %.2f s" % (number.name, time.time() - started))
            game.ended(0, 1)
        finally:
            game.close()
    log("ok: with its output blocked the game ends on a signal and gives the terminal back (%s)" % ", ".join(took))


FATAL_SIGNALS = ["QUIT", "PIPE", "USR1", "USR2", "ALRM", "XCPU", "XFSZ", "VTALRM", "PROF", "SYS", "TRAP", "PWR",
                 "STKFLT", "IO", "RTMIN", "RTMAX", "SEGV", "BUS", "FPE", "ILL", "ABRT"]


def run_fatal_signals():
    """Every other signal that ends a program: the terminal given back as it was (its
    settings, the main screen, the cursor), and the game ends by that signal."""
    for name in FATAL_SIGNALS:
        number = getattr(signals, "SIG" + name)
        terminal = Terminal("SIG" + name, TRUECOLOR, limits="-c 0")
        try:
            terminal.start()
            pid = terminal.game_pid()
            terminal.wait_until("the title", lambda: terminal.in_game() or "not yet")
            os.kill(pid, number)
            terminal.ended(128 + number)
            terminal.main_screen()
        finally:
            terminal.close()
    log("ok: %d signals each end the game by themselves, the terminal given back as it was" % len(FATAL_SIGNALS))


# Interpreters that will not end on a hang-up: each leaves a job behind and waits in another.
STUBBORN_SHELLS = {
    "traps HUP, TERM and INT": "trap '' HUP TERM INT\nsleep {n}1 &\nwhile :; do sleep {n}2; done\n",
    "ignores every catchable signal":
        "for s in $(seq 1 64); do trap '' $s 2>/dev/null; done\nsleep {n}1 &\nexec sleep {n}2\n",
}


def run_stubborn_shell():
    """The command interpreter will not end: SIGTERM or SIGHUP to the game, the terminal
    closing under it, or a signal that ends the game by itself: the interpreter and its jobs
    are hung up, killed after a short grace, and the game ends with the terminal given back."""
    n = str(3000000 + os.getpid())
    marker = "^sleep %s[12]$" % n
    running = lambda: subprocess.run(["pgrep", "-f", marker], capture_output=True).stdout.split()
    ways = [("SIGTERM", 0), ("SIGHUP", 0), ("the terminal closing", 0), ("SIGUSR1", 128 + signals.SIGUSR1),
            ("SIGSEGV", 128 + signals.SIGSEGV)]
    took = []
    for shell_name, body in STUBBORN_SHELLS.items():
        path = os.path.join(WORK, "stubborn-%d.sh" % len(took))
        with open(path, "w") as f:
            f.write("#!/bin/sh\n" + body.format(n=n))
        os.chmod(path, 0o755)
        for way, status in ways:
            closing = way == "the terminal closing"
            terminal = Terminal("%s, %s" % (shell_name, way), dict(SIXTEEN, SHELL=path), "--terminal --skip-title",
                                ignore_hangup=closing, limits="-c 0")
            try:
                terminal.start()
                pid = terminal.game_pid()
                terminal.wait_until("the menu", lambda: terminal.in_game() or "not yet")
                terminal.send(["-l", "s"])
                terminal.wait_until("the play screen", lambda: "Co udelas ted ?" in terminal.text() or "not yet")
                for c in "shell":
                    terminal.send(["-l", c])
                terminal.send(["Enter"])
                terminal.wait_until("the interpreter's jobs", lambda: len(running()) == 2 or running())
                started = time.time()
                if closing:
                    terminal.tmux("kill-pane", "-t", "game")
                else:
                    os.kill(pid, getattr(signals, way))
                terminal.ended(status, settings=not closing, timeout=10)
                took.append(time.time() - started)
                if running():
                    raise Failure("%s: the interpreter's processes outlive the game: %s" % (terminal.name, running()))
                if not closing:
                    terminal.main_screen()
            finally:
                terminal.close()
                for pid_left in running():
                    os.kill(int(pid_left), signals.SIGKILL)
    log("ok: a stubborn interpreter (%s) and its jobs end with the game on %s: in %.1f to %.1f s, "
        "the terminal given back" % (" / ".join(STUBBORN_SHELLS), ", ".join(w for w, _ in ways), min(took), max(took)))


def run_memory_limit():
    """Under a limit of the address space (ulimit -v 200000) the play screen is drawn without
    worker threads of a pool, and Ctrl+C ends the game with the terminal given back; three
    times over."""
    script = "key Enter\ntype s\nkey Ctrl+C\ntype x\n"
    for run in range(3):
        terminal = Terminal("memory limit %d" % (run + 1), TRUECOLOR, "--terminal --skip-title", limits="-v 200000 -c 0")

        def no_pool():
            pid = terminal.game_pid()
            names = [open("/proc/%d/task/%s/comm" % (pid, task)).read().strip()
                     for task in os.listdir("/proc/%d/task" % pid)]
            if any(name.startswith("pool") for name in names):
                raise Failure("%s: the picture is drawn by a pool of threads: %s" % (terminal.name, names))

        try:
            play(terminal, script, "truecolor", checks={2: no_pool})
            terminal.ended(130)
        finally:
            terminal.close()
    log("ok: under ulimit -v 200000 the play screen is drawn in the game's own thread, three runs, each given back")


def final_screen(script):
    """The headless console's screen after all of `script`, as compare() takes it."""
    screens, _ = replay_screens(script)
    return screens[-1]


def run_keeping():
    """Saving, restoring and undoing as a player does it: the matches taken, F2, a walk, F3 (the
    cottage and SIRKY back), a death by the window, F4 in the menu (the cottage with SIRKY
    again), a walk, the terminal closed without a word, then --continue (the same room and
    items); each confirmed in the terminal's title, and the transcript of it all."""
    state = os.path.join(WORK, "keeping-state")
    transcript = os.path.join(WORK, "keeping-transcript.txt")
    environment = dict(TRUECOLOR, XDG_STATE_HOME=state)
    menu = final_screen("key Enter\n")
    cottage = final_screen("key Enter\ntype s\n")
    matches = final_screen("key Enter\ntype s\nline vez sirky\n")
    walked = final_screen("key Enter\ntype s\nline vez sirky\nline v\n")
    window = final_screen("key Enter\ntype s\nline vez sirky\nline ote okno\n")
    grave = final_screen("key Enter\ntype s\nline vez sirky\nline ote okno\nkey Enter\n")
    after_grave = final_screen("key Enter\ntype s\nline vez sirky\nline ote okno\nkey Enter\nkey Enter\n")
    terminal = Terminal("keeping", environment, "--terminal --skip-title --transcript=" + shlex.quote(transcript))

    def shows(screen, title=None):
        def check():
            if not terminal.in_game():
                return "the game has not taken the terminal over"
            differs = compare(screen, terminal.capture(), "truecolor")
            if differs is not True:
                return differs
            if title is not None:
                got = terminal.tmux("display-message", "-p", "-t", "game", "#{pane_title}").strip()
                if got != "Kral Zaldor - " + title:
                    return "the title is %r, not %r" % (got, "Kral Zaldor - " + title)
            return True
        terminal.wait_until("the screen %s%s" % (screen[0], " titled %r" % title if title else ""), check)

    def typed(text):
        for c in text:
            terminal.send(["-l", c])
        terminal.send(["Enter"])

    try:
        terminal.start()
        shows(menu)
        terminal.send(["-l", "s"])
        shows(cottage)
        typed("vez sirky")
        shows(matches)
        terminal.send(["F2"])
        shows(matches, "Saved after 1 command")
        typed("v")
        shows(walked)
        # What was said stands until the next command; then the terminal's own title is back.
        title = lambda: terminal.tmux("display-message", "-p", "-t", "game", "#{pane_title}").strip()
        terminal.wait_until("the terminal's own title", lambda: not title().startswith("Kral Zaldor") or title())
        terminal.send(["F3"])
        shows(matches, "Restored after 1 command")
        typed("ote okno")
        shows(window)
        terminal.send(["Enter"])
        shows(grave)
        terminal.send(["Enter"])
        shows(after_grave)
        terminal.send(["F4"])
        shows(matches, "Undone: back before the last command")
        typed("v")
        shows(walked)
        pid = terminal.game_pid()
        terminal.tmux("kill-server")  # the terminal closes: not a word to the game
        terminal.wait_until("the game's end", lambda: not os.path.exists("/proc/%d" % pid) or "still running", 10)
    finally:
        terminal.close()
    again = Terminal("keeping, continued", environment, "--terminal --continue")
    terminal = again
    try:
        again.start()
        shows(walked, "Continued")
        # A saved game that is not one: a word in the title, the game as it was, and a line
        # in the terminal after the game.
        saved = os.path.join(state, "zaldor", "save.txt")
        good = open(saved, "rb").read()
        with open(saved, "wb") as f:
            f.write(b"PK\x03\x04 not a game\n")
        terminal.send(["F3"])
        shows(walked, "Not restored: the saved game is not a game saved by Kral Zaldor")
        typed("konec")
        again.ended(0)
        line = "zaldor: not restored: %s is not a game saved by Kral Zaldor" % saved
        joined = lambda: again.tmux("capture-pane", "-p", "-J", "-t", "game")  # wrapped lines joined
        again.wait_until("the line after the game", lambda: line in joined() or "not yet", 10)
        if open(saved, "rb").read() != b"PK\x03\x04 not a game\n":
            raise Failure("the bad saved game was changed")
        with open(saved, "wb") as f:
            f.write(good)
    finally:
        again.close()
    text = open(transcript, encoding="utf-8").read()
    for part in ["Co udelas ted ? vez sirky\n", "Mas u sebe:\nSIRKY\n", "[Saved after 1 command]",
                 "Co udelas ted ? v\n", "Dosel jsi na rozcestnik.", "[Restored after 1 command]",
                 "Co udelas ted ? ote okno\n", "okno prasklo", "[Undone: back before the last command]"]:
        if part not in text:
            raise Failure("the transcript lacks %r:\n%s" % (part, text))
    kept = open(os.path.join(state, "zaldor", "save.txt")).read()
    if "\ntype s\nline vez sirky\n" not in kept:
        raise Failure("the saved game is not the script of its keys:\n" + kept)
    log("ok: in the terminal F2 saved, F3 restored the cottage with SIRKY after a walk, F4 in the menu undid "
        "a death, and --continue after the terminal closed came back to the same room and items; each "
        "said in the terminal's title, all of it in the transcript; a foreign saved game changed nothing and was "
        "said in the title and in a line after the game")


RUNS = [("whole game", run_whole_game), ("help death shell", run_help_death_shell),
        ("no colour", run_no_colour), ("no display", run_without_display), ("break", run_break), ("signals", run_signals),
        ("stop and continue", run_stop_and_continue), ("closing", run_closing), ("too small", run_too_small),
        ("resize storm", run_resize_storm), ("size line break", run_size_line_break), ("stalled", run_stalled),
        ("fatal signals", run_fatal_signals), ("stubborn shell", run_stubborn_shell),
        ("memory limit", run_memory_limit),
        ("symbols truecolor", lambda: run_symbols("truecolor")), ("symbols 256", lambda: run_symbols("256")),
        ("symbols 16", lambda: run_symbols("16")), ("small terminal", run_small_terminal),
        ("keeping", run_keeping)]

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
