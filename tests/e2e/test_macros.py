"""Macros in a real terminal: recording typing and a menu command and playing it into
another window, a macro that plays another one, Esc during playback answered with Nein
and with Ja, the message for an empty macro list, and deleting a macro."""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check, check_equal, position, TmuxSession, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)

INDEX_RECORD = 55
EVENT_RECORD = 12
LIST_TITLE = "═ Makros ═"


def index_names(data):
    return [data[i + 1:i + 1 + data[i]].decode("cp850") for i in range(0, len(data), INDEX_RECORD)]


def record(tmux, name, keys):
    """Records a macro: Shift-F10, the name typed, then keys() sends the macro's input,
    and Ctrl-F10 stops it; waits until its index record is written."""
    before = len(tmux.read("KLX.NDX") or b"")
    tmux.send_keys("S-F10")
    tmux.wait_for("Makro Name")
    tmux.send_text(name)
    tmux.send_keys("Enter")
    tmux.wait_for(lambda lines: not any("Makro Name" in line for line in lines))
    keys()
    tmux.send_keys("C-F10")
    tmux.wait_file("KLX.NDX", lambda d: len(d) == before + INDEX_RECORD)


def play(tmux, search=""):
    """Alt-F10, then the list search typed, then Enter."""
    tmux.send_keys("M-F10")
    tmux.wait_for(LIST_TITLE)
    if search:
        tmux.send_text(search)
    tmux.send_keys("Enter")


@suite.tmux_test
def typing_and_a_menu_command_play_back_into_another_window(klx):
    with TmuxSession() as tmux:
        tmux.write("a.txt", b"")
        tmux.write("b.txt", b"")
        tmux.start_app(private_program(klx), ["a.txt", "b.txt"])
        tmux.wait_for(tmux.path("b.txt"))

        def keys():
            tmux.send_text("Hallo Welt")
            tmux.send_keys("Enter")
            tmux.send_text("zweite Zeile")
            tmux.send_keys("M-s")  # Suchen
            tmux.wait_for("Textanfang")
            tmux.send_keys("a")
            tmux.send_text("X")
            tmux.wait_for("XHallo Welt")

        tmux.send_keys("S-F10")
        tmux.wait_for("Makro Name")
        tmux.send_text("my macro")
        tmux.wait_for("MY_MACRO")  # capitals and an underscore as it is typed
        tmux.send_keys("Enter")
        tmux.wait_for(lambda lines: not any("Makro Name" in line for line in lines))
        keys()
        tmux.send_keys("C-F10")
        index = tmux.wait_file("KLX.NDX", lambda d: len(d) == INDEX_RECORD)
        check_equal(index_names(index), ["MY_MACRO"], "the name in the index", tmux)
        count = int.from_bytes(index[53:55], "little")
        check_equal(len(tmux.read("KLX.MAC")), count * EVENT_RECORD, "Count events in the data file", tmux)
        tmux.send_keys("F2")
        recorded = tmux.wait_file("b.txt", b"XHallo Welt\nzweite Zeile")

        tmux.send_keys("M-2")
        tmux.wait_for(lambda lines: tmux.path("a.txt") in lines[1] and "XHallo" not in lines[2])
        play(tmux)
        tmux.wait_for(lambda lines: "XHallo Welt" in lines[2] and LIST_TITLE not in "".join(lines))
        # a.txt holds the played text, byte for byte
        check_equal(tmux.save_and_quit("a.txt", recorded), 0, "nothing left unsaved", tmux)


@suite.tmux_test
def a_macro_plays_another_one_also_while_it_is_recorded(klx):
    with TmuxSession() as tmux:
        tmux.start_app(private_program(klx))
        tmux.send_keys("M-n")
        tmux.wait_for(" Unbenannt ")
        record(tmux, "b", lambda: tmux.send_text("b"))

        def outer():
            tmux.send_text("a1")
            play(tmux, "b")  # played while recording: not recorded, played by reference
            tmux.wait_for("ba1b")
            tmux.send_text("a2")

        record(tmux, "a", outer)
        tmux.wait_for("ba1ba2")
        tmux.send_keys("M-n")
        tmux.wait_for(lambda lines: "ba1ba2" not in lines[2])  # the new window, in front
        play(tmux, "a")
        lines = tmux.wait_for(lambda lines: any(line.startswith("║a1ba2 ") for line in lines))
        check(not any("ba1ba2" in line for line in lines[2:4]), "the new window holds only A's text", tmux)
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)


