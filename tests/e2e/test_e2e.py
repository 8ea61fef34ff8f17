# SPDX-License-Identifier: MIT
"""End-to-end scenarios: the built program in its own process on a real X server under openbox,
driven with real input events and read back by other programs.

Run with VORLANTA_PROGRAM (the built vorlanta), VORLANTA_MARKUP (the built vorlanta-markup),
VORLANTA_CONTROL_PLACES (the built e2e_control_places) and VORLANTA_E2E_ARTEFACTS (a folder for
the screenshot) in the environment; arguments are unittest's, or --list for the scenarios' names.
A new scenario is a test method named with @scenario("its_name"), which ctest then runs as
e2e.its_name; it opens a Session, acts through its click/type/key/paste, and waits on its
readers."""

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
import compositors  # noqa: E402
import harness  # noqa: E402
from harness import Session, normalised  # noqa: E402

PROGRAM = os.environ.get("VORLANTA_PROGRAM", "")
MARKUP = os.environ.get("VORLANTA_MARKUP", "")
ARTEFACTS = os.environ.get("VORLANTA_E2E_ARTEFACTS", "")
HOME_PAGE = os.environ.get("VORLANTA_HOME_PAGE", "")


def scenario(name):
    """Names the scenario for ctest, which runs it as e2e.<name>; every test here has one."""
    def named(test):
        test.scenario_name = name
        return test
    return named


def scenario_listing():
    """Every scenario as ctest gets it: "name|Class.test" a line (tests/e2e/CMakeLists.txt
    reads it when the build is configured)."""
    def tests(suite):
        for item in suite:
            yield from tests(item) if isinstance(item, unittest.TestSuite) else [item]
    names = {}
    for test in tests(unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__])):
        method = test._testMethodName
        name = getattr(getattr(test, method), "scenario_name", None)
        if name is None:
            sys.exit(f"{test.id()} has no @scenario name")
        if name in names:
            sys.exit(f"{test.id()} and {names[name]} are both named {name}")
        names[name] = f"{type(test).__name__}.{method}"
    return "".join(f"{name}|{test}\n" for name, test in names.items())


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
        s.click("copy-button")
        return s.clipboard_text()


class Start(Scenario):
    @scenario("start")
    def test_titled_with_the_blurb_in_page_and_preview(self):
        s = self.session
        self.assertEqual(s.title(), "Vorlanta v1.01")
        s.wait_for_page(narrow(harness.BLURB))
        s.wait_for_preview(normalised(harness.BLURB))


class Geometry(Scenario):
    @scenario("window_geometry")
    def test_window_centred_with_its_outer_size(self):
        s = self.session
        width, height = harness.OUTER_SIZE
        expected = ((harness.SCREEN[0] - width) // 2, (harness.SCREEN[1] - height) // 2,
                    width, height)
        harness.wait_for_value(s.frame_geometry, expected,
                               "the framed window centred with its outer size")


class Typing(Scenario):
    @scenario("typing_two_lines")
    def test_two_lines_with_spaces_reach_page_and_preview(self):
        s = self.session
        s.click("input-box")
        s.type("Glow text\nsecond line")
        s.wait_for_page(b'<TABLE style="FILTER: glow(color=65280, strength=1)" width=287>'
                        b"Glow&nbsp;text</P>second&nbsp;line<TBODY></TBODY></TABLE>")
        self.assertEqual(s.page_bytes(), markup("Glow text\nsecond line"))
        s.wait_for_preview("Glow text second line")
        if ARTEFACTS:
            s.screenshot(os.path.join(ARTEFACTS, "window.png"))

    @scenario("clipboard_paste")
    def test_chinese_mixed_with_latin_pasted_from_the_clipboard(self):
        s = self.session
        text = "发光 Glow ©€ <b>粗</b>\n第二行 😀 𠀀"
        s.click("input-box")
        s.paste(text)
        s.wait_for_page(markup(text))
        s.wait_for_preview("发光 Glow ©€ 粗 第二行 😀 𠀀")

    @scenario("strength_box")
    def test_strength_box_takes_two_bytes_into_every_strength(self):
        s = self.session
        s.click("strength-box")
        s.key("ctrl+a")
        s.type("123")
        s.wait_for_page(markup("", "--strength", "12"))


