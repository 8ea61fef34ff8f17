"""End-to-end scenarios: the built program in its own process on a real X server under openbox,
driven with real input events and read back by other programs.

Run with VORLANTA_PROGRAM (the built vorlanta), VORLANTA_MARKUP (the built vorlanta-markup) and
VORLANTA_E2E_ARTEFACTS (a folder for the screenshot) in the environment; arguments are unittest's.
A new scenario opens a Session, acts through its click/type/key/paste, and waits on its readers."""

import os
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
from harness import Session, normalised  # noqa: E402

PROGRAM = os.environ.get("VORLANTA_PROGRAM", "")
MARKUP = os.environ.get("VORLANTA_MARKUP", "")
ARTEFACTS = os.environ.get("VORLANTA_E2E_ARTEFACTS", "")


def narrow(text):
    return text.encode("gb18030")


def markup(text, *options):
    """What the window should write for `text`, from the headless generator."""
    return subprocess.run([MARKUP, "--narrow", *options], input=text.encode(), check=True,
                          capture_output=True, timeout=60).stdout


class Scenario(unittest.TestCase):
    def setUp(self):
        self.session = Session(PROGRAM)

    def tearDown(self):
        self.session.close()
        failed = any(error for _, error in
                     (self._outcome.result.errors + self._outcome.result.failures)
                     if _ is self)
        if failed:
            for name, log in self.session.logs.items():
                print(f"--- {name} ---\n{log}", file=sys.stderr)


class Start(Scenario):
    def test_titled_with_the_blurb_in_page_and_preview(self):
        s = self.session
        self.assertEqual(s.title(), "Vorlanta v1.01")
        s.wait_for_page(narrow(harness.BLURB))
        s.wait_for_preview(normalised(harness.BLURB))


class Geometry(Scenario):
    def test_window_centred_with_its_outer_size(self):
        s = self.session
        width, height = harness.OUTER_SIZE
        expected = ((harness.SCREEN[0] - width) // 2, (harness.SCREEN[1] - height) // 2,
                    width, height)
        harness.wait_for_value(s.frame_geometry, expected,
                               "the framed window centred with its outer size")


class Typing(Scenario):
    def test_two_lines_with_spaces_reach_page_and_preview(self):
        s = self.session
        s.click("input")
        s.type("Glow text\nsecond line")
        s.wait_for_page(b'<TABLE style="FILTER: glow(color=65280, strength=1)" width=287>'
                        b"Glow&nbsp;text</P>second&nbsp;line<TBODY></TBODY></TABLE>")
        self.assertEqual(s.page_bytes(), markup("Glow text\nsecond line"))
        s.wait_for_preview("Glow text second line")
        if ARTEFACTS:
            s.screenshot(os.path.join(ARTEFACTS, "window.png"))

    def test_chinese_mixed_with_latin_pasted_from_the_clipboard(self):
        s = self.session
        text = "发光 Glow ©€ <b>粗</b>\n第二行 😀 𠀀"
        s.click("input")
        s.paste(text)
        s.wait_for_page(markup(text))
        s.wait_for_preview("发光 Glow ©€ 粗 第二行 😀 𠀀")

    def test_strength_box_takes_two_bytes_into_every_strength(self):
        s = self.session
        s.click("strength")
        s.key("ctrl+a")
        s.type("123")
        s.wait_for_page(markup("", "--strength", "12"))


class AutoPreviewOff(Scenario):
    def test_typing_leaves_the_page_until_the_preview_button(self):
        s = self.session
        s.wait_for_page(narrow(harness.BLURB))
        s.click("auto_preview")
        writes = s.page_writes()
        s.click("input")
        s.type("no preview yet")
        s.click("preview_button")  # handled after the keys that came before it
        s.wait_for_page(markup("no preview yet"))
        self.assertEqual(writes.count(), 1, "only the button wrote the page")
        writes.close()
        s.wait_for_preview("no preview yet")


class Closing(Scenario):
    def test_esc_closes_the_window_with_status_0(self):
        s = self.session
        s.click("input")
        s.key("Escape")
        self.assertEqual(s.exit_status(), 0)


if __name__ == "__main__":
    # A stopped run still ends its sessions (and their children die with it in any case).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    for name, value in (("VORLANTA_PROGRAM", PROGRAM), ("VORLANTA_MARKUP", MARKUP)):
        if not value or not os.access(value, os.X_OK):
            sys.exit(f"{name} must name the built executable")
    unittest.main(verbosity=2)
