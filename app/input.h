// The searches and clamps behind the mouse and keyboard handlers: occurrence hit test, nearest
// note on screen, the clamped occurrence to play, pattern visibility and seek milliseconds.
// Pure logic; must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <vector>

#include "ofPoint.h"
#include "records.h"

// Hit test on occurrence circles (strictly < 25 px, first met wins); nullptr when none.
// Distances are sqrt(dx^2 + dy^2) in single precision; all patterns count, visible or not.
Occurrence* occurrenceAt(const PatternList& patterns, float x, float y);

// Nearest of the projected notes (screen x, y, ndc z) to (x, y, 0); -1 when empty.
// Single precision; ties go to the lower index.
int nearestProjectedNote(const std::vector<ofPoint>& projected, float x, float y);

// Clamps row/index; returns the occurrence or nullptr when none exists (no pattern or an
// empty pattern).
Occurrence* clampedOccurrence(const PatternList& patterns, int& row, int& index);

// Pattern row i becomes visible exactly when i < n.
void setVisiblePatterns(PatternList& patterns, int n);

// Seconds -> whole milliseconds truncated toward zero, guarded for NaN/inf/out of range:
// NaN gives 0, values beyond int's range the nearest end of it.
int millisFromSeconds(float seconds);
