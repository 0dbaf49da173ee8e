"""The note view of a real piece with its recording, watched as a person would: coloured notes,
the white playhead down to the bottom panels with the sounding notes on it, enlarged, where the
piece's own files put them, the colour wheel and the logos in their places, and the time text
moving on."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from PIL import Image  # noqa: E402
from quorvane_session import REALDATA, SOURCE, check, run  # noqa: E402
from view_reading import (BAR_WIDTH, HEIGHT, PANEL_TOP, PIXELS_PER_UNIT, WIDTH, brightness,  # noqa: E402
                          clear_sounding, coloured, note_on_screen, playhead_x, recording_ms, seek_on_bar,
                          start_with_piece, time_text, wait_for_steady)

WHEEL = (5, HEIGHT - 310, 300, 300)          # x, y, width, height
LOGOS = (320, HEIGHT - 206.2 - 10, 220, 206.2)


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
    check(min(shot.getpixel((column, PANEL_TOP))) < 200, "the playhead goes on below y %d" % PANEL_TOP)
    # From y 418 on its column shows the panel like its neighbours do.
    def differs(y, dx):
        here, there = shot.getpixel((column, y)), shot.getpixel((column + dx, y))
        return max(abs(a - b) for a, b in zip(here, there)) > 30
    unlike = [y for y in range(PANEL_TOP + 1, PANEL_TOP + 13) if differs(y, -12) and differs(y, 12)]
    check(len(unlike) <= 2, "the playhead's column differs from the panel at y %s" % unlike)
    return x


def check_sounding_near_playhead(shot, x):
    lit = [(px, y) for px in range(int(x) - 12, int(x) + 13) if abs(px - x) > 2.5
           for y in range(50, PANEL_TOP) if coloured(shot.getpixel((px, y)))]
    check(lit, "no note drawn at the playhead (x %.1f)" % x)


def lit(pixel):
    return max(pixel) > 30


def check_image_placed(shot, asset, box):
    """The picture in the data file `asset`, drawn into box (x, y, width, height): along the
    box's middle row and column the lit pixels begin and end, within a pixel, where the
    picture's opaque part does, and nothing is lit in a band round the box."""
    x, y, w, h = box
    picture = Image.open(os.path.join(SOURCE, "data", asset)).convert("RGBA")
    left, top, right, bottom = picture.getchannel("A").getbbox()
    sx, sy = w / picture.width, h / picture.height
    middle_x, middle_y = int(x + w / 2), int(y + h / 2)
    row = [px for px in range(max(0, int(x) - 6), int(x + w) + 6) if lit(shot.getpixel((px, middle_y)))]
    column = [py for py in range(int(y) - 6, min(HEIGHT, int(y + h) + 6))
              if lit(shot.getpixel((middle_x, py)))]
    check(row and column, "%s is not drawn in %s" % (asset, box))
    found = (row[0], row[-1], column[0], column[-1])
    expected = (x + left * sx, x + (right - 1) * sx, y + top * sy, y + (bottom - 1) * sy)
    check(all(abs(a - b) <= 1.01 for a, b in zip(found, expected)),
          "%s drawn from x %d to %d and y %d to %d, not %s" % ((asset,) + found + (expected,)))
    band = ([(px, py) for px in (int(x) - 4, int(x) - 2, int(x + w) + 1, int(x + w) + 3)
             for py in range(int(y), min(HEIGHT, int(y + h)))] +
            [(px, py) for px in range(int(x), int(x + w)) for py in (int(y) - 4, int(y) - 2, int(y + h) + 2)
             if py < HEIGHT])
    outside = [p for p in band if max(shot.getpixel(p)) > 10]
    check(not outside, "pixels lit just outside %s: %s" % (asset, outside[:5]))


def check_logos_text(shot):
    x, y, w, h = LOGOS
    inside = [(px, py) for px in range(x, x + w) for py in range(int(y), min(int(y + h), HEIGHT))]
    bright = sum(1 for p in inside if min(shot.getpixel(p)) >= 80)
    check(bright >= 500, "the logos show only %d bright pixels in their box" % bright)


