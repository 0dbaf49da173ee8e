"""The highlight panel over the occurrence graph, watched as a person would: a second press on an
occurrence that lies inside the playing one shows the second in blue, and a piece opened again
shows its current occurrence in red at once. Places and times come from the piece's own files
(piece_model)."""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from piece_model import Piece  # noqa: E402
from quorvane_session import SOURCE, check, run  # noqa: E402
from test_control import circle_pixel, pressable_circles  # noqa: E402
from view_reading import BLUE, near, start_with_piece  # noqa: E402

DEMO_FOLDER = os.path.join(SOURCE, "data", "demo")
RED = (255, 0, 0)


def wait_for_colour(v, x, y, colour, timeout):
    """Screenshots until the circle at (x, y) shows colour; whether it did."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        if near(circle_pixel(v.screenshot(), x, y), colour, 3):
            return True
        time.sleep(0.2)
    return False


def nested_pair(piece):
    """(outer, inner) circles (x, y, start, end): inner is one of the shortest occurrences, so the
    worker makes it current while it sounds, and lies inside outer, starting at least 1.5 s
    after outer's start."""
    circles = list(pressable_circles(piece))
    shortest = min(end - start for _x, _y, start, end in circles)
    for inner in circles:
        if inner[3] - inner[2] > shortest + 1e-3 or shortest < 1.5:
            continue
        for outer in circles:
            if outer[2] + 1.5 <= inner[2] and inner[3] <= outer[3]:
                return outer, inner
    raise AssertionError("the piece has no occurrence inside another")


def test_press_inside_the_playing_occurrence_shows_the_pressed_one(binary, display):
    """Outer is pressed and plays; once the playback is inside inner (now the worker's current
    occurrence), inner is pressed: inner turns blue and outer does not stay blue."""
    piece, v = start_with_piece(binary, display, os.path.join(DEMO_FOLDER, "demo.txt"))
    try:
        time.sleep(1.0)
        outer, inner = nested_pair(piece)
        clicked_at = time.time()
        v.click(int(round(outer[0])), int(round(outer[1])))
        check(wait_for_colour(v, outer[0], outer[1], BLUE, 2.0), "the outer occurrence is not blue")
        # The middle of inner's first half: the playback has gone on from outer's start.
        time.sleep(max(0.0, clicked_at + (inner[2] - outer[2]) + (inner[3] - inner[2]) / 4 - time.time()))
        v.click(int(round(inner[0])), int(round(inner[1])))
        time.sleep(0.6)
        shot = v.screenshot()
        check(near(circle_pixel(shot, inner[0], inner[1]), BLUE, 3),
              "the pressed inner occurrence is not blue: %s" % (circle_pixel(shot, inner[0], inner[1]),))
        check(not near(circle_pixel(shot, outer[0], outer[1]), BLUE, 3), "the outer occurrence stays blue")
        check(v.quit_with_escape() == 0, "Esc did not end cleanly")
    finally:
        v.close()


def one_occurrence_piece(folder):
    """A piece of one pattern with one occurrence: the demo's notes of its first 16 beats, which
    sound from the start for about ten seconds. The demo's note table and recording are named by
    their absolute paths."""
    notes = os.path.join(DEMO_FOLDER, "demo.csv")
    with open(notes) as f:
        lines = ["%s, %s" % tuple(c.strip() for c in line.split(",")[:2])
                 for line in f.read().splitlines() if float(line.split(",")[0]) < 16]
    with open(os.path.join(folder, "patterns.txt"), "w") as f:
        f.write("pattern1\noccurrence1\n" + "\n".join(lines) + "\n")
    path = os.path.join(folder, "piece.txt")
    with open(path, "w") as f:
        f.write("USE_MORPHETIC_PITCH_FOR_PATTERNS:0\nAUDIO_FILE_TEMPO:100\nANACRUSIS_VALUE:0\n"
                "CSV_FILE_IN_FOLDER:%s\nPATTERN_FILE_IN_FOLDER:patterns.txt\nSOUND_FILE_IN_FOLDER:%s\n"
                % (notes, os.path.join(DEMO_FOLDER, "demo.wav")))
    return path


def test_piece_opened_again_shows_its_current_occurrence_red(binary, display):
    folder = tempfile.mkdtemp(prefix="quorvane-reload-")
    try:
        path = one_occurrence_piece(folder)
        piece, v = start_with_piece(binary, display, path)
        try:
            x, y, _start, end = piece.occurrences()[0][0]
            check(end > 8, "the occurrence is too short for the test: %.1f s" % end)
            check(wait_for_colour(v, x, y, RED, 4.0), "the current occurrence is not red")
            v.key("n")
            v.wait_for_line("110")
            v.open_piece(path)
            v.wait_for_line("loading Piece", count=2)
            v.wait_for_line("size of notes: %d" % len(piece.notes), count=2)
            check(wait_for_colour(v, x, y, RED, 4.0), "after the piece was opened again its current "
                  "occurrence is not red")
            check(v.quit_with_escape() == 0, "Esc did not end cleanly")
        finally:
            v.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    run([test_press_inside_the_playing_occurrence_shows_the_pressed_one,
         test_piece_opened_again_shows_its_current_occurrence_red])
