// Tests of the note layout maths: places, point sizes and the three per-note lists.
// Core test: no display; must not include any GL, GLUT, OpenAL or GTK header.
#include "noteLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Sets only onset, MIDI pitch and duration; every other field keeps Note's defaults.
Note makeNote(float onset, int midi, float duration) {
    Note n;
    n.onsetBeats = onset;
    n.midiPitch = midi;
    n.durationBeats = duration;
    return n;
}

// One row holds the note's fields, the three layout arguments, and the expected place and point
// size.
struct LayoutCase {
    float onset;
    int midi;
    float duration;
    float xScale, yScale, yPosition;
    ofPoint position;
    float size;
};

TEST(NoteLayout, PlacesAndSizes) {
    // Every row fits x = onset × 16 × xScale, y = MIDI × 16 × yScale + yPosition and size =
    // duration × 7.5 + 5. For the first row that gives x = 3 × 16 × 2 = 96, y = 64 × 16 × 0.5 +
    // 100 = 612 and size = 0.5 × 7.5 + 5 = 8.75. Negative onsets and scales just flip signs, with
    // no clamping.
    const LayoutCase cases[] = {
        {3, 64, 0.5f, 2, 0.5f, 100, {96, 612, 0}, 8.75f},
        {0, 60, 0, 1, 1, 0, {0, 960, 0}, 5},
        {0, 60, 1, 1, 1, -37.5f, {0, 960 - 37.5f, 0}, 12.5f},
        {-2, 0, 4, 1, 1, 1, {-32, 1, 0}, 35},
        {1.5f, 72, 0.25f, 0.5f, 0.5f, -528, {12, 48, 0}, 6.875f},
        {4, 64, 1, -1, -0.5f, 0, {-64, -512, 0}, 12.5f},
    };
    for (const LayoutCase& c : cases) {
        const Note note = makeNote(c.onset, c.midi, c.duration);
        SCOPED_TRACE(testing::Message() << "onset " << c.onset << " midi " << c.midi);
        EXPECT_EQ(notePosition(note, c.xScale, c.yScale, c.yPosition), c.position);
        EXPECT_EQ(noteSize(note), c.size);
    }
}

// At the float maximum the size overflows to plus or minus infinity rather than saturating, and a
// NaN duration passes through as NaN.
TEST(NoteLayout, SizesBeyondTheFloatRangeAreInfinite) {
    const float big = std::numeric_limits<float>::max();
    EXPECT_EQ(noteSize(makeNote(0, 60, big)), std::numeric_limits<float>::infinity());
    EXPECT_EQ(noteSize(makeNote(0, 60, -big)), -std::numeric_limits<float>::infinity());
    // The expectation is computed in double and rounded once to float, so noteSize must reproduce
    // that exact rounding.
    EXPECT_EQ(noteSize(makeNote(0, 60, big / 8)), static_cast<float>(static_cast<double>(big / 8) * 7.5 + 5));
    EXPECT_TRUE(std::isnan(noteSize(makeNote(0, 60, std::numeric_limits<float>::quiet_NaN()))));
}

TEST(NoteLayout, ListsAreReplacedNotAppended) {
    // The output vectors start with stale, wrongly sized contents, so the checks below show they
    // are cleared before filling.
    std::vector<ofPoint> positions{{9, 9, 9}};
    std::vector<ofPoint> sizes{{9, 9, 9}, {8, 8, 8}};
    std::vector<ofFloatColor> colours{{0, 0, 0, 0}};
    const std::vector<Note> notes{makeNote(3, 64, 0.5f), makeNote(0, 60, 1)};
    layoutNoteLists(notes, 2, 0.5f, 100, positions, sizes, colours);
    ASSERT_EQ(positions.size(), 2u);
    ASSERT_EQ(sizes.size(), 2u);
    ASSERT_EQ(colours.size(), 2u);
    // For the second note, y = 60 × 16 × 0.5 + 100 = 580. Each size is a point with all three
    // components equal, and each colour is opaque white.
    EXPECT_EQ(positions[0], ofPoint(96, 612, 0));
    EXPECT_EQ(positions[1], ofPoint(0, 580, 0));
    EXPECT_EQ(sizes[0], ofPoint(8.75f, 8.75f, 8.75f));
    EXPECT_EQ(sizes[1], ofPoint(12.5f, 12.5f, 12.5f));
    for (const ofFloatColor& c : colours) EXPECT_EQ(c, ofFloatColor(1, 1, 1, 1));

    // An empty note list leaves all three vectors empty.
    layoutNoteLists({}, 1, 1, 1, positions, sizes, colours);
    EXPECT_TRUE(positions.empty());
    EXPECT_TRUE(sizes.empty());
    EXPECT_TRUE(colours.empty());
}

}  // namespace
