#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""vorlanta-markup on 16 MB inputs: the whole run of the process (start, read, check, convert,
build, convert back, write), timed from outside, five runs a case. Prints medians and spreads,
and a summary row for each input with the default UTF-8 output.
Usage: markup_tool_bench.py PATH-TO-vorlanta-markup"""

import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

SIZE = 16 << 20
RUNS = 5


def prose(words, separators, seed):
    rng = random.Random(seed)
    parts, length = [], 0
    while length < SIZE:
        word = rng.choice(words) + rng.choice(separators)
        parts.append(word)
        length += len(word.encode())
    return "".join(parts).encode()[:SIZE].decode("utf-8", "ignore").encode()


def inputs():
    yield "ascii prose", prose(["glow", "text", "page", "colour", "the", "a", "of"],
                               [" "] * 9 + ["\n"], 1)
    yield "cjk prose", prose(["发光", "文字", "网页", "颜色", "代码", "的", "是"],
                             ["", "", " ", "，", "。\n"], 2)
    yield "mixed", prose(["发光", "Glow", "©", "€", "😀", "text", "第二行"], [" ", "\n"], 3)
    yield "spaces", b" " * SIZE


def main():
    tool = sys.argv[1]
    rows = []
    print(f"{'input (16 MB)':<14} {'output':<7} {'median':>9} {'min':>9} {'max':>9}")
    with tempfile.TemporaryDirectory() as folder:
        for name, data in inputs():
            path = os.path.join(folder, "input.txt")
            with open(path, "wb") as file:
                file.write(data)
            for options, label in (([], "UTF-8"), (["--narrow"], "GB18030")):
                times = []
                for _ in range(RUNS):
                    start = time.perf_counter()
                    subprocess.run([tool, *options, path], check=True,
                                   stdout=subprocess.DEVNULL)
                    times.append((time.perf_counter() - start) * 1000)
                print(f"{name:<14} {label:<7} {statistics.median(times):7.0f}ms "
                      f"{min(times):7.0f}ms {max(times):7.0f}ms")
                if not options:
                    rows.append(f"TABLE|vorlanta-markup on 16 MB (the whole process)|{name}|"
                                f"{statistics.median(times):.0f} ms|"
                                f"{min(times):.0f}–{max(times):.0f} ms|< 1 s|"
                                f"{'met' if statistics.median(times) < 1000 else 'missed'}|"
                                f"{RUNS}")
    print("\n".join(rows))


if __name__ == "__main__":
    main()
