"""What the terminal shows is what the program drew: after a random sequence of edits,
scrolls, menus and dialogs, every cell of the tmux pane (character and colours) equals
the program's own screen buffer, dumped on request (KLX_SCREEN_DUMP, SIGUSR1). Run with
tmux's own terminal type and with xterm-256color, whose sequences (repeats, erasing in
the background colour) tmux also understands. tmux's capture leaves out erased cells at
the end of a row, colours and all; there the xterm run can check only that the drawn cell
is a blank (the unit tests of the screen writer check the colours of erased cells).
The same runs inside GNU screen (hosted by tmux) with TERM=screen and screen-256color:
GNU screen keeps the cursor past the right edge after the last column is written."""

import os
import random
import shutil
import signal
import subprocess
import sys
import uuid

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import Failure, TmuxSession, attribute_cells, check, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)

# Keys by tmux's names, each a small piece of work the screen must follow.
ACTIONS = [
    ["PageDown"], ["PageUp"], ["Down"], ["Down", "Down", "Down"], ["Up"], ["Up", "Up"],
    ["End"], ["Home"], ["Right", "Right", "Right"],
    ["Enter"], ["BSpace"], ["DC"], ["C-y"], ["C-t"],
    ["F3", "Escape"],                      # the open dialog, then away
    ["C-q", "f", "Escape"],                # the find dialog
    ["F10", "Right", "Down", "Escape", "Escape", "Escape"],  # a menu
    ["M-x", "Escape"],                     # the question at the end (the text is changed), cancelled
    ["F5"],                                # zoom and back
    ["M-0", "Escape"],                     # the window list
]
WORDS = ["Fenster", "ä", "ö ü ß", "Zeile ", "x", "    ", "Über", "€"]
# A lone ESC byte that the next key's bytes follow within the decoder's escape delay is Alt
# and that key, on any terminal; the steps here come faster than that, so Esc goes in its
# form that cannot be mistaken (CSI 27 u).
ESCAPE = b"\x1b[27u"


def send(tmux, keys):
    for key in keys:
        if key == "Escape":
            tmux.send_hex(ESCAPE)
        else:
            tmux.send_keys(key)


def text_file(path, lines=300):
    rng = random.Random(7)
    with open(path, "w", encoding="cp850") as f:
        for n in range(lines):
            f.write(f"{n:4d} " + " ".join(rng.choice(["Fuchs", "Hund", "ä", "Block", "Ende"])
                                          for _ in range(rng.randint(0, 14))) + "\r\n")


