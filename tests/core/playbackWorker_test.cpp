// The worker's pass: which notes sound, how the scan start moves, and which occurrence is current.
// Constructed pieces only; no GL, no thread.
#include "playbackWorker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

struct Piece {
    std::vector<Note> notes;
    std::vector<ofPoint> positions;
    std::vector<ofFloatColor> colours;
    std::vector<ofPoint> sizes;
};

// Note i sits at (i, 2i, 0) with colour (i/100, 0, 0) and size (i + 1) in all three axes.
Piece makePiece(const std::vector<std::pair<float, float>>& startEnd) {
    Piece p;
    for (std::size_t i = 0; i < startEnd.size(); ++i) {
        Note n;
        n.startSeconds = startEnd[i].first;
        n.endSeconds = startEnd[i].second;
        n.durationSeconds = n.endSeconds - n.startSeconds;
        p.notes.push_back(n);
        const float f = static_cast<float>(i);
        p.positions.emplace_back(f, 2 * f, 0);
        p.colours.emplace_back(f / 100, 0, 0);
        p.sizes.emplace_back(f + 1, f + 1, f + 1);
    }
    return p;
}

// Indices of the sounding notes, recovered from their vertex x.
std::vector<int> soundingIndices(const ofMesh& mesh) {
    std::vector<int> out;
    for (const ofPoint& v : mesh.getVertices()) out.push_back(static_cast<int>(v.x));
    return out;
}

std::vector<int> pass(float t, const Piece& p, unsigned int& scanStart, ofMesh& mesh) {
    collectSoundingNotes(t, p.notes, p.positions, p.colours, p.sizes, scanStart, mesh);
    return soundingIndices(mesh);
}

// One pattern per inner list, each occurrence given as (start, end).
PatternList makePatterns(const std::vector<std::vector<std::pair<float, float>>>& rows) {
    PatternList patterns;
    for (const auto& row : rows) {
        auto pattern = std::make_unique<Pattern>();
        for (const auto& se : row) {
            auto* o = new Occurrence;
            o->startSeconds = se.first;
            o->endSeconds = se.second;
            o->durationSeconds = se.second - se.first;
            pattern->occurrences.push_back(o);
        }
        patterns.push_back(std::move(pattern));
    }
    return patterns;
}

}  // namespace

