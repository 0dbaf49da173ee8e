// The application's frame-buffer panels painted by the real application object and read
// back: the keyboard background, the piano roll of a known occurrence and the occurrence graph,
// which must come out the same when the parts that cannot show are left out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "../core/realPieceReading.h"
#include "occurrenceGraph.h"
#include "occurrenceGraphPainting.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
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

// 40 patterns of runs of consecutive notes, one run length per pattern, at random places: the
// rows below the picture have lines to containers in the rows inside it and to one another.
// The piece is shorter than its notes, so the latest circles lie right of the picture; one
// row, near the top, piles its circles up at the right limit, with labels wider than a circle.
// Just beyond the picture's right edge, in steps of a fraction of a pixel, where only the
// nearest one can reach into it: vertical lines from the first row down to the last, and the
// second row's circles.
void makeManyRowPiece() {
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        const float start = static_cast<float>(i) * 0.5f;
        notes.push_back(timedNote(60, start, start + 0.5f));
    }
    pieceDuration = 70;
    auto edge = std::make_unique<Pattern>();
    edge->patternId = 100;
    for (int k = 0; k < 40; ++k) {
        const float x = 822.05f + 0.17f * static_cast<float>(k);
        const float start = (x - 30) / 710 * pieceDuration;
        notes.push_back(timedNote(60, start, start + 200));
        addOccurrence(*edge, {static_cast<int>(notes.size()) - 1});
    }
    patterns.push_back(std::move(edge));
    auto longer = std::make_unique<Pattern>(), shorter = std::make_unique<Pattern>();
    longer->patternId = 101;
    shorter->patternId = 102;
    for (int k = 0; k < 40; ++k) {
        const float x = 800.05f + 0.17f * static_cast<float>(k);
        const float start = (x - 30) / 710 * pieceDuration;
        notes.push_back(timedNote(60, start, start + 0.5f));
        notes.push_back(timedNote(62, start + 0.1f, start + 1000));
        const int first = static_cast<int>(notes.size()) - 2;
        addOccurrence(*longer, {first, first + 1});
        addOccurrence(*shorter, {first});
    }
    patterns.push_back(std::move(longer));
    patterns.push_back(std::move(shorter));
    for (int p = 0; p < 40; ++p) {
        auto pattern = std::make_unique<Pattern>();
        pattern->patternId = p + 1;
        const int length = p == 3 ? 64 : 3 + static_cast<int>(rng() % 60);
        const int count = p == 3 ? 130 : 1 + static_cast<int>(rng() % 14);
        for (int k = 0; k < count; ++k) {
            const int room = p == 3 ? 100 : 200 - length;  // all of the long row piles up
            const int start = static_cast<int>(rng() % static_cast<unsigned>(room));
            std::vector<int> indices;
            for (int i = start; i < start + length; ++i) indices.push_back(i);
            addOccurrence(*pattern, indices);
        }
        patterns.push_back(std::move(pattern));
    }
}

void readRealPiece(const char* description) {
    ReadPiece piece = readPieceFrom(realDataFolder(), description);
    notes = std::move(piece.notes);
    patterns = std::move(piece.patterns);
    pieceDuration = piece.pieceDuration;
}

// The graph painted again into its frame buffer, as the load paints it, with every part drawn.
std::vector<unsigned char> graphWithEverythingPainted(testApp& app) {
    app.graphFbo.begin();
    ofClear(0, 0, 0, 0);
    ofSetLineWidth(2);
    ofDisableBlendMode();
    paintOccurrenceGraphItems(patterns, app.labelFont, 800, 700, HiddenGraphParts::paint);
    ofFill();
    app.graphFbo.end();
    return app.graphFbo.readPixelsRGBA();
}

TEST_F(AppPanels, OccurrenceGraphIsTheSameWithoutThePartsThatCannotShow) {
    struct Case {
        std::string name;
        std::function<void()> makePiece;
        bool hiddenParts;  // the piece has circles and lines outside the picture
    };
    std::vector<Case> cases = {{"many rows", makeManyRowPiece, true}};
    for (const char* description : realPieceDescriptions)
        cases.push_back({description, [description] { readRealPiece(description); }, false});
    for (const Case& c : cases) {
        for (const bool smoothing : {false, true}) {
            SCOPED_TRACE(c.name + (smoothing ? ", smoothed lines" : ", plain lines"));
            SetUp();
            c.makePiece();
            ASSERT_FALSE(patterns.empty());
            if (smoothing) ofEnableSmoothing();
            else ofDisableSmoothing();
            app->computeRelationships();
            const std::vector<unsigned char> painted = app->graphFbo.readPixelsRGBA();
            const std::vector<unsigned char> everything = graphWithEverythingPainted(*app);
            ofDisableSmoothing();

            ASSERT_EQ(painted.size(), everything.size());
            std::size_t differing = 0, inked = 0;
            for (std::size_t i = 0; i < painted.size(); i += 4) {
                if (!std::equal(&painted[i], &painted[i] + 4, &everything[i])) ++differing;
                if (everything[i + 3] != 0) ++inked;
            }
            EXPECT_EQ(differing, 0u);
            EXPECT_GT(inked, 10000u);

            std::size_t hiddenCircles = 0, linesIntoPicture = 0, hiddenLines = 0;
            for (const auto& p : patterns) {
                for (const Occurrence* o : p->occurrences) {
                    if (o->graphY > 730 || o->graphX > 830) ++hiddenCircles;
                    for (const Occurrence* k : o->immediateContainers) {
                        if (o->graphY > 800 && k->graphY < 640) ++linesIntoPicture;
                        if (o->graphY > 800 && k->graphY > 800) ++hiddenLines;
                    }
                }
            }
            if (c.hiddenParts) {
                EXPECT_GT(hiddenCircles, 100u);
                EXPECT_GT(linesIntoPicture, 5u);
                EXPECT_GT(hiddenLines, 20u);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1440, 768, OF_WINDOW);
    return RUN_ALL_TESTS();
}
