# SPDX-License-Identifier: MIT
"""End-to-end scenarios: the built program in its own process on a real X server under openbox,
driven with real input events and read back by other programs.

Run with VORLANTA_PROGRAM (the built vorlanta), VORLANTA_MARKUP (the built vorlanta-markup) and
VORLANTA_E2E_ARTEFACTS (a folder for the screenshot) in the environment; arguments are unittest's.
A new scenario opens a Session, acts through its click/type/key/paste, and waits on its readers."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import browsers  # noqa: E402
import harness  # noqa: E402
from harness import Session, normalised  # noqa: E402

PROGRAM = os.environ.get("VORLANTA_PROGRAM", "")
MARKUP = os.environ.get("VORLANTA_MARKUP", "")
ARTEFACTS = os.environ.get("VORLANTA_E2E_ARTEFACTS", "")
HOME_PAGE = os.environ.get("VORLANTA_HOME_PAGE", "")


def narrow(text):
    return text.encode("gb18030")


def markup(text, *options):
    """What the window should write for `text`, from the headless generator."""
    return subprocess.run([MARKUP, "--narrow", *options], input=text.encode(), check=True,
                          capture_output=True, timeout=60).stdout


def markup_utf8(text, *options):
    """The same markup as UTF-8, the way the clipboard gives it to other programs."""
    return subprocess.run([MARKUP, *options], input=text.encode(), check=True,
                          capture_output=True, timeout=60).stdout


class Scenario(unittest.TestCase):
    """A test with a session of the program; `start_in_set_up = False` lets a test start its
    own, with stand-ins or arguments."""
    start_in_set_up = True

    def setUp(self):
        self.session = None
        if self.start_in_set_up:
            self.start()

    def start(self, **options):
        self.session = Session(PROGRAM, **options)
        return self.session

    def tearDown(self):
        if self.session is None:
            return
        self.session.close()
        failed = any(error for _, error in
                     (self._outcome.result.errors + self._outcome.result.failures)
                     if _ is self)
        if failed:
            for name, log in self.session.logs.items():
                print(f"--- {name} ---\n{log}", file=sys.stderr)

    def copy_code(self):
        """The code box's text as another program gets it after a click on 复制代码."""
        s = self.session
        s.click("copy")
        return s.clipboard_text()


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


class Palette(Scenario):
    def open_palette(self, key):
        s = self.session
        s.key(key)
        return harness.wait_until(s.popups, f"the palette to open on {key}")

    def wait_closed(self, what):
        harness.wait_until(lambda: not self.session.popups(), what)

    def test_colours_chosen_by_keyboard_reach_page_and_preview(self):
        s = self.session
        text = "Glow (red), then blue!"
        s.click("input")
        s.type(text)
        s.wait_for_page(markup(text))
        s.key("Tab")  # from the input box to the colour picker
        self.open_palette("space")
        s.key("Left", "Return")  # 绿色, the start colour, to 红色 before it
        s.wait_for_page(markup(text, "--colour", "255"))
        self.wait_closed("the palette to close on Return")
        self.open_palette("alt+Down")
        s.key("Right", "Right", "Right", "Return")  # 红色 to 绿色, 黄色 and 蓝色
        s.wait_for_page(markup(text, "--colour", "16711680"))
        self.wait_closed("the palette to close on Return")
        s.wait_for_preview(text)

    def test_palette_opens_below_the_pickers_lower_left_corner(self):
        s = self.session
        harness.wait_for_value(lambda: s.frame_geometry()[2:], harness.OUTER_SIZE,
                               "the window at its outer size")
        s.click("input")
        s.key("Tab")
        palette = self.open_palette("space")[0]
        left, top, _, _ = s.client_geometry()
        picker_left, picker_top, _, picker_height = harness.CONTROLS["colour_picker"]
        harness.wait_for_value(lambda: s.window_geometry(palette)[:2],
                               (left + picker_left, top + picker_top + picker_height),
                               "the palette's top-left corner")

    def test_esc_closes_only_the_palette(self):
        s = self.session
        s.click("input")
        s.key("Tab")
        self.open_palette("space")
        s.key("Right", "Escape")  # a highlight moved, then cancelled: the colour stays
        self.wait_closed("the palette to close on Esc")
        self.assertIsNone(s.program.poll(), "the program still runs")
        self.assertTrue(s.window_exists(), "the window is still there")
        s.click("input")
        s.type("still here")
        s.wait_for_page(markup("still here"))
        self.assertIsNone(s.program.poll())


