"""The note view of a real piece with its recording, watched as a person would: coloured notes,
the white playhead down to the bottom panels with the sounding notes on it, enlarged, where the
piece's own files put them, the colour wheel and the logos in their places, and the time text
moving on."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from piece_model import Piece  # noqa: E402
from quorvane_session import REALDATA, Viewer, check, run  # noqa: E402
from view_reading import (BAR_WIDTH, BAR_X, BAR_Y, HEIGHT, PANEL_TOP, brightness, coloured,  # noqa: E402
                          note_on_screen, playhead_x, recording_ms, time_text, wait_for_steady)

WHEEL = (5, HEIGHT - 310, 300, 300)          # x, y, width, height
LOGOS = (320, HEIGHT - 206.2 - 10, 220, 206.2)


def open_and_play(binary, display, path):
    piece = Piece(path)
    v = Viewer(binary, display)
    v.open_piece(path)
    v.wait_for_line("loading Piece")
    v.wait_for_line("size of notes: %d" % len(piece.notes))
    return piece, v


def check_notes_coloured(shot):
    count = sum(1 for x in range(800, 1440, 2) for y in range(50, 400, 2) if coloured(shot.getpixel((x, y))))
    check(count >= 50, "only %d coloured note pixels in the note view" % count)


def check_playhead(shot):
    """The playhead's x; its line is white down to the bottom panels, which cover it below."""
    x = playhead_x(shot)
    check(x is not None, "no white playhead line from y 100 to %d" % PANEL_TOP)
    check(x > 720, "the playhead is not right of the window's centre: %.1f" % x)
    column = int(x)
    check(min(shot.getpixel((column, PANEL_TOP - 1))) >= 200, "the playhead stops before y %d" % PANEL_TOP)
    # Below y 418 its column shows the panel like its neighbours do.
    unlike = [y for y in range(PANEL_TOP + 1, PANEL_TOP + 13)
              if all(max(abs(a - b) for a, b in zip(shot.getpixel((column, y)), shot.getpixel((column + dx, y)))) > 30
                     for dx in (-12, 12))]
    check(len(unlike) <= 2, "the playhead's column differs from the panel at y %s" % unlike)
    return x


def check_sounding_near_playhead(shot, x):
    lit = [(px, y) for px in range(int(x) - 12, int(x) + 13) if abs(px - x) > 2.5
           for y in range(50, PANEL_TOP) if coloured(shot.getpixel((px, y)))]
    check(lit, "no note drawn at the playhead (x %.1f)" % x)


def check_colour_wheel(shot):
    x, y, w, h = WHEEL
    cx, cy = x + w // 2, y + h // 2
    inside = {"top": (cx, y + 6), "bottom": (cx, y + h - 7), "left": (x + 6, cy), "right": (x + w - 7, cy)}
    for side, (px, py) in inside.items():
        check(max(shot.getpixel((px, py))) >= 60, "the colour wheel's %s edge is not drawn at (%d, %d): %s" %
              (side, px, py, shot.getpixel((px, py))))
    outside = [(2, py) for py in range(y, y + h)] + [(px, y - 3) for px in range(x + 100, x + 200)]
    lit = [p for p in outside if max(shot.getpixel(p)) > 10]
    check(not lit, "pixels lit just outside the colour wheel: %s" % lit[:5])


def check_logos(shot):
    x, y, w, h = LOGOS
    left, top, right, bottom = x, int(y), x + w, int(y + h)
    inside = [(px, py) for px in range(left, right) for py in range(top, min(bottom, HEIGHT))]
    bright = sum(1 for p in inside if min(shot.getpixel(p)) >= 80)
    check(bright >= 500, "the logos show only %d bright pixels in their box" % bright)
    # The frame runs round the picture's edge: lit a few pixels in from each side of the box.
    middle_x, middle_y = left + w // 2, top + int(h // 2)
    edges = {"left": [(px, middle_y) for px in range(left, left + 8)],
             "right": [(px, middle_y) for px in range(right - 8, right)],
             "top": [(middle_x, py) for py in range(top, top + 8)],
             "bottom": [(middle_x, py) for py in range(bottom - 8, bottom)]}
    for side, pixels in edges.items():
        check(any(min(shot.getpixel(p)) >= 80 for p in pixels), "no frame at the logos' %s edge" % side)
    ring = ([(px, py) for px in (left - 4, left - 2, right + 1, right + 3) for py in range(top, min(bottom, HEIGHT))] +
            [(px, py) for px in range(left, right) for py in (top - 4, top - 2, bottom + 2, bottom + 4)])
    lit = [p for p in ring if max(shot.getpixel(p)) > 10]
    check(not lit, "pixels lit just outside the logos' box: %s" % lit[:5])


