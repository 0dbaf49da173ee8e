// Tests of the occurrence graph layout (numbering, positions, spreading, labels), of the list
// of lines to paint and of what can show in the picture. Pure logic: no GL.
#include "occurrenceGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "ofMath.h"

namespace {

// Used both as starts and as expected positions.
const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

// One row per entry, each occurrence given by its start.
PatternList rowsWithStarts(const std::vector<std::vector<float>>& rows) {
    // One Pattern per row. Each occurrence is allocated with new and has only startSeconds set.
    PatternList patterns;
    for (const auto& starts : rows) {
        patterns.push_back(std::make_unique<Pattern>());
        for (float s : starts) {
            auto* o = new Occurrence;
            o->startSeconds = s;
            patterns.back()->occurrences.push_back(o);
        }
    }
    return patterns;
}

std::vector<float> xsOfRow(const PatternList& patterns, std::size_t row) {
    std::vector<float> xs;
    // Reads graphX in the row's stored order.
    for (const Occurrence* o : patterns[row]->occurrences) xs.push_back(o->graphX);
    return xs;
}

// The spreading written as the plain 1-pixel loop, for comparison.
std::vector<float> plainLayout(const std::vector<float>& starts, float pieceDuration) {
    // Each start is mapped from 0..pieceDuration onto 0..710 without clamping and moved 30 right.
    // It is then stepped one pixel at a time while it lies less than 5 right of the previous
    // circle's right edge r (that circle's x plus 60) and its own right edge stays under 800.
    std::vector<float> xs;
    // r starts at 0, so a first x below 5 is pushed to 5.
    float r = 0;
    for (float s : starts) {
        float x = ofMap(s, 0, pieceDuration, 0, 710, false) + 30;
        while (x + 60 < 800 && r + 5 > x) x = x + 1;
        xs.push_back(x);
        // The edge follows the stepped x. For example, starts 0, 0, 0 in a 100 s piece give 30,
        // then 95 (90 plus 5), then 160.
        r = x + 60;
    }
    return xs;
}

TEST(GraphLayout, PositionsAndSpreading) {
    struct Case {
        const char* name;
        float pieceDuration;
        std::vector<float> starts;
        std::vector<float> xs;
    };
    // 50 s of 100 maps to 355 plus 30, which is 385, and 100 s maps to 740. Four starts at 700 of
    // 710 give 730, then 740, where x plus 60 reaches 800 and stepping stops. A zero-length piece
    // maps every start to 30. Far-left starts whose one-pixel float steps round back to the same
    // value, minus infinity among them, still end at 5 or 65 past the previous circle. A NaN stays
    // NaN, and a start past 740 keeps its mapped 830.
    const Case cases[] = {
        {"middle and end of a 100 s piece", 100, {50, 100}, {385, 740}},
        {"equal starts at 30", 100, {0, 0, 0}, {30, 95, 160}},
        {"spreading stops at 740", 710, {700, 700, 700, 700}, {730, 740, 740, 740}},
        {"before the axis", 710, {-50}, {5}},
        {"just inside the gap", 710, {-27}, {5}},
        {"empty piece", 0, {0, 3, 7}, {30, 95, 160}},
        {"far left cannot step", 710, {-1e30f, -1e30f, 100}, {5, 70, 135}},
        {"minus infinity", 710, {-inf, 5}, {5, 70}},
        {"a step that rounds to nothing after a gap", 710, {0, -1e9f}, {30, 95}},
        {"NaN start stays NaN", 710, {0, nan}, {30, nan}},
        {"start beyond the end is not pushed", 710, {800, 800}, {830, 830}},
    };
    for (const Case& c : cases) {
        PatternList patterns = rowsWithStarts({c.starts});
        numberAndLayoutOccurrences(patterns, c.pieceDuration);
        const std::vector<float> xs = xsOfRow(patterns, 0);
        ASSERT_EQ(xs.size(), c.xs.size()) << c.name;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            // NaN never equals NaN, so those places are checked with isnan.
            if (std::isnan(c.xs[i]))
                EXPECT_TRUE(std::isnan(xs[i])) << c.name << " #" << i;
            else
                EXPECT_EQ(xs[i], c.xs[i]) << c.name << " #" << i;
        }
    }
}

