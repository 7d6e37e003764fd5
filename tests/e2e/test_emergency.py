"""Nothing lost when the program has to end at once: changed texts survive a hang-up,
SIGTERM and the terminal going away in their .SAV files, the originals untouched, and the
next start offers them back. The terminal may go away without a hang-up signal too (its
input ends, or writing to it fails); the program then ends the same way, and an end at
once turns off every mode of the terminal that the start turned on."""

import fcntl
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check, check_equal, TmuxSession, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)

ORIGINAL = b"Erste Zeile\r\nZweite Zeile\r\n"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def two_changed_texts(tmux, klx):
    """Opens text.txt, types a marker into it and another into a new untitled text;
    returns the program's pid."""
    tmux.write("text.txt", ORIGINAL)
    tmux.start_app(private_program(klx), ["text.txt"])
    tmux.wait_for("Erste Zeile")
    tmux.send_text("MARKE-EINS ")
    tmux.send_keys("M-n")
    tmux.wait_for("Unbenannt")
    tmux.send_text("MARKE-ZWEI")
    tmux.wait_for("MARKE-ZWEI")
    return klxtest.program_pid(tmux)


def check_saved(tmux, pid):
    work = tmux.workdir
    tmux.wait_file("text.txt.SAV", b"MARKE-EINS " + ORIGINAL)
    tmux.wait_file(f"KLX-{pid}-1.SAV", b"MARKE-ZWEI")
    klxtest.wait_process_gone(pid)
    check_equal(tmux.read("text.txt"), ORIGINAL, "the original is untouched", tmux)
    names = sorted(os.listdir(work))
    check_equal(names, sorted(["text.txt", "text.txt.SAV", f"KLX-{pid}-1.SAV"]),
                "nothing else is left in the directory (no temporary file, no lock)", tmux)


def recovered_at_the_next_start(tmux, klx, work):
    """Starts the program on text.txt in work, takes the emergency save with Ja, saves."""
    text = os.path.join(work, "text.txt")
    tmux.start_app(private_program(klx), [text])
    lines = tmux.wait_for("Notsicherung laden?")
    check(any("gibt es eine Notsicherung vom" in line for line in lines), "the question names the save", tmux)
    tmux.send_keys("j")
    tmux.wait_for("MARKE-EINS Erste Zeile")
    check_equal(read(text), ORIGINAL, "loading the save changes no file", tmux)
    tmux.send_keys("F2")
    klxtest.wait_until(lambda: read(text) == b"MARKE-EINS " + ORIGINAL,
                       description="F2 to write the recovered text to the original", session=tmux)
    klxtest.wait_until(lambda: not os.path.exists(os.path.join(work, "text.txt.SAV")),
                       description="the emergency save to be deleted", session=tmux)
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
            told = [f"Notsicherung: {work}/text.txt -> {work}/text.txt.SAV",
                    f"Notsicherung: Unbenannt -> {work}/KLX-{pid}-1.SAV"]

            def one_line_per_text_on_standard_error(lines):
                shown = "".join(lines)  # long lines wrap
                return all(line in shown for line in told)

            tmux.wait_for(one_line_per_text_on_standard_error, history=True)
            recovered_at_the_next_start(tmux, klx, work)
    test.__name__ = f"changed_texts_survive_{signal.Signals(signum).name}"
    return test


for _signum in (signal.SIGHUP, signal.SIGTERM, signal.SIGQUIT, signal.SIGINT):
    suite.tmux_test(emergency_on(_signum))


@suite.tmux_test
def changed_texts_survive_a_crash(klx):
    """SIGABRT (as an allocation failure nobody caught ends too): the save from the signal
    handler, then the signal's own end."""
    with TmuxSession() as tmux:
        pid = two_changed_texts(tmux, klx)
        os.kill(pid, signal.SIGABRT)
        tmux.wait_file("text.txt.SAV", b"MARKE-EINS " + ORIGINAL)
        tmux.wait_file(f"KLX-{pid}-1.SAV", b"MARKE-ZWEI")
        check_equal(tmux.wait_exit(), 128 + signal.SIGABRT, "exit code: the signal's own end", tmux)
        check_equal(tmux.read("text.txt"), ORIGINAL, "the original is untouched", tmux)
        work = tmux.workdir
        check_equal(sorted(os.listdir(work)), sorted(["text.txt", "text.txt.SAV", f"KLX-{pid}-1.SAV"]),
                    "no temporary file and no mark is left", tmux)
        told = [f"Notsicherung: {work}/text.txt -> {work}/text.txt.SAV",
                f"Notsicherung: Unbenannt -> {work}/KLX-{pid}-1.SAV"]
        tmux.wait_for(lambda lines: all(line in "".join(lines) for line in told), history=True)
        recovered_at_the_next_start(tmux, klx, work)


