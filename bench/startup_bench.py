#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Cold start of the built program: from starting the executable as a separate process until the
X server reports its window viewable, polled with xdotool; then the memory of the program's whole
process tree (the web engine's helpers included) once its preview has had time to settle: its
anonymous memory, with the resident set (RSS) and the proportional share (PSS) beside it.
Runs under an X server (make bench starts one). Prints medians and spreads, and the summary rows.
Usage: startup_bench.py PATH-TO-vorlanta [RUNS]"""

import os
import signal
import statistics
import subprocess
import sys
import time

TITLE = "Vorlanta v1.01"
LIMIT_S = 60
SETTLE_S = 3


def window_shown(pid):
    """True once a viewable window with the title belongs to the process."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid),
                            "--name", f"^{TITLE}$"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return found.returncode == 0 and found.stdout.strip() != ""


def tree_memory_mb(root):
    """The anonymous memory, RSS and PSS of the process and of every process below it, in MB."""
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as stat:
                line = stat.read()
        except OSError:
            continue
        parent = int(line[line.rindex(")") + 2:].split()[1])
        children.setdefault(parent, []).append(int(name))
    kb = {"Anonymous": 0, "Rss": 0, "Pss": 0}
    pending = [root]
    while pending:
        pid = pending.pop()
        try:
            with open(f"/proc/{pid}/smaps_rollup") as rollup:
                for line in rollup:
                    name = line.split(":", 1)[0]
                    if name in kb:
                        kb[name] += int(line.split()[1])
        except OSError:
            pass
        pending.extend(children.get(pid, []))
    return tuple(kb[name] / 1024 for name in ("Anonymous", "Rss", "Pss"))


def one_run(program):
    """Milliseconds until the window was shown (None: it never was), and the tree's memory."""
    start = time.perf_counter()
    process = subprocess.Popen([program], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    shown = None
    try:
        while time.perf_counter() - start < LIMIT_S and process.poll() is None:
            if window_shown(process.pid):
                shown = (time.perf_counter() - start) * 1000
                break
            time.sleep(0.005)
        memory = None
        if shown is not None:
            time.sleep(SETTLE_S)
            memory = tree_memory_mb(process.pid)
        return shown, memory
    finally:
        # The program and the engine helpers it started, which share its process group.
        try:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait(timeout=10)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait()


def figure(value):
    return f"{value:.{2 if value < 10 else 1 if value < 100 else 0}f}"


def spread(values, unit):
    return f"{figure(min(values))}–{figure(max(values))} {unit}" if len(values) > 1 else ""


def main():
    program = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    times, memories = [], []
    for run in range(runs):
        shown, memory = one_run(program)
        if shown is None:
            print(f"run {run + 1}: the window was not shown within {LIMIT_S} s")
            continue
        print(f"run {run + 1}: window shown after {shown:7.1f} ms; process tree {SETTLE_S} s "
              f"later: anonymous {memory[0]:.0f} MB, RSS {memory[1]:.0f} MB, "
              f"PSS {memory[2]:.0f} MB")
        times.append(shown)
        memories.append(memory)
    section = "Cold start to the window shown (separate process)"
    if not times:
        print(f"TABLE|{section}|vorlanta|not shown||||0")
        return
    print(f"cold start: median {statistics.median(times):.1f} ms   min {min(times):.1f}   "
          f"max {max(times):.1f}   ({len(times)} runs)")
    print(f"TABLE|{section}|vorlanta|{figure(statistics.median(times))} ms|"
          f"{spread(times, 'ms')}|||{len(times)}")
    memory_section = ("Memory of the process tree (anonymous; RSS and PSS beside it; engine "
                      "helpers included)")
    median = [statistics.median(memory[i] for memory in memories) for i in range(3)]
    print(f"TABLE|{memory_section}|the program started alone, {SETTLE_S} s after its window|"
          f"{figure(median[0])} MB (RSS {figure(median[1])}, PSS {figure(median[2])})|"
          f"{spread([memory[0] for memory in memories], 'MB')}|||{len(memories)}")


if __name__ == "__main__":
    main()
