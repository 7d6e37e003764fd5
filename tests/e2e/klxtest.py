"""End-to-end test harness for klx: the real program in a private tmux server, or on a
plain pipe for what it prints before the screen is taken over.

A test file is a plain script:

    import sys
    sys.dont_write_bytecode = True  # CTest runs it in the source tree
    import klxtest
    suite = klxtest.Suite(__doc__)

    @suite.test
    def help_page(klx):
        result = klxtest.run_console(klx, ["/?"])
        klxtest.check_equal(result.code, 0, "exit code")

    @suite.tmux_test
    def marked_in_red(klx):
        with klxtest.TmuxSession() as tmux:
            tmux.start(klx, ["/X"])
            ...

    suite.main()

run by CTest as `python3 test_x.py --klx /path/to/klx`. It prints one line per test and
the details of every failure, and exits non-zero when anything failed, when nothing ran,
or when a test needs tmux and tmux is missing.
"""

import argparse
import atexit
import difflib
import itertools
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback
import uuid

DEFAULT_TIMEOUT = 5.0
POLL_INTERVAL = 0.03
# How long a lone Esc stands before the next key: well above the program's escape delay
# (25 ms), under which Esc and a following key read as one Alt key.
ESCAPE_ALONE_S = 0.1
# The start of the status line of the application's desktop.
START_STATUS = " F1 Hilfe  F2 Speichern"


class Failure(Exception):
    """A failed check; the message holds everything needed to see why."""


class CannotRun(Exception):
    """The suite lacks something it needs (tmux, the program): a failure, never a pass."""


def _screen_block(title, lines):
    numbered = [f"{i:2d}|{line}" for i, line in enumerate(lines)]
    return f"--- {title} ---\n" + "\n".join(numbered) + "\n--- end ---"


def check(condition, message, session=None):
    """Fails the test with message (and the session's screen) unless condition holds."""
    if not condition:
        raise Failure(_with_screen(message, session))


def check_equal(actual, expected, message, session=None):
    """Fails unless actual == expected; multi-line texts are shown as a diff."""
    if actual == expected:
        return
    text = f"{message}\n  expected: {expected!r}\n  actual:   {actual!r}"
    if isinstance(actual, (str, bytes)) and isinstance(expected, type(actual)):
        a = actual.decode("utf-8", "replace") if isinstance(actual, bytes) else actual
        e = expected.decode("utf-8", "replace") if isinstance(expected, bytes) else expected
        if "\n" in a or "\n" in e:
            diff = difflib.unified_diff(e.splitlines(keepends=True), a.splitlines(keepends=True),
                                        "expected", "actual")
            text = f"{message}\n" + "".join(repr(line.rstrip("\n"))[1:-1] + "\n" for line in diff)
    raise Failure(_with_screen(text, session))


def _with_screen(message, session):
    if session is None:
        return message
    try:
        return message + "\n" + _screen_block("screen", session.capture(history=True))
    except Exception as error:  # the screen is a help, not a reason to hide the failure
        return message + f"\n(screen not available: {error})"


