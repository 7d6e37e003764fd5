"""Undo as far back as the user wants, and redo, in a real terminal: three edits in three
places taken back by three Ctrl-Z (the file saved then is the file as loaded, and the
changed mark goes), made again by three Ctrl-W, and F2 writes the edited text."""

import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check, check_equal, TmuxSession, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)

LOADED = b"Zeile eins\r\nZeile zwei\r\nZeile drei\r\n"
EDITED = b"AZeile eins\r\nZeile zweiB\r\n"


def shows_loaded(lines):
    text = "\n".join(lines[1:23])
    return "Zeile eins" in text and "AZeile" not in text and "zweiB" not in text and "Zeile drei" in text


def shows_edited(lines):
    text = "\n".join(lines[1:23])
    return "AZeile eins" in text and "Zeile zweiB" in text and "Zeile drei" not in text


def changed_mark(lines):
    return "☼" in lines[23]


@suite.tmux_test
def three_edits_undone_then_redone_and_saved(klx):
    with TmuxSession() as tmux:
        tmux.write("text.txt", LOADED)
        tmux.start_app(private_program(klx), ["text.txt"])
        tmux.wait_for("Zeile drei")
        # Three edits in three places: a letter typed at the start, one at the end of the
        # second line, and the third line deleted.
        tmux.send_text("A")
        tmux.wait_for("AZeile eins")
        tmux.send_keys("Down", "End")
        tmux.send_text("B")
        tmux.wait_for("Zeile zweiB")
        tmux.send_keys("Down", "C-y")
        lines = tmux.wait_for(shows_edited)
        check(changed_mark(lines), "the text is marked changed", tmux)

        tmux.send_keys("C-z")
        tmux.wait_for("Zeile drei")
        tmux.send_keys("C-z")
        tmux.wait_for(lambda lines: "zweiB" not in "\n".join(lines))
        tmux.send_keys("C-z")
        lines = tmux.wait_for(shows_loaded)
        check(not changed_mark(lines), "back at the loaded text, the changed mark is gone", tmux)
        tmux.send_keys("F2")
        tmux.wait_file("text.txt", LOADED)

        for _ in range(3):
            tmux.send_keys("C-w")
        lines = tmux.wait_for(shows_edited)
        check(changed_mark(lines), "redone, the text is changed again", tmux)
        check_equal(tmux.save_and_quit("text.txt", EDITED), 0, "no question after saving", tmux)


suite.main()
