// Key finding over windows of about four beats and the colouring of notes by key.
// Pure logic on the note list: must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <cstddef>
#include <vector>

#include "ofColor.h"
#include "records.h"

// One colour per key index: 0-11 major keys on tonic pitch class 0-11, 12-23 the minor keys.
extern const ofColor keyColours[24];
// Krumhansl-Kessler profiles, two-decimal values, entry j = pitch class j above the tonic.
extern const double majorKeyProfile[12];
extern const double minorKeyProfile[12];

// Pitch class 0-11 of a MIDI pitch; negative pitches wrap downwards (-1 is 11).
int pitchClass(int midiPitch);
// The 24 key scores of a pitch-class histogram; a score not above 0 is stored as 0.
void keyScores(const double (&histogram)[12], double (&scores)[24]);
// Index of the highest score; on a tie the lowest index.
int bestKey(const double (&scores)[24]);
// Key index (0-23) of the notes s..e-1.
int findWindowKey(const std::vector<Note>& notes, std::size_t s, std::size_t e);

// Whole beat at or before an ending note's onset. NaN has no such beat: returns false.
// Onsets outside the int range saturate to INT_MIN / INT_MAX.
bool spanEndBeat(float onset, int& end);

// The literal per-window colouring: walks notes from index 0 (the oracle).
void colourNotesInWindow(const std::vector<Note>& notes, std::vector<ofFloatColor>& noteColours,
                         ofColor from, ofColor to, float start, int end);
// The literal window walk calling colourNotesInWindow for every window (the oracle).
void colourNotesByKeyLiteral(const std::vector<Note>& notes, std::vector<ofFloatColor>& noteColours);
// The fast window walk: same colours for every note as the literal one.
void colourNotesByKey(const std::vector<Note>& notes, std::vector<ofFloatColor>& noteColours);
