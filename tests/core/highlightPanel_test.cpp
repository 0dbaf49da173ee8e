// What the highlight panel paints for a selection: blue clicked circle, red current occurrence
// with all its containers, or nothing; and when it paints again.
#include "highlightPanel.h"

#include <gtest/gtest.h>

namespace {

const ofColor blue(100, 100, 255, 255);
const ofColor red(255, 0, 0, 255);

// Two rows of two occurrences, radius 23, circles at (100 + 60 k, 100 + 60 row).
// B1 is contained in A1 and A2; A1 is contained in nothing.
PatternList makeGraph() {
    PatternList patterns;
    for (int row = 0; row < 2; ++row) {
        auto p = std::make_unique<Pattern>();
        for (int k = 0; k < 2; ++k) {
            auto* o = new Occurrence;
            o->label = std::string(1, static_cast<char>('A' + row)) + std::to_string(k + 1);
            o->graphX = 100.f + 60 * k;
            o->graphY = 100.f + 60 * row;
            o->radius = 23;
            p->occurrences.push_back(o);
        }
        patterns.push_back(std::move(p));
    }
    patterns[1]->occurrences[0]->containers = {patterns[0]->occurrences[0],
                                               patterns[0]->occurrences[1]};
    return patterns;
}

}  // namespace

TEST(HighlightCircles, CurrentOccurrenceInRedThenAllItsContainersEnlarged) {
    PatternList patterns = makeGraph();
    patterns[0]->visible = false;  // containers show even when their pattern is hidden
    const auto circles = highlightCircles(patterns, false, 1, 0, nullptr, 12);
    ASSERT_EQ(circles.size(), 3u);
    EXPECT_EQ(circles[0].label, "B1");
    EXPECT_EQ(circles[0].colour, red);
    EXPECT_FLOAT_EQ(circles[0].radius, 23);
    EXPECT_EQ(circles[0].x, 100);
    EXPECT_EQ(circles[0].y, 160);
    EXPECT_EQ(circles[0].labelX, 88);
    EXPECT_EQ(circles[0].labelY, 166);
    EXPECT_EQ(circles[1].label, "A1");
    EXPECT_EQ(circles[2].label, "A2");
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(circles[i].colour, red);
        EXPECT_EQ(circles[i].radius, 29.9f);
    }
    EXPECT_EQ(circles[2].labelX, 148);
    EXPECT_EQ(circles[2].labelY, 106);
}

TEST(HighlightCircles, OccurrenceWithoutContainersIsOneCircle) {
    const PatternList patterns = makeGraph();
    const auto circles = highlightCircles(patterns, false, 0, 1, nullptr, 12);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].label, "A2");
}

TEST(HighlightCircles, PlayingClickedOccurrenceAloneInBlue) {
    PatternList patterns = makeGraph();
    patterns[0]->visible = false;
    const Occurrence* clicked = patterns[0]->occurrences[1];
    // The worker's current occurrence (B1) is another one; only the clicked one shows.
    const auto circles = highlightCircles(patterns, true, 1, 0, clicked, 12);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].label, "A2");
    EXPECT_EQ(circles[0].colour, blue);
    EXPECT_EQ(circles[0].radius, 41.4f);  // the float nearest 23 x 1.8
    EXPECT_EQ(circles[0].labelX, 148);
    EXPECT_EQ(circles[0].labelY, 106);
    EXPECT_EQ(highlightCircles(patterns, true, -1, -1, clicked, 12).size(), 1u);
}

TEST(HighlightCircles, NothingForNoOrHiddenOrMissingSelection) {
    PatternList patterns = makeGraph();
    patterns[1]->visible = false;
    struct Case {
        const char* what;
        bool playing;
        int p, o;
    };
    const Case cases[] = {
        {"none", false, -1, -1},          {"pattern only", false, 0, -1},
        {"occurrence only", false, -1, 0}, {"hidden pattern", false, 1, 0},
        {"row past the end", false, 2, 0}, {"index past the end", false, 0, 2},
        {"playing without a clicked occurrence", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(highlightCircles(patterns, c.playing, c.p, c.o, nullptr, 12).empty());
    }
    EXPECT_TRUE(highlightCircles(PatternList{}, false, 0, 0, nullptr, 12).empty());
}

// The panel paints again exactly when the selection differs from the one painted last.
TEST(HighlightRecord, PaintsEachChangeOnceIncludingTheClickedOccurrence) {
    const PatternList patterns = makeGraph();
    const Occurrence* a1 = patterns[0]->occurrences[0];
    const Occurrence* b1 = patterns[1]->occurrences[0];
    struct Step {
        const char* what;
        HighlightSelection selection;
        bool repaint;
    };
    const Step steps[] = {
        {"first call after start-up, nothing selected", {false, -1, -1, nullptr}, true},
        {"same again", {false, -1, -1, nullptr}, false},
        {"current occurrence B1", {false, 1, 0, nullptr}, true},
        {"A1 clicked: plays, A1 current", {true, 0, 0, a1}, true},
        {"B1 sounds inside A1: worker makes B1 current", {true, 1, 0, a1}, true},
        {"B1 clicked while current: only the clicked one changes", {true, 1, 0, b1}, true},
        {"unchanged frame", {true, 1, 0, b1}, false},
        {"clicked occurrence ends, same indices", {false, 1, 0, nullptr}, true},
        {"back to none", {false, -1, -1, nullptr}, true},
        {"pattern index alone changes", {false, 0, -1, nullptr}, true},
    };
    HighlightRecord record;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(record.repaintFor(s.selection), s.repaint);
    }
}

// A load clears the picture and resets the record: the first selection after it is painted even
// when it equals the last one painted before the load.
TEST(HighlightRecord, ResetMakesTheNextSelectionPaintAgain) {
    const PatternList patterns = makeGraph();
    const HighlightSelection firstRed{false, 0, 0, nullptr};
    const HighlightSelection clicked{true, 0, 0, patterns[0]->occurrences[1]};
    for (const HighlightSelection& last : {firstRed, clicked, HighlightSelection{}}) {
        HighlightRecord record;
        EXPECT_TRUE(record.repaintFor(last));
        EXPECT_FALSE(record.repaintFor(last));
        record.reset();
        EXPECT_TRUE(record.repaintFor(last));
        EXPECT_FALSE(record.repaintFor(last));
    }
}
