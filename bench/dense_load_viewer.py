"""Opens dense pieces in the real viewer through its dialog, each in a fresh viewer under its own
Xvfb with the null audio device, and prints for each the time from the dialog closing to the
viewer answering a key after the load, and the viewer's peak memory (VmHWM). In a dense piece
every occurrence lies on the same four notes, so each contains every occurrence of every other
pattern; beside each, the same patterns with every occurrence on four notes of its own, where
nothing contains anything, give the viewer's usual size for that many occurrences.
The shape "figure" is a piece over a four-note figure repeated 160 times, with a sparse tune
above it, and one pattern per run of 10 to 99 repetitions, with an occurrence at every shift by
whole repetitions (9,585 occurrences, each note in thousands of them).
Usage: /usr/bin/python3 bench/dense_load_viewer.py BUILD/quorvane [PATTERNSxOCCURRENCES|figure ...]
(by default 3000x1 60x60 100x100 figure)."""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "session"))
from quorvane_session import Display, Viewer  # noqa: E402

DESCRIPTION = """HAS_SAMPLE_TIME_DATA:0
USE_MORPHETIC_PITCH_FOR_PATTERNS:0
AUDIO_FILE_TEMPO:84
ANACRUSIS_VALUE:0
CSV_FILE_IN_FOLDER:dense.csv
PATTERN_FILE_IN_FOLDER:dense-patterns.txt
SOUND_FILE_IN_FOLDER:none.wav
VISUALIZATION_X_SCALE_FACTOR:1
VISUALIZATION_Y_SCALE_FACTOR:1
VISUALIZATION_Y_POSITION:1
"""
PITCHES = [60, 62, 64, 65]


def write_piece(folder, patterns, occurrences, dense):
    """The piece's description path; with dense False every occurrence has notes of its own."""
    groups = 1 if dense else patterns * occurrences
    with open(os.path.join(folder, "dense.txt"), "w") as f:
        f.write(DESCRIPTION)
    with open(os.path.join(folder, "dense.csv"), "w") as f:
        for onset in range(4 * groups):
            pitch = PITCHES[onset % 4]
            f.write("%d, %d, %d, 1, 1\n" % (onset, pitch, pitch * 7 // 12 + 20))
    lines = []
    for p in range(1, patterns + 1):
        lines.append("pattern%d" % p)
        for o in range(1, occurrences + 1):
            lines.append("occurrence%d" % o)
            first = 0 if dense else 4 * ((p - 1) * occurrences + o - 1)
            lines.extend("%d, %d" % (first + k, PITCHES[k]) for k in range(4))
    with open(os.path.join(folder, "dense-patterns.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return os.path.join(folder, "dense.txt")


def write_figure_piece(folder, repetitions=160, shortest=10, longest=99):
    """The description path of the repeated-figure piece: figure notes on whole beats, a tune note
    half a beat after every second repetition."""
    figure = [48, 52, 55, 52]
    with open(os.path.join(folder, "dense.txt"), "w") as f:
        f.write(DESCRIPTION)
    with open(os.path.join(folder, "dense.csv"), "w") as f:
        for r in range(repetitions):
            for k in range(4):
                f.write("%d, %d, %d, 1, 1\n" % (4 * r + k, figure[k], figure[k] * 7 // 12 + 20))
            if r % 2 == 1:
                pitch = 72 + (r * 7) % 12
                f.write("%g, %d, %d, 0.5, 2\n" % (4 * r + 3.5, pitch, pitch * 7 // 12 + 20))
    lines = []
    for p, run in enumerate(range(longest, shortest - 1, -1), start=1):
        lines.append("pattern%d" % p)
        for shift in range(repetitions - run + 1):
            lines.append("occurrence%d" % (shift + 1))
            lines.extend("%d, %d" % (i, figure[i % 4]) for i in range(4 * shift, 4 * (shift + run)))
    with open(os.path.join(folder, "dense-patterns.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return os.path.join(folder, "dense.txt")


def memory_mb(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def measure(binary, display, path, timeout):
    """Seconds from the dialog closing to the key answered after the load, and peak MB."""
    v = Viewer(binary, display)
    try:
        v.open_piece(path)
        start = time.monotonic()
        v.wait_for_line("loading Piece", timeout=timeout)
        deadline = start + timeout
        while not any(line.startswith("size of notes: ") for line in v.lines()):
            v.assert_running()
            if time.monotonic() > deadline:
                return None, memory_mb(v.proc.pid, "VmHWM")
            time.sleep(0.05)
        # The key is answered only once the load has returned to the run loop.
        v.key("x")
        while v.lines().count("120") == 0:
            v.assert_running()
            if time.monotonic() > deadline:
                return None, memory_mb(v.proc.pid, "VmHWM")
            time.sleep(0.05)
        return time.monotonic() - start, memory_mb(v.proc.pid, "VmHWM")
    finally:
        v.close()


def report(name, seconds, peak, timeout):
    if seconds is None:
        print("%s: not loaded within %.0f s, peak memory %.0f MB" % (name, timeout, peak))
    else:
        print("%s: loaded and answering after %.2f s, peak memory %.0f MB" % (name, seconds, peak))


def main():
    binary = sys.argv[1]
    shapes = sys.argv[2:] or ["3000x1", "60x60", "100x100", "figure"]
    timeout = float(os.environ.get("DENSE_LOAD_TIMEOUT", "300"))
    display = Display()
    try:
        for shape in shapes:
            if shape == "figure":
                with tempfile.TemporaryDirectory(prefix="quorvane-dense-") as folder:
                    seconds, peak = measure(binary, display, write_figure_piece(folder), timeout)
                report("repeated figure, 160 repetitions, runs of 10 to 99 (9585 occurrences)", seconds, peak, timeout)
                continue
            patterns, occurrences = (int(n) for n in shape.split("x"))
            for dense in (False, True):
                with tempfile.TemporaryDirectory(prefix="quorvane-dense-") as folder:
                    path = write_piece(folder, patterns, occurrences, dense)
                    seconds, peak = measure(binary, display, path, timeout)
                name = "%d patterns x %d occurrences (%d occurrences), %s" % (
                    patterns, occurrences, patterns * occurrences,
                    "all on the same notes" if dense else "each on notes of its own")
                report(name, seconds, peak, timeout)
    finally:
        display.close()


if __name__ == "__main__":
    main()
