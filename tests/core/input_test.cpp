// Searches and clamps behind the input handlers: circle hit test, nearest projected note,
// clamped occurrence, pattern visibility and seek milliseconds.
#include "input.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// One pattern per row, each occurrence given by its circle centre.
PatternList makeCircles(const std::vector<std::vector<std::pair<float, float>>>& rows) {
    // Only graphX and graphY are set; every other occurrence field, visibility included, keeps its
    // default.
    PatternList patterns;
    for (const auto& row : rows) {
        auto p = std::make_unique<Pattern>();
        for (const auto& c : row) {
            auto* o = new Occurrence;
            o->graphX = c.first;
            o->graphY = c.second;
            p->occurrences.push_back(o);
        }
        patterns.push_back(std::move(p));
    }
    return patterns;
}

}  // namespace

TEST(OccurrenceAt, StrictlyWithin25PixelsNearestWinsTiesToTheFirstMet) {
    PatternList patterns = makeCircles({{{100, 100}, {200, 100}}, {{150, 765}}, {{100, 140}}});
    // Row 1 is hidden, yet the case below still hits it, so the hit test ignores visibility.
    patterns[1]->visible = false;
    const Occurrence* a1 = patterns[0]->occurrences[0];
    const Occurrence* a2 = patterns[0]->occurrences[1];
    struct Case {
        const char* what;
        float x, y;
        const Occurrence* hit;
    };
    // Worked distances: (115, 120) lies 15 and 20 from (100, 100), which is exactly 25 and so
    // misses. (100, 120) lies 20 from both (100, 100) and (100, 140). (100, 125) lies 25 from a1
    // but 15 from row 2.
    const Case cases[] = {
        {"centre", 100, 100, a1},
        {"exactly 25 px", 125, 100, nullptr},
        {"exactly 25 px diagonally", 115, 120, nullptr},
        {"24.9 px", 124.9f, 100, a1},
        {"24.9 px upwards", 100, 75.1f, a1},
        {"50 px from both", 150, 100, nullptr},
        {"hidden pattern, row below the picture", 160, 770, patterns[1]->occurrences[0]},
        {"equal distances: earlier row", 100, 120, a1},
        {"nearer later row", 100, 125, patterns[2]->occurrences[0]},
        {"second occurrence", 210, 110, a2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(occurrenceAt(patterns, c.x, c.y), c.hit);
    }
    // Two circles 40 px apart: a press midway is 20 px from both; the first met wins.
    const PatternList close = makeCircles({{{100, 100}, {140, 100}}});
    // Within one row, the earlier occurrence wins a tie; the next check gives the same result
    // across rows.
    EXPECT_EQ(occurrenceAt(close, 120, 100), close[0]->occurrences[0]);
    const PatternList rows = makeCircles({{{100, 100}}, {{140, 100}}});
    EXPECT_EQ(occurrenceAt(rows, 120, 100), rows[0]->occurrences[0]);
    EXPECT_EQ(occurrenceAt(PatternList{}, 0, 0), nullptr);
}

TEST(NearestProjectedNote, DistanceToThePressAtDepthZero) {
    // No notes gives -1.
    EXPECT_EQ(nearestProjectedNote({}, 10, 10), -1);
    // The depth term counts: note 1 is nearer once z is included.
    EXPECT_EQ(nearestProjectedNote({{10, 0, 0.9f}, {10.5f, 0, 0}}, 10, 0), 1);
    // Here note 0 lies 0.4 away, through depth alone, and note 1 lies 0.5 away.
    EXPECT_EQ(nearestProjectedNote({{10, 0, 0.4f}, {10.5f, 0, 0}}, 10, 0), 0);
    // Equal distances: the lower index.
    EXPECT_EQ(nearestProjectedNote({{500, 500, 0}, {0, 3, 0}, {3, 0, 0}, {0, -3, 0}}, 0, 0), 1);
    // No distance limit.
    EXPECT_EQ(nearestProjectedNote({{5000, 5000, 0.5f}}, 0, 0), 0);
}

TEST(ClampedOccurrence, ClampsRowThenIndex) {
    const PatternList patterns = makeCircles({{{1, 1}, {2, 2}, {3, 3}}, {{4, 4}}, {}});
    struct Case {
        int row, index;
        int rowAfter, indexAfter;
        const Occurrence* o;
    };
    const Case cases[] = {
        {0, 1, 0, 1, patterns[0]->occurrences[1]},
        {-5, -5, 0, 0, patterns[0]->occurrences[0]},
        {0, 99, 0, 2, patterns[0]->occurrences[2]},
        {1, 2, 1, 0, patterns[1]->occurrences[0]},
        {INT_MIN, INT_MAX, 0, 2, patterns[0]->occurrences[2]},
        {INT_MAX, 0, 2, 0, nullptr},  // last row has no occurrence
    };
    for (const Case& c : cases) {
        int row = c.row, index = c.index;
        EXPECT_EQ(clampedOccurrence(patterns, row, index), c.o) << c.row << ", " << c.index;
        EXPECT_EQ(row, c.rowAfter);
        // The index is only checked when an occurrence comes back, since the test does not pin the
        // index left after a row with no occurrences.
        if (c.o != nullptr) {
            EXPECT_EQ(index, c.indexAfter);
        }
    }
    int row = 0, index = 0;
    EXPECT_EQ(clampedOccurrence(PatternList{}, row, index), nullptr);
}

TEST(SetVisiblePatterns, RowsBelowNAreVisible) {
    PatternList patterns;
    for (int i = 0; i < 1005; ++i) patterns.push_back(std::make_unique<Pattern>());
    for (int n : {1000, 0, -3, 2, INT_MAX}) {
        setVisiblePatterns(patterns, n);
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            // The cast to long long keeps the comparison signed; comparing size_t with n = -3
            // would turn -3 into a huge unsigned value and make every row visible.
            ASSERT_EQ(patterns[i]->visible, static_cast<long long>(i) < n) << n << " row " << i;
        }
    }
}

TEST(MillisFromSeconds, TruncatesTowardZeroAndGuardsTheConversion) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float seconds;
        int ms;
    };
    const Case cases[] = {
        {1.5f, 1500},         {0.0019f, 1},        {-0.0019f, -1},        {0, 0},
        {65.4f, 65400},       {2147483.5f, 2147483520}, {2147484.f, INT_MAX}, {3e6f, INT_MAX},
        {-3e6f, INT_MIN},     {inf, INT_MAX},      {-inf, INT_MIN},       {std::nanf(""), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(millisFromSeconds(c.seconds), c.ms) << c.seconds;
}
