"""Nothing lost when the program has to end at once: changed texts survive a hang-up,
SIGTERM and the terminal going away in their .SAV files, the originals untouched, and the
next start offers them back."""

import os
import signal
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check, check_equal, TmuxSession, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)

STATUS = " F1 Hilfe  F2 Speichern"
ORIGINAL = b"Erste Zeile\r\nZweite Zeile\r\n"


def start(tmux, klx, args=()):
    tmux.start(klx, list(args))
    return tmux.wait_for(lambda lines: lines and "Datei" in lines[0] and lines[24].startswith(STATUS))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def two_changed_texts(tmux, klx):
    """Opens text.txt, types a marker into it and another into a new untitled text;
    returns the program's pid."""
    with open(os.path.join(tmux.workdir, "text.txt"), "wb") as f:
        f.write(ORIGINAL)
    start(tmux, private_program(klx), ["text.txt"])
    tmux.wait_for("Erste Zeile")
    tmux.send_text("MARKE-EINS ")
    tmux.send_keys("M-n")
    tmux.wait_for("Unbenannt")
    tmux.send_text("MARKE-ZWEI")
    tmux.wait_for("MARKE-ZWEI")
    return klxtest.program_pid(tmux)


def check_saved(tmux, pid):
    work = tmux.workdir
    tmux.wait_file("text.SAV", b"MARKE-EINS " + ORIGINAL)
    tmux.wait_file(f"KLX-{pid}-1.SAV", b"MARKE-ZWEI")
    klxtest.wait_process_gone(pid)
    check_equal(read(os.path.join(work, "text.txt")), ORIGINAL, "the original is untouched", tmux)
    names = sorted(os.listdir(work))
    check_equal(names, sorted(["text.txt", "text.SAV", f"KLX-{pid}-1.SAV"]),
                "nothing else is left in the directory (no temporary file, no lock)", tmux)


def wait_removed(path, tmux):
    deadline = time.monotonic() + klxtest.DEFAULT_TIMEOUT
    while os.path.exists(path):
        check(time.monotonic() < deadline, f"{path} is still there", tmux)
        time.sleep(klxtest.POLL_INTERVAL)


def recovered_at_the_next_start(tmux, klx, work):
    """Starts the program on text.txt in work, takes the emergency save with Ja, saves."""
    text = os.path.join(work, "text.txt")
    start(tmux, private_program(klx), [text])
    lines = tmux.wait_for("Notsicherung laden?")
    check(any("gibt es eine Notsicherung vom" in line for line in lines), "the question names the save", tmux)
    tmux.send_keys("j")
    tmux.wait_for("MARKE-EINS Erste Zeile")
    check_equal(read(text), ORIGINAL, "loading the save changes no file", tmux)
    tmux.send_keys("F2")
    deadline = time.monotonic() + klxtest.DEFAULT_TIMEOUT
    while read(text) != b"MARKE-EINS " + ORIGINAL:
        check(time.monotonic() < deadline, "F2 writes the recovered text to the original", tmux)
        time.sleep(klxtest.POLL_INTERVAL)
    wait_removed(os.path.join(work, "text.SAV"), tmux)
    tmux.send_keys("M-x")
    check_equal(tmux.wait_exit(), 0, "exit code after saving", tmux)


def emergency_on(signum):
    def test(klx):
        with TmuxSession() as tmux:
            pid = two_changed_texts(tmux, klx)
            os.kill(pid, signum)
            check_saved(tmux, pid)
            check_equal(tmux.wait_exit(), 128 + signum, "exit code", tmux)
            work = tmux.workdir
            told = [f"Notsicherung: {work}/text.txt -> {work}/text.SAV",
                    f"Notsicherung: Unbenannt -> {work}/KLX-{pid}-1.SAV"]

            def one_line_per_text_on_standard_error(lines):
                shown = "".join(lines)  # long lines wrap
                return all(line in shown for line in told)

            tmux.wait_for(one_line_per_text_on_standard_error, history=True)
            recovered_at_the_next_start(tmux, klx, work)
    test.__name__ = f"changed_texts_survive_{signal.Signals(signum).name}"
    return test


for _signum in (signal.SIGHUP, signal.SIGTERM, signal.SIGQUIT):
    suite.tmux_test(emergency_on(_signum))


@suite.tmux_test
def changed_texts_survive_the_terminal_going_away(klx):
    with TmuxSession() as tmux:
        pid = two_changed_texts(tmux, klx)
        tmux._tmux("kill-server")
        check_saved(tmux, pid)
        with TmuxSession() as again:
            recovered_at_the_next_start(again, klx, tmux.workdir)


@suite.tmux_test
def declining_the_recovery_keeps_the_save_for_the_next_time(klx):
    with TmuxSession() as tmux:
        pid = two_changed_texts(tmux, klx)
        os.kill(pid, signal.SIGTERM)
        check_saved(tmux, pid)
        tmux.wait_exit()
        start(tmux, private_program(klx), ["text.txt"])
        tmux.wait_for("Notsicherung laden?")
        tmux.send_keys("n")
        tmux.wait_for("Erste Zeile")
        check_equal(tmux.quit_discarding(), 0, "no question: the text is unchanged", tmux)
        check(os.path.exists(os.path.join(tmux.workdir, "text.SAV")), "the save stays", tmux)


suite.main()
