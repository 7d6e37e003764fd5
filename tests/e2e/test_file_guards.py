"""Files that others have their hands on: a second program of ours on the same file asks
before its first change (and no more once the first has ended, normally or killed, with no
mark left on disk), and a file changed by another program since it was loaded is not
written over without a question. The program's own files are never taken through a
symbolic link, and a FIFO in their place never blocks it."""

import os
import signal
import stat
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check, check_equal, TmuxSession, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)

ORIGINAL = b"Erste Zeile\r\nZweite Zeile\r\n"


def start(tmux, klx, args):
    tmux.start_app(klx, args)
    return tmux.wait_for("Erste Zeile")


def shared_file(tmux):
    tmux.write("geteilt.txt", ORIGINAL)
    return tmux.path("geteilt.txt")


def screen_text(lines):
    return "".join(lines)


def types_without_question(tmux, klx, path, text):
    """Starts the program on path, types text: it must show at once, without a question."""
    start(tmux, private_program(klx), [path])
    tmux.send_text(text)
    lines = tmux.wait_for(text + "Erste Zeile")
    check("Trotzdem" not in screen_text(lines), "no question", tmux)


def ends_normally(first, pid):
    first.send_keys("M-x")
    check_equal(first.wait_exit(), 0, "the first ends normally", first)


def is_killed(first, pid):
    os.kill(pid, signal.SIGKILL)
    klxtest.wait_process_gone(pid)
    check(os.path.isfile(os.path.join(first.workdir, ".geteilt.txt.klxlock")), "its mark is left behind", first)


def a_second_program_asks_until_the_first(end_first):
    def test(klx):
        with TmuxSession() as first, TmuxSession() as second:
            path = shared_file(first)
            start(first, private_program(klx), [path])
            first_pid = klxtest.program_pid(first)
            check(os.path.isfile(os.path.join(first.workdir, ".geteilt.txt.klxlock")), "the first marks the file",
                  first)
            start(second, private_program(klx), [path])
            check("Trotzdem" not in screen_text(second.capture()), "reading asks nothing", second)

            second.send_text("x")
            lines = second.wait_for("Trotzdem ändern?")
            shown = screen_text(lines)
            check("wird bereits von einem anderen Kalix" in shown and f"(Prozess {first_pid})." in shown,
                  "the question names the process", second)
            second.send_keys("n")
            second.wait_for(lambda lines: "Trotzdem" not in screen_text(lines))
            check("xErste" not in screen_text(second.capture()), "Nein refuses the change", second)
            second.send_text("y")
            second.wait_for("Trotzdem ändern?")
            second.send_keys("j")
            second.wait_for("yErste Zeile")
            second.send_text("z")
            second.wait_for("yzErste Zeile")
            check("Trotzdem" not in screen_text(second.capture()), "Ja holds for the session", second)

            end_first(first, first_pid)
            check_equal(second.quit_discarding(), 0, "the second ends", second)
            types_without_question(second, klx, path, "w")
            check_equal(second.quit_discarding(), 0, "exit code", second)
            check_equal(sorted(os.listdir(first.workdir)), ["geteilt.txt"], "no mark is left", second)
            check_equal(first.read("geteilt.txt"), ORIGINAL, "nothing was saved", second)
    test.__name__ = f"a_second_program_asks_before_its_first_change_until_the_first_{end_first.__name__}"
    return test


for _end_first in (ends_normally, is_killed):
    suite.tmux_test(a_second_program_asks_until_the_first(_end_first))


def asked_about(tmux, text):
    """Types text; returns the screen when that brought the question, None when the text
    went in without one."""
    tmux.send_text(text)
    lines = tmux.wait_for(lambda lines: "Trotzdem ändern?" in screen_text(lines) or
                          text + "Erste Zeile" in screen_text(lines))
    return lines if "Trotzdem ändern?" in screen_text(lines) else None