class AutoPreviewOff(Scenario):
    @scenario("auto_preview_off")
    def test_typing_leaves_the_page_until_the_preview_button(self):
        s = self.session
        s.wait_for_page(narrow(harness.BLURB))
        s.click("auto-preview")
        writes = s.page_writes()
        s.click("input-box")
        s.type("no preview yet")
        s.click("preview-button")  # handled after the keys that came before it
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

    @scenario("palette_keyboard")
    def test_colours_chosen_by_keyboard_reach_page_and_preview(self):
        s = self.session
        text = "Glow (red), then blue!"
        s.click("input-box")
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

    @scenario("palette_place")
    def test_palette_opens_below_the_pickers_lower_left_corner(self):
        s = self.session
        harness.wait_for_value(lambda: s.frame_geometry()[2:], harness.OUTER_SIZE,
                               "the window at its outer size")
        s.click("input-box")
        s.key("Tab")
        palette = self.open_palette("space")[0]
        left, top, _, _ = s.client_geometry()
        picker_left, picker_top, _, picker_height = harness.control_place("colour-picker")
        harness.wait_for_value(lambda: s.window_geometry(palette)[:2],
                               (left + picker_left, top + picker_top + picker_height),
                               "the palette's top-left corner")

    @scenario("palette_esc")
    def test_esc_closes_only_the_palette(self):
        s = self.session
        s.click("input-box")
        s.key("Tab")
        self.open_palette("space")
        s.key("Right", "Escape")  # a highlight moved, then cancelled: the colour stays
        self.wait_closed("the palette to close on Esc")
        self.assertIsNone(s.program.poll(), "the program still runs")
        self.assertTrue(s.window_exists(), "the window is still there")
        s.click("input-box")
        s.type("still here")
        s.wait_for_page(markup("still here"))
        self.assertIsNone(s.program.poll())


class Clipboard(Scenario):
    @scenario("copy_code")
    def test_copy_code_gives_other_programs_the_code_box_text(self):
        s = self.session
        s.wait_for_page(narrow(harness.BLURB))
        harness.wait_for_value(self.copy_code, harness.BLURB.replace("\r\n", "\n").encode(),
                               "the blurb on the clipboard, its line breaks as LF")
        self.assertNotIn("text/html", s.clipboard_targets())
        harness.wait_until(lambda: [window for window in s.popups() if "TOOLTIP" in
                                    s.window_property("_NET_WM_WINDOW_TYPE", window)],
                           "the copy's note beside the button")

        text = "发光 Glow ©€ <b>粗</b>\n第二行 😀 𠀀"
        s.click("input-box")
        s.paste(text)
        s.wait_for_page(markup(text))
        harness.wait_for_value(self.copy_code, markup_utf8(text),
                               "the markup on the clipboard as UTF-8")
        self.assertNotIn("text/html", s.clipboard_targets())

        s.click("clear-button")
        s.wait_for_page(markup(""))
        harness.wait_for_value(self.copy_code, markup_utf8(""),
                               "the empty frame on the clipboard")


# A program that records the descriptors it was started with (number and target, one a line) in
# the file RECORDS/NAME.fds, then runs as the program of that name that the system has, with the
# same arguments and the same standard streams where there is one; it sleeps instead where SLEEP
# is true.
FILE_RECORDER = """#!/usr/bin/env python3
import os, sys, time
own = "/proc/%d/fd" % os.getpid()
lines = []
for entry in sorted(os.listdir(own), key=int):
    try:
        target = os.readlink(os.path.join(own, entry))
    except OSError:
        continue
    if target != own:
        lines.append("%s %s" % (entry, target))
name = os.path.basename(sys.argv[0])
with open(os.path.join(RECORDS, name + ".fds.part"), "w") as out:
    out.write("\\n".join(lines) + "\\n")
os.rename(os.path.join(RECORDS, name + ".fds.part"), os.path.join(RECORDS, name + ".fds"))
if SLEEP:
    time.sleep(100000)
if os.path.exists(os.path.join(REAL, name)):
    os.execv(os.path.join(REAL, name), [name] + sys.argv[1:])
"""


def file_recorder(records, real="/usr/bin", sleep=False):
    return (FILE_RECORDER.replace("RECORDS", repr(records)).replace("REAL", repr(real))
            .replace("SLEEP", repr(sleep)))


