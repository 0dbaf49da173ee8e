// The note order (onset hundredths, voice, MIDI pitch) and the binary-search note lookup.
// Pure logic: must not include any GL, GLUT, OpenAL or GTK header.
#include "noteOrder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

// Onsets closer than a hundredth of a beat can share a key: 1.234 and 1.239 both give 123, and
// -0.005 truncates to 0.
int onsetHundredths(float onsetBeats) {
    const double hundredths = static_cast<double>(onsetBeats) * 100.0;
    if (std::isnan(hundredths)) return 0;
    // 2147483648.0 is the first value whose truncation would overflow, and any value above
    // -2147483649.0 truncates to INT_MIN or more.
    if (hundredths >= 2147483648.0) return INT_MAX;
    if (hundredths <= -2147483649.0) return INT_MIN;
    return static_cast<int>(hundredths);
}

namespace {

// Clamped so index arithmetic stays in int; a list longer than INT_MAX is searched only in its
// first INT_MAX places.
int noteCount(const std::vector<Note>& notes) {
    return notes.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(notes.size());
}

int clampedDifference(std::int64_t a, std::int64_t b) {
    // Both ints are widened before subtracting, so INT_MIN - 1 cannot overflow before the clamp.
    const std::int64_t difference = a - b;
    if (difference > INT_MAX) return INT_MAX;
    if (difference < INT_MIN) return INT_MIN;
    return static_cast<int>(difference);
}

int compareKeys(int hundredthsA, int voiceA, int pitchA, int hundredthsB, int voiceB, int pitchB) {
    if (hundredthsA != hundredthsB) return clampedDifference(hundredthsA, hundredthsB);
    if (voiceA != voiceB) return clampedDifference(voiceA, voiceB);
    return clampedDifference(pitchA, pitchB);
}

}  // namespace

int compareNotes(const Note& a, const Note& b) {
    return compareKeys(onsetHundredths(a.onsetBeats), a.voice, a.midiPitch, onsetHundredths(b.onsetBeats), b.voice,
                       b.midiPitch);
}

void sortNotes(std::vector<Note>& notes) {
    const auto before = [](const Note& a, const Note& b) { return compareNotes(a, b) < 0; };
    // Tables usually come in onset order already: one pass then does it.
    if (std::is_sorted(notes.begin(), notes.end(), before)) return;
    std::sort(notes.begin(), notes.end(), before);
}

int findNoteInRange(const std::vector<Note>& notes, const Note& key, int lo, int hi, bool byMorphetic) {
    lo = std::max(lo, 0);
    // An empty list gives hi = -1, so the loop never runs and the result is -1.
    hi = std::min(hi, noteCount(notes) - 1);
    const int keyHundredths = onsetHundredths(key.onsetBeats);
    const int keyPitch = byMorphetic ? key.morpheticPitch : key.midiPitch;
    while (lo <= hi) {
        // Written this way so that lo + hi cannot overflow.
        const int mid = lo + (hi - lo) / 2;
        const Note& m = notes[static_cast<std::size_t>(mid)];
        // The halving finds a match only when the notes in [lo, hi] ascend by this same key,
        // including the chosen pitch.
        const int result = compareKeys(onsetHundredths(m.onsetBeats), m.voice,
                                       byMorphetic ? m.morpheticPitch : m.midiPitch, keyHundredths, key.voice,
                                       keyPitch);
        if (result > 0) {
            hi = mid - 1;
        } else if (result < 0) {
            lo = mid + 1;
        } else {
            // With several equal keys, the first one the halving reaches is returned.
            return mid;
        }
    }
    return -1;
}

int findNote(const std::vector<Note>& notes, const Note& key, bool useMorpheticPitch) {
    return findNoteInRange(notes, key, 0, noteCount(notes) - 1, useMorpheticPitch);
}