class Clipboard(Scenario):
    def test_copy_code_gives_other_programs_the_code_box_text(self):
        s = self.session
        s.wait_for_page(narrow(harness.BLURB))
        harness.wait_for_value(self.copy_code, harness.BLURB.encode(),
                               "the blurb on the clipboard, line breaks kept")
        self.assertNotIn("text/html", s.clipboard_targets())
        harness.wait_until(lambda: [window for window in s.popups() if "TOOLTIP" in
                                    s.window_property("_NET_WM_WINDOW_TYPE", window)],
                           "the copy's note beside the button")

        text = "发光 Glow ©€ <b>粗</b>\n第二行 😀 𠀀"
        s.click("input")
        s.paste(text)
        s.wait_for_page(markup(text))
        harness.wait_for_value(self.copy_code, markup_utf8(text),
                               "the markup on the clipboard as UTF-8")
        self.assertNotIn("text/html", s.clipboard_targets())

        s.click("clear")
        s.wait_for_page(markup(""))
        harness.wait_for_value(self.copy_code, markup_utf8(""),
                               "the empty frame on the clipboard")


class ClipboardAfterExit(Scenario):
    """The copied code is still there for other programs once Vorlanta has closed."""

    TEXT = "发光 Glow ©€\n第二行 <b>粗</b> end"
    KEEPER = ["xclip", "-selection", "clipboard", "-in"]

    COPIED = TEXT.replace("\n", "\r\n").encode()  # the code box keeps CR LF line breaks

    def copy_and_close(self):
        """Pastes the text into the code box in place of its code, copies it and closes."""
        s = self.session
        s.click("code")
        s.key("ctrl+a")
        s.paste(self.TEXT)
        harness.wait_for_value(self.copy_code, self.COPIED, "the code box's text on the clipboard")
        s.key("Escape")
        self.assertEqual(s.exit_status(), 0)

    def test_without_a_clipboard_manager_a_keeper_serves_it_until_another_program_copies(self):
        s = self.session
        self.copy_and_close()
        self.assertEqual(s.clipboard_text(), self.COPIED)
        self.assertEqual(len(s.processes_on_display(self.KEEPER)), 1)
        s.set_clipboard("another program's text")
        harness.wait_until(lambda: not s.processes_on_display(self.KEEPER),
                           "the keeper to end once another program owns the clipboard")
        self.assertEqual(s.clipboard_text(), "another program's text".encode())

    def test_a_clipboard_manager_takes_it_over(self):
        s = self.session
        manager = s.start_beside(["xfce4-clipman"], "clipman.log")
        harness.wait_until(lambda: subprocess.run(
            ["xdotool", "search", "--pid", str(manager.pid), "--name", ""], env=s.env,
            capture_output=True, timeout=60).stdout.strip(), "the clipboard manager's window")
        self.copy_and_close()
        harness.wait_for_value(s.clipboard_text, self.COPIED,
                               "the code box's text on the clipboard, from the manager")
        self.assertEqual(s.processes_on_display(self.KEEPER), [], "no keeper beside a manager")