@suite.tmux_test
def after_a_quiet_moment_even_sigkill_leaves_the_text_recoverable(klx):
    """The rescue copy is refreshed while the program runs (after one quiet second here,
    Notsicherung=1), so a kill nobody can answer loses nothing typed before it."""
    with TmuxSession() as tmux:
        tmux.write("text.txt", ORIGINAL)
        program = private_program(klx, files={"KLX.INI": b"[Konfiguration]\r\nNotsicherung=1\r\n"})
        tmux.start_app(program, ["text.txt"])
        tmux.wait_for("Erste Zeile")
        tmux.send_text("MARKE-EINS ")
        tmux.wait_for("MARKE-EINS Erste Zeile")
        tmux.wait_file("text.txt.SAV", b"MARKE-EINS " + ORIGINAL)
        check_equal(os.stat(tmux.path("text.txt.SAV")).st_mode & 0o777, 0o600, "the copy's mode", tmux)
        pid = klxtest.program_pid(tmux)
        os.kill(pid, signal.SIGKILL)
        klxtest.wait_process_gone(pid)
        # The pane's shell notes the killed program's exit code before the next start.
        check_equal(tmux.wait_exit(), 128 + signal.SIGKILL, "exit code of the killed program", tmux)
        check_equal(tmux.read("text.txt"), ORIGINAL, "the original is untouched", tmux)
        recovered_at_the_next_start(tmux, klx, tmux.workdir)


@suite.tmux_test
def the_rescue_copy_goes_with_a_save_and_with_a_text_closed_unsaved(klx):
    with TmuxSession() as tmux:
        tmux.write("text.txt", ORIGINAL)
        program = private_program(klx, files={"KLX.INI": b"[Konfiguration]\r\nNotsicherung=1\r\n"})
        tmux.start_app(program, ["text.txt"])
        tmux.wait_for("Erste Zeile")
        tmux.send_text("A")
        tmux.wait_file("text.txt.SAV", b"A" + ORIGINAL)
        tmux.send_keys("F2")
        klxtest.wait_until(lambda: tmux.read("text.txt.SAV") is None, description="the copy to go with the save",
                           session=tmux)
        tmux.send_text("B")
        tmux.wait_file("text.txt.SAV", b"AB" + ORIGINAL)
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)
        check_equal(sorted(os.listdir(tmux.workdir)), ["text.txt"], "no copy is left", tmux)


@suite.tmux_test
def an_end_signal_while_an_external_program_runs_saves_at_once(klx):
    with TmuxSession() as tmux:
        tmux.write("text.txt", ORIGINAL)
        tmux.start_app(private_program(klx), ["text.txt"])
        tmux.wait_for("Erste Zeile")
        tmux.send_text("MARKE ")
        tmux.wait_for("MARKE Erste Zeile")
        tmux.send_keys("F9")
        tmux.wait_for("Befehl:")
        tmux.send_text("echo LAEUFT; sleep 60")
        tmux.send_keys("Enter")
        tmux.wait_for("LAEUFT")
        pid = klxtest.program_pid(tmux)
        os.kill(pid, signal.SIGTERM)
        tmux.wait_file("text.txt.SAV", b"MARKE " + ORIGINAL)
        check_equal(tmux.wait_exit(), 128 + signal.SIGTERM, "exit code", tmux)


@suite.tmux_test
def changed_texts_survive_the_terminal_going_away(klx):
    with TmuxSession() as tmux:
        pid = two_changed_texts(tmux, klx)
        tmux.kill_terminal()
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
        tmux.start_app(private_program(klx), ["text.txt"])
        tmux.wait_for("Notsicherung laden?")
        tmux.send_keys("n")
        tmux.wait_for("Erste Zeile")
        check_equal(tmux.quit_discarding(), 0, "no question: the text is unchanged", tmux)
        check(tmux.read("text.txt.SAV") is not None, "the save stays", tmux)


@suite.tmux_test
def text_txt_and_text_doc_each_get_their_own_copy_back(klx):
    with TmuxSession() as tmux:
        tmux.write("text.txt", b"Text der TXT\r\n")
        tmux.write("text.doc", b"Text der DOC\r\n")
        tmux.start_app(private_program(klx), ["text.txt", "text.doc"])
        tmux.wait_for("Text der DOC")
        tmux.send_text("DOC-MARKE ")
        tmux.wait_for("DOC-MARKE Text der DOC")
        tmux.send_keys("F6")
        tmux.wait_for("Text der TXT")
        tmux.send_text("TXT-MARKE ")
        tmux.wait_for("TXT-MARKE Text der TXT")
        pid = klxtest.program_pid(tmux)
        os.kill(pid, signal.SIGHUP)
        klxtest.wait_process_gone(pid)
        tmux.wait_exit()
        for name, text in (("text.doc", b"DOC-MARKE Text der DOC\r\n"), ("text.txt", b"TXT-MARKE Text der TXT\r\n")):
            tmux.start_app(private_program(klx), [name])
            tmux.wait_for("Notsicherung laden?")
            tmux.send_keys("j")
            tmux.wait_for(text.decode().strip())
            tmux.send_keys("F2")
            tmux.wait_file(name, text)
            klxtest.wait_until(lambda: tmux.read(name + ".SAV") is None,
                               description=f"the copy of {name} to be deleted", session=tmux)
            tmux.send_keys("M-x")
            check_equal(tmux.wait_exit(), 0, "exit code", tmux)
        check_equal(sorted(os.listdir(tmux.workdir)), ["text.doc", "text.txt"], "both copies taken and gone", tmux)


