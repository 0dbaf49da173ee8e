// What the highlight panel paints over the occurrence graph for one selection.
// Pure logic; must not include any GL, GLUT, OpenAL or GTK header (testApp draws the result).
#pragma once

#include <string>
#include <vector>

#include "ofColor.h"
#include "records.h"

// A filled circle and the label written over it in white, baseline starting at (labelX, labelY).
struct HighlightCircle {
    float x, y, radius;
    ofColor colour;
    std::string label;
    float labelX, labelY;
};

// What the highlight panel paints for a selection snapshot, in drawing order: the playing
// clicked occurrence alone in blue (radius x 1.8), or else the current occurrence in red at its
// own radius followed by all its containers (radius x 1.3), only when its pattern is visible.
// Indices naming no occurrence, and a playing flag without a clicked occurrence, paint nothing.
std::vector<HighlightCircle> highlightCircles(const PatternList& patterns, bool playing,
                                              int patternIndex, int occurrenceIndex,
                                              const Occurrence* clicked, int labelFontSize);

// The selection the panel shows: the worker's current indices, and the clicked occurrence
// while it plays (null otherwise, as it is read only while it plays).
struct HighlightSelection {
    bool playing = false;
    int patternIndex = -1, occurrenceIndex = -1;
    const Occurrence* clicked = nullptr;
};

// The selection the panel's picture was last painted for. Its start values differ from every
// selection, so the first selection after a start or a reset is always painted.
class HighlightRecord {
public:
    // True when the picture must be painted for now: the playing flag, either index or the
    // clicked occurrence differs from what was painted. Records now as painted when true.
    bool repaintFor(const HighlightSelection& now);
    // Back to the start values, for when the picture has been cleared.
    void reset() { painted = HighlightSelection{false, -2, -2, nullptr}; }

private:
    HighlightSelection painted{false, -2, -2, nullptr};
};
