#!/usr/bin/env python3
"""Runs klx side by side with nano, joe's WordStar mode (jstar) and mcedit in an 80x25
pseudo-terminal (TERM=xterm-256color) on a generated 60,000-byte CRLF text of 916 lines,
and prints one table: start-up time, bytes per PgDn, per Down, per typed key, the latency
of a typed key, CPU and bytes while idle, bytes to quit with one question, peak memory.

Each run starts every editor once, one after the other, and does the same: open the text,
wait for the first screen, 40 PgDn, 100 Down, 20 Right (into the middle of a line), 300
typed characters, 10 s of idling, then quit without saving (one question, answered "no").
Every key is sent alone and its answer read until the output pauses. The table shows the
medians of the runs (default 3).

With --big, a second kind of run: generated texts of 1 MB, 10 MB and 100 MB (German
words in lines of 60 bytes, one line of 1 MB in the middle of the 10 MB text, a word found
only in the last line), by default in UTF-8 with LF line ends as Linux programs write them
(--form cp850-crlf writes the same words in code page 850 with CR LF). Each editor opens
each text once and does: wait for the first screen, go to the end of the text (Ctrl-Q C or
its equivalent), type 50 characters there, PgUp, go back to the start, search for the word
of the last line, save. The table shows per text the time each step takes until its answer
is complete, and the peak memory; vim is measured beside the others.

Usage: bench/compare_editors.py [--runs N] [--klx build/klx] [--editors klx,nano,...]
                                [--idle SECONDS] [--no-install]
       bench/compare_editors.py --big [--sizes 1,10,100] [--form utf8-lf|cp850-crlf] ...
Missing editors are installed from Debian (apt-get, as root or through sudo) unless
--no-install is given; an editor that cannot be had is left out of the table.
"""

import argparse
import fcntl
import os
import pty
import random
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROWS, COLS = 25, 80
TEXT_BYTES, TEXT_LINES = 60_000, 916
PAGE_DOWNS, DOWNS, RIGHTS, TYPED = 40, 100, 20, 300

KEY_PGDN = b"\x1b[6~"
# Cursor keys as xterm sends them, in normal and in application mode (DECCKM).
KEY_DOWN = (b"\x1b[B", b"\x1bOB")
KEY_RIGHT = (b"\x1b[C", b"\x1bOC")

# How long the output must pause before the answer to a key counts as complete, how long
# one answer may take at most, and how long a key may stay without any answer (a Down at
# the end of the text).
QUIET_S = 0.04
ANSWER_LIMIT_S = 3.0
NO_ANSWER_S = 0.5
# Start-up: the first screen is complete at the last byte before the first pause this long.
STARTUP_PAUSE_S = 0.15

TYPED_TEXT = ("Der schnelle braune Fuchs springt ueber den faulen Hund. " * 8)[:TYPED]


class Editor:
    def __init__(self, name, package, argv, quit_keys, answer, big=None):
        self.name = name
        self.package = package  # the Debian package that brings it
        self.argv = argv        # the command, the text's name is appended
        self.quit_keys = quit_keys
        self.answer = answer    # the answer to "save the changes?" that quits without saving
        self.big = big          # the keys of the big-text run (BigKeys), or None


class BigKeys:
    """The keys of one editor for the big-text run. Each step is a list of key strings sent
    one after the other, each answer read to its pause; the last one is timed."""

    def __init__(self, to_end, to_start, find, save, typing=(b"", b""), open_answer=b""):
        self.open_answer = open_answer  # the answer to a question before a large file opens
        self.to_end = to_end
        self.to_start = to_start
        self.find = find        # a function of the word
        self.save = save
        self.typing = typing    # sent before and after the typed characters (vim's modes)


KEY_PGUP = b"\x1b[5~"
KEY_F2 = b"\x1bOQ"
KEY_CTRL_HOME, KEY_CTRL_END = b"\x1b[1;5H", b"\x1b[1;5F"


