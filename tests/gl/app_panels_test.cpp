// The application's frame-buffer panels painted by the real application object and read
// back: the keyboard background, the piano roll of a known occurrence and the occurrence graph.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofUtils.h"
#include "testApp.h"

namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba pixel(const std::vector<unsigned char>& pixels, int width, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {pixels.at(i), pixels.at(i + 1), pixels.at(i + 2), pixels.at(i + 3)};
}

bool near(Rgba p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

Note timedNote(int midi, float start, float end) {
    Note n;
    n.midiPitch = n.morpheticPitch = midi;
    n.startSeconds = start;
    n.endSeconds = end;
    n.durationSeconds = end - start;
    n.onsetBeats = start;
    return n;
}

Occurrence* addOccurrence(Pattern& pattern, std::vector<int> indices) {
    auto* o = new Occurrence;
    o->patternId = pattern.patternId;
    o->noteIndices = std::move(indices);
    pattern.occurrences.push_back(o);
    return o;
}

class AppPanels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ofSetDataPathRoot(std::string(QUORVANE_DATA_DIR) + "/");
        app = new testApp;
        app->setup();
        app->waitForThread(true);
    }
    static void TearDownTestSuite() {
        delete app;
        app = nullptr;
    }
    void SetUp() override {
        notes.clear();
        patterns.clear();
        currentPatternIndex = currentOccurrenceIndex = -1;
        clickedOccurrence = nullptr;
        playingClickedOccurrence = false;
        pianoRollOrigin = 0;
    }
    static testApp* app;
};
testApp* AppPanels::app = nullptr;

constexpr float rowHeight = 350.f / 88.f;

int rowCentre(int midi) { return static_cast<int>((100 - midi) * rowHeight + rowHeight / 2); }

TEST_F(AppPanels, KeyboardBackgroundHasBlackKeyRowsAndTheOrangeLine) {
    const auto pixels = app->keyboardFbo.readPixelsRGBA();
    const int x = 20;  // left of the dark area and the image: rows over the backdrop only
    const Rgba grey = pixel(pixels, 850, x, rowCentre(62));
    for (int midi : {61, 63, 66, 68, 70}) {
        const Rgba p = pixel(pixels, 850, x, rowCentre(midi));
        EXPECT_LT(p.r + 40, grey.r) << "row of MIDI " << midi << " is not dark";
    }
    for (int midi : {60, 62, 64, 65, 67, 69, 71}) {
        const Rgba p = pixel(pixels, 850, x, rowCentre(midi));
        EXPECT_TRUE(near(p, grey.r, grey.g, grey.b, 4)) << "row of MIDI " << midi << " is not grey";
    }
    const Rgba orange = pixel(pixels, 850, x, 162);
    EXPECT_TRUE(near(orange, 248, 129, 54, 30)) << orange.r << "," << orange.g << "," << orange.b;
    const Rgba above = pixel(pixels, 850, x, 160);
    EXPECT_FALSE(near(above, 248, 129, 54, 30));
}

TEST_F(AppPanels, PianoRollDrawsTheCurrentOccurrenceRedWhileSounding) {
    // With no recording the position is 0, so the note from 0 s to 1 s sounds now.
    notes = {timedNote(100, 0, 1), timedNote(60, 2, 3)};
    auto pattern = std::make_unique<Pattern>();
    Occurrence* o = addOccurrence(*pattern, {0, 1});
    o->startSeconds = 0;
    o->endSeconds = 3;
    o->durationSeconds = 3;
    patterns.push_back(std::move(pattern));
    currentPatternIndex = 0;
    currentOccurrenceIndex = 0;
    app->drawPianoRoll();
    const auto pixels = app->pianoRollFbo.readPixelsRGBA();
    EXPECT_TRUE(near(pixel(pixels, 800, 60, 1), 240, 10, 10));        // pitch 100 at y 0, red
    EXPECT_TRUE(near(pixel(pixels, 800, 300, 160), 190, 255, 190));   // pitch 60 at y ~159.09, green
    EXPECT_EQ(pixel(pixels, 800, 300, 150).a, 0);
    EXPECT_EQ(pixel(pixels, 800, 5, 1).a, 0);                          // left of x = 10
    EXPECT_EQ(pixel(pixels, 800, 500, 300).a, 0);
}

TEST_F(AppPanels, PianoRollIsTransparentWithoutACurrentOccurrence) {
    app->drawPianoRoll();
    const auto pixels = app->pianoRollFbo.readPixelsRGBA();
    for (std::size_t i = 3; i < pixels.size(); i += 4) ASSERT_EQ(pixels[i], 0);
}

TEST_F(AppPanels, OccurrenceGraphHasCirclesAndALineToTheContainer) {
    notes = {timedNote(60, 0, 10), timedNote(62, 10, 20), timedNote(64, 20, 30), timedNote(65, 30, 40),
             timedNote(67, 40, 50)};
    pieceDuration = 100;
    auto outer = std::make_unique<Pattern>();
    outer->patternId = 1;
    addOccurrence(*outer, {0, 1, 2, 3, 4});
    auto inner = std::make_unique<Pattern>();
    inner->patternId = 2;
    addOccurrence(*inner, {3, 4});
    addOccurrence(*inner, {0, 1});
    patterns.push_back(std::move(inner));
    patterns.push_back(std::move(outer));
    app->computeRelationships();

    ASSERT_EQ(patterns[0]->patternId, 1);  // the longest first occurrence comes first
    const Occurrence* container = patterns[0]->occurrences[0];
    const Occurrence* contained = patterns[1]->occurrences[1];
    ASSERT_EQ(contained->immediateContainers.size(), 1u);

    const auto pixels = app->graphFbo.readPixelsRGBA();
    for (const auto& pattern : patterns) {
        for (const Occurrence* o : pattern->occurrences) {
            const Rgba p = pixel(pixels, 800, static_cast<int>(o->graphX), static_cast<int>(o->graphY) - 15);
            EXPECT_TRUE(near(p, 255, 255, 255, 2)) << o->label;
        }
    }
    // A pixel of the line halfway between the two centres, outside both circles.
    const float mx = (container->graphX + contained->graphX) / 2;
    const float my = (container->graphY + contained->graphY) / 2;
    bool found = false;
    for (int dx = -2; dx <= 2 && !found; ++dx)
        for (int dy = -2; dy <= 2 && !found; ++dy)
            found = near(pixel(pixels, 800, static_cast<int>(mx) + dx, static_cast<int>(my) + dy), 255, 105, 105, 20);
    EXPECT_TRUE(found) << "no line pixel near (" << mx << ", " << my << ")";
    const Rgba empty = pixel(pixels, 800, 790, 690);
    EXPECT_EQ(empty.r + empty.g + empty.b + empty.a, 0);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1440, 768, OF_WINDOW);
    return RUN_ALL_TESTS();
}
