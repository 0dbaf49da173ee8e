// Piece loading through the real application object: the real pieces and the demo, what a
// second load replaces and keeps, companion names, loads while paused or while an occurrence
// plays, and broken pieces made in a temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "appHarness.h"
#include "ofSoundPlayer.h"

using namespace appHarness;

namespace {

// Every test in the suite shares one testApp, made in SetUpTestSuite. The unqualified names used
// below (notes, patterns, noteColours, clickedOccurrence and the others) are the shared state read
// alongside it.
class AppLoading : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The data root is set before setup so the app finds its files under the build's data
        // folder.
        ofSetDataPathRoot(std::string(QUORVANE_DATA_DIR) + "/");
        app = new testApp;
        // Capture keeps the output of setup out of the test log.
        Capture quiet;
        app->setup();
        app->dialogShown = true;  // update() must not open the piece dialog
    }
    static void TearDownTestSuite() {
        // The worker thread is waited for before the object is deleted; only after that is the
        // sound system shut down.
        app->waitForThread(true);
        delete app;
        app = nullptr;
        ofSoundShutdown();
    }
    // After each test the recording is unpaused under the worker's lock, so the next test starts
    // with playback running.
    void TearDown() override {
        WorkerLock hold(*app);
        app->sound.setPaused(false);
        pausedToggle = false;
    }

    // The lists stay in step, no clicked occurrence is left, and the worker's indices name a
    // real occurrence or none; one frame updates and draws.
    static void expectConsistent(const std::string& what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(app->notePositions.size(), notes.size());
        EXPECT_EQ(app->noteSizes.size(), notes.size());
        EXPECT_EQ(noteColours.size(), notes.size());
        waitMs(250);  // at least one pass of the worker on the new piece
        {
            WorkerLock hold(*app);
            EXPECT_EQ(clickedOccurrence, nullptr);
            EXPECT_FALSE(playingClickedOccurrence);
            // The scan start must be at most the last note's index, or 0 when there are no notes.
            EXPECT_LE(scanStart, notes.size() > 0 ? notes.size() - 1 : 0u);
            if (currentPatternIndex < 0) {
                EXPECT_EQ(currentOccurrenceIndex, -1);
            } else {
                // ASSERT rather than EXPECT, so an out-of-range index stops the check before
                // patterns is indexed with it.
                ASSERT_LT(static_cast<std::size_t>(currentPatternIndex), patterns.size());
                ASSERT_GE(currentOccurrenceIndex, 0);
                EXPECT_LT(static_cast<std::size_t>(currentOccurrenceIndex),
                          patterns[static_cast<std::size_t>(currentPatternIndex)]->occurrences.size());
            }
        }
        // One update and draw run on the new piece, with their output captured.
        Capture quiet;
        app->update();
        app->draw();
    }

    static std::size_t occurrenceCount() {
        std::size_t n = 0;
        for (const auto& p : patterns) n += p->occurrences.size();
        return n;
    }

    static testApp* app;
};
testApp* AppLoading::app = nullptr;

struct PieceCase {
    std::string path;
    std::size_t notes, patterns, occurrences;
    bool hasRecording;
};

// Expected note, pattern and occurrence counts for each piece; the mazurka and the sonata have no
// recording.
std::vector<PieceCase> pieceCases() {
    return {
        {realPiece("wtc2f20.txt"), 733, 3, 21, true},
        {realPiece("silverswan.txt"), 347, 4, 26, true},
        {realPiece("mazurka24-4.txt"), 2079, 3, 12, false},
        {realPiece("sonata04-2.txt"), 1744, 9, 40, false},
        {demoPiece(), 345, 4, 12, true},
    };
}

