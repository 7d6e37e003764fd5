"""The tools in a real terminal: calculator, calendar, ASCII table, file information,
about box with its credits, memory box, notepad, directory change, external program and
the shell in a tmux window; each from its key and its menu item, with its help topic."""

import os
import stat
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check, check_equal, sgr_mouse, TmuxSession, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)

MONTHS = ["Januar", "Februar", "M\u00e4rz", "April", "Mai", "Juni", "Juli", "August", "September",
          "Oktober", "November", "Dezember"]


def click(tmux, x, y):
    tmux.send_hex(sgr_mouse(x, y) + sgr_mouse(x, y, release=True))


def gone(text):
    """A condition: the desktop (not the menu bar or status line) no longer shows text."""
    def condition(lines):
        return not any(text in line for line in lines[1:24])
    condition.__name__ = f"{text!r} to vanish from the desktop"
    return condition


def calculator_display(lines):
    """The calculator's display row (it opens at desktop column 25, row 3)."""
    return lines[6][28:46]


@suite.tmux_test
def the_keypad_counts_in_the_calculator_and_types_in_a_text(klx):
    with TmuxSession() as tmux:
        tmux.start_app(private_program(klx))
        check_equal(tmux.pane_format("keypad_flag"), "1", "the keypad in application mode", tmux)
        tmux.send_keys("M-t")
        tmux.wait_for("Taschenrechner")
        tmux.send_keys("KP1", "KP2", "KP*", "KP3", "KP-", "KP6", "KP/", "KP5", "KP+", "KP1", "KPEnter")
        # ((12 * 3) - 6) / 5 + 1
        tmux.wait_for(lambda lines: calculator_display(lines) == "                7 ")
        tmux.send_keys("M-F3")
        tmux.wait_for(gone("Taschenrechner"))
        tmux.send_keys("M-n")
        tmux.wait_for("Unbenannt")
        tmux.send_keys("KP4", "KP2", "KPEnter", "KP.", "KP+")
        tmux.wait_for(lambda lines: lines[2].startswith("║42 ") and lines[3].startswith("║.+ "))
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)
        check_equal(tmux.pane_format("keypad_flag"), "0", "the keypad's own mode again", tmux)


@suite.tmux_test
def calculator_by_key_and_mouse(klx):
    with TmuxSession() as tmux:
        tmux.start_app(klx)
        tmux.send_keys("M-t")
        tmux.wait_for("Taschenrechner")
        tmux.send_text("12+")
        # The buttons 3 (row 4, third) and = (row 5, third), clicked with the mouse.
        click(tmux, 38, 14)
        click(tmux, 38, 16)
        tmux.wait_for(lambda lines: calculator_display(lines) == "               15 ")
        # Esc takes back a digit and leaves the box open.
        tmux.send_text("45")
        tmux.wait_for(lambda lines: calculator_display(lines) == "               45 ")
        tmux.send_keys("Escape")
        tmux.wait_for(lambda lines: calculator_display(lines) == "                4 ")
        tmux.send_text("/0=")
        tmux.wait_for(lambda lines: calculator_display(lines).strip() == "Fehler")
        click(tmux, 28, 8)  # the top-left button does nothing, in the error state or not
        tmux.send_text("c")
        tmux.wait_for(lambda lines: calculator_display(lines) == "                0 ")
        # The menu item opens a second calculator.
        tmux.send_keys("M-o")
        tmux.wait_for("Ascii-Tabelle")
        tmux.send_keys("t")
        tmux.send_text("7")
        lines = tmux.wait_for(lambda lines: calculator_display(lines) == "                7 ")
        check(sum(line.count("Taschenrechner") for line in lines) == 1, "the new one in front", tmux)


@suite.tmux_test
def calendar_steps_by_keys_and_triangles(klx):
    with TmuxSession() as tmux:
        tmux.start_app(klx)
        tmux.send_keys("M-k")
        lines = tmux.wait_for("So Mo Di Mi Do Fr Sa")
        today = time.localtime()

        def title(months_ahead):
            index = today.tm_year * 12 + today.tm_mon - 1 + months_ahead
            return f"{MONTHS[index % 12]:<10}{index // 12:4d} \u25b2  \u25bc"

        check(title(0) in lines[8], "this month in the title line", tmux)
        # The calendar's title line is screen row 8, its triangles in columns 46 and 49.
        tmux.send_keys("Down")
        tmux.send_keys("+")
        tmux.send_keys("-")
        tmux.wait_for(lambda lines: title(1) in lines[8])
        click(tmux, 49, 8)
        tmux.wait_for(lambda lines: title(0) in lines[8])
        click(tmux, 46, 8)
        click(tmux, 46, 8)
        tmux.wait_for(lambda lines: title(2) in lines[8])
        # Held down on the upward triangle, the button keeps stepping.
        tmux.send_hex(sgr_mouse(46, 8))
        tmux.wait_for(lambda lines: any(title(k) in lines[8] for k in range(6, 600)))
        tmux.send_hex(sgr_mouse(46, 8, release=True))


