// What the highlight panel paints over the occurrence graph for one selection.
// No GL here.
#include "highlightPanel.h"

#include <cstddef>

namespace {

// Builds the circles the highlight panel paints for one selection, and decides when a selection
// needs painting again. circleFor turns one occurrence into a circle at its graph position with a
// scaled radius, its label one font size left of the centre and half a font size below it.
// highlightCircles chooses the occurrences: the clicked one while playing, or else the selected
// occurrence followed by its containers. HighlightRecord::repaintFor compares each selection with
// the last painted one, so callers paint only when it returns true.
HighlightCircle circleFor(const Occurrence& o, double scale, const ofColor& colour,
                          int labelFontSize) {
    const float s = static_cast<float>(labelFontSize);
    return {o.graphX,   o.graphY,         static_cast<float>(o.radius * scale),
            colour,     o.label,          o.graphX - s,
            static_cast<float>(o.graphY + 0.5 * labelFontSize)};
}

}  // namespace

std::vector<HighlightCircle> highlightCircles(const PatternList& patterns, bool playing,
                                              int patternIndex, int occurrenceIndex,
                                              const Occurrence* clicked, int labelFontSize) {
    std::vector<HighlightCircle> circles;
    if (playing) {
        if (clicked != nullptr)
            circles.push_back(circleFor(*clicked, 1.8, ofColor(100, 100, 255, 255), labelFontSize));
        return circles;
    }
    // Each guard returns the empty list, so a negative, stale or out-of-range index paints nothing
    // instead of reading past the pattern list or the pattern's occurrences.
    if (patternIndex < 0 || occurrenceIndex < 0) return circles;
    if (static_cast<std::size_t>(patternIndex) >= patterns.size()) return circles;
    const Pattern* pattern = patterns[static_cast<std::size_t>(patternIndex)].get();
    if (pattern == nullptr || !pattern->visible) return circles;
    if (static_cast<std::size_t>(occurrenceIndex) >= pattern->occurrences.size()) return circles;
    const Occurrence* q = pattern->occurrences[static_cast<std::size_t>(occurrenceIndex)];
    if (q == nullptr) return circles;

    const ofColor red(255, 0, 0, 255);
    circles.push_back(circleFor(*q, 1.0, red, labelFontSize));
    // Null containers are skipped; the others follow q in the containers' order, each at 1.3 times
    // its own radius.
    for (const Occurrence* k : q->containers) {
        if (k != nullptr) circles.push_back(circleFor(*k, 1.3, red, labelFontSize));
    }
    return circles;
}

bool HighlightRecord::repaintFor(const HighlightSelection& now) {
    if (now.playing == painted.playing && now.occurrenceIndex == painted.occurrenceIndex &&
        now.patternIndex == painted.patternIndex && now.clicked == painted.clicked)
        return false;
    // The selection is stored only when it differs, so repeated calls with an unchanged selection
    // keep returning false.
    painted = now;
    return true;
}
