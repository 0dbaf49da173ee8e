"""A scripted session of loads, plays, seeks and clicks, checked for sanitizer reports: the
sanitizer builds run it with their own binaries (scripts/sanitizers.sh); with the ordinary build it
is one more session of a person using the viewer."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from piece_model import Piece  # noqa: E402
from quorvane_session import REALDATA, SOURCE, Viewer, check, run  # noqa: E402

DEMO = os.path.join(SOURCE, "data", "demo", "demo.txt")
FUGUE = os.path.join(REALDATA, "wtc2f20.txt")
REPORT_MARKERS = ("ThreadSanitizer", "AddressSanitizer", "LeakSanitizer", "runtime error:")


def first_centre(path):
    for row in Piece(path).graph():
        if row:
            return row[0]
    raise AssertionError("no occurrence in " + path)


def test_loads_seeks_and_clicks(binary, display):
    v = Viewer(binary, display)
    try:
        loads = 0
        for path in (DEMO, FUGUE, DEMO):
            if loads:
                v.key("n")
            v.open_piece(path)
            loads += 1
            v.wait_for_line("loading Piece", timeout=120, count=loads)
            time.sleep(2.0)
            x, y = first_centre(path)
            v.click(int(x), int(y))            # play an occurrence
            time.sleep(1.0)
            v.drag(1019 + 50, 20, 1019 + 210, 20)   # seek on the timeline bar
            time.sleep(1.0)
            v.click(1100, 300)                 # the nearest note
            time.sleep(1.0)
            v.key("space")
            time.sleep(0.5)
            v.key("space")
            time.sleep(1.0)
        check(v.quit_with_escape(timeout=60) == 0, "Esc did not end cleanly")
        check("0.5" in v.lines(), "the release on the timeline printed no fraction: %r" % v.lines())
        reports = [line for line in v.stderr().splitlines() if any(m in line for m in REPORT_MARKERS)]
        check(not reports, "sanitizer reports:\n" + v.stderr()[-6000:])
    finally:
        v.close()


if __name__ == "__main__":
    run([test_loads_seeks_and_clicks])
