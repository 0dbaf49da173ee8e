// Places and point sizes of the notes in the note view.
// Pure maths on the note list: must not include any GL, GLUT, OpenAL or GTK header.
#include "noteLayout.h"

#include <cfloat>
#include <limits>

namespace {
const float unitsPerStep = 16;  // world units per beat and per semitone, before the scales
}

ofPoint notePosition(const Note& note, float xScale, float yScale, float yPosition) {
    return ofPoint(note.onsetBeats * xScale * unitsPerStep,
                   static_cast<float>(note.midiPitch) * yScale * unitsPerStep + yPosition, 0);
}

float noteSize(const Note& note) {
    const double d = note.durationBeats * 7.5 + 5;
    // Beyond the float range the nearest float is infinite; the cast itself would be undefined.
    const double roundsToInfinity = 0x1.ffffffp+127;
    if (d >= roundsToInfinity) return std::numeric_limits<float>::infinity();
    if (d <= -roundsToInfinity) return -std::numeric_limits<float>::infinity();
    if (d > FLT_MAX) return FLT_MAX;
    if (d < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(d);
}

void layoutNoteLists(const std::vector<Note>& notes, float xScale, float yScale, float yPosition,
                     std::vector<ofPoint>& positions, std::vector<ofPoint>& sizes,
                     std::vector<ofFloatColor>& colours) {
    positions.clear();
    sizes.clear();
    colours.clear();
    positions.reserve(notes.size());
    sizes.reserve(notes.size());
    colours.reserve(notes.size());
    for (const Note& note : notes) {
        positions.push_back(notePosition(note, xScale, yScale, yPosition));
        const float d = noteSize(note);
        sizes.emplace_back(d, d, d);
        colours.emplace_back(1.0f, 1.0f, 1.0f, 1.0f);
    }
}
