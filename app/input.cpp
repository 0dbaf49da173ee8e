// The searches and clamps behind the mouse and keyboard handlers. No GL here.
#include "input.h"

#include <climits>
#include <cmath>
#include <cstddef>

// Geometry and clamping helpers behind the input handlers. occurrenceAt keeps the nearest
// occurrence circle under 25 px, and only a strictly closer one replaces it. nearestProjectedNote
// treats each note's depth z as an extra distance. clampedOccurrence writes the clamped row and
// index back to the caller. millisFromSeconds compares in float before converting, so the
// conversion never sees a value outside int's range.
Occurrence* occurrenceAt(const PatternList& patterns, float x, float y) {
    float best = 25;
    Occurrence* hit = nullptr;
    for (const auto& pattern : patterns) {
        if (!pattern) continue;
        for (Occurrence* o : pattern->occurrences) {
            if (o == nullptr) continue;
            const float dx = o->graphX - x;
            const float dy = o->graphY - y;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < best) {
                best = d;
                hit = o;
            }
        }
    }
    return hit;
}

int nearestProjectedNote(const std::vector<ofPoint>& projected, float x, float y) {
    int nearest = -1;
    float best = 0;
    for (std::size_t i = 0; i < projected.size(); ++i) {
        const ofPoint& s = projected[i];
        const float dx = s.x - x;
        const float dy = s.y - y;
        const float d = std::sqrt(dx * dx + dy * dy + s.z * s.z);
        // The first note is taken whatever its distance; later ones need a strictly smaller one,
        // so on a tie the lower index stays.
        if (nearest < 0 || d < best) {
            nearest = static_cast<int>(i);
            best = d;
        }
    }
    return nearest;
}

Occurrence* clampedOccurrence(const PatternList& patterns, int& row, int& index) {
    if (patterns.empty()) return nullptr;
    const int lastRow = static_cast<int>(patterns.size()) - 1;
    // The row is clamped before the index because the index range depends on the pattern chosen;
    // with 3 patterns, row 7 becomes 2.
    if (row < 0) row = 0;
    if (row > lastRow) row = lastRow;
    const Pattern* pattern = patterns[static_cast<std::size_t>(row)].get();
    if (pattern == nullptr || pattern->occurrences.empty()) return nullptr;
    const int lastIndex = static_cast<int>(pattern->occurrences.size()) - 1;
    if (index < 0) index = 0;
    if (index > lastIndex) index = lastIndex;
    return pattern->occurrences[static_cast<std::size_t>(index)];
}

void setVisiblePatterns(PatternList& patterns, int n) {
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        // An n of 0 or less hides every pattern; null entries are left as they are.
        if (patterns[i]) patterns[i]->visible = n > 0 && i < static_cast<std::size_t>(n);
    }
}

int millisFromSeconds(float seconds) {
    const float ms = seconds * 1000;
    if (std::isnan(ms)) return 0;
    // 2147483648 is 2^31, one past INT_MAX; infinities also fall into these two branches.
    if (ms >= 2147483648.f) return INT_MAX;
    if (ms <= -2147483648.f) return INT_MIN;
    return static_cast<int>(ms);
}
