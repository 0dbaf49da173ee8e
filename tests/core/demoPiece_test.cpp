// Tests that the bundled demo piece reads consistently: description, note table, pattern file,
// recording, layout in the clear band of the view, key changes and nested occurrences.
// Core test: no display; must not include any GL, GLUT, OpenAL or GTK header.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include "keyFinding.h"
#include "noteLayout.h"
#include "noteTable.h"
#include "occurrenceRelations.h"
#include "pieceDescription.h"
#include "realPieceReading.h"

namespace {

const std::string demoDir = std::string(QUORVANE_DATA_DIR) + "/demo/";

class DemoPiece : public testing::Test, protected ReadPiece {
protected:
    void SetUp() override { static_cast<ReadPiece&>(*this) = readPieceFrom(demoDir, "demo.txt"); }
};

TEST_F(DemoPiece, DescriptionNamesItsCompanionsAndMatchesByMidi) {
    EXPECT_FALSE(settings.hasSampleTimeData);
    EXPECT_FALSE(settings.useMorpheticPitch);
    EXPECT_EQ(settings.audioFileTempo, 100.0f);
    EXPECT_EQ(settings.anacrusis, 0.0f);
    EXPECT_EQ(settings.notesFileName, "demo.csv");
    EXPECT_EQ(settings.patternFileName, "demo-patterns.txt");
    EXPECT_EQ(settings.soundFileName, "demo.wav");
    EXPECT_EQ(settings.yScale, 0.75f);
    EXPECT_EQ(settings.yPosition, -420.0f);
}

TEST_F(DemoPiece, NotesAndEveryPatternNoteAreFound) {
    EXPECT_EQ(notes.size(), 345u);
    EXPECT_GE(pieceDuration, 40.0f);
    EXPECT_LE(pieceDuration, 90.0f);
    // No two notes share onset and pitch, so every note line names one note.
    std::set<std::pair<float, int>> keys;
    for (const Note& n : notes) EXPECT_TRUE(keys.insert({n.onsetBeats, n.midiPitch}).second) << n.onsetBeats;

    ASSERT_EQ(patterns.size(), 4u);
    const std::size_t occurrences[] = {6, 2, 2, 2};
    const std::size_t notesPerOccurrence[] = {8, 16, 16, 54};
    std::ifstream file(demoDir + settings.patternFileName);
    std::size_t noteLines = 0;
    for (std::string line; std::getline(file, line);)
        if (line.find("pattern") == std::string::npos && line.find("occurrence") == std::string::npos &&
            line.find("name = ") == std::string::npos)
            ++noteLines;
    std::size_t found = 0;
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        EXPECT_EQ(patterns[p]->patternId, static_cast<int>(p + 1));
        ASSERT_EQ(patterns[p]->occurrences.size(), occurrences[p]) << p;
        for (const Occurrence* o : patterns[p]->occurrences) {
            EXPECT_EQ(o->noteIndices.size(), notesPerOccurrence[p]) << p;
            found += o->noteIndices.size();
        }
    }
    EXPECT_EQ(found, noteLines);
}

// Each note's point lies in the clear band between the timeline bar (41 pixels from the window's
// top) and the bottom panels (the lowest 350 of the window's 768 pixels) while the camera stands
// at its start place: 1205 units in front of the notes' plane, with a 60 degree vertical field,
// world y 0 on the window's middle row.
TEST_F(DemoPiece, LiesBetweenTheTimelineAndTheBottomPanelsAndChangesKey) {
    const double pixelsPerUnit = 384 / (1205 * std::tan(30 * 3.14159265358979323846 / 180));
    for (const Note& n : notes) {
        const ofPoint p = notePosition(n, settings.xScale, settings.yScale, settings.yPosition);
        const double screenY = 384 - p.y * pixelsPerUnit;
        const double halfPoint = (n.durationBeats * 7.5 + 5) / 2;
        EXPECT_GE(screenY - halfPoint, 41) << n.midiPitch;
        EXPECT_LE(screenY + halfPoint, 768 - 350) << n.midiPitch;
    }
    std::vector<ofFloatColor> colours(notes.size());
    colourNotesByKey(notes, colours);
    std::set<std::vector<float>> distinct;
    for (const ofFloatColor& c : colours) distinct.insert({c.r, c.g, c.b});
    std::set<int> keys;
    for (const ofColor& k : keyColours)
        if (distinct.count({k.r / 255.f, k.g / 255.f, k.b / 255.f})) keys.insert(k.r * 65536 + k.g * 256 + k.b);
    EXPECT_GE(keys.size(), 2u);
}

TEST_F(DemoPiece, SomeOccurrenceHasExactlyTwoImmediateContainers) {
    computeOccurrenceTimes(notes, patterns);
    orderOccurrencesAndPatterns(patterns);
    computeContainers(patterns);
    computeImmediateContainers(patterns);
    int withTwo = 0;
    for (const auto& p : patterns)
        for (const Occurrence* o : p->occurrences) {
            if (o->immediateContainers.size() != 2) continue;
            ++withTwo;
            const Occurrence& x = *o->immediateContainers[0];
            const Occurrence& y = *o->immediateContainers[1];
            EXPECT_FALSE(isContainedIn(x, y));
            EXPECT_FALSE(isContainedIn(y, x));
        }
    EXPECT_GE(withTwo, 1);
}

std::uint32_t readLittleEndian(std::istream& in, int bytes) {
    std::uint32_t value = 0;
    for (int b = 0; b < bytes; ++b) value |= static_cast<std::uint32_t>(in.get() & 0xff) << (8 * b);
    return value;
}

TEST_F(DemoPiece, RecordingIsMono16BitAndCoversThePiece) {
    std::ifstream wav(demoDir + settings.soundFileName, std::ios::binary);
    ASSERT_TRUE(wav);
    char tag[5] = {};
    wav.read(tag, 4);
    EXPECT_STREQ(tag, "RIFF");
    wav.seekg(22);
    EXPECT_EQ(readLittleEndian(wav, 2), 1u);      // channels
    EXPECT_EQ(readLittleEndian(wav, 4), 22050u);  // sample rate
    wav.seekg(34);
    EXPECT_EQ(readLittleEndian(wav, 2), 16u);  // bits per sample
    wav.seekg(40);
    const std::uint32_t dataBytes = readLittleEndian(wav, 4);
    EXPECT_GE(dataBytes / 2.0 / 22050, pieceDuration);
    EXPECT_LT(dataBytes, 4u * 1024 * 1024);
}

}  // namespace
