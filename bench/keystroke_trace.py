#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Where one keystroke's time goes in the web engine, with a large text in the input box: the
built program on its own X server under a window manager (the end-to-end harness), the input
pasted, then one key typed while the engine's own trace records its page process. Prints the
time of each kind of the engine's work on the page's main thread in the seconds after the key,
and the table's rows for them. What follows the frame (its raster, the display compositor and
the view's hand-over) is not in this trace: it is the rest of the painted-preview rows' time.

Usage: keystroke_trace.py VORLANTA E2E-CONTROL-PLACES [KILOBYTES]"""

import json
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

SECTION = "Where a keystroke's time goes in the engine (its trace)"
# The trace's events, by what they are, in the order the table shows them; the engine's frame
# on the page's main thread holds the style, layout, pre-paint, paint and hit tests after it.
KINDS = [
    ("the page's scripts", ("FunctionCall", "EvaluateScript")),
    ("style", ("UpdateLayoutTree",)),
    ("layout", ("Layout",)),
    ("pre-paint and layers", ("PrePaint", "Layerize", "UpdateLayer", "CompositeLayers")),
    ("paint (recording)", ("Paint",)),
    ("hit tests after the layout", ("HitTest",)),
    ("the frame on the page's main thread, in all", ("ThreadProxy::BeginMainFrame",)),
]
SETTLE_SECONDS = 3
# The timeline and the compositor's frames; some other categories end this engine's page process.
CATEGORIES = "devtools.timeline,cc"


def page_socket(cdp, port):
    pages = [page for page in cdp.list_pages(port) if "webSocketDebuggerUrl" in page]
    return cdp.WebSocket(pages[0]["webSocketDebuggerUrl"], timeout=120) if pages else None


def call(socket, number, method, params=None):
    socket.send_text(json.dumps({"id": number, "method": method, "params": params or {}}))


def collect(socket, until_complete):
    """The trace's events, read until the trace has ended."""
    events = []
    while True:
        message = json.loads(socket.receive_text())
        if message.get("method") == "Tracing.dataCollected":
            events.extend(message["params"]["value"])
        elif message.get("method") == "Tracing.tracingComplete" and until_complete:
            return events


def durations(events):
    """Milliseconds of each kind of work, the nested events of one kind counted once."""
    totals = {kind: 0.0 for kind, _ in KINDS}
    for kind, names in KINDS:
        spans = sorted((event["ts"], event["ts"] + event.get("dur", 0))
                       for event in events
                       if event.get("ph") == "X" and event.get("name") in names)
        end = 0
        for start, stop in spans:
            if stop <= end:
                continue
            totals[kind] += (stop - max(start, end)) / 1000
            end = stop
    return totals


def main():
    program, places = sys.argv[1], sys.argv[2]
    kilobytes = int(sys.argv[3]) if len(sys.argv) > 3 else 1024
    os.environ["VORLANTA_CONTROL_PLACES"] = places
    import cdp  # noqa: E402
    import harness  # noqa: E402

    line = "发光的文字 glowing text 第一行\n"
    text = (line * (kilobytes * 1024 // len(line.encode()))).rstrip("\n")
    with harness.Session(program) as session:
        session.click("input-box")
        session.key("ctrl+a")
        session.paste(text)
        harness.wait_until(lambda: (session.preview_text() or "").count("第一行") >=
                           text.count("\n") - 1, "the pasted text in the preview", 300)
        time.sleep(2)
        session.key("ctrl+End")
        # The first key after a load has the page learn where its texts are; the next ones are
        # the keystrokes of someone typing.
        before = session.page_bytes()
        session.type("w")
        harness.wait_until(lambda: session.page_bytes() != before, "the first key's page", 60)
        time.sleep(SETTLE_SECONDS)
        before = session.page_bytes()
        socket = page_socket(cdp, session.debugging_port)
        call(socket, 1, "Tracing.start", {"categories": CATEGORIES,
                                          "transferMode": "ReportEvents"})
        time.sleep(0.5)
        # Nothing asks the page anything while the trace runs: a question about its text would
        # have it lay the page out for the answer.
        session.type("x")
        harness.wait_until(lambda: session.page_bytes() != before, "the key's page file", 60)
        time.sleep(SETTLE_SECONDS)
        call(socket, 2, "Tracing.end")
        events = collect(socket, True)
        socket.close()
    totals = durations(events)
    size = f"{kilobytes // 1024} MB input" if kilobytes >= 1024 else f"{kilobytes} KB input"
    print(f"one key into {kilobytes} KB of input; the engine's work on the page in the "
          f"{SETTLE_SECONDS} s after it:")
    for kind, milliseconds in totals.items():
        print(f"  {kind:44} {milliseconds:8.1f} ms")
        print(f"TABLE|{SECTION}|{size}: {kind}|{milliseconds:.0f} ms||||1")


if __name__ == "__main__":
    main()