def check_playing_view(binary, display, path):
    piece, v = open_and_play(binary, display, path)
    try:
        time.sleep(4.0)
        first = v.screenshot("first")
        time.sleep(1.5)
        second = v.screenshot("second")
        check(time_text(first) != time_text(second), "the time text does not advance")
        check_notes_coloured(second)
        x = check_playhead(second)
        check_sounding_near_playhead(second, x)
        check_colour_wheel(second)
        check_logos(second)
        check(v.quit_with_escape() == 0, "Esc did not end cleanly")
    finally:
        v.close()


def paused_view_at(v, fraction):
    """Seeks the paused recording to a fraction with a click on the timeline bar and waits until
    the camera and playhead have settled; (screenshot, playhead x)."""
    before = len(v.lines())
    v.click(BAR_X + int(round(fraction * BAR_WIDTH)), BAR_Y + 20)
    deadline = time.time() + 10
    while len(v.lines()) == before and time.time() < deadline:
        time.sleep(0.1)
    check(len(v.lines()) > before, "the release on the timeline printed nothing")
    return wait_for_steady(v, playhead_x, timeout=40, pause=1.5)


def test_sounding_notes_enlarged_at_the_playhead(binary, display):
    """Paused at two known times: the notes sounding at the first stand where the files put
    them relative to the playhead, and shine far more than the same notes at the second time,
    when they are silent."""
    piece, v = open_and_play(binary, display, os.path.join(REALDATA, "wtc2f20.txt"))
    length = recording_ms(piece)
    try:
        time.sleep(1.0)
        v.key("space")
        v.wait_for_line("32")
        shots = {}
        for name, offset in (("sounding", 105), ("later", 125)):
            seconds = int(offset / BAR_WIDTH * length) / 1000
            shots[name] = (seconds,) + paused_view_at(v, offset / BAR_WIDTH)
        t, shot, x = shots["sounding"]
        sounding = piece.sounding(t)
        check(sounding and sounding == piece.sounding(t - 0.02) == piece.sounding(t + 0.02),
              "no clear set of sounding notes at %.3f s" % t)
        follow = piece.notes[sounding[0]]
        later_t, later_shot, later_x = shots["later"]
        later_sounding = piece.sounding(later_t)
        later_follow = piece.notes[later_sounding[0]]
        compared = 0
        for i in sounding:
            sx, sy = note_on_screen(piece.notes[i], follow, x)
            lx, ly = note_on_screen(piece.notes[i], later_follow, later_x)
            if i in later_sounding or not (800 <= lx and sx < 1440 - 12 and 50 < sy < PANEL_TOP - 12):
                continue
            check(max(shot.getpixel((int(sx), int(sy)))) >= 60,
                  "sounding note %d is not drawn at (%.1f, %.1f)" % (i, sx, sy))
            silent_near = [j for j in later_sounding
                           if abs(note_on_screen(piece.notes[j], later_follow, later_x)[0] - lx) < 20]
            if silent_near:
                continue
            lit = brightness(shot, (int(sx) - 12, int(sy) - 12, int(sx) + 13, int(sy) + 13))
            silent = brightness(later_shot, (int(lx) - 12, int(ly) - 12, int(lx) + 13, int(ly) + 13))
            check(lit > 2 * silent, "sounding note %d is not enlarged: %d against %d silent" % (i, lit, silent))
            compared += 1
        check(compared, "no sounding note could be compared with its silent self")
        check(v.quit_with_escape() == 0, "Esc did not end cleanly")
    finally:
        v.close()


def make_test(name):
    def test(binary, display):
        check_playing_view(binary, display, os.path.join(REALDATA, name))
    test.__name__ = "test_playing_view_" + os.path.splitext(name)[0]
    return test


if __name__ == "__main__":
    run([make_test("wtc2f20.txt"), make_test("silverswan.txt"), test_sounding_notes_enlarged_at_the_playhead])
