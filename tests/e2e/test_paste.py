"""Pastes, the mouse wheel and the system clipboard in a real terminal: a bracketed paste
arrives as it stood with auto-indent and wrap on, one Ctrl-Z takes it back, a macro that
recorded it reproduces it; a paste larger than the text arrives whole; the wheel
scrolls an edit window without moving its cursor; a copied block reaches tmux's buffers
through OSC 52 when KLX.INI asks for it."""

import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check, check_equal, position, TmuxSession, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)

INDEX_RECORD = 55
LIST_TITLE = "═ Makros ═"


def at(line, column=1):
    def predicate(lines):
        return position(lines) == (line, column)
    predicate.__name__ = f"the cursor at {line}:{column}"
    return predicate


def indented_text(lines=200):
    """A program-like text of about 9.7 KB: indented lines, some far beyond the right
    margin, umlauts, TABs; LF line ends as a clipboard holds them."""
    rows = []
    for i in range(lines):
        depth = (i * 7) % 5
        words = " ".join(f"w{(i * 13 + k) % 97}" for k in range(2 + (i % 4)))
        row = "    " * depth + f"Zeile {i + 1:03d}: {words} Grüße"
        if i % 9 == 0:
            row += " und noch viel mehr Text, der weit über den rechten Rand hinaus reicht"
        if i % 11 == 0:
            row = "\t" + row
        rows.append(row)
    return "\n".join(rows) + "\n"


@suite.tmux_test
def a_paste_arrives_as_it_stood_undoes_in_one_step_and_plays_back_from_a_macro(klx):
    text = indented_text()
    check(9000 < len(text.encode("utf-8")) < 10500, f"a text of about 9.7 KB ({len(text)})")
    expected = text.encode("utf-8")  # the form of new texts: UTF-8 and LF
    with TmuxSession() as tmux:
        tmux.write("a.txt", b"")
        tmux.write("b.txt", b"")
        tmux.start_app(private_program(klx), ["a.txt", "b.txt"])
        lines = tmux.wait_for(tmux.path("b.txt"))
        check("EZ" in lines[23], "auto-indent (E) and wrap (Z) are on", tmux)

        tmux.send_keys("S-F10")
        tmux.wait_for("Makro Name")
        tmux.send_text("einfuegen")
        tmux.send_keys("Enter")
        tmux.wait_for(lambda lines: not any("Makro Name" in line for line in lines))
        tmux.paste(text.encode("utf-8"))
        tmux.wait_for(at(201))
        tmux.send_keys("C-F10")
        tmux.wait_file("KLX.NDX", lambda d: len(d) == INDEX_RECORD)
        tmux.send_keys("F2")
        tmux.wait_file("b.txt", expected)

        tmux.send_keys("C-z")
        tmux.wait_for(at(1))
        tmux.send_keys("F2")
        tmux.wait_file("b.txt", b"")

        tmux.send_keys("M-2")
        tmux.wait_for(lambda lines: tmux.path("a.txt") in lines[1])
        tmux.send_keys("M-F10")
        tmux.wait_for(LIST_TITLE)
        tmux.send_text("e")
        tmux.send_keys("Enter")
        tmux.wait_for(at(201))
        check_equal(tmux.save_and_quit("a.txt", expected), 0, "nothing left unsaved", tmux)


@suite.tmux_test
def a_paste_larger_than_the_text_arrives_whole_and_undoes_in_one_step(klx):
    original = b"".join(b"Zeile %05d der vorhandenen Datei\r\n" % i for i in range(1800))[:60000]
    pasted = b"".join(b"Eingefuegte Zeile %06d\n" % i for i in range(4300))[:100000]
    with TmuxSession() as tmux:
        tmux.write("gross.txt", original)
        tmux.start_app(private_program(klx), ["gross.txt"])
        tmux.wait_for("Zeile 00000 der vorhandenen Datei")
        tmux.paste(pasted)
        tmux.wait_for(at(4001), timeout=15)  # before the text that was there
        tmux.send_keys("F2")
        tmux.wait_file("gross.txt", pasted.replace(b"\n", b"\r\n") + original)
        tmux.send_keys("C-z")
        lines = tmux.wait_for(at(1))
        check("Eingefuegte" not in "".join(lines), "the paste taken back whole", tmux)
        check(lines[2].startswith("║Zeile 00000 der vorhandenen Datei"), "the text as it was", tmux)
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)


@suite.tmux_test
def the_wheel_scrolls_the_window_and_leaves_the_position_indicator(klx):
    with TmuxSession() as tmux:
        tmux.write("lang.txt", b"".join(b"Zeile %d\r\n" % i for i in range(1, 101)))
        tmux.start_app(private_program(klx), ["lang.txt"])
        lines = tmux.wait_for("Zeile 1 ")
        check_equal(position(lines), (1, 1), "the cursor at the start", tmux)
        wheel_down = b"\x1b[<65;20;10M"
        tmux.send_hex(wheel_down + wheel_down)
        lines = tmux.wait_for(lambda lines: lines[2].startswith("║Zeile 7 "))
        check_equal(position(lines), (1, 1), "the position indicator unchanged", tmux)
        tmux.send_hex(b"\x1b[<64;20;10M")
        lines = tmux.wait_for(lambda lines: lines[2].startswith("║Zeile 4 "))
        check_equal(position(lines), (1, 1), "still unchanged", tmux)
        tmux.send_keys("Down")  # a key brings the cursor back into view
        lines = tmux.wait_for(at(2))
        check(lines[2].startswith("║Zeile 1 "), "the view back at the cursor", tmux)
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)


@suite.tmux_test
def a_copied_block_reaches_the_system_clipboard_when_the_setting_asks(klx):
    settings = "[Konfiguration]\r\nSystemZwischenablage=True\r\n".encode("cp850")
    with TmuxSession() as tmux:
        tmux.set_server_option("set-clipboard", "on")  # tmux takes OSC 52 into a buffer
        tmux.start_app(private_program(klx, files={"KLX.INI": settings}), ["neu.txt"])
        tmux.wait_for(tmux.path("neu.txt"))
        tmux.send_text("Grüße aus Kalix")
        tmux.send_keys("S-Home")
        tmux.send_keys("C-Insert")
        klxtest.wait_until(lambda: tmux.newest_buffer() == "Grüße aus Kalix",
                           description="the copied block in tmux's newest buffer", session=tmux)
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)


suite.main()