@suite.tmux_test
def two_programs_starting_at_once_on_a_mark_left_behind_do_not_both_take_it(klx):
    """The first program was killed and left its mark; two more start on the file at the
    same moment: one of them holds the file, the other is asked, whichever way the race
    went. Repeated, as a race goes one way or the other."""
    with TmuxSession() as first, TmuxSession() as second, TmuxSession() as third:
        path = shared_file(first)
        start(first, private_program(klx), [path])
        is_killed(first, klxtest.program_pid(first))
        for round in range(3):
            second.start(private_program(klx), [path])
            third.start(private_program(klx), [path])
            second.wait_for("Erste Zeile")
            third.wait_for("Erste Zeile")
            asked = [asked_about(second, f"b{round}"), asked_about(third, f"c{round}")]
            check_equal(sum(a is not None for a in asked), 1, "exactly one of the two is asked", second)
            holder = (second, third)[asked.index(None)]
            check(f"(Prozess {klxtest.program_pid(holder)})." in screen_text(next(a for a in asked if a)),
                  "the question names the other", holder)
            for tmux in (second, third):
                tmux.send_keys("Escape")
                tmux.wait_for(lambda lines: "Trotzdem" not in screen_text(lines))
                check_equal(tmux.quit_discarding(), 0, "exit code", tmux)
        check_equal(sorted(os.listdir(first.workdir)), ["geteilt.txt"], "no mark is left", first)


@suite.tmux_test
def the_same_file_through_a_symbolic_link_brings_the_question_too(klx):
    with TmuxSession() as first, TmuxSession() as second:
        path = shared_file(first)
        link = first.path("verweis.txt")
        os.symlink("geteilt.txt", link)
        start(first, private_program(klx), [path])
        start(second, private_program(klx), [link])
        lines = asked_about(second, "x")
        check(lines is not None and f"(Prozess {klxtest.program_pid(first)})." in screen_text(lines),
              "the question names the first", second)
        second.send_keys("n")
        check_equal(second.quit_discarding(), 0, "exit code", second)
        check_equal(first.quit_discarding(), 0, "exit code", first)


@suite.tmux_test
def a_file_changed_by_another_program_is_not_written_over_without_the_question(klx):
    with TmuxSession() as tmux:
        path = shared_file(tmux)
        start(tmux, private_program(klx), [path])
        tmux.send_text("MEIN ")
        tmux.wait_for("MEIN Erste Zeile")
        theirs = b"Von einem anderen Programm\r\n"
        tmux.write("geteilt.txt", theirs)
        tmux.send_keys("F2")
        lines = tmux.wait_for("Trotzdem speichern?")
        check("wurde inzwischen von einem anderen" in screen_text(lines), "the question", tmux)
        tmux.send_keys("n")
        tmux.wait_for(lambda lines: "Trotzdem" not in screen_text(lines))
        check_equal(tmux.read("geteilt.txt"), theirs, "Nein writes nothing", tmux)
        tmux.send_keys("F2")
        tmux.wait_for("Trotzdem speichern?")
        tmux.send_keys("j")
        tmux.wait_file("geteilt.txt", b"MEIN " + ORIGINAL)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "saved: no question at the end", tmux)


# Stats the file named by its argument in a loop until SIGTERM, then prints how often it
# looked and how often the file was missing. Its first open file (fd 3) tells it runs.
WATCHER = """
import os, signal, sys
stop = []
signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
path, looks, missing = sys.argv[1], 0, 0
ready = open(path, "rb")
while not stop:
    looks += 1
    try:
        os.stat(path)
    except FileNotFoundError:
        missing += 1
print(looks, missing)
"""