class ModernForm(Scenario):
    """The code a web designer copies, put into their own pages and shown by today's browsers."""

    PAGES = {
        "standards": '<!DOCTYPE html><html><head><meta charset="utf-8"><title>t</title></head>'
                     '<body><p>Before the glow.</p>{code}<p>After the glow.</p></body></html>',
        "quirks paragraph": '<html><head><meta charset="utf-8"></head><body>'
                            '<p>An open paragraph: {code} and its end.</p></body></html>',
    }
    GREEN = 1  # the glow's colour at start, 65280

    def halo_pixels(self, code, page, browser):
        folder = tempfile.mkdtemp(prefix="vorlanta-pages-")
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, "page.html")
        with open(path, "w", encoding="utf-8") as out:
            out.write(self.PAGES[page].replace("{code}", code.decode()))
        png = os.path.join(folder, "page.png")
        browsers.screenshot(browser, path, png)
        return browsers.pixels_of_hue(png, self.GREEN), png

    def menus(self):
        """The program's open menus (a tooltip bubble, such as the copy's note, is none)."""
        s = self.session
        return [window for window in s.popups()
                if "TOOLTIP" not in s.window_property("_NET_WM_WINDOW_TYPE", window)]

    def choose_modern_form(self):
        s = self.session
        s.click("code", button=3)
        harness.wait_until(self.menus, "the code box's context menu to open")
        s.key("m")
        harness.wait_until(lambda: not self.menus(), "the context menu to close")

    def test_the_copied_modern_code_glows_in_real_browsers_and_the_classic_one_does_not(self):
        s = self.session
        text = "发光 Glow ©€\n第二行 <b>粗</b>"
        s.click("input")
        s.paste(text)
        s.click("strength")
        s.key("ctrl+a")
        s.type("3")
        s.wait_for_page(markup(text, "--strength", "3"))
        classic = markup_utf8(text, "--strength", "3")
        harness.wait_for_value(self.copy_code, classic, "the classic form on the clipboard")

        self.choose_modern_form()
        s.wait_for_page(markup(text, "--strength", "3", "--modern"))
        modern = markup_utf8(text, "--strength", "3", "--modern")
        harness.wait_for_value(self.copy_code, modern, "the modern form on the clipboard")
        s.wait_for_preview("发光 Glow ©€ 第二行 粗")

        for browser in browsers.BROWSERS:
            for page in self.PAGES:
                with self.subTest(browser=browser, page=page):
                    plain, _ = self.halo_pixels(classic, page, browser)
                    glowing, png = self.halo_pixels(modern, page, browser)
                    self.assertLess(plain, 5, "the filter alone draws nothing there")
                    self.assertGreater(glowing, 400, "the modern form's halo")
                    if ARTEFACTS and browser == "chromium" and page == "standards":
                        self.keep_side_by_side(png)

    def keep_side_by_side(self, browser_png):
        """The window's preview beside the same code in a browser, for the README."""
        os.makedirs(ARTEFACTS, exist_ok=True)
        window_png = os.path.join(ARTEFACTS, "modern-window.png")
        self.session.screenshot(window_png)
        subprocess.run(["convert", window_png, "(", browser_png, "-bordercolor", "white",
                        "-border", "8", ")", "-background", "white", "-gravity", "north",
                        "+append", os.path.join(ARTEFACTS, "modern-form.png")],
                       check=True, timeout=60)


class ClearWithoutAutoPreview(Scenario):
    def test_clear_leaves_the_page_until_the_preview_button(self):
        s = self.session
        text = "cleared later"
        s.click("input")
        s.type(text)
        s.wait_for_page(markup(text))
        s.click("auto_preview")
        # The copy is handled after the click before it, and after the page was closed.
        harness.wait_for_value(self.copy_code, markup_utf8(text), "the markup copied")
        writes = s.page_writes()
        s.click("clear")
        harness.wait_for_value(self.copy_code, markup_utf8(""), "the cleared code copied")
        self.assertEqual(writes.count(), 0, "clearing wrote no page")
        self.assertEqual(s.page_bytes(), markup(text))
        s.click("preview_button")
        s.wait_for_page(markup(""))
        self.assertEqual(writes.count(), 1, "only the button wrote the page")
        writes.close()
        s.wait_for_preview("")


class HomePage(Scenario):
    start_in_set_up = False

    def setUp(self):
        super().setUp()
        self.records = tempfile.mkdtemp(prefix="vorlanta-e2e-records-")
        self.addCleanup(shutil.rmtree, self.records, True)

    def stand_in(self):
        """A program that writes its arguments, one a line in brackets, into a file named
        after itself, whole or not at all."""
        return ("#!/bin/sh\n"
                f"record='{self.records}'/$(basename \"$0\")\n"
                "for word in \"$@\"; do printf '[%s]\\n' \"$word\"; done > \"$record.part\"\n"
                "mv \"$record.part\" \"$record\"\n")

    def record(self, name):
        path = os.path.join(self.records, name)
        harness.wait_until(lambda: os.path.exists(path), f"{name} to be started")
        with open(path, encoding="utf-8") as record:
            return record.read()

    def test_the_home_page_goes_to_explorer_as_one_argument(self):
        s = self.start(stand_ins={"explorer": self.stand_in(), "xdg-open": self.stand_in()})
        s.click("home_page")
        self.assertEqual(self.record("explorer"), f"[{HOME_PAGE}]\n")
        self.assertFalse(os.path.exists(os.path.join(self.records, "xdg-open")))

    def test_without_explorer_the_url_opener_gets_the_address(self):
        if shutil.which("explorer"):
            self.skipTest(f"this machine has a program named explorer: {shutil.which('explorer')}")
        s = self.start(stand_ins={"xdg-open": self.stand_in()})
        s.click("home_page")
        self.assertEqual(self.record("xdg-open"), f"[{HOME_PAGE}]\n")
        self.assertIsNone(s.program.poll())


