// Places and point sizes of the notes in the note view.
// Pure maths on the note list: must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <vector>

#include "ofColor.h"
#include "ofPoint.h"
#include "records.h"

// (onset * xScale * 16, midi * yScale * 16 + yPosition, 0); yPosition is not scaled.
ofPoint notePosition(const Note& note, float xScale, float yScale, float yPosition);
float noteSize(const Note& note);   // durationBeats * 7.5 + 5 as float
// Clears and fills the three per-note lists (positions, sizes as (d,d,d), opaque white colours).
void layoutNoteLists(const std::vector<Note>& notes, float xScale, float yScale, float yPosition,
                     std::vector<ofPoint>& positions, std::vector<ofPoint>& sizes,
                     std::vector<ofFloatColor>& colours);
