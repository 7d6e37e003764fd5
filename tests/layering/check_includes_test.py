#!/usr/bin/env python3
"""The include check on a small sample tree with a sample table: it passes on the allowed
includes and fails on each kind of forbidden one."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_includes.py")

SAMPLE_TABLE = """\
# a sample layering: base below lib below prog
base: <term.h>
base/secret.h:
<term.h>:
lib: base
lib (tests): base/testing
base/testing: base
prog: lib
    base
prog/main.cpp: lib base base/secret.h
"""

# The allowed tree: every include goes downwards or stays in its folder.
ALLOWED_TREE = {
    "base/a.h": "",
    "base/a.cpp": '#include "base/a.h"\n#include "a_tables.inc"\n#include <term.h>\n',
    "base/a_tables.inc": "",
    "base/secret.h": "",
    "base/testing/fixture.h": '#include "base/a.h"\n',
    "lib/b.h": '#include "base/a.h"\n#include <vector>\n',
    "lib/b.cpp": '#include "lib/b.h"\n',
    "lib/b_test.cpp": '#include "lib/b.h"\n#include "base/testing/fixture.h"\n',
    "prog/c.cpp": '#include "lib/b.h"\n  #  include "base/a.h"\n',
    "prog/main.cpp": '#include "base/secret.h"\n',
    "build/generated.cpp": '#include "prog/c.h"\n',  # build trees are not read
    "out/CMakeCache.txt": "",
    "out/CMakeFiles/id.cpp": '#include "prog/c.h"\n',
}


class IncludeCheckTest(unittest.TestCase):
    def run_check(self, extra_files, table=SAMPLE_TABLE, tree=None):
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**(ALLOWED_TREE if tree is None else tree), **extra_files}.items():
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w", encoding="utf-8") as f:
                    f.write(text)
            table_file = os.path.join(root, "layers.txt")
            with open(table_file, "w", encoding="utf-8") as f:
                f.write(table)
            result = subprocess.run([sys.executable, CHECK, "--root", root, "--table", table_file],
                                    capture_output=True, text=True, check=False)
            return result.returncode, result.stdout

    def test_the_allowed_tree_passes(self):
        code, out = self.run_check({})
        self.assertEqual(code, 0, out)
        self.assertIn("0 forbidden include(s)", out)

    def test_each_forbidden_include_fails_with_its_place(self):
        cases = [
            # (file added, its text, the line the check must print)
            ("base/up.cpp", '#include "lib/b.h"\n', 'base/up.cpp:1: includes "lib/b.h": base may not include lib'),
            ("lib/skip.cpp", '\n#include "prog/c.h"\n',
             'lib/skip.cpp:2: includes "prog/c.h": lib may not include prog'),
            ("prog/d.cpp", '#include "base/secret.h"\n',
             'prog/d.cpp:1: includes "base/secret.h": prog may not include base/secret.h'),
            ("lib/e.cpp", '#include "base/testing/fixture.h"\n',
             'lib/e.cpp:1: includes "base/testing/fixture.h": lib may not include base/testing'),
            ("other/f.cpp", "", "other/f.cpp:0: belongs to no folder of the table"),
            ("prog/testing/g.h", "", "prog/testing/g.h:0: belongs to no folder of the table"),
            ("lib/g.cpp", '#include "nowhere/h.h"\n',
             'lib/g.cpp:1: includes "nowhere/h.h", which belongs to no folder of the table'),
            ("prog/t.cpp", '#include <vector>\n#include <term.h>\n',
             "prog/t.cpp:2: includes <term.h>: prog may not include it"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                code, out = self.run_check({path: text})
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)
                self.assertIn("1 forbidden include(s)", out)

    def test_two_folders_that_may_include_each_other_fail(self):
        circle = SAMPLE_TABLE.replace("base: <term.h>", "base: <term.h> lib")
        code, out = self.run_check({}, table=circle)
        self.assertEqual(code, 1, out)
        self.assertIn("base and lib may include each other", out)
        self.assertIn("1 forbidden include(s)", out)

    def test_the_real_table_keeps_the_floors_in_order(self):
        """The tree's own layers.txt: the files named stand for their folders."""
        with open(os.path.join(HERE, "layers.txt"), encoding="utf-8") as f:
            real = f.read()
        tree = {
            "framework/core/backend.h": "",
            "framework/platform/terminal_backend.h": '#include "framework/core/backend.h"\n',
            "framework/views/view.h": '#include "framework/core/backend.h"\n',
            "framework/menus/menu.h": '#include "framework/views/view.h"\n',
            "framework/app/program.h": '#include "framework/menus/menu.h"\n',
            "app/program_files.h": "",
            "app/program_files.cpp": '#include "app/program_files.h"\n#include "framework/app/program.h"\n',
            "app/editor_application.h": '#include "app/program_files.h"\n',
            "app/saved_desktop.h": "",
        }
        code, out = self.run_check({}, table=real, tree=tree)
        self.assertEqual(code, 0, out)
        cases = [
            ("framework/core/screen.h", '#include "framework/platform/terminal_backend.h"\n',
             "framework/core may not include framework/platform/terminal_backend.h"),
            ("framework/core/draw.cpp", '#include "framework/views/view.h"\n',
             "framework/core may not include framework/views"),
            ("framework/views/group.cpp", '#include "framework/menus/menu.h"\n',
             "framework/views may not include framework/menus"),
            ("framework/menus/menu.cpp", '#include "framework/app/program.h"\n',
             "framework/menus may not include framework/app"),
            ("app/program_files.h", '#include "app/editor_application.h"\n',
             "app/program_files.h may not include app/editor_application.h"),
            ("app/program_files.cpp", '#include "app/saved_desktop.h"\n',
             "app/program_files.cpp may not include app"),
            ("app/saved_desktop.cpp", '#include "app/editor_application.h"\n',
             "app/saved_desktop.cpp may not include app/editor_application.h"),
            ("app/tool_commands.cpp", '#include "app/editor_application.h"\n',
             "app/tool_commands.cpp may not include app/editor_application.h"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                code, out = self.run_check({path: text}, table=real, tree=tree)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)
                self.assertIn("1 forbidden include(s)", out)

    def test_a_tree_without_sources_fails(self):
        with tempfile.TemporaryDirectory() as root:
            table = os.path.join(root, "layers.txt")
            with open(table, "w", encoding="utf-8") as f:
                f.write(SAMPLE_TABLE)
            result = subprocess.run([sys.executable, CHECK, "--root", root, "--table", table],
                                    capture_output=True, text=True, check=False)
            self.assertEqual(result.returncode, 1, result.stdout)


if __name__ == "__main__":
    unittest.main()
