"""The WordStar keys in a terminal: a block written to a file with Ctrl-K W and read back
elsewhere with Ctrl-K R, and a paragraph typed with word wrap off wrapped with Ctrl-B B."""

import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check_equal, TmuxSession, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)

TEXT = b"Kopf\r\nBlock eins\r\nBlock zwei\r\nEnde\r\n"


def open_text(tmux, klx, content, name="text.txt"):
    tmux.write(name, content)
    tmux.start_app(private_program(klx), [name])
    tmux.wait_for(lambda lines: "╔" in lines[1])


@suite.tmux_test
def write_a_block_and_read_it_back_elsewhere(klx):
    with TmuxSession() as tmux:
        open_text(tmux, klx, TEXT)
        tmux.write("alt.txt", b"alter Inhalt")
        # The two middle lines: Ctrl-K B on line 2, then two lines down.
        tmux.send_keys("Down", "C-k", "b", "Down", "Down")
        tmux.send_keys("C-k", "w")
        tmux.wait_for(" Block schreiben ")
        tmux.send_text("block.txt")
        tmux.send_keys("Enter")
        tmux.wait_file("block.txt", b"Block eins\r\nBlock zwei\r\n")

        # An existing file is asked about: Nein keeps it, Ja overwrites it.
        tmux.send_keys("C-k", "w")
        tmux.wait_for(" Block schreiben ")
        tmux.send_text("alt.txt")
        tmux.send_keys("Enter")
        tmux.wait_for("existiert bereits")
        tmux.send_keys("n")
        tmux.wait_for(lambda lines: not any("existiert bereits" in line for line in lines))
        check_equal(tmux.read("alt.txt"), b"alter Inhalt", "the existing file is untouched", tmux)
        tmux.send_keys("C-k", "w")
        tmux.wait_for(" Block schreiben ")
        tmux.send_text("alt.txt")
        tmux.send_keys("Enter")
        tmux.wait_for("existiert bereits")
        tmux.send_keys("j")
        tmux.wait_file("alt.txt", b"Block eins\r\nBlock zwei\r\n")

        # Read back after the first line, then saved: the block is there twice.
        tmux.send_keys("C-k", "h", "C-q", "r", "Down")
        tmux.send_keys("C-k", "r")
        tmux.wait_for(" Datei einlesen ")
        tmux.send_text("block.txt")
        tmux.send_keys("Enter")
        tmux.wait_for(lambda lines: sum("Block eins" in line for line in lines) == 2)
        code = tmux.save_and_quit("text.txt", b"Kopf\r\nBlock eins\r\nBlock zwei\r\nBlock eins\r\nBlock zwei\r\n"
                                              b"Ende\r\n")
        check_equal(code, 0, "exit code", tmux)


def wrapped(words, margin):
    """The lines of words filled up to margin columns, as Ctrl-B B fills them."""
    lines = [words[0]]
    for word in words[1:]:
        if len(lines[-1]) + 1 + len(word) <= margin:
            lines[-1] += " " + word
        else:
            lines.append(word)
    return lines


@suite.tmux_test
def reflow_a_paragraph_typed_without_word_wrap(klx):
    with TmuxSession() as tmux:
        open_text(tmux, klx, b"Titel\r\n\r\n")
        lines = tmux.wait_for(lambda l: l[23].startswith("╚"))
        if lines[23].startswith("╚══EZ"):
            tmux.send_keys("C-q", "w")  # word wrap off
            tmux.wait_for(lambda l: l[23].startswith("╚══E═"))
        paragraph = ("Dieser Absatz wurde ohne Zeilenumbruch als eine einzige lange Zeile getippt, "
                     "und erst Strg-B B bricht ihn am rechten Rand in mehrere Zeilen um, ohne ein Wort "
                     "zu verlieren oder zu trennen.")
        tmux.send_keys("C-q", "c")
        tmux.send_text(paragraph[:120])
        tmux.send_text(paragraph[120:])
        tmux.send_keys("Enter", "Enter")
        tmux.send_text("Danach.")
        tmux.wait_for("Danach.")
        # The first Ctrl-B B finds the title's paragraph as it is and goes past it, the
        # second wraps the long line.
        tmux.send_keys("C-q", "r", "C-b", "b", "C-b", "b")
        expected_lines = wrapped(paragraph.split(" "), 76)
        tmux.wait_for(expected_lines[0])
        expected = ("Titel\r\n\r\n" + "\r\n".join(expected_lines) + "\r\n\r\nDanach.").encode("cp850")
        code = tmux.save_and_quit("text.txt", expected)
        check_equal(code, 0, "exit code", tmux)


suite.main()
