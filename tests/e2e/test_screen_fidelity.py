"""What the terminal shows is what the program drew: after a random sequence of edits,
scrolls, menus and dialogs, every cell of the tmux pane (character and colours) equals
the program's own screen buffer, dumped on request (KLX_SCREEN_DUMP, SIGUSR1). Run with
tmux's own terminal type and with xterm-256color, whose sequences (repeats, erasing in
the background colour) tmux also understands. tmux's capture leaves out erased cells at
the end of a row, colours and all; there the xterm run can check only that the drawn cell
is a blank (the unit tests of the screen writer check the colours of erased cells)."""

import os
import random
import signal
import sys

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


def pane_cells(lines):
    """The captured rows as cells; tmux carries the colours from one row to the next."""
    rows, row = [], []
    for glyph, attr in attribute_cells("\n".join(lines)):
        if glyph == "\n":
            rows.append(row)
            row = []
        else:
            row.append((glyph, attr))
    return rows + [row]


def differences(dump, pane, erases_in_colour):
    """The cells where the pane differs from the dump (a blank by its background only)."""
    found = []
    rows = pane_cells(pane)
    for y, row in enumerate(dump):
        shown = rows[y] if y < len(rows) else []
        for x, (glyph, attr) in enumerate(row):
            if x >= len(shown) and erases_in_colour and glyph == " ":
                continue
            got = shown[x] if x < len(shown) else (" ", 0x07)
            same = got[0] == glyph and (got[1] >> 4) == (attr >> 4) and (glyph == " " or got[1] == attr)
            if not same:
                found.append(f"({x},{y}) shows {got[0]!r} {got[1]:02x}, drawn {glyph!r} {attr:02x}")
    return found


def compare(tmux, dump_path, step, erases_in_colour):
    """Asks for dumps and compares each with the pane until they agree: a difference may be
    a clock tick, keys still on their way or the bytes of the dumped flush still on their
    way through tmux, so only one that persists for the usual wait fails."""
    found = []

    def agree():
        nonlocal found
        found = []  # a dump that does not come is the failure then
        if os.path.exists(dump_path):
            os.remove(dump_path)
        os.kill(klxtest.program_pid(tmux), signal.SIGUSR1)
        klxtest.wait_until(lambda: os.path.exists(dump_path), description=f"{step}: a screen dump",
                           session=tmux)
        found = differences(read_dump(dump_path), tmux.capture_colour(), erases_in_colour)
        return not found

    try:
        klxtest.wait_until(agree, description=f"{step}: the pane to show the screen buffer", session=tmux)
    except Failure:
        if not found:
            raise
        check(False, f"{step}: the pane differs from the screen buffer in {len(found)} cells:\n  " +
              "\n  ".join(found[:20]), tmux)


def random_work(klx, term, seed):
    with TmuxSession() as tmux:
        text_file(os.path.join(tmux.workdir, "text.txt"))
        dump = os.path.join(tmux.workdir, "screen.dump")
        tmux.start_app(private_program(klx), ["text.txt"], env={"KLX_SCREEN_DUMP": dump, "TERM": term})
        bce = term.startswith("xterm")
        compare(tmux, dump, "start", bce)
        tmux.send_text("Anfang ")  # a changed text: Alt-X then asks, and Esc keeps the program
        rng = random.Random(seed)
        for step in range(60):
            if rng.random() < 0.3:
                tmux.send_text(rng.choice(WORDS))
            else:
                send(tmux, rng.choice(ACTIONS))
            if step % 4 == 3:
                compare(tmux, dump, f"step {step}", bce)


@suite.tmux_test
def tmux_terminal_type_shows_the_screen_buffer(klx):
    random_work(klx, "tmux-256color", 18)


@suite.tmux_test
def xterm_terminal_type_shows_the_screen_buffer(klx):
    random_work(klx, "xterm-256color", 19)


suite.main()