def editors(klx):
    return [
        Editor("klx", None, [klx], b"\x1bx", b"n",                        # Alt-X, "Nein"
               BigKeys([b"\x11c"], [b"\x11r"], lambda w: [b"\x11f", w, b"\r"], [KEY_F2])),
        Editor("nano", "nano", ["nano"], b"\x18", b"n",                   # Ctrl-X, "No"
               BigKeys([b"\x1b/"], [b"\x1b\\"], lambda w: [b"\x17", w, b"\r"], [b"\x0f", b"\r"])),
        Editor("jstar", "joe", ["jstar"], b"\x0bq", b"y",                 # Ctrl-K Q, "lose changes: yes"
               BigKeys([b"\x11c"], [b"\x11r"], lambda w: [b"\x11f", w, b"\r", b"\r"], [b"\x0bd", b"\r"])),
        Editor("mcedit", "mc", ["mcedit"], b"\x1b[21~", b"n",             # F10, "No"
               BigKeys([KEY_CTRL_END], [KEY_CTRL_HOME], lambda w: [b"\x1b[18~", w, b"\r"], [KEY_F2, b"\r"],
                       open_answer=b"\r")),
        Editor("vim", "vim", ["vim", "-u", "DEFAULTS", "-i", "NONE", "-n"], b"\x1b:q!\r", b"",
               BigKeys([b"G$"], [b"gg"], lambda w: [b"/", w, b"\r"], [b":w", b"\r"], (b"A", b"\x1b"))),
    ]


def make_text(path):
    """916 lines of words, 60,000 bytes with the CR LF line ends; the same text each time."""
    rng = random.Random(18)
    words = ("Zeile Text Fenster Editor schnell braun Fuchs springt ueber faulen Hund "
             "Datei Block Suche Makro Hilfe Absatz Wort Spalte Rand Tabulator").split()
    content = TEXT_BYTES - 2 * TEXT_LINES
    lengths = [rng.randint(48, 79) for _ in range(TEXT_LINES)]
    # Spread the difference to the wanted total over the lines, one character at a time.
    i = 0
    while sum(lengths) != content:
        step = 1 if sum(lengths) < content else -1
        if 30 <= lengths[i] + step <= 79:
            lengths[i] += step
        i = (i + 1) % TEXT_LINES
    lines = []
    for n, length in enumerate(lengths):
        line = f"{n + 1:4d} "
        while len(line) < length:
            line += rng.choice(words) + " "
        line = line[:length]
        if line.endswith(" "):
            line = line[:-1] + "x"
        lines.append(line)
    data = ("\r\n".join(lines) + "\r\n").encode("ascii")
    assert len(data) == TEXT_BYTES and data.count(b"\r\n") == TEXT_LINES
    with open(path, "wb") as f:
        f.write(data)