def wait_until(condition, timeout=DEFAULT_TIMEOUT, description="the condition", session=None):
    """Polls condition() until it gives something other than None or False, and returns
    that; fails (with the session's screen) when timeout seconds passed in vain. Every wait
    of the tests goes through here: they wait for what they expect, never a fixed time."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value is not None and value is not False:
            return value
        if time.monotonic() >= deadline:
            raise Failure(_with_screen(f"waited {timeout} s for {description} in vain", session))
        time.sleep(POLL_INTERVAL)


# ---- The program on a pipe --------------------------------------------------------------

class ConsoleResult:
    def __init__(self, code, stdout, stderr):
        self.code = code
        self.stdout = stdout  # bytes
        self.stderr = stderr  # bytes

    def __repr__(self):
        return f"ConsoleResult(code={self.code}, stdout={self.stdout!r}, stderr={self.stderr!r})"


# The rescue folder of the programs under test (XDG_STATE_HOME): one of the test run's own,
# never the user's; removed at exit.
_state_home = None


def _remove_state_home():
    if _state_home is not None:
        shutil.rmtree(_state_home, ignore_errors=True)


atexit.register(_remove_state_home)


def program_environment(extra=None):
    """The environment of a program under test: a UTF-8 locale, no outer tmux, a rescue
    folder of the test run's own."""
    global _state_home
    if _state_home is None:
        _state_home = tempfile.mkdtemp(prefix="klxstate-")
    env = dict(os.environ)
    env.pop("TMUX", None)
    env.pop("TMUX_PANE", None)
    env["LANG"] = "C.UTF-8"
    env["LC_ALL"] = "C.UTF-8"
    env["XDG_STATE_HOME"] = _state_home
    if extra:
        env.update(extra)
    return env


def run_console(klx, args, cwd=None, env=None, timeout=10.0):
    """Runs klx with standard input and output on pipes (no terminal) and returns its
    exit code and output. Without cwd it runs in a fresh empty directory."""
    with tempfile.TemporaryDirectory(prefix="klxtest-") as scratch:
        try:
            done = subprocess.run([klx, *args], cwd=cwd or scratch, env=program_environment(env),
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, timeout=timeout)
        except subprocess.TimeoutExpired as expired:
            raise Failure(f"klx {args!r} did not end within {timeout} s; output so far: "
                          f"{expired.stdout!r}")
        return ConsoleResult(done.returncode, done.stdout, done.stderr)


# ---- A private copy of the program -------------------------------------------------------

_private_dirs = []


def private_program(klx, with_help=False, files=None):
    """A copy of klx in a fresh directory of its own, so that the files the program keeps
    beside itself (KLX.INI, KLX.CFG, KLX.DSK, NOTIZ.KLX, KLXHELP.HLP) are the test's.
    with_help copies the compiled help file from beside klx; files maps names to contents
    (bytes) to put there. Returns the path of the copy; removed at exit."""
    home = tempfile.mkdtemp(prefix="klxprog-")
    _private_dirs.append(home)
    copy = os.path.join(home, "klx")
    shutil.copy2(klx, copy)
    if with_help:
        shutil.copy2(os.path.join(os.path.dirname(klx), "KLXHELP.HLP"), home)
    for name, content in (files or {}).items():
        with open(os.path.join(home, name), "wb") as f:
            f.write(content)
    return copy


def build_dir(klx):
    """The build folder that holds klx (the build puts the program at its top), for tests of
    what the build installs and packages. Fails when klx stands anywhere else."""
    folder = os.path.dirname(os.path.abspath(klx))
    if not os.path.isfile(os.path.join(folder, "CMakeCache.txt")):
        raise CannotRun(f"{klx} is not the program of a build folder (no CMakeCache.txt beside it)")
    return folder


def scratch_dir(prefix="klxtest-"):
    """A fresh temporary folder, removed at exit."""
    folder = tempfile.mkdtemp(prefix=prefix)
    _private_dirs.append(folder)
    return folder


def _remove_private_dirs():
    for home in _private_dirs:
        shutil.rmtree(home, ignore_errors=True)
    _private_dirs.clear()


atexit.register(_remove_private_dirs)


def sgr_mouse(x, y, button=0, release=False, motion=False):
    """The bytes a terminal sends for a mouse event at the 0-based cell (x, y) in SGR mode:
    button 0 left, 1 middle, 2 right."""
    code = button + (32 if motion else 0)
    return f"\x1b[<{code};{x + 1};{y + 1}{'m' if release else 'M'}".encode("ascii")


def position(lines):
    """Line and column of the front window's position indicator, or None when no window
    shows one."""
    for line in reversed(lines[:24]):
        if "╚" in line:
            found = re.search(r" (\d+):(\d+) ", line)
            if found:
                return int(found.group(1)), int(found.group(2))
    return None


