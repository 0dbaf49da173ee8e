"""Time from starting the viewer to its piece dialog being on screen, under Xvfb with the null
audio device. Usage: /usr/bin/python3 bench/startup_to_dialog.py BUILD/quorvane [runs]"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "session"))
from quorvane_session import Display, Viewer  # noqa: E402


def main():
    binary = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    display = Display()
    times = []
    try:
        for _ in range(runs):
            start = time.monotonic()
            v = Viewer(binary, display)
            try:
                v.wait_for_dialog()
                # wait_for_dialog lets the dialog settle for 0.5 s after it appears.
                times.append(time.monotonic() - start - 0.5)
            finally:
                v.close()
    finally:
        display.close()
    print("start to dialog shown: median %.2f s, min %.2f s, max %.2f s over %d runs" %
          (statistics.median(times), min(times), max(times), runs))


if __name__ == "__main__":
    main()
