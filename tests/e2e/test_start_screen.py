"""The program's first screen in a real terminal: menu bar, status line, clock, greyed
editor commands, help without a help file, the user screen, the right mouse button and
leaving with Alt-X."""

import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check, check_equal, TmuxSession, private_program, sgr_mouse, attribute_cells  # noqa: E402

suite = klxtest.Suite(__doc__)

MENU_TITLES = ["Datei", "Bearbeiten", "Suchen", "Optionen", "Makros", "Fenster", "Hilfe"]
STATUS = " F1 Hilfe  F2 Speichern  F3 Öffnen  Alt-F3 Schließen  F4 Druck"
BACKGROUND = "░" * 80


@suite.tmux_test
def start_screen_shows_menu_bar_status_line_and_clock(klx):
    with TmuxSession() as tmux:
        tmux.start_app(private_program(klx))
        lines = tmux.wait_for(lambda l: l[24].rstrip() == STATUS)
        top = lines[0]
        positions = [top.find(f" {title} ") for title in MENU_TITLES]
        check(all(p > 0 for p in positions) and positions == sorted(positions),
              f"menu titles in order in {top!r}", tmux)
        check(top.startswith("  ‐  Datei"), f"system menu mark first in {top!r}", tmux)
        check(re.fullmatch(r"\d\d:\d\d:\d\d ", top[71:80]) is not None,
              f"clock hh:mm:ss in the last 9 columns of {top!r}", tmux)
        check_equal(lines[24].rstrip(), STATUS, "status line", tmux)
        check(all(line == BACKGROUND for line in lines[1:24]), "no window on the desktop", tmux)
        # The clock goes on: another second shows another time.
        first = top[71:79]
        tmux.wait_for(lambda l: l[0][71:79] != first, timeout=3)


@suite.tmux_test
def editor_items_are_greyed_at_start(klx):
    with TmuxSession() as tmux:
        tmux.start_app(private_program(klx))
        tmux.send_keys("M-d")
        tmux.wait_for("Speichern als")
        rows = [attribute_cells(line) for line in tmux.capture_colour()]
        text = tmux.capture()

        def attribute_of(label):
            for y, line in enumerate(text):
                x = line.find(label)
                if x >= 0:
                    return rows[y][x + 1][1]  # a letter that is no hot key
            raise klxtest.Failure(f"{label!r} not on the screen")

        check_equal(attribute_of("Speichern    "), 0x78, "'Speichern' greyed (dark grey on grey)", tmux)
        check_equal(attribute_of("Speichern als"), 0x78, "'Speichern als' greyed", tmux)
        check_equal(attribute_of("Neu  "), 0x70, "'Neu' in the normal menu colour", tmux)
        tmux.send_keys("Escape")
        tmux.send_keys("M-s")
        tmux.wait_for("Nochmals suchen")
        rows = [attribute_cells(line) for line in tmux.capture_colour()]
        text = tmux.capture()
        check_equal(attribute_of("Suchen..."), 0x28, "'Suchen...' highlighted but greyed", tmux)
        check_equal(attribute_of("Ersetzen..."), 0x78, "'Ersetzen...' greyed", tmux)
        check_equal(attribute_of("Wort links"), 0x78, "'Wort links' greyed", tmux)


@suite.tmux_test
def help_without_help_file_shows_message_050(klx):
    with TmuxSession() as tmux:
        tmux.start_app(private_program(klx, with_help=False))
        tmux.send_keys("F1")
        lines = tmux.wait_for("Kann Hilfedatei nicht finden!")
        check(any("Fehler Nummer 050" in line for line in lines), "error number 050", tmux)
        check(any(" Fehler " in line for line in lines), "title of an error box", tmux)
        tmux.send_keys("Enter")
        tmux.wait_for(lambda l: not any("Hilfedatei" in line for line in l))


@suite.tmux_test
def alt_f5_shows_the_user_screen_until_a_key(klx):
    with TmuxSession() as tmux:
        tmux.start_app(private_program(klx))
        tmux.send_keys("M-F5")
        tmux.wait_for(lambda l: all(line.strip() == "" for line in l))
        tmux.send_keys("x")
        tmux.wait_for(lambda l: "Datei" in l[0] and l[1] == BACKGROUND)


@suite.tmux_test
def right_click_does_nothing_left_click_opens_a_menu(klx):
    with TmuxSession() as tmux:
        tmux.start_app(private_program(klx))
        datei = tmux.capture()[0].find("Datei")
        tmux.send_hex(sgr_mouse(datei, 0, button=2))
        tmux.send_hex(sgr_mouse(datei, 0, button=2, release=True))
        tmux.send_keys("M-x")  # a menu would swallow Alt-X
        check_equal(tmux.wait_exit(), 0, "exit code after a right click and Alt-X", tmux)
        tmux.start_app(private_program(klx))
        tmux.send_hex(sgr_mouse(datei, 0))
        tmux.send_hex(sgr_mouse(datei, 0, release=True))
        tmux.wait_for("Speichern als")


@suite.tmux_test
def the_screen_follows_a_resized_terminal_and_odd_sizes_do_not_break_it(klx):
    with TmuxSession() as tmux:
        tmux.start_app(private_program(klx))
        tmux.resize(100, 30)
        lines = tmux.wait_for(lambda l: len(l) >= 30 and l[29].startswith(STATUS))
        check(re.fullmatch(r"\d\d:\d\d:\d\d ", lines[0][91:100]) is not None, "the clock moved right", tmux)
        check_equal(lines[1], "░" * 100, "the desktop fills the new width", tmux)
        tmux.resize(12, 3)
        tmux.send_keys("M-d")  # a menu on a tiny screen
        tmux.send_keys("Escape")
        tmux.resize(80, 25)
        tmux.wait_for(lambda l: l[24].startswith(STATUS) and l[1] == BACKGROUND)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)

    with TmuxSession(width=20, height=4) as tmux:
        tmux.start(private_program(klx))
        tmux.wait_for(lambda l: any("F1" in line for line in l))
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code on a 20x4 terminal", tmux)


@suite.tmux_test
def alt_x_ends_with_exit_code_0_and_restores_the_terminal(klx):
    with TmuxSession() as tmux:
        tmux.start_app(private_program(klx))
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)
        lines = tmux.capture()
        check(not any("Datei" in line for line in lines), "menu bar gone after the end", tmux)
        check(any("Kalix Editor Version 1.0 ALPHA 7" in line for line in lines),
              "the banner printed before the start is back", tmux)


suite.main()