def recorded_files(records, name):
    """The descriptors a recording stand-in was started with: {number: target}."""
    path = os.path.join(records, name + ".fds")
    harness.wait_until(lambda: os.path.exists(path), f"{name} to be started")
    with open(path, encoding="utf-8") as lines:
        return dict(line.split(" ", 1) for line in lines.read().splitlines() if line)


class Records:
    """A folder for what stand-ins record."""

    def make_records(self):
        self.records = tempfile.mkdtemp(prefix="vorlanta-e2e-records-")
        self.addCleanup(shutil.rmtree, self.records, True)
        return self.records

    def assert_inherits_standard_streams_alone(self, name, input_kind):
        """The stand-in `name` was started with standard input from `input_kind` ("pipe" or
        "/dev/null"), standard output and error on /dev/null, and no other descriptor."""
        files = recorded_files(self.records, name)
        self.assertEqual(sorted(files), ["0", "1", "2"], f"{name}'s descriptors: {files}")
        self.assertTrue(files["0"].startswith("pipe:" if input_kind == "pipe" else "/dev/null"),
                        files)
        self.assertEqual((files["1"], files["2"]), ("/dev/null", "/dev/null"), files)


class ClipboardAfterExit(Scenario, Records):
    """The copied code is still there for other programs once Vorlanta has closed, in plain text
    with LF line breaks, and nothing of the program's is left but the keeper."""

    start_in_set_up = False
    TEXT = "发光 Glow ©€\n第二行 <b>粗</b> end"
    KEEPER = ["xclip", "-selection", "clipboard", "-in"]
    COPIED = TEXT.encode()  # the code box has CR LF; the clipboard has this platform's LF

    def copy_and_close(self):
        """Pastes the text into the code box in place of its code, copies it and closes."""
        s = self.session
        s.click("code-box")
        s.key("ctrl+a")
        s.paste(self.TEXT)
        harness.wait_for_value(self.copy_code, self.COPIED,
                               "step 1, the copy: the code box's text on the clipboard")
        s.key("Escape")
        self.assertEqual(s.exit_status(), 0, "step 2, the close: the exit status")

    def assert_nothing_said_and_no_engine_left(self):
        s = self.session
        harness.wait_until(lambda: not s.left_behind("QtWebEngineProcess"),
                           "no web engine process left once the program has closed")
        self.assertEqual(harness.said_by_program(os.path.join(s.folder, "program.log")), "",
                         "the program said nothing on the terminal")

    @scenario("clipboard_kept_without_manager")
    def test_without_a_clipboard_manager_a_keeper_serves_it_until_another_program_copies(self):
        records = self.make_records()
        s = self.start(stand_ins={"xclip": file_recorder(records)})
        self.copy_and_close()
        self.assertEqual(s.clipboard_text(), self.COPIED, "step 3: the keeper serves the copy")
        self.assertEqual(len(s.processes_on_display(self.KEEPER)), 1, "step 3: one keeper")
        self.assert_inherits_standard_streams_alone("xclip", "pipe")
        self.assert_nothing_said_and_no_engine_left()
        s.set_clipboard("another program's text")
        harness.wait_until(lambda: not s.processes_on_display(self.KEEPER),
                           "step 4: the keeper to end once another program owns the clipboard")
        self.assertEqual(s.clipboard_text(), "another program's text".encode())

    @scenario("clipboard_keeper_outside_path")
    def test_a_keeper_outside_the_path_is_found_where_its_package_puts_it(self):
        path = os.pathsep.join(folder for folder in os.environ.get("PATH", "").split(os.pathsep)
                               if folder and not os.path.exists(os.path.join(folder, "xclip")))
        s = self.start(path=path)
        self.copy_and_close()
        self.assertEqual(s.clipboard_text(), self.COPIED, "step 3: the keeper serves the copy")
        keepers = s.processes_on_display(self.KEEPER)
        self.assertEqual(len(keepers), 1, "step 3: one keeper")
        with open(f"/proc/{keepers[0]}/cmdline", "rb") as cmdline:
            self.assertEqual(cmdline.read().split(b"\0")[0], b"/usr/bin/xclip",
                             "step 3: the keeper from /usr/bin")

    @scenario("clipboard_keeper_never_serves")
    def test_a_keeper_that_never_serves_does_not_hold_the_end(self):
        records = self.make_records()
        s = self.start(stand_ins={"xclip": file_recorder(records, sleep=True)})
        self.copy_and_close()  # it ends, and with 0, however long the keeper sleeps
        self.assert_inherits_standard_streams_alone("xclip", "pipe")
        self.assert_nothing_said_and_no_engine_left()

    @scenario("clipboard_kept_by_manager")
    def test_a_clipboard_manager_takes_it_over(self):
        s = self.start()
        manager = s.start_beside(["xfce4-clipman"], "clipman.log")
        harness.wait_until(lambda: subprocess.run(
            ["xdotool", "search", "--pid", str(manager.pid), "--name", ""], env=s.env,
            capture_output=True, timeout=60).stdout.strip(),
            "step 0: the clipboard manager's window")
        self.copy_and_close()
        # The manager keeps it where it says so in time; else the keeper does: either way
        # another program reads the copy, and the end neither waited for the manager's answer
        # nor said anything about it.
        harness.wait_for_value(s.clipboard_text, self.COPIED,
                               "step 3: the copy on the clipboard after the end")
        self.assert_nothing_said_and_no_engine_left()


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
        s.click("code-box", button=3)
        harness.wait_until(self.menus, "the code box's context menu to open")
        s.key("m")
        harness.wait_until(lambda: not self.menus(), "the context menu to close")

    @scenario("modern_form_in_browsers")
    def test_the_copied_modern_code_glows_in_real_browsers_and_the_classic_one_does_not(self):
        s = self.session
        text = "发光 Glow ©€\n第二行 <b>粗</b>"
        s.click("input-box")
        s.paste(text)
        s.click("strength-box")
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
    @scenario("clear_auto_preview_off")
    def test_clear_leaves_the_page_until_the_preview_button(self):
        s = self.session
        text = "cleared later"
        s.click("input-box")
        s.type(text)
        s.wait_for_page(markup(text))
        s.click("auto-preview")
        # The copy is handled after the click before it, and after the page was closed.
        harness.wait_for_value(self.copy_code, markup_utf8(text), "the markup copied")
        writes = s.page_writes()
        s.click("clear-button")
        harness.wait_for_value(self.copy_code, markup_utf8(""), "the cleared code copied")
        self.assertEqual(writes.count(), 0, "clearing wrote no page")
        self.assertEqual(s.page_bytes(), markup(text))
        s.click("preview-button")
        s.wait_for_page(markup(""))
        self.assertEqual(writes.count(), 1, "only the button wrote the page")
        writes.close()
        s.wait_for_preview("")