// Long runs of exact steps are taken at once: the result must not differ from the plain loop.
TEST(GraphLayout, SpreadingMatchesThePlainLoop) {
    std::mt19937 rng(11);
    // Pixel ranges: wideX reaches far left of the axis and past the picture, nearX lies around the
    // push to 5, and pictureX covers the picture.
    std::uniform_real_distribution<float> wideX(-2.0e4f, 900.0f);
    std::uniform_real_distribution<float> nearX(-40.0f, 10.0f);
    std::uniform_real_distribution<float> pictureX(0.0f, 760.0f);
    for (int round = 0; round < 600; ++round) {
        const float pieceDuration = round % 3 == 0 ? 710.0f : 97.3f;
        std::vector<float> starts;
        // Every fourth row piles many circles up towards the right limit, crossing powers of two
        // from fractional places.
        const int count = round % 4 == 3 ? 60 : 8;
        for (int i = 0; i < count; ++i) {
            const float x = round % 4 == 3 ? pictureX(rng) : round % 2 == 0 ? wideX(rng) : nearX(rng);
            // The pixel is turned back into seconds by the inverse of the map. For example, x =
            // 100 in a 710 s piece becomes a start of 70, which maps back to 100.
            starts.push_back((x - 30) * pieceDuration / 710);
        }
        if (round == 0) {
            // Round 0 also adds two starts far left of the axis, one at a half pixel. The plain
            // loop then walks millions of single steps up to 5, and the layout must reach the same
            // float.
            starts.push_back(-16777216.0f - 30);
            starts.push_back(-8388607.5f - 30);
        }
        // Sorted so the row is in start order.
        std::sort(starts.begin(), starts.end());
        PatternList patterns = rowsWithStarts({starts});
        numberAndLayoutOccurrences(patterns, pieceDuration);
        // The float vectors are compared exactly, so any rounding difference fails.
        EXPECT_EQ(xsOfRow(patterns, 0), plainLayout(starts, pieceDuration)) << "round " << round;
    }
}

TEST(GraphLayout, NumberingRowsAndLabels) {
    // Every row except 0, 9, 10 and 26 is empty, and empty rows still count in the row number.
    std::vector<std::vector<float>> rows(28);
    rows[0] = std::vector<float>(10, 1.0f);
    rows[9] = {1};
    rows[10] = {1};
    rows[26] = {1, 2};
    PatternList patterns = rowsWithStarts(rows);
    numberAndLayoutOccurrences(patterns, 100);
    const auto& first = patterns[0]->occurrences;
    // The label is the row letter, 'A' plus the row number, followed by the 1-based place in the
    // row; indexInPattern is 0-based.
    EXPECT_EQ(first[0]->label, "A1");
    EXPECT_EQ(first[8]->label, "A9");
    EXPECT_EQ(first[9]->label, "A10");
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i]->patternIndex, 0);
        EXPECT_EQ(first[i]->indexInPattern, static_cast<int>(i));
        // Each row sits at 50 plus 65 per row, and each circle here has radius 23. Row 9 gives 9
        // times 65 plus 50, which is 635, and row 10 gives 700.
        EXPECT_EQ(first[i]->graphY, 50);
        EXPECT_EQ(first[i]->radius, 23);
    }
    EXPECT_EQ(patterns[9]->occurrences[0]->graphY, 635);
    EXPECT_EQ(patterns[9]->occurrences[0]->label, "J1");
    EXPECT_EQ(patterns[10]->occurrences[0]->graphY, 700);
    // Row 26 runs past 'Z': 'A' plus 26 is '['.
    EXPECT_EQ(patterns[26]->occurrences[1]->label, "[2");
    EXPECT_EQ(patterns[26]->occurrences[1]->patternIndex, 26);
    EXPECT_EQ(patterns[26]->occurrences[1]->indexInPattern, 1);
}

TEST(GraphLayout, RowLetterKeepsItsByteValueBeyondTheCharacterRange) {
    std::vector<std::vector<float>> rows(260);
    rows[62] = rows[63] = rows[190] = rows[191] = rows[259] = {0};
    PatternList patterns = rowsWithStarts(rows);
    numberAndLayoutOccurrences(patterns, 100);
    const struct {
        std::size_t row;
        unsigned char letter;
    } cases[] = {{62, 127}, {63, 128}, {190, 255}, {191, 0}, {259, 68}};
    for (const auto& c : cases) {
        const std::string& label = patterns[c.row]->occurrences[0]->label;
        ASSERT_EQ(label.size(), 2u) << c.row;
        EXPECT_EQ(static_cast<unsigned char>(label[0]), c.letter) << c.row;
        EXPECT_EQ(label[1], '1');
        EXPECT_EQ(patterns[c.row]->occurrences[0]->graphY, static_cast<float>(c.row) * 65 + 50);
    }
}

