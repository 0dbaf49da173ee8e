// One pass of the playback-tracking worker: the notes sounding now and the current occurrence.
// Pure logic on the piece's records; must not include any GL, GLUT, OpenAL or GTK header,
// and takes no lock (the caller holds the worker's mutex for the whole pass).
#pragma once

#include <vector>

#include "ofColor.h"
#include "ofMesh.h"
#include "ofPoint.h"
#include "records.h"

// Empties soundingNotes (point mode) and appends every note from scanStart on with
// start <= t <= end (both bounds inclusive): its position, its colour and its size times 1.5
// as the normal. The scan ends after the first note starting more than 10 s after t; scanStart
// moves to the last examined note that started more than 10 s before t.
// The per-note lists are read only below the shortest of the four lengths.
void collectSoundingNotes(float t, const std::vector<Note>& notes,
                          const std::vector<ofPoint>& notePositions,
                          const std::vector<ofFloatColor>& noteColours,
                          const std::vector<ofPoint>& noteSizes,
                          unsigned int& scanStart, ofMesh& soundingNotes);

// Ends the clicked occurrence's playing state once t lies outside [start, end), then names the
// shortest occurrence containing t (bounds inclusive), searching from the last pattern row to
// the first; ties keep the first found. Both indices are -1 when none contains t.
// The caller sets workerReady.
void selectCurrentOccurrence(float t, const PatternList& patterns,
                             const Occurrence* clickedOccurrence, bool& playingClickedOccurrence,
                             int& currentPatternIndex, int& currentOccurrenceIndex);

// The sound player's position in milliseconds as seconds.
float secondsFromMillis(int ms);
