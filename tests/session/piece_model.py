"""An independent reading of a well-formed piece (description, note table, pattern file) that
gives the occurrence graph's circle centres a person should see. Written for the test suite
from the file formats alone; it shares no code with the viewer."""
import os
import struct


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def read_description(path):
    settings = {"HAS_SAMPLE_TIME_DATA:": "0", "USE_MORPHETIC_PITCH_FOR_PATTERNS:": "1",
                "AUDIO_FILE_TEMPO:": "190", "ANACRUSIS_VALUE:": "1.5",
                "VISUALIZATION_X_SCALE_FACTOR:": "1", "VISUALIZATION_Y_SCALE_FACTOR:": "1",
                "VISUALIZATION_Y_POSITION:": "1"}
    with open(path, "rb") as f:
        for raw in f.read().decode("latin-1").split("\n"):
            line = raw[:-1] if raw.endswith("\r") else raw
            if line.startswith("#"):
                continue
            key = next((k for k in KEYS if line.startswith(k)), None)
            if key is None:
                break
            settings[key] = line[len(key):]
    return settings


KEYS = ["HAS_SAMPLE_TIME_DATA:", "USE_MORPHETIC_PITCH_FOR_PATTERNS:", "AUDIO_FILE_TEMPO:",
        "ANACRUSIS_VALUE:", "CSV_FILE_IN_FOLDER:", "PATTERN_FILE_IN_FOLDER:", "SOUND_FILE_IN_FOLDER:",
        "VISUALIZATION_X_SCALE_FACTOR:", "VISUALIZATION_Y_SCALE_FACTOR:", "VISUALIZATION_Y_POSITION:"]


class Piece:
    def __init__(self, description_path):
        folder = os.path.dirname(os.path.abspath(description_path))
        s = read_description(description_path)
        tempo = float(s["AUDIO_FILE_TEMPO:"])
        self.x_scale = f32(float(s["VISUALIZATION_X_SCALE_FACTOR:"]))
        self.y_scale = f32(float(s["VISUALIZATION_Y_SCALE_FACTOR:"]))
        self.y_position = f32(float(s["VISUALIZATION_Y_POSITION:"]))
        anacrusis = float(s["ANACRUSIS_VALUE:"])
        by_morphetic = int(float(s["USE_MORPHETIC_PITCH_FOR_PATTERNS:"])) > 0
        self.notes = []
        with open(os.path.join(folder, s["CSV_FILE_IN_FOLDER:"])) as f:
            for line in f.read().splitlines():
                cols = [c.strip() for c in line.split(",")]
                onset = f32(float(cols[0]))
                midi, morph = int(float(cols[1])), int(float(cols[2]))
                duration = f32(float(cols[3]))
                start = (onset + anacrusis) * 60 / tempo
                end = ((onset + anacrusis) + duration) * 60 / tempo
                self.notes.append({"hundredths": int(onset * 100), "midi": midi, "morph": morph,
                                   "start": f32(start), "end": f32(end), "onset": onset,
                                   # place in the note view: 16 world units per beat and per semitone
                                   "x": onset * self.x_scale * 16,
                                   "y": midi * self.y_scale * 16 + self.y_position})
        self.notes.sort(key=lambda n: (n["hundredths"], n["midi"]))
        self.duration = max([0.0] + [n["end"] for n in self.notes])
        index = {}
        for i, n in enumerate(self.notes):
            index.setdefault((n["hundredths"], n["morph" if by_morphetic else "midi"]), i)
        self.patterns = []
        occurrence = None
        with open(os.path.join(folder, s["PATTERN_FILE_IN_FOLDER:"])) as f:
            for line in f.read().splitlines():
                if "pattern" in line:
                    self.patterns.append([])
                elif "occurrence" in line and "exactness = " not in line and "name = " not in line:
                    occurrence = []
                    self.patterns[-1].append(occurrence)
                elif line.strip() and "=" not in line:
                    cols = line.split(",")
                    key = (int(f32(float(cols[0])) * 100), int(float(cols[1])))
                    if key in index:
                        occurrence.append(index[key])
        self.sound = s.get("SOUND_FILE_IN_FOLDER:")
        self.folder = folder

    def sounding(self, t):
        """Indices of the notes sounding at t seconds (both ends included), in note order."""
        return [i for i, n in enumerate(self.notes) if n["start"] <= t <= n["end"]]

    def occurrences(self):
        """Rows of (centre x, centre y, start, end) in the graph's order, or None where
        graph() has None: the circles with the times of their occurrences."""
        result = []
        times = [sorted(self.occurrence_times(o) for o in occurrences) for occurrences in self.patterns]
        firsts = [t[0][1] - t[0][0] if t else float("-inf") for t in times]
        ordered = sorted(range(len(times)), key=lambda i: -firsts[i])
        for centres, i in zip(self.graph(), ordered):
            result.append(None if centres is None else
                          [(x, y, start, end) for (x, y), (start, end) in zip(centres, times[i])])
        return result

    def occurrence_times(self, indices):
        if not indices:
            return 0.0, 0.0
        return self.notes[min(indices)]["start"], self.notes[max(indices)]["end"]

    def graph(self):
        """Rows of circle centres [(x, y), ...] in the pattern order; None for a row whose
        place is ambiguous (two patterns whose first occurrences last about equally long: notes
        that share onset and pitch make an occurrence's last note, and so its end, a matter of
        which of them the lookup meets)."""
        rows = []
        for occurrences in self.patterns:
            times = sorted(self.occurrence_times(o) for o in occurrences)
            first = times[0][1] - times[0][0] if times else float("-inf")
            rows.append((first, [t[0] for t in times]))
        durations = [r[0] for r in rows]
        rows.sort(key=lambda r: -r[0])
        result = []
        for d, (first, starts) in enumerate(rows):
            if sum(1 for other in durations if abs(other - first) < 1e-4) > 1:
                result.append(None)
                continue
            centres, r = [], 0.0
            for start in starts:
                x = f32(f32(start / self.duration) * 710) + 30 if self.duration else 30.0
                while x + 60 < 800 and r + 5 > x:
                    x += 1
                centres.append((x, d * 65 + 50))
                r = x + 60
            result.append(centres)
        return result
