"""Playback steered with the mouse and the keyboard as a person would: a press on an occurrence
circle plays it and shows it blue, a release on the timeline prints the fraction and seeks, a
press in the note view seeks to the nearest note, the space bar pauses, resumes and starts
again after the end, n reopens the dialog, and every key prints its code. Expected places and
times come from the piece's own files (piece_model) and the wave file's length."""
import math
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from piece_model import Piece  # noqa: E402
from quorvane_session import REALDATA, SOURCE, Viewer, check, run  # noqa: E402
from view_reading import (BAR_WIDTH, BAR_X, BAR_Y, BLUE, PANEL_TOP, PIXELS_PER_UNIT, WIDTH,  # noqa: E402
                          clear_sounding, expected_handle_x, handle_x, near, note_on_screen, playhead_x,
                          recording_ms, seek_on_bar, start_with_piece, time_text,
                          wait_for_steady)

WTC = os.path.join(REALDATA, "wtc2f20.txt")
DEMO = os.path.join(SOURCE, "data", "demo", "demo.txt")


def pause(v):
    count = v.lines().count("32")
    v.key("space")
    v.wait_for_line("32", count=count + 1)


def new_lines(v, before):
    return v.lines()[before:]


def wait_for_handle(v, lo, hi, timeout=6.0, playing_since=None, length=None):
    """Screenshots until the handle's left edge lies in [lo, hi]; the value read. With
    playing_since (the time of a seek while playing), hi grows with the time played since."""
    deadline = time.time() + timeout
    x = None
    while time.time() < deadline:
        x = handle_x(v.screenshot())
        top = hi
        if playing_since is not None:
            top += BAR_WIDTH * (time.time() - playing_since) * 1000 / length
        if x is not None and lo <= x <= top:
            return x
        time.sleep(0.3)
    raise AssertionError("the timeline handle is at %s, not within %.1f..%.1f" % (x, lo, top))


def circle_pixel(shot, x, y):
    """A pixel inside the circle, above its label."""
    return shot.getpixel((int(round(x)), int(round(y)) - 15))


def pressable_circles(piece):
    """(x, y, start, end) of the circles a person can see and press: in the graph's picture and
    off the bottom panels, in rows whose place is sure."""
    for row in piece.occurrences():
        for x, y, start, end in row or []:
            if x <= 770 and y + 23 < PANEL_TOP:
                yield x, y, start, end


def check_circle_press(binary, display, path):
    piece, v = start_with_piece(binary, display, path)
    length = recording_ms(piece)
    try:
        time.sleep(2.0)
        x, y, start, end = max(pressable_circles(piece), key=lambda c: c[2])
        check(start * 1000 > 10000, "no circle far enough into the piece")
        before = len(v.lines())
        clicked_at = time.time()
        v.click(int(round(x)), int(round(y)))
        time.sleep(0.6)
        shot = v.screenshot()
        check(near(circle_pixel(shot, x, y), BLUE, 3), "the pressed circle is not blue: %s" %
              (circle_pixel(shot, x, y),))
        at = expected_handle_x(int(start * 1000), length)
        wait_for_handle(v, at - 1.5, at + 1.5, playing_since=clicked_at, length=length)
        check(new_lines(v, before) == [], "a press printed %r" % new_lines(v, before))
        # Once the playback has left the occurrence, it is no longer shown as pressed.
        time.sleep(max(0.0, clicked_at + 0.25 + (end - start) + 1.0 - time.time()))
        check(not near(circle_pixel(v.screenshot(), x, y), BLUE, 3),
              "the circle stays blue after its occurrence has played")
        check(v.quit_with_escape() == 0, "Esc did not end cleanly")
    finally:
        v.close()


def test_circle_press_radius(binary, display):
    """A press 24 pixels below a circle's centre plays its occurrence; 26 pixels below it does
    not (the press seeks to a note instead and the circle stays unpressed)."""
    piece, v = start_with_piece(binary, display, WTC)
    try:
        time.sleep(1.0)
        x, y, _start, _end = max(pressable_circles(piece), key=lambda c: c[2])
        v.click(int(round(x)), int(round(y)) + 26)
        time.sleep(0.8)
        check(not near(circle_pixel(v.screenshot(), x, y), BLUE, 3),
              "a press 26 pixels away played the occurrence")
        v.click(int(round(x)), int(round(y)) + 24)
        time.sleep(0.8)
        check(near(circle_pixel(v.screenshot(), x, y), BLUE, 3), "a press 24 pixels away missed the circle")
        check(v.quit_with_escape() == 0, "Esc did not end cleanly")
    finally:
        v.close()