class HomePage(Scenario, Records):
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

    @scenario("home_page_explorer")
    def test_the_home_page_goes_to_explorer_as_one_argument(self):
        s = self.start(stand_ins={"explorer": self.stand_in(), "xdg-open": self.stand_in()})
        s.click("home-page-button")
        self.assertEqual(self.record("explorer"), f"[{HOME_PAGE}]\n")
        self.assertFalse(os.path.exists(os.path.join(self.records, "xdg-open")))

    @scenario("home_page_inherits_nothing")
    def test_the_home_page_program_inherits_none_of_the_windows_files(self):
        self.records = self.make_records()
        self.start(stand_ins={"explorer": file_recorder(self.records, sleep=True)})
        self.session.click("home-page-button")
        self.assert_inherits_standard_streams_alone("explorer", "/dev/null")

    @scenario("home_page_url_opener")
    def test_without_explorer_the_url_opener_gets_the_address(self):
        if shutil.which("explorer"):
            self.skipTest(f"this machine has a program named explorer: {shutil.which('explorer')}")
        s = self.start(stand_ins={"xdg-open": self.stand_in()})
        s.click("home-page-button")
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

    @scenario("maximise")
    def test_maximise_fills_the_screen(self):
        s = self.session
        actions = s.window_property("_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_MAXIMIZE_HORZ", actions)
        self.assertIn("_NET_WM_ACTION_MAXIMIZE_VERT", actions)
        self.maximise()

    @scenario("restore_after_maximise")
    def test_restore_after_maximise_brings_back_size_and_place(self):
        s = self.session
        before = self.maximise()
        self.wmctrl_state("remove,maximized_vert,maximized_horz")
        harness.wait_for_value(s.frame_geometry, before, "the frame back at its size and place")

    @scenario("user_move")
    def test_a_move_by_the_user_stays(self):
        s = self.session
        left, top, width, height = self.shown()
        wanted = (left - 120, top - 90, width, height)
        s.x(["xdotool", "windowmove", str(s.window), str(wanted[0]), str(wanted[1])])
        harness.wait_for_value(s.frame_geometry, wanted, "the frame at the place it was moved to")
        # The program has seen the move once it has handled a key typed after it, and openbox
        # has carried out whatever the program asked for by then once it has raised the window.
        s.click("input-box")
        s.type("m")
        s.wait_for_page(markup("m"))
        self.wmctrl_state("add,above")
        harness.wait_until(lambda: "_NET_WM_STATE_ABOVE" in s.window_property("_NET_WM_STATE"),
                           "openbox to raise the window")
        self.assertEqual(s.frame_geometry(), wanted, "the window stays where the user put it")

    @scenario("corner_drag")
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

    @scenario("toolkit_options")
    def test_toolkit_options_are_ignored(self):
        s = self.start(arguments=["-qwindowtitle", "HACKED", "-reverse", "-platform",
                                  "offscreen"])
        self.assertEqual(s.title(), harness.TITLE)
        s.click("input-box")
        s.type("on X")
        s.wait_for_page(markup("on X"))