TEST(CollectSoundingNotes, BoundsAreInclusiveAndEntriesComeFromTheSameIndex) {
    // 0 ends now, 1 starts now, 2 ended just before, 3 starts just after, 4 spans now.
    const Piece p = makePiece({{1, 5}, {5, 6}, {1, 4.99f}, {5.01f, 7}, {2, 8}});
    unsigned int scanStart = 0;
    ofMesh mesh;
    mesh.addVertex(ofPoint(99, 0, 0));  // stale content of an earlier pass
    mesh.setMode(OF_PRIMITIVE_TRIANGLES);
    EXPECT_EQ(pass(5, p, scanStart, mesh), (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(mesh.getMode(), OF_PRIMITIVE_POINTS);
    ASSERT_EQ(mesh.getNumColors(), 3u);
    ASSERT_EQ(mesh.getNumNormals(), 3u);
    EXPECT_EQ(mesh.getColors()[2], p.colours[4]);
    EXPECT_EQ(mesh.getNormals()[1], ofPoint(3, 3, 3));  // note 1's size 2 times 1.5
    EXPECT_EQ(mesh.getNormals()[2], ofPoint(7.5f, 7.5f, 7.5f));
    EXPECT_EQ(scanStart, 0u);
}

TEST(CollectSoundingNotes, ScanStartMovesToTheLastNoteStartedMoreThanTenSecondsBefore) {
    std::vector<std::pair<float, float>> startEnd;
    for (int i = 0; i <= 40; ++i) startEnd.emplace_back(static_cast<float>(i), i + 0.5f);
    const Piece p = makePiece(startEnd);
    unsigned int scanStart = 0;
    ofMesh mesh;
    EXPECT_EQ(pass(20.25f, p, scanStart, mesh), (std::vector<int>{20}));
    EXPECT_EQ(scanStart, 10u);  // start 10 < 10.25; start 11 is not
    // Exactly 10 s before is not "more than": t = 20 leaves note 10 (start 10) in the window.
    scanStart = 0;
    pass(20, p, scanStart, mesh);
    EXPECT_EQ(scanStart, 9u);
    // A seek backwards resets the scan start; the early notes are found again.
    scanStart = 0;
    EXPECT_EQ(pass(3.25f, p, scanStart, mesh), (std::vector<int>{3}));
    EXPECT_EQ(scanStart, 0u);
    // Without the reset the late scan start hides them.
    scanStart = 30;
    EXPECT_TRUE(pass(3.25f, p, scanStart, mesh).empty());
    EXPECT_EQ(scanStart, 30u);
}

TEST(CollectSoundingNotes, ScanEndsAtTheFirstNoteStartingMoreThanTenSecondsLater) {
    // Note 2 sounds at t = 20 but lies beyond note 1, which starts after t + 10.
    const Piece p = makePiece({{0, 100}, {30.5f, 31}, {5, 100}});
    unsigned int scanStart = 0;
    ofMesh mesh;
    EXPECT_EQ(pass(20, p, scanStart, mesh), (std::vector<int>{0}));
    // A note starting exactly at t + 10 does not end the scan.
    const Piece q = makePiece({{0, 100}, {30, 31}, {5, 100}});
    scanStart = 0;
    EXPECT_EQ(pass(20, q, scanStart, mesh), (std::vector<int>{0, 2}));
}

TEST(CollectSoundingNotes, NoteLongerThanTenSecondsDropsOutOnceTheScanPassesIt) {
    const Piece p = makePiece({{0, 100}, {5, 6}, {19, 21}});
    unsigned int scanStart = 0;
    ofMesh mesh;
    EXPECT_EQ(pass(20, p, scanStart, mesh), (std::vector<int>{0, 2}));
    EXPECT_EQ(scanStart, 1u);
    EXPECT_EQ(pass(20, p, scanStart, mesh), (std::vector<int>{2}));  // note 0 still sounds
}

TEST(CollectSoundingNotes, ScanStartAtOrPastTheEndExaminesNothing) {
    const Piece p = makePiece({{0, 10}, {1, 10}});
    for (unsigned int start : {2u, 3u, 4000000000u}) {
        unsigned int scanStart = start;
        ofMesh mesh;
        mesh.addVertex(ofPoint(1, 1, 1));
        EXPECT_TRUE(pass(5, p, scanStart, mesh).empty());
        EXPECT_EQ(scanStart, start);
    }
    unsigned int scanStart = 0;
    ofMesh mesh;
    EXPECT_TRUE(pass(0, Piece{}, scanStart, mesh).empty());
    EXPECT_EQ(mesh.getMode(), OF_PRIMITIVE_POINTS);
}

TEST(CollectSoundingNotes, ShortPerNoteListsAreNeverReadPastTheirEnd) {
    Piece p = makePiece({{0, 10}, {0, 10}, {0, 10}});
    p.sizes.pop_back();
    unsigned int scanStart = 0;
    ofMesh mesh;
    EXPECT_EQ(pass(5, p, scanStart, mesh), (std::vector<int>{0, 1}));
}

TEST(SelectCurrentOccurrence, ChoosesTheShortestSoundingOccurrence) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::pair<float, float>>> rows;
        float t;
        int row, index;
    };
    const Case cases[] = {
        {"equal durations in two rows: the later row", {{{0, 4}}, {{1, 5}}}, 2, 1, 0},
        {"equal durations in one row: the earlier", {{{0, 4}, {1, 5}}}, 2, 0, 0},
        {"shorter in an earlier row beats a longer later one", {{{1, 3}}, {{0, 10}}}, 2, 0, 0},
        {"shorter later in a row replaces", {{{0, 10}, {1, 3}}}, 2, 0, 1},
        {"start equal to t counts", {{{0, 10}}, {{2, 3}}}, 2, 1, 0},
        {"end equal to t counts", {{{0, 10}}, {{1, 2}}}, 2, 1, 0},
        {"nothing contains t", {{{0, 1}}, {{3, 4}}}, 2, -1, -1},
        {"no pattern at all", {}, 2, -1, -1},
        {"empty patterns", {{}, {}}, 2, -1, -1},
        {"time not a number", {{{0, 10}}}, std::nanf(""), -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PatternList patterns = makePatterns(c.rows);
        bool playing = false;
        int row = 7, index = 7;
        selectCurrentOccurrence(c.t, patterns, nullptr, playing, row, index);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(index, c.index);
        EXPECT_FALSE(playing);
    }
}

TEST(SelectCurrentOccurrence, InvisiblePatternsStillTakePart) {
    PatternList patterns = makePatterns({{{0, 10}}, {{1, 3}}});
    patterns[1]->visible = false;
    bool playing = false;
    int row = -1, index = -1;
    selectCurrentOccurrence(2, patterns, nullptr, playing, row, index);
    EXPECT_EQ(row, 1);
}

TEST(SelectCurrentOccurrence, ClickedOccurrencePlaysWhileStartIsAtMostTAndTBelowEnd) {
    const PatternList patterns = makePatterns({{{2, 6}}, {{0, 10}}});
    const Occurrence* clicked = patterns[0]->occurrences[0];
    struct Case {
        float t;
        bool stillPlaying;
        int row;
    };
    // At its end it stops playing although it is still the current occurrence.
    const Case cases[] = {{2, true, 0}, {5.9f, true, 0}, {6, false, 0}, {1.9f, false, 1},
                          {7, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        bool playing = true;
        int row = -1, index = -1;
        selectCurrentOccurrence(c.t, patterns, clicked, playing, row, index);
        EXPECT_EQ(playing, c.stillPlaying);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(index, 0);
    }
    // A longer clicked occurrence plays on while the shorter one is current.
    bool playing = true;
    int row = -1, index = -1;
    selectCurrentOccurrence(3, patterns, patterns[1]->occurrences[0], playing, row, index);
    EXPECT_TRUE(playing);
    EXPECT_EQ(row, 0);
    // The flag is never raised here, and a flag without an occurrence is cleared.
    playing = false;
    selectCurrentOccurrence(3, patterns, clicked, playing, row, index);
    EXPECT_FALSE(playing);
    playing = true;
    selectCurrentOccurrence(3, patterns, nullptr, playing, row, index);
    EXPECT_FALSE(playing);
}

TEST(SecondsFromMillis, DividesByAThousand) {
    EXPECT_FLOAT_EQ(secondsFromMillis(65400), 65.4f);
    EXPECT_EQ(secondsFromMillis(0), 0.f);
    EXPECT_EQ(secondsFromMillis(1500), 1.5f);
    EXPECT_EQ(secondsFromMillis(-250), -0.25f);
}
