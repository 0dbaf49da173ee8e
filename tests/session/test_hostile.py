"""Bad pieces opened through the dialog, several per viewer run (n between them): garbage,
truncated and empty files, NaN and infinity everywhere, a tempo of 0, patterns without
occurrences, recordings that are not audio, odd and long paths, a 50 MB note table, devices and
named pipes as companions or description. After each the viewer must still run and draw, read
the notes it can, and the sound player must report a recording it cannot load. The pieces are made at test time by
tests/fixtures/hostile/make_hostile.py."""
import atexit
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from quorvane_session import SOURCE, SessionError, Viewer, check, run  # noqa: E402

MAKER = os.path.join(SOURCE, "tests", "fixtures", "hostile", "make_hostile.py")
WHEEL = (155, 608)  # centre of the colour wheel image, drawn every frame; its hole is black
WHEEL_RING = [(WHEEL[0] + dx, WHEEL[1] + dy) for dx, dy in ((0, -90), (90, 0), (0, 90), (-90, 0))]
PLAYER_ERROR = "[error] ofSoundPlayer"
NOTES_LINE = "size of notes: "

_pieces = {}


def pieces():
    """name -> manifest entry, made once per run of this file."""
    if not _pieces:
        folder = tempfile.mkdtemp(prefix="quorvane-hostile-")
        atexit.register(shutil.rmtree, folder, True)
        subprocess.run(["/usr/bin/python3", MAKER, folder], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(folder, "manifest.json")) as f:
            for entry in json.load(f):
                _pieces[entry["name"]] = entry
    return _pieces


