// Occurrence graph layout: numbering, circle positions and labels, and the list of lines to
// paint. Pure logic; must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <vector>

#include "records.h"

// Sets patternIndex, indexInPattern, graphX, graphY, radius and label of every occurrence,
// visible or not, from the current pattern and occurrence order.
void numberAndLayoutOccurrences(PatternList& patterns, float pieceDuration);

struct GraphLine {
    float x1, y1, x2, y2;
};

// The lines from each occurrence to its immediate containers, in drawing order; only lines
// whose two ends belong to visible patterns.
std::vector<GraphLine> occurrenceGraphLines(const PatternList& patterns);
