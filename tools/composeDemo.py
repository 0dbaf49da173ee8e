#!/usr/bin/env python3
# Writes the bundled demo piece: its note table and pattern file (data/demo/).
# A short piece of our own in C major, E major and C sharp minor; the recording is made from the
# note table by quorvane_synth. Run from the repository root: python3 tools/composeDemo.py
import os

# Melody phrases as (MIDI pitch, duration in beats), played one after another.
E = 0.5   # eighth
Q = 1.0   # quarter
H = 2.0   # half
W = 4.0   # whole

leadIn = [(67, E), (72, E), (71, E), (72, E), (74, E), (72, E), (71, E), (69, E)]
motif = [(67, E), (64, E), (65, E), (67, E), (72, E), (71, E), (69, E), (67, E)]
tail = [(65, E), (64, E), (62, E), (64, E), (65, E), (67, E), (69, E), (71, E)]
theme = (leadIn + motif + tail + [(72, H), (67, Q), (64, Q)] + motif
         + [(69, E), (71, E), (72, E), (74, E), (76, E), (74, E), (72, E), (71, E)]
         + [(72, E), (69, E), (67, E), (65, E), (64, E), (62, E), (64, E), (65, E)]
         + [(67, Q), (62, Q), (60, H)])
motifInG = [(74, E), (71, E), (72, E), (74, E), (79, E), (78, E), (76, E), (74, E)]
inG = ([(74, Q), (78, Q), (79, Q), (74, Q)] + motifInG
       + [(72, E), (71, E), (69, E), (71, E), (72, E), (74, E), (76, E), (78, E)]
       + [(79, H), (74, H)])
motifInAMinor = [(76, E), (72, E), (74, E), (76, E), (81, E), (80, E), (77, E), (76, E)]
inAMinor = ([(69, Q), (72, Q), (76, Q), (72, Q)] + motifInAMinor
            + [(74, E), (72, E), (71, E), (69, E), (68, E), (69, E), (71, E), (72, E)]
            + [(71, Q), (68, Q), (69, H)])
# The middle sections move to keys whose colours stand apart from C major's.
motifInE = [(p - 3, d) for p, d in motifInG]
inE = [(p - 3, d) for p, d in inG]
motifInCSharpMinor = [(p - 8, d) for p, d in motifInAMinor]
inCSharpMinor = [(p - 8, d) for p, d in inAMinor]
melody = theme + inE + inCSharpMinor + theme + [(72, W)]

# Chords: (bass root, bass fifth, three chord notes).
chords = {
    'C': (48, 43, [55, 60, 64]), 'F': (41, 48, [53, 57, 60]), 'G': (43, 50, [55, 59, 62]),
    'E': (40, 47, [56, 59, 64]), 'B7': (47, 42, [51, 54, 57]), 'C#m': (49, 44, [56, 61, 64]),
    'G#': (44, 51, [56, 60, 63]), 'F#m': (42, 49, [54, 57, 61]),
}
themeBars = [('C', 'C'), ('C', 'C'), ('G', 'G'), ('C', 'C'), ('C', 'C'), ('F', 'C'), ('G', 'G'), ('C', 'C')]
bars = (themeBars + [('E', 'E'), ('E', 'E'), ('B7', 'B7'), ('E', 'E')]
        + [('C#m', 'C#m'), ('G#', 'G#'), ('F#m', 'G#'), ('C#m', 'C#m')] + themeBars)

notes = []  # (onset, midi, duration, voice)
onset = 0.0
for midi, duration in melody:
    notes.append((onset, midi, duration, 1))
    onset += duration
melodyKeys = {(n[0], n[1]) for n in notes}
for bar, halves in enumerate(bars):
    for half, name in enumerate(halves):
        root, fifth, chord = chords[name]
        t = bar * 4.0 + half * 2.0
        for midi in [root if half == 0 else fifth] + chord:
            if (t, midi) not in melodyKeys:
                notes.append((t, midi, 2.0, 2))
for midi in [36, 48, 55, 64]:
    notes.append((96.0, midi, 4.0, 2))
notes.sort(key=lambda n: (n[0], n[1]))

def morphetic(midi):
    letter = [0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6][midi % 12]
    return 60 + 7 * (midi // 12 - 5) + letter

def span(start, phrase):
    """The (onset, midi) lines of a phrase played from beat start."""
    out, t = [], start
    for midi, duration in phrase:
        out.append((t, midi))
        t += duration
    return out

patterns = [
    ('motif', [span(4, motif), span(16, motif), span(36, motifInE), span(52, motifInCSharpMinor),
               span(68, motif), span(80, motif)]),
    ('motif and tail', [span(4, motif + tail), span(68, motif + tail)]),
    ('lead-in and motif', [span(0, leadIn + motif), span(64, leadIn + motif)]),
    ('whole theme', [span(0, theme), span(64, theme)]),
]

def number(x):
    return ('%g' % x)

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'demo')
with open(os.path.join(here, 'demo.csv'), 'w', newline='\n') as f:
    for t, midi, duration, voice in notes:
        f.write('%s, %d, %d, %s, %d\n' % (number(t), midi, morphetic(midi), number(duration), voice))
with open(os.path.join(here, 'demo-patterns.txt'), 'w', newline='\n') as f:
    for p, (name, occurrences) in enumerate(patterns, 1):
        f.write('pattern%d\nname = %s\n' % (p, name))
        for o, lines in enumerate(occurrences, 1):
            f.write('occurrence%d\n' % o)
            for t, midi in lines:
                f.write('%s, %d\n' % (number(t), midi))
print('%d notes, %d patterns, last onset %s' % (len(notes), len(patterns), number(notes[-1][0])))
