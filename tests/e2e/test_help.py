"""The help window in a real terminal: F1 for the current context, the highlighted menu
item's topic, following cross references, closing, no second window, the index."""

import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check, TmuxSession, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)

INDEX_TEXT = "Kalix ist ein Editor"
OPEN_TEXT = "lädt eine Textdatei"


def start(tmux, klx):
    tmux.start_app(private_program(klx, with_help=True))


def help_windows(lines):
    """How many help window titles the screen shows."""
    return sum(line.count("═ Hilfe ═") for line in lines[1:24])


@suite.tmux_test
def f1_on_the_start_screen_opens_help_and_esc_closes_it(klx):
    with TmuxSession() as tmux:
        start(tmux, klx)
        tmux.send_keys("F1")
        lines = tmux.wait_for(INDEX_TEXT)
        check(help_windows(lines) == 1, "one help window titled Hilfe", tmux)
        tmux.send_keys("Escape")
        tmux.wait_for(lambda l: not any(INDEX_TEXT in line for line in l))


@suite.tmux_test
def f1_in_the_open_menu_shows_the_highlighted_items_topic(klx):
    with TmuxSession() as tmux:
        start(tmux, klx)
        tmux.send_keys("M-d")
        tmux.wait_for("Speichern als")
        tmux.send_keys("F1")  # "Öffnen..." is highlighted first
        tmux.wait_for(OPEN_TEXT)
        tmux.send_keys("Escape")
        tmux.wait_for(lambda l: not any(OPEN_TEXT in line for line in l))


@suite.tmux_test
def tab_and_enter_follow_a_cross_reference(klx):
    with TmuxSession() as tmux:
        start(tmux, klx)
        tmux.send_keys("S-F1")
        tmux.wait_for(INDEX_TEXT)
        # The index's first reference is the system menu; Tab moves to "Datei".
        tmux.send_keys("Tab")
        tmux.send_keys("Enter")
        lines = tmux.wait_for(lambda l: not any(INDEX_TEXT in line for line in l))
        check(any("Datei" in line for line in lines[2:23]), "a topic about the Datei menu", tmux)
        tmux.send_keys("Escape")


@suite.tmux_test
def f1_inside_help_opens_no_second_window(klx):
    with TmuxSession() as tmux:
        start(tmux, klx)
        tmux.send_keys("F1")
        tmux.wait_for(INDEX_TEXT)
        tmux.send_keys("F1")
        tmux.send_keys("S-F1")
        lines = tmux.wait_for(INDEX_TEXT)
        check(help_windows(lines) == 1, "still one help window", tmux)
        tmux.send_keys("Escape")
        lines = tmux.wait_for(lambda l: not any(INDEX_TEXT in line for line in l))
        check(help_windows(lines) == 0, "no help window left after one Esc", tmux)


@suite.tmux_test
def shift_f1_shows_the_index_and_help_menu_item_hilfe_zur_hilfe(klx):
    with TmuxSession() as tmux:
        start(tmux, klx)
        tmux.send_keys("S-F1")
        tmux.wait_for(INDEX_TEXT)
        tmux.send_keys("Escape")
        tmux.send_keys("M-h")
        tmux.wait_for("Hilfe zur Hilfe")
        tmux.send_keys("h")
        tmux.wait_for("Tab             zum nächsten Verweis")
        tmux.send_keys("Escape")


suite.main()
