# SPDX-License-Identifier: MIT
"""The built program as a user meets it: started as its own process on its own X server with a
window manager, driven by real input events, and read back the way other programs read it.

A Session owns everything it starts (the X server, the window manager, the program) and ends it
on leaving. Actions go through xdotool and xclip; readers are the page file on disk, the X
server's idea of the window, the web engine's page through its remote debugging port, the
clipboard through another process, and the program's exit status. Every wait polls a condition
against a generous deadline, so a loaded machine is slower but not wrong."""

import ctypes
import os
import pwd
import re
import resource
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

import cdp

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "..",
                                "scripts"))
import x_server  # noqa: E402

SCREEN = (1024, 768)
TITLE = "Vorlanta v1.01"
OUTER_SIZE = (364, 476)
PAGE_NAME = "演示.htm"
BLURB = ("\r\n Vorlanta是一款新手站长必备的实用的工具\r\n"
         " 它可以使你避免为了要找某种文字颜色代码而无从下手。\r\n\r\n")
DEFAULT_TIMEOUT = 90  # seconds; a start of the web engine on a loaded 2-core machine is slow
# Seen on two cores kept busy by other programs: a start that stalls for a minute or more in the
# graphics set-up, with hardly any CPU time used meanwhile. A start that takes longer than
# SLOW_START says where the program stands, and only one longer than START_TIMEOUT fails.
SLOW_START = 30
START_TIMEOUT = 240

# The program that prints where the window definition puts each control (control_places.cpp).
CONTROL_PLACES = os.environ.get("VORLANTA_CONTROL_PLACES", "")
_places = {}


def control_place(role):
    """Where the control of this role (its name in app/window_ids.cpp, such as "copy-button")
    sits in the window's client area, as the window definition puts it: (left, top, width,
    height)."""
    if not _places:
        listing = subprocess.run([CONTROL_PLACES], capture_output=True, text=True, check=True,
                                 timeout=60).stdout
        for line in listing.splitlines():
            name, *place = line.split()
            _places[name] = tuple(int(number) for number in place)
    return _places[role]


# Every program that the harness and the scenarios run, with the Debian package that brings it.
# The scenarios wait on conditions that a missing program never meets, so they are checked all
# together before any scenario starts. (gdb, when at hand, only explains a start that failed.)
TOOLS = {
    "Xvfb": "xvfb",
    "openbox": "openbox",
    "xprop": "x11-utils",
    "xwininfo": "x11-utils",
    "xev": "x11-utils",
    "xdotool": "xdotool",
    "xclip": "xclip",
    "wmctrl": "wmctrl",
    "import": "imagemagick",
    "convert": "imagemagick",
    "xfce4-clipman": "xfce4-clipman",
    "chromium": "chromium",
    "firefox-esr": "firefox-esr",
}


def missing_tools(path=None):
    """The programs of TOOLS that are not on `path` (the PATH of this process by default)."""
    return [tool for tool in TOOLS if shutil.which(tool, path=path) is None]


def missing_tools_line(missing):
    """One line naming the missing programs and the packages that bring them."""
    packages = sorted({TOOLS[tool] for tool in missing})
    return (f"e2e: missing {', '.join(missing)} (Debian {', '.join(packages)}; "
            "scripts/install-deps.sh test installs them)")


def processes_marked(marker, name=None):
    """The processes whose environment holds VORLANTA_E2E_SESSION=`marker` (a program of the
    scenarios and everything it started), those whose executable is called `name` alone when
    given."""
    wanted = f"VORLANTA_E2E_SESSION={marker}".encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                variables = environ.read().split(b"\0")
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                first = cmdline.read().split(b"\0")[0]
        except OSError:
            continue
        if wanted in variables and (name is None or os.path.basename(first) == name.encode()):
            found.append(int(entry))
    return found


def said_by_program(log_path):
    """What the program wrote on its terminal, less the web engine's notice of the debugging
    server that the scenarios themselves ask for."""
    with open(log_path, encoding="utf-8", errors="replace") as log:
        lines = log.read().splitlines()
    return "\n".join(line for line in lines
                     if line and not line.startswith(("DevTools listening on ",
                                                      "Remote debugging server started ")))


class Timeout(AssertionError):
    pass


