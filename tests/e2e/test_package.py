"""The Debian package: CPack builds klx_<version>_<arch>.deb from the build of klx (as
scripts/package.sh does); dpkg -c names exactly the files `cmake --install` installs, under
/usr; its control fields carry the dependencies read from the shared libraries and a
German and English description; unpacked with dpkg -x into a temporary root, the program
runs from there as an installed copy; installed into a private dpkg root and removed
again, it leaves nothing behind."""

import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree, where CTest runs us
import klxtest  # noqa: E402
from klxtest import CannotRun, check, check_equal, run_console  # noqa: E402

suite = klxtest.Suite(__doc__)

# What the package holds, below /usr.
PACKAGED = ["bin/klx", "share/doc/klx/LICENSE", "share/doc/klx/README.md", "share/klx/KLX.TXT",
            "share/klx/KLXHELP.HLP", "share/man/man1/klx.1"]


def run(args, env=None, timeout=120):
    try:
        done = subprocess.run(args, env=klxtest.program_environment(env), stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)
    except FileNotFoundError:
        raise CannotRun(f"{args[0]} is not installed (scripts/setup.sh installs it)")
    output = done.stdout.decode("utf-8", "replace")
    check_equal(done.returncode, 0, f"exit code of {' '.join(args)}:\n{output}")
    return output


_package = None


def package(klx):
    """The package built from the build of klx, once per run."""
    global _package
    if _package is None:
        out = klxtest.scratch_dir("klxpackage-")
        run(["cpack", "--config", os.path.join(klxtest.build_dir(klx), "CPackConfig.cmake"), "-B", out])
        debs = [name for name in os.listdir(out) if name.endswith(".deb")]
        check_equal(len(debs), 1, f"one package in {os.listdir(out)}")
        _package = os.path.join(out, debs[0])
    return _package


def version(klx):
    line = run_console(klx, ["--version"]).stdout.decode("utf-8")
    found = re.fullmatch(r"klx (\S+)\n", line)
    check(found is not None, f"klx --version: {line!r}")
    return found.group(1)


@suite.test
def package_is_named_after_version_and_architecture(klx):
    arch = run(["dpkg", "--print-architecture"]).strip()
    check_equal(os.path.basename(package(klx)), f"klx_{version(klx)}_{arch}.deb", "package file name")
    fields = {name: run(["dpkg-deb", "-f", package(klx), name]).strip()
              for name in ("Package", "Version", "Architecture", "Depends", "Description", "Section")}
    check_equal((fields["Package"], fields["Version"], fields["Architecture"], fields["Section"]),
                ("klx", version(klx), arch, "editors"), "control fields")
    # From dpkg-shlibdeps: the C library and the terminal library klx links.
    depends = [d.strip().split()[0] for d in fields["Depends"].split(",")]
    check({"libc6", "libtinfo6"} <= set(depends), f"Depends: {fields['Depends']}")
    check("text editor" in fields["Description"] and "Textdateien" in fields["Description"],
          f"an English and a German description: {fields['Description']}")


@suite.test
def package_holds_exactly_the_installed_files(klx):
    listing = run(["dpkg", "-c", package(klx)])
    packaged = sorted(line.split()[-1][len("./usr/"):] for line in listing.splitlines()
                      if line.startswith("-"))
    check_equal(packaged, PACKAGED, f"files in the package:\n{listing}")
    check(all(line.split()[1] == "root/root" for line in listing.splitlines()), f"owned by root:\n{listing}")
    # Every file `cmake --install` puts under the same prefix, and no other.
    destdir = klxtest.scratch_dir("klxinstall-")
    run(["cmake", "--install", klxtest.build_dir(klx), "--prefix", "/usr"], env={"DESTDIR": destdir})
    installed = sorted(os.path.relpath(os.path.join(folder, name), os.path.join(destdir, "usr"))
                       for folder, _, names in os.walk(destdir) for name in names)
    check_equal(packaged, installed, "dpkg -c against cmake --install")


@suite.test
def unpacked_package_runs_as_an_installed_copy(klx):
    root = klxtest.scratch_dir("klxroot-")
    run(["dpkg", "-x", package(klx), root])
    program = os.path.join(root, "usr", "bin", "klx")
    result = run_console(program, ["--version"])
    check_equal((result.code, result.stdout), (0, f"klx {version(klx)}\n".encode()), "klx --version from the root")
    home = klxtest.scratch_dir("klxhome-")
    page = run_console(program, ["/?"], env={"HOME": home, "XDG_CONFIG_HOME": ""}).stdout.decode("utf-8")
    check(f"\n  {root}/usr/share/klx\n" in page, f"the help page names the share folder:\n{page}")
    check(f"\n  {home}/.config/klx\n" in page, f"the help page names the user's folder:\n{page}")
    check_equal(os.listdir(home), [], "the help page makes no folder")


@suite.test
def removing_the_package_leaves_nothing(klx):
    if os.geteuid() != 0:
        raise CannotRun("dpkg installs into a root of its own only for root")
    root = klxtest.scratch_dir("klxdpkg-")
    admin = os.path.join(root, "var", "lib", "dpkg")
    for folder in ("updates", "info", "triggers"):
        os.makedirs(os.path.join(admin, folder))
    open(os.path.join(admin, "status"), "w").close()
    # Only the files: the libraries it depends on are not in this empty root.
    # (The log goes nowhere: the system's dpkg log is for the system's packages.)
    dpkg = ["dpkg", f"--root={root}", "--log=/dev/null", "--force-script-chrootless"]
    run(dpkg + ["--force-depends", "-i", package(klx)])
    check(os.path.isfile(os.path.join(root, "usr", "bin", "klx")), "installed into the private root")
    run(dpkg + ["-r", "klx"])
    check_equal(sorted(os.listdir(root)), ["var"], "what the removal left in the root")


suite.main()
