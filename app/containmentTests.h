// The tests of containment that the literal and the fast methods share: pattern numbers and
// times, and the share of notes. Pure logic; must not include any GL, GLUT, OpenAL or GTK
// header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "records.h"

// What the tests other than the shared notes read of an occurrence, copied out so that the fast
// method can keep them in one compact array.
struct TimesAndId {
    float start, end, duration;
    int patternId;
};

inline TimesAndId timesAndIdOf(const Occurrence& o) {
    return {o.startSeconds, o.endSeconds, o.durationSeconds, o.patternId};
}

// Every test of containment except the shared notes: a within b.
inline bool timesAndIdAllow(const TimesAndId& a, const TimesAndId& b) {
    return a.patternId != b.patternId && b.start <= a.start && a.end <= b.end && a.duration <= b.duration;
}

// At least 95 % of a's `count` note indices (counted as equal-index pairs) are among b's.
inline bool enoughSharedNotes(std::int64_t shared, std::size_t count) {
    return count > 0 && static_cast<double>(shared) / static_cast<double>(count) >= 0.95;
}

// Every occurrence, in pattern order, then occurrence order: an occurrence's place.
inline std::vector<Occurrence*> allOccurrencesInOrder(const PatternList& patterns) {
    std::vector<Occurrence*> all;
    for (const auto& p : patterns) all.insert(all.end(), p->occurrences.begin(), p->occurrences.end());
    return all;
}
