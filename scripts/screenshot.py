"""Takes the README's screenshot: the viewer on the bundled demo piece, a few seconds into
playback, under Xvfb. Usage: /usr/bin/python3 scripts/screenshot.py BUILD/quorvane OUT.png"""
import os
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "session"))
from quorvane_session import Display, Viewer  # noqa: E402


def main():
    binary, out = sys.argv[1], sys.argv[2]
    display = Display()
    v = Viewer(binary, display)
    try:
        v.open_piece(os.path.join(ROOT, "data", "demo", "demo.txt"))
        v.wait_for_line("loading Piece")
        time.sleep(9.0)
        v.screenshot().crop((0, 0, 1440, 768)).save(out)
    finally:
        v.close()
        display.close()


if __name__ == "__main__":
    main()