TEST_F(AppLoading, EachPieceLoadsWithItsNotesPatternsAndRecording) {
    for (const PieceCase& piece : pieceCases()) {
        SCOPED_TRACE(piece.path);
        const LoadOutput output = loadCaptured(*app, piece.path);
        EXPECT_NE(output.out.find("loading Piece\n"), std::string::npos) << output.out;
        EXPECT_NE(output.out.find("size of notes: " + std::to_string(piece.notes) + "\n"), std::string::npos)
            << output.out;
        // The "loading Piece" message must come before the note count.
        EXPECT_LT(output.out.find("loading Piece"), output.out.find("size of notes"));
        ASSERT_EQ(notes.size(), piece.notes);
        EXPECT_EQ(patterns.size(), piece.patterns);
        EXPECT_EQ(occurrenceCount(), piece.occurrences);
        // Every 97th note is sampled; its width must be durationBeats × 7.5 + 5, so a note of 1
        // beat is 12.5 wide.
        for (std::size_t i = 0; i < notes.size(); i += 97) {
            EXPECT_FLOAT_EQ(app->noteSizes[i].x, static_cast<float>(notes[i].durationBeats * 7.5 + 5));
        }
        EXPECT_EQ(app->sound.isLoaded(), piece.hasRecording);
        if (piece.hasRecording) {
            EXPECT_EQ(output.err.find("could not load"), std::string::npos) << output.err;
            const int before = positionMs(*app);
            waitMs(500);
            const int after = positionMs(*app);
            // In a 500 ms wait a playing recording must advance by more than 200 ms and less than
            // 2000 ms, which leaves room for scheduling slack.
            EXPECT_GT(after - before, 200) << "the recording does not play";
            EXPECT_LT(after - before, 2000);
        } else {
            // Without a recording, "could not load" must appear on standard error and the position
            // must stay at 0.
            EXPECT_NE(output.err.find("could not load"), std::string::npos) << output.err;
            EXPECT_EQ(positionMs(*app), 0);
        }
        expectConsistent(piece.path);
    }
}

TEST_F(AppLoading, ASecondLoadReplacesEveryList) {
    // Loading A, then B, then A again must give exactly the first layout; colours are compared on
    // r, g and b only.
    loadCaptured(*app, realPiece("wtc2f20.txt"));
    const std::vector<ofPoint> positions = app->notePositions;
    const std::vector<ofPoint> sizes = app->noteSizes;
    const std::vector<ofFloatColor> colours = noteColours;
    const std::size_t occurrences = occurrenceCount();

    loadCaptured(*app, realPiece("silverswan.txt"));
    EXPECT_EQ(notes.size(), 347u);
    EXPECT_EQ(patterns.size(), 4u);
    EXPECT_EQ(occurrenceCount(), 26u);

    loadCaptured(*app, realPiece("wtc2f20.txt"));
    ASSERT_EQ(app->notePositions.size(), positions.size());
    EXPECT_EQ(occurrenceCount(), occurrences);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        ASSERT_EQ(app->notePositions[i], positions[i]) << i;
        ASSERT_EQ(app->noteSizes[i], sizes[i]) << i;
        ASSERT_EQ(noteColours[i].r, colours[i].r) << i;
        ASSERT_EQ(noteColours[i].g, colours[i].g) << i;
        ASSERT_EQ(noteColours[i].b, colours[i].b) << i;
    }
    expectConsistent("third load");
}

