"""Start-up and end of the run, driven as a person would: the console lines, the window,
the dialog that a cancel closes, Esc and the window's close request."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from quorvane_session import SOURCE, Viewer, check, run  # noqa: E402
from view_reading import handle_x, time_text  # noqa: E402

START_LINES = ["Please wait...", "Pattern relationships will be calculated...", "shader2 is loaded"]


def viewer_with_data(binary, remove):
    """A copy of the viewer beside a copy of its data folder without the named assets."""
    folder = tempfile.mkdtemp(prefix="quorvane-assets-")
    shutil.copy(binary, os.path.join(folder, "quorvane"))
    data = os.path.join(os.path.dirname(os.path.realpath(binary)), "data")
    shutil.copytree(os.path.realpath(data), os.path.join(folder, "data"))
    for name in remove:
        os.remove(os.path.join(folder, "data", name))
    return os.path.join(folder, "quorvane")


def test_start_lines_window_cancel_and_escape(binary, display):
    v = Viewer(binary, display)
    try:
        v.wait_for_dialog()
        lines = v.lines()
        check(lines[:3] == START_LINES, "start-up lines: %r" % lines)
        geometry = v.xdotool("getwindowgeometry", v.window)
        check("Position: 0,0" in geometry, geometry)
        check("Geometry: 1440x768" in geometry, geometry)
        v.cancel_dialog()
        time.sleep(1.0)
        v.assert_running()
        check(v.dialog() is None, "the dialog came back by itself")
        check("loading Piece" not in v.lines(), "a cancel loaded a piece")
        shot = v.screenshot()
        check(shot.getpixel((5 + 150, 768 - 310 + 20)) != (0, 0, 0), "the colour wheel is not drawn")
        status = v.quit_with_escape()
        check(status == 0, "Esc ended with status %s" % status)
        check(v.lines()[-1] == "27", "Esc's key code is printed last: %r" % v.lines()[-3:])
    finally:
        v.close()


def test_window_close_request_ends_the_run(binary, display):
    v = Viewer(binary, display)
    try:
        v.cancel_dialog()
        v.request_close()
        try:
            status = v.proc.wait(20)
        except subprocess.TimeoutExpired:
            raise AssertionError("the close request did not end the viewer")
        check(status == 0, "close ended with status %s" % status)
    finally:
        v.close()


def test_without_shaders_start_up_completes(binary, display):
    for removed, expect_line in ((["shader.vert", "shader.frag"], False), (["shader.vert"], True)):
        copy = viewer_with_data(binary, removed)
        v = Viewer(copy, display)
        try:
            v.wait_for_dialog()
            lines = v.lines()
            check(lines[:2] == START_LINES[:2], "start-up lines: %r" % lines)
            check(("shader2 is loaded" in lines) == expect_line,
                  "without %s the shader line is %s" % (removed, "missing" if expect_line else "there"))
            v.cancel_dialog()
            check(v.quit_with_escape() == 0, "Esc did not end cleanly")
        finally:
            v.close()
            shutil.rmtree(os.path.dirname(copy), ignore_errors=True)


def test_missing_image_is_logged_and_start_up_goes_on(binary, display):
    copy = viewer_with_data(binary, ["logos.png"])
    v = Viewer(copy, display)
    try:
        v.cancel_dialog()
        time.sleep(0.5)
        v.assert_running()
        check("logos.png" in v.stderr(), "the missing image is not logged:\n" + v.stderr())
        check(v.quit_with_escape() == 0, "Esc did not end cleanly")
    finally:
        v.close()
        shutil.rmtree(os.path.dirname(copy), ignore_errors=True)


def test_without_a_sound_device_the_piece_plays_silently(binary, display):
    """One clear message, and the piece plays all the same: the time text and the timeline
    handle move on as the silent playing goes on."""
    v = Viewer(binary, display, env_extra={"ALSOFT_DRIVERS": "no-such-driver"})
    try:
        v.open_piece(os.path.join(SOURCE, "data", "demo", "demo.txt"))
        v.wait_for_line("loading Piece")
        time.sleep(2.0)
        v.assert_running()
        messages = [line for line in v.stderr().splitlines() if "no sound device" in line]
        check(len(messages) == 1, "expected one clear message, got:\n" + v.stderr())
        first = v.screenshot("first")
        time.sleep(3.0)
        second = v.screenshot("second")
        check(time_text(first) != time_text(second), "the time text stands still without sound")
        before, after = handle_x(first), handle_x(second)
        check(before is not None and after is not None and after > before,
              "the timeline handle did not move on: %s, then %s" % (before, after))
        check(v.quit_with_escape() == 0, "Esc did not end cleanly")
    finally:
        v.close()


def test_no_display_gives_a_clear_message(binary, display):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    result = subprocess.run([binary], env=env, capture_output=True, text=True, timeout=30)
    check(result.returncode not in (0,) and result.returncode > 0,
          "status without a display: %s" % result.returncode)
    check("display" in result.stderr.lower(), "message: %r" % result.stderr)


if __name__ == "__main__":
    run([test_start_lines_window_cancel_and_escape, test_window_close_request_ends_the_run,
         test_without_shaders_start_up_completes, test_missing_image_is_logged_and_start_up_goes_on,
         test_without_a_sound_device_the_piece_plays_silently, test_no_display_gives_a_clear_message])
