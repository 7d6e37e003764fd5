"""The command line: help page, parameter errors and what the console phase lets through."""

import os
import re
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import check, check_equal, run_console  # noqa: E402

suite = klxtest.Suite(__doc__)

BANNER = ("Kalix Editor Version 1.0 ALPHA 7 - Multifile-Editor für Textdateien\n"
          "Copyright (C) 2026 Die Kalix-Entwickler\n")

CLASSIC_PAGE = (BANNER + "\n"
    "  Syntax:  KLX [/?] [/BCDGnI] [TextDatei] [TextDatei] [TextDatei] [...]\n"
    "\n"
    "  /?         zeigt diese Hilfeseite. Online-Hilfe im Programm über F1.\n"
    "  /B         keine Sicherungskopien (.BAK) beim Speichern anlegen.\n"
    "  /C         aktiviert farbige Schreibweise von Texten wie z.B. gequoteten\n"
    "             Mails im Fido-Net.\n"
    "  /Gn        öffnet die in KLX.INI eingestellte Dateigruppe Nummer n,\n"
    "             der Parameter n ist dabei eine Zahl zwischen 0 und 99.\n"
    "  /I         öffnet beim Start automatisch die INI-Datei.\n"
    "  --help     wie /?;  --version  zeigt die Versionsnummer.\n"
    "  --         beendet die Optionen: was folgt, sind Dateinamen (z.B. /B, -x).\n"
    "  TextDatei  ist eine Textdatei, die gleich beim Start geöffnet werden soll.\n"
    "        \n"
    "             Sie können mehrere Dateien durch Leerzeichen getrennt angeben,\n"
    "             ebenso sind Ersatzzeichen wie \"*\" oder \"?\" erlaubt.\n"
    "Lesen Sie auch bitte die Datei KLX.TXT, die Sie zusammen mit dem Programm\n"
    "erhalten haben.\n")


def help_page(klx):
    """The page of a portable copy (the program tested is one): its folder holds its own
    files and the help."""
    folder = os.path.dirname(os.path.realpath(klx))
    return (CLASSIC_PAGE +
            "KLX.TXT und die Hilfe (KLXHELP.HLP) liegen in:\n"
            f"  {folder}\n"
            "Einstellungen (KLX.INI, KLX.CFG, KLX.DSK) und Notizen (NOTIZ.KLX) liegen in:\n"
            f"  {folder}\n").encode("utf-8")


def program_version():
    """The version the build gives the program and its package."""
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    with open(os.path.join(top, "CMakeLists.txt"), encoding="utf-8") as f:
        found = re.search(r'^set\(KLX_VERSION "([^"]+)"\)', f.read(), re.M)
    check(found is not None, "KLX_VERSION in CMakeLists.txt")
    return found.group(1)


def error_text(shown):
    return (BANNER + "\n" + f"FEHLER: Verstehe Parameter \"{shown}\" nicht!\n"
            "KLX /? zeigt Kommandozeilenhilfe\n").encode("utf-8")


@suite.test
def help_page_byte_for_byte(klx):
    for args in (["/?"], ["--help"], ["name", "/?"], ["/?", "/B"], ["/b", "--help", "x.txt"]):
        result = run_console(klx, args)
        check_equal(result.stdout, help_page(klx), f"help page for {args}")
        check_equal(result.code, 0, f"exit code for {args}")
        check_equal(result.stderr, b"", f"standard error for {args}")


@suite.test
def help_opens_and_creates_nothing(klx):
    with tempfile.TemporaryDirectory(prefix="klxtest-") as work:
        result = run_console(klx, ["name", "/?"], cwd=work)
        check_equal(result.stdout, help_page(klx), "help page after a file name")
        check_equal(os.listdir(work), [], "files in the working directory")


@suite.test
def version(klx):
    expected = f"klx {program_version()}\n".encode("utf-8")
    for args in (["--version"], ["/b", "--version", "x.txt"]):
        with tempfile.TemporaryDirectory(prefix="klxtest-") as work:
            result = run_console(klx, args, cwd=work)
            check_equal(result.stdout, expected, f"output of {args}")
            check_equal(result.code, 0, f"exit code of {args}")
            check_equal(os.listdir(work), [], f"files made by {args}")


# Parameters, and the parameter as the error shows it.
PARAMETER_ERRORS = [
    (["/BC"], "/BC"),
    (["/G123"], "/G123"),
    (["/G"], "/G"),
    (["/gx"], "/gx"),
    (["/X"], "/X"),
    (["/"], "/ "),
    (["a+b.txt"], "a+b.txt"),
    (["brief;1.txt"], "brief;1.txt"),
    (["texte/[alt].txt"], "texte/[alt].txt"),
    (["grüße+x"], "grüße+x"),
    (["a\tb"], "a\u25cbb"),  # a control character shows as its PC glyph
    (["/X", "/?"], "/X"),
    (["/X", "--help"], "/X"),
    (["--version", "/q"], "/q"),
    (["--hilfe"], "--hilfe"),
    (["-x"], "-x"),
    (["--help", "--HELP"], "--HELP"),
    (["--", "a+b"], "a+b"),  # after "--" file names, but still no forbidden characters
    (["ok.txt", "/b", "/g100"], "/g100"),
    (["x" * 254 + "+" + "y" * 10], "x" * 254 + "+"),  # parameters are cut to 255
]


