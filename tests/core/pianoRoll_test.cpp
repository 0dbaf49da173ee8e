// Piano-roll origin target and easing, the bars of an occurrence, and the keyboard rows.
#include "pianoRoll.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>

namespace {

struct Roll {
    std::vector<Note> notes;
    Occurrence o;
};

// One note per (start, duration, pitch); the occurrence holds them all in order.
Roll makeRoll(const std::vector<std::array<float, 3>>& startDurationPitch) {
    Roll r;
    for (const auto& s : startDurationPitch) {
        Note n;
        n.startSeconds = s[0];
        n.durationSeconds = s[1];
        n.endSeconds = s[0] + s[1];
        n.midiPitch = static_cast<int>(s[2]);
        r.o.noteIndices.push_back(static_cast<int>(r.notes.size()));
        r.notes.push_back(n);
    }
    r.o.startSeconds = r.notes.front().startSeconds;
    r.o.endSeconds = r.notes.back().endSeconds;
    r.o.durationSeconds = r.o.endSeconds - r.o.startSeconds;
    return r;
}

}  // namespace

TEST(PianoRollRowHeight, EightyEightRowsFillTheHeight) {
    EXPECT_EQ(pianoRollRowHeight(), 350.f / 88.f);
    EXPECT_FLOAT_EQ(pianoRollRowHeight() * 88, 350);
}

TEST(PianoRollTarget, StartWhileTheOccurrenceFitsOrPlaybackIsNearItsStart) {
    // 6 s: (6 x 120) + 10 = 730 fits, whatever the time.
    const Roll fits = makeRoll({{20, 1, 60}, {25, 1, 62}});
    EXPECT_EQ(pianoRollTarget(fits.o, fits.notes, 100), 20);
    // 7 s does not fit; playback under 790/120 s past the first note still targets the start.
    const Roll longer = makeRoll({{0, 1, 60}, {5.5f, 0.5f, 62}, {5.6f, 0.5f, 64}, {6, 1, 65}});
    EXPECT_EQ(pianoRollTarget(longer.o, longer.notes, 6.58f), 0);
    // At the boundary (the x reaches 800 exactly) the notes decide: the first whose start
    // leaves currentTime + 50/9 s inside the panel.
    const float boundary = 6.5833335f;
    ASSERT_EQ(boundary * 120 + 10, 800.f);
    EXPECT_EQ(pianoRollTarget(longer.o, longer.notes, boundary), 5.6f);
    // An occurrence lasting exactly 800 px does not fit either.
    Roll exact = makeRoll({{0, 1, 60}, {5.6f, 0.9833335f, 62}});
    ASSERT_EQ((exact.o.endSeconds - exact.o.startSeconds) * 120 + 10, 800.f);
    EXPECT_EQ(pianoRollTarget(exact.o, exact.notes, 6.9f), 5.6f);
}

TEST(PianoRollTarget, FirstPassingNoteInIndexOrderElseTheLast) {
    const Roll r = makeRoll({{0, 1, 60}, {10, 1, 60}, {11, 1, 60}, {20, 1, 60}});
    // currentTime 12: T = 17.5555553; a note passes when T - start <= 790/120, start >= ~10.97.
    EXPECT_EQ(pianoRollTarget(r.o, r.notes, 12), 11);
    // Later notes would pass too: the first one wins.
    EXPECT_EQ(pianoRollTarget(r.o, r.notes, 10), 10);
    // None passes: the last note's start.
    EXPECT_EQ(pianoRollTarget(r.o, r.notes, 40), 20);
    // A note whose start lands exactly on x = 800 passes.
    const Roll edge = makeRoll({{0, 1, 60}, {6.9f, 1, 60}, {6.97222185f, 1, 60}, {7.5f, 1, 60}});
    ASSERT_EQ((8 + 5.5555553f - 6.97222185f) * 120 + 10, 800.f);
    EXPECT_EQ(pianoRollTarget(edge.o, edge.notes, 8), 6.97222185f);
    // Indices naming no note are skipped.
    Roll bad = r;
    bad.o.noteIndices = {0, 99, -1, 2};
    EXPECT_EQ(pianoRollTarget(bad.o, bad.notes, 40), 11);
    bad.o.noteIndices = {99};
    EXPECT_EQ(pianoRollTarget(bad.o, bad.notes, 40), 0);
}

TEST(EasePianoRollOrigin, TwelfthOfTheWayUnderFiveSecondsElseAJump) {
    EXPECT_FLOAT_EQ(easePianoRollOrigin(0, 4), 4.f / 12);
    EXPECT_FLOAT_EQ(easePianoRollOrigin(4, 0), 4 - 4.f / 12);
    EXPECT_EQ(easePianoRollOrigin(0, 6), 6);
    EXPECT_EQ(easePianoRollOrigin(0, 5), 5);
    EXPECT_EQ(easePianoRollOrigin(0, -5), -5);
    float origin = 0;
    for (int i = 0; i < 52; ++i) origin = easePianoRollOrigin(origin, 1);
    EXPECT_GT(1 - origin, 0.01f);
    origin = easePianoRollOrigin(origin, 1);
    EXPECT_LT(1 - origin, 0.01f);
}