@suite.tmux_test
def ascii_table_reports_typed_and_clicked_characters(klx):
    with TmuxSession() as tmux:
        tmux.start_app(klx)
        tmux.send_keys("M-a")
        tmux.wait_for("ASCII Tabelle")
        tmux.wait_for("Zeichen:   Dezimal:   0 Hex: 00")
        tmux.send_text("A")
        tmux.wait_for("Zeichen: A Dezimal:  65 Hex: 41")
        tmux.send_keys("End")
        tmux.wait_for("Dezimal: 255 Hex: FF")
        tmux.send_keys("Escape")
        tmux.wait_for("Dezimal:  27 Hex: 1B")
        # A click on the cell of "b" (row 3, column 2 of the grid).
        click(tmux, 3, 5)
        tmux.wait_for("Zeichen: b Dezimal:  98 Hex: 62")


@suite.tmux_test
def several_tools_at_once(klx):
    with TmuxSession() as tmux:
        tmux.start_app(klx)
        for key, title in (("M-t", "Taschenrechner"), ("M-a", "ASCII Tabelle"), ("M-k", "Kalender")):
            tmux.send_keys(key)
            tmux.wait_for(title)
        lines = tmux.capture()
        # The table in front of the calculator hides the start of its title.
        for title in ("ASCII Tabelle", "Kalender", "rechner"):
            check(any(title in line for line in lines), f"{title} still shown", tmux)
        # Each keeps working when chosen again: the calendar, in front, takes "+"; a
        # click brings the table forward, which then takes a typed character.
        tmux.send_keys("+")
        tmux.wait_for(lambda lines: any(name in lines[8] for name in MONTHS))
        click(tmux, 10, 2)
        tmux.send_text("z")
        tmux.wait_for("Zeichen: z Dezimal: 122 Hex: 7A")
        tmux.send_text("3")
        lines = tmux.wait_for("Zeichen: 3 Dezimal:  51 Hex: 33")
        # What shows of the calculator's display beside the table still holds 0.
        check(lines[6][34:46] == "          0 ", "the calculator got nothing", tmux)


@suite.tmux_test
def file_information_counts_the_chosen_file(klx):
    with TmuxSession() as tmux:
        with open(os.path.join(tmux.workdir, "brief.txt"), "wb") as f:
            f.write(b"Hallo Welt\r\n" * 100)
        tmux.start_app(klx)
        tmux.send_keys("C-F1")
        tmux.wait_for("brief.txt")  # listed in the open dialog
        tmux.send_text("brief.txt")
        tmux.send_keys("Enter")
        lines = tmux.wait_for("Dateiinformation")
        text = "\n".join(lines)
        for expected in ("Dateigröße: 1.200 Bytes", "Anzahl Wörter: 200", "Anzahl Seiten: 2",
                         "Anzahl Zeilen: 100", "brief.txt"):
            check(expected in text, f"{expected!r} shown", tmux)
        tmux.send_keys("Enter")
        tmux.wait_for(gone("Dateiinformation"))