# ---- Colours of a captured screen ---------------------------------------------------------

# The ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white) mapped to
# the PC order the program's attributes use (black, blue, green, cyan, red, magenta,
# brown, light grey).
_ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]


def attribute_cells(line, bold_is_bright=False):
    """The cells of a line captured with capture_colour(): a list of (character, attribute)
    with the attribute as the program's byte (background high nibble, foreground low).
    bold_is_bright: bold makes the foreground bright (as on a terminal of 8 colours)."""
    fg, bg, bold = 7, 0, False
    cells = []
    i = 0
    while i < len(line):
        if line[i] == "\x1b" and line[i + 1:i + 2] == "[":
            end = i + 2
            while end < len(line) and not line[end].isalpha():
                end += 1
            params = [p for p in line[i + 2:end].split(";") if p != ""] or ["0"]
            codes = [int(p) for p in params if p.isdigit()]
            k = 0
            while k < len(codes):
                c = codes[k]
                if c == 0:
                    fg, bg, bold = 7, 0, False
                elif c == 1:
                    bold = True
                elif c == 22:
                    bold = False
                elif 30 <= c <= 37:
                    fg = _ANSI_TO_PC[c - 30]
                elif 90 <= c <= 97:
                    fg = _ANSI_TO_PC[c - 90] + 8
                elif 40 <= c <= 47:
                    bg = _ANSI_TO_PC[c - 40]
                elif 100 <= c <= 107:
                    bg = _ANSI_TO_PC[c - 100] + 8
                elif c == 39:
                    fg = 7
                elif c == 49:
                    bg = 0
                elif c in (38, 48) and k + 2 < len(codes) and codes[k + 1] == 5:
                    n = codes[k + 2]
                    value = (_ANSI_TO_PC[n] if n < 8 else _ANSI_TO_PC[n - 8] + 8) if n < 16 else 7
                    if c == 38:
                        fg = value
                    else:
                        bg = value
                    k += 2
                k += 1
            i = end + 1
            continue
        cells.append((line[i], (bg << 4) | (fg | 8 if bold and bold_is_bright else fg)))
        i += 1
    return cells


# ---- The program in tmux ----------------------------------------------------------------

_live_sessions = set()
_counter = itertools.count()


def _cleanup_live_sessions():
    for session in list(_live_sessions):
        session.close()


atexit.register(_cleanup_live_sessions)


def tmux_available():
    return shutil.which("tmux") is not None