def test_timeline_release_prints_fraction_and_seeks(binary, display):
    """Paused, so that only the seeks move the handle."""
    piece, v = start_with_piece(binary, display, WTC)
    length = recording_ms(piece)
    try:
        time.sleep(1.0)
        pause(v)
        for offset, printed in ((105, "0.25"), (140, "0.333333"), (315, "0.75"), (21, "0.05"),
                                (1, "0.00238095"), (210, "0.5")):
            seek_on_bar(v, offset, printed)
            at = expected_handle_x(int(length * offset / BAR_WIDTH), length)
            wait_for_handle(v, at - 1.5, at + 1.5)
        # While dragging, the handle and the time text follow the mouse.
        paused_text = time_text(wait_for_steady(v, handle_x, pause=0.3)[0])
        v.mouse_down(BAR_X + 210, BAR_Y + 20)
        time.sleep(0.2)
        v.mouse_move(BAR_X + 230, BAR_Y + 20)
        time.sleep(0.2)
        v.mouse_move(BAR_X + 300, BAR_Y + 20)
        time.sleep(0.5)
        dragged = v.screenshot()
        check(abs((handle_x(dragged) or 0) - (BAR_X + 300)) <= 1,
              "the handle is at %s, not under the mouse at %d" % (handle_x(dragged), BAR_X + 300))
        check(time_text(dragged) != paused_text, "the time text does not show the time under the mouse")
        # Off the bar: the drag ends there and the release neither seeks nor prints.
        before = len(v.lines())
        v.mouse_move(BAR_X + 300, BAR_Y + 80)
        time.sleep(0.3)
        v.mouse_move(BAR_X + 305, BAR_Y + 80)
        time.sleep(0.3)
        v.mouse_up()
        at = expected_handle_x(int(length * 0.5), length)
        wait_for_handle(v, at - 1.5, at + 1.5)
        check(time_text(wait_for_steady(v, handle_x, pause=0.3)[0]) == paused_text,
              "the time text did not return to the playing time")
        # A release on the bar's left edge is not on the bar.
        v.drag(BAR_X + 100, BAR_Y + 20, BAR_X, BAR_Y + 20)
        time.sleep(0.6)
        check(new_lines(v, before) == [], "releases off the bar printed %r" % new_lines(v, before))
        wait_for_handle(v, at - 1.5, at + 1.5)
        check(v.quit_with_escape() == 0, "Esc did not end cleanly")
    finally:
        v.close()


def distances(piece, follow, playhead, x, y):
    """(screen distance, start in whole milliseconds) of every note, nearest first."""
    result = []
    for note in piece.notes:
        sx, sy = note_on_screen(note, follow, playhead)
        result.append((math.hypot(sx - x, sy - y), int(note["start"] * 1000)))
    return sorted(result)


def clear_start(piece, follow, playhead, x, y):
    """The start of the note nearest on screen to (x, y) when every note within 4 pixels of
    that distance starts at the same millisecond, else None."""
    ranked = distances(piece, follow, playhead, x, y)
    start = ranked[0][1]
    return start if all(ms == start for d, ms in ranked if d < ranked[0][0] + 4) else None


def note_in_box(box):
    """A press chooser: the first note drawn inside box (left, top, right, bottom) whose place
    has a clear nearest start."""
    def choose(piece, follow, playhead):
        for note in piece.notes:
            sx, sy = note_on_screen(note, follow, playhead)
            x, y = int(round(sx)), int(round(sy))
            if box[0] <= x < box[2] and box[1] <= y < box[3]:
                start = clear_start(piece, follow, playhead, x, y)
                if start is not None:
                    return x, y, start
        return None
    return choose


def fixed_point(x, y):
    def choose(piece, follow, playhead):
        start = clear_start(piece, follow, playhead, x, y)
        return None if start is None else (x, y, start)
    return choose


def test_press_in_note_view_seeks_to_nearest_note(binary, display):
    """Paused at a known time with the camera at rest; each press moves the playback to the
    start of the note nearest to it on screen and prints nothing. The timeline bar's left edge
    belongs to the window, not to the bar, so a press there seeks to a note as well."""
    piece, v = start_with_piece(binary, display, WTC)
    length = recording_ms(piece)
    at_rest = WIDTH / 2 + 300 * PIXELS_PER_UNIT
    try:
        time.sleep(1.0)
        pause(v)
        for offsets, choose in ((range(100, 140), note_in_box((1150, 100, WIDTH, PANEL_TOP))),
                                (range(200, 240), note_in_box((800, 100, 880, PANEL_TOP))),
                                (range(150, 250), fixed_point(BAR_X, 20))):
            for offset in offsets:
                t = int(offset / BAR_WIDTH * length) / 1000
                sounding = clear_sounding(piece, t)
                if sounding:
                    chosen = choose(piece, piece.notes[sounding[0]], at_rest)
                    if chosen and abs(chosen[2] - t * 1000) > 1000:
                        break
            else:
                raise AssertionError("no clear press for the offsets %s" % offsets)
            seek_on_bar(v, offset)
            _, playhead = wait_for_steady(v, playhead_x, timeout=40, pause=1.5)
            x, y, _ = chosen
            start = clear_start(piece, piece.notes[sounding[0]], playhead, x, y)
            check(start == chosen[2], "the playhead settled at %.1f, where the press at (%d, %d) is unclear" %
                  (playhead, x, y))
            before = len(v.lines())
            v.click(x, y)
            at = expected_handle_x(start, length)
            wait_for_handle(v, at - 1.5, at + 1.5)
            check(new_lines(v, before) == [], "a press printed %r" % new_lines(v, before))
        check(v.quit_with_escape() == 0, "Esc did not end cleanly")
    finally:
        v.close()


