// Camera-follow step, playhead easing and the playing-time text.
#include "viewMaths.h"

#include <gtest/gtest.h>

#include <climits>

TEST(StepCamera, DivisorIsEightBeyond550AndEightyOtherwise) {
    struct Case {
        float px, fx, expected;
    };
    // The divisor D comes from |px - fx|, and x moves by (px - fx + 300) / D. For 1000: 1000 -
    // 1300 / 8 = 837.5. For -550: the distance is exactly 550, giving -550 + 250 / 80. For 550.5:
    // 550.5 - 850.5 / 8 = 444.1875. Rest is at px = fx - 300.
    const Case cases[] = {
        {0, 0, -3.75f},          // distance 0: D = 80
        {1000, 0, 837.5f},       // D = 8
        {-850, 0, -781.25f},     // D = 8
        {-550, 0, -546.875f},    // exactly 550: D = 80
        {-300, 0, -300},         // at rest
        {4700, 5000, 4700},      // at rest 300 to the left of the follow point
        {550.5f, 0, 444.1875f},  // just beyond 550
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.px);
        // The y and z values differ so the test shows that only x is changed.
        ofPoint P(c.px, 12, 1205), T(c.px, -4, 0);
        stepCamera(P, T, ofPoint(c.fx, 77, 9));
        EXPECT_FLOAT_EQ(P.x, c.expected);
        EXPECT_FLOAT_EQ(T.x, c.expected);
        EXPECT_EQ(P.y, 12);
        EXPECT_EQ(P.z, 1205);
        EXPECT_EQ(T.y, -4);
        EXPECT_EQ(T.z, 0);
    }
}

TEST(StepCamera, TargetUsesTheDivisorChosenFromTheCameraAlone) {
    ofPoint P(1000, 0, 0), T(0, 0, 0);
    stepCamera(P, T, ofPoint(0, 0, 0));
    EXPECT_FLOAT_EQ(P.x, 837.5f);
    // The target's own distance to the follow point is 0, which alone would give D = 80. The
    // camera's distance of 1000 picks 8 instead.
    EXPECT_FLOAT_EQ(T.x, -37.5f);  // (0 + 300) / 8, not / 80
}

TEST(StepCamera, CatchesUpFastThenSlowly) {
    ofPoint P(0, 0, 0), T(0, 0, 0);
    const ofPoint F(10000, 0, 0);
    int fastFrames = 0;
    while (F.x - P.x > 550) {
        stepCamera(P, T, F);
        ++fastFrames;
    }
    EXPECT_EQ(fastFrames, 28);  // 10300 * (7/8)^n first at most 250 at n = 28
    // The loop stops once the camera is within 550 of the follow point. The next step then uses D
    // = 80.
    EXPECT_GT(P.x, F.x - 850);
    const float before = P.x;
    stepCamera(P, T, F);
    EXPECT_FLOAT_EQ(P.x, before - (before - F.x + 300) / 80);
}

TEST(EasePlayhead, MovesAFifthOfTheWayPerFrame) {
    // Each call adds a fifth of the gap: 0 + 100 / 5 = 20, then 20 + 80 / 5 = 36.
    float x = easePlayhead(0, 100);
    EXPECT_FLOAT_EQ(x, 20);
    x = easePlayhead(x, 100);
    EXPECT_FLOAT_EQ(x, 36);
    EXPECT_FLOAT_EQ(easePlayhead(100, 100), 100);
}

TEST(PlayingTimeText, MinutesAndTwoDigitSeconds) {
    struct Case {
        int ms;
        const char* text;
    };
    // Milliseconds are truncated to whole seconds, so 999 gives "0:00". Negative inputs give
    // "0:00". INT_MAX is 2147483 s, which is 35791 × 60 + 23.
    const Case cases[] = {
        {0, "0:00"},         {999, "0:00"},        {9999, "0:09"},       {59999, "0:59"},
        {60000, "1:00"},     {65400, "1:05"},      {600000, "10:00"},    {754000, "12:34"},
        {3600000, "60:00"},  {-1, "0:00"},         {-65400, "0:00"},     {INT_MIN, "0:00"},
        {INT_MAX, "35791:23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(playingTimeText(c.ms), c.text);
    }
}

TEST(MinutesSecondsText, SameFormFromWholeSeconds) {
    // Minutes are not padded and seconds always take two digits. A negative count gives "0:00".
    EXPECT_EQ(minutesSecondsText(150), "2:30");
    EXPECT_EQ(minutesSecondsText(121), "2:01");
    EXPECT_EQ(minutesSecondsText(10), "0:10");
    EXPECT_EQ(minutesSecondsText(-5), "0:00");
}
