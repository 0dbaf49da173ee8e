"""What a person sees in the viewer's window, read back from screenshots: the timeline handle,
the time text, the playhead, and where a note of the piece must stand in the note view. The
places come from the window's layout, the camera's start place (0, 0, 1205) looking at the
origin with a 60 degree field of view, and a piece read by piece_model; nothing here is taken
from the viewer's code."""
import math
import os
import time
import wave

from piece_model import Piece
from quorvane_session import Viewer, check

WIDTH, HEIGHT = 1440, 768
BAR_X, BAR_Y, BAR_WIDTH, BAR_HEIGHT = WIDTH - 421, 1, 420, 40
# The time after "Time: " (which ends about 57 pixels into the text); the grey line from the
# handle to the playhead stays left of it while the handle is less than 250 pixels in.
TIME_DIGITS = (BAR_X + 190 + 60, 5, WIDTH, BAR_Y + 38)
PANEL_TOP = HEIGHT - 350
# Screen pixels per world unit in the plane z = 0, seen from 1205 units away.
PIXELS_PER_UNIT = (HEIGHT / 2) / (1205 * math.tan(math.radians(30)))
BLUE = (100, 100, 255)


def near(pixel, colour, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def coloured(pixel):
    """A lit pixel that is clearly not grey: a note, not a line, text or panel."""
    return max(pixel) >= 80 and max(pixel) - min(pixel) >= 60


def brightness(shot, box):
    """Sum of all channels over a box (left, top, right, bottom), cut to the window."""
    left, top, right, bottom = (max(0, box[0]), max(0, box[1]), min(WIDTH, box[2]), min(HEIGHT, box[3]))
    if left >= right or top >= bottom:
        return 0
    return sum(sum(p) for p in shot.crop((left, top, right, bottom)).getdata())


def time_text(shot):
    """The white pixels of the playing time's "m:ss", to compare between screenshots."""
    return bytes(1 if min(p) >= 160 else 0 for p in shot.crop(TIME_DIGITS).getdata())


def handle_x(shot):
    """Left edge of the dark handle on the timeline bar (a run of about 10 dark columns in a row
    above the time text), or None."""
    runs, start = [], None
    for x in range(BAR_X - 2, WIDTH + 1):
        dark = x < WIDTH and 15 <= max(shot.getpixel((x, BAR_Y + 3))) <= 45
        if dark and start is None:
            start = x
        elif not dark and start is not None:
            runs.append((x - start, start))
            start = None
    runs = [r for r in runs if 6 <= r[0] <= 12]
    return max(runs)[1] if runs else None


def expected_handle_x(milliseconds, length_ms):
    return BAR_X + BAR_WIDTH * milliseconds / length_ms


def playhead_x(shot, lo=720, hi=WIDTH):
    """Centre x of the white playhead: the columns that are white from y 100 to the bottom panels
    (except where the timeline's line meets it at y 210). None when there is none."""
    rows = [y for y in range(100, PANEL_TOP) if abs(y - 210) > 6]
    columns = [x for x in range(lo, hi) if all(min(shot.getpixel((x, y))) >= 200 for y in rows)]
    if not columns or columns[-1] - columns[0] > 3:
        return None
    return (columns[0] + columns[-1] + 1) / 2


def wait_for_steady(v, read, timeout=25.0, pause=0.8):
    """Screenshots until read(shot) gives the same value twice in a row; (shot, value)."""
    deadline = time.time() + timeout
    shot = v.screenshot()
    value = read(shot)
    while time.time() < deadline:
        time.sleep(pause)
        shot = v.screenshot()
        again = read(shot)
        if again is not None and again == value:
            return shot, value
        value = again
    raise AssertionError("the screen did not settle: last value %r" % (value,))


def note_on_screen(note, follow, playhead):
    """Screen place of a note when the playhead stands on the follow note (the first note
    sounding): the camera looks straight along z, so offsets in x are scaled alike, and y is
    measured from the window's middle, where world y 0 lies."""
    return (playhead + (note["x"] - follow["x"]) * PIXELS_PER_UNIT,
            HEIGHT / 2 - note["y"] * PIXELS_PER_UNIT)


def recording_ms(piece):
    """Length of the piece's recording in milliseconds, read from the wave file."""
    with wave.open(os.path.join(piece.folder, piece.sound.strip()), "rb") as w:
        return w.getnframes() * 1000.0 / w.getframerate()


def start_with_piece(binary, display, path):
    """A viewer that has opened the piece through its dialog and begun to play it; (Piece, Viewer)."""
    piece = Piece(path)
    v = Viewer(binary, display)
    try:
        v.open_piece(path)
        v.wait_for_line("loading Piece")
        v.wait_for_line("size of notes: %d" % len(piece.notes))
    except BaseException:
        v.close()
        raise
    return piece, v


def seek_on_bar(v, offset, printed=None):
    """A press and release (no drag) on the timeline bar at an offset from its left edge; the
    release must print the fraction (by default with six significant digits) and nothing else."""
    printed = printed or "%g" % (offset / BAR_WIDTH)
    before = len(v.lines())
    count = v.lines().count(printed)
    v.click(BAR_X + offset, BAR_Y + 20)
    v.wait_for_line(printed, count=count + 1)
    check(v.lines()[before:] == [printed], "release at +%d printed %r" % (offset, v.lines()[before:]))


def clear_sounding(piece, t):
    """The notes sounding at t when no note starts or ends within 30 ms of it, else []."""
    sounding = piece.sounding(t)
    return sounding if sounding == piece.sounding(t - 0.03) == piece.sounding(t + 0.03) else []
