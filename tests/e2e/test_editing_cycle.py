"""The first complete editing cycle in a real terminal: opening files from the command
line and with F3, typing and saving, new texts and Save As, the save prompts, backups,
masks, the clipboard window, printing, and the failures of loading and
saving."""

import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check, check_equal, TmuxSession, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)


def top_frame_row(lines):
    """The row of the front window's top frame (double line), or None."""
    for y, line in enumerate(lines[1:24], start=1):
        if "╔" in line:
            return y
    return None


@suite.tmux_test
def two_files_from_the_command_line_open_cascaded_as_windows_2_and_3(klx):
    with TmuxSession() as tmux:
        tmux.write("eins.txt", b"Erste Datei\r\n")
        tmux.write("zwei.txt", b"Zweite Datei\r\n")
        lines = tmux.start_app(private_program(klx), ["eins.txt", "zwei.txt"])
        lines = tmux.wait_for("Zweite Datei")
        top = top_frame_row(lines)
        check_equal(top, 2, "the last window lies one row lower (cascaded) and on top", tmux)
        check(tmux.path("zwei.txt") in lines[top], "full path in the title", tmux)
        check("3" in lines[top][-12:], "window number 3 in the frame", tmux)
        check(tmux.path("eins.txt") in lines[1], "the first window behind, at the top", tmux)
        check("2" in lines[1][-12:], "window number 2", tmux)
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)


@suite.tmux_test
def a_missing_name_opens_an_empty_window_and_creates_the_file(klx):
    with TmuxSession() as tmux:
        lines = tmux.start_app(private_program(klx), ["neu.txt"])
        lines = tmux.wait_for(tmux.path("neu.txt"))
        check(os.path.exists(tmux.path("neu.txt")), "the file exists at once", tmux)
        check_equal(os.path.getsize(tmux.path("neu.txt")), 0, "empty file", tmux)
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)
        check_equal(tmux.read("neu.txt"), b"", "still empty after leaving without typing", tmux)


@suite.tmux_test
def typing_and_saving_writes_the_new_texts_line_end(klx):
    with TmuxSession() as tmux:
        tmux.write("text.txt", b"")
        tmux.start_app(private_program(klx), ["text.txt"])
        tmux.wait_for(tmux.path("text.txt"))
        tmux.send_text("Hallo Welt")
        tmux.send_keys("Enter")
        tmux.send_text("zweite Zeile")
        tmux.wait_for("zweite Zeile")
        # An empty file takes the form of new texts: LF unless KLX.INI says otherwise.
        saved = tmux.save_and_quit("text.txt", b"Hallo Welt\nzweite Zeile")
        check_equal(saved, 0, "no question after saving", tmux)


@suite.tmux_test
def typed_umlauts_are_stored_in_the_new_texts_character_set(klx):
    with TmuxSession() as tmux:
        tmux.write("gruss.txt", b"")
        tmux.start_app(private_program(klx), ["gruss.txt"])
        tmux.wait_for(tmux.path("gruss.txt"))
        tmux.send_text("Grüße, Ärger")
        tmux.wait_for("Grüße, Ärger")
        check_equal(tmux.save_and_quit("gruss.txt", "Grüße, Ärger".encode("utf-8")), 0, "exit code", tmux)


@suite.tmux_test
def f3_opens_a_file_through_the_dialog(klx):
    with TmuxSession() as tmux:
        tmux.write("brief.txt", b"Sehr geehrte Damen und Herren\r\n")
        tmux.start_app(private_program(klx))
        tmux.send_keys("F3")
        tmux.wait_for("brief.txt")
        tmux.send_text("brief.txt")
        tmux.send_keys("Enter")
        lines = tmux.wait_for("Sehr geehrte Damen")
        check(any(tmux.path("brief.txt") in line for line in lines), "title with full path", tmux)
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)


@suite.tmux_test
def new_text_and_save_as_with_the_overwrite_question(klx):
    with TmuxSession() as tmux:
        tmux.write("da.txt", b"alt\r\n")
        tmux.start_app(private_program(klx))
        tmux.send_keys("M-n")
        tmux.wait_for(" Unbenannt ")
        tmux.send_text("neuer Text")
        tmux.send_keys("M-F2")
        tmux.wait_for("Speichern als")
        tmux.send_text("da.txt")
        tmux.send_keys("Enter")
        tmux.wait_for("existiert bereits")
        tmux.send_keys("n")  # Nein: nothing is written, the name stays
        tmux.wait_for(" Unbenannt ")
        check_equal(tmux.read("da.txt"), b"alt\r\n", "the existing file is untouched", tmux)
        tmux.send_keys("M-F2")
        tmux.wait_for("Speichern als")
        tmux.send_text("anders.txt")
        tmux.send_keys("Enter")
        tmux.wait_for(tmux.path("anders.txt"))  # the title changes at once
        tmux.wait_file("anders.txt", b"neuer Text")
        tmux.send_keys("M-F2")
        tmux.wait_for("Speichern als")
        tmux.send_text("da.txt")
        tmux.send_keys("Enter")
        tmux.wait_for("existiert bereits")
        tmux.send_keys("j")
        tmux.wait_file("da.txt", b"neuer Text")
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)


