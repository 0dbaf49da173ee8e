// Tests of the readers on the four real pieces of the shared data: counts of notes,
// patterns and occurrences, every note line of the pattern file matched, the note order,
// and the same result under a comma-decimal locale.
// Must not include any GL header.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "noteOrder.h"
#include "realPieceReading.h"

namespace {

// Bound once to the function-local static of realDataFolder, so every test here reads from the
// same shared folder. Its trailing '/' lets a file name be appended directly, as readPieceFrom and
// countNoteLines do.
const std::string& realData = realDataFolder();

// Expected figures for one piece: notes is the length of the note table, patterns the number of
// patterns, and occurrences the total over all patterns.
struct RealPiece {
    const char* description;
    std::size_t notes, patterns, occurrences;
};

// The order matters: recordingTimesOfTheFugue takes element 0 as the fugue, and the locale test
// pairs before[i] with realPieces[i].
const RealPiece realPieces[] = {
    {"wtc2f20.txt", 733, 3, 21},
    {"silverswan.txt", 347, 4, 26},
    {"mazurka24-4.txt", 2079, 3, 12},
    {"sonata04-2.txt", 1744, 9, 40},
};

// The freshly read piece is move-assigned over out, so anything out held before is replaced.
void readPiece(const RealPiece& piece, ReadPiece& out) { out = readPieceFrom(realData, piece.description); }

// Lines of the pattern file that are neither pattern nor occurrence lines.
std::size_t countNoteLines(const std::string& path) {
    // A blank line has neither prefix and is counted too, so the comparison below assumes the
    // pattern file has none.
    std::ifstream in(path, std::ios::binary);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 can only match at index 0, so this is a starts-with test. For
        // example, "occurrence 3" is skipped and "61 2.5" is counted.
        if (line.rfind("pattern", 0) != 0 && line.rfind("occurrence", 0) != 0) ++count;
    }
    return count;
}

// Total of note indices over every occurrence of every pattern. Each matched note line adds
// exactly one, which is why it is compared with countNoteLines.
std::size_t countMatched(const PatternList& patterns) {
    std::size_t count = 0;
    for (const auto& pattern : patterns)
        for (const Occurrence* occurrence : pattern->occurrences) count += occurrence->noteIndices.size();
    return count;
}

}  // namespace

TEST(RealPiecesReaderTest, countsAndEveryNoteLineMatched) {
    for (const RealPiece& piece : realPieces) {
        SCOPED_TRACE(piece.description);
        ReadPiece read;
        readPiece(piece, read);
        EXPECT_FALSE(read.settings.useMorpheticPitch);
        EXPECT_EQ(read.notes.size(), piece.notes);
        // ASSERT ends the whole test, not just this piece, so the pieces after a count mismatch go
        // unchecked.
        ASSERT_EQ(read.patterns.size(), piece.patterns);
        std::size_t occurrences = 0;
        for (const auto& pattern : read.patterns) occurrences += pattern->occurrences.size();
        EXPECT_EQ(occurrences, piece.occurrences);
        EXPECT_EQ(countMatched(read.patterns), countNoteLines(realData + read.settings.patternFileName));

        // pieceDuration must equal the latest end over all notes, not the end of the last note,
        // because the order checked here is compareNotes and not end time.
        float largestEnd = 0;
        for (std::size_t i = 0; i < read.notes.size(); ++i) {
            if (i > 0) {
                ASSERT_LE(compareNotes(read.notes[i - 1], read.notes[i]), 0);
            }
            largestEnd = std::max(largestEnd, read.notes[i].endSeconds);
        }
        EXPECT_EQ(read.pieceDuration, largestEnd);
        for (const auto& pattern : read.patterns)
            for (const Occurrence* occurrence : pattern->occurrences)
                for (const int index : occurrence->noteIndices) {
                    ASSERT_GE(index, 0);
                    ASSERT_LT(static_cast<std::size_t>(index), read.notes.size());
                }
    }
}

TEST(RealPiecesReaderTest, recordingTimesOfTheFugue) {
    ReadPiece read;
    readPiece(realPieces[0], read);
    EXPECT_EQ(read.settings.audioFileTempo, 84.0f);
    EXPECT_EQ(read.settings.anacrusis, 0.0f);
    EXPECT_EQ(read.settings.yPosition, -1000.0f);
    ASSERT_FALSE(read.notes.empty());
    EXPECT_EQ(read.notes[0].onsetBeats, 1.0f);
    // 0.714 is 60 / 84, the length in seconds of one beat at 84 beats a minute.
    EXPECT_NEAR(read.notes[0].startSeconds, 0.714f, 0.001f);
}

TEST(RealPiecesReaderTest, commaDecimalLocaleReadsTheSamePieces) {
    std::vector<ReadPiece> before(std::size(realPieces));
    for (std::size_t i = 0; i < before.size(); ++i) readPiece(realPieces[i], before[i]);
    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // setlocale call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    for (std::size_t i = 0; i < before.size(); ++i) {
        ReadPiece after;
        readPiece(realPieces[i], after);
        ASSERT_EQ(after.notes.size(), before[i].notes.size());
        // memcmp compares every byte of each Note. It requires each float to be parsed to the
        // identical bit pattern, not just a close value.
        EXPECT_EQ(std::memcmp(after.notes.data(), before[i].notes.data(), after.notes.size() * sizeof(Note)), 0)
            << realPieces[i].description;
        EXPECT_EQ(countMatched(after.patterns), countMatched(before[i].patterns));
        EXPECT_EQ(after.settings.xScale, before[i].settings.xScale);
    }
    std::setlocale(LC_ALL, previous.c_str());
}
