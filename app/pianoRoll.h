// The piano roll's geometry: origin target and easing, the bars of an occurrence, and the rows
// and lines of the keyboard background. Pure maths; must not include any GL, GLUT, OpenAL or
// GTK header (testApp paints the results into its frame buffers).
#pragma once

#include <vector>

#include "ofColor.h"
#include "records.h"

// Height of one semitone row: 350 / 88 in single precision.
float pianoRollRowHeight();

// Where the origin heads for occurrence o at currentTime: o's start while o fits the panel or
// playback is less than 790/120 s past its first note; else the first note (in note-index order)
// that leaves currentTime + 50/9 s inside the panel, or the last note when none does.
// Note indices outside notes are skipped; with none valid the target is o's start.
float pianoRollTarget(const Occurrence& o, const std::vector<Note>& notes, float currentTime);

// One frame of origin easing: 1/12 of the way when under 5 s from the target, else a jump.
float easePianoRollOrigin(float origin, float target);

struct PianoRollBar {
    float x, y, width, height;
    ofColor colour;
};

// One bar per note index of o, in order; red when start <= currentTime <= end (inclusive),
// pale green otherwise. Note indices outside notes are skipped.
std::vector<PianoRollBar> pianoRollBars(const Occurrence& o, const std::vector<Note>& notes,
                                        float currentTime, float origin);

// One filled rectangle (0, y, 850, height) of the keyboard background, or with height 0 a line
// from (0, y) to (850, y).
struct KeyboardRow {
    float y, height;
    ofColor colour;
};

// Whether row k of the keyboard (the row of MIDI pitch 100 - k) is a black key's.
bool isBlackKeyRow(int k);

// The semitone rows and lines of the keyboard background in painting order: each of the 89
// rows (k = 88 down to 0), followed at pitch 60 by the one-pixel orange rectangle and at every
// octave (pitches 12, 24, ... 96) by its line along the row's bottom edge.
std::vector<KeyboardRow> keyboardRows();
