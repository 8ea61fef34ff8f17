# SPDX-License-Identifier: MIT
"""The end-to-end harness's own safeguards, without an X server.

The check of its programs: with one of them missing from PATH, a scenario ends before it starts
anything, in one line naming the program; with all of them there, the check lets it through. The
programs are stand-ins here (scripts that only fail), so the check is tried the same on any
machine, whatever is installed on it.

The debugging port held for the web engine: no other socket can take it, however it binds, and
a server that binds and listens the way the engine's does still can.

The scenarios' list: every scenario written in test_e2e.py is one that ctest runs."""

import ast
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import harness  # noqa: E402

SCENARIO = "Start.test_titled_with_the_blurb_in_page_and_preview"


class ToolCheck(unittest.TestCase):
    def run_scenario(self, present):
        """Runs one scenario with only stand-ins for `present` on PATH; its status and its
        standard error's lines."""
        folder = tempfile.mkdtemp(prefix="vorlanta-tool-check-")
        self.addCleanup(shutil.rmtree, folder, True)
        for name in present:
            path = os.path.join(folder, name)
            with open(path, "w", encoding="utf-8") as stand_in:
                stand_in.write("#!/bin/sh\nexit 1\n")
            os.chmod(path, 0o755)
        env = {"PATH": folder, "VORLANTA_PROGRAM": "/bin/true",
               "VORLANTA_MARKUP": "/bin/true", "VORLANTA_CONTROL_PLACES": "/bin/true"}
        done = subprocess.run([sys.executable, os.path.join(HERE, "test_e2e.py"), SCENARIO],
                              env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              errors="replace", timeout=300)
        return done.returncode, [line for line in done.stderr.splitlines() if line.strip()]

    def test_each_missing_program_ends_the_run_in_one_line_naming_it(self):
        for missing in ("xdotool", "openbox", "xprop", "xclip", "Xvfb", "firefox-esr",
                        "xfce4-clipman"):
            with self.subTest(missing=missing):
                status, lines = self.run_scenario(
                    [tool for tool in harness.TOOLS if tool != missing])
                self.assertNotEqual(status, 0)
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith(f"e2e: missing {missing} ("), lines)
                self.assertIn(harness.TOOLS[missing], lines[0])
                self.assertNotIn("Ran ", lines[0], "no scenario ran")

    def test_every_missing_program_is_named_on_the_one_line(self):
        status, lines = self.run_scenario(["openbox", "Xvfb"])
        self.assertNotEqual(status, 0)
        self.assertEqual(len(lines), 1, lines)
        for tool in harness.TOOLS:
            if tool not in ("openbox", "Xvfb"):
                self.assertIn(tool, lines[0])

    def test_with_every_program_there_the_scenario_starts(self):
        status, lines = self.run_scenario(list(harness.TOOLS))
        # The stand-in X server starts no server: the scenario itself fails, and says why.
        self.assertNotEqual(status, 0)
        self.assertFalse([line for line in lines if line.startswith("e2e: missing")], lines)
        self.assertIn("no X server could be started: see xvfb.log", "\n".join(lines))


class PortReservation(unittest.TestCase):
    def bind(self, port, reuse):
        other = socket.socket()
        self.addCleanup(other.close)
        if reuse:
            other.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        other.bind(("127.0.0.1", port))
        return other

    def test_the_held_port_goes_to_the_engines_server_alone(self):
        holder = harness.reserved_port()
        self.addCleanup(holder.close)
        port = holder.getsockname()[1]
        self.assertNotEqual(port, 0)
        with self.assertRaises(OSError, msg="a plain bind takes the held port"):
            self.bind(port, reuse=False)
        # The engine's server binds with address reuse and listens.
        server = self.bind(port, reuse=True)
        server.listen()
        with socket.create_connection(("127.0.0.1", port), timeout=10):
            accepted, _ = server.accept()
            accepted.close()
        for reuse in (False, True):
            with self.subTest(reuse=reuse), self.assertRaises(OSError):
                self.bind(port, reuse)

    def test_no_new_port_is_the_held_one(self):
        holder = harness.reserved_port()
        self.addCleanup(holder.close)
        for _ in range(200):
            with socket.socket() as other:
                other.bind(("127.0.0.1", 0))
                self.assertNotEqual(other.getsockname()[1], holder.getsockname()[1])


class Registration(unittest.TestCase):
    def test_every_scenario_written_is_registered_with_ctest(self):
        with open(os.path.join(HERE, "test_e2e.py"), encoding="utf-8") as source:
            tree = ast.parse(source.read())
        written = {f"{node.name}.{item.name}"
                   for node in tree.body if isinstance(node, ast.ClassDef)
                   for item in node.body
                   if isinstance(item, ast.FunctionDef) and item.name.startswith("test_")}
        # What tests/e2e/CMakeLists.txt registers with ctest, one e2e.<name> a line.
        listing = subprocess.run([sys.executable, "-B", os.path.join(HERE, "test_e2e.py"),
                                  "--list"], stdin=subprocess.DEVNULL, capture_output=True,
                                 text=True, timeout=60, check=True).stdout.splitlines()
        names = [line.split("|")[0] for line in listing]
        registered = {line.split("|")[1] for line in listing}
        self.assertEqual(len(set(names)), len(names), "one name a scenario")
        self.assertEqual(written - registered, set(), "scenarios that ctest never runs")
        self.assertEqual(registered - written, set(), "registered scenarios that do not exist")


if __name__ == "__main__":
    unittest.main(verbosity=2)
