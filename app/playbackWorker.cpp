// One pass of the playback-tracking worker: the notes sounding now and the current occurrence.
// No GL, no locking, no sleeping here: the thread body in testApp does those.
#include "playbackWorker.h"

#include <algorithm>
#include <cstddef>

void collectSoundingNotes(float t, const std::vector<Note>& notes,
                          const std::vector<ofPoint>& notePositions,
                          const std::vector<ofFloatColor>& noteColours,
                          const std::vector<ofPoint>& noteSizes,
                          unsigned int& scanStart, ofMesh& soundingNotes) {
    soundingNotes.clear();
    soundingNotes.setMode(OF_PRIMITIVE_POINTS);
    // Reading stops at the shortest list, so lists of unequal length cannot be read past their
    // ends.
    const std::size_t n = std::min({notes.size(), notePositions.size(), noteColours.size(),
                                    noteSizes.size()});
    const float windowEnd = t + 10;
    const float windowStart = t - 10;
    // The scan resumes at scanStart from the previous pass. The early break and the advance of
    // scanStart only skip non-sounding notes when notes are in start order.
    for (std::size_t i = scanStart; i < n; ++i) {
        const Note& note = notes[i];
        if (note.startSeconds <= t && t <= note.endSeconds) {
            const ofPoint& size = noteSizes[i];
            soundingNotes.addVertex(notePositions[i]);
            soundingNotes.addColor(noteColours[i]);
            // The size, scaled by 1.5, travels in the normal slot of each point vertex.
            soundingNotes.addNormal(ofPoint(size.x * 1.5f, size.y * 1.5f, size.z * 1.5f));
        }
        // The break comes after the sounding test, so the note that ends the scan is still
        // checked.
        if (note.startSeconds > windowEnd) break;
        // For example, at t = 30 a note starting at 15 s moves scanStart to its index, and one
        // starting at 41 s ends the scan. After a seek backwards, notes before scanStart stay
        // skipped until scanStart is reset.
        if (note.startSeconds < windowStart) scanStart = static_cast<unsigned int>(i);
    }
}

void selectCurrentOccurrence(float t, const PatternList& patterns,
                             const Occurrence* clickedOccurrence, bool& playingClickedOccurrence,
                             int& currentPatternIndex, int& currentOccurrenceIndex) {
    // The end is exclusive here, while the search below includes the end, so at t equal to the end
    // the flag clears but the occurrence can still be chosen.
    if (playingClickedOccurrence &&
        (clickedOccurrence == nullptr || clickedOccurrence->startSeconds > t ||
         t >= clickedOccurrence->endSeconds)) {
        playingClickedOccurrence = false;
    }

    const Occurrence* best = nullptr;
    int bestRow = -1;
    int bestIndex = -1;
    // The row-- > 0 form visits the rows from last to first without an unsigned wrap, and an empty
    // list runs no iterations.
    for (std::size_t row = patterns.size(); row-- > 0;) {
        const Pattern* pattern = patterns[row].get();
        if (pattern == nullptr) continue;
        const std::vector<Occurrence*>& occurrences = pattern->occurrences;
        for (std::size_t k = 0; k < occurrences.size(); ++k) {
            const Occurrence* o = occurrences[k];
            if (o == nullptr || !(o->startSeconds <= t && t <= o->endSeconds)) continue;
            // The strict < keeps the first found on equal durations: the highest row, then the
            // lowest k within it.
            if (best == nullptr || o->durationSeconds < best->durationSeconds) {
                best = o;
                bestRow = static_cast<int>(row);
                bestIndex = static_cast<int>(k);
            }
        }
    }
    currentPatternIndex = bestRow;
    currentOccurrenceIndex = bestIndex;
}

float secondsFromMillis(int ms) {
    return static_cast<float>(ms) / 1000.f;
}
