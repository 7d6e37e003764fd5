"""What the terminal sees of the program: the first frame's colours, the mouse modes of
the user screen, and terminals that cannot show the program."""

import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check, check_equal, TmuxSession, private_program, sgr_mouse, attribute_cells  # noqa: E402

suite = klxtest.Suite(__doc__)

BACKGROUND = "░" * 80


@suite.tmux_test
def the_first_frame_shows_the_desktop_blue_on_black(klx):
    with TmuxSession() as tmux:
        tmux.start(private_program(klx))
        # The very first capture that shows any of the desktop: every desktop cell in it
        # already has the program's colour (entry 1, blue on black).
        def desktop_cells():
            check(tmux.exit_code() is None, "the program still runs", tmux)
            # tmux writes a colour only where it changes, so the rows are read as one text.
            screen = "\n".join(tmux.capture_colour())
            return [cell for cell in attribute_cells(screen) if cell[0] == "░"] or None
        cells = klxtest.wait_until(desktop_cells, description="the desktop", session=tmux)
        wrong = sorted({attr for _, attr in cells if attr != 0x01})
        check_equal(wrong, [], "attributes of desktop cells other than blue on black", tmux)


@suite.tmux_test
def the_user_screen_asks_for_every_mouse_movement_while_it_shows(klx):
    with TmuxSession() as tmux:
        tmux.start_app(private_program(klx))
        check_equal(tmux.pane_format("mouse_button_flag"), "1", "button-event tracking at work", tmux)
        check_equal(tmux.pane_format("mouse_all_flag"), "0", "no all-motion tracking at work", tmux)
        tmux.send_keys("M-F5")
        tmux.wait_for(lambda l: all(line.strip() == "" for line in l))
        tmux.wait_for(lambda l: tmux.pane_format("mouse_all_flag") == "1")
        # A movement without a button ends the user screen.
        tmux.send_hex(sgr_mouse(10, 10, button=3, motion=True))
        tmux.wait_for(lambda l: "Datei" in l[0] and l[1] == BACKGROUND)
        check_equal(tmux.pane_format("mouse_all_flag"), "0", "all-motion tracking off again", tmux)
        check_equal(tmux.pane_format("mouse_button_flag"), "1", "button-event tracking back", tmux)


REFUSALS = [
    ("dumb", 'klx: Das Terminal "dumb" (TERM) kann den Cursor nicht setzen.'),
    ("kalix-no-such-terminal", 'klx: Der Terminaltyp "kalix-no-such-terminal" (TERM) ist unbekannt.'),
]


@suite.test
def a_terminal_that_cannot_show_the_program_gets_one_line_on_standard_error(klx):
    for term, line in REFUSALS:
        result = klxtest.run_console(klx, [], env={"TERM": term})
        check_equal(result.code, 1, f"exit code with TERM={term}")
        check_equal(result.stderr.decode("utf-8"), line + "\n", f"standard error with TERM={term}")
        check(b"\x1b" not in result.stdout, f"nothing drawn with TERM={term}: {result.stdout!r}")


@suite.tmux_test
def a_terminal_that_cannot_show_the_program_is_left_as_it_was(klx):
    for term, line in REFUSALS:
        with TmuxSession() as tmux:
            tmux.start(private_program(klx), env={"TERM": term})
            check_equal(tmux.wait_exit(), 1, f"exit code with TERM={term}", tmux)
            lines = tmux.capture()
            check(any(line in row for row in lines), f"the refusal shown with TERM={term}", tmux)
            check(not any("Datei" in row or "░" in row for row in lines), "no screen drawn", tmux)
            check_equal(tmux.pane_format("alternate_on"), "0", "still the normal screen", tmux)
            check_equal(tmux.pane_format("mouse_any_flag"), "0", "no mouse mode left on", tmux)


suite.main()
