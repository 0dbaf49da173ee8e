// The piano roll's geometry and the keyboard background's rows. No GL here.
#include "pianoRoll.h"

#include <cmath>
#include <cstddef>

namespace {

const Note* noteAt(const std::vector<Note>& notes, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= notes.size()) return nullptr;
    return &notes[static_cast<std::size_t>(index)];
}

// Top edge of the row of MIDI pitch m; computed wide so no pitch read from a file overflows.
float rowTopForPitch(int midiPitch) {
    // The subtraction is done in long long, so even a pitch near INT_MIN cannot overflow. For
    // example, pitch 60 gives 40 rows, that is 40 × 350/88 ≈ 159.1.
    return static_cast<float>(100LL - midiPitch) * pianoRollRowHeight();
}

}  // namespace

float pianoRollRowHeight() {
    // The 350-pixel-high panel holds 88 rows, each about 3.977 pixels.
    return 350.f / 88.f;
}

float pianoRollTarget(const Occurrence& o, const std::vector<Note>& notes, float currentTime) {
    // A time maps to x = (time − origin) × 120 + 10 in the 800-wide panel. The occurrence fits
    // when its span is under 790/120 ≈ 6.58 s. For example, 6 s gives 730 < 800, so the target is
    // its start.
    if ((o.endSeconds - o.startSeconds) * 120 + 10 < 800) return o.startSeconds;
    const Note* first = o.noteIndices.empty() ? nullptr : noteAt(notes, o.noteIndices.front());
    if (first == nullptr || (currentTime - first->startSeconds) * 120 + 10 < 800)
        return o.startSeconds;

    // A note passes the test below when its start is at least lookAhead − 790/120, about
    // currentTime − 1.03 s. The target is therefore the first such note in index order.
    const float lookAhead = currentTime + 5.5555553f;
    const Note* last = nullptr;
    for (int index : o.noteIndices) {
        const Note* n = noteAt(notes, index);
        if (n == nullptr) continue;
        if ((lookAhead - n->startSeconds) * 120 + 10 <= 800) return n->startSeconds;
        last = n;
    }
    return last != nullptr ? last->startSeconds : o.startSeconds;
}

float easePianoRollOrigin(float origin, float target) {
    const float d = origin - target;
    // Within 5 s the origin moves 1/12 of the gap per frame and only approaches the target
    // geometrically. For example, origin 6 and target 4 give 6 − 2/12 ≈ 5.83. Origin 10 and target
    // 4 jump straight to 4.
    if (std::fabs(d) < 5) return origin - d / 12;
    return target;
}

std::vector<PianoRollBar> pianoRollBars(const Occurrence& o, const std::vector<Note>& notes,
                                        float currentTime, float origin) {
    const float h = pianoRollRowHeight();
    const ofColor sounding(240, 10, 10, 255);
    const ofColor other(190, 255, 190, 255);
    std::vector<PianoRollBar> bars;
    bars.reserve(o.noteIndices.size());
    for (int index : o.noteIndices) {
        const Note* n = noteAt(notes, index);
        if (n == nullptr) continue;
        const bool soundsNow = n->startSeconds <= currentTime && currentTime <= n->endSeconds;
        // Uses the same time-to-x mapping as pianoRollTarget. The width is the note's duration
        // times 120 pixels per second.
        bars.push_back({(n->startSeconds - origin) * 120 + 10, rowTopForPitch(n->midiPitch),
                        n->durationSeconds * 120, h, soundsNow ? sounding : other});
    }
    return bars;
}

bool isBlackKeyRow(int k) {
    // Adding 12 before the second modulo keeps negative k in 0..11. For example, k = −1 gives 11,
    // a white key.
    switch (((k % 12) + 12) % 12) {
        case 1: case 3: case 6: case 8: case 10: return true;
        default: return false;
    }
}

std::vector<KeyboardRow> keyboardRows() {
    const float h = pianoRollRowHeight();
    const ofColor blackKey(10, 10, 10, 155);
    const ofColor whiteKey(100, 100, 100, 155);
    const ofColor orange(248, 129, 54, 255);
    const ofColor octaveLine(255, 255, 255, 200);
    std::vector<KeyboardRow> steps;
    // Runs 89 times, i = 0 to 88, with row k from 88 down to 0 and its top at k × h.
    for (int i = 0; i <= 88; ++i) {
        const int k = 88 - i;
        steps.push_back({k * h, h, isBlackKeyRow(k) ? blackKey : whiteKey});
        // Emitted as row k = 28 is reached, but placed by 100 − i = 40, which is the row of pitch
        // 60. It sits one pixel above that row's bottom edge.
        if (i == 60) steps.push_back({(100 - i) * h + h - 1, 1, orange});
        // i = 0, 12, … 84 gives k = 88, 76, … 4, that is pitches 12 to 96, with the line at each
        // row's bottom edge.
        if (i % 12 == 0) steps.push_back({k * h + h, 0, octaveLine});
    }
    return steps;
}
