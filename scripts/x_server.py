# SPDX-License-Identifier: MIT
"""A virtual X server of its own (Xvfb), for the scripts and the tests that need one.

The server chooses its display number itself (-displayfd): the first one where it can hold both
the socket file and the abstract socket of that name, written once it takes connections. A number
chosen here instead could race with another server started at the same moment, the second server
of a number taking over the first one's socket file; so the server's number is taken only when
its abstract socket answers. It does not start itself afresh when its last client leaves
(-noreset): a client coming while another has just left would be turned away."""

import ctypes
import os
import signal
import socket
import subprocess

SCREEN = "1024x768x24"
_PR_SET_PDEATHSIG = 1


class XServerError(RuntimeError):
    pass


def die_with_parent():
    """Runs in a child before it starts: the child is killed when its parent ends, however that
    ends, so no X server outlives the process that needs it."""
    ctypes.CDLL("libc.so.6").prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def answers(number):
    """True when the abstract socket of display `number` takes a connection."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
        try:
            probe.connect(f"\0/tmp/.X11-unix/X{number}")
        except OSError:
            return False
        return True


def start(stderr, screen=SCREEN, tries=3, **popen_arguments):
    """Starts the server with its messages going to `stderr` (a file descriptor or object) and
    returns (process, display name) once it takes connections."""
    for _ in range(tries):
        read_end, write_end = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
             "-noreset"], pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=stderr,
            preexec_fn=popen_arguments.pop("preexec_fn", die_with_parent), **popen_arguments)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if number.isdigit() and answers(number):
            return server, f":{number}"
        server.kill()
        server.wait()
    raise XServerError("Xvfb did not start")


def stop(server):
    server.terminate()
    try:
        server.wait(timeout=20)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()
