// Painting of the occurrence graph's lines, circles and labels into the current drawing
// target; defined beside the application object's painting of the graph.
// Must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include "ofTrueTypeFont.h"
#include "records.h"

// skip leaves out every line, circle and label that cannot change a pixel of the picture;
// paint draws them all. The picture is the same either way.
enum class HiddenGraphParts { skip, paint };

// The lines in the line colour, then each visible pattern's circles, each followed by its
// label, into a picture of the given size. Sets the colour and the fill as it goes; the line
// width and the blending are the caller's.
void paintOccurrenceGraphItems(const PatternList& rows, ofTrueTypeFont& font, float width, float height,
                               HiddenGraphParts hidden);