@suite.tmux_test
def with_backups_the_file_exists_at_every_moment_of_a_save(klx):
    """A watcher looks for the file as fast as it can while it is saved 200 times."""
    with TmuxSession() as tmux:
        path = shared_file(tmux)
        program = private_program(klx, files={"KLX.INI": b"[Konfiguration]\r\nBackupDateien=True\r\n"})
        start(tmux, program, [path])
        tmux.send_text("MEIN ")
        tmux.wait_for("MEIN Erste Zeile")
        # A process of its own, so that it looks all the time the program saves.
        watcher = subprocess.Popen([sys.executable, "-c", WATCHER, path], stdout=subprocess.PIPE, text=True)
        try:
            klxtest.wait_until(lambda: os.path.exists(f"/proc/{watcher.pid}/fd/3") or watcher.poll() is not None,
                               description="the watcher to start")
            for _ in range(4):
                tmux.send_keys(*["F2"] * 50)
            tmux.send_text("X")
            tmux.send_keys("F2")
            tmux.wait_file("geteilt.txt", b"MEIN X" + ORIGINAL, timeout=60)
        finally:
            watcher.send_signal(signal.SIGTERM)
            looks, missing = (int(n) for n in watcher.communicate(timeout=10)[0].split())
        check(looks > 1000, f"the watcher looked often enough ({looks} times)", tmux)
        check_equal(missing, 0, f"times the file was missing in {looks} looks", tmux)
        check_equal(tmux.read("geteilt.BAK"), b"MEIN " + ORIGINAL, "the backup holds the save before the last", tmux)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)


@suite.tmux_test
def a_macro_file_that_is_a_link_is_refused_and_its_target_kept(klx):
    with TmuxSession() as tmux:
        keys = tmux.path("authorized_keys")
        content = b"ssh-ed25519 AAAA... anna@host\n"
        tmux.write("authorized_keys", content)
        os.symlink(keys, tmux.path("KLX.MAC"))
        tmux.start_app(private_program(klx))
        tmux.send_keys("S-F10")
        tmux.wait_for("Makro Name")
        tmux.send_text("boese")
        tmux.send_keys("Enter")
        lines = tmux.wait_for("symbolische Verknüpfung")
        check("Die Datei KLX.MAC ist eine" in screen_text(lines), "the message names the file", tmux)
        tmux.send_keys("Enter")
        tmux.wait_for(lambda lines: "symbolische" not in screen_text(lines))
        tmux.send_keys("M-n")
        tmux.send_text("getippt")
        tmux.wait_for("getippt")
        tmux.send_keys("C-F10")
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)
        check_equal(tmux.read("authorized_keys"), content, "the link's target is untouched", tmux)
        check(os.path.islink(tmux.path("KLX.MAC")), "the link stays a link", tmux)
        check(tmux.read("KLX.NDX") is None, "no index file without its data file", tmux)


@suite.tmux_test
def fifos_as_the_colours_the_desktop_and_the_help_file_never_block(klx):
    with TmuxSession() as tmux:
        program = private_program(klx)
        home = os.path.dirname(program)
        for name in ("KLX.CFG", "KLX.DSK", "KLXHELP.HLP"):
            os.mkfifo(os.path.join(home, name))
        tmux.start_app(program, ["/D"])
        tmux.send_keys("F1")  # the help file: refused, with a message
        lines = tmux.wait_for(lambda lines: any("Hilfe" in line for line in lines[2:23]))
        tmux.send_keys("Enter")
        tmux.wait_for(lambda lines: lines[-1].startswith(klxtest.START_STATUS))
        tmux.send_keys("M-x")

        # Saving the colours and the desktop is refused with a message naming the file.
        def answered():
            code = tmux.exit_code()
            if code is not None:
                return True
            shown = screen_text(tmux.capture())
            if "keine gewöhnliche Datei" in shown:
                tmux.send_keys("Enter")
            return False
        klxtest.wait_until(answered, description="the end, answering each message", session=tmux)
        check_equal(tmux.exit_code(), 0, "exit code", tmux)
        for name in ("KLX.CFG", "KLX.DSK", "KLXHELP.HLP"):
            check(stat.S_ISFIFO(os.lstat(os.path.join(home, name)).st_mode), f"{name} stays a FIFO", tmux)


suite.main()