class WindowManager(Scenario):
    def wmctrl_state(self, change):
        s = self.session
        s.x(["wmctrl", "-i", "-r", str(s.window), "-b", change])

    def shown(self):
        """The frame's rectangle once it has its outer size."""
        s = self.session
        harness.wait_for_value(lambda: s.frame_geometry()[2:], harness.OUTER_SIZE,
                               "the frame at its outer size")
        return s.frame_geometry()

    def maximise(self):
        """Maximises the shown window; its rectangle from before."""
        s = self.session
        before = self.shown()
        self.wmctrl_state("add,maximized_vert,maximized_horz")
        full = {(0, 0) + harness.SCREEN, s.work_area()}
        harness.wait_until(lambda: s.frame_geometry() in full,
                           f"the frame to fill the screen or the work area {full}")
        return before

    def test_maximise_fills_the_screen(self):
        s = self.session
        actions = s.window_property("_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_MAXIMIZE_HORZ", actions)
        self.assertIn("_NET_WM_ACTION_MAXIMIZE_VERT", actions)
        self.maximise()

    def test_restore_after_maximise_brings_back_size_and_place(self):
        s = self.session
        before = self.maximise()
        self.wmctrl_state("remove,maximized_vert,maximized_horz")
        harness.wait_for_value(s.frame_geometry, before, "the frame back at its size and place")

    def test_a_move_by_the_user_stays(self):
        s = self.session
        left, top, width, height = self.shown()
        wanted = (left - 120, top - 90, width, height)
        s.x(["xdotool", "windowmove", str(s.window), str(wanted[0]), str(wanted[1])])
        harness.wait_for_value(s.frame_geometry, wanted, "the frame at the place it was moved to")
        # The program has seen the move once it has handled a key typed after it, and openbox
        # has carried out whatever the program asked for by then once it has raised the window.
        s.click("input")
        s.type("m")
        s.wait_for_page(markup("m"))
        self.wmctrl_state("add,above")
        harness.wait_until(lambda: "_NET_WM_STATE_ABOVE" in s.window_property("_NET_WM_STATE"),
                           "openbox to raise the window")
        self.assertEqual(s.frame_geometry(), wanted, "the window stays where the user put it")

    def test_dragging_the_corner_leaves_the_size(self):
        s = self.session
        left, top, width, height = self.shown()
        s.drag((left + width - 1, top + height - 1), (80, 60))
        # Openbox takes requests in order: once it has raised the window above the others it
        # has also handled the drag before.
        self.wmctrl_state("add,above")
        harness.wait_until(lambda: "_NET_WM_STATE_ABOVE" in s.window_property("_NET_WM_STATE"),
                           "openbox to handle the drag")
        harness.wait_for_value(lambda: s.frame_geometry()[2:], harness.OUTER_SIZE,
                               "the frame at its outer size after the drag", timeout=180)


class CommandLine(Scenario):
    start_in_set_up = False

    def test_toolkit_options_are_ignored(self):
        s = self.start(arguments=["-qwindowtitle", "HACKED", "-reverse", "-platform",
                                  "offscreen"])
        self.assertEqual(s.title(), harness.TITLE)
        s.click("input")
        s.type("on X")
        s.wait_for_page(markup("on X"))


class Closing(Scenario):
    def test_esc_closes_the_window_with_status_0(self):
        s = self.session
        s.click("input")
        s.key("Escape")
        self.assertEqual(s.exit_status(), 0)

    def test_sigterm_closes_the_window_with_status_0(self):
        s = self.session
        s.wait_for_page(narrow(harness.BLURB))
        os.kill(s.program.pid, signal.SIGTERM)
        self.assertEqual(s.exit_status(), 0)