class Closing(Scenario):
    @scenario("esc_closes")
    def test_esc_closes_the_window_with_status_0(self):
        s = self.session
        s.click("input-box")
        s.key("Escape")
        self.assertEqual(s.exit_status(), 0)

    @scenario("sigterm_closes")
    def test_sigterm_closes_the_window_with_status_0(self):
        s = self.session
        s.wait_for_page(narrow(harness.BLURB))
        os.kill(s.program.pid, signal.SIGTERM)
        self.assertEqual(s.exit_status(), 0)


class OnCompositor(unittest.TestCase):
    """A scenario on a headless Wayland compositor of its own; skipped, saying why, where that
    compositor cannot run."""

    def setUp(self):
        self.ended = []
        self.addCleanup(lambda: [end() for end in self.ended[::-1]])

    def session(self, make):
        """The session or compositor that `make` starts, ended with the test; a compositor that
        cannot run here skips the scenario."""
        try:
            made = make()
        except compositors.CompositorMissing as why:
            self.skipTest(f"no headless compositor here: {why}")
        self.ended.append(lambda: self.end(made))
        return made

    def end(self, made):
        made.close()
        failed = any(error for test, error in
                     (self._outcome.result.errors + self._outcome.result.failures)
                     if test is self)
        for name, log in (getattr(made, "logs", None) or {}).items():
            if failed:
                print(f"--- {name} ---\n{log}", file=sys.stderr)

    def assert_said_nothing(self, session):
        self.assertEqual(harness.said_by_program(os.path.join(session.folder, "program.log")),
                         "", "the program said nothing on the terminal")


# Tab from the control that has the focus at start (the preview) and from the input box.
TABS_FROM_PREVIEW_TO_COPY = 8
TABS_FROM_INPUT_TO_COPY = 7