TEST(PianoRollBars, PlaceAndColourEveryNote) {
    const ofColor red(240, 10, 10, 255);
    const ofColor green(190, 255, 190, 255);
    const Roll r = makeRoll({{20, 1, 100}, {21, 2, 60}, {24, 2, 13}, {23, 3, 60}});
    const float h = pianoRollRowHeight();
    // currentTime 23: note 1 ends now, note 3 starts now, note 2 starts later.
    const auto bars = pianoRollBars(r.o, r.notes, 23, 20);
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[0].x, 10);
    EXPECT_EQ(bars[0].y, 0);
    EXPECT_EQ(bars[0].width, 120);
    EXPECT_EQ(bars[0].height, h);
    EXPECT_EQ(bars[0].colour, green);
    EXPECT_EQ(bars[1].x, 130);
    EXPECT_NEAR(bars[1].y, 159.09f, 0.005f);
    EXPECT_FLOAT_EQ(bars[1].y + h - 1, 41 * h - 1);  // bottom pixel row on the orange line
    EXPECT_EQ(bars[1].colour, red);
    EXPECT_NEAR(bars[2].y, 346.02f, 0.005f);
    EXPECT_EQ(bars[2].colour, green);
    EXPECT_EQ(bars[3].colour, red);
    // Bars left of the origin get negative x; pitches far out of range stay finite.
    Roll wild = makeRoll({{0, 1, 0}});
    wild.notes[0].midiPitch = INT_MIN;
    const auto wildBars = pianoRollBars(wild.o, wild.notes, 5, 10);
    ASSERT_EQ(wildBars.size(), 1u);
    EXPECT_EQ(wildBars[0].x, -1190);
    EXPECT_GT(wildBars[0].y, 8e9f);
}

TEST(PianoRollBars, SixSecondOccurrenceSpansTenTo730) {
    const Roll r = makeRoll({{30, 2, 60}, {32, 1, 62}, {35, 1, 64}});
    const float origin = pianoRollTarget(r.o, r.notes, 31);
    EXPECT_EQ(origin, 30);
    const auto bars = pianoRollBars(r.o, r.notes, 31, origin);
    EXPECT_EQ(bars.front().x, 10);
    EXPECT_EQ(bars.back().x + bars.back().width, 730);
}

TEST(KeyboardRows, BlackKeysOfAPiano) {
    for (int pitch : {61, 63, 66, 68, 70, 13, 99}) EXPECT_TRUE(isBlackKeyRow(100 - pitch)) << pitch;
    for (int pitch : {60, 62, 64, 65, 67, 69, 71, 100})
        EXPECT_FALSE(isBlackKeyRow(100 - pitch)) << pitch;
    EXPECT_TRUE(isBlackKeyRow(-11));
    EXPECT_FALSE(isBlackKeyRow(INT_MIN));
}

TEST(KeyboardRows, RowsThenOrangeLineThenOctaveLinesInPaintingOrder) {
    const auto steps = keyboardRows();
    const float h = pianoRollRowHeight();
    ASSERT_EQ(steps.size(), 89u + 1u + 8u);
    // The first row (k = 88) lies below the picture, followed by its octave line.
    EXPECT_EQ(steps[0].y, 88 * h);
    EXPECT_EQ(steps[0].height, h);
    EXPECT_EQ(steps[1].height, 0);
    EXPECT_EQ(steps[1].y, 88 * h + h);
    EXPECT_EQ(steps[1].colour, ofColor(255, 255, 255, 200));
    int rows = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].height != h) continue;
        const int k = 88 - rows++;
        EXPECT_EQ(steps[i].y, k * h);
        EXPECT_EQ(steps[i].colour, isBlackKeyRow(k) ? ofColor(10, 10, 10, 155)
                                                     : ofColor(100, 100, 100, 155));
        if (k == 28) {  // pitch 60: the orange pixel row, then the octave line
            EXPECT_EQ(steps[i + 1].height, 1);
            EXPECT_NEAR(steps[i + 1].y, 162.07f, 0.005f);
            EXPECT_EQ(steps[i + 1].colour, ofColor(248, 129, 54, 255));
            EXPECT_EQ(steps[i + 2].height, 0);
        }
    }
    EXPECT_EQ(rows, 89);
    EXPECT_EQ(steps.back().y, 0);
    EXPECT_EQ(steps.back().height, h);
    EXPECT_EQ(steps.back().colour, ofColor(100, 100, 100, 155));  // tints the image after them
}