def picture_path(session, name):
    """Where a screenshot that proves a scenario goes: the artefacts, else the session's folder."""
    return os.path.join(ARTEFACTS or session.folder, name)


class MemoryRunsOut(Scenario):
    """Memory that cannot be had: the running program may take 1 GB more address space than it
    uses (a limit set on it from outside, as ulimit -v sets one), and a large text pasted into the
    input box needs more. The run-time error box says so and stays, painted, until it is
    answered; then the program ends with -1."""
    ROOM = 1 << 30
    LINE = "ab cd 世界\n"

    def paste_lines(self, megabytes):
        s = self.session
        s.click("input")
        s.limit_address_space(self.ROOM)
        s.paste(self.LINE * (megabytes * 1000000 // len(self.LINE.encode())))
        return s.error_box(timeout=300)

    def expect_box_painted_and_staying(self, box, picture):
        s = self.session
        time.sleep(3)
        self.assertIsNone(s.program.poll(), "the program still waits for the box to be answered")
        self.assertIn(box, s.search_windows("--onlyvisible", "--name", "^错误$"))
        colours = s.window_picture(box, picture_path(s, picture))
        self.assertGreater(colours, 16, "the box is painted: its icon, its text and its button")

    def test_a_paste_of_104_mb_shows_the_error_box_until_ok(self):
        box = self.paste_lines(104)
        self.expect_box_painted_and_staying(box, "out-of-memory-box.png")
        self.session.answer(box)
        self.assertEqual(self.session.exit_status(), 255)

    def test_a_termination_signal_answers_the_error_box_as_ok_does(self):
        box = self.paste_lines(40)
        self.expect_box_painted_and_staying(box, "out-of-memory-box-40mb.png")
        os.kill(self.session.program.pid, signal.SIGTERM)
        self.assertEqual(self.session.exit_status(), 255)


class AddressSpace(Scenario):
    """A limit on the address space (ulimit -v) below what the web engine needs: the program
    says so in the run-time error box rather than start with a preview that stops for good."""
    start_in_set_up = False

    def refused_start(self, limit):
        return self.start(address_space=limit, main_window=False)

    def test_below_what_the_engine_needs_the_error_box_says_so_until_answered(self):
        for limit, answer in ((1 << 30, signal.SIGTERM), (4 << 30, signal.SIGINT),
                              (40 << 30, signal.SIGHUP), (40 << 30, None)):
            with self.subTest(limit=limit >> 20, answer=answer):
                s = self.refused_start(limit)
                box = s.error_box()
                colours = s.window_picture(
                    box, picture_path(s, f"address-space-box-{limit >> 30}gb.png"))
                self.assertGreater(colours, 16, "the box is painted")
                if answer is None:
                    s.answer(box)
                else:
                    os.kill(s.program.pid, answer)
                self.assertEqual(s.exit_status(), 255)
                s.close()
                self.assertIn(f"address-space limit ({limit >> 20} MB, ulimit -v)",
                              s.logs["program.log"])
                self.session = None

    def test_at_what_the_program_says_the_engine_needs_the_preview_shows_a_large_page(self):
        s = self.refused_start(1 << 30)
        s.error_box()
        os.kill(s.program.pid, signal.SIGTERM)
        s.exit_status()
        s.close()
        needed = re.search(r"below the (\d+) MB that the web engine needs",
                           s.logs["program.log"])
        self.assertIsNotNone(needed, s.logs["program.log"])
        s = self.start(address_space=int(needed.group(1)) << 20)
        s.wait_for_preview(normalised(harness.BLURB))
        text = "发光 glow text " * 300000 + "the-end"
        s.click("input")
        s.paste(text)
        harness.wait_until(lambda: "the-end" in (s.preview_text() or ""),
                           "the preview to show the 4 MB page", timeout=240)


if __name__ == "__main__":
    # A stopped run still ends its sessions (and their children die with it in any case).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    for name, value in (("VORLANTA_PROGRAM", PROGRAM), ("VORLANTA_MARKUP", MARKUP)):
        if not value or not os.access(value, os.X_OK):
            sys.exit(f"{name} must name the built executable")
    missing = harness.missing_tools()
    if missing:
        sys.exit(harness.missing_tools_line(missing))
    unittest.main(verbosity=2)
