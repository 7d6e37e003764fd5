"""The settings file KLX.INI in a real run: the fresh file written at the first quit,
file groups and message 044, /B stored, and the window modes new windows start with."""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check, check_equal, TmuxSession, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)

FRESH_FILE = ("[Konfiguration]\r\n\r\n"
              "ArbeitsoberflächeSichern=False\r\n"
              "AutoEinrücken=True\r\n"
              "AutoZeilenumbruch=True\r\n"
              "BackupDateien=False\r\n"
              "FarbEbenen=False\r\n"
              "UmlautKonvertierung=False\r\n"
              "Zeichensatz=UTF-8\r\n"
              "Zeilenende=LF\r\n\r\n").encode("cp850")


def ini_of(klx):
    with open(os.path.join(os.path.dirname(klx), "KLX.INI"), "rb") as f:
        return f.read()


@suite.tmux_test
def first_quit_writes_the_fresh_file(klx):
    with TmuxSession() as tmux:
        program = private_program(klx)
        tmux.start_app(program)
        check(not os.path.exists(os.path.join(os.path.dirname(program), "KLX.INI")), "no file before", tmux)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)
        check_equal(ini_of(program), FRESH_FILE, "KLX.INI after the first quit", tmux)


@suite.tmux_test
def a_group_opens_its_files_and_cascades(klx):
    with TmuxSession() as tmux:
        for name in ("a.txt", "b.txt"):
            tmux.write(name, name.encode() + b"\r\n")
        ini = f"[Konfiguration]\r\nGruppe7={tmux.workdir}/a.txt,{tmux.workdir}/b.txt\r\n".encode("cp850")
        program = private_program(klx, files={"KLX.INI": ini})
        tmux.start_app(program, ["/g7"])
        lines = tmux.wait_for("b.txt")
        check(f"{tmux.workdir}/a.txt" in lines[1], "the first file behind, at the top", tmux)
        check(f"{tmux.workdir}/b.txt" in lines[2], "the second cascaded one row lower, in front", tmux)
        # The same group through the dialog (Shift-F3): the files are open, no second
        # windows; a.txt is selected on the way, b.txt last.
        tmux.send_keys("S-F3")
        tmux.wait_for("Gruppe öffnen")
        tmux.send_keys("BSpace")
        tmux.send_text("7")
        tmux.send_keys("Enter")
        lines = tmux.wait_for(lambda l: not any("Gruppe öffnen" in line for line in l))
        check_equal(sum("work/a.txt" in line for line in lines), 1, "windows on a.txt", tmux)
        check_equal(sum("work/b.txt" in line for line in lines), 1, "windows on b.txt", tmux)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)
        check(b"Gruppe7=" in ini_of(program), "the group entry is kept in the file", tmux)


@suite.tmux_test
def message_044_names_the_group_number(klx):
    with TmuxSession() as tmux:
        tmux.start_app(private_program(klx), ["/G5"])
        lines = tmux.wait_for("Fehler Nummer 044")
        text = " ".join(line.strip(" ║░") for line in lines)
        check("Ein Gruppeneintrag mit der Nummer 5 wurde nicht gefunden." in text, "the number in the text", tmux)
        tmux.send_keys("Enter")
        tmux.wait_for(lambda l: not any("044" in line for line in l))
        # An empty number: the text has two blanks where the number would stand.
        tmux.send_keys("S-F3")
        tmux.wait_for("Gruppe öffnen")
        tmux.send_keys("BSpace")
        tmux.send_keys("Enter")
        lines = tmux.wait_for("Fehler Nummer 044")
        text = " ".join(line.strip(" ║░") for line in lines)
        check("Ein Gruppeneintrag mit der Nummer" in text and "wurde nicht gefunden." in text,
              "the message for the empty number", tmux)
        tmux.send_keys("Enter")
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)