// A piece of three notes with one occurrence and a recording, all under relative names,
// beside a working directory whose files of the same names hold a different piece.
TEST_F(AppLoading, CompanionNamesResolveNextToTheDescriptionWhateverTheWorkingDirectory) {
    // piece/ holds the real piece; elsewhere/ holds decoys of the same names with 4 notes and 2
    // patterns, and becomes the working directory.
    TempFolder folder;
    const std::string piecePath = folder.write("piece/piece.txt", description("notes.csv", "patterns.txt", "sound.wav"));
    folder.write("piece/notes.csv", "0, 60, 60, 1, 1\n1, 62, 61, 1, 1\n2, 64, 62, 1, 1\n");
    folder.write("piece/patterns.txt", "pattern1\noccurrence1\n0, 60\n1, 62\n");
    folder.writeRecording("piece/sound.wav", 3);
    folder.write("elsewhere/notes.csv", "0, 60, 60, 1, 1\n1, 61, 60, 1, 1\n2, 62, 61, 1, 1\n3, 63, 61, 1, 1\n");
    folder.write("elsewhere/patterns.txt", "pattern1\noccurrence1\n0, 60\npattern2\noccurrence1\n1, 61\n");

    const std::filesystem::path original = std::filesystem::current_path();
    std::filesystem::current_path(folder.path("elsewhere"));
    const LoadOutput output = loadCaptured(*app, piecePath);
    // The working directory is restored before any expectation runs, so a failing check cannot
    // leave later tests inside the temporary folder.
    std::filesystem::current_path(original);

    // Three notes and one pattern show that the piece's own companions were read, not the decoys.
    EXPECT_NE(output.out.find("size of notes: 3\n"), std::string::npos) << output.out;
    EXPECT_EQ(notes.size(), 3u);
    ASSERT_EQ(patterns.size(), 1u);
    EXPECT_EQ(patterns[0]->occurrences.size(), 1u);
    EXPECT_TRUE(app->sound.isLoaded()) << output.err;
    expectConsistent("relative names");
}

TEST_F(AppLoading, AbsoluteCompanionNamesAreUsedAsWritten) {
    TempFolder folder;
    // The decoy has one note, so 733 notes prove the absolute path was followed.
    folder.write("wtc2f20-poly.csv", "0, 60, 60, 1, 1\n");  // a decoy beside the description
    const std::string piecePath = folder.write(
        "absolute.txt", description(realPiece("wtc2f20-poly.csv"), realPiece("bachBWV889Fg-polyphonic.txt"),
                                    realPiece("wtc2f20-poly.wav")));
    const LoadOutput output = loadCaptured(*app, piecePath);
    EXPECT_EQ(notes.size(), 733u);
    EXPECT_EQ(occurrenceCount(), 21u);
    EXPECT_TRUE(app->sound.isLoaded()) << output.err;
    expectConsistent("absolute names");
}

TEST_F(AppLoading, LayoutValuesStayWhenTheNextDescriptionLacksTheirKeys) {
    TempFolder folder;
    folder.write("notes.csv", "3, 64, 62, 0.5, 1\n");
    folder.write("patterns.txt", "");
    const std::string first = folder.write(
        "first.txt", description("notes.csv", "patterns.txt", "none.wav",
                                 "VISUALIZATION_X_SCALE_FACTOR:2\nVISUALIZATION_Y_SCALE_FACTOR:0.5\n"
                                 "VISUALIZATION_Y_POSITION:100\n"));
    const std::string second = folder.write("second.txt", description("notes.csv", "patterns.txt", "none.wav"));
    loadCaptured(*app, first);
    loadCaptured(*app, second);
    ASSERT_EQ(app->notePositions.size(), 1u);
    EXPECT_EQ(app->notePositions[0], ofPoint(96, 612, 0));
    // The second description has no scale keys, so the first one's scales stay: a note of 0.5
    // beats gives 0.5 × 7.5 + 5 = 8.75.
    EXPECT_FLOAT_EQ(app->noteSizes[0].x, 8.75f);
    EXPECT_FLOAT_EQ(xScale, 2.0f);
    EXPECT_FLOAT_EQ(yScale, 0.5f);
    EXPECT_FLOAT_EQ(yPosition, 100.0f);
    expectConsistent("second description");
}

