"""Big texts in a real terminal: a file of 100 MB opens, Ctrl-Q C reaches its last line and
a word typed there is saved into it; a line of a million characters scrolls to its end, and
a character typed there is saved. A file the memory cannot take opens no window and says so.
Each test writes its file into its own temporary folder, which goes with the session."""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check, check_equal, position, TmuxSession, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)

# The generated files are as Linux programs write them: UTF-8 with LF line ends, converted
# when they are loaded and saved.
LINE_END = b"\n"

WORDS = [w.encode() for w in ("Haus", "Garten", "Straße", "Fenster", "Tür", "Baum", "Wiese", "Brücke",
                               "Himmel", "Wasser", "Bäcker", "Schule", "Zeitung", "Größe", "Licht")]
MEMORY_MESSAGE = "Nicht genug freier Arbeitsspeicher!"


def big_text(size, line_end=LINE_END):
    """About size bytes of German words in lines of 60 bytes (line end included), UTF-8;
    returns the bytes and the number of lines."""
    width = 60 - len(line_end)
    rows = []
    for i in range(64):  # a cycle of different lines, repeated
        row = b"%07d" % i
        k = i
        while len(row) < width:
            row += b" " + WORDS[k % len(WORDS)]
            k += 7
        rows.append(row[:width] + line_end)
    block = b"".join(rows)
    count = max(1, size // len(block))
    return block * count, count * len(rows)


def tail_of(path, count):
    with open(path, "rb") as f:
        f.seek(max(0, os.path.getsize(path) - count))
        return f.read()


def start_with(tmux, klx, name, content):
    tmux.write(name, content)
    tmux.start_app(private_program(klx), [name])


@suite.tmux_test
def a_file_of_100_mb_opens_reaches_its_last_line_and_takes_a_word(klx):
    text, lines = big_text(100 * 1000 * 1000)
    with TmuxSession() as tmux:
        start_with(tmux, klx, "gross.txt", text)
        del text
        tmux.wait_for("0000000 Haus", timeout=30)
        tmux.send_keys("C-q", "c")
        tmux.wait_for(lambda screen: position(screen) == (lines + 1, 1), timeout=30)
        tmux.send_text("Wort")
        tmux.wait_for(lambda screen: position(screen) == (lines + 1, 5))
        tmux.send_keys("F2")
        size = 100 * 1000 * 1000 // (64 * 60) * 64 * 60 + 4

        def saved():
            path = tmux.path("gross.txt")
            return os.path.getsize(path) == size and tail_of(path, 64)
        tail = klxtest.wait_until(saved, 30, "the saved file", tmux)
        check(tail.endswith(LINE_END + b"Wort"), "the word at the end of the file", tmux)
        with open(tmux.path("gross.txt"), "rb") as f:
            check(f.read(12) == b"0000000 Haus", "the start of the file as it was", tmux)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(timeout=30), 0, "exit code: nothing left unsaved", tmux)


@suite.tmux_test
def a_line_of_a_million_characters_scrolls_to_its_end(klx):
    # A million characters (umlauts among them, so more bytes in the file).
    text = "".join(WORDS[i % len(WORDS)].decode() + " " for i in range(160000))[:999996] + "ENDE"
    line = text.encode()
    # Word wrap is on: the character typed at the end breaks the line before the last word
    # that starts within the right margin (76), and the blank there goes.
    wrap = max(i for i in range(1, 77) if text[i - 1] == " ")
    with TmuxSession() as tmux:
        start_with(tmux, klx, "lang.txt", line + LINE_END + b"zweite Zeile" + LINE_END)
        tmux.wait_for("Haus Garten")
        tmux.send_keys("End")
        screen = tmux.wait_for(lambda screen: position(screen) == (1, 1000001))
        check(screen[2][1:79].rstrip().endswith("ENDE"), "the end of the line in view", tmux)
        tmux.send_text("!")
        screen = tmux.wait_for(lambda screen: position(screen) == (2, 1000001 - wrap + 1))
        check(screen[3][1:79].rstrip().endswith("ENDE!"), "the end of the wrapped line in view", tmux)
        tmux.send_keys("C-PageUp")
        tmux.wait_for(lambda screen: position(screen) == (1, 1) and "Haus Garten" in screen[2])
        expected = (text[:wrap].rstrip(" ").encode() + LINE_END + text[wrap:].encode() + b"!" + LINE_END +
                    b"zweite Zeile" + LINE_END)
        check_equal(tmux.save_and_quit("lang.txt", expected), 0, "exit code", tmux)


@suite.tmux_test
def a_file_the_memory_cannot_take_opens_no_window(klx):
    with TmuxSession() as tmux:
        tmux.write("klein.txt", b"Kleine Datei" + LINE_END)
        with open(tmux.path("riesig.txt"), "wb") as f:
            f.truncate(400 * 1024 * 1024)  # a hole: no disk space taken
        # The address space of the program is limited below what the file needs.
        program = private_program(klx)
        tmux.start_app("sh", ["-c", 'ulimit -v 250000 && exec "$0" "$@"', program, "klein.txt", "riesig.txt"])
        tmux.wait_for(MEMORY_MESSAGE, timeout=15)
        tmux.send_keys("Enter")
        screen = tmux.wait_for("Kleine Datei")
        check(not any("riesig" in row for row in screen), "no window for the file", tmux)
        check_equal(os.path.getsize(tmux.path("riesig.txt")), 400 * 1024 * 1024, "the file untouched", tmux)
        tmux.send_text("x")
        check_equal(tmux.save_and_quit("klein.txt", b"xKleine Datei" + LINE_END), 0, "exit code", tmux)


suite.main()