class Wayland(OnCompositor):
    """The program natively on Wayland (sway, headless): typed at with a virtual keyboard, read
    back with the compositor's own tools."""

    def start(self, **options):
        return self.session(lambda: compositors.SwaySession(PROGRAM, **options))

    @scenario("wayland_typing")
    def test_typed_chinese_and_latin_reach_page_and_preview_in_the_designed_size(self):
        s = self.start()
        harness.wait_for_value(s.client_size, (362, 451), "step 1: the window's client area")
        self.assertEqual(s.window()["shell"], "xdg_shell", "step 1: a Wayland window itself")
        text = "发光 Glow ©€ 𠀋\n第二行 <b>粗</b> end!"
        s.key("Tab")  # from the preview to the input box
        s.type(text)
        s.wait_for_page(markup(text))
        s.wait_for_preview("发光 Glow ©€ 𠀋 第二行 粗 end!")
        if ARTEFACTS:
            s.screenshot(os.path.join(ARTEFACTS, "wayland-window.png"))
        s.key("Escape")
        self.assertEqual(s.exit_status(), 0, "step 5: the close")
        self.assert_said_nothing(s)

    @scenario("wayland_clipboard_after_exit")
    def test_the_copy_stays_after_the_end_with_lf_line_breaks_until_another_program_copies(self):
        s = self.start()
        s.wait_for_page(narrow(harness.BLURB))
        s.key(*["Tab"] * TABS_FROM_PREVIEW_TO_COPY, "space")
        blurb = harness.BLURB.replace("\r\n", "\n").encode()
        harness.wait_for_value(s.clipboard_text, blurb, "step 1: the blurb copied, with LF")
        text = "发光 Glow ©€\n第二行 <b>粗</b>"
        s.key(*["shift+Tab"] * TABS_FROM_INPUT_TO_COPY)  # back to the input box
        s.type(text)
        s.wait_for_page(markup(text))
        s.key(*["Tab"] * TABS_FROM_INPUT_TO_COPY, "space")
        harness.wait_for_value(s.clipboard_text, markup_utf8(text), "step 2: the markup copied")
        s.key("Escape")
        self.assertEqual(s.exit_status(), 0, "step 3: the close")
        self.assertEqual(s.clipboard_text(), markup_utf8(text), "step 4: the copy after the end")
        harness.wait_until(lambda: not s.left_behind(compositors.ENGINE),
                           "step 5: no web engine process left")
        self.assertEqual(len(s.left_behind("wl-copy")), 1, "step 5: the keeper alone is left")
        self.assert_said_nothing(s)
        s.set_clipboard("another program's text")
        harness.wait_until(lambda: not s.left_behind("wl-copy"),
                           "step 6: the keeper to end once another program copies")
        self.assertEqual(s.clipboard_text(), b"another program's text")


class WaylandThroughXWayland(OnCompositor):
    """The program on sway's XWayland, in a Wayland session: the Wayland clipboard is the one that
    counts, and the X window manager's CLIPBOARD_MANAGER, which keeps nothing, is not trusted."""

    @scenario("wayland_session_through_xwayland")
    def test_the_copy_stays_on_the_wayland_clipboard_after_the_end(self):
        s = self.session(lambda: compositors.SwaySession(
            PROGRAM, env={"QT_QPA_PLATFORM": "xcb"}, xwayland=True))
        self.assertEqual(s.window()["shell"], "xwayland", "step 1: the window on XWayland")
        s.wait_for_page(narrow(harness.BLURB))
        s.key(*["Tab"] * TABS_FROM_PREVIEW_TO_COPY, "space")
        blurb = harness.BLURB.replace("\r\n", "\n").encode()
        harness.wait_for_value(s.clipboard_text, blurb, "step 2: the blurb copied, with LF")
        s.key("Escape")
        self.assertEqual(s.exit_status(), 0, "step 3: the close")
        self.assertEqual(s.clipboard_text(), blurb, "step 4: the copy after the end")
        self.assertEqual(len(s.left_behind("wl-copy")), 1, "step 4: wl-copy keeps it")
        harness.wait_until(lambda: not s.left_behind(compositors.ENGINE),
                           "step 5: no web engine process left")
        self.assert_said_nothing(s)