def check_playing_view(binary, display, path):
    piece, v = start_with_piece(binary, display, path)
    try:
        time.sleep(4.0)
        first = v.screenshot("first")
        time.sleep(1.5)
        second = v.screenshot("second")
        check(time_text(first) != time_text(second), "the time text does not advance")
        check_notes_coloured(second)
        x = check_playhead(second)
        check_sounding_near_playhead(second, x)
        check_image_placed(second, "colourWheel.png", WHEEL)
        check_image_placed(second, "logos.png", LOGOS)
        check_logos_text(second)
        check(v.quit_with_escape() == 0, "Esc did not end cleanly")
    finally:
        v.close()


def paused_view_at(v, offset):
    """Seeks the paused recording with a click on the timeline bar and waits until the camera
    and playhead have settled; (screenshot, playhead x)."""
    seek_on_bar(v, offset)
    return wait_for_steady(v, playhead_x, timeout=40, pause=1.5)


def visible(y):
    return 50 < y < PANEL_TOP - 12


def clear_offset(piece, length, offsets):
    """The first bar offset whose time has a set of sounding notes that no note start or end
    near it makes doubtful, with one of them above the bottom panels; (offset, seconds)."""
    for offset in offsets:
        t = int(offset / BAR_WIDTH * length) / 1000
        sounding = clear_sounding(piece, t)
        if any(visible(note_on_screen(piece.notes[i], piece.notes[i], 0)[1]) for i in sounding):
            return offset, t
    raise AssertionError("no clear time among the offsets %s" % list(offsets))


def test_sounding_notes_enlarged_at_the_playhead(binary, display):
    """Paused at two known times: the notes sounding at the first stand where the files put
    them relative to the playhead, and shine far more than the same notes at the second time,
    when they are silent."""
    piece, v = start_with_piece(binary, display, os.path.join(REALDATA, "wtc2f20.txt"))
    length = recording_ms(piece)
    try:
        time.sleep(1.0)
        v.key("space")
        v.wait_for_line("32")
        offset, t = clear_offset(piece, length, range(100, 120))
        later_offset, later_t = clear_offset(piece, length, range(offset + 20, offset + 40))
        shot, x = paused_view_at(v, offset)
        later_shot, later_x = paused_view_at(v, later_offset)
        # At rest the camera stands 300 world units left of the first sounding note.
        for at_rest in (x, later_x):
            check(abs(at_rest - (WIDTH / 2 + 300 * PIXELS_PER_UNIT)) <= 3,
                  "the playhead rests at x %.1f" % at_rest)
        sounding, later_sounding = piece.sounding(t), piece.sounding(later_t)
        follow, later_follow = piece.notes[sounding[0]], piece.notes[later_sounding[0]]
        compared = 0
        for i in sounding:
            sx, sy = note_on_screen(piece.notes[i], follow, x)
            lx, ly = note_on_screen(piece.notes[i], later_follow, later_x)
            if i in later_sounding or not (800 <= lx and sx < WIDTH - 12 and visible(sy)):
                continue
            check(max(shot.getpixel((int(sx), int(sy)))) >= 60,
                  "sounding note %d is not drawn at (%.1f, %.1f)" % (i, sx, sy))
            if any(abs(note_on_screen(piece.notes[j], later_follow, later_x)[0] - lx) < 20
                   for j in later_sounding):
                continue
            lit = brightness(shot, (int(sx) - 12, int(sy) - 12, int(sx) + 13, int(sy) + 13))
            silent = brightness(later_shot, (int(lx) - 12, int(ly) - 12, int(lx) + 13, int(ly) + 13))
            check(lit > 2 * silent,
                  "sounding note %d is not enlarged: %d against %d silent" % (i, lit, silent))
            compared += 1
        check(compared, "no sounding note could be compared with its silent self")
        check(v.quit_with_escape() == 0, "Esc did not end cleanly")
    finally:
        v.close()


def test_playing_view_wtc2f20(binary, display):
    check_playing_view(binary, display, os.path.join(REALDATA, "wtc2f20.txt"))


def test_playing_view_silverswan(binary, display):
    check_playing_view(binary, display, os.path.join(REALDATA, "silverswan.txt"))


if __name__ == "__main__":
    run([test_playing_view_wtc2f20, test_playing_view_silverswan,
         test_sounding_notes_enlarged_at_the_playhead])