@suite.tmux_test
def a_link_another_user_planted_as_the_copy_is_not_offered(klx):
    with TmuxSession() as tmux:
        # A directory others may write in, as /tmp; the secret is root's alone.
        os.chmod(tmux.root, 0o755)
        os.chmod(tmux.workdir, 0o1777)
        secret = os.path.join(tmux.root, "geheim")
        with open(secret, "wb") as f:
            f.write(b"GEHEIMNIS\r\n")
        os.chmod(secret, 0o600)
        tmux.write("text.txt", ORIGINAL)
        os.utime(tmux.path("text.txt"), (1600000000, 1600000000))
        for planted in ("text.SAV", "text.txt.SAV"):
            subprocess.run(["ln", "-s", secret, tmux.path(planted)], user=65534, group=65534, check=True)
        check_equal(os.lstat(tmux.path("text.txt.SAV")).st_uid, 65534, "planted by nobody", tmux)
        tmux.start_app(private_program(klx), ["text.txt"])
        tmux.wait_for("Erste Zeile")
        tmux.send_text("MEIN ")
        lines = tmux.wait_for("MEIN Erste Zeile")
        check(not any("Notsicherung" in line or "GEHEIMNIS" in line for line in lines), "nothing offered", tmux)
        check_equal(tmux.save_and_quit("text.txt", b"MEIN " + ORIGINAL), 0, "exit code", tmux)
        check(os.path.islink(tmux.path("text.txt.SAV")), "the link is left alone", tmux)


class OwnTerminal:
    """The program on a pseudo-terminal of the test's own (80x25, xterm-256color) instead of
    tmux, so that the test reads every byte it writes and decides how the terminal goes
    away. It runs in a session of its own without a controlling terminal: closing the
    terminal sends it no hang-up signal. With screen_to_pipe the screen goes to a pipe (the
    keys still come from the terminal). Standard error goes to a pipe of its own."""

    def __init__(self, klx, args, screen_to_pipe=False):
        self.root = tempfile.mkdtemp(prefix="klxtest-")
        self.workdir = os.path.join(self.root, "work")
        os.mkdir(self.workdir)
        self.dump = os.path.join(self.root, "screen.dump")  # outside the work directory
        with open(os.path.join(self.workdir, "text.txt"), "wb") as f:
            f.write(ORIGINAL)
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        screen_read, screen_write = os.pipe() if screen_to_pipe else (None, slave)
        env = klxtest.program_environment({"TERM": "xterm-256color", "KLX_SCREEN_DUMP": self.dump})
        self.process = subprocess.Popen([private_program(klx), *args], cwd=self.workdir, env=env,
                                        stdin=slave, stdout=screen_write, stderr=subprocess.PIPE,
                                        start_new_session=True)
        os.close(slave)
        if screen_to_pipe:
            os.close(screen_write)
        self.screen = screen_read if screen_to_pipe else self.master
        self.output = bytearray()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.process.stderr.close()
        for fd in {self.master, self.screen}:
            if fd is not None:
                try:
                    os.close(fd)
                except OSError:
                    pass
        shutil.rmtree(self.root, ignore_errors=True)

    def pump(self, timeout):
        """Reads what the program wrote to the screen within timeout seconds; False once
        nothing more can come."""
        if self.screen is None:
            return False
        ready, _, _ = select.select([self.screen], [], [], timeout)
        if not ready:
            return True
        try:
            data = os.read(self.screen, 65536)
        except OSError:  # the terminal's other side closed
            data = b""
        self.output += data
        return bool(data)

    def pumped(self, condition):
        """condition() once what the program wrote meanwhile is read: a wait of klxtest's
        that asks through here never lets the program block on a full terminal."""
        self.pump(0)
        return condition()

    def wait_started(self):
        """Until the program has taken the terminal over (and handles its signals)."""
        def started():
            taken = b"\x1b[?1049h" in self.output
            check(taken or self.process.poll() is None,
                  f"the program takes the terminal over; it wrote {bytes(self.output)[:200]!r}")
            return taken
        klxtest.wait_until(lambda: self.pumped(started), description="the program to take the terminal over")

    def wait_screen(self, text):
        """Until the program's own screen buffer (dumped on request) shows text."""
        def shows():
            if os.path.exists(self.dump):
                os.remove(self.dump)
            self.process.send_signal(signal.SIGUSR1)
            try:
                klxtest.wait_until(lambda: self.pumped(lambda: os.path.exists(self.dump)), timeout=1,
                                   description="the screen dump")
            except klxtest.Failure:
                return False  # asked again
            with open(self.dump, encoding="utf-8") as f:
                return text in f.read()
        klxtest.wait_until(shows, description=f"the screen to show {text!r}")

    def type(self, data):
        os.write(self.master, data)

    def wait_end(self):
        """The exit code and standard error, once the program has ended."""
        klxtest.wait_until(lambda: self.pumped(lambda: self.process.poll() is not None),
                           description="the program to end")
        try:  # what it wrote last, up to the end of its output
            klxtest.wait_until(lambda: not self.pump(0.1), description="the end of the program's output")
        except klxtest.Failure:
            pass  # the screen read so far is all the checks get
        return self.process.returncode, self.process.stderr.read().decode("utf-8")

    def check_saved(self, code, expected_code, stderr):
        work = self.workdir
        check_equal(code, expected_code, f"exit code; standard error: {stderr!r}")
        check_equal(read(os.path.join(work, "text.txt.SAV")), b"MARKE " + ORIGINAL, "the emergency save")
        check_equal(read(os.path.join(work, "text.txt")), ORIGINAL, "the original is untouched")
        check_equal(sorted(os.listdir(work)), ["text.txt", "text.txt.SAV"], "no lock is left")
        check_equal(stderr, f"Notsicherung: {work}/text.txt -> {work}/text.txt.SAV\n", "standard error")