def wait_until(condition, what, timeout=DEFAULT_TIMEOUT, interval=0.05):
    """Polls `condition` until it gives a true value, which it returns; fails after `timeout`
    seconds saying `what` was awaited and what the condition last gave."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = condition()
        except (OSError, subprocess.SubprocessError, ValueError) as error:
            last = error
        else:
            if last:
                return last
        if time.monotonic() > deadline:
            raise Timeout(f"waited {timeout} s for {what}; last seen: {last!r}")
        time.sleep(interval)


def wait_for_value(read, expected, what, timeout=DEFAULT_TIMEOUT):
    """Polls `read()` until it gives `expected`; fails saying what it gave last."""
    seen = []

    def matches():
        seen[:] = [read()]
        return seen[0] == expected
    try:
        wait_until(matches, what, timeout)
    except Timeout:
        raise Timeout(f"waited {timeout} s for {what}: {expected!r}; last seen: "
                      f"{seen[0] if seen else None!r}") from None


_LIBC = ctypes.CDLL("libc.so.6", use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    """Runs in each child before it starts: it is killed when the test process ends, however
    that ends, so no X server or program outlives a killed test."""
    _LIBC.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def reserved_port():
    """A socket that holds a free port on 127.0.0.1 for the web engine's debugging server, to be
    kept open as long as the engine may use the port.

    A port found free and let go could be taken by another test before the engine binds it. This
    one stays bound, with address reuse and without listening: the kernel gives it to no other
    socket, while the engine's server, which binds with address reuse too and is the only one to
    listen, can still take it."""
    holder = socket.socket()
    try:
        holder.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        holder.bind(("127.0.0.1", 0))
    except BaseException:
        holder.close()
        raise
    return holder


def normalised(text):
    """Page text with every run of white space (the non-breaking one included) as one space."""
    return " ".join(text.replace("\xa0", " ").split())


class FileWrites:
    """Counts the times a file in a folder is closed after writing (inotify), so a test can say
    how often the program wrote its page."""

    IN_CLOSE_WRITE = 0x00000008
    IN_NONBLOCK = 0o4000

    def __init__(self, folder, name):
        self._fd = _LIBC.inotify_init1(self.IN_NONBLOCK)
        if self._fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        if _LIBC.inotify_add_watch(self._fd, os.fsencode(folder), self.IN_CLOSE_WRITE) < 0:
            raise OSError(ctypes.get_errno(), "inotify_add_watch")
        self._name = os.fsencode(name)
        self._count = 0

    def count(self):
        while True:
            try:
                data = os.read(self._fd, 65536)
            except BlockingIOError:
                return self._count
            offset = 0
            while offset < len(data):
                _, mask, _, length = struct.unpack_from("iIII", data, offset)
                name = data[offset + 16:offset + 16 + length].rstrip(b"\0")
                if mask & self.IN_CLOSE_WRITE and name == self._name:
                    self._count += 1
                offset += 16 + length

    def close(self):
        os.close(self._fd)


def _thread_states(pid):
    """A line for each thread of a process, as the kernel has it."""
    lines = []
    task = f"/proc/{pid}/task"
    try:
        tids = sorted(os.listdir(task), key=int)
    except OSError:  # the process has just ended
        return lines
    for tid in tids:
        try:
            with open(f"{task}/{tid}/stat") as stat:
                fields = stat.read().rpartition(")")[2].split()
            with open(f"{task}/{tid}/comm") as comm:
                name = comm.read().strip()
            with open(f"{task}/{tid}/wchan") as wchan:
                waiting = wchan.read().strip()
        except OSError:
            continue
        lines.append(f"{tid} {name}: {fields[0]} in {waiting or '-'}, "
                     f"{int(fields[11]) + int(fields[12])} ticks")
        try:  # the superuser only
            with open(f"{task}/{tid}/stack") as stack:
                lines += ["    " + frame for frame in stack.read().split("\n") if frame]
        except OSError:
            pass
    return lines


class Session:
    """One run of the program on a fresh X server under openbox.

    stand_ins: programs put first on the program's PATH, as {name: shell script text}, for the
    commands the program starts (a URL opener, say), so a test can see how they were called.
    arguments: words given to the program after its name.
    path: the folders of the program's PATH after the stand-ins' (this process's PATH by
    default).
    installed: the program is run where it lies, as an installed one whose page goes into the
    user's own folder, rather than from a copy in the session's folder that it writes beside.
    user: the name of the user the program runs as (the session's folder, its runtime folder,
    is made that user's), rather than the user running the test.
    address_space: a limit on the program's address space in bytes (ulimit -v), or None.
    main_window: False for a start that shows no main window (the program refuses to start)."""

    def __init__(self, program, stand_ins=None, arguments=(), path=None, installed=False,
                 user=None, address_space=None, main_window=True):
        self.folder = tempfile.mkdtemp(prefix="vorlanta-e2e-")
        self.installed = installed
        self.user = user
        if user is not None:
            shutil.chown(self.folder, user, user)
        self._processes = []
        self._port_holder = None
        self.program = None
        self.window = None
        self.display = None
        try:
            self._start_x_server()
            self._start_window_manager()
            self._start_program(program, stand_ins or {}, list(arguments), path, address_space,
                                main_window)
        except BaseException:
            state = self._describe_start()
            self.close()
            print(state, file=sys.stderr)
            for name, log in self.logs.items():
                print(f"--- {name} ---\n{log}", file=sys.stderr)
            raise

    # Start and end -----------------------------------------------------------------------

    def _log(self, name):
        """A log file for a child process; the child keeps its own copy of the descriptor."""
        return os.open(os.path.join(self.folder, name), os.O_WRONLY | os.O_CREAT | os.O_TRUNC,
                       0o644)

    def _popen(self, command, log, **kwargs):
        fd = self._log(log)
        try:
            return subprocess.Popen(command, stdout=kwargs.pop("stdout", fd), stderr=fd,
                                    start_new_session=True,
                                    preexec_fn=kwargs.pop("preexec_fn", _die_with_parent),
                                    **kwargs)
        finally:
            os.close(fd)

    def _start_x_server(self):
        fd = self._log("xvfb.log")
        try:
            server, self.display = x_server.start(fd, f"{SCREEN[0]}x{SCREEN[1]}x24",
                                                  start_new_session=True,
                                                  preexec_fn=_die_with_parent)
        except x_server.XServerError:
            raise RuntimeError("no X server could be started: see xvfb.log") from None
        finally:
            os.close(fd)
        self._processes.append(server)
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")}
        self.env.update({"DISPLAY": self.display, "XDG_RUNTIME_DIR": self.folder,
                         "XDG_CONFIG_HOME": os.path.join(self.folder, "config")})

    def _start_window_manager(self):
        openbox = self._popen(["openbox", "--sm-disable"], "openbox.log", env=self.env)
        self._processes.append(openbox)

        def managing():
            if openbox.poll() is not None:
                raise AssertionError(f"openbox ended with status {openbox.returncode}")
            return "window id" in self.x(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])
        wait_until(managing, "openbox to claim the screen")
        # Openbox claims the screen before it takes new windows: a window mapped in between
        # stays unmanaged. A probe window, mapped anew until openbox frames one, says that it is
        # ready for the program's.
        wait_until(self._probe_framed, "openbox to frame a probe window", interval=0)

    def _probe_framed(self, patience=3.0):
        probe = self._popen(["xev", "-name", "vorlanta-e2e-probe"], "probe.log", env=self.env,
                            stdout=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + patience
            while time.monotonic() < deadline:
                ids = self.search_windows("--name", "^vorlanta-e2e-probe$")
                frame = self._frame_of(ids[0]) if ids else None
                if ids and frame != ids[0]:
                    break
                time.sleep(0.05)
            else:
                return False
        finally:
            probe.kill()
            probe.wait()
        # The program comes to a window manager that is done with the probe and its frame.
        wait_until(lambda: not self._exists(frame), "openbox to take the probe's frame away")
        return True

    def _exists(self, window):
        return subprocess.run(["xwininfo", "-id", str(window)], env=self.env,
                              capture_output=True, timeout=60).returncode == 0

    def _start_program(self, program, stand_ins, arguments, path_after, address_space,
                       main_window):
        # The page file is written beside the executable, so the program runs from a copy here,
        # unless it is an installed one.
        self.program_path = program
        if not self.installed:
            self.program_path = os.path.join(self.folder, "vorlanta")
            shutil.copy2(program, self.program_path)
        stand_in_folder = os.path.join(self.folder, "stand-ins")
        os.makedirs(stand_in_folder)
        for name, script in stand_ins.items():
            path = os.path.join(stand_in_folder, name)
            with open(path, "w", encoding="utf-8") as stand_in:
                stand_in.write(script)
            os.chmod(path, 0o755)
        self._port_holder = reserved_port()
        self.debugging_port = self._port_holder.getsockname()[1]
        env = dict(self.env)
        env["PATH"] = stand_in_folder + os.pathsep + (env.get("PATH", "") if path_after is None
                                                      else path_after)
        env["QTWEBENGINE_REMOTE_DEBUGGING"] = f"127.0.0.1:{self.debugging_port}"
        # Every process the program starts inherits this mark: what it left behind is found.
        env["VORLANTA_E2E_SESSION"] = self.folder
        env.pop("QT_QPA_PLATFORM", None)
        as_user = {}
        if self.user is not None:
            as_user = {"user": self.user, "group": self.user, "extra_groups": []}
            env.update({"HOME": pwd.getpwnam(self.user).pw_dir, "USER": self.user,
                        "LOGNAME": self.user})

        def prepare():
            _die_with_parent()
            if address_space is not None:
                resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))
        self.program = self._popen([self.program_path, *arguments], "program.log", cwd="/",
                                   env=env, stdin=subprocess.DEVNULL, preexec_fn=prepare,
                                   **as_user)
        if not main_window:
            return
        started = time.monotonic()
        reported = []

        def shown():
            if not reported and time.monotonic() - started > SLOW_START:
                reported.append(True)
                print(f"--- no window after {SLOW_START} s ---", *self._program_threads(),
                      sep="\n", file=sys.stderr)
            return self._find_window()
        self.window = wait_until(shown, f"the window \"{TITLE}\" to be shown",
                                 timeout=START_TIMEOUT)
        wait_until(lambda: self._frame_of(self.window) != self.window,
                   "openbox to frame the window")

    def _program_threads(self):
        """Lines on each thread of the running program, as the kernel has it."""
        if self.program is None or self.program.poll() is not None:
            return []
        return ["--- program threads: name, state, waiting in, cpu ticks, kernel stack ---",
                *_thread_states(self.program.pid)]

    def _describe_start(self):
        """What a start that failed left behind: the X server's windows and, where gdb is at
        hand, where each of the program's threads stood."""
        lines = []
        if self.display is not None:
            try:
                lines += ["--- windows ---", self.x(["xwininfo", "-root", "-tree"])]
            except (OSError, subprocess.SubprocessError) as error:
                lines.append(f"(no window tree: {error})")
        lines += self._program_threads()
        if self.program is not None and self.program.poll() is None and shutil.which("gdb"):
            stacks = subprocess.run(
                ["gdb", "-p", str(self.program.pid), "-batch", "-nx", "-ex",
                 "thread apply all bt 30"], capture_output=True, text=True, errors="replace",
                timeout=120)
            lines += ["--- program threads ---", stacks.stdout[-30000:]]
        return "\n".join(lines)

    def close(self):
        for process in [self.program] + self._processes[::-1]:
            if process is None or process.poll() is not None:
                continue
            try:
                os.killpg(process.pid, signal.SIGTERM)
                process.wait(timeout=20)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        for left in processes_marked(self.folder):  # a keeper, a home page's program
            try:
                os.kill(left, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if self._port_holder is not None:
            self._port_holder.close()
        self.logs = {}
        for name in ("program.log", "openbox.log", "xvfb.log"):
            try:
                with open(os.path.join(self.folder, name), encoding="utf-8",
                          errors="replace") as log:
                    self.logs[name] = log.read()
            except OSError:
                pass
        shutil.rmtree(self.folder, ignore_errors=True)

    def start_beside(self, command, log):
        """Starts another program on this session's display (a clipboard manager, say); it is
        ended with the session."""
        process = self._popen(command, log, env=self.env)
        self._processes.append(process)
        return process

    def processes_on_display(self, arguments):
        """The processes on this session's display whose command line is exactly `arguments`
        (the program's name without its folder)."""
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                    words = cmdline.read().split(b"\0")[:-1]
                with open(f"/proc/{entry}/environ", "rb") as environ:
                    variables = environ.read().split(b"\0")
            except OSError:
                continue
            if not words or words[1:] != [word.encode() for word in arguments[1:]]:
                continue
            if os.path.basename(words[0]) == arguments[0].encode() and \
                    f"DISPLAY={self.display}".encode() in variables:
                found.append(int(entry))
        return found

    def left_behind(self, name):
        """The processes called `name` that the program started, however indirectly, and that
        still run."""
        return processes_marked(self.folder, name)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # The X server ------------------------------------------------------------------------

    def x(self, command, **kwargs):
        """Runs an X client on this session's display; its standard output."""
        return subprocess.run(command, env=self.env, check=True, capture_output=True,
                              timeout=60, **kwargs).stdout.decode()

    def search_windows(self, *criteria):
        """The ids of the windows xdotool finds; none is no error."""
        found = subprocess.run(["xdotool", "search", *criteria], env=self.env,
                               capture_output=True, timeout=60)
        return [int(word) for word in found.stdout.split()]

    def _find_window(self):
        ids = self.search_windows("--onlyvisible", "--pid", str(self.program.pid), "--name",
                                  f"^{TITLE}$")
        if self.program.poll() is not None:
            raise AssertionError(f"the program ended with status {self.program.returncode}")
        return ids[0] if ids else None

    def _parent_of(self, window):
        tree = self.x(["xwininfo", "-tree", "-id", str(window)])
        root = parent = None
        for line in tree.splitlines():
            if "Root window id:" in line:
                root = int(line.split()[3], 16)
            if "Parent window id:" in line:
                parent = int(line.split()[3], 16)
        return root, parent

    def _frame_of(self, window):
        """The window manager's frame around `window`: its ancestor just below the root."""
        while True:
            root, parent = self._parent_of(window)
            if parent in (None, root):
                return window
            window = parent

    def _geometry(self, window):
        info = self.x(["xwininfo", "-id", str(window)])
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def frame_geometry(self):
        """The window's outer rectangle, frame and title bar included: left, top, width, height."""
        return self._geometry(self._frame_of(self.window))

    def title(self):
        return self.x(["xdotool", "getwindowname", str(self.window)]).strip()

    def window_property(self, name, window=None):
        """A property of the program's window (or of `window`) as xprop prints it after the
        name; empty when the window does not have it."""
        line = self.x(["xprop", "-id", str(window or self.window), name]).strip()
        head, separator, value = line.partition(" = ")
        return value if separator else ""

    def work_area(self):
        """The part of the screen that the window manager gives to windows: left, top, width,
        height."""
        line = self.x(["xprop", "-root", "_NET_WORKAREA"])
        values = [int(word) for word in line.partition("=")[2].replace(",", " ").split()]
        return tuple(values[:4])

    def popups(self):
        """The program's shown windows that no window manager frames (a palette, a menu): the
        ones that sit right on the root window."""
        return [window for window in
                self.search_windows("--onlyvisible", "--maxdepth", "1", "--pid",
                                    str(self.program.pid))
                if window != self.window and self._frame_of(window) == window]

    def client_geometry(self):
        """The window's client area on the screen: left, top, width, height."""
        return self._geometry(self.window)

    def window_geometry(self, window):
        return self._geometry(window)

    def window_exists(self):
        return self._exists(self.window)

    def error_box(self, timeout=DEFAULT_TIMEOUT):
        """The program's run-time error box, titled "错误", once it is shown."""
        def shown():
            if self.program.poll() is not None:
                raise AssertionError(f"the program ended with status {self.program.returncode} "
                                     "before its error box was shown")
            ids = self.search_windows("--all", "--onlyvisible", "--pid", str(self.program.pid),
                                      "--name", "^错误$")
            return ids[0] if ids else None
        return wait_until(shown, "the error box to be shown", timeout=timeout)

    def window_picture(self, window, path):
        """A screenshot of `window` alone; the number of colours in it."""
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.x(["import", "-window", str(window), path])
        return int(subprocess.run(["convert", path, "-format", "%k", "info:"], check=True,
                                  capture_output=True, timeout=60).stdout)

    def address_space_in_use(self):
        """The program's address space as the kernel counts it, in bytes."""
        with open(f"/proc/{self.program.pid}/status") as status:
            return int(re.search(r"VmSize:\s+(\d+)", status.read()).group(1)) * 1024

    def limit_address_space(self, room):
        """Limits the running program's address space to `room` bytes above what it uses now,
        as though its memory ran out there."""
        limit = self.address_space_in_use() + room
        resource.prlimit(self.program.pid, resource.RLIMIT_AS, (limit, limit))

    def screenshot(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.x(["import", "-window", str(self._frame_of(self.window)), path])

    # Input -------------------------------------------------------------------------------

    def click(self, control, button=1):
        """Clicks the middle of the control of this role (see control_place): with the left
        button, or 3 for the right one."""
        left, top, width, height = control_place(control)
        x, y = left + width // 2, top + height // 2
        # A synchronous move waits for the pointer to move, and for a long time when it is
        # already there, so it starts from the next pixel.
        self.x(["xdotool", "mousemove", "--window", str(self.window), str(x + 1), str(y + 1),
                "mousemove", "--sync", "--window", str(self.window), str(x), str(y),
                "click", str(button)])

    def type(self, text):
        """Types Latin text key by key; a line break is the Return key."""
        for number, line in enumerate(text.split("\n")):
            if number:
                self.key("Return")
            if line:
                self.x(["xdotool", "type", "--delay", "20", "--window", str(self.window), line])

    def key(self, *keys):
        self.x(["xdotool", "key", "--delay", "20"] + list(keys))

    def drag(self, start, offset, steps=4):
        """Presses the left button at `start` (screen coordinates), moves the pointer by
        `offset` in `steps` moves, and releases it there."""
        x, y = start
        self.x(["xdotool", "mousemove", "--sync", str(x), str(y), "mousedown", "1"])
        for step in range(1, steps + 1):
            self.x(["xdotool", "mousemove", "--sync", str(x + offset[0] * step // steps),
                    str(y + offset[1] * step // steps)])
        self.x(["xdotool", "mouseup", "1"])

    def set_clipboard(self, text):
        """Another program, xclip, owns the clipboard with `text` until someone takes it."""
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(),
                       env=self.env, check=True, timeout=60)

    def paste(self, text):
        self.set_clipboard(text)
        self.key("ctrl+v")

    def answer(self, window, key="Return"):
        """Presses `key` in `window` (a box), made active first."""
        self.x(["xdotool", "windowactivate", "--sync", str(window)])
        self.key(key)

    # Readers -----------------------------------------------------------------------------

    @property
    def page_folder(self):
        """Where the program writes its page: beside its copy, or, installed, in the user's own
        folder within the session's runtime folder."""
        return os.path.join(self.folder, "vorlanta") if self.installed else self.folder

    @property
    def page_path(self):
        return os.path.join(self.page_folder, PAGE_NAME)

    def page_bytes(self):
        with open(self.page_path, "rb") as page:
            return page.read()

    def wait_for_page(self, expected, timeout=DEFAULT_TIMEOUT):
        def matches():
            try:
                return self.page_bytes() == expected
            except FileNotFoundError:
                return False
        try:
            wait_until(matches, "the page file to hold the expected bytes", timeout)
        except Timeout:
            try:
                seen = self.page_bytes()
            except FileNotFoundError:
                seen = None
            raise Timeout(f"the page file holds {seen!r}, not {expected!r}") from None

    def clipboard_targets(self):
        """The formats that the clipboard's owner offers."""
        return self.clipboard_text("TARGETS").decode().split()

    def clipboard_text(self, target="UTF8_STRING"):
        """The clipboard as another program reads it."""
        return subprocess.run(["xclip", "-selection", "clipboard", "-o", "-target", target],
                              env=self.env, check=True, capture_output=True,
                              timeout=60).stdout

    def preview_text(self):
        """The text of the page that the preview shows, from the web engine itself."""
        return cdp.evaluate(self.debugging_port,
                            "document.readyState == 'complete' ? document.body.innerText : null")

    def wait_for_preview(self, expected, timeout=DEFAULT_TIMEOUT):
        """Waits until the preview's text, white space normalised, is `expected`."""
        def matches():
            text = self.preview_text()
            return text is not None and normalised(text) == expected
        try:
            wait_until(matches, f"the preview to show {expected!r}", timeout)
        except Timeout:
            raise Timeout(f"the preview shows {self.preview_text()!r}, not {expected!r}") from None

    def page_writes(self):
        return FileWrites(self.page_folder, PAGE_NAME)

    def exit_status(self, timeout=DEFAULT_TIMEOUT):
        return self.program.wait(timeout=timeout)
