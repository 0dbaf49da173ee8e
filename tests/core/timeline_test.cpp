// The timeline bar's figures: placement, drag preview, handle easing, release fraction and
// the printed fraction.
#include "timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// 1440 gives x = 1440 - 420 - 1 = 1019. Width 300 gives 300 - 421 = -121. For INT_MIN the expected
// -2147484069 lies below the int range, so the subtraction must be done in float.
TEST(TimelineRect, SitsAtTheTopRight) {
    const ofRectangle r = timelineRectForWidth(1440);
    EXPECT_EQ(r.x, 1019);
    EXPECT_EQ(r.y, 1);
    EXPECT_EQ(r.width, 420);
    EXPECT_EQ(r.height, 40);
    EXPECT_EQ(timelineRectForWidth(300).x, -121);
    EXPECT_EQ(timelineRectForWidth(std::numeric_limits<int>::min()).x, -2147484069.f);
}

TEST(TimelineDragPreview, ShowsPositiveTimesThatAreNotWholeMinutes) {
    const ofRectangle bar = timelineRectForWidth(1440);
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        int mouseX;
        ofRectangle bar;
        float duration;
        bool shown;
        const char* text;
        float fill;
    };
    // Offset 210 of a 420-wide bar is half of it: half of 300 s is 150 s, shown as "2:30", and the
    // fill is the offset itself. An offset of 1 gives 24780 / 420 = 59 s, while 25199 / 420 =
    // 59.997 is truncated to 59. Half of 240 is exactly 2:00, which is hidden, and 400 / 420 is
    // under a second.
    const Case cases[] = {
        {"150 s", 1019 + 210, bar, 300, true, "2:30", 210},
        {"121 s", 1019 + 210, bar, 242, true, "2:01", 210},
        {"59 s", 1019 + 1, bar, 24780, true, "0:59", 1},
        {"truncated 59.99 s", 1019 + 1, bar, 25199, true, "0:59", 1},
        {"a whole number of minutes", 1019 + 210, bar, 240, false, "", 0},
        {"0 s", 1019 + 210, bar, 0, false, "", 0},
        {"under a second", 1019 + 1, bar, 400, false, "", 0},
        {"left of the bar", 1000, bar, 300, false, "", 0},
        {"bar without width", 0, ofRectangle(), 300, false, "", 0},
        {"bar without width and no piece", 0, ofRectangle(), 0, false, "", 0},
        {"beyond int range", 1019 + 210, bar, 1e30f, false, "", 0},
        {"infinite duration", 1019 + 210, bar, inf, false, "", 0},
        {"duration not a number", 1019 + 210, bar, std::nanf(""), false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sentinels show that a hidden preview leaves both outputs untouched.
        std::string text = "9:99";
        float fill = -7;
        EXPECT_EQ(timelineDragPreview(c.mouseX, c.bar, c.duration, text, fill), c.shown);
        EXPECT_EQ(text, c.shown ? c.text : "9:99");
        EXPECT_FLOAT_EQ(fill, c.shown ? c.fill : -7);
    }
}

TEST(EaseTimelineFill, MovesAFifthOfTheWayTowardThePlayingPosition) {
    // One step gives 0 + (0.5 × 420 - 0) / 5 = 42, and the next 42 + (210 - 42) / 5 = 75.6. Each
    // step keeps four fifths of the gap, so after 200 steps toward 420 the remainder is below
    // float resolution.
    float fill = easeTimelineFill(0, 0.5f, 420);
    EXPECT_FLOAT_EQ(fill, 42);
    fill = easeTimelineFill(fill, 0.5f, 420);
    EXPECT_FLOAT_EQ(fill, 75.6f);
    fill = 0;
    for (int i = 0; i < 200; ++i) fill = easeTimelineFill(fill, 1, 420);
    EXPECT_FLOAT_EQ(fill, 420);
}

TEST(TimelineReleaseFraction, IsTheShareOfTheBarLeftOfTheRelease) {
    const ofRectangle bar = timelineRectForWidth(1440);
    // An offset of 105 out of 420 is 0.25. An empty rectangle yields 0 rather than a division by
    // its zero width.
    EXPECT_EQ(timelineReleaseFraction(1019 + 105, bar), 0.25f);
    EXPECT_EQ(timelineReleaseFraction(1019 + 419, bar), 419.f / 420.f);
    EXPECT_EQ(timelineReleaseFraction(5, ofRectangle()), 0.f);
}

TEST(FormatFraction, DefaultStreamFormatting) {
    struct Case {
        double value;
        const char* text;
    };
    // These are the default ostream results: six significant digits, trailing zeros dropped, and
    // scientific form for 0.0000001.
    const Case cases[] = {{0.25, "0.25"},          {1.0 / 3.0, "0.333333"}, {1, "1"},
                          {0.1234567, "0.123457"}, {419.0 / 420.0, "0.997619"},
                          {0.0000001, "1e-07"},    {0, "0"}};
    for (const Case& c : cases) EXPECT_EQ(formatFraction(c.value), c.text);
}