def changed_text_on_own_terminal(klx, screen_to_pipe=False):
    own = OwnTerminal(klx, ["text.txt"], screen_to_pipe)
    try:
        own.wait_started()
        own.wait_screen("Erste Zeile")
        own.type(b"MARKE ")
        own.wait_screen("MARKE Erste Zeile")
    except BaseException:
        own.close()
        raise
    return own


@suite.test
def an_end_at_once_turns_off_every_mode_the_start_turned_on(klx):
    # The modes the program turns on, and what turns each off again.
    modes = {b"\x1b[?1049h": b"\x1b[?1049l", b"\x1b[?2004h": b"\x1b[?2004l",
             b"\x1b[?1002h": b"\x1b[?1002l", b"\x1b[?1006h": b"\x1b[?1006l", b"\x1b[>4;1m": b"\x1b[>4m"}
    with changed_text_on_own_terminal(klx) as own:
        own.process.send_signal(signal.SIGTERM)
        code, stderr = own.wait_end()
        own.check_saved(code, 128 + signal.SIGTERM, stderr)
        output = bytes(own.output)
        for on, off in modes.items():
            check(on in output, f"{on!r} was sent at the start")
            check(output.rfind(off) > output.rfind(on), f"{off!r} is sent at the end")


@suite.test
def an_end_signal_is_acted_on_while_the_terminal_takes_no_output(klx):
    with changed_text_on_own_terminal(klx, screen_to_pipe=True) as own:
        fcntl.fcntl(own.screen, 1031, 4096)  # F_SETPIPE_SZ: a small pipe fills at once

        def writing_blocks():
            with open(f"/proc/{own.process.pid}/wchan", encoding="ascii") as f:
                return "pipe_write" in f.read()  # the kernel's name for it varies
        width = [80]

        def blocked():  # nobody reads the screen: it blocks sooner or later
            if writing_blocks():
                return True
            width[0] = 161 - width[0]  # a new size: the whole screen is sent again
            fcntl.ioctl(own.master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, width[0], 0, 0))
            own.process.send_signal(signal.SIGWINCH)
            return False
        klxtest.wait_until(blocked, description="the program's output to block")
        own.process.send_signal(signal.SIGTERM)
        code, stderr = own.wait_end()
        own.check_saved(code, 128 + signal.SIGTERM, stderr)


@suite.test
def a_terminal_closed_without_a_hangup_ends_through_the_emergency_save(klx):
    with changed_text_on_own_terminal(klx) as own:
        os.close(own.master)
        own.master = own.screen = None
        code, stderr = own.wait_end()
        own.check_saved(code, 1, stderr)


@suite.test
def a_failed_write_to_the_terminal_ends_through_the_emergency_save(klx):
    with changed_text_on_own_terminal(klx, screen_to_pipe=True) as own:
        os.close(own.screen)  # the screen's reader goes away
        own.screen = None
        own.type(b"\x1b[B")  # Down: the position indicator changes, the text does not
        code, stderr = own.wait_end()
        own.check_saved(code, 1, stderr)


suite.main()
