"""The installed program: `cmake --install` with DESTDIR puts every file in its place, and
the installed klx, started from another folder with a home of its own, finds its help in
share/klx and keeps the user's settings and notepad in ~/.config/klx, writing nothing
beside itself; a portable copy still keeps its files beside the program; a user's folder
that cannot be made is told once and the program goes on."""

import os
import stat
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import TmuxSession, check, check_equal, private_program  # noqa: E402

suite = klxtest.Suite(__doc__)

PREFIX = "/opt/kalix"  # any prefix serves; /usr/local is only the default
INSTALLED = ["bin/klx", "share/doc/klx/LICENSE", "share/doc/klx/README.md", "share/klx/KLX.TXT",
             "share/klx/KLXHELP.HLP", "share/man/man1/klx.1"]
INDEX_TEXT = "Kalix ist ein Editor"
USER_FILES = ["KLX.CFG", "KLX.INI", "NOTIZ.KLX"]


def install(klx):
    """Installs the build of klx into a fresh DESTDIR; returns the folder that stands for
    the prefix."""
    destdir = klxtest.scratch_dir("klxinstall-")
    done = subprocess.run(["cmake", "--install", klxtest.build_dir(klx), "--prefix", PREFIX],
                          env=klxtest.program_environment({"DESTDIR": destdir}), stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
    check_equal(done.returncode, 0, f"cmake --install:\n{done.stdout.decode('utf-8', 'replace')}")
    return destdir + PREFIX


def files_below(top):
    """Every file below top with its size and modification time, by its path below top."""
    found = {}
    for folder, _, names in os.walk(top):
        for name in names:
            path = os.path.join(folder, name)
            info = os.lstat(path)
            found[os.path.relpath(path, top)] = (info.st_size, info.st_mtime_ns)
    return found


def open_notepad_and_save(tmux, text):
    tmux.send_keys("M-o")
    tmux.wait_for("Notizblock")
    tmux.send_keys("n")
    tmux.wait_for("NOTIZ.KLX")
    tmux.send_text(text)
    tmux.wait_for(text)
    tmux.send_keys("F2")


@suite.test
def install_puts_every_file_in_its_place(klx):
    prefix = install(klx)
    check_equal(sorted(files_below(prefix)), INSTALLED, "files installed")
    mode = os.stat(os.path.join(prefix, "bin/klx")).st_mode
    check(mode & stat.S_IXOTH, f"the program may be run by everybody (mode {mode:o})")
    result = klxtest.run_console(os.path.join(prefix, "bin/klx"), ["--version"])
    check(result.stdout.startswith(b"klx ") and result.code == 0, f"the installed klx runs: {result}")


@suite.tmux_test
def installed_copy_keeps_the_users_files_in_their_config_folder(klx):
    prefix = install(klx)
    home = klxtest.scratch_dir("klxhome-")
    before = files_below(prefix)
    with TmuxSession() as tmux:
        # XDG_CONFIG_HOME empty counts as unset: the folder is ~/.config/klx.
        env = {"HOME": home, "XDG_CONFIG_HOME": ""}
        tmux.start_app(os.path.join(prefix, "bin/klx"), env=env)
        tmux.send_keys("F1")
        tmux.wait_for(INDEX_TEXT)
        tmux.send_keys("Escape")
        tmux.wait_for(lambda lines: not any(INDEX_TEXT in line for line in lines))
        open_notepad_and_save(tmux, "Milch kaufen")
        user_dir = os.path.join(home, ".config", "klx")
        klxtest.wait_until(lambda: os.path.exists(os.path.join(user_dir, "NOTIZ.KLX")),
                           description="the notepad in ~/.config/klx", session=tmux)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)
        check_equal(sorted(os.listdir(user_dir)), USER_FILES, "the user's files", tmux)
        check_equal(stat.S_IMODE(os.stat(user_dir).st_mode), 0o700, "mode of ~/.config/klx", tmux)
        with open(os.path.join(user_dir, "NOTIZ.KLX"), "rb") as f:
            check(f.read().startswith(b"Milch kaufen"), "the notepad's text", tmux)
        check_equal(os.listdir(tmux.workdir), [], "files in the folder it was started from", tmux)
        check_equal(files_below(prefix), before, "the installed files, untouched", tmux)

        # /I opens the settings file in use, the user's.
        tmux.start_app(os.path.join(prefix, "bin/klx"), ["/I"], env=env)
        lines = tmux.wait_for(os.path.join(user_dir, "KLX.INI"))
        check(any("[Konfiguration]" in line for line in lines), "the settings in the window", tmux)
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code after /I", tmux)
        check_equal(files_below(prefix), before, "the installed files after the second run", tmux)


@suite.tmux_test
def portable_copy_keeps_its_files_beside_the_program(klx):
    program = private_program(klx, with_help=True)
    home = klxtest.scratch_dir("klxhome-")
    with TmuxSession() as tmux:
        tmux.start_app(program, env={"HOME": home, "XDG_CONFIG_HOME": ""})
        tmux.send_keys("F1")
        tmux.wait_for(INDEX_TEXT)
        tmux.send_keys("Escape")
        tmux.wait_for(lambda lines: not any(INDEX_TEXT in line for line in lines))
        open_notepad_and_save(tmux, "Brot")
        tmux.wait_file(os.path.join(os.path.dirname(program), "NOTIZ.KLX"), lambda data: data.startswith(b"Brot"))
        tmux.send_keys("M-x")
        check_equal(tmux.wait_exit(), 0, "exit code", tmux)
        check_equal(sorted(os.listdir(os.path.dirname(program))), sorted(["klx", "KLXHELP.HLP"] + USER_FILES),
                    "the files beside the portable program", tmux)
        check_equal(os.listdir(home), [], "nothing in the home folder", tmux)


@suite.tmux_test
def a_users_folder_that_cannot_be_made_is_told_once(klx):
    prefix = install(klx)
    home = klxtest.scratch_dir("klxhome-")
    blocker = os.path.join(home, "not-a-folder")
    with open(blocker, "wb") as f:
        f.write(b"a file where the configuration folder should be")
    before = files_below(home)
    with TmuxSession() as tmux:
        tmux.start(os.path.join(prefix, "bin/klx"), env={"HOME": home, "XDG_CONFIG_HOME": blocker})
        lines = tmux.wait_for("nicht anlegen")
        check(any(os.path.join(blocker, "klx") in line for line in lines), "the folder named whole", tmux)
        tmux.send_keys("Enter")
        tmux.wait_for(lambda lines: not any("nicht anlegen" in line for line in lines))
        # The program goes on. The notepad, which cannot be read or made there, opens as an
        # untitled window without a second message, and takes the text typed.
        tmux.send_keys("M-o")
        tmux.wait_for("Notizblock")
        tmux.send_keys("n")
        tmux.send_text("weiter")
        lines = tmux.wait_for("weiter")
        check(not any("Fehler" in line for line in lines), "no second message", tmux)
        check_equal(tmux.quit_discarding(), 0, "exit code", tmux)
        lines = tmux.capture(history=True)
        check(not any("klx:" in line for line in lines), "no second complaint after the end", tmux)
    check_equal(files_below(home), before, "nothing written in the home folder")


suite.main()