def check_text_still(v, seconds=1.5):
    """Paused: the time text stays, and the handle, once it has eased onto the paused position,
    stays within a pixel (the easing keeps closing the last fraction of a pixel for a while; a
    playing handle would move about 8 px in this time on the piece these tests use)."""
    first, x = wait_for_steady(v, handle_x)
    time.sleep(seconds)
    second = v.screenshot()
    later = handle_x(second)
    check(time_text(first) == time_text(second), "the time text moved while paused")
    check(later is not None and abs(later - x) <= 1,
          "the handle moved while paused, from %s to %s" % (x, later))
    return second


def check_text_moves(v, seconds=2.2):
    first = time_text(v.screenshot())
    time.sleep(seconds)
    check(time_text(v.screenshot()) != first, "the time text did not move on")


def test_space_pauses_resumes_and_restarts_after_the_end(binary, display):
    """The time text at 0:00 is seen first with no piece loaded; n then opens the dialog."""
    piece = Piece(WTC)
    length = recording_ms(piece)
    v = Viewer(binary, display)
    try:
        v.cancel_dialog()
        time.sleep(1.0)
        zero = time_text(v.screenshot())
        v.key("n")
        v.wait_for_line("110")
        v.open_piece(WTC)
        v.wait_for_line("size of notes: %d" % len(piece.notes))
        time.sleep(2.0)
        check_text_moves(v)
        pause(v)
        time.sleep(0.5)
        check_text_still(v)
        pause(v)
        check_text_moves(v)
        # To the end: the position reads 0 again, and space plays from the start, paused at once.
        seek_on_bar(v, BAR_WIDTH - 1)
        time.sleep(2.0)
        check(time_text(v.screenshot()) == zero, "the time text is not 0:00 after the end")
        wait_for_handle(v, BAR_X - 1, BAR_X + 1.5)
        pause(v)
        time.sleep(0.5)
        shot = check_text_still(v)
        check(time_text(shot) == zero, "space after the end did not start paused at 0:00")
        pause(v)
        check_text_moves(v)
        wait_for_handle(v, BAR_X + 1, expected_handle_x(8000, length))
        check(v.quit_with_escape() == 0, "Esc did not end cleanly")
    finally:
        v.close()


def test_keys_print_codes_and_n_reopens_the_dialog(binary, display):
    piece, v = start_with_piece(binary, display, WTC)
    try:
        time.sleep(1.0)
        for key, code in (("a", "97"), ("N", "78"), ("1", "49"), ("Tab", "9")):
            before = len(v.lines())
            v.key(key)
            deadline = time.time() + 5
            while len(v.lines()) == before and time.time() < deadline:
                time.sleep(0.1)
            time.sleep(0.3)
            check(new_lines(v, before) == [code], "key %s printed %r" % (key, new_lines(v, before)))
        time.sleep(1.5)
        check(v.dialog() is None, "a key other than n opened the dialog")
        v.key("n")
        v.wait_for_line("110")
        v.cancel_dialog()
        time.sleep(0.5)
        check_text_moves(v)
        check(v.lines().count("loading Piece") == 1, "cancelling the dialog loaded a piece")
        check(v.quit_with_escape() == 0, "Esc did not end cleanly")
    finally:
        v.close()


def test_circle_press_plays_occurrence_demo(binary, display):
    check_circle_press(binary, display, DEMO)


def test_circle_press_plays_occurrence_wtc2f20(binary, display):
    check_circle_press(binary, display, WTC)


if __name__ == "__main__":
    run([test_circle_press_plays_occurrence_demo, test_circle_press_plays_occurrence_wtc2f20,
         test_circle_press_radius, test_timeline_release_prints_fraction_and_seeks,
         test_press_in_note_view_seeks_to_nearest_note, test_space_pauses_resumes_and_restarts_after_the_end,
         test_keys_print_codes_and_n_reopens_the_dialog])
