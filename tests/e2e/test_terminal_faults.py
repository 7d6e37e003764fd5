"""Terminals that misbehave: through 1x1 and back, a storm of resizes while a dialog is
open, dialogs on a terminal smaller than themselves. The program never crashes and the
normal size brings a usable screen back."""

import fcntl
import os
import random
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check, check_equal, TmuxSession, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)


def normal_screen(lines):
    return len(lines) == 25 and "Datei" in lines[0] and lines[24].startswith(klxtest.START_STATUS)


@suite.tmux_test
def through_1x1_and_back_the_windows_are_usable(klx):
    with TmuxSession() as tmux:
        tmux.write("text.txt", b"Erste Zeile\r\n")
        tmux.start_app(private_program(klx), ["text.txt"])
        tmux.wait_for("Erste Zeile")
        for width, height in ((1, 1), (3, 2), (1, 1)):
            tmux.resize(width, height)
            tmux.send_text("x")
        tmux.resize(80, 25)
        tmux.wait_for(lambda lines: normal_screen(lines) and any("xxxErste Zeile" in line for line in lines))
        check_equal(tmux.save_and_quit("text.txt", b"xxxErste Zeile\r\n"), 0, "exit code", tmux)


@suite.tmux_test
def a_storm_of_resizes_with_a_dialog_open_leaves_it_whole_and_working(klx):
    with TmuxSession() as tmux:
        tmux.write("brief.txt", b"Sehr geehrte Damen und Herren\r\n")
        tmux.start_app(private_program(klx))
        tmux.send_keys("F3")
        before = tmux.wait_for("brief.txt")
        rnd = random.Random(17)
        for i in range(120):
            tmux.resize(rnd.randint(1, 130), rnd.randint(1, 50)) if i % 20 else tmux.resize(1, 1)
        tmux.resize(80, 25)
        lines = tmux.wait_for(lambda lines: normal_screen(lines) and lines[3:22] == before[3:22], timeout=10)
        check(any("Öffnen" in line for line in lines), "the dialog is there, whole", tmux)
        tmux.send_text("brief.txt")
        tmux.send_keys("Enter")
        tmux.wait_for("Sehr geehrte Damen")
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)


@suite.tmux_test
def dialogs_on_a_terminal_smaller_than_themselves(klx):
    with TmuxSession(width=30, height=8) as tmux:
        tmux.start(private_program(klx), ["text.txt"])
        plain = tmux.wait_for(lambda lines: any("F1" in line for line in lines))[1:]
        for keys in (["F3"], ["M-o", "f"], ["C-q", "f"], ["C-q", "a"], ["M-0"], ["S-F10"], ["M-F2"]):
            tmux.send_keys(*keys)
            tmux.wait_for(lambda lines: lines[1:] != plain)  # the dialog, what is seen of it
            tmux.send_keys("Escape")
            tmux.wait_for(lambda lines: lines[1:] == plain)
        tmux.send_text("ok")
        tmux.resize(80, 25)
        tmux.wait_for(lambda lines: normal_screen(lines) and any("ok" in line for line in lines[1:23]))
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)


@suite.tmux_test
def a_terminal_that_grows_back_shows_every_window_and_dialog_whole(klx):
    with TmuxSession(width=16, height=4) as tmux:
        tmux.write("text.txt", b"Erste Zeile\r\n")
        tmux.start(private_program(klx), ["text.txt"])
        plain = tmux.wait_for(lambda lines: any("F1" in line for line in lines))[1:]
        tmux.send_keys("F3")  # the open dialog, asked for at 16x4
        tmux.wait_for(lambda lines: lines[1:] != plain)
        tmux.resize(80, 25)
        lines = tmux.wait_for(lambda lines: normal_screen(lines) and any("Öffnen" in line for line in lines))
        # The dialog (49 wide) whole and centred, its frame's both corners on one row.
        row = next(line for line in lines if "Öffnen" in line)
        check(row[15] == "╔" and row[63] == "╗", "the dialog centred and whole", tmux)
        tmux.send_keys("Escape")
        # The window of the file: its frame from the first column, its title, its text.
        lines = tmux.wait_for(lambda lines: not any("Öffnen ═" in line for line in lines) and lines[1].startswith("╔"))
        check("text.txt" in lines[1], "the window's title", tmux)
        check(lines[2].startswith("║Erste Zeile"), "the text inside the frame", tmux)
        # At 60 columns the clock leaves the window menu's title alone.
        tmux.resize(60, 25)
        lines = tmux.wait_for(lambda lines: len(lines[0].rstrip()) <= 60 and " Fenster " in lines[0])
        check(":" not in lines[0], "no clock over the menu titles", tmux)
        tmux.resize(80, 25)
        tmux.wait_for(lambda lines: normal_screen(lines) and lines[0].rstrip()[-3] == ":")
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)


@suite.test
def a_terminal_taller_than_the_draw_buffer_is_drawn_and_left_normally(klx):
    """12,000 rows: the scroll bar of a window that tall is longer than a row of cells
    may be."""
    with tempfile.TemporaryDirectory(prefix="klxtest-") as work:
        with open(os.path.join(work, "text.txt"), "wb") as f:
            f.write(b"Erste Zeile\r\n")
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 12000, 80, 0, 0))
        process = subprocess.Popen([private_program(klx), "text.txt"], cwd=work, stdin=slave, stdout=slave,
                                   stderr=subprocess.PIPE, start_new_session=True,
                                   env=klxtest.program_environment({"TERM": "xterm-256color"}))
        os.close(slave)
        output = bytearray()
        try:
            deadline = time.monotonic() + 20
            quit_sent = False
            while process.poll() is None and time.monotonic() < deadline:
                ready, _, _ = select.select([master], [], [], 0.05)
                if ready:
                    try:
                        output += os.read(master, 1 << 20)
                    except OSError:
                        break
                if not quit_sent and b"Erste Zeile" in output and b"Speichern" in output:
                    os.write(master, b"\x1bx")  # Alt-X
                    quit_sent = True
            check(quit_sent, f"the screen was drawn; the program wrote {len(output)} bytes")
            check_equal(process.wait(timeout=10), 0, f"exit code; standard error: {process.stderr.read()!r}")
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            process.stderr.close()
            os.close(master)


suite.main()