@suite.tmux_test
def option_b_inverts_the_backup_setting_and_is_stored(klx):
    with TmuxSession() as tmux:
        program = private_program(klx)
        tmux.start_app(program, ["/B"])
        tmux.send_keys("M-x")
        tmux.wait_exit()
        check(b"BackupDateien=True\r\n" in ini_of(program), "backups on after /B", tmux)
        tmux.start_app(program, ["/b"])
        tmux.send_keys("M-x")
        tmux.wait_exit()
        check(b"BackupDateien=False\r\n" in ini_of(program), "a second /B turns them off", tmux)
        tmux.start_app(program, ["/B", "/B"])
        tmux.send_keys("M-x")
        tmux.wait_exit()
        check(b"BackupDateien=False\r\n" in ini_of(program), "/B twice leaves it unchanged", tmux)


@suite.tmux_test
def new_windows_start_with_the_stored_modes(klx):
    with TmuxSession() as tmux:
        ini = "[Konfiguration]\r\nAutoEinrücken=False\r\nAutoZeilenumbruch=True\r\n".encode("cp850")
        program = private_program(klx, files={"KLX.INI": ini})
        tmux.start_app(program)
        tmux.send_keys("M-n")
        lines = tmux.wait_for(" Unbenannt ")
        check(lines[23].startswith("╚═══Z═"), f"only wrap marked in {lines[23][:10]!r}", tmux)
        tmux.send_keys("C-o")  # auto-indent on in this window
        lines = tmux.wait_for(lambda l: l[23].startswith("╚══EZ"))
        # Another new window still starts with the stored modes.
        tmux.send_keys("M-n")
        tmux.wait_for(lambda l: l[23].startswith("╚═══Z═"))
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)
        # The stored state is that of the editor last used.
        check(b"AutoZeilenumbruch=True\r\n" in ini_of(program), "wrap stored", tmux)
        check("AutoEinrücken=False\r\n".encode("cp850") in ini_of(program), "indent of the last editor", tmux)


@suite.tmux_test
def option_i_opens_the_settings_file(klx):
    with TmuxSession() as tmux:
        program = private_program(klx, files={"KLX.INI": b"[Konfiguration]\r\nGruppe1=x\r\n"})
        tmux.start_app(program, ["/i"])
        ini = os.path.join(os.path.dirname(program), "KLX.INI")
        lines = tmux.wait_for(ini)
        check(any("Gruppe1=x" in line for line in lines), "the settings text in the window", tmux)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)


@suite.tmux_test
def the_settings_file_edited_and_saved_inside_the_editor_survives_the_quit(klx):
    with TmuxSession() as tmux:
        program = private_program(klx, files={"KLX.INI": FRESH_FILE})
        tmux.start_app(program, ["/i"])
        ini = os.path.join(os.path.dirname(program), "KLX.INI")
        tmux.wait_for("BackupDateien=False")
        tmux.send_text("[Eigenes]")
        tmux.send_keys("Enter")
        tmux.send_text("Farbe=blau")
        tmux.send_keys("Enter")
        tmux.wait_for("Farbe=blau")
        tmux.send_keys("F2")
        tmux.wait_file(ini, lambda data: b"Farbe=blau" in data)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)
        with open(ini, "rb") as f:
            written = f.read()
        check(b"[Eigenes]\r\n\r\nFarbe=blau\r\n" in written, f"the user's section is kept: {written!r}", tmux)
        check(b"BackupDateien=False\r\n" in written, "the program's settings stay", tmux)


@suite.tmux_test
def a_settings_file_that_cannot_be_written_is_reported_after_the_end(klx):
    with TmuxSession() as tmux:
        program = private_program(klx)
        os.mkdir(os.path.join(os.path.dirname(program), "KLX.INI"))  # a directory is no file
        tmux.start_app(program)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)
        lines = tmux.wait_for("klx: Die Einstellungen wurden nicht gespeichert")
        check(not any("Datei" in line and "Bearbeiten" in line for line in lines),
              "the message stands on the restored terminal", tmux)


suite.main()
