"""Linux texts as they are: UTF-8 and code page 850 files, LF, CR LF and mixed line ends,
and characters code page 850 cannot hold, opened, edited and saved in a real terminal."""

import os
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check, check_equal, TmuxSession, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)

UTF8_LETTER = "Grüße aus Köln\nzweite Zeile\n".encode("utf-8")


def rows_with(lines, text):
    return [y for y, line in enumerate(lines) if text in line]


def screen_text(lines):
    """The words on the screen in reading order, so that a box's wrapped text reads whole."""
    frame = re.compile("[\u2500-\u259f\u25b2\u25bc]")  # box drawing, blocks, scroll arrows
    return " ".join(" ".join(frame.sub(" ", line).split()) for line in lines)


def showing(text):
    def shown(lines):
        return text in screen_text(lines)
    shown.__name__ = repr(text)
    return shown


@suite.tmux_test
def utf8_lf_file_with_umlauts_opens_as_lines(klx):
    with TmuxSession() as tmux:
        tmux.write("brief.txt", UTF8_LETTER)
        tmux.start_app(private_program(klx), ["brief.txt"])
        lines = tmux.wait_for("Grüße aus Köln")
        first = rows_with(lines, "Grüße aus Köln")
        second = rows_with(lines, "zweite Zeile")
        check(first and second and second[0] == first[0] + 1, "two lines, one below the other", tmux)
        check(not any("◙" in line or "├" in line for line in lines), "no line end or UTF-8 byte drawn", tmux)
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)
        check_equal(tmux.read("brief.txt"), UTF8_LETTER, "the file untouched", tmux)


@suite.tmux_test
def typed_sharp_s_and_f2_change_exactly_its_bytes(klx):
    with TmuxSession() as tmux:
        tmux.write("brief.txt", UTF8_LETTER)
        tmux.start_app(private_program(klx), ["brief.txt"])
        tmux.wait_for("Grüße aus Köln")
        tmux.send_keys("End")
        tmux.send_text("ß")
        tmux.wait_for("Grüße aus Kölnß")
        expected = "Grüße aus Kölnß\nzweite Zeile\n".encode("utf-8")
        check_equal(tmux.save_and_quit("brief.txt", expected), 0, "exit code", tmux)


@suite.tmux_test
def cp850_cr_lf_file_loaded_and_saved_is_unchanged(klx):
    with TmuxSession() as tmux:
        old = "Grüße aus Köln\r\nÄrger ½\r\n".encode("cp850")
        tmux.write("alt.txt", old)
        tmux.start_app(private_program(klx), ["alt.txt"])
        lines = tmux.wait_for("Grüße aus Köln")
        check(rows_with(lines, "Ärger ½"), "the umlauts of code page 850 shown", tmux)
        check_equal(tmux.save_and_quit("alt.txt", old), 0, "exit code", tmux)


@suite.tmux_test
def mixed_file_shows_the_box_and_saves_in_one_form(klx):
    with TmuxSession() as tmux:
        tmux.write("mix.txt", b"eins\r\nzwei\ndrei\n")
        tmux.start_app(private_program(klx), ["mix.txt"])
        tmux.wait_for(showing("hat gemischte Zeilenenden (1 CR LF, 2 LF). Beim Speichern wird überall LF "
                              "geschrieben."))
        tmux.send_keys("Enter")
        tmux.wait_for(lambda lines: not any("gemischte" in line for line in lines))
        check_equal(tmux.save_and_quit("mix.txt", b"eins\nzwei\ndrei\n"), 0, "exit code", tmux)


@suite.tmux_test
def file_with_characters_cp850_lacks_opens_read_only_and_refuses_a_change(klx):
    with TmuxSession() as tmux:
        content = "eins\n日本 zwei\n".encode("utf-8")
        tmux.write("japan.txt", content)
        tmux.start_app(private_program(klx), ["japan.txt"])
        tmux.wait_for(showing("enthält Zeichen, die Kalix nicht darstellen kann (erstes: U+65E5 in Zeile 2). "
                              "Die Datei wird nur zum Lesen geöffnet."))
        tmux.send_keys("Enter")
        lines = tmux.wait_for("■■ zwei")
        check(any("[nur Lesen]" in line for line in lines), "the title says so", tmux)
        tmux.send_text("x")
        tmux.wait_for(showing("Die Datei ist nur zum Lesen geöffnet."))
        tmux.send_keys("Enter")
        lines = tmux.wait_for(lambda lines: not any("Die Datei ist" in line for line in lines))
        check(not any("x■■" in line or "xeins" in line for line in lines), "nothing typed", tmux)
        tmux.send_keys("F2")
        tmux.wait_for(showing("Die Datei ist nur zum Lesen geöffnet."))
        tmux.send_keys("Enter")
        tmux.wait_for(lambda lines: not any("Die Datei ist" in line for line in lines))
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)
        check_equal(tmux.read("japan.txt"), content, "the file untouched", tmux)