TEST_F(AppLoading, ALoadWhilePausedStartsTheNewRecordingPaused) {
    loadCaptured(*app, realPiece("silverswan.txt"));
    {
        WorkerLock hold(*app);
        // The pause is set under the worker's lock, so the worker never sees the flag and the
        // player disagree.
        pausedToggle = true;
        app->sound.setPaused(true);
    }
    loadCaptured(*app, realPiece("wtc2f20.txt"));
    EXPECT_TRUE(pausedToggle);
    const int before = positionMs(*app);
    waitMs(400);
    WorkerLock hold(*app);
    EXPECT_TRUE(app->sound.getIsPlaying());
    EXPECT_TRUE(app->sound.getIsPaused());
    // The new recording stays paused near its start: the position does not move over 400 ms and is
    // below 100 ms.
    EXPECT_EQ(app->sound.getPositionMS(), before);
    EXPECT_LT(before, 100);
}

TEST_F(AppLoading, ALoadWhileAnOccurrencePlaysLeavesNone) {
    loadCaptured(*app, realPiece("wtc2f20.txt"));
    ASSERT_FALSE(patterns.empty());
    {
        WorkerLock hold(*app);
        // This sets up the state of an occurrence being played: the first one is clicked and
        // selected, with the position 50 ms past its start.
        clickedOccurrence = patterns[0]->occurrences[0];
        playingClickedOccurrence = true;
        currentPatternIndex = 0;
        currentOccurrenceIndex = 0;
        app->sound.setPositionMS(static_cast<int>(clickedOccurrence->startSeconds * 1000) + 50);
    }
    loadCaptured(*app, realPiece("mazurka24-4.txt"));  // no recording: the time stays 0
    WorkerLock hold(*app);
    EXPECT_EQ(clickedOccurrence, nullptr);
    EXPECT_FALSE(playingClickedOccurrence);
    EXPECT_EQ(currentTime, 0.0f);
    bool anyAtZero = false;
    for (const auto& p : patterns)
        for (const Occurrence* o : p->occurrences) anyAtZero = anyAtZero || o->startSeconds <= 0;
    // No occurrence starts at or before 0, so the worker has nothing to select at time 0; that
    // makes -1/-1 a real check that no old selection was left behind.
    ASSERT_FALSE(anyAtZero);
    EXPECT_EQ(currentPatternIndex, -1);
    EXPECT_EQ(currentOccurrenceIndex, -1);
}

TEST_F(AppLoading, TheCameraIsBackAtItsStartAfterEveryLoad) {
    for (const PieceCase& piece : pieceCases()) {
        // Before each load the camera is moved away and mouse input is turned on; the load must
        // restore (0, 0, 1205) looking at the origin, with mouse input off.
        app->camera.setPosition(ofPoint(300, -200, 40));
        app->camera.getTarget().setPosition(ofPoint(300, -200, 0));
        app->camera.enableMouseInput();
        loadCaptured(*app, piece.path);
        EXPECT_EQ(app->camera.getPosition(), ofPoint(0, 0, 1205)) << piece.path;
        EXPECT_EQ(app->camera.getTarget().getPosition(), ofPoint(0, 0, 0)) << piece.path;
        EXPECT_FALSE(app->camera.getMouseInputEnabled()) << piece.path;
    }
}

struct BrokenCase {
    const char* name;
    std::string description;       // written as piece.txt unless empty (then not written)
    std::string notes, patternText;  // the companions, not written when empty
    // None writes no file; Good writes a 2-second sine; NotAudio writes text; the last three keep
    // only the first 44, 30 or 20001 bytes of a good recording.
    enum Recording { None, Good, NotAudio, HeaderOnly, Truncated, CutInData } recording;
    std::size_t expectedNotes;
    bool soundLoaded;
};