@suite.tmux_test
def esc_during_playback_asks_nein_goes_on_ja_stops(klx):
    # A macro that plays itself runs until it is stopped. Wrapping is off, so that its
    # ever longer line stays one line.
    ini = b"[Konfiguration]\r\nAutoZeilenumbruch=False\r\n"
    with TmuxSession() as tmux:
        tmux.write("x.txt", b"")
        tmux.start_app(private_program(klx, files={"KLX.INI": ini}), ["x.txt"])
        tmux.wait_for(tmux.path("x.txt"))
        record(tmux, "z", lambda: None)  # an empty macro, first in the list for now

        def itself():
            tmux.send_text("x")
            play(tmux)  # plays Z now; once A is stored, A comes first in the list
            tmux.wait_for(lambda lines: not any(LIST_TITLE in line for line in lines))

        record(tmux, "a", itself)
        tmux.send_keys("Home", "C-y")  # the line of the recording goes
        tmux.wait_for(lambda lines: position(lines) == (1, 1))

        play(tmux)
        tmux.send_keys("Escape")
        lines = tmux.wait_for("Abspielen des Makros abbrechen?")
        first = position(lines)
        check(first is not None and first[1] > 1, "x typed before the question", tmux)
        tmux.send_keys("n")
        tmux.send_keys("Escape")
        # The question comes again, after more x: playback went on.
        lines = tmux.wait_for(lambda lines: any("Abspielen des Makros abbrechen?" in line for line in lines)
                              and position(lines) is not None and position(lines)[1] > first[1])
        tmux.send_keys("j")
        lines = tmux.wait_for(lambda lines: not any("abbrechen?" in line for line in lines))
        if any(LIST_TITLE in line for line in lines):
            tmux.send_keys("Escape")  # stopped while the list was open: it stays for the user
            lines = tmux.wait_for(lambda lines: not any(LIST_TITLE in line for line in lines))
        stopped = position(lines)
        tmux.send_text("y")
        tmux.wait_for(lambda lines: position(lines) == (1, stopped[1] + 1))
        # x.txt holds the macro's x, then what was typed
        check_equal(tmux.save_and_quit("x.txt", b"x" * (stopped[1] - 1) + b"y"), 0, "exit code", tmux)


@suite.tmux_test
def a_paste_during_playback_is_dropped_and_esc_behind_it_asks(klx):
    ini = b"[Konfiguration]\r\nAutoZeilenumbruch=False\r\n"
    with TmuxSession() as tmux:
        tmux.write("x.txt", b"")
        tmux.start_app(private_program(klx, files={"KLX.INI": ini}), ["x.txt"])
        tmux.wait_for(tmux.path("x.txt"))
        record(tmux, "z", lambda: None)

        def itself():
            tmux.send_text("x")
            play(tmux)
            tmux.wait_for(lambda lines: not any(LIST_TITLE in line for line in lines))

        record(tmux, "a", itself)
        tmux.send_keys("Home", "C-y")
        tmux.wait_for(lambda lines: position(lines) == (1, 1))
        play(tmux)
        # The screen follows the playing macro: its column grows before our eyes.
        tmux.wait_for(lambda lines: position(lines) is not None and position(lines)[1] > 20)
        tmux.paste(b"Eingef\xc3\xbcgt")
        tmux.send_keys("Escape")
        tmux.wait_for("Abspielen des Makros abbrechen?")
        tmux.send_keys("j")
        lines = tmux.wait_for(lambda lines: not any("abbrechen?" in line for line in lines))
        if any(LIST_TITLE in line for line in lines):
            tmux.send_keys("Escape")
            lines = tmux.wait_for(lambda lines: not any(LIST_TITLE in line for line in lines))
        stopped = position(lines)
        check_equal(tmux.save_and_quit("x.txt", b"x" * (stopped[1] - 1)), 0, "exit code", tmux)


@suite.tmux_test
def an_empty_list_says_so_and_a_macro_is_deleted_after_the_question(klx):
    with TmuxSession() as tmux:
        tmux.start_app(private_program(klx))
        tmux.send_keys("M-F10")
        tmux.wait_for("Keine Makros zum Anwählen")
        tmux.wait_for("Fehler Nummer 095")
        tmux.send_keys("Enter")
        tmux.wait_for(lambda lines: not any("095" in line for line in lines))
        tmux.send_keys("M-m")
        tmux.wait_for("Aufnahme stoppen")
        tmux.send_keys("l")
        tmux.wait_for("Fehler Nummer 095")
        tmux.send_keys("Enter")
        check_equal(tmux.read("KLX.NDX"), b"", "the files are made, empty", tmux)

        tmux.send_keys("M-n")
        tmux.wait_for(" Unbenannt ")
        record(tmux, "weg", lambda: tmux.send_text("q"))
        record(tmux, "bleibt", lambda: tmux.send_text("r"))
        for answer in ("n", "j"):
            tmux.send_keys("M-m")
            tmux.wait_for("Aufnahme stoppen")
            tmux.send_keys("l")
            tmux.wait_for(LIST_TITLE)
            tmux.send_text("w")
            tmux.send_keys("Enter")
            tmux.wait_for("Makro wirklich löschen?")
            tmux.send_keys(answer)
            tmux.wait_for(lambda lines: not any("löschen?" in line for line in lines))
        index = tmux.wait_file("KLX.NDX", lambda d: len(d) == INDEX_RECORD)  # one record left
        check_equal(index_names(index), ["BLEIBT"], "the other macro stays", tmux)
        check_equal(int.from_bytes(index[51:53], "little"), 0, "it starts at the first event now", tmux)
        count = int.from_bytes(index[53:55], "little")
        check_equal(len(tmux.read("KLX.MAC")), count * EVENT_RECORD, "only its events are left", tmux)
        check_equal(sorted(os.listdir(tmux.workdir)), ["KLX.MAC", "KLX.NDX"], "no temporary file is left", tmux)
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)


suite.main()
