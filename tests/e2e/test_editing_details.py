"""Details of editing through a real terminal: Shift with the word moves that the menu bar
also binds, and a look at the clipboard that leaves the stored settings alone."""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check, check_equal, TmuxSession, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)


@suite.tmux_test
def shift_ctrl_right_twice_selects_two_words(klx):
    with TmuxSession() as tmux:
        path = os.path.join(tmux.workdir, "w.txt")
        with open(path, "wb") as f:
            f.write(b"eins zwei drei\r\nvier\r\n")
        tmux.start_app(private_program(klx), [path])
        tmux.wait_for("eins zwei drei")
        # Two words selected, copied, and pasted at the start of the next line.
        tmux.send_keys("C-S-Right", "C-S-Right", "C-Insert", "Down", "Home", "S-Insert")
        tmux.wait_for("eins zwei vier")
        # Shift-Ctrl-Left from the end of the pasted words takes back one word.
        tmux.send_keys("C-S-Left", "C-Insert", "End", "S-Insert")
        tmux.wait_for("eins zwei vierzwei")
        tmux.send_keys("F2")
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)
        with open(path, "rb") as f:
            check_equal(f.read(), b"eins zwei drei\r\neins zwei vierzwei\r\n", "the saved text", tmux)


@suite.tmux_test
def looking_at_the_clipboard_leaves_the_settings_alone(klx):
    with TmuxSession() as tmux:
        program = private_program(klx)
        tmux.start_app(program)
        tmux.send_keys("M-z")  # show the clipboard
        tmux.wait_for("Zwischenablage")
        tmux.send_keys("Down")
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)
        with open(os.path.join(os.path.dirname(program), "KLX.INI"), "rb") as f:
            ini = f.read().decode("cp850")
        check("AutoEinrücken=True\r\n" in ini, f"indent still on in {ini!r}", tmux)
        check("AutoZeilenumbruch=True\r\n" in ini, f"wrap still on in {ini!r}", tmux)
        # And a new window of the next run starts with both modes on.
        tmux.start_app(program)
        tmux.send_keys("M-n")
        lines = tmux.wait_for(lambda l: any(" Unbenannt " in line for line in l) and l[23].startswith("╚"))
        check(lines[23].startswith("╚══EZ"), f"indent and wrap marked in {lines[23][:10]!r}", tmux)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code of the second run", tmux)


suite.main()
