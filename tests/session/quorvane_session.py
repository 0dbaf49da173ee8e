"""Drives the real viewer as a person would: its own Xvfb, xdotool for keys, mouse and the
dialog, xwd screenshots read with PIL, and the console lines read from its standard output.
"""
import ctypes
import ctypes.util
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

from PIL import Image

TITLE = "Musical Quorvane"
SHARED = os.environ.get("QUORVANE_SHARED_DIR", os.path.join(os.path.dirname(__file__), "../../../shared"))
SOURCE = os.environ.get("QUORVANE_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../.."))
REALDATA = os.path.join(SHARED, "realdata")


class SessionError(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise SessionError(message)


class Display:
    """A private Xvfb server, 1440 x 900 x 24, so session tests can run side by side."""

    def __init__(self):
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "1440x900x24", "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        check(number.strip(), "Xvfb did not start")
        self.name = ":" + number.decode().strip()

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()


class Viewer:
    def __init__(self, binary, display, env_extra=None, cwd=None):
        self.display = display
        self.tmp = tempfile.mkdtemp(prefix="quorvane-session-")
        env = dict(os.environ)
        env.update({
            "DISPLAY": display.name, "ALSOFT_DRIVERS": "null", "NO_AT_BRIDGE": "1",
            "GSETTINGS_BACKEND": "memory", "XDG_DATA_HOME": self.tmp, "HOME": self.tmp,
            "LC_ALL": "C.UTF-8",
        })
        if env_extra:
            env.update(env_extra)
        self.env = env
        self.stdout_path = os.path.join(self.tmp, "stdout.txt")
        self.stderr_path = os.path.join(self.tmp, "stderr.txt")
        # The viewer starts in its own folder, so a binary named relative to ours is made absolute.
        self.proc = subprocess.Popen([os.path.abspath(binary)], env=env, cwd=cwd or self.tmp,
                                     stdout=open(self.stdout_path, "wb"),
                                     stderr=open(self.stderr_path, "wb"))
        self.window = self.wait_for_window(TITLE)

    # --- X helpers -------------------------------------------------------------------
    def xdotool(self, *args, check_rc=True, timeout=30):
        try:
            result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                                    timeout=timeout)
        except subprocess.TimeoutExpired:
            if check_rc:
                raise SessionError("xdotool %s did not finish in %s s" % (" ".join(args), timeout))
            return ""
        if check_rc and result.returncode != 0:
            raise SessionError("xdotool %s failed: %s" % (" ".join(args), result.stderr))
        return result.stdout.strip()

    def windows(self, name=".*", visible=True):
        args = ["search"] + (["--onlyvisible"] if visible else []) + ["--name", name]
        out = self.xdotool(*args, check_rc=False)
        return [w for w in out.split() if w]

    def wait_for_window(self, name, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.assert_running()
            found = self.windows("^" + name + "$")
            if found:
                return found[0]
            time.sleep(0.1)
        raise SessionError("window %r did not appear" % name)

    def dialog(self):
        """The open-file dialog: a visible window other than the viewer's, or None."""
        for w in self.windows():
            if w == self.window or not self.xdotool("getwindowname", w, check_rc=False):
                continue
            geometry = self.xdotool("getwindowgeometry", w, check_rc=False)
            if "Geometry" in geometry and "1x1" not in geometry:
                return w
        return None

    def wait_for_dialog(self, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.assert_running()
            w = self.dialog()
            if w:
                time.sleep(0.5)
                return w
            time.sleep(0.1)
        raise SessionError("the piece dialog did not appear")

    def dialog_key(self, w, key):
        """Gives dialog w the focus and presses key there through the server's test extension,
        as a keyboard would. Nothing is sent unless w holds the focus, so a key can never fall
        through to the viewer once the dialog has gone. True when the key was sent."""
        self.xdotool("windowfocus", "--sync", w, check_rc=False, timeout=5)
        if self.xdotool("getwindowfocus", "-f", check_rc=False) != w:
            return False
        self.xdotool("key", key, check_rc=False)
        return True

    def dialog_state(self):
        """A line for a failure's report: the visible windows, the focus and the last console lines."""
        windows = ["%s %r" % (w, self.xdotool("getwindowname", w, check_rc=False)) for w in self.windows()]
        return "windows %s, focus %s, last console lines %r" % (
            windows, self.xdotool("getwindowfocus", "-f", check_rc=False), self.lines()[-3:])

    def wait_dialog_gone(self, key, timeout=20, patience=3.0):
        """Presses key in the dialog until it goes. A busy machine can take a while to answer a
        key; a key pressed again while the dialog is closing would reach the viewer (Escape ends
        it), so a key is pressed again only after `patience` seconds without an answer."""
        deadline = time.time() + timeout
        pressed_at = None
        while time.time() < deadline:
            w = self.dialog()
            if not w:
                # The key can close the dialog between its press and its release, and a release
                # meant for a window that is gone leaves the key held, repeating into the viewer.
                self.xdotool("keyup", key, check_rc=False)
                return
            if pressed_at is None or time.time() - pressed_at >= patience:
                if self.dialog_key(w, key):
                    pressed_at = time.time()
            time.sleep(0.2)
        raise SessionError("the piece dialog did not close (%s)" % self.dialog_state())

    def type_path(self, w, path):
        """Replaces the text of dialog w's location entry with path."""
        self.xdotool("windowfocus", "--sync", w, check_rc=False, timeout=5)
        self.xdotool("key", "--window", w, "ctrl+l")
        time.sleep(0.4)
        self.xdotool("key", "--window", w, "ctrl+a")
        self.xdotool("type", "--window", w, "--delay", "40", path)
        time.sleep(0.5)

    def open_piece(self, path, attempts=3):
        """Types the path into the dialog's location entry and confirms it; on a busy machine
        the entry can lose keys, so the whole sequence is tried again a few times."""
        for attempt in range(attempts):
            try:
                self.type_path(self.wait_for_dialog(), path)
                self.wait_dialog_gone("Return", timeout=12)
                return
            except SessionError as e:
                if attempt == attempts - 1:
                    raise SessionError("%s (screen kept in %s)" % (e, self.keep_screenshot("dialog")))

    def cancel_dialog(self):
        self.wait_for_dialog()
        self.wait_dialog_gone("Escape")

    def keep_screenshot(self, name):
        """Saves the screen where it outlives the session, for a failure's report."""
        folder = os.path.join(tempfile.gettempdir(), "quorvane-session-failures")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "%s-%d.png" % (name, int(time.time() * 1000)))
        try:
            self.screenshot(name).save(path)
        except Exception:  # noqa: BLE001 - the report goes on without a picture
            return "nowhere"
        return path

    def key(self, name, check_rc=True):
        self.xdotool("key", "--window", self.window, name, check_rc=check_rc)

    def click(self, x, y):
        self.xdotool("mousemove", "--window", self.window, str(x), str(y))
        time.sleep(0.1)
        self.xdotool("click", "--window", self.window, "1")

    def mouse_down(self, x, y):
        """Moves the mouse to (x, y) and presses the left button, holding it. The button goes
        through the server's test extension, not as an event sent to the window, so that the
        server knows it is held and the moves that follow are drags."""
        self.xdotool("mousemove", "--window", self.window, str(x), str(y))
        time.sleep(0.1)
        self.xdotool("mousedown", "1")

    def mouse_move(self, x, y):
        self.xdotool("mousemove", "--window", self.window, str(x), str(y))

    def mouse_up(self):
        self.xdotool("mouseup", "1")

    def drag(self, x0, y0, x1, y1, steps=6):
        self.mouse_down(x0, y0)
        for i in range(1, steps + 1):
            self.mouse_move(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
            time.sleep(0.08)
        time.sleep(0.3)
        self.mouse_up()

    def request_close(self):
        """Sends the window manager's close request (WM_DELETE_WINDOW), as a title-bar button does."""
        x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                        ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                        ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 16)]

        display = x11.XOpenDisplay(self.display.name.encode())
        check(display, "cannot open " + self.display.name)
        event = ClientMessage()
        event.type = 33  # ClientMessage
        event.window = int(self.window)
        event.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.format = 32
        event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        x11.XSendEvent(display, int(self.window), 0, 0, ctypes.byref(event))
        x11.XFlush(display)
        x11.XCloseDisplay(display)

    def screenshot(self, name="shot"):
        """The whole screen as a PIL RGB image, read straight from xwd's output (a fraction of
        the time a conversion takes, so two shots can be close together)."""
        xwd = subprocess.run(["xwd", "-root", "-silent"], env=self.env, capture_output=True, check=True)
        image = image_from_xwd(xwd.stdout)
        if image is None:
            path = os.path.join(self.tmp, name + ".png")
            subprocess.run(["/usr/bin/convert", "xwd:-", "png:" + path], input=xwd.stdout, check=True)
            image = Image.open(path).convert("RGB")
        return image

    # --- process helpers --------------------------------------------------------------
    def assert_running(self):
        if self.proc.poll() is not None:
            raise SessionError("the viewer ended early with status %s\nstderr:\n%s" %
                               (self.proc.returncode, self.stderr()))

    def stdout(self):
        with open(self.stdout_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def lines(self):
        return self.stdout().splitlines()

    def wait_for_line(self, text, timeout=30, count=1):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if sum(1 for line in self.lines() if line == text) >= count:
                return
            self.assert_running()
            time.sleep(0.1)
        raise SessionError("console line %r did not appear (x%d); stdout:\n%s" % (text, count, self.stdout()))

    def quit_with_escape(self, timeout=20):
        # The viewer can end between the key's press and its release, so the release may find
        # no window; the exit status tells whether Esc worked.
        self.key("Escape", check_rc=False)
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            raise SessionError("Esc did not end the viewer")

    def close(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)


def image_from_xwd(data):
    """An RGB image from an xwd dump of a screen with 8-bit channels in 24 or 32 bits a pixel
    (what Xvfb at depth 24 gives), or None for any other layout."""
    if len(data) < 100:
        return None
    (header_size, _version, pixmap_format, _depth, width, height, _xoffset, byte_order, _unit,
     _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask,
     _bits_per_rgb, _entries, ncolors) = struct.unpack(">20I", data[:80])
    masks = (red_mask, green_mask, blue_mask)
    if pixmap_format != 2 or bits_per_pixel not in (24, 32) or bytes_per_line < width * bits_per_pixel // 8:
        return None
    red_high = masks == (0xFF0000, 0xFF00, 0xFF)
    if not red_high and masks != (0xFF, 0xFF00, 0xFF0000):
        return None
    if (byte_order == 0) == red_high:
        mode = "BGR"
    else:
        mode = "RGB"
    if bits_per_pixel == 32:
        mode = mode + "X" if byte_order == 0 else "X" + mode
    start = header_size + ncolors * 12
    if len(data) < start + bytes_per_line * height:
        return None
    return Image.frombuffer("RGB", (width, height), data[start:start + bytes_per_line * height],
                            "raw", mode, bytes_per_line, 1).copy()


def run(test_functions):
    """Runs each test function(binary, display) with a fresh display; prints a closing line."""
    binary = sys.argv[1]
    passed = failed = 0
    for fn in test_functions:
        display = Display()
        try:
            fn(binary, display)
            passed += 1
            print("PASS", fn.__name__, flush=True)
        except Exception as e:  # noqa: BLE001 - report every failure and go on
            failed += 1
            print("FAIL", fn.__name__, ":", e, flush=True)
        finally:
            display.close()
    print("%d passed, %d failed" % (passed, failed))
    sys.exit(1 if failed else 0)
