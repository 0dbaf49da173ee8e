#!/usr/bin/python3
"""Writes the fuzz targets' seed corpora into a folder: small excerpts of the real pieces
(the first beats of each note table, with the pattern-file lines about those beats), the
reader fixtures, and a few hand-made pieces. Stdlib only.

usage: make_seeds.py SHARED_DIR FIXTURES_DIR OUT_DIR
OUT_DIR gets fuzz_piece_description/, fuzz_note_table/, fuzz_pattern_file/, fuzz_whole_load/.
"""
import hashlib
import os
import sys

SEPARATOR = b"\x1e"
BEATS = 24.0
PIECES = ("wtc2f20.txt", "silverswan.txt", "mazurka24-4.txt", "sonata04-2.txt")


def save(folder, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, hashlib.sha1(data).hexdigest()), "wb") as f:
        f.write(data)


def onset_of(line):
    try:
        return float(line.split(b",")[0])
    except ValueError:
        return None


def description_names(text):
    names = {}
    for line in text.splitlines():
        if b":" in line:
            key, value = line.split(b":", 1)
            names[key.decode()] = value.strip().decode()
    return names


def excerpt(shared, name):
    """Description, the note lines before BEATS and the pattern lines about those notes."""
    folder = os.path.join(shared, "realdata")
    with open(os.path.join(folder, name), "rb") as f:
        description = f.read()
    names = description_names(description)
    with open(os.path.join(folder, names["CSV_FILE_IN_FOLDER"]), "rb") as f:
        notes = [l for l in f.read().splitlines() if (onset_of(l) or 0) < BEATS]
    patterns = []
    with open(os.path.join(folder, names["PATTERN_FILE_IN_FOLDER"]), "rb") as f:
        for line in f.read().splitlines():
            onset = onset_of(line)
            if onset is None or onset < BEATS:
                patterns.append(line)
    return description, b"\n".join(notes) + b"\n", b"\n".join(patterns) + b"\n"


def hand_made():
    """(description, note table, pattern file) triples for the cases that real pieces lack."""
    description = b"AUDIO_FILE_TEMPO:120\nANACRUSIS_VALUE:0\nUSE_MORPHETIC_PITCH_FOR_PATTERNS:0\n"
    notes = b"0,60,35,1,1\n1,62,36,1,1\n2,64,37,1,1\n3,65,38,1,1\n4,67,39,2,1\n6,60,35,2,1\n"
    nested = (b"pattern1\nname = motif\noccurrence1\n0,60\n1,62\n2,64\n"
              b"pattern2\noccurrence1\n0,60\n1,62\n2,64\n3,65\n4,67\n"
              b"pattern3\noccurrence1\n1,62\n2,64\n3,65\n4,67\n6,60\noccurrence2\nexactness = 0.5\n"
              b"pattern4\nrating = 3\n")
    hostile = [
        (b"AUDIO_FILE_TEMPO:0\n", notes, nested),
        (b"AUDIO_FILE_TEMPO:nan\r\nANACRUSIS_VALUE:inf\r\n", b"nan,nan,nan,nan,nan\ninf,-inf,1e39,inf,1\n", nested),
        (b"\xef\xbb\xbfHAS_SAMPLE_TIME_DATA:1\n", b"0,60,35,1,1,0,nan\n1e39,60,35,1,1,inf,-inf\n", nested),
        (b"HAS_SAMPLE_TIME_DATA:1\n", b"0,60,35,1,1,5,5\n0,60,35,1,1,5,5\n", b"pattern1\noccurrence1\n0,60\n0,60\n"),
        (b"", b"", b"pattern1\npattern2\noccurrence1\n"),
    ]
    return [(description, notes, nested)] + hostile


def main():
    shared, fixtures, out = sys.argv[1:4]
    triples = [excerpt(shared, name) for name in PIECES] + hand_made()
    for description, notes, patterns in triples:
        save(os.path.join(out, "fuzz_piece_description"), description)
        save(os.path.join(out, "fuzz_note_table"), notes)
        save(os.path.join(out, "fuzz_pattern_file"), patterns)
        save(os.path.join(out, "fuzz_whole_load"), description + SEPARATOR + notes + SEPARATOR + patterns)
    for root, _, files in os.walk(fixtures):
        for name in files:
            path = os.path.join(root, name)
            if os.path.getsize(path) <= 65536 and "hostile" not in root:
                with open(path, "rb") as f:
                    data = f.read()
                for target in ("fuzz_piece_description", "fuzz_note_table", "fuzz_pattern_file"):
                    save(os.path.join(out, target), data)


if __name__ == "__main__":
    main()
