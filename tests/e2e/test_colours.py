"""Colours and the desktop in a real run: the colour dialog of Optionen/Farbeinstellungen
changing the screen behind it at once, OK kept in KLX.CFG across a restart, Abbruch putting
the old colours back, message 080a, and the windows of KLX.DSK reopened with /D."""

import os
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import attribute_cells, check, check_equal, sgr_mouse, TmuxSession, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)

# Optionen/Farbeinstellungen, then "Editorfenster" (the fourth group) / "Text" (its sixth
# item), the foreground selector.
TO_EDITOR_TEXT = ["Down", "Down", "Down", "Tab", "Down", "Down", "Down", "Down", "Down", "M-v"]


def beside(program, name):
    return os.path.join(os.path.dirname(program), name)


def attribute_at(tmux, text):
    """The attribute of the first character of text where the screen shows it."""
    # A captured row goes on in the colours the row before it ended with, so the rows are
    # read as one run of 80 x 25 cells.
    cells = attribute_cells("".join(tmux.capture_colour()))
    check_equal(len(cells), 80 * 25, "cells captured", tmux)
    for y, line in enumerate(tmux.capture()):
        x = line.find(text)
        if x >= 0:
            return cells[y * 80 + x][1]
    raise klxtest.Failure(f"{text!r} not on the screen")


def wait_for_attribute(tmux, text, attribute):
    tmux.wait_for(lambda lines: attribute_at(tmux, text) == attribute)


def open_colours(tmux):
    tmux.send_keys("M-o")
    tmux.wait_for("Farbeinstellungen")
    tmux.send_keys("f")
    tmux.wait_for(" Farben ")


@suite.tmux_test
def a_changed_colour_shows_at_once_and_survives_a_restart(klx):
    with TmuxSession() as tmux:
        tmux.write("a.txt", b"Hallo Welt\r\n")
        program = private_program(klx)
        tmux.start_app(program, ["a.txt"])
        tmux.wait_for("Hallo Welt")
        check_equal(attribute_at(tmux, "Hallo Welt"), 0x1E, "the editor's text: yellow on blue", tmux)
        open_colours(tmux)
        lines = tmux.capture()
        check(any("Gruppe" in line and "Bereich" in line for line in lines), "the two list labels", tmux)
        check(any("Arbeitsoberfläche" in line for line in lines), "the first group", tmux)
        tmux.send_keys(*TO_EDITOR_TEXT)
        tmux.send_keys("Right")  # yellow -> white
        # The editor behind the dialog shows it before the dialog is closed.
        wait_for_attribute(tmux, "Hallo Welt", 0x1F)
        check(any(" Farben " in line for line in tmux.capture()), "the dialog is still open", tmux)
        tmux.send_keys("Enter")
        tmux.wait_for(lambda l: not any(" Farben " in line for line in l))
        check_equal(attribute_at(tmux, "Hallo Welt"), 0x1F, "kept after OK", tmux)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)
        with open(beside(program, "KLX.CFG"), "rb") as f:
            stored = f.read()
        check_equal(len(stored), 74, "KLX.CFG: length byte, 71 entries, screen mode", tmux)
        check_equal(stored[13], 0x1F, "entry 13 in KLX.CFG", tmux)

        tmux.start_app(program, ["a.txt"])
        tmux.wait_for("Hallo Welt")
        check_equal(attribute_at(tmux, "Hallo Welt"), 0x1F, "the colour after a restart", tmux)


@suite.tmux_test
def abbruch_puts_the_old_colours_back(klx):
    with TmuxSession() as tmux:
        tmux.write("a.txt", b"Hallo Welt\r\n")
        program = private_program(klx)
        tmux.start_app(program, ["a.txt"])
        tmux.wait_for("Hallo Welt")
        open_colours(tmux)
        tmux.send_keys(*TO_EDITOR_TEXT)
        tmux.send_keys("Right", "Right")  # yellow -> black
        wait_for_attribute(tmux, "Hallo Welt", 0x10)
        # A click on the dialog's "Abbruch" button.
        for y, line in enumerate(tmux.capture()):
            x = line.find("Abbruch")
            if x >= 0:
                tmux.send_hex(sgr_mouse(x + 1, y) + sgr_mouse(x + 1, y, release=True))
                break
        tmux.wait_for(lambda l: not any(" Farben " in line for line in l))
        check_equal(attribute_at(tmux, "Hallo Welt"), 0x1E, "the old colour is back", tmux)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)
        with open(beside(program, "KLX.CFG"), "rb") as f:
            check_equal(f.read()[13], 0x1E, "entry 13 in KLX.CFG unchanged", tmux)


@suite.tmux_test
def a_colour_file_that_cannot_be_written_gives_080a(klx):
    with TmuxSession() as tmux:
        program = private_program(klx)
        os.mkdir(beside(program, "KLX.CFG"))  # a directory cannot be replaced by the file
        tmux.start_app(program)
        tmux.send_keys("M-x")
        lines = tmux.wait_for("Fehler Nummer 080a")
        check(any("Kann Farbkonfiguration" in line for line in lines), "the message", tmux)
        tmux.send_keys("Enter")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)
        check(os.path.isdir(beside(program, "KLX.CFG")), "the directory is left as it was", tmux)


@suite.tmux_test
def the_saved_desktop_comes_back_with_d(klx):
    def arrangement(lines):
        # Window numbers are given anew when the windows open again.
        return [re.sub(r"\d", "#", line) for line in lines[1:24]]

    with TmuxSession() as tmux:
        for name in ("a.txt", "b.txt", "c.txt"):
            tmux.write(name, name.encode() + b"\r\n")
        program = private_program(klx, files={
            "KLX.INI": "[Konfiguration]\r\nArbeitsoberflächeSichern=True\r\n".encode("cp850")})
        tmux.start_app(program, ["a.txt", "b.txt", "c.txt"])
        tmux.wait_for("c.txt")
        tmux.send_keys("M-2")  # a.txt, behind the others, to the front
        before = arrangement(tmux.wait_for(lambda l: not any("c.txt" in line for line in l)))
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)
        check_equal(os.path.getsize(beside(program, "KLX.DSK")), 3 * 277, "three records", tmux)

        with open(beside(program, "KLX.INI"), "wb") as f:
            f.write("[Konfiguration]\r\nArbeitsoberflächeSichern=False\r\n".encode("cp850"))
        tmux.start_app(program, ["/D"])
        tmux.wait_for(lambda l: arrangement(l) == before)


@suite.tmux_test
def the_restored_desktop_and_the_same_file_on_the_command_line_give_one_window(klx):
    with TmuxSession() as tmux:
        tmux.write("a.txt", b"a.txt\r\n")
        program = private_program(klx, files={
            "KLX.INI": "[Konfiguration]\r\nArbeitsoberflächeSichern=True\r\n".encode("cp850")})
        for run in range(3):
            tmux.start_app(program, ["a.txt"])
            tmux.wait_for("a.txt")
            tmux.send_keys("M-x")
            check_equal(tmux.wait_exit(), 0, "exit code", tmux)
            check_equal(os.path.getsize(beside(program, "KLX.DSK")), 277, f"one record after run {run + 1}", tmux)


suite.main()
