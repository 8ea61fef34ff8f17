# SPDX-License-Identifier: MIT
"""The installed Debian package as its users meet it: /usr/bin/vorlanta started by a normal user
(and once by the superuser) on an X server of its own, typed into, and read back from the web
engine; vorlanta-markup run on a file. The page goes into each user's own folder and nothing is
written where the package installed the program.

Run as the superuser after `apt-get install ./vorlanta_*.deb`, with the name of a normal user
as VORLANTA_PACKAGE_USER; tests/package/package_test.sh does both."""

import os
import pwd
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from harness import Session, Timeout  # noqa: E402

PROGRAM = "/usr/bin/vorlanta"
MARKUP = "/usr/bin/vorlanta-markup"
USER = os.environ.get("VORLANTA_PACKAGE_USER", "")
TYPED = "Glow 发光 ≠ 𠀋!"
INSTALLED = ["/usr/bin", "/usr/share/doc/vorlanta"]


def markup(text):
    return subprocess.run([MARKUP, "--narrow"], input=text.encode(), check=True,
                          capture_output=True, timeout=60).stdout


def type_into_the_input_box(s, text):
    """Types the text character by character, each once the page holds what came before. xdotool
    types a character that the keyboard's map lacks (a Chinese one) by changing the map for it and
    back at once, and the program may read that key press with the map already changed back: a
    character lost so is typed again."""
    for end in range(1, len(text) + 1):
        for _ in range(3):
            s.type(text[end - 1])
            try:
                s.wait_for_page(markup(text[:end]), timeout=10)
                break
            except Timeout:
                continue


class InstalledProgram(unittest.TestCase):
    def use(self, user):
        before = {folder: sorted(os.listdir(folder)) for folder in INSTALLED}
        with Session(PROGRAM, installed=True, user=user) as s:
            s.wait_for_preview("Vorlanta是一款新手站长必备的实用的工具 "
                               "它可以使你避免为了要找某种文字颜色代码而无从下手。")
            s.click("input-box")
            type_into_the_input_box(s, TYPED)
            s.wait_for_page(markup(TYPED))
            s.wait_for_preview(TYPED)
            owner = os.stat(s.page_folder)
            self.assertEqual(owner.st_mode & 0o777, 0o700)
            if user is not None:
                self.assertEqual(owner.st_uid, pwd.getpwnam(user).pw_uid)
            s.key("Escape")
            self.assertEqual(s.exit_status(), 0)
        self.assertEqual({folder: sorted(os.listdir(folder)) for folder in INSTALLED}, before,
                         "nothing is written where the package installed the program")

    def test_a_normal_user_types_and_the_preview_shows_it(self):
        self.use(USER)

    def test_the_superuser_too_writes_nothing_beside_the_program(self):
        self.use(None)

    def test_the_markup_tool_turns_a_file_into_glow_markup(self):
        with tempfile.NamedTemporaryFile("wb", suffix=".txt") as text:
            text.write("Glow 发光\nline 2".encode())
            text.flush()
            printed = subprocess.run([MARKUP, "--colour", "red", "--strength", "3", text.name],
                                     check=True, capture_output=True, timeout=60).stdout
        self.assertEqual(printed.decode(),
                         '<TABLE style="FILTER: glow(color=255, strength=3)" width=287>'
                         "Glow&nbsp;发光</P>line&nbsp;2<TBODY></TBODY></TABLE>")


if __name__ == "__main__":
    if os.geteuid() != 0 or not USER:
        sys.exit("run as the superuser, with VORLANTA_PACKAGE_USER naming a normal user")
    unittest.main(verbosity=2)
