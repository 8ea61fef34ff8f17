# SPDX-License-Identifier: MIT
"""Headless Wayland compositors for the end-to-end scenarios, each in a folder of its own:

- SwaySession: sway's headless backend with the pixman renderer, the program on it natively,
  driven with wtype (a virtual keyboard) and read back with wl-paste, grim, swaymsg and the web
  engine's debugging port;
- Weston: weston's headless backend with XWayland, for the program on its X server.

Both choose socket names of their own (a runtime folder per session), so sessions that other
tests run at the same time on this machine never meet. Sway refuses to run as the superuser: run
as root, it runs as the unprivileged user nobody in a folder that user owns, and the programs of
the test reach its socket by its path. CompositorMissing says why a compositor cannot run here."""

import glob
import json
import os
import pwd
import re
import shutil
import signal
import subprocess
import tempfile

import cdp
import harness
from harness import processes_marked, wait_until

# The programs the Wayland scenarios run, with the Debian package of each.
TOOLS = {
    "sway": "sway",
    "swaymsg": "sway",
    "wtype": "wtype",
    "wl-paste": "wl-clipboard",
    "wl-copy": "wl-clipboard",
    "grim": "grim",
    "weston": "weston",
    "Xwayland": "xwayland",
}
OUTPUT_SIZE = (1024, 768)
ENGINE = "QtWebEngineProcess"


class CompositorMissing(Exception):
    """A compositor that cannot be had on this machine: the scenario is skipped, saying why."""


def require(*tools):
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        packages = sorted({TOOLS[tool] for tool in missing})
        raise CompositorMissing(f"missing {', '.join(missing)} (Debian {', '.join(packages)})")


def _read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as log:
            return log.read()
    except OSError:
        return ""


class _Processes:
    """What a session starts, each in a session of its own and killed with the test."""

    def __init__(self, folder):
        self.folder = folder
        self.started = []

    def start(self, command, log, **kwargs):
        fd = os.open(os.path.join(self.folder, log), os.O_WRONLY | os.O_CREAT | os.O_TRUNC,
                     0o644)
        try:
            process = subprocess.Popen(command, stdout=kwargs.pop("stdout", fd), stderr=fd,
                                       stdin=kwargs.pop("stdin", subprocess.DEVNULL),
                                       start_new_session=True,
                                       preexec_fn=harness._die_with_parent, **kwargs)
        finally:
            os.close(fd)
        self.started.append(process)
        return process

    def end(self):
        for process in self.started[::-1]:
            if process.poll() is not None:
                continue
            try:
                os.killpg(process.pid, signal.SIGTERM)
                process.wait(timeout=20)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                process.wait()


def _unprivileged():
    """The words that run a command as nobody, for the superuser; none for anyone else."""
    if os.geteuid() != 0:
        return [], None
    user = pwd.getpwnam("nobody")
    return (["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}", "--clear-groups"],
            user)


