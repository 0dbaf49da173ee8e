// Tests of the readers on hostile input: binary garbage, a 100 MB line, NUL bytes,
// numbers beyond the int and float ranges, nan and inf in every column, empty files,
// folders, devices and pipes given as files. Nothing may crash, hang or read outside its
// data; run these also in the sanitizer build.
// Must not include any GL header.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "noteOrder.h"
#include "noteTable.h"
#include "patternFile.h"
#include "pieceDescription.h"
#include "readerTempFiles.h"

namespace {

// Collects the three outputs of readNotesAndPatternsInto; pieceDuration starts at -1, so the tests
// that expect 0 show that the reader wrote the value and did not just leave it.
struct Piece {
    std::vector<Note> notes;
    PatternList patterns;
    float pieceDuration = -1;
};

void readAll(const std::string& notesPath, const std::string& patternPath, const PieceSettings& settings,
             Piece& piece) {
    // The reader prints to stdout (a missing file gives "size of notes: 0"). Capturing that output
    // and throwing it away keeps megabytes of garbage runs out of the test log.
    testing::internal::CaptureStdout();
    readNotesAndPatternsInto(notesPath, patternPath, settings, piece.notes, piece.patterns, piece.pieceDuration);
    testing::internal::GetCapturedStdout();
}

// Every note index of every occurrence points into notes.
void expectIndicesInside(const Piece& piece) {
    // The ASSERTs below only return from this void helper, so a bad index ends the scan but the
    // calling test carries on with its other checks.
    for (const auto& pattern : piece.patterns)
        for (const Occurrence* occurrence : pattern->occurrences)
            for (const int index : occurrence->noteIndices) {
                ASSERT_GE(index, 0);
                ASSERT_LT(static_cast<std::size_t>(index), piece.notes.size());
            }
}

// Patterns as text: ids, names and the note indices of every occurrence.
std::string describe(const PatternList& patterns) {
    std::string text;
    for (const auto& pattern : patterns) {
        // Occurrences hold pointers, so pattern lists are compared through this text. Each index
        // is followed by a space, so indices 0 and 1 read "[0 1 ]". Two lists give the same text
        // only when ids, names and index lists all match in order.
        text += "pattern " + std::to_string(pattern->patternId) + " " + pattern->name + ":";
        for (const Occurrence* occurrence : pattern->occurrences) {
            text += " [";
            for (const int index : occurrence->noteIndices) text += std::to_string(index) + " ";
            text += "]";
        }
        text += "\n";
    }
    return text;
}

std::size_t countLines(const std::string& bytes) {
    std::size_t lines = 0;
    for (char c : bytes) lines += c == '\n';
    // An unterminated last line counts too: "a\nb" gives 1 + 1 = 2, "a\n" gives 1, and "" gives 0.
    return lines + (!bytes.empty() && bytes.back() != '\n');
}

}  // namespace

TEST(HostileInputReaderTest, binaryGarbageInEveryFile) {
    ReaderTempDir dir;
    // A fixed seed makes every run read the same megabyte of bytes.
    std::mt19937 random(99);
    for (int round = 0; round < 5; ++round) {
        std::string garbage(1 << 20, '\0');
        for (char& c : garbage) c = static_cast<char>(random() & 0xff);
        if (round == 1) garbage += "\npattern1\noccurrence1\n";  // records for the garbage note lines
        // One file serves as the description, the note table and the pattern file at once, so
        // every reader sees the same garbage.
        const std::string path = dir.write("garbage.bin", garbage);
        PieceSettings settings;
        readPieceDescriptionFile(path.c_str(), settings);
        // Even rounds read with sample times and odd rounds without, so both note paths get
        // garbage.
        settings.hasSampleTimeData = round % 2 == 0;
        Piece piece;
        readAll(path, path, settings, piece);
        // Every line of garbage, however garbled, must become exactly one note, and none may be
        // dropped or split.
        EXPECT_EQ(piece.notes.size(), countLines(garbage));
        expectIndicesInside(piece);
    }
}

