"""Search, replace, go-to and formatting through the real dialogs in a terminal."""

import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check, check_equal, TmuxSession, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)


def open_text(tmux, klx, content, name="text.txt"):
    tmux.write(name, content)
    tmux.start_app(private_program(klx), [name])
    tmux.wait_for(lambda lines: "╔" in lines[1])


def indicator(lines):
    """The position shown in the window's bottom frame line, as (line, column)."""
    bottom = lines[23]
    colon = bottom.index(":", 2)
    left = bottom[:colon].split()[-1].lstrip("═EZ☼")
    right = bottom[colon + 1:].split()[0]
    return int(left), int(right)


@suite.tmux_test
def find_and_search_again(klx):
    with TmuxSession() as tmux:
        open_text(tmux, klx, b"Hund und Katze\r\nund noch ein Hund\r\n")
        tmux.send_keys("C-q", "f")
        tmux.wait_for(" Suchen ")
        tmux.send_text("Hund")
        tmux.send_keys("Enter")
        lines = tmux.wait_for(lambda l: indicator(l) == (1, 5))
        tmux.send_keys("C-l")
        lines = tmux.wait_for(lambda l: indicator(l) == (2, 18))
        tmux.send_keys("C-l")
        tmux.wait_for("Suchstring nicht gefunden!")
        tmux.send_keys("Enter")
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)


@suite.tmux_test
def replace_all_without_confirmation(klx):
    with TmuxSession() as tmux:
        open_text(tmux, klx, b"a b a\r\na")
        tmux.send_keys("C-q", "a")
        tmux.wait_for(" Ersetzen ")
        tmux.send_text("a")
        tmux.send_keys("Tab")  # to the replacement (the history buttons take no focus)
        tmux.send_text("xy")
        tmux.send_keys("Tab")
        # The check boxes: "Fragen vor Ersetzen" off, "Alle ersetzen" on.
        tmux.send_keys("M-f")
        tmux.send_keys("M-a")
        tmux.send_keys("Enter")
        tmux.wait_for("xy b xy")
        tmux.send_keys("F2")
        tmux.wait_file("text.txt", b"xy b xy\r\nxy")
        check(not any("nicht gefunden" in line for line in tmux.capture()), "no message at the end", tmux)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)


@suite.tmux_test
def go_to_line_and_column(klx):
    with TmuxSession() as tmux:
        open_text(tmux, klx, b"".join(b"Zeile %d ist lang genug\r\n" % i for i in range(1, 41)))
        tmux.send_keys("M-F6")
        tmux.wait_for(" Gehe zu ")
        tmux.send_text("30")
        tmux.send_keys("Tab")
        tmux.send_text("7")
        tmux.send_keys("Enter")
        tmux.wait_for(lambda l: indicator(l) == (30, 7))
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)


@suite.tmux_test
def typing_past_the_margin_wraps_the_word(klx):
    with TmuxSession() as tmux:
        open_text(tmux, klx, b"")
        words = "wort " * 15 + "umbruch"
        tmux.send_text(words)
        lines = tmux.wait_for(lambda l: l[3].startswith("║umbruch") or l[3].startswith("║wort"))
        tmux.send_keys("F2")
        data = tmux.wait_file("text.txt", lambda d: d.endswith(b"umbruch"))
        first, _, second = data.partition(b"\n")
        check(len(first) <= 76, f"the first line ends at the margin: {first!r}", tmux)
        check(second.endswith(b"umbruch"), f"the rest on the next line: {second!r}", tmux)
        check_equal(first.replace(b" ", b"") + second.replace(b" ", b""),
                    words.replace(" ", "").encode(), "no character lost", tmux)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)


@suite.tmux_test
def character_code_and_centring(klx):
    with TmuxSession() as tmux:
        open_text(tmux, klx, b"")
        tmux.send_keys("C-q", "n")
        tmux.wait_for("Ascii-Code eingeben")
        tmux.send_text("$41")
        tmux.send_keys("Enter")
        tmux.send_keys("C-q", "n")
        tmux.wait_for("Ascii-Code eingeben")
        tmux.send_text("256")
        tmux.send_keys("Enter")
        tmux.send_text("bc")
        tmux.send_keys("C-q", "z")
        check_equal(tmux.save_and_quit("text.txt", b" " * 36 + b"Abc"), 0, "exit code", tmux)


suite.main()
