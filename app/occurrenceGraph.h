// Occurrence graph layout: numbering, circle positions and labels, the list of lines to paint,
// and which of them can show in the picture. Pure logic; must not include any GL, GLUT,
// OpenAL or GTK header.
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

// Whether anything drawn within the box from (left, top) to (right, bottom) can change a pixel
// of a picture of the given size: false only when the box lies wholly outside the picture,
// more than margin pixels away from it. A box with a NaN coordinate can show.
bool boxCanShow(float left, float top, float right, float bottom, float margin, float width, float height);

// Whether a line can change a pixel of the picture: false only when the whole segment stays
// more than margin pixels away from it (margin covering the line's width and its smoothing).
// A line with a coordinate that is not finite can show.
bool lineCanShow(const GraphLine& line, float margin, float width, float height);