class TmuxSession:
    """A private tmux server with one 80x25 pane (or the size asked for).

    The server is set up as our terminal notes describe; start() runs klx in the pane in a
    temporary working directory, with its exit code written to a file. close() (also
    reached through `with` and at exit) kills the server and removes its socket file.
    """

    def __init__(self, width=80, height=25):
        if not tmux_available():
            raise CannotRun("tmux is not installed: the end-to-end tests cannot run")
        self.socket = f"klxtest-{os.getpid()}-{next(_counter)}-{uuid.uuid4().hex[:8]}"
        self.target = "klx"
        self.root = tempfile.mkdtemp(prefix="klxtest-")
        self.workdir = os.path.join(self.root, "work")
        os.mkdir(self.workdir)
        self.exit_file = os.path.join(self.root, "exit-code")
        self.socket_path = None
        self.closed = False
        self._escape_sent = float("-inf")  # when the last lone Esc went to the pane
        _live_sessions.add(self)
        try:
            # Everything that must hold before the first pane exists goes in the same
            # command line that creates the session.
            self._tmux("-f", "/dev/null",
                       "set", "-g", "-s", "default-terminal", "tmux-256color", ";",
                       "set", "-g", "-s", "escape-time", "0", ";",
                       "set", "-g", "-s", "extended-keys", "on", ";",
                       "set", "-g", "status", "off", ";",
                       "set", "-g", "remain-on-exit", "on", ";",
                       "new-session", "-d", "-s", self.target, "-x", str(width), "-y", str(height),
                       "-c", self.workdir, "sh", "-c", "exec cat >/dev/null")
            self.socket_path = self._tmux("display-message", "-p", "#{socket_path}").strip()
            # Only now: set before the session exists, it kills tmux 3.3a's server.
            self._tmux("set", "-g", "window-size", "manual")
        except BaseException:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _tmux(self, *args, check_result=True):
        command = ["tmux", "-L", self.socket, *args]
        done = subprocess.run(command, env=program_environment(), stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20)
        if check_result and done.returncode != 0:
            raise Failure(f"tmux command failed ({done.returncode}): {shlex.join(command)}\n"
                          f"{done.stderr.decode('utf-8', 'replace')}")
        return done.stdout.decode("utf-8", "replace")

    def start(self, klx, args=(), env=None):
        """Runs klx with args in the pane (replacing what ran there before), in the session's
        working directory. The shell stays a moment after the program so that tmux reads
        all of a short-lived program's output before the pane dies."""
        if os.path.exists(self.exit_file):
            os.remove(self.exit_file)
        program = shlex.join([klx, *args])
        script = f"{program}; echo $? > {shlex.quote(self.exit_file)}; sleep 0.3"
        environment = []
        for key, value in {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", **(env or {})}.items():
            environment += ["-e", f"{key}={value}"]
        self._tmux("respawn-pane", "-k", "-t", self.target, "-c", self.workdir, *environment,
                   "sh", "-c", script)

    def _send(self, *args, ends_with_escape=False):
        """Sends keys to the pane. A lone Esc must stand alone for longer than the
        program's escape delay: followed sooner by another key it reads as Alt plus that
        key, as in any terminal program. So what follows an Esc waits out that gap."""
        gap = ESCAPE_ALONE_S - (time.monotonic() - self._escape_sent)
        if gap > 0:
            time.sleep(gap)
        self._tmux("send-keys", "-t", self.target, *args)
        self._escape_sent = time.monotonic() if ends_with_escape else float("-inf")

    def send_keys(self, *keys):
        """Keys by tmux's names: "F3", "M-x", "C-q", "S-F3", "BTab", "Enter" ..."""
        group = []
        for key in keys:
            group.append(key)
            if key in ("Escape", "C-["):
                self._send(*group, ends_with_escape=True)
                group = []
        if group:
            self._send(*group)

    def send_text(self, text):
        """Literal text, typed as it stands."""
        self._send("-l", "--", text)

    def send_hex(self, data):
        """Raw bytes (for example a mouse report), given as bytes."""
        if data:
            self._send("-H", *(f"{b:02x}" for b in data), ends_with_escape=data.endswith(b"\x1b"))

    def paste(self, data, bracketed=True):
        """Pastes data (bytes) into the pane as tmux's paste-buffer does: its LFs become
        CRs, and with bracketed the paste is marked where the program asked for that."""
        buffer_file = os.path.join(self.root, "paste-buffer")
        with open(buffer_file, "wb") as f:
            f.write(data)
        self._tmux("load-buffer", "-b", "klxtest", buffer_file)
        self._tmux("paste-buffer", "-d", "-b", "klxtest", "-t", self.target, *(["-p"] if bracketed else []))

    def newest_buffer(self):
        """The text of tmux's newest paste buffer ("" when there is none)."""
        return self._tmux("show-buffer", check_result=False)

    def set_server_option(self, name, value):
        self._tmux("set", "-s", name, value)

    def capture(self, history=False):
        """The rows of the pane as text (trailing blanks that were written are kept). With
        history, the lines scrolled off the top come first."""
        args = ["capture-pane", "-p", "-N", "-t", self.target]
        if history:
            args += ["-S", "-"]
        return self._tmux(*args).split("\n")[:-1]

    def capture_colour(self, history=False):
        """The rows with SGR sequences for their colours and attributes."""
        args = ["capture-pane", "-p", "-N", "-e", "-t", self.target]
        if history:
            args += ["-S", "-"]
        return self._tmux(*args).split("\n")[:-1]

    def wait_for(self, what, timeout=DEFAULT_TIMEOUT, history=False):
        """Waits until the screen shows the text what (a str) or the predicate what (called
        with the captured lines) holds; returns the lines. Fails with the screen on timeout."""
        if isinstance(what, str):
            predicate = lambda lines: any(what in line for line in lines)  # noqa: E731
            description = repr(what)
        else:
            predicate = what
            description = getattr(what, "__name__", "the condition")

        def shown():
            lines = self.capture(history=history)
            return lines if predicate(lines) else None
        return wait_until(shown, timeout, description, self)

    def start_app(self, klx, args=(), env=None):
        """Starts klx and waits until the application shows its menu bar and status line;
        returns the screen's lines."""
        self.start(klx, list(args), env=env)
        return self.wait_for(lambda lines: lines and "Datei" in lines[0] and lines[-1].startswith(START_STATUS))

    def exit_code(self):
        """The exit code of the program started last, or None while it runs."""
        try:
            with open(self.exit_file, encoding="ascii") as f:
                text = f.read().strip()
        except FileNotFoundError:
            return None
        return int(text) if text else None

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end and returns its exit code."""
        return wait_until(self.exit_code, timeout, "the program to end", self)

    # Files in the working directory of the program.
    def path(self, name):
        return os.path.join(self.workdir, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def read(self, name):
        """The bytes of a file, or None when it does not exist."""
        try:
            with open(self.path(name), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def wait_file(self, name, expected, timeout=DEFAULT_TIMEOUT):
        """Waits until the file name in the working directory holds expected (bytes) or its
        bytes satisfy expected (a predicate); the program writes it a moment later. Returns
        the bytes; fails with the file's bytes and the screen on timeout."""
        if isinstance(expected, bytes):
            predicate = lambda data: data == expected  # noqa: E731
            description = f"expected {expected!r}"
        else:
            predicate = expected
            description = f"expected {getattr(expected, '__name__', 'the condition')}"

        def written():
            data = self.read(name)
            return data if data is not None and predicate(data) else None
        try:
            return wait_until(written, timeout, f"{name} ({description})", self)
        except Failure as failure:
            raise Failure(f"{failure}\n{name} holds {self.read(name)!r}") from None

    def save_and_quit(self, name, expected):
        """F2, waits until the file name holds expected, then Alt-X; returns the exit code
        (0 when nothing was left unsaved, so that no question came)."""
        self.send_keys("F2")
        self.wait_file(name, expected)
        self.send_keys("M-x")
        return self.wait_exit()

    def quit_discarding(self):
        """Alt-X, answering "Nein" to every question whether to save as soon as it shows;
        returns the exit code."""
        def question():
            lines = self.capture()
            return lines if any("speichern?" in line.lower() for line in lines) else None

        self.send_keys("M-x")
        while True:
            asked = wait_until(lambda: self.exit_code() is not None or question(),
                               description="the end or a save question", session=self)
            if self.exit_code() is not None:
                return self.exit_code()
            self.send_keys("n")
            wait_until(lambda: self.exit_code() is not None or self.capture() != asked,
                       description="an answer to the save question", session=self)

    def pane_format(self, name):
        """A value of tmux's formats for the pane, for example "mouse_all_flag" ("1" while
        the program asks for every mouse movement)."""
        return self._tmux("display-message", "-p", "-t", self.target, "#{" + name + "}").strip()

    def resize(self, width, height):
        self._tmux("resize-window", "-t", self.target, "-x", str(width), "-y", str(height))

    def kill_terminal(self):
        """Ends the tmux server: the program's terminal goes away, as when its window is
        closed. The session's files stay until close."""
        self._tmux("kill-server")

    def close(self):
        if self.closed:
            return
        self.closed = True
        _live_sessions.discard(self)
        try:
            self._tmux("kill-server", check_result=False)
        except Exception:
            pass
        # tmux 3.3a leaves the socket file behind.
        path = self.socket_path or os.path.join(
            os.environ.get("TMUX_TMPDIR", "/tmp"), f"tmux-{os.getuid()}", self.socket)
        try:
            os.remove(path)
        except OSError:
            pass
        shutil.rmtree(self.root, ignore_errors=True)


# ---- Processes of the program ---------------------------------------------------------

def program_pid(session, timeout=DEFAULT_TIMEOUT):
    """The pid of the program running in the session's pane (the child of its shell)."""
    shell = int(session.pane_format("pane_pid"))

    def child():
        try:
            with open(f"/proc/{shell}/task/{shell}/children", encoding="ascii") as f:
                children = f.read().split()
        except FileNotFoundError:
            return None
        return int(children[0]) if children else None
    return wait_until(child, timeout, "the program's process", session)


def wait_process_gone(pid, timeout=DEFAULT_TIMEOUT):
    """Waits until process pid has ended (a zombie counts as ended)."""
    def gone():
        try:
            with open(f"/proc/{pid}/stat", encoding="ascii", errors="replace") as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except (FileNotFoundError, IndexError):
            return True
        return state in ("Z", "X")
    wait_until(gone, timeout, f"process {pid} to end")


# ---- The test runner --------------------------------------------------------------------

def _raise_system_exit(signum, frame):
    raise SystemExit(128 + signum)


class Suite:
    """The tests of one script, run in order; every test gets the path of klx."""

    def __init__(self, description=None):
        self.description = (description or "").strip().splitlines()[0:1]
        self.tests = []

    def test(self, function):
        self.tests.append((function, False))
        return function

    def tmux_test(self, function):
        """A test that needs tmux: without tmux it fails (and says why), never passes."""
        self.tests.append((function, True))
        return function

    def main(self, argv=None):
        parser = argparse.ArgumentParser(description=" ".join(self.description))
        parser.add_argument("--klx", required=True, help="path of the klx program")
        parser.add_argument("-k", dest="only", help="run only tests whose name contains this")
        options = parser.parse_args(argv)
        for signum in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            signal.signal(signum, _raise_system_exit)
        sys.exit(self.run(os.path.abspath(options.klx), options.only))

    def run(self, klx, only=None):
        if not (os.path.isfile(klx) and os.access(klx, os.X_OK)):
            print(f"CANNOT RUN: no executable klx at {klx}", flush=True)
            return 1
        chosen = [(f, t) for f, t in self.tests if not only or only in f.__name__]
        if not chosen:
            print("CANNOT RUN: no tests selected", flush=True)
            return 1
        if any(needs_tmux for _, needs_tmux in chosen) and not tmux_available():
            print("CANNOT RUN: tmux is not installed, but these tests need it:", flush=True)
            for function, needs_tmux in chosen:
                if needs_tmux:
                    print(f"  {function.__name__}")
            print("FAILED: install tmux (scripts/setup.sh does) and run again", flush=True)
            return 1
        failed = []
        for function, _ in chosen:
            name = function.__name__
            started = time.monotonic()
            try:
                function(klx)
            except (Failure, CannotRun) as error:
                failed.append(name)
                print(f"FAIL  {name}\n{error}", flush=True)
                continue
            except Exception:
                failed.append(name)
                print(f"ERROR {name}\n{traceback.format_exc()}", flush=True)
                continue
            finally:
                _cleanup_live_sessions()
            print(f"ok    {name} ({time.monotonic() - started:.2f} s)", flush=True)
        print(f"{len(chosen) - len(failed)} of {len(chosen)} tests passed", flush=True)
        if failed:
            print("FAILED: " + ", ".join(failed), flush=True)
            return 1
        return 0
