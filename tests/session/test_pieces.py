"""Every real piece and the demo piece, opened through the dialog and watched as it plays:
console lines, one white circle at every occurrence's centre (worked out here from the files),
the time text and the timeline handle moving, a click on a circle turning it blue, a reload
through n, and Esc ending the run cleanly."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from piece_model import Piece  # noqa: E402
from quorvane_session import REALDATA, SOURCE, Viewer, check, run  # noqa: E402

PIECES = [os.path.join(REALDATA, name) for name in
          ("wtc2f20.txt", "silverswan.txt", "mazurka24-4.txt", "sonata04-2.txt")]
PIECES.append(os.path.join(SOURCE, "data", "demo", "demo.txt"))

WHITE = (255, 255, 255)
BLUE = (100, 100, 255)
RED = (255, 0, 0)


def near(pixel, colour, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def circle_pixel(shot, x, y):
    """A pixel inside the circle, above its label."""
    return shot.getpixel((int(round(x)), int(round(y)) - 15))


def region_differs(a, b, box):
    return a.crop(box).tobytes() != b.crop(box).tobytes()


def visible_centres(piece):
    for row in piece.graph():
        if row is None:
            continue
        for x, y in row:
            under_bottom_panels = x + 23 >= 590 and y + 23 >= 418
            if y <= 635 and x <= 770 and not under_bottom_panels:
                yield x, y


def check_piece(binary, display, path):
    piece = Piece(path)
    has_sound = bool(piece.sound) and os.path.exists(os.path.join(piece.folder, piece.sound.strip()))
    v = Viewer(binary, display)
    try:
        v.open_piece(path)
        v.wait_for_line("loading Piece")
        v.wait_for_line("size of notes: %d" % len(piece.notes))
        time.sleep(3.0)
        first = v.screenshot("first")
        centres = list(visible_centres(piece))
        check(centres, "no occurrence centre to look at")
        for x, y in centres:
            pixel = circle_pixel(first, x, y)
            check(near(pixel, WHITE) or near(pixel, RED) or near(pixel, BLUE),
                  "%s: no circle at (%.0f, %.0f): %s" % (os.path.basename(path), x, y, pixel))
        time.sleep(2.0)
        second = v.screenshot("second")
        time_text = (1019 + 190, 5, 1440, 38)
        handle = (1019, 1, 1440, 41)
        if has_sound:
            check(region_differs(first, second, time_text), "the time text does not advance")
            check(region_differs(first, second, handle), "the timeline handle does not move")
            # Playhead: a white line down to y 418, with the sounding notes right of the centre.
            column = [x for x in range(760, 1100) if near(second.getpixel((x, 405)), WHITE, 60)]
            check(column, "no playhead line right of the window's centre")
            # A click on the first circle plays its occurrence and shows it blue.
            x, y = centres[0]
            v.click(int(x), int(y))
            time.sleep(0.6)
            clicked = v.screenshot("clicked")
            check(near(circle_pixel(clicked, x, y), BLUE), "the clicked circle is not blue: %s" %
                  (circle_pixel(clicked, x, y),))
        v.key("n")
        v.open_piece(path)
        v.wait_for_line("loading Piece", count=2)
        v.wait_for_line("size of notes: %d" % len(piece.notes), count=2)
        time.sleep(1.0)
        check(v.quit_with_escape() == 0, "Esc did not end cleanly")
    finally:
        v.close()


def make_test(path):
    def test(binary, display):
        check_piece(binary, display, path)
    test.__name__ = "test_" + os.path.splitext(os.path.basename(path))[0]
    return test


if __name__ == "__main__":
    run([make_test(p) for p in PIECES])
