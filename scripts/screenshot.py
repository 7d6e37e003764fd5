#!/usr/bin/python3
"""Makes the picture of Kalix at work that opens the README (doc/screenshot.png) from the
program's own screen: klx runs in tmux on two German texts, one window moved over the
other and a menu open, then writes its screen buffer (KLX_SCREEN_DUMP and SIGUSR1), and
each cell is painted in the classic PC colours with a monospace font. Run through
scripts/screenshot.sh, which installs what it needs (Pillow, the DejaVu fonts, tmux) and
builds the program; by hand: scripts/screenshot.py --klx build/klx --out doc/screenshot.png"""

import argparse
import os
import shutil
import signal
import sys
import tempfile
import unicodedata

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import klxtest  # noqa: E402

from PIL import Image, ImageDraw, ImageFont  # noqa: E402

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
FONT_SIZE = 17

# The 16 colours of the PC's text mode, by attribute nibble (bright backgrounds shown
# bright, as the program's terminal backend shows them).
PC_COLOURS = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]

LETTER = """Sehr geehrte Frau M\u00fcller,

vielen Dank f\u00fcr Ihre Nachricht vom
12. Dezember. Gern schicke ich Ihnen
die \u00fcberarbeitete Fassung des
Angebots bis Freitag.

Die \u00c4nderungen im \u00dcberblick:
  - Lieferung ab Januar, frei Haus
  - Zahlung innerhalb von 30 Tagen
  - gr\u00f6\u00dfere Mengen zum Staffelpreis

F\u00fcr R\u00fcckfragen stehe ich Ihnen gern
zur Verf\u00fcgung.

Mit freundlichen Gr\u00fc\u00dfen

J\u00fcrgen Sch\u00e4fer
"""

LIST = """Einkauf f\u00fcr Samstag
===================
Br\u00f6tchen, K\u00e4se, \u00c4pfel
Milch (2 Liter)
Kaffee, Zucker
Blumen f\u00fcr Oma
Gl\u00fchwein f\u00fcr den Abend
"""


def write_text(folder, name, text):
    """A text as Kalix writes its own: code page 850 with CR LF."""
    with open(os.path.join(folder, name), "w", encoding="cp850", newline="\r\n") as f:
        f.write(text)


def read_dump(path):
    """The cells of a screen dump: rows of (glyph, attribute)."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    width, height = (int(v) for v in lines[0].split())
    glyphs = lines[1:1 + height]
    attrs = lines[1 + height:1 + 2 * height]
    return [[(glyphs[y][x], int(attrs[y][2 * x:2 * x + 2], 16)) for x in range(width)] for y in range(height)]


def take_screen(klx, texts):
    """Runs the scene on the texts in the folder texts and returns the program's screen as
    cells."""
    program = klxtest.private_program(klx)
    letter, shopping = os.path.join(texts, "Brief.txt"), os.path.join(texts, "Einkauf.txt")
    write_text(texts, "Brief.txt", LETTER)
    write_text(texts, "Einkauf.txt", LIST)
    with klxtest.TmuxSession(80, 25) as tmux:
        dump = os.path.join(tmux.root, "screen.dump")
        tmux.start_app(program, [letter, shopping], env={"KLX_SCREEN_DUMP": dump})
        tmux.wait_for("Einkauf f\u00fcr Samstag")
        # Ctrl-F5 moves the window with the arrows and sizes it with Shift and the arrows.
        # The letter (the window behind) smaller, so that the desktop shows around it ...
        tmux.send_keys("F6", "C-F5", *["S-Left"] * 20, *["S-Up"] * 5, "Enter")
        # ... then the list, in front again, smaller and moved over its lower right part.
        tmux.send_keys("F6", "C-F5", *["S-Left"] * 39, *["S-Up"] * 9, *["Right"] * 37, *["Down"] * 8, "Enter")
        tmux.wait_for(lambda lines: "Gl\u00fchwein" in lines[17] and "Mit freundlichen" in lines[17])
        # Two lines of the list marked as a block, and the Makros menu open.
        tmux.send_keys("Down", "Down", "S-Down", "S-Down")
        tmux.wait_for(lambda lines: " 5:1 " in lines[22])
        tmux.send_keys("M-m")
        tmux.wait_for("Aufnehmen")
        os.kill(klxtest.program_pid(tmux), signal.SIGUSR1)
        klxtest.wait_until(lambda: os.path.exists(dump), description="the screen dump", session=tmux)
        cells = read_dump(dump)
        tmux.quit_discarding()
    return cells


# Lines of the frames, in pixels: the width of a line and how far the two lines of a
# double one stand from the middle.
LINE = 2
DOUBLE_OFFSET = 2


def box_arms(glyph):
    """The arms of a box-drawing character: {"UP": w, "DOWN": w, "LEFT": w, "RIGHT": w} with
    w 0 (none), 1 (single) or 2 (double), read from its Unicode name; None for others."""
    try:
        name = unicodedata.name(glyph)
    except ValueError:
        return None
    if not name.startswith("BOX DRAWINGS "):
        return None
    arms = {"UP": 0, "DOWN": 0, "LEFT": 0, "RIGHT": 0}
    default, pending = 1, []
    for word in name[len("BOX DRAWINGS "):].split():
        if word in ("LIGHT", "SINGLE", "DOUBLE"):
            weight = 2 if word == "DOUBLE" else 1
            if pending:
                arms.update(dict.fromkeys(pending, weight))
                pending = []
            else:
                default = weight
        elif word == "HORIZONTAL":
            pending += ["LEFT", "RIGHT"]
        elif word == "VERTICAL":
            pending += ["UP", "DOWN"]
        elif word in arms:
            pending.append(word)
        elif word != "AND":
            return None  # arcs, dashes, heavy lines: the font draws them
    arms.update(dict.fromkeys(pending, default))
    return arms


def draw_box(draw, left, top, width, height, arms, colour):
    """Draws the arms from the middle of the cell to its edges, so that the lines of
    neighbouring cells meet; the two lines of a double arm turn into the perpendicular
    arm's lines where the character has one."""
    cx, cy = left + width // 2, top + height // 2

    def bar(x0, y0, x1, y1):  # a line from (x0, y0) to (x1, y1), horizontal or vertical
        lo = LINE // 2
        if y0 == y1:
            draw.rectangle([min(x0, x1) - lo, y0 - lo, max(x0, x1) - lo + LINE - 1, y0 - lo + LINE - 1], fill=colour)
        else:
            draw.rectangle([x0 - lo, min(y0, y1) - lo, x0 - lo + LINE - 1, max(y0, y1) - lo + LINE - 1], fill=colour)

    def off(arm):  # how far a double arm's lines stand from the middle
        return DOUBLE_OFFSET if arms[arm] == 2 else 0

    def meet(towards, away):
        # Where a line of a double arm ends at the middle: turning into the arm on its own
        # side (inner corner), round the arm on the other side (outer corner), or at the middle.
        if arms[towards]:
            return off(towards)
        if arms[away]:
            return -off(away)
        return 0

    right, bottom = left + width - 1, top + height - 1
    for arm, weight in arms.items():
        if weight == 0:
            continue
        if weight == 1:
            end = {"UP": (cx, top), "DOWN": (cx, bottom), "LEFT": (left, cy), "RIGHT": (right, cy)}[arm]
            bar(cx, cy, *end)
            continue
        d = DOUBLE_OFFSET
        if arm == "RIGHT":
            bar(cx + meet("UP", "DOWN"), cy - d, right, cy - d)
            bar(cx + meet("DOWN", "UP"), cy + d, right, cy + d)
        elif arm == "LEFT":
            bar(left, cy - d, cx - meet("UP", "DOWN"), cy - d)
            bar(left, cy + d, cx - meet("DOWN", "UP"), cy + d)
        elif arm == "DOWN":
            bar(cx - d, cy + meet("LEFT", "RIGHT"), cx - d, bottom)
            bar(cx + d, cy + meet("RIGHT", "LEFT"), cx + d, bottom)
        else:
            bar(cx - d, top, cx - d, cy - meet("LEFT", "RIGHT"))
            bar(cx + d, top, cx + d, cy - meet("RIGHT", "LEFT"))


