#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Collects the summary rows that the benchmarks printed ("TABLE|section|row|median|spread|aim|
verdict|runs") from their saved outputs in a folder, and prints one table in Markdown, with the
machine it was measured on and its instruction set; writes the same to table.md in that folder.
A benchmark that ended with a non-zero status (in NAME.status beside its NAME.txt) or printed
nothing is named under the table.
Given a results file too (bench/RESULTS.md), writes the table there above its notes on where the
aims are missed, which are kept by hand and stay as they are.
Usage: summary.py RESULTS-FOLDER [RESULTS-FILE]"""

import datetime
import os
import sys

# The sections in the order the table shows them; others follow in the order found.
ORDER = [
    "Markup build",
    "vorlanta-markup",
    "Keystroke to code box updated",
    "Keystroke to preview painted",
    "Keystroke to the page's script done",
    "Where a keystroke's time goes",
    "Reload in a bare view",
    "Burst of 200 keys",
    "Long line and large paste",
    "Cold start",
    "Memory of the process tree",
]
HEADER = ["", "median", "spread (min–max)", "aim", "", "runs"]
# What each section measures, under the table.
LEGEND = {
    "Markup build": "the build's median time over the plain copy's median on the same bytes "
                    "(the build's own median time in brackets); the spread is its fastest and "
                    "slowest repetition over the copy's median. The modern form's rows give "
                    "its median time over the classic build's median instead.",
    "vorlanta-markup": "the headless generator run on a 16 MB file, from starting the process "
                       "until it has ended.",
    "Keystroke to code box updated": "from a key press in the input box until its routines "
                                     "have returned: markup rebuilt, code box set, page file "
                                     "written.",
    "Keystroke to preview painted": "from the same key press to the view's painted frame "
                                    "holding the new page.",
    "Keystroke to the page's script done": "from the same key press until the page's own script "
                                           "that showed the change in place had ended (the "
                                           "program's share of the keystroke; the engine's "
                                           "layout and paint of the frame follow it).",
    "Where a keystroke's time goes": "the web engine's own trace of its page process while one "
                                     "key is typed at the end of 1 MB of input in the built "
                                     "program (under its own X server and window manager), "
                                     "after a first key: the time of each kind of work on the "
                                     "page's main thread. The frame's raster, the display "
                                     "compositor and the view's hand-over come after it and are "
                                     "the rest of the painted preview's time.",
    "Reload in a bare view": "a web view with the engine's defaults and none of the program's "
                             "code, the preview's size, reloading a file of the glow markup "
                             "that the preview shows, one letter longer each time: from the "
                             "reload to its painted frame, measured as the preview is, in the "
                             "same run.",
    "Burst of 200 keys": "200 keys sent to the window through the X server by xdotool, 1 ms "
                         "apart (it cannot send them faster than the window takes them in), "
                         "into an input box of 10 KB or 1 MB: from the last key sent until the "
                         "window's event loop answers again, then until the last key's page is "
                         "painted, against one keystroke's time to the painted preview in the same "
                         "run; and the anonymous memory of the page process 10 s after the last "
                         "of three bursts, against what it held 10 s after its page had settled "
                         "before the first.",
    "Long line and large paste": "Ctrl+V into the emptied input box, then one letter typed: "
                                 "until the window's event loop answers again, and until the "
                                 "preview is painted; \"notice shown\" where what it painted "
                                 "was the notice that the page is too large to show.",
    "Cold start": "the built executable started as a separate process until the X server "
                  "reports its window viewable (polled with xdotool).",
    "Memory of the process tree": "summed over the program and every process below it (the "
                                  "engine's renderers), from /proc/PID/smaps_rollup: the "
                                  "anonymous memory first, which the aims are held to, then the "
                                  "resident set (RSS) and the proportional share (PSS), which "
                                  "moves with whatever other processes map the same libraries. "
                                  "The rows with input come from the window in the benchmark "
                                  "process; the bare view is a web view with the engine's "
                                  "defaults in a process of its own, showing the same page, "
                                  "started in the same run.",
}


def read_rows(folder):
    """The rows by section, in the order found, and the notes on benchmarks that failed."""
    sections, notes = {}, []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".txt"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as output:
            lines = output.read().splitlines()
        for line in lines:
            fields = line.split("|")
            if fields[0] == "TABLE" and len(fields) == 8:
                sections.setdefault(fields[1], []).append(fields[2:])
        try:
            with open(os.path.join(folder, name[:-4] + ".status")) as status_file:
                status = status_file.read().strip()
        except OSError:
            status = "0"
        if status != "0":
            notes.append(f"{name[:-4]} ended with status {status}")
        if not lines:
            notes.append(f"{name[:-4]} printed nothing")
    return sections, notes


def section_rank(title):
    for rank, start in enumerate(ORDER):
        if title.startswith(start):
            return rank
    return len(ORDER)


def markdown(sections):
    rows = []
    for title in sorted(sections, key=section_rank):
        rows.append([f"**{title}**", "", "", "", "", ""])
        rows.extend([f"  {row}", median, spread, aim, verdict, runs]
                    for row, median, spread, aim, verdict, runs in sections[title])
    widths = [max(len(row[i]) for row in rows + [HEADER]) for i in range(len(HEADER))]

    def line(cells):
        return "| " + " | ".join(cell.ljust(width) for cell, width in zip(cells, widths)) + " |"

    return "\n".join([line(HEADER), "|" + "|".join("-" * (w + 2) for w in widths) + "|"] +
                     [line(row) for row in rows])


def cpu_model():
    with open("/proc/cpuinfo") as info:
        for line in info:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return "unknown CPU"


def instruction_set():
    """The vector extensions the processor has that the markup build can use, and the one it does."""
    with open("/proc/cpuinfo") as info:
        flags = next((line.split(":", 1)[1].split() for line in info
                      if line.startswith("flags")), [])
    present = [name for name in ("sse4_2", "avx2", "avx512f", "avx512bw", "avx512vbmi")
               if name in flags]
    used = "AVX2" if "avx2" in flags else "the portable conversion"
    return f"{' '.join(present) or 'no vector extensions'} (the markup build uses {used})"


def memory_gb():
    with open("/proc/meminfo") as info:
        for line in info:
            if line.startswith("MemTotal:"):
                return int(line.split()[1]) / (1 << 20)
    return 0


def load(folder):
    """The load average (1, 5, 15 minutes) when the benchmarks began, and now."""
    with open("/proc/loadavg") as now:
        end = " ".join(now.read().split()[:3])
    try:
        with open(os.path.join(folder, "load-start")) as start:
            begin = " ".join(start.read().split()[:3])
    except OSError:
        begin = "?"
    return begin, end


def machine(folder):
    begin, end = load(folder)
    date = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    return (f"{os.cpu_count()} cores (nproc {len(os.sched_getaffinity(0))}) of {cpu_model()}, "
            f"{memory_gb():.1f} GB memory; instruction set {instruction_set()}; {date}; "
            f"load average {begin} at the start, {end} at the end")


NOTES_HEADING = "## Where the aims are missed"
RESULTS_TOP = ("# Benchmark results\n\n"
               "`make bench` writes this file down to the notes on where the aims are missed; "
               "those are kept by hand, measured, and say where the time goes.\n\n")


def missed_rows(sections):
    return [f"{title}: {row}" for title in sorted(sections, key=section_rank)
            for row, _, _, _, verdict, _ in sections[title] if verdict == "missed"]


def write_results(path, summary, sections):
    """The summary above the notes the file already holds (a heading for them where none)."""
    try:
        with open(path, encoding="utf-8") as old:
            kept = old.read()
    except OSError:
        kept = ""
    start = kept.find(NOTES_HEADING)
    notes = kept[start:] if start >= 0 else NOTES_HEADING + "\n\nNo notes yet.\n"
    missed = missed_rows(sections)
    missed_text = (["Missed in this run:", ""] + [f"- {row}" for row in missed] + [""]
                   if missed else ["Every aim was met in this run.", ""])
    with open(path, "w", encoding="utf-8") as results:
        results.write(RESULTS_TOP + summary.replace("## Benchmark summary\n\n", "", 1) + "\n" +
                      "\n".join(missed_text) + "\n" + notes)


def main():
    folder = sys.argv[1]
    sections, notes = read_rows(folder)
    text = ["## Benchmark summary", "", f"Machine: {machine(folder)}", "", markdown(sections), ""]
    text += [f"- {start}: {LEGEND[start]}" for start in ORDER
             if any(title.startswith(start) for title in sections)]
    if notes:
        text += [""] + [f"- {note}: its rows may be missing." for note in notes]
    text = "\n".join(text) + "\n"
    print()
    print(text, end="")
    with open(os.path.join(folder, "table.md"), "w", encoding="utf-8") as table:
        table.write(text)
    if len(sys.argv) > 2:
        write_results(sys.argv[2], text, sections)


if __name__ == "__main__":
    main()