TEST(HostileInputReaderTest, hundredMegabyteLines) {
    ReaderTempDir dir;
    // 100 chunks of 1 MiB make a single line of 100 MiB, with no newline inside it even for the
    // NUL fill.
    const std::size_t size = 100u << 20;
    struct Case {
        const char* what;
        char fill;
    };
    const Case cases[] = {{"digits", '7'}, {"blanks", ' '}, {"letters", 'p'}, {"NULs", '\0'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reuses one path; opening the ofstream truncates what the previous case wrote.
        const std::string path = dir.path("long.txt");
        {
            std::ofstream out(path, std::ios::binary);
            out << "pattern1\noccurrence1\n";
            const std::string chunk(1 << 20, c.fill);
            for (std::size_t written = 0; written < size; written += chunk.size()) out << chunk;
            out << "\n0,60\n";
        }
        PieceSettings settings;
        readPieceDescriptionFile(path.c_str(), settings);
        settings.hasSampleTimeData = true;
        Piece piece;
        readAll(path, path, settings, piece);
        // The file has four lines: the two pattern headers, the long line and "0,60". Each of them
        // becomes one note.
        EXPECT_EQ(piece.notes.size(), 4u);
        expectIndicesInside(piece);
    }
}

TEST(HostileInputReaderTest, numbersBeyondTheRanges) {
    ReaderTempDir dir;
    const std::string table =
        "1e999,99999999999999,-99999999999999,1e999,1,1e999,-1e999\n"
        "-1e999,-2147483649,2147483648,-1e999,1,3.5e38,1e-999\n"
        "3e38,1e5000,1," + std::string(4000, '9') + ",1,0,1\n"
        "1e-999," + std::string(4000, '9') + ",-" + std::string(4000, '9') + ",1,1,0,1\n";
    const std::string patterns = "pattern99999999999999\noccurrence-99999999999999\n1e999,99999999999999\n"
                                 "-1e999,-99999999999999\n3e38,1\nexactness = 1e999\n";
    // Both settings of sample-time data must survive the same out-of-range numbers.
    for (const bool sampleTimes : {false, true}) {
        PieceSettings settings;
        settings.hasSampleTimeData = sampleTimes;
        settings.useMorpheticPitch = false;
        Piece piece;
        readAll(dir.write("n.csv", table), dir.write("p.txt", patterns), settings, piece);
        ASSERT_EQ(piece.notes.size(), 4u);
        // The -1e999 onset of the second row overflows to negative infinity and is still kept, so
        // sorting puts that row before all the others.
        EXPECT_EQ(piece.notes[0].onsetBeats, -HUGE_VALF);  // sorted first
        ASSERT_EQ(piece.patterns.size(), 1u);
        // Integers too large for int saturate instead of wrapping: the pattern id 99999999999999
        // becomes INT_MAX, and the occurrence id -99999999999999 becomes INT_MIN below.
        EXPECT_EQ(piece.patterns[0]->patternId, INT_MAX);
        ASSERT_EQ(piece.patterns[0]->occurrences.size(), 1u);
        const Occurrence& occurrence = *piece.patterns[0]->occurrences[0];
        EXPECT_EQ(occurrence.occurrenceId, INT_MIN);
        EXPECT_EQ(occurrence.exactness, HUGE_VALF);
        // All three note lines of the pattern file give an index, even though none of their values
        // fits.
        EXPECT_EQ(occurrence.noteIndices.size(), 3u);
        expectIndicesInside(piece);
    }
}

TEST(HostileInputReaderTest, nanAndInfInEveryColumn) {
    ReaderTempDir dir;
    const std::string table = "nan,nan,inf,nan,nan,nan,inf\ninf,inf,nan,inf,inf,inf,nan\n"
                              "-nan,1,2,-inf,1,-inf,inf\n0,60,35,1,1,0,1\n-inf,60,35,nan,1,nan,nan\n";
    const std::string patterns = "pattern1\noccurrence1\nnan,nan\ninf,0\n-inf,60\n0,60\nexactness = nan\n";
    for (const bool sampleTimes : {false, true}) {
        // The tempo takes a normal value, zero, a negative value and NaN; in every combination the
        // piece duration must still come out as a number.
        for (const float tempo : {190.0f, 0.0f, -1.0f, std::nanf("")}) {
            PieceSettings settings;
            settings.hasSampleTimeData = sampleTimes;
            settings.audioFileTempo = tempo;
            Piece piece;
            readAll(dir.write("n.csv", table), dir.write("p.txt", patterns), settings, piece);
            ASSERT_EQ(piece.notes.size(), 5u);
            EXPECT_FALSE(std::isnan(piece.pieceDuration));
            for (std::size_t i = 1; i < piece.notes.size(); ++i) {
                // Checking neighbouring pairs is enough. With NaN onsets in the list, compareNotes
                // must still give an order in which no pair descends.
                ASSERT_LE(compareNotes(piece.notes[i - 1], piece.notes[i]), 0);
            }
            ASSERT_EQ(piece.patterns.size(), 1u);
            EXPECT_TRUE(std::isnan(piece.patterns[0]->occurrences[0]->exactness));
            expectIndicesInside(piece);
        }
    }
}

TEST(HostileInputReaderTest, nulBytesInLines) {
    ReaderTempDir dir;
    // The lengths are given explicitly because a NUL would end a char pointer string. The literal
    // is split before "61" so that "\0" followed by "61" is not read as one octal escape. The four
    // lines are 14 + 4 + 3 + 8 = 29 bytes.
    const std::string table("1\0,60,35\0x,2\0\n\0\0\0\n2,\0" "61,36,1\n", 29);
    // Split for the same reason, so that "\0" followed by "1" stays two bytes. The lines are 10 +
    // 11 + 2 + 11 + 6 + 2 = 42 bytes.
    const std::string patterns("pattern1\0\noccurrence\0" "1\nname = a\0b\n1\0,60\n\0\n", 42);
    Piece piece;
    PieceSettings settings;
    settings.useMorpheticPitch = false;
    readAll(dir.write("n.csv", table), dir.write("p.txt", patterns), settings, piece);
    ASSERT_EQ(piece.notes.size(), 3u);
    EXPECT_EQ(piece.notes[0].onsetBeats, 0.0f);  // the line of NULs
    EXPECT_EQ(piece.notes[1].onsetBeats, 1.0f);
    EXPECT_EQ(piece.notes[1].midiPitch, 60);
    // In the line "1\0,60,35\0x,2\0", the fourth field gives the duration 2; a NUL after the
    // digits ends the number without spoiling it.
    EXPECT_EQ(piece.notes[1].durationBeats, 2.0f);
    EXPECT_EQ(piece.notes[2].midiPitch, 0);  // a NUL before the digits is text without a number
    ASSERT_EQ(piece.patterns.size(), 1u);
    // The name keeps its NUL and the byte after it, so the reader does not stop a value at a NUL.
    EXPECT_EQ(piece.patterns[0]->name, std::string("a\0b", 3));
    ASSERT_EQ(piece.patterns[0]->occurrences.size(), 1u);
    // Indices refer to the sorted notes. "1\0,60" finds onset 1 and pitch 60 at index 1. The lone
    // NUL line reads as zeros and finds the note made from the line of NULs, at index 0.
    EXPECT_EQ(piece.patterns[0]->occurrences[0]->noteIndices, (std::vector<int>{1, 0}));
}

TEST(HostileInputReaderTest, emptyFilesAndFoldersReadAsNothing) {
    ReaderTempDir dir;
    const std::string empty = dir.write("empty.txt", "");
    // dir.path("") names the temporary folder itself.
    const std::string folder = dir.path("");
    for (const std::string& path : {empty, folder, dir.path("missing")}) {
        PieceSettings settings;
        settings.xScale = 3;
        readPieceDescriptionFile(path.c_str(), settings);
        // A path with nothing readable leaves the description settings exactly as they were given.
        EXPECT_EQ(settings.xScale, 3.0f);
        Piece piece;
        readAll(path, path, settings, piece);
        EXPECT_TRUE(piece.notes.empty());
        EXPECT_TRUE(piece.patterns.empty());
        EXPECT_EQ(piece.pieceDuration, 0.0f);
    }
}

// What the three readers make of one path: as the description, as the note table beside a
// good pattern file, and as the pattern file beside a good note table.
struct PathReading {
    // Settings start from values other than their defaults, so a comparison shows any field the
    // description reader touched.
    PieceSettings settings;
    Piece asTable, asPatterns;
    std::string printed;
};

PathReading readAsEveryFile(const std::string& path, const std::string& goodTable, const std::string& goodPatterns) {
    PathReading r;
    r.settings.hasSampleTimeData = true;
    r.settings.audioFileTempo = 60;
    r.settings.notesFileName = "kept.csv";
    r.settings.xScale = 3;
    // The description is read first, so the two note reads below use whatever settings it
    // produced.
    readPieceDescriptionFile(path.c_str(), r.settings);
    testing::internal::CaptureStdout();
    readNotesAndPatternsInto(path, goodPatterns, r.settings, r.asTable.notes, r.asTable.patterns,
                             r.asTable.pieceDuration);
    readNotesAndPatternsInto(goodTable, path, r.settings, r.asPatterns.notes, r.asPatterns.patterns,
                             r.asPatterns.pieceDuration);
    // Only the two note reads are captured, so printed holds their two "size of notes" lines in
    // order.
    r.printed = testing::internal::GetCapturedStdout();
    return r;
}

// Devices, a pipe without a writer and a folder, named directly or through a symlink, read
// exactly as a missing file does, and at once: nothing waits for a writer, nothing reads a
// device without end.
TEST(HostileInputReaderTest, devicesPipesAndFoldersReadAsAMissingFile) {
    ReaderTempDir dir;
    const std::string pipe = dir.path("pipe");
    // A FIFO that nobody opens for writing; a blocking open for reading would wait for a writer
    // forever.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The symlinks check that following a link does not lead a reader into the device or the pipe.
    std::filesystem::create_symlink("/dev/zero", dir.path("zero-link"));
    std::filesystem::create_symlink(pipe, dir.path("pipe-link"));
    // Three notes, and one pattern of two notes that match the first two.
    const std::string table = dir.write("piece.csv", "0, 60, 35, 1, 1\n1, 62, 36, 1, 1\n2, 64, 37, 1, 1\n");
    const std::string patterns = dir.write("patterns.txt", "pattern1\nname = rise\noccurrence1\n0, 60\n1, 62\n");

    // The missing path is the baseline. As a table it gives no notes. As a pattern file beside the
    // good table it gives the three notes and no patterns.
    const PathReading missing = readAsEveryFile(dir.path("missing"), table, patterns);
    ASSERT_TRUE(missing.asTable.notes.empty());
    ASSERT_EQ(missing.asPatterns.notes.size(), 3u);
    ASSERT_TRUE(missing.asPatterns.patterns.empty());
    ASSERT_EQ(missing.printed, "size of notes: 0\nsize of notes: 3\n");

    for (const std::string& path : {std::string("/dev/zero"), std::string("/dev/urandom"), std::string("/dev/null"),
                                    pipe, dir.path("zero-link"), dir.path("pipe-link"), dir.path("")}) {
        SCOPED_TRACE(path);
        // First in a child under an alarm, so that a reader that blocks or reads without
        // end fails here rather than hanging the run or filling the memory.
        ASSERT_EXIT(
            {
                alarm(10);
                readAsEveryFile(path, table, patterns);
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "");
        // The child ends with _Exit(0) and exit code 0. If the ten-second alarm fires, its signal
        // kills the child, ExitedWithCode(0) fails, and this in-process reading is not attempted.
        const PathReading r = readAsEveryFile(path, table, patterns);
        EXPECT_EQ(r.printed, missing.printed);
        EXPECT_EQ(r.settings.hasSampleTimeData, missing.settings.hasSampleTimeData);
        EXPECT_EQ(r.settings.useMorpheticPitch, missing.settings.useMorpheticPitch);
        EXPECT_EQ(r.settings.audioFileTempo, missing.settings.audioFileTempo);
        EXPECT_EQ(r.settings.anacrusis, missing.settings.anacrusis);
        // The file name and the scale stay as given, so nothing was taken from the device, pipe or
        // folder.
        EXPECT_EQ(r.settings.notesFileName, "kept.csv");
        EXPECT_EQ(r.settings.xScale, 3.0f);
        EXPECT_TRUE(r.asTable.notes.empty());
        EXPECT_EQ(r.asTable.pieceDuration, 0.0f);
        EXPECT_EQ(describe(r.asTable.patterns), describe(missing.asTable.patterns));
        EXPECT_EQ(r.asPatterns.notes.size(), 3u);
        EXPECT_EQ(r.asPatterns.pieceDuration, missing.asPatterns.pieceDuration);
        EXPECT_TRUE(r.asPatterns.patterns.empty());
    }
}