# The shades as the PC's character set draws them: every fourth, every second and three of
# four pixels, in alternating rows.
SHADES = {
    "\u2591": lambda x, y: (x + 2 * (y % 2)) % 4 == 0,
    "\u2592": lambda x, y: (x + y) % 2 == 0,
    "\u2593": lambda x, y: (x + 2 * (y % 2)) % 4 != 2,
}


def draw_block(draw, left, top, width, height, glyph, colour):
    """The block elements and shades drawn to the cell's edges (a font leaves seams);
    False for other characters."""
    right, bottom = left + width - 1, top + height - 1
    halves = {
        "\u2588": (left, top, right, bottom),
        "\u2580": (left, top, right, top + height // 2 - 1),
        "\u2584": (left, top + height // 2, right, bottom),
        "\u258c": (left, top, left + width // 2 - 1, bottom),
        "\u2590": (left + width // 2, top, right, bottom),
    }
    if glyph in halves:
        draw.rectangle(halves[glyph], fill=colour)
    elif glyph == "\u25a0":  # the small square of the close box and the scroll bar
        w, h = round(width * 0.6), round(height * 0.36)
        x0, y0 = left + (width - w) // 2, top + (height - h) // 2
        draw.rectangle([x0, y0, x0 + w - 1, y0 + h - 1], fill=colour)
    elif glyph in SHADES:
        dot = SHADES[glyph]
        draw.point([(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1) if dot(x, y)], fill=colour)
    else:
        return False
    return True


def paint(cells, out):
    font = ImageFont.truetype(FONT, FONT_SIZE)
    ascent, descent = font.getmetrics()
    cell_w, cell_h = round(font.getlength("M")), ascent + descent
    image = Image.new("RGB", (len(cells[0]) * cell_w, len(cells) * cell_h))
    draw = ImageDraw.Draw(image)
    for y, row in enumerate(cells):
        for x, (glyph, attr) in enumerate(row):
            left, top = x * cell_w, y * cell_h
            fg = PC_COLOURS[attr & 15]
            draw.rectangle([left, top, left + cell_w - 1, top + cell_h - 1], fill=PC_COLOURS[attr >> 4])
            if glyph == " " or draw_block(draw, left, top, cell_w, cell_h, glyph, fg):
                continue
            arms = box_arms(glyph)
            if arms is not None:
                draw_box(draw, left, top, cell_w, cell_h, arms, fg)
            else:
                draw.text((left, top), glyph, font=font, fill=fg)
    image.save(out, optimize=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--klx", required=True, help="the program to show")
    parser.add_argument("--out", required=True, help="the PNG file to write")
    options = parser.parse_args()
    # A short folder name for the window titles, which show the full names of the files.
    try:
        texts = "/tmp/kalix"
        os.mkdir(texts)
    except FileExistsError:
        texts = tempfile.mkdtemp(prefix="kalix-")
    try:
        cells = take_screen(os.path.abspath(options.klx), texts)
    finally:
        shutil.rmtree(texts)
    paint(cells, options.out)
    print(options.out)


if __name__ == "__main__":
    main()