class Session:
    """One editor in a pseudo-terminal of its own."""

    def __init__(self, argv, cwd, env):
        self.start = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
                os.chdir(cwd)
                os.execvpe(argv[0], argv, env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        self.closed = False
        self.status = None
        self.app_cursor = False

    def cursor_key(self, key):
        return key[1] if self.app_cursor else key[0]

    def read_some(self, timeout):
        """The bytes that arrive within timeout seconds (b"" on a pause, None at the end)."""
        if self.closed:
            return None
        ready, _, _ = select.select([self.fd], [], [], max(timeout, 0))
        if not ready:
            return b""
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            self.closed = True
            return None
        self.answer_queries(data)
        # The last switch of the cursor keys' mode wins.
        on, off = data.rfind(b"\x1b[?1h"), data.rfind(b"\x1b[?1l")
        if on != off:
            self.app_cursor = on > off
        return data

    def answer_queries(self, data):
        # What a terminal answers to the questions an editor may ask at start.
        if b"\x1b[6n" in data:
            os.write(self.fd, b"\x1b[1;1R")
        if b"\x1b[c" in data or b"\x1b[0c" in data:
            os.write(self.fd, b"\x1b[?62;22c")

    def read_until_pause(self, pause=QUIET_S, limit=ANSWER_LIMIT_S, first_limit=NO_ANSWER_S):
        """Reads until the output pauses; returns (bytes, time of the first byte, of the last)."""
        got = bytearray()
        first = last = None
        start = time.perf_counter()
        deadline = start + limit
        while True:
            now = time.perf_counter()
            if now >= deadline or (last is None and now >= start + first_limit):
                break
            wait = last + pause - now if last is not None else start + first_limit - now
            data = self.read_some(wait)
            if data is None:
                break
            if not data:
                if last is not None:
                    break
                continue
            t = time.perf_counter()
            if first is None:
                first = t
            last = t
            got += data
        return bytes(got), first, last

    def key(self, keys):
        """Sends keys; returns (bytes of the answer, seconds to its first byte)."""
        sent = time.perf_counter()
        os.write(self.fd, keys)
        data, first, _ = self.read_until_pause()
        return data, (first - sent) if first is not None else None

    def cpu_ns(self):
        try:
            with open(f"/proc/{self.pid}/schedstat") as f:
                return int(f.read().split()[0])
        except OSError:
            return None

    def peak_kib(self):
        try:
            with open(f"/proc/{self.pid}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return None

    def wait_end(self, limit=5.0):
        deadline = time.perf_counter() + limit
        got = 0
        while not self.closed and time.perf_counter() < deadline:
            data = self.read_some(deadline - time.perf_counter())
            if data:
                got += len(data)
        return got

    def close(self):
        if self.status is None:
            try:
                pid, status = os.waitpid(self.pid, os.WNOHANG)
                if pid == 0:
                    os.kill(self.pid, signal.SIGKILL)
                    _, status = os.waitpid(self.pid, 0)
                self.status = status
            except ChildProcessError:
                self.status = -1
        try:
            os.close(self.fd)
        except OSError:
            pass


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def percentile(values, p):
    values = sorted(v for v in values if v is not None)
    if not values:
        return None
    return values[min(len(values) - 1, int(round(p / 100 * (len(values) - 1))))]


def run_editor(editor, workdir, idle_s):
    """One full session; returns a dict of the row values."""
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": workdir,
        "TERM": "xterm-256color",
        "LANG": "C.UTF-8",
        "LC_ALL": "C.UTF-8",
    }
    text = os.path.join(workdir, "text.txt")
    make_text(text)
    s = Session(editor.argv + ["text.txt"], workdir, env)
    try:
        data, _, last = s.read_until_pause(pause=STARTUP_PAUSE_S, limit=10.0, first_limit=10.0)
        if s.closed or last is None:
            raise RuntimeError(f"{editor.name} ended or showed nothing at start: {data[-300:]!r}")
        r = {"startup_ms": (last - s.start) * 1000}
        r["pgdn"] = median([len(s.key(KEY_PGDN)[0]) for _ in range(PAGE_DOWNS)])
        r["down"] = median([len(s.key(s.cursor_key(KEY_DOWN))[0]) for _ in range(DOWNS)])
        for _ in range(RIGHTS):
            s.key(s.cursor_key(KEY_RIGHT))
        typed = [s.key(c.encode()) for c in TYPED_TEXT]
        r["typed"] = median([len(d) for d, _ in typed])
        latencies = [lat * 1000 for _, lat in typed if lat is not None]
        r["lat50"] = median(latencies)
        r["lat95"] = percentile(latencies, 95)
        # Idle: what the editor sends and the CPU it uses while nobody types.
        s.read_until_pause(pause=0.3, limit=2.0, first_limit=0.3)
        cpu0 = s.cpu_ns()
        idle_bytes = 0
        end = time.perf_counter() + idle_s
        while time.perf_counter() < end:
            data = s.read_some(end - time.perf_counter())
            if data is None:
                break
            idle_bytes += len(data)
        cpu1 = s.cpu_ns()
        r["idle_cpu"] = (cpu1 - cpu0) / (idle_s * 1e9) * 100 if None not in (cpu0, cpu1) else None
        r["idle_bytes"] = idle_bytes
        r["peak_kib"] = s.peak_kib()
        # Quit: the question, then the answer, until the editor has ended.
        question, _ = s.key(editor.quit_keys)
        os.write(s.fd, editor.answer)
        rest = s.wait_end()
        r["quit"] = len(question) + rest if s.closed else None
        return r
    finally:
        s.close()


def ensure_installed(wanted, install):
    missing = [e for e in wanted if e.package and shutil.which(e.argv[0]) is None]
    if missing and install:
        packages = sorted({e.package for e in missing})
        print(f"installing {' '.join(packages)} from Debian ...", file=sys.stderr)
        prefix = [] if os.geteuid() == 0 else (["sudo"] if shutil.which("sudo") else None)
        if prefix is None:
            print("not root and no sudo: cannot install", file=sys.stderr)
        else:
            env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
            subprocess.run(prefix + ["apt-get", "update", "-qq"], env=env)
            subprocess.run(prefix + ["apt-get", "install", "-y", "-qq"] + packages, env=env,
                           stdout=subprocess.DEVNULL)
    available = []
    for e in wanted:
        if shutil.which(e.argv[0]) is None:
            print(f"{e.name}: {e.argv[0]} not found, left out", file=sys.stderr)
        else:
            available.append(e)
    return available


ROWS_SHOWN = [
    ("start-up to a complete first screen", lambda r: fmt_ms(r["startup_ms"])),
    ("bytes per PgDn", lambda r: fmt_int(r["pgdn"])),
    ("bytes per Down (the view scrolls one line)", lambda r: fmt_int(r["down"])),
    ("bytes per typed key", lambda r: fmt_int(r["typed"])),
    ("first-byte latency of a typed key, median / 95th percentile",
     lambda r: f"{fmt_num(r['lat50'])} / {fmt_num(r['lat95'])} ms"),
    ("CPU while idle for {idle} s", lambda r: fmt_pct(r["idle_cpu"])),
    ("bytes while idle for {idle} s", lambda r: fmt_int(r["idle_bytes"])),
    ("bytes to quit with one question", lambda r: fmt_int(r["quit"])),
    ("peak memory (VmHWM)", lambda r: fmt_mib(r["peak_kib"])),
]


def fmt_int(v):
    return "-" if v is None else f"{round(v):,}"


def fmt_num(v):
    return "-" if v is None else f"{v:.2f}"


def fmt_ms(v):
    return "-" if v is None else f"{v:.0f} ms"


def fmt_pct(v):
    return "-" if v is None else f"{v:.3f} %"


def fmt_mib(v):
    return "-" if v is None else f"{v / 1024:.1f} MiB"


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--klx", default=os.path.join(top, "build", "klx"))
    ap.add_argument("--editors", default=None, help="klx,nano,jstar,mcedit (with --big also vim)")
    ap.add_argument("--idle", type=float, default=10.0, help="seconds of idling measured")
    ap.add_argument("--no-install", action="store_true")

    ap.add_argument("--big", action="store_true", help="the big-text run")
    ap.add_argument("--sizes", default="1,10,100", help="sizes of the big texts in MB")
    ap.add_argument("--form", default="utf8-lf", choices=sorted(FORMS), help="the big texts' form")
    args = ap.parse_args()

    klx = os.path.abspath(args.klx)
    default_editors = "klx,nano,jstar,mcedit,vim" if args.big else "klx,nano,jstar,mcedit"
    names = (args.editors or default_editors).split(",")
    wanted = [e for e in editors(klx) if e.name in names]
    if any(e.name == "klx" for e in wanted) and not os.access(klx, os.X_OK):
        sys.exit(f"{klx} not found: build it first (./scripts/setup.sh build)")
    chosen = ensure_installed(wanted, not args.no_install)
    if not chosen:
        sys.exit("no editor to measure")
    if args.big:
        big_main(args, klx, chosen)
        return

    results = {e.name: [] for e in chosen}
    for run in range(args.runs):
        for e in chosen:
            workdir = tempfile.mkdtemp(prefix=f"bench-{e.name}-")
            try:
                if e.name == "klx":
                    # A private copy, so the settings beside the program are the defaults.
                    e.argv = [os.path.join(workdir, "klx")]
                    shutil.copy2(klx, e.argv[0])
                    help_file = os.path.join(os.path.dirname(klx), "KLXHELP.HLP")
                    if os.path.exists(help_file):
                        shutil.copy2(help_file, workdir)
                results[e.name].append(run_editor(e, workdir, args.idle))
            except Exception as error:  # a broken session leaves its column empty
                print(f"run {run + 1}, {e.name}: {error}", file=sys.stderr)
            finally:
                shutil.rmtree(workdir, ignore_errors=True)
            print(f"run {run + 1}/{args.runs}: {e.name} done", file=sys.stderr)

    keys = ["startup_ms", "pgdn", "down", "typed", "lat50", "lat95", "idle_cpu", "idle_bytes",
            "quit", "peak_kib"]
    merged = {name: {k: median([r.get(k) for r in rs]) for k in keys} for name, rs in results.items()}
    header = "| | " + " | ".join(merged) + " |"
    print(header)
    print("|---" * (len(merged) + 1) + "|")
    for title, show in ROWS_SHOWN:
        cells = [show(merged[name]) for name in merged]
        print(f"| {title.format(idle=f'{args.idle:g}')} | " + " | ".join(cells) + " |")


# ---- big texts ---------------------------------------------------------------------------

BIG_LINE = 60            # bytes per line, line end included
LONG_LINE = 1_000_000    # the long line of the 10 MB text
FIND_WORD = "Zauberwort"
# The first and the last line begin with these: a step that shows the start or the end of
# the text is complete once its marker has come and the output has paused. (A pause alone
# would end a step early in an editor that shows part of a screen and then works on.)
FIRST_MARK, LAST_MARK = "Anfang des Textes", "Ende mit dem"
TYPED_AT_END = ("Grüße aus dem großen Text, schnell getippt am Ende. " * 2)[:50]
BIG_WORDS = ("Haus Garten Straße Fenster Tür Baum Wiese Brücke Himmel Wasser Bäcker Schule "
             "Zeitung Größe Licht Abend Morgen Wärme Kälte Überfahrt Mädchen Jäger").split()
# The forms of the big texts: character set and line end.
FORMS = {"utf8-lf": ("utf-8", "\n"), "cp850-crlf": ("cp850", "\r\n")}
BIG_LIMIT_S = 120.0  # the longest a step of the big run may take


def big_line(rng, length, charset):
    """Words up to length bytes in charset, filled up with blanks."""
    words = []
    size = 0
    while True:
        word = rng.choice(BIG_WORDS)
        n = len(word.encode(charset)) + (1 if words else 0)
        if size + n > length:
            break
        words.append(word)
        size += n
    line = " ".join(words)
    return line + " " * (length - len(line.encode(charset)))


def make_big_text(path, megabytes, form):
    """About megabytes * 10^6 bytes in lines of BIG_LINE bytes (a line of LONG_LINE bytes in
    the middle of the 10 MB text), FIND_WORD only in the last line; written in the form.
    Returns the number of lines."""
    charset, line_end = FORMS[form]
    rng = random.Random(megabytes)
    width = BIG_LINE - len(line_end)
    # A cycle of different lines, repeated: the text is made in a moment at any size.
    cycle = "".join(big_line(rng, width, charset) + line_end for _ in range(997)).encode(charset)
    size = megabytes * 1_000_000
    last = (LAST_MARK + " " + FIND_WORD).encode(charset) + line_end.encode(charset)
    with open(path, "wb") as f:
        first = (FIRST_MARK + line_end).encode(charset)
        f.write(first)
        written = len(first)
        lines = 1
        long_done = megabytes != 10
        while written + len(cycle) + len(last) <= size:
            if not long_done and written >= size // 2:
                long = big_line(rng, LONG_LINE - len(line_end), charset) + line_end
                f.write(long.encode(charset))
                written += len(long.encode(charset))
                lines += 1
                long_done = True
                continue
            f.write(cycle)
            written += len(cycle)
            lines += 997
        rest = (size - written - len(last)) // BIG_LINE
        f.write(cycle[:rest * BIG_LINE])
        f.write(last)
        lines += rest + 1
    return lines


def read_until_mark(s, mark, since, limit=BIG_LIMIT_S):
    """Reads until the output since the call holds mark (bytes) and then pauses; returns
    the seconds from since to the last byte, or None when the mark did not come."""
    got = bytearray()
    deadline = time.perf_counter() + limit
    arrived = None
    while mark not in got:
        if s.closed or time.perf_counter() >= deadline:
            return None
        data = s.read_some(deadline - time.perf_counter())
        if data:
            got += data
            arrived = time.perf_counter()
    # The rest of the answer, if any: the wait for the pause itself is not counted.
    _, _, last = s.read_until_pause(first_limit=QUIET_S)
    return (last if last is not None else arrived) - since


def marked_keys(s, steps, mark, timed_from=-1):
    """Sends the steps like timed_keys; the timed ones are complete once mark has come."""
    first_timed = timed_from % len(steps)
    for keys in steps[:first_timed]:
        os.write(s.fd, keys)
        s.read_until_pause(limit=BIG_LIMIT_S, first_limit=1.0)
    sent = time.perf_counter()
    os.write(s.fd, b"".join(steps[first_timed:]))
    return read_until_mark(s, mark, sent)


def timed_keys(s, steps, timed_from=-1):
    """Sends the steps; returns the seconds from sending steps[timed_from] (the last one
    unless said otherwise) to the complete answer of the last."""
    first_timed = timed_from % len(steps)
    for keys in steps[:first_timed]:
        os.write(s.fd, keys)
        s.read_until_pause(limit=BIG_LIMIT_S, first_limit=1.0)
    # The timed keys go in one write, as typed ahead: waiting for a pause between them
    # would add the pause to the time.
    sent = time.perf_counter()
    os.write(s.fd, b"".join(steps[first_timed:]))
    _, first, last = s.read_until_pause(limit=BIG_LIMIT_S, first_limit=BIG_LIMIT_S)
    if s.closed:
        raise RuntimeError("the editor ended")
    return (last - sent) if last is not None else None


def file_state(path):
    try:
        st = os.stat(path)
        return st.st_ino, st.st_size, st.st_mtime_ns
    except OSError:
        return None


def timed_save(s, steps, path):
    """Sends the steps of a save (the last one timed); returns the seconds until the file
    has changed and stays as it is, and the output has paused (None when it never changed)."""
    before = file_state(path)
    for keys in steps[:-1]:
        os.write(s.fd, keys)
        s.read_until_pause(limit=BIG_LIMIT_S, first_limit=1.0)
    sent = time.perf_counter()
    os.write(s.fd, steps[-1])
    deadline = sent + BIG_LIMIT_S
    done = None
    seen = before
    while time.perf_counter() < deadline and not s.closed:
        data, _, last = s.read_until_pause(limit=BIG_LIMIT_S, first_limit=0.05)
        state = file_state(path)
        if state is not None and state != before and state == seen and not data:
            return (done or time.perf_counter()) - sent
        if state != seen:
            seen = state
            done = time.perf_counter()
        if last is not None:
            done = max(done or last, last)
    return None


def run_big(editor, workdir, megabytes, form):
    """One editor on one big text; returns a dict of the row values."""
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": workdir,
        "TERM": "xterm-256color",
        "LANG": "C.UTF-8",
        "LC_ALL": "C.UTF-8",
    }
    charset, _ = FORMS[form]
    text = os.path.join(workdir, "text.txt")
    make_big_text(text, megabytes, form)
    keys = editor.big
    s = Session(editor.argv + ["text.txt"], workdir, env)
    try:
        first_mark, last_mark = FIRST_MARK.encode(), LAST_MARK.encode()
        r = {"first_screen": read_until_mark(s, first_mark, s.start)}
        if keys.open_answer and r["first_screen"] is None:
            # The editor asks before it opens a text this large: the answer that opens it.
            r["first_screen"] = marked_keys(s, [keys.open_answer], first_mark)
            if r["first_screen"] is not None:
                r["first_screen"] = None  # the time of the answer is not the editor's
                r["asked"] = True
        if s.closed or (r["first_screen"] is None and not r.get("asked")):
            raise RuntimeError(f"{editor.name} ended or did not show the text")
        r["to_end"] = marked_keys(s, keys.to_end, last_mark)
        if keys.typing[0]:
            timed_keys(s, [keys.typing[0]])
        # A typed key counts to the first byte of its answer: the answers are short, and
        # a clock redrawn meanwhile would lengthen the complete ones at random.
        typed = [s.key(c.encode("utf-8"))[1] for c in TYPED_AT_END]  # the terminal sends UTF-8
        if keys.typing[1]:
            timed_keys(s, [keys.typing[1]])
        done = [t for t in typed if t is not None]
        r["typed_median"] = median(done)
        r["typed_max"] = max(done) if done else None
        r["pgup"] = timed_keys(s, [KEY_PGUP])
        marked_keys(s, keys.to_start, first_mark)
        # From the word on: an editor may search while the word is typed (vim's incsearch).
        find = keys.find(FIND_WORD.encode())
        r["find"] = marked_keys(s, find, last_mark, find.index(FIND_WORD.encode()))
        r["save"] = timed_save(s, keys.save, text)
        r["saved"] = r["save"] is not None
        r["peak_kib"] = s.peak_kib()
        return r
    finally:
        s.close()