@suite.tmux_test
def settings_choose_the_form_of_new_texts_and_are_kept(klx):
    with TmuxSession() as tmux:
        ini = b"[Konfiguration]\r\nZeichensatz=CP850\r\nZeilenende=CRLF\r\n"
        program = private_program(klx, files={"KLX.INI": ini})
        tmux.write("neu.txt", b"")
        tmux.start_app(program, ["neu.txt"])
        tmux.wait_for(tmux.path("neu.txt"))
        tmux.send_text("Grüße")
        tmux.send_keys("Enter")
        tmux.send_text("€")
        tmux.wait_for("€")
        check_equal(tmux.save_and_quit("neu.txt", "Grüße\r\n".encode("cp850") + b"\xd5"), 0, "exit code", tmux)
        with open(os.path.join(os.path.dirname(program), "KLX.INI"), "rb") as f:
            written = f.read()
        check(b"Zeichensatz=CP850\r\n" in written and b"Zeilenende=CRLF\r\n" in written,
              f"the settings kept: {written!r}", tmux)


@suite.tmux_test
def typed_characters_cp850_lacks_take_their_plain_form_or_a_note(klx):
    with TmuxSession() as tmux:
        tmux.write("brief.txt", "Grüße\n".encode("utf-8"))
        tmux.start_app(private_program(klx), ["brief.txt"])
        tmux.wait_for("Grüße")
        tmux.send_keys("End")
        tmux.send_text(" – „gut“ … 5 €")
        tmux.wait_for('Grüße - "gut" ... 5 €')
        tmux.send_text("日")
        lines = tmux.wait_for("Zeichen U+65E5 kann nicht dargestellt werden")
        check("日" not in "".join(lines[:23]), "nothing typed for it", tmux)
        expected = 'Grüße - "gut" ... 5 €\n'.encode("utf-8")
        check_equal(tmux.save_and_quit("brief.txt", expected), 0, "exit code", tmux)


@suite.tmux_test
def dateiformat_changes_the_form_of_the_next_save(klx):
    with TmuxSession() as tmux:
        tmux.write("brief.txt", "Grüße\nzwei\n".encode("utf-8"))
        tmux.start_app(private_program(klx), ["brief.txt"])
        tmux.wait_for("Grüße")
        tmux.send_keys("M-d")
        tmux.wait_for("Dateiformat...")
        tmux.send_text("f")
        lines = tmux.wait_for("Jetzt: UTF-8, LF")
        # CP850 and CR LF by their hot keys, then OK.
        tmux.send_keys("M-c", "M-r", "Enter")
        tmux.wait_for(lambda lines: not any("Jetzt:" in line for line in lines))
        check_equal(tmux.save_and_quit("brief.txt", "Grüße\r\nzwei\r\n".encode("cp850")), 0, "exit code", tmux)


JAPAN = "日本.txt"


def names_in(tmux):
    return sorted(os.listdir(tmux.workdir))


@suite.tmux_test
def a_name_cp850_cannot_show_opens_and_saves_under_its_own_name(klx):
    with TmuxSession() as tmux:
        tmux.write(JAPAN, b"eins\n")
        tmux.start_app(private_program(klx), [JAPAN])
        lines = tmux.wait_for("eins")
        check(any(tmux.path("■■.txt") in line for line in lines), "the name shown with replacement glyphs", tmux)
        tmux.send_text("x")
        tmux.wait_for("xeins")
        check_equal(tmux.save_and_quit(JAPAN, b"xeins\n"), 0, "exit code", tmux)
        check_equal(names_in(tmux), [JAPAN], "no other file in the directory", tmux)


@suite.tmux_test
def the_file_dialog_lists_and_opens_it_and_the_desktop_keeps_it(klx):
    with TmuxSession() as tmux:
        tmux.write(JAPAN, b"Inhalt\n")
        ini = "[Konfiguration]\r\nArbeitsoberflächeSichern=True\r\n".encode("cp850")
        program = private_program(klx, files={"KLX.INI": ini})
        tmux.start_app(program)
        tmux.send_keys("F3")
        tmux.wait_for("■■.txt")
        tmux.send_keys("Tab", "Enter")
        lines = tmux.wait_for("Inhalt")
        check(any(tmux.path("■■.txt") in line for line in lines), "opened under its name", tmux)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)
        with open(os.path.join(os.path.dirname(program), "KLX.DSK"), "rb") as f:
            record = f.read()
        name = tmux.path(JAPAN).encode("utf-8")
        check_equal(record[1:1 + record[0]], name, "KLX.DSK holds the name as the system gave it", tmux)
        # The saved desktop opens it again.
        tmux.start_app(program)
        lines = tmux.wait_for("Inhalt")
        check(any(tmux.path("■■.txt") in line for line in lines), "reopened under its name", tmux)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)
        check_equal(names_in(tmux), [JAPAN], "no other file in the directory", tmux)


suite.main()