@suite.test
def parameter_errors(klx):
    for args, shown in PARAMETER_ERRORS:
        result = run_console(klx, args)
        check_equal(result.stdout, error_text(shown), f"error text for {args}")
        check_equal(result.code, 1, f"exit code for {args}")
        check(b"\x1b" not in result.stdout, f"colours on a pipe for {args}")


def coloured_characters(line):
    """(character, foreground) pairs of a captured line; foreground is the SGR colour
    number (37 light grey, 91 light red) or None for the terminal's default."""
    cells = []
    colour = None
    for match in re.finditer(r"\x1b\[([0-9;]*)m|(.)", line):
        if match.group(2) is not None:
            cells.append((match.group(2), colour))
            continue
        codes = [int(c) if c else 0 for c in match.group(1).split(";")]
        i = 0
        while i < len(codes):
            code = codes[i]
            if code in (0, 39):
                colour = None
            elif 30 <= code <= 37 or 90 <= code <= 97:
                colour = code
            elif code in (38, 48):
                i += 2 if i + 1 < len(codes) and codes[i + 1] == 5 else 4
            i += 1
    return cells


# Parameter, the parameter as shown, and the characters that must be light red.
MARKED = [
    ("/BC", "/BC", "C"),
    ("/G123", "/G123", "3"),
    ("/X", "/X", "X"),
    ("a+b.txt", "a+b.txt", "+"),
    ("/G", "/G", ""),  # the position lies past the end: nothing is marked
    ("/", "/ ", " "),  # the blank after a lone "/" carries the mark
    ("--hilfe", "--hilfe", "h"),
    ("-x", "-x", "x"),
]


@suite.tmux_test
def error_marks_the_character_in_light_red(klx):
    with klxtest.TmuxSession() as tmux:
        for param, shown, red in MARKED:
            tmux.start(klx, [param])
            check_equal(tmux.wait_exit(), 1, f"exit code for {param!r}", tmux)
            lines = tmux.wait_for(lambda ls: any("KLX /? zeigt" in l for l in ls), history=True)
            coloured = tmux.capture_colour(history=True)
            index = next(i for i, l in enumerate(lines) if "FEHLER: Verstehe Parameter" in l)
            cells = coloured_characters(coloured[index])
            text = "".join(c for c, _ in cells)
            start = text.index('"') + 1
            end = text.index('" nicht!')
            param_cells = cells[start:end]
            check_equal("".join(c for c, _ in param_cells), shown,
                        f"parameter shown for {param!r}", tmux)
            check_equal("".join(c for c, colour in param_cells if colour == 91), red,
                        f"light red characters of {param!r}: {coloured[index]!r}", tmux)
            check(all(colour == 37 for c, colour in param_cells if colour != 91),
                  f"the other characters of {param!r} are light grey: {coloured[index]!r}", tmux)
            check(all(colour is None for _, colour in cells[:start] + cells[end:]),
                  f"only the parameter is coloured: {coloured[index]!r}", tmux)


# Accepted command lines. The console phase lets them through, so they print no error;
# what the application then does with them is for its own tests. The program is killed
# with its tmux server, so an application that starts is never asked to save anything.
ACCEPTED = [
    ["/b"], ["/B"], ["/c"], ["/d"], ["/i"], ["/D"], ["/g7"], ["/G0"], ["/g99"],
    ["/B", "/C"], ["/G5  rest"], ["/home/user/brief.txt"], ["texte/a.txt"], ["/B/C"],
    ["*.TXT"], ["grüße.txt"], [], ["-"], ["--", "-x", "--hilfe"],
]


def application_shown(lines):
    return bool(lines) and "Datei" in lines[0] and lines[-1].startswith(klxtest.START_STATUS)


@suite.tmux_test
def accepted_command_lines_print_no_error(klx):
    with klxtest.TmuxSession() as tmux:
        for args in ACCEPTED:
            tmux.start(klx, args)
            # Let through, the application takes the screen; rejected, the program ends.
            klxtest.wait_until(lambda: tmux.exit_code() is not None or application_shown(tmux.capture()),
                               description=f"the application or the end of the program for {args}",
                               session=tmux)
            screen = "\n".join(tmux.capture(history=True))
            check("Verstehe Parameter" not in screen and "Kommandozeilenhilfe" not in screen,
                  f"{args} was rejected", tmux)
            check(tmux.exit_code() in (None, 0), f"exit code {tmux.exit_code()} for {args}", tmux)


@suite.tmux_test
def after_the_end_of_options_option_names_are_files(klx):
    with klxtest.TmuxSession() as tmux:
        tmux.write("-x", b"Datei minus x\r\n")
        tmux.write("--version", b"Datei version\r\n")
        tmux.start_app(klxtest.private_program(klx), ["/C", "--", "-x", "--version"])
        tmux.wait_for("Datei version")
        tmux.send_keys("F6")
        tmux.wait_for("Datei minus x")
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)


if __name__ == "__main__":
    suite.main()