TEST(GraphLines, FollowVisibilityAndOrder) {
    PatternList patterns = rowsWithStarts({{0}, {10}, {20, 30}});
    numberAndLayoutOccurrences(patterns, 100);
    Occurrence* a = patterns[0]->occurrences[0];
    Occurrence* b = patterns[1]->occurrences[0];
    Occurrence* c1 = patterns[2]->occurrences[0];
    Occurrence* c2 = patterns[2]->occurrences[1];
    // a and b name each other, so a line is drawn each way.
    a->immediateContainers = {b};
    b->immediateContainers = {a};
    c1->immediateContainers = {a, b};
    c2->immediateContainers = {b};
    struct Case {
        bool visible[3];
        std::vector<std::pair<const Occurrence*, const Occurrence*>> lines;
    };
    // One line per occurrence and immediate container, drawn from the occurrence to the container,
    // only when both rows are visible. Lines follow row order, then occurrence order, then
    // container-list order. Hiding row 1 leaves only c1 to a.
    const Case cases[] = {
        {{true, true, true}, {{a, b}, {b, a}, {c1, a}, {c1, b}, {c2, b}}},
        {{true, false, true}, {{c1, a}}},
        {{false, true, true}, {{c1, b}, {c2, b}}},
        {{true, true, false}, {{a, b}, {b, a}}},
        {{false, false, false}, {}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) patterns[static_cast<std::size_t>(i)]->visible = c.visible[i];
        const std::vector<GraphLine> lines = occurrenceGraphLines(patterns);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].x1, c.lines[i].first->graphX);
            EXPECT_EQ(lines[i].y1, c.lines[i].first->graphY);
            EXPECT_EQ(lines[i].x2, c.lines[i].second->graphX);
            EXPECT_EQ(lines[i].y2, c.lines[i].second->graphY);
        }
    }
}

TEST(GraphLines, ContainerWithARowOutsideTheListIsSkipped) {
    PatternList patterns = rowsWithStarts({{0}, {10}});
    numberAndLayoutOccurrences(patterns, 100);
    Occurrence* a = patterns[0]->occurrences[0];
    Occurrence* b = patterns[1]->occurrences[0];
    // The null entry is skipped. Once b's row is valid, b listed twice gives two lines, so repeats
    // are not merged.
    a->immediateContainers = {b, nullptr, b};
    // A patternIndex of 2 or -1 lies outside the two rows, so no line is drawn to b.
    b->patternIndex = 2;
    EXPECT_TRUE(occurrenceGraphLines(patterns).empty());
    b->patternIndex = -1;
    EXPECT_TRUE(occurrenceGraphLines(patterns).empty());
    b->patternIndex = 1;
    EXPECT_EQ(occurrenceGraphLines(patterns).size(), 2u);
}

// What can show in an 800 x 700 picture, with a margin of 2 pixels for boxes and 4 for lines.
TEST(GraphVisibility, BoxesOutsideThePictureByMoreThanTheMarginCannotShow) {
    struct Case {
        const char* what;
        float left, top, right, bottom;
        bool shows;
    };
    // The margin widens the picture to -2..802 across and -2..702 down. A box is hidden only when
    // it lies wholly beyond one of these edges, so a top at 701.5 shows and one at 702.5 does not.
    // A box wider than the picture shows, and a NaN box shows because every comparison with NaN is
    // false.
    const Case cases[] = {
        {"inside", 10, 10, 56, 56, true},
        {"across the bottom edge", 377, 677, 423, 723, true},
        {"below, within the margin", 100, 701.5f, 146, 747.5f, true},
        {"below, beyond the margin", 100, 702.5f, 146, 748.5f, false},
        {"right, within the margin", 801.9f, 10, 850, 56, true},
        {"right, beyond the margin", 802.1f, 10, 850, 56, false},
        {"left, beyond the margin", -60, 10, -2.1f, 56, false},
        {"above, beyond the margin", 10, -60, 56, -2.1f, false},
        {"wider than the picture", -1000, 300, 2000, 310, true},
        {"NaN", nan, 10, nan, 56, true},
    };
    for (const Case& c : cases) EXPECT_EQ(boxCanShow(c.left, c.top, c.right, c.bottom, 2, 800, 700), c.shows) << c.what;
}

TEST(GraphVisibility, LinesWholeSegmentMustStayOutsideTheWidenedPicture) {
    struct Case {
        const char* what;
        GraphLine line;
        bool shows;
    };
    // The margin widens the picture to -4..804 across and -4..704 down, and a line is hidden only
    // when no point of its segment enters that area. The two corner lines lie on x plus y equal to
    // 1507 and to 1510. The first passes (804, 703), inside the area; the second has y = 706 at x
    // = 804, outside it.
    const Case cases[] = {
        {"inside", {100, 50, 300, 115}, true},
        {"from a hidden row into a visible one", {400, 2000, 300, 50}, true},
        {"both ends below, crossing nothing", {100, 765, 700, 2000}, false},
        {"both ends outside, crossing the picture", {-100, 350, 900, 350}, true},
        {"past the bottom-right corner, within the margin", {900, 607, 700, 807}, true},
        {"past the bottom-right corner, beyond the margin", {900, 610, 700, 810}, false},
        {"along the right edge within the margin", {803.5f, -50, 803.5f, 900}, true},
        {"along the right edge beyond the margin", {804.5f, -50, 804.5f, 900}, false},
        {"a point below", {50, 705, 50, 705}, false},
        {"a point on the edge", {50, 703, 50, 703}, true},
        {"an infinite end", {inf, 900, 50, 900}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(lineCanShow(c.line, 4, 800, 700), c.shows) << c.what;
}

}  // namespace