class SwaySession:
    """The program natively on a headless sway of its own.

    env: variables for the program beyond the session's own (a QT_QPA_PLATFORM, say).
    stand_ins: programs put first on the program's PATH, as {name: script text}.
    wrap: words put before the program's command (to start it in a namespace of its own)."""

    def __init__(self, program, env=None, stand_ins=None, wrap=(), wait_for_window=True,
                 xwayland=False):
        require("sway", "swaymsg", "wtype", "wl-paste", "grim", *(["Xwayland"] * xwayland))
        self.xwayland = xwayland
        self.folder = tempfile.mkdtemp(prefix="vorlanta-e2e-sway-")
        os.chmod(self.folder, 0o711)  # the compositor's user passes through to its own folder
        self.processes = _Processes(self.folder)
        self.program = None
        self.logs = {}
        try:
            self._start_sway()
            self._start_keyboard()
            self._start_program(program, env or {}, stand_ins or {}, list(wrap))
            if wait_for_window:
                self.wait_for_window()
        except BaseException:
            self.close()
            raise

    # Start and end -----------------------------------------------------------------------

    def _start_sway(self):
        self.sway_folder = os.path.join(self.folder, "sway")
        os.makedirs(self.sway_folder, mode=0o700)
        prefix, user = _unprivileged()
        if user is not None:
            os.chown(self.sway_folder, user.pw_uid, user.pw_gid)
        config = os.path.join(self.folder, "sway.config")
        display_file = os.path.join(self.sway_folder, "x-display")
        with open(config, "w", encoding="utf-8") as out:
            out.write(f"output HEADLESS-1 resolution {OUTPUT_SIZE[0]}x{OUTPUT_SIZE[1]}\n")
            if self.xwayland:
                out.write("xwayland enable\n"
                          f"exec sh -c 'echo $DISPLAY > {display_file}.part && "
                          f"mv {display_file}.part {display_file}'\n")
            else:
                out.write("xwayland disable\n")
        os.chmod(config, 0o644)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.sway_folder,
               "XDG_RUNTIME_DIR": self.sway_folder, "WLR_BACKENDS": "headless",
               "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1"}
        sway = self.processes.start([*prefix, "sway", "-c", config], "sway.log", env=env)

        def sockets():
            if sway.poll() is not None:
                raise CompositorMissing(f"sway ended with status {sway.returncode}: "
                                        f"{_read(os.path.join(self.folder, 'sway.log'))[-600:]}")
            names = os.listdir(self.sway_folder)
            display = [name for name in names if re.fullmatch(r"wayland-\d+", name)]
            ipc = [name for name in names if name.startswith("sway-ipc.")]
            return (display[0], ipc[0]) if display and ipc else None
        display, ipc = wait_until(sockets, "sway's sockets", timeout=60)
        self.x_display = None
        if self.xwayland:
            self.x_display = wait_until(lambda: os.path.exists(display_file) and
                                        _read(display_file).strip(), "sway's X display",
                                        timeout=60)
        self.wayland_display = os.path.join(self.sway_folder, display)
        self.ipc = os.path.join(self.sway_folder, ipc)
        # The program and the tools of the test: the display by its path, and a runtime folder
        # of their own, which only its owner may enter.
        runtime = os.path.join(self.folder, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.tools_env = {key: value for key, value in os.environ.items()
                          if key not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")}
        self.tools_env.update({"WAYLAND_DISPLAY": self.wayland_display,
                               "XDG_RUNTIME_DIR": runtime})
        wait_until(lambda: self.tree() is not None, "sway to answer on its IPC socket")

    def _start_keyboard(self):
        """A virtual keyboard that stays while the session runs: the program's window is told of
        the seat's keyboard once, before the first key, and keeps it for the keys that follow."""
        self.processes.start(["wtype", "-s", "86400000", "-k", "Shift_L"], "keyboard.log",
                             env=self.tools_env)

    def _start_program(self, program, env, stand_ins, wrap):
        self.program_path = os.path.join(self.folder, "vorlanta")
        shutil.copy2(program, self.program_path)
        stand_in_folder = os.path.join(self.folder, "stand-ins")
        os.makedirs(stand_in_folder)
        for name, script in stand_ins.items():
            path = os.path.join(stand_in_folder, name)
            with open(path, "w", encoding="utf-8") as stand_in:
                stand_in.write(script)
            os.chmod(path, 0o755)
        self._port_holder = harness.reserved_port()
        self.debugging_port = self._port_holder.getsockname()[1]
        self.env = dict(self.tools_env)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.update({
            "PATH": stand_in_folder + os.pathsep + self.env.get("PATH", ""),
            "XDG_CONFIG_HOME": os.path.join(self.folder, "config"),
            "QTWEBENGINE_REMOTE_DEBUGGING": f"127.0.0.1:{self.debugging_port}",
            "VORLANTA_E2E_SESSION": self.folder,
        })
        if self.x_display:
            self.env["DISPLAY"] = self.x_display
        self.env.update(env)
        prefix = []
        if self.xwayland:
            # Sway's X server lets in the compositor's user alone: the program runs as that user,
            # in folders of its own.
            prefix, user = _unprivileged()
            if user is not None:
                for folder in (self.folder, os.path.join(self.folder, "runtime")):
                    os.chown(folder, user.pw_uid, user.pw_gid)
                self.env["HOME"] = self.folder
        self.program = self.processes.start([*prefix, *wrap, self.program_path], "program.log",
                                            cwd="/", env=self.env)

    def wait_for_window(self):
        def shown():
            if self.program.poll() is not None:
                raise AssertionError(f"the program ended with status {self.program.returncode}")
            return self.window()
        wait_until(shown, f"the window \"{harness.TITLE}\" in sway's tree",
                   timeout=harness.START_TIMEOUT)

    def close(self):
        if self.program is not None and self.program.poll() is None:
            try:
                os.killpg(self.program.pid, signal.SIGTERM)
                self.program.wait(timeout=20)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                os.killpg(self.program.pid, signal.SIGKILL)
                self.program.wait()
        for keeper in processes_marked(self.folder):
            try:
                os.kill(keeper, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.processes.end()
        if getattr(self, "_port_holder", None) is not None:
            self._port_holder.close()
        for name in ("program.log", "sway.log"):
            self.logs[name] = _read(os.path.join(self.folder, name))
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # The compositor ----------------------------------------------------------------------

    def tree(self):
        """Sway's tree of outputs and windows, as swaymsg gives it; None while it does not
        answer."""
        done = subprocess.run(["swaymsg", "-s", self.ipc, "-t", "get_tree", "-r"],
                              env=self.tools_env, capture_output=True, timeout=60)
        return json.loads(done.stdout) if done.returncode == 0 else None

    def window(self):
        """The program's window in sway's tree; None while there is none."""
        def walk(node):
            if node.get("name") == harness.TITLE and node.get("pid") == self.program.pid:
                return node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                found = walk(child)
                if found:
                    return found
            return None
        tree = self.tree()
        return walk(tree) if tree else None

    def client_size(self):
        """The size of the surface that the program draws its window's client area into."""
        geometry = self.window()["geometry"]
        return geometry["width"], geometry["height"]

    def screenshot(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["grim", path], env=self.tools_env, check=True, capture_output=True,
                       timeout=60)

    # Input -------------------------------------------------------------------------------

    def type(self, text):
        """Types the text, any characters; a line break is the Return key."""
        for number, line in enumerate(text.split("\n")):
            if number:
                self.key("Return")
            if line:
                subprocess.run(["wtype", "-d", "20", line], env=self.tools_env, check=True,
                               capture_output=True, timeout=120)

    def key(self, *keys):
        """Presses and releases each key (an XKB name: Tab, Return, space), one after another;
        "ctrl+a" holds Ctrl for the key."""
        command = ["wtype", "-d", "20"]
        for key in keys:
            *modifiers, name = key.split("+")
            for modifier in modifiers:
                command += ["-M", modifier]
            command += ["-k", name]
            for modifier in modifiers[::-1]:
                command += ["-m", modifier]
        subprocess.run(command, env=self.tools_env, check=True, capture_output=True, timeout=60)

    # Readers -----------------------------------------------------------------------------

    @property
    def page_path(self):
        return os.path.join(self.folder, harness.PAGE_NAME)

    def page_bytes(self):
        with open(self.page_path, "rb") as page:
            return page.read()

    def wait_for_page(self, expected, timeout=harness.DEFAULT_TIMEOUT):
        def read():
            try:
                return self.page_bytes()
            except FileNotFoundError:
                return None
        harness.wait_for_value(read, expected, "the page file", timeout)

    def clipboard_text(self):
        """The Wayland clipboard as another program reads it, as plain text."""
        return subprocess.run(["wl-paste", "--no-newline", "--type", "text/plain"],
                              env=self.tools_env, check=True, capture_output=True,
                              timeout=60).stdout

    def set_clipboard(self, text):
        """Another program copies `text`."""
        copier = self.processes.start(["wl-copy", "--foreground"], "copier.log",
                                      env=self.tools_env, stdin=subprocess.PIPE)
        copier.stdin.write(text.encode())
        copier.stdin.close()

    def preview_text(self):
        return cdp.evaluate(self.debugging_port,
                            "document.readyState == 'complete' ? document.body.innerText : null")

    def wait_for_preview(self, expected, timeout=harness.DEFAULT_TIMEOUT):
        harness.wait_for_value(
            lambda: harness.normalised(self.preview_text() or ""), expected,
            "the preview's text", timeout)

    def exit_status(self, timeout=harness.DEFAULT_TIMEOUT):
        return self.program.wait(timeout=timeout)

    def left_behind(self, name=None):
        """The processes that the program started and that still run (its keeper, say)."""
        return processes_marked(self.folder, name)


class Weston:
    """A headless weston of its own with XWayland: its Wayland socket and its X display."""

    def __init__(self):
        require("weston", "Xwayland")
        self.folder = tempfile.mkdtemp(prefix="vorlanta-e2e-weston-")
        self.processes = _Processes(self.folder)
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def _start(self):
        socket_name = f"vorlanta-e2e-{os.getpid()}"
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.folder,
               "XDG_RUNTIME_DIR": self.folder}
        log = os.path.join(self.folder, "weston.log")
        weston = self.processes.start(
            ["weston", "--backend=headless-backend.so", "--xwayland", f"--socket={socket_name}",
             f"--width={OUTPUT_SIZE[0]}", f"--height={OUTPUT_SIZE[1]}", "--idle-time=0"],
            "weston.log", env=env)

        def display():
            if weston.poll() is not None:
                raise CompositorMissing(f"weston ended with status {weston.returncode}: "
                                        f"{_read(log)[-600:]}")
            found = re.search(r"xserver listening on display (:\d+)", _read(log))
            return found.group(1) if found else None
        self.display = wait_until(display, "weston's X display", timeout=60)
        self.wayland_display = os.path.join(self.folder, socket_name)

    def log(self):
        return _read(os.path.join(self.folder, "weston.log"))

    def close(self):
        self.processes.end()
        shutil.rmtree(self.folder, ignore_errors=True)


def hidden_wayland_platform(folder):
    """Words that start a command where the toolkit's Wayland platform is not installed, as on a
    machine without qt6-wayland: a mount namespace of its own in which the toolkit's folder of
    platforms holds its X platform alone. For the superuser; CompositorMissing for others."""
    if os.geteuid() != 0 or shutil.which("unshare") is None:
        raise CompositorMissing("hiding the toolkit's Wayland platform needs the superuser and "
                                "unshare")
    found = glob.glob("/usr/lib/*/qt6/plugins/platforms/libqxcb.so")
    if not found:
        raise CompositorMissing("the toolkit's X platform was not found")
    platforms = os.path.dirname(found[0])
    only_x = os.path.join(folder, "platforms-x-only")
    os.makedirs(only_x, exist_ok=True)
    shutil.copy2(os.path.join(platforms, "libqxcb.so"), only_x)
    return ["unshare", "--mount", "--propagation", "private", "sh", "-c",
            f"mount --bind '{only_x}' '{platforms}' && exec \"$0\""]


def wait_gone(pids_of, what, timeout=harness.DEFAULT_TIMEOUT):
    """Waits until `pids_of()` gives no process."""
    wait_until(lambda: not pids_of(), what, timeout)