@suite.tmux_test
def about_box_credits_and_memory_box(klx):
    with TmuxSession() as tmux:
        tmux.start_app(klx)
        tmux.send_keys("M-Space")
        tmux.wait_for("Lizenz-Info")
        tmux.send_keys("Enter")
        tmux.wait_for("Version 1.0 ALPHA 7")
        tmux.send_keys("M-i")
        # The banner rises from the bottom of the box.
        tmux.wait_for(gone("Version 1.0 ALPHA 7"))
        tmux.wait_for("für OS/2", timeout=10)
        tmux.send_keys("Escape")
        tmux.wait_for(gone("Über Kalix"))
        # Opened again, the box shows its texts, not the credits.
        tmux.send_keys("M-Space")
        tmux.wait_for("Lizenz-Info")
        tmux.send_keys("Enter")
        lines = tmux.wait_for("Version 1.0 ALPHA 7")
        check(not any("für OS/2" in line for line in lines), "no credits", tmux)
        tmux.send_keys("Enter")
        tmux.wait_for(gone("Über Kalix"))
        tmux.send_keys("M-Space")
        tmux.wait_for("Lizenz-Info")
        tmux.send_keys("s")
        lines = tmux.wait_for("Speicher frei:")
        check(any(line.rstrip().endswith("kB") or " kB" in line for line in lines), "kB", tmux)
        tmux.send_keys("Enter")
        tmux.send_keys("M-Space")
        tmux.wait_for("Lizenz-Info")
        tmux.send_keys("l")
        tmux.wait_for("Lizenz-Information")
        tmux.send_keys("Escape")
        tmux.wait_for(gone("Lizenz-Information"))


@suite.tmux_test
def f1_inside_each_tool_opens_its_topic(klx):
    with TmuxSession() as tmux:
        tmux.start_app(private_program(klx, with_help=True))
        # Each topic's first words (the help window wraps the rest to its width).
        cases = [
            (["M-t"], "Taschenrechner", "\"Taschenrechner\" (Alt-T)"),
            (["M-k"], "Kalender", "\"Kalender\" (Alt-K) zeigt"),
            (["M-a"], "ASCII Tabelle", "\"Ascii-Tabelle\" (Alt-A) zeigt"),
            (["C-F1"], "Öffnen", "\"Dateiinformation\" (Strg-F1)"),
            (["M-Space", "Enter"], "Version 1.0", "\"Über Kalix\" zeigt"),
            (["M-d", "z"], "Verzeichnis wechseln", "\"Verzeichnis wechseln\" macht"),
            (["F9"], "Befehl:", "\"Externes Programm\" (F9"),
        ]
        for keys, shown, topic in cases:
            for key in keys:
                tmux.send_keys(key)
            tmux.wait_for(shown)
            tmux.send_keys("F1")
            tmux.wait_for(topic)
            tmux.send_keys("Escape")
            tmux.wait_for(gone(topic))
            tmux.send_keys("Escape" if shown in ("Öffnen", "Version 1.0", "Verzeichnis wechseln", "Befehl:")
                           else "M-F3")
            tmux.wait_for(gone(shown))


@suite.tmux_test
def notepad_is_saved_beside_the_program(klx):
    with TmuxSession() as tmux:
        program = private_program(klx)
        tmux.start_app(program)
        tmux.send_keys("M-o")
        tmux.wait_for("Notizblock")
        tmux.send_keys("n")
        tmux.wait_for("NOTIZ.KLX")
        tmux.send_text("Milch kaufen")
        tmux.wait_for("Milch kaufen")
        tmux.send_keys("F2")
        tmux.wait_file(os.path.join(os.path.dirname(program), "NOTIZ.KLX"), b"Milch kaufen")
        # A second use selects its window again: one window per file.
        tmux.send_keys("M-n")
        tmux.wait_for("Unbenannt")
        tmux.send_keys("M-o")
        tmux.wait_for("Notizblock")
        tmux.send_keys("n")
        lines = tmux.wait_for(lambda lines: "NOTIZ.KLX" in lines[1])
        check("2" in lines[1][-10:], "the notepad's window, number 2, in front again", tmux)


@suite.tmux_test
def directory_change_serves_the_next_open_dialog(klx):
    with TmuxSession() as tmux:
        os.mkdir(os.path.join(tmux.workdir, "texte"))
        with open(os.path.join(tmux.workdir, "texte", "innen.txt"), "wb") as f:
            f.write(b"drinnen\r\n")
        tmux.start_app(klx)
        tmux.send_keys("M-d")
        tmux.wait_for("Verzeichnis wechseln")
        tmux.send_keys("z")
        tmux.wait_for("Verz. Name")
        tmux.send_keys("C-y")
        tmux.send_text(os.path.join(tmux.workdir, "texte"))
        tmux.send_keys("M-k")
        tmux.wait_for(gone("Verz. Name"))
        # A name without a directory now means one in texte.
        tmux.send_keys("F3")
        tmux.wait_for("innen.txt")
        tmux.send_text("innen.txt")
        tmux.send_keys("Enter")
        tmux.wait_for("drinnen")