class Session:
    """One viewer run that opens pieces one after the other."""

    def __init__(self, binary, display):
        self.v = Viewer(binary, display)
        self.loads = 0
        self.opened = 0

    def count(self, text, stream):
        return sum(1 for line in stream.splitlines() if line.startswith(text))

    def press(self, key, code):
        """A key, sent again when its code does not reach the console: a key sent while the
        dialog is closing can be lost to the dialog."""
        v = self.v
        before = v.lines().count(code)
        for _ in range(3):
            v.key(key)
            deadline = time.time() + 3
            while time.time() < deadline:
                if v.lines().count(code) > before:
                    return
                time.sleep(0.1)
        check(False, "the key %s did not reach the viewer" % key)

    def resident_mb(self):
        with open("/proc/%d/status" % self.v.proc.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
        return 0.0

    def refuse(self, path):
        """Types the path of something that is no regular file (a folder, a pipe): the dialog
        must not return it; then cancels the dialog."""
        v = self.v
        w = v.wait_for_dialog()
        v.type_path(w, path)
        for _ in range(5):
            if v.dialog_key(w, "Return"):
                break
            time.sleep(1.0)
        else:
            check(False, "the dialog did not take the focus (%s)" % v.dialog_state())
        time.sleep(1.0)
        check(v.dialog() is not None, "the dialog returned %s as the piece description" % path)
        v.wait_dialog_gone("Escape")

    def open(self, piece, notes_timeout=60, max_resident_mb=None):
        """Opens one piece; with max_resident_mb the viewer's resident memory is checked after
        the load, the viewer must answer a key, and the load time and memory are printed."""
        v = self.v
        name = piece["name"]
        if self.opened:
            self.press("n", "110")
        self.opened += 1
        errors = self.count(PLAYER_ERROR, v.stderr())
        if piece["dialog"] == "stays":
            self.refuse(piece["path"])
        else:
            v.open_piece(piece["path"])
        if piece["dialog"] == "load":
            self.loads += 1
            start = time.time()
            deadline = start + notes_timeout
            while self.count(NOTES_LINE, v.stdout()) < self.loads and time.time() < deadline:
                v.assert_running()
                if max_resident_mb is not None:
                    check(self.resident_mb() < max_resident_mb, "%s: memory grows while loading" % name)
                time.sleep(0.05)
            loaded = time.time() - start
            check(v.lines().count("loading Piece") == self.loads, "%s: no 'loading Piece' line" % name)
            said = [line for line in v.lines() if line.startswith(NOTES_LINE)]
            check(len(said) == self.loads, "%s: no %r line after %d s" % (name, NOTES_LINE, notes_timeout))
            if piece["notes"] is not None:
                check(said[-1] == NOTES_LINE + str(piece["notes"]),
                      "%s: %r, expected %d notes" % (name, said[-1], piece["notes"]))
        time.sleep(1.5)
        v.assert_running()
        if max_resident_mb is not None:
            resident = self.resident_mb()
            if piece["dialog"] == "load":
                print("%s: notes line seen %.2f s after the dialog closed, resident %.0f MB" % (name, loaded, resident))
            check(resident < max_resident_mb, "%s: resident memory %.0f MB" % (name, resident))
            self.press("x", "120")
        if piece["dialog"] != "load":
            check(v.lines().count("loading Piece") == self.loads, "%s: the viewer loaded a piece" % name)
        shot = v.screenshot(name)
        check(all(shot.getpixel(p) != (0, 0, 0) for p in WHEEL_RING), "%s: the colour wheel is not drawn" % name)
        reported = self.count(PLAYER_ERROR, v.stderr()) > errors
        if piece["bad_recording"] is True:
            check(reported, "%s: the sound player reported nothing" % name)
        elif piece["bad_recording"] is False:
            check(not reported, "%s: the sound player reported an error:\n%s" % (name, v.stderr()))

    def finish(self):
        status = self.v.quit_with_escape(timeout=60)
        check(status == 0, "the viewer ended with status %s after the hostile pieces\nstderr:\n%s" %
              (status, self.v.stderr()))


def open_all(binary, display, names, notes_timeout=60, max_resident_mb=None):
    session = Session(binary, display)
    try:
        for name in names:
            piece = pieces().get(name)
            check(piece is not None, "no hostile piece %r" % name)
            try:
                session.open(piece, notes_timeout, max_resident_mb)
            except SessionError as e:
                raise SessionError("%s: %s" % (name, e)) from e
        session.finish()
    finally:
        session.v.close()


def test_bad_texts(binary, display):
    open_all(binary, display, ["crlf", "utf8-signature", "garbage-description", "garbage-files", "nul-bytes",
                               "truncated", "nan-and-infinity", "nan-seconds"])


def test_bad_times_and_patterns(binary, display):
    open_all(binary, display, ["tempo-zero", "tempo-negative", "empty-files", "empty-occurrences",
                               "patterns-without-occurrences", "many-rows"])


def test_bad_recordings_and_files(binary, display):
    open_all(binary, display, ["truncated-wav-data", "text-as-wav", "missing-companions",
                               "companions-are-folders", "description-is-a-folder", "crlf"])


def test_odd_paths(binary, display):
    names = ["non-utf8-names", "long-companion-names"]
    names += [n for n in ("long-path-255", "long-path-259", "long-path-260", "long-path-300") if n in pieces()]
    open_all(binary, display, names)


def test_devices_and_pipes(binary, display):
    """Each reads as a missing file at once: a hang or an endless read never prints the notes
    line, or grows the viewer far past its usual size."""
    open_all(binary, display, ["note-table-is-dev-zero", "patterns-and-recording-are-pipes",
                               "companions-are-dev-urandom", "companions-link-to-devices-and-pipes",
                               "description-is-a-pipe", "crlf"], notes_timeout=15, max_resident_mb=400)


def test_huge_note_table(binary, display):
    open_all(binary, display, ["huge-note-table", "crlf"], notes_timeout=180)


if __name__ == "__main__":
    run([test_bad_texts, test_bad_times_and_patterns, test_bad_recordings_and_files, test_odd_paths,
         test_devices_and_pipes, test_huge_note_table])