class XWayland(OnCompositor):
    """The program through XWayland (weston, headless)."""

    def start_on(self, weston, env, wrap=()):
        """The program on weston's display with the variables `env`; its process and the folder
        it runs from."""
        folder = tempfile.mkdtemp(prefix="vorlanta-e2e-xwayland-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copy2(PROGRAM, folder)
        base = {key: value for key, value in os.environ.items()
                if key not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM")}
        base.update({"XDG_RUNTIME_DIR": folder, "VORLANTA_E2E_SESSION": folder})
        base.update(env)
        log = open(os.path.join(folder, "program.log"), "wb")
        self.addCleanup(log.close)
        program = subprocess.Popen([*wrap, os.path.join(folder, "vorlanta")], cwd="/", env=base,
                                   stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                   start_new_session=True, preexec_fn=harness._die_with_parent)

        def end():
            if program.poll() is None:
                program.kill()
                program.wait()
        self.addCleanup(end)
        self.folder = folder
        return program

    def x_window(self, weston, program):
        def shown():
            if program.poll() is not None:
                raise AssertionError(f"the program ended with status {program.returncode}")
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                    str(program.pid), "--name", f"^{harness.TITLE}$"],
                                   env={**os.environ, "DISPLAY": weston.display},
                                   capture_output=True, timeout=60).stdout.split()
            return int(found[0]) if found else None
        return harness.wait_until(shown, "the window on weston's X server",
                                  timeout=harness.START_TIMEOUT)

    def client_size(self, weston, window):
        info = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True,
                              env={**os.environ, "DISPLAY": weston.display}, check=True,
                              timeout=60).stdout
        values = dict(line.strip().partition(":")[::2] for line in info.splitlines()
                      if ":" in line)
        return int(values["Width"]), int(values["Height"])

    def said(self):
        return harness.said_by_program(os.path.join(self.folder, "program.log"))

    @scenario("xwayland_client_area")
    def test_the_client_area_has_its_designed_size_under_westons_window_manager(self):
        weston = self.session(compositors.Weston)
        program = self.start_on(weston, {"DISPLAY": weston.display})
        window = self.x_window(weston, program)
        harness.wait_for_value(lambda: self.client_size(weston, window), (362, 451),
                               "the client area on weston's X server")
        os.kill(program.pid, signal.SIGTERM)
        self.assertEqual(program.wait(timeout=harness.DEFAULT_TIMEOUT), 0)
        self.assertEqual(self.said(), "")

    @scenario("xwayland_without_wayland_platform")
    def test_without_the_toolkits_wayland_platform_it_runs_through_xwayland_or_says_why(self):
        weston = self.session(compositors.Weston)
        cases = [
            ("a Wayland session with XWayland", {"DISPLAY": weston.display}, True),
            ("Wayland asked for, with XWayland",
             {"DISPLAY": weston.display, "QT_QPA_PLATFORM": "wayland"}, True),
            ("Wayland alone", {}, False),
        ]
        for name, env, shown in cases:
            with self.subTest(name):
                records = tempfile.mkdtemp(prefix="vorlanta-e2e-platforms-")
                self.addCleanup(shutil.rmtree, records, True)
                try:
                    wrap = compositors.hidden_wayland_platform(records)
                except compositors.CompositorMissing as why:
                    self.skipTest(str(why))
                program = self.start_on(weston, {"WAYLAND_DISPLAY": weston.wayland_display,
                                                 **env}, wrap)
                if shown:
                    self.x_window(weston, program)
                    os.kill(program.pid, signal.SIGTERM)
                    self.assertEqual(program.wait(timeout=harness.DEFAULT_TIMEOUT), 0)
                    self.assertEqual(self.said(), "")
                else:
                    self.assertEqual(program.wait(timeout=harness.DEFAULT_TIMEOUT), 255)
                    self.assertEqual(
                        self.said(), "vorlanta: no display could be opened: the toolkit's "
                        "Wayland platform is not installed (Debian package qt6-wayland), and "
                        "DISPLAY is not set")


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
        s.click("input-box")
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

    @scenario("out_of_memory_paste")
    def test_a_paste_of_104_mb_shows_the_error_box_until_ok(self):
        box = self.paste_lines(104)
        self.expect_box_painted_and_staying(box, "out-of-memory-box.png")
        self.session.answer(box)
        self.assertEqual(self.session.exit_status(), 255)

    @scenario("out_of_memory_signal")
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

    @scenario("address_space_refused")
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

    @scenario("address_space_enough")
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
        s.click("input-box")
        s.paste(text)
        harness.wait_until(lambda: "the-end" in (s.preview_text() or ""),
                           "the preview to show the 4 MB page", timeout=240)


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        sys.stdout.write(scenario_listing())
        sys.exit(0)
    # A stopped run still ends its sessions (and their children die with it in any case).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    for name, value in (("VORLANTA_PROGRAM", PROGRAM), ("VORLANTA_MARKUP", MARKUP),
                        ("VORLANTA_CONTROL_PLACES", harness.CONTROL_PLACES)):
        if not value or not os.access(value, os.X_OK):
            sys.exit(f"{name} must name the built executable")
    missing = harness.missing_tools()
    if missing:
        sys.exit(harness.missing_tools_line(missing))
    outcome = unittest.main(verbosity=2, exit=False).result
    if not outcome.wasSuccessful():
        sys.exit(1)
    # A scenario skipped as a whole (no compositor here) is one that ctest counts as skipped.
    sys.exit(77 if outcome.skipped and outcome.testsRun == len(outcome.skipped) else 0)