@suite.tmux_test
def external_program_runs_on_the_users_screen(klx):
    with TmuxSession() as tmux:
        tmux.start_app(klx, env={"COMSPEC": "/bin/sh"})
        tmux.send_keys("F9")
        tmux.wait_for("Befehl:")
        tmux.send_text("echo Ausgabe-$((6*7))")
        tmux.send_keys("Enter")
        tmux.wait_for("Ausgabe-42")
        tmux.wait_for("Weiter mit einer beliebigen Taste...")
        tmux.send_keys("x")
        tmux.wait_for(klxtest.START_STATUS)
        tmux.send_keys("M-a")  # the editor takes keys again
        tmux.wait_for("ASCII Tabelle")


@suite.tmux_test
def shell_in_tmux_leaves_the_editor_usable_at_once(klx):
    with TmuxSession() as tmux:
        marker = os.path.join(tmux.root, "shell-started")
        shell = os.path.join(tmux.root, "meine shell")
        with open(shell, "w") as f:
            f.write(f"#!/bin/sh\necho \"$PWD\" > '{marker}'\nexec sleep 60\n")
        os.chmod(shell, stat.S_IRWXU)
        # tmux 3.3a's server dies making a window while window-size is manual and no client
        # is attached (as in these tests, never for a user): size windows by the default.
        tmux._tmux("set", "-g", "default-size", "80x25")
        tmux._tmux("set", "-g", "window-size", "latest")
        tmux.start_app(klx, env={"COMSPEC": shell})
        tmux.send_keys("M-a")
        before = tmux.wait_for("ASCII Tabelle")
        tmux.send_keys("M-d")
        tmux.wait_for("OS/2-Shell")
        tmux.send_keys("o")
        tmux.wait_for(gone("OS/2-Shell"))
        # The status line says where the shell went.
        after = tmux.wait_for(lambda lines: "Shell in einem neuen tmux-Fenster gestartet" in lines[24])
        # The editor's screen stays as it was (but for the clock) and takes keys at once.
        check_equal([line[:70] for line in after[1:24]], [line[:70] for line in before[1:24]], "screen", tmux)
        tmux.send_text("A")
        tmux.wait_for("Zeichen: A Dezimal:  65 Hex: 41")
        # The shell runs in a tmux window of its own, in the editor's directory.
        workdir = os.path.realpath(tmux.workdir).encode()
        tmux.wait_file(marker, lambda data: data.strip() == workdir)
        windows = tmux._tmux("list-windows", "-F", "#{window_name} #{window_active}").splitlines()
        check_equal(len(windows), 2, "two tmux windows", tmux)
        check(windows[0].endswith(" 1"), "the editor's window stays the active one", tmux)


@suite.tmux_test
def where_tmux_cannot_open_a_window_the_shell_runs_on_the_user_screen(klx):
    with TmuxSession() as tmux:
        marker = os.path.join(tmux.root, "shell-started")
        shell = os.path.join(tmux.root, "shell")
        with open(shell, "w") as f:
            f.write(f"#!/bin/sh\necho gestartet > '{marker}'\necho Shell hier\nread zeile\n")
        os.chmod(shell, stat.S_IRWXU)
        # A TMUX left over from a server that is gone.
        stale = os.path.join(tmux.root, "kein-server") + ",4711,0"
        tmux.start_app(klx, env={"COMSPEC": shell, "TMUX": stale})
        tmux.send_keys("M-d")
        tmux.wait_for("OS/2-Shell")
        tmux.send_keys("o")
        tmux.wait_for("Shell hier")
        tmux.wait_file(marker, b"gestartet\n")
        tmux.send_keys("Enter")
        lines = tmux.wait_for(lambda lines: lines[1] == "░" * 80 and lines[24].startswith(klxtest.START_STATUS))
        check(not any("kann nicht gestartet werden" in line for line in lines), "no message blames the shell", tmux)
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)


@suite.tmux_test
def a_missing_command_processor_is_reported(klx):
    with TmuxSession() as tmux:
        tmux.start_app(klx, env={"COMSPEC": "/gibt/es/nicht"})
        tmux.send_keys("M-d")
        tmux.wait_for("OS/2-Shell")
        tmux.send_keys("o")
        tmux.wait_for("kann nicht gestartet werden.")
        tmux.send_keys("Enter")
        tmux.wait_for(gone("kann nicht gestartet werden."))


suite.main()