@suite.tmux_test
def save_prompts_on_close_and_quit(klx):
    with TmuxSession() as tmux:
        tmux.write("a.txt", b"")
        tmux.start_app(private_program(klx), ["a.txt"])
        tmux.wait_for(tmux.path("a.txt"))
        tmux.send_text("x")
        tmux.send_keys("M-F3")
        lines = tmux.wait_for("wurde verändert. Speichern?")
        check(any(" Bestätigung " in line for line in lines), "a confirmation box", tmux)
        tmux.send_keys("Escape")  # Abbruch: the window stays
        tmux.wait_for(lambda l: not any("Speichern?" in line for line in l))
        check(any(tmux.path("a.txt") in line for line in tmux.capture()), "window still open", tmux)
        tmux.send_keys("M-F3")
        tmux.wait_for("wurde verändert. Speichern?")
        tmux.send_keys("j")
        tmux.wait_file("a.txt", b"x")
        tmux.wait_for(lambda l: not any(tmux.path("a.txt") in line for line in l))

        tmux.send_keys("M-n")
        tmux.wait_for(" Unbenannt ")
        tmux.send_text("y")
        tmux.send_keys("M-x")
        lines = tmux.wait_for("Unbenannte Datei speichern?")
        check(any(" Information " in line for line in lines), "an information box", tmux)
        tmux.send_keys("j")  # Ja opens "Speichern als"; cancelling it keeps the program
        tmux.wait_for("Speichern als")
        tmux.send_keys("Escape")
        tmux.wait_for(lambda l: not any("Speichern als" in line for line in l))
        # The program goes on: the text takes another letter.
        tmux.send_text("z")
        tmux.wait_for("yz")
        tmux.send_keys("M-x")
        tmux.wait_for("Unbenannte Datei speichern?")
        tmux.send_keys("n")
        check_equal(tmux.wait_exit(), 0, "exit code after Nein", tmux)


@suite.tmux_test
def backups_after_the_first_and_second_save(klx):
    with TmuxSession() as tmux:
        tmux.write("text.txt", b"eins")
        tmux.start_app(private_program(klx), ["/B", "text.txt"])  # /B: backups on
        tmux.wait_for("eins")
        tmux.send_keys("End")
        tmux.send_text("2")
        tmux.send_keys("F2")
        tmux.wait_file("text.txt", b"eins2")
        check_equal(tmux.read("text.BAK"), b"eins", "backup of the first save", tmux)
        tmux.send_text("3")
        tmux.send_keys("F2")
        tmux.wait_file("text.txt", b"eins23")
        check_equal(tmux.read("text.BAK"), b"eins2", "backup of the second save", tmux)
        check(not any("Fehler" in line for line in tmux.capture()), "no message", tmux)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)


@suite.tmux_test
def masks_open_every_match_or_say_so_once(klx):
    with TmuxSession() as tmux:
        for name in ("a.txt", "b.txt", "c.txt", "d.doc"):
            tmux.write(name, name.encode() + b"\r\n")
        tmux.start_app(private_program(klx), ["*.txt"])
        lines = tmux.wait_for("c.txt")
        text = "\n".join(lines)
        check(all(tmux.path(n) in text for n in ("a.txt", "b.txt", "c.txt")), "three windows", tmux)
        check("d.doc" not in text, "no window for d.doc", tmux)
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)

        tmux.start_app(private_program(klx), ["*.xyz"])
        lines = tmux.wait_for("nicht gefunden!")
        check_equal(sum(line.count("Datei(en) *.xyz nicht gefunden!") for line in lines), 1,
                    "the message once", tmux)
        tmux.send_keys("Enter")
        tmux.wait_for(lambda l: not any("nicht gefunden" in line for line in l))
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "the program stayed up", tmux)


@suite.tmux_test
def ctrl_f3_opens_several_files_by_mask(klx):
    with TmuxSession() as tmux:
        for name in ("x1.txt", "x2.txt", "y.txt"):
            tmux.write(name, name.encode())
        tmux.start_app(private_program(klx))
        tmux.send_keys("C-F3")
        tmux.wait_for("Diverse öffnen")
        tmux.send_keys("BSpace")
        tmux.send_text("x*.txt")
        tmux.send_keys("Enter")
        lines = tmux.wait_for(tmux.path("x2.txt"))
        check("3" in lines[1][-12:], "the second match is window 3, in front", tmux)
        tmux.send_keys("M-2")  # the first match behind it
        tmux.wait_for(tmux.path("x1.txt"))
        tmux.send_keys("M-0")  # the window list holds no third file
        lines = tmux.wait_for("Fensterliste")
        check(not any("y.txt" in line for line in lines), "y.txt not opened", tmux)
        tmux.send_keys("Escape")
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)