TEST_F(AppLoading, BrokenPiecesLoadToAConsistentState) {
    const std::string plain = description("notes.csv", "patterns.txt", "sound.wav");
    const std::string threeNotes = "0, 60, 60, 1, 1\n1, 62, 61, 1, 1\n2, 64, 62, 1, 1\n";
    const std::string onePattern = "pattern1\noccurrence1\n0, 60\n1, 62\n";
    // In the first case no piece.txt is written, yet 3 notes and a recording are expected, because
    // the companions are written under the previous piece's names.
    const std::vector<BrokenCase> cases = {
        {"description cannot be opened", "", threeNotes, onePattern, BrokenCase::Good, 3, true},
        {"companions missing", plain, "", "", BrokenCase::None, 0, false},
        {"recording is not audio", plain, threeNotes, onePattern, BrokenCase::NotAudio, 3, false},
        {"recording is only a header", plain, threeNotes, onePattern, BrokenCase::HeaderOnly, 3, false},
        {"recording is cut inside its header", plain, threeNotes, onePattern, BrokenCase::Truncated, 3, false},
        {"recording is cut inside its data", plain, threeNotes, onePattern, BrokenCase::CutInData, 3, true},
        {"tempo 0", plain + "AUDIO_FILE_TEMPO:0\n", threeNotes, onePattern, BrokenCase::Good, 3, true},
        {"MIDI pitches 0 and below", plain, "0, 0, 0, 1, 1\n1, -5, -3, 1, 1\n2, -200, -117, 1, 1\n3, -1, 0, 1, 1\n",
         "pattern1\noccurrence1\n0, 0\n1, -5\n", BrokenCase::Good, 4, true},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh load of wtc2f20, so the names kept from the previous piece
        // are always its companions.
        loadCaptured(*app, realPiece("wtc2f20.txt"));
        // Without a description the previous piece's companion names stay in force.
        const bool described = !c.description.empty();
        const std::string notesName = described ? "notes.csv" : "wtc2f20-poly.csv";
        const std::string patternName = described ? "patterns.txt" : "bachBWV889Fg-polyphonic.txt";
        const std::string soundName = described ? "sound.wav" : "wtc2f20-poly.wav";
        TempFolder folder;
        if (described) folder.write("piece.txt", c.description);
        if (!c.notes.empty()) folder.write(notesName, c.notes);
        if (!c.patternText.empty()) folder.write(patternName, c.patternText);
        switch (c.recording) {
            case BrokenCase::None: break;
            case BrokenCase::Good: folder.writeRecording(soundName, 2); break;
            case BrokenCase::NotAudio: folder.write(soundName, "HAS_SAMPLE_TIME_DATA:0\nnot a recording\n"); break;
            case BrokenCase::HeaderOnly:
            case BrokenCase::Truncated:
            case BrokenCase::CutInData: {
                folder.writeRecording("whole.wav", 2);
                std::ifstream in(folder.path("whole.wav"), std::ios::binary);
                // 44 bytes is the size of a canonical PCM WAV header, 30 cuts inside that header,
                // and 20001 ends partway into the sample data.
                const std::size_t kept = c.recording == BrokenCase::HeaderOnly ? 44
                                         : c.recording == BrokenCase::Truncated ? 30 : 20001;
                std::string bytes(kept, '\0');
                in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                folder.write(soundName, bytes);
                break;
            }
        }
        const LoadOutput output = loadCaptured(*app, folder.path("piece.txt"));
        EXPECT_NE(output.out.find("loading Piece\n"), std::string::npos);
        EXPECT_NE(output.out.find("size of notes: " + std::to_string(c.expectedNotes) + "\n"), std::string::npos)
            << output.out;
        EXPECT_EQ(notes.size(), c.expectedNotes);
        EXPECT_EQ(app->sound.isLoaded(), c.soundLoaded) << output.err;
        if (!c.soundLoaded) {
            EXPECT_NE(output.err.find("could not load"), std::string::npos) << output.err;
            EXPECT_EQ(positionMs(*app), 0);
        }
        // Every note position must stay finite, even with tempo 0 or MIDI pitches at or below 0.
        for (const ofPoint& p : app->notePositions) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.x;
        expectConsistent(c.name);
    }
}

}  // namespace

// The tests run inside the 1440 × 768 window made by runTestsInWindow.
int main(int argc, char** argv) { return runTestsInWindow(argc, argv); }
