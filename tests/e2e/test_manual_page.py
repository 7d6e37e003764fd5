"""The manual page doc/klx.1 and the text doc/KLX.TXT against the program's own facts:
the page renders without a warning (groff -ww, mandoc -T lint), names every option of the
start-up help page, every environment variable the program reads, every exit code of an
emergency end and the version; both texts name the files the program keeps."""

import os
import re
import signal
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import CannotRun, check, check_equal, run_console  # noqa: E402

suite = klxtest.Suite(__doc__)

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
MANUAL = os.path.join(TOP, "doc", "klx.1")
KLX_TXT = os.path.join(TOP, "doc", "KLX.TXT")
# Read by the program for its tests only (the screen dump), so not for the manual.
TEST_ONLY_VARIABLES = {"KLX_SCREEN_DUMP"}
# Named by the program without a getenv of their own name (the command processor's loop,
# the locale), so the source search below does not find them.
ALSO_READ = {"COMSPEC", "SHELL", "LANG", "LC_ALL", "LC_CTYPE"}
USER_FILES = ["KLX.INI", "KLX.CFG", "KLX.DSK", "NOTIZ.KLX"]


def run_tool(args):
    try:
        done = subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              env=klxtest.program_environment(), timeout=60)
    except FileNotFoundError:
        raise CannotRun(f"{args[0]} is not installed (scripts/setup.sh installs it)")
    return done


def rendered_manual():
    """The page as groff sets it, without its bold and underline, with plain hyphens."""
    done = run_tool(["groff", "-man", "-Tutf8", "-P-cbou", MANUAL])
    check_equal(done.returncode, 0, "groff's exit code")
    text = done.stdout.decode("utf-8")
    return text.replace("\u2212", "-").replace("\u2010", "-")


def section(text, title):
    """The lines of one section of the rendered page."""
    found = re.search(rf"^{re.escape(title)}\n(.*?)(?=^\S|\Z)", text, re.M | re.S)
    check(found is not None, f"the manual has a section {title}")
    return found.group(1)


def source_files():
    for folder, dirs, names in os.walk(TOP):
        dirs[:] = [d for d in dirs if not d.startswith(("build", ".")) and d not in ("testing", "bench", "tests")]
        for name in names:
            if name.endswith(".cpp") and not name.endswith(("_test.cpp", "_fuzz.cpp")):
                yield os.path.join(folder, name)


@suite.test
def manual_renders_without_warnings(klx):
    done = run_tool(["groff", "-ww", "-man", "-Tutf8", "-z", MANUAL])
    check_equal((done.returncode, done.stderr.decode("utf-8", "replace")), (0, ""), "groff -ww")
    done = run_tool(["mandoc", "-T", "lint", "-W", "style", MANUAL])
    check_equal((done.returncode, done.stdout.decode("utf-8", "replace") + done.stderr.decode("utf-8", "replace")),
                (0, ""), "mandoc -T lint")


@suite.test
def every_option_of_the_help_page_is_in_the_manual(klx):
    page = run_console(klx, ["/?"]).stdout.decode("utf-8")
    options = sorted(set(re.findall(r"(?:^|\s)(/[?A-Za-z]n?|--[a-z]*)(?=[\s;.,)]|$)", page, re.M)))
    check({"/?", "/B", "/C", "/Gn", "/I", "--help", "--version", "--"} <= set(options),
          f"the options found on the help page: {options}")
    described = section(rendered_manual(), "OPTIONEN")
    for option in options:
        check(re.search(rf"^ {{7}}{re.escape(option)}(\s|$)", described, re.M),
              f"the manual describes {option} in an item of its own:\n{described}")


@suite.test
def every_environment_variable_read_is_in_the_manual(klx):
    read = set(ALSO_READ)
    for path in source_files():
        with open(path, encoding="utf-8", errors="replace") as f:
            read |= set(re.findall(r'getenv\("([A-Z_0-9]+)"\)', f.read()))
    check({"TERM", "KLX_PRINTER", "XDG_CONFIG_HOME", "HOME"} <= read, f"variables found in the source: {read}")
    environment = section(rendered_manual(), "UMGEBUNG")
    for name in sorted(read - TEST_ONLY_VARIABLES):
        check(re.search(rf"^ {{7}}(\S+, )*{name}(,|\s|$)", environment, re.M),
              f"the manual describes {name}:\n{environment}")


@suite.test
def exit_codes_of_an_emergency_end_are_in_the_manual(klx):
    with open(os.path.join(TOP, "framework", "platform", "terminal_backend.cpp"), encoding="utf-8") as f:
        found = re.search(r"kEndSignals\[\] = \{([^}]*)\}", f.read())
    check(found is not None, "the end signals in the terminal backend")
    codes = [128 + getattr(signal, name.strip()) for name in found.group(1).split(",")]
    check(len(codes) >= 3, f"end signals: {found.group(1)}")
    exit_status = section(rendered_manual(), "EXIT-STATUS")
    for code in [0, 1] + codes:
        check(re.search(rf"(^ {{7}}|, ){code}(,|\s|$)", exit_status, re.M),
              f"the manual names exit code {code}:\n{exit_status}")


@suite.test
def manual_carries_the_programs_version(klx):
    version = run_console(klx, ["--version"]).stdout.decode("utf-8").split()[-1]
    with open(MANUAL, encoding="utf-8") as f:
        title = next(line for line in f if line.startswith(".TH "))
    check(f'"Kalix {version}"' in title, f"version {version} in the title line {title!r}")


@suite.test
def both_texts_name_the_files_and_folders(klx):
    files = section(rendered_manual(), "DATEIEN UND ORDNER")
    with open(KLX_TXT, encoding="utf-8") as f:
        klx_txt = f.read()
    for name in USER_FILES + ["KLXHELP.HLP", "KLX.TXT", "KLX.MAC"]:
        check(re.search(rf"^ {{7}}(\S+, )*{re.escape(name)}", files, re.M), f"the manual describes {name}")
    for name in USER_FILES + ["KLXHELP.HLP", "$XDG_CONFIG_HOME/klx", "~/.config/klx", "share/klx"]:
        check(name in klx_txt, f"KLX.TXT names {name}")
    for folder in ("$XDG_CONFIG_HOME/klx", "~/.config/klx", "../share/klx"):
        check(folder in re.sub(r"-\n\s*", "", files), f"the manual names {folder}")
    # The options KLX.TXT shows are the program's.
    page = run_console(klx, ["/?"]).stdout.decode("utf-8")
    for option in re.findall(r'"klx (\S+)"', klx_txt):
        check(option in page, f"KLX.TXT's klx {option} is on the help page")


suite.main()