@suite.tmux_test
def clipboard_window_shows_and_hides(klx):
    with TmuxSession() as tmux:
        tmux.write("a.txt", b"Block\r\n")
        tmux.start_app(private_program(klx), ["a.txt"])
        tmux.wait_for("Block")
        tmux.send_keys("S-End")  # select the line
        tmux.send_keys("C-Insert")  # copy
        tmux.send_keys("M-z")
        lines = tmux.wait_for(" Zwischenablage ")
        check("1" in lines[top_frame_row(lines)][-12:], "the clipboard is window 1", tmux)
        tmux.send_keys("M-F3")  # only hides
        tmux.wait_for(lambda l: not any(" Zwischenablage " in line for line in l))
        tmux.send_keys("M-z")
        lines = tmux.wait_for(" Zwischenablage ")
        check(any("Block" in line for line in lines), "the same text again", tmux)
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)


@suite.tmux_test
def ctrl_k_p_prints_through_klx_printer(klx):
    with TmuxSession() as tmux:
        tmux.write("a.txt", b"Druck\r\nmich")
        out = tmux.path("drucker.out")
        tmux.start_app(private_program(klx), ["a.txt"], env={"KLX_PRINTER": f"cat > {out}"})
        tmux.wait_for("Druck")
        tmux.send_keys("C-k")
        tmux.send_keys("p")
        tmux.wait_file("drucker.out", b"Druck\r\nmich\x0c\r\n")
        os.remove(out)
        tmux.send_keys("F4")  # the menu's printing does the same
        tmux.wait_file("drucker.out", b"Druck\r\nmich\x0c\r\n")
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)


@suite.tmux_test
def failures_of_loading_and_saving(klx):
    with TmuxSession() as tmux:
        # A file that cannot be read: message 021, no window. (As root, a directory
        # given as a file name is what cannot be read.)
        os.mkdir(tmux.path("ordner.txt"))
        tmux.start_app(private_program(klx), ["ordner.txt"])
        lines = tmux.wait_for("Fehler Nummer 021")
        check(any("Fehler beim Lesen von" in line for line in lines), "read error text", tmux)
        tmux.send_keys("Enter")
        lines = tmux.wait_for(lambda l: not any("021" in line for line in l))
        check(top_frame_row(lines) is None, "no window opened", tmux)

        # Saving into a directory that no longer exists: message 023, the text stays
        # modified. (The dialogs refuse names in directories that do not exist, so the
        # directory vanishes behind the editor's back.)
        tmux.send_keys("M-x")
        tmux.wait_exit()
        os.mkdir(tmux.path("weg"))
        tmux.start_app(private_program(klx), ["weg/x.txt"])
        tmux.wait_for(tmux.path("weg/x.txt"))
        shutil.rmtree(tmux.path("weg"))
        tmux.send_text("Inhalt")
        tmux.send_keys("F2")
        lines = tmux.wait_for("Fehler Nummer 023")
        check(any("Fehler beim Anlegen von" in line for line in lines), "create error text", tmux)
        tmux.send_keys("Enter")
        lines = tmux.wait_for(lambda l: not any("023" in line for line in l))
        check(lines[23].startswith("╚═\u263c"), "the modified mark stays", tmux)
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)

        # A write that fails midway (a full file system): the old file stays byte for byte.
        full = tmux.path("voll")
        os.mkdir(full)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", full],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        check_equal(mounted.returncode, 0, f"mounting a small file system: {mounted.stdout!r}", tmux)
        try:
            old = b"a" * 40000
            tmux.write("voll/text.txt", old)
            tmux.start_app(private_program(klx), ["voll/text.txt"])
            tmux.wait_for("aaaaaaaa")
            tmux.send_text("neu")
            tmux.send_keys("F2")
            lines = tmux.wait_for(lambda l: any("Fehler Nummer 02" in line for line in l))
            check(any("Fehler beim" in line for line in lines), "a write or create error", tmux)
            tmux.send_keys("Enter")
            check_equal(tmux.read("voll/text.txt"), old, "the old file byte for byte", tmux)
            left = sorted(name for name in os.listdir(full) if not name.endswith(".klxlock"))  # the open file's mark
            check_equal(left, ["text.txt"], "no temporary file left", tmux)
            check_equal(tmux.quit_discarding(), 0, "exit code", tmux)
        finally:
            subprocess.run(["umount", "-l", full], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

suite.main()