def read_dump(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    width, height = (int(v) for v in lines[0].split())
    glyphs = lines[1:1 + height]
    attrs = lines[1 + height:1 + 2 * height]
    return [[(glyphs[y][x], int(attrs[y][2 * x:2 * x + 2], 16)) for x in range(width)] for y in range(height)]


def pane_cells(lines, bold_is_bright=False):
    """The captured rows as cells; tmux carries the colours from one row to the next."""
    rows, row = [], []
    for glyph, attr in attribute_cells("\n".join(lines), bold_is_bright):
        if glyph == "\n":
            rows.append(row)
            row = []
        else:
            row.append((glyph, attr))
    return rows + [row]


def differences(dump, pane, erases_in_colour, colours=16):
    """The cells where the pane differs from the dump (a blank by its background only).
    With 8 colours a bright foreground is bold, and a bright background is dark."""
    found = []
    rows = pane_cells(pane, bold_is_bright=colours == 8)
    for y, row in enumerate(dump):
        shown = rows[y] if y < len(rows) else []
        for x, (glyph, attr) in enumerate(row):
            if colours == 8:
                attr &= 0x7F
            if x >= len(shown) and erases_in_colour and glyph == " ":
                continue
            got = shown[x] if x < len(shown) else (" ", 0x07)
            same = got[0] == glyph and (got[1] >> 4) == (attr >> 4) and (glyph == " " or got[1] == attr)
            if not same:
                found.append(f"({x},{y}) shows {got[0]!r} {got[1]:02x}, drawn {glyph!r} {attr:02x}")
    return found


def compare(tmux, dump_path, step, erases_in_colour, pid=None, colours=16):
    """Asks for dumps and compares each with the pane until they agree: a difference may be
    a clock tick, keys still on their way or the bytes of the dumped flush still on their
    way through tmux, so only one that persists for the usual wait fails. pid: the
    program's, when it is not the pane's child."""
    found = []

    def agree():
        nonlocal found
        found = []  # a dump that does not come is the failure then
        if os.path.exists(dump_path):
            os.remove(dump_path)
        os.kill(pid or klxtest.program_pid(tmux), signal.SIGUSR1)
        klxtest.wait_until(lambda: os.path.exists(dump_path), description=f"{step}: a screen dump",
                           session=tmux)
        found = differences(read_dump(dump_path), tmux.capture_colour(), erases_in_colour, colours)
        return not found

    try:
        klxtest.wait_until(agree, description=f"{step}: the pane to show the screen buffer", session=tmux)
    except Failure:
        if not found:
            raise
        check(False, f"{step}: the pane differs from the screen buffer in {len(found)} cells:\n  " +
              "\n  ".join(found[:20]), tmux)


def work_and_compare(tmux, dump, seed, bce, pid=None, colours=16):
    compare(tmux, dump, "start", bce, pid, colours)
    tmux.send_text("Anfang ")  # a changed text: Alt-X then asks, and Esc keeps the program
    rng = random.Random(seed)
    for step in range(60):
        if rng.random() < 0.3:
            tmux.send_text(rng.choice(WORDS))
        else:
            send(tmux, rng.choice(ACTIONS))
        if step % 4 == 3:
            compare(tmux, dump, f"step {step}", bce, pid, colours)


def random_work(klx, term, seed):
    with TmuxSession() as tmux:
        text_file(os.path.join(tmux.workdir, "text.txt"))
        dump = os.path.join(tmux.workdir, "screen.dump")
        tmux.start_app(private_program(klx), ["text.txt"], env={"KLX_SCREEN_DUMP": dump, "TERM": term})
        work_and_compare(tmux, dump, seed, term.startswith("xterm"))


def process_with_environment(entry):
    """The pid of the process whose environment holds entry ("NAME=value"), or None."""
    wanted = entry.encode()
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/environ", "rb") as f:
                if wanted in f.read().split(b"\0"):
                    with open(f"/proc/{name}/comm", encoding="ascii", errors="replace") as c:
                        if c.read().strip() == "klx":
                            return int(name)
        except OSError:
            continue
    return None


def random_work_in_gnu_screen(klx, term, seed):
    """The program in GNU screen, which runs in the tmux pane: tmux shows what screen
    makes of the program's output."""
    if shutil.which("screen") is None:
        raise klxtest.CannotRun("GNU screen is not installed (scripts/setup.sh installs it)")
    with TmuxSession() as tmux:
        text_file(os.path.join(tmux.workdir, "text.txt"))
        dump = os.path.join(tmux.workdir, "screen.dump")
        rc = os.path.join(tmux.root, "screenrc")
        with open(rc, "w", encoding="ascii") as f:
            f.write(f"startup_message off\nterm {term}\nvbell off\nbell_msg ''\nmsgwait 0\n"
                    "defutf8 on\naltscreen on\n")
        name = f"klxtest-{uuid.uuid4().hex[:8]}"
        program = private_program(klx)
        tmux.start("screen", ["-U", "-c", rc, "-S", name, program, "text.txt"],
                   env={"KLX_SCREEN_DUMP": dump})
        try:
            tmux.wait_for(lambda lines: lines and "Datei" in lines[0] and
                          lines[-1].startswith(klxtest.START_STATUS))
            pid = klxtest.wait_until(lambda: process_with_environment(f"KLX_SCREEN_DUMP={dump}"),
                                     description="the program inside screen", session=tmux)
            work_and_compare(tmux, dump, seed, False, pid, 8 if term == "screen" else 16)
        finally:
            subprocess.run(["screen", "-S", name, "-X", "quit"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=10)


@suite.tmux_test
def tmux_terminal_type_shows_the_screen_buffer(klx):
    random_work(klx, "tmux-256color", 18)


@suite.tmux_test
def xterm_terminal_type_shows_the_screen_buffer(klx):
    random_work(klx, "xterm-256color", 19)


@suite.tmux_test
def inside_gnu_screen_with_its_terminal_type_the_pane_shows_the_screen_buffer(klx):
    random_work_in_gnu_screen(klx, "screen", 20)


@suite.tmux_test
def inside_gnu_screen_with_256_colours_the_pane_shows_the_screen_buffer(klx):
    random_work_in_gnu_screen(klx, "screen-256color", 21)


suite.main()