BIG_ROWS = [
    ("time to a complete first screen",
     lambda r: "asks first" if r.get("asked") else fmt_s(r["first_screen"])),
    ("to the end of the text (Ctrl-Q C)", lambda r: fmt_s(r["to_end"])),
    ("50 typed characters there (first byte), median / slowest",
     lambda r: f"{fmt_s(r['typed_median'])} / {fmt_s(r['typed_max'])}"),
    ("PgUp there", lambda r: fmt_s(r["pgup"])),
    ("search for a word found only at the end", lambda r: fmt_s(r["find"])),
    ("save (F2) until the file is written", lambda r: fmt_s(r["save"]) if r.get("saved") else "not saved"),
    ("peak memory (VmHWM)", lambda r: fmt_mib(r["peak_kib"])),
]


def fmt_s(v):
    if v is None:
        return "-"
    return f"{v * 1000:.1f} ms" if v < 1 else f"{v:.2f} s"


def big_main(args, klx, chosen):
    sizes = [int(x) for x in args.sizes.split(",")]
    results = {size: {e.name: [] for e in chosen if e.big} for size in sizes}
    for run in range(args.runs):
        for size in sizes:
            for e in chosen:
                if e.big is None:
                    continue
                workdir = tempfile.mkdtemp(prefix=f"bench-{e.name}-")
                try:
                    if e.name == "klx":
                        e.argv = [os.path.join(workdir, "klx")]
                        shutil.copy2(klx, e.argv[0])
                    results[size][e.name].append(run_big(e, workdir, size, args.form))
                except Exception as error:  # a broken session leaves its column empty
                    print(f"run {run + 1}, {size} MB, {e.name}: {error}", file=sys.stderr)
                finally:
                    shutil.rmtree(workdir, ignore_errors=True)
                print(f"run {run + 1}/{args.runs}: {size} MB, {e.name} done", file=sys.stderr)
    keys = ["first_screen", "to_end", "typed_median", "typed_max", "pgup", "find", "save", "peak_kib"]
    flags = ["saved", "asked"]
    for size in sizes:
        merged = {}
        for name, rs in results[size].items():
            if rs:
                merged[name] = {k: median([r.get(k) for r in rs]) for k in keys}
                for flag in flags:
                    merged[name][flag] = all(r.get(flag) for r in rs)
        if not merged:
            continue
        print(f"\n{size} MB ({args.form}):\n")
        print("| | " + " | ".join(merged) + " |")
        print("|---" * (len(merged) + 1) + "|")
        for title, show in BIG_ROWS:
            print(f"| {title} | " + " | ".join(show(merged[name]) for name in merged) + " |")


if __name__ == "__main__":
    main()
