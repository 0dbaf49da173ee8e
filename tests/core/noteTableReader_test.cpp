// Tests of the note table reader: columns and conversions, values carried from the line
// before, times in seconds, the piece duration, and the whole reading with its console
// line and sort.
// Must not include any GL header.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <locale.h>

#include "noteOrder.h"
#include "noteTable.h"
#include "readerTempFiles.h"

namespace {

struct ExpectedNote {
    float onset;
    int midi;
    int morphetic;
    float duration;
};

// Writes the text into a temporary notes.csv, reads it back with the given time settings and
// returns the notes. The piece duration is passed out only when a pointer is given.
std::vector<Note> readTable(const std::string& text, bool sampleTimes = false, float tempo = 190,
                            float anacrusis = 1.5f, float* duration = nullptr) {
    ReaderTempDir dir;
    std::vector<Note> notes;
    const float pieceDuration = readNoteTable(dir.write("notes.csv", text), sampleTimes, tempo, anacrusis, notes);
    if (duration) *duration = pieceDuration;
    return notes;
}

// The reading written out literally: getline, columns cut at commas, a stream per column.
std::vector<Note> literalReading(const std::string& text, bool sampleTimes, float tempo, float anacrusis) {
    // Onsets are parsed by strtod_l in the C locale, so a decimal point is read whatever the
    // process locale is. The locale is created once and kept for the whole run.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    std::vector<Note> notes;
    std::istringstream file(text);
    // These live outside the loop, so a column that yields nothing keeps the previous line's
    // value. The onset has no such carry, since strtod gives 0 for text with no number.
    int midi = 0, morphetic = 0, voice = 0;
    float duration = 0, start = 0, end = 0;
    for (std::string line; std::getline(file, line);) {
        // One trailing carriage return is dropped, so CR LF files read like LF files.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> columns;
        std::string column;
        std::istringstream cells(line);
        while (std::getline(cells, column, ',')) columns.push_back(column);
        // getline gives no column for an empty line and none after a final comma, so one empty
        // column is added. columns.empty() is tested first, so back() is never called on an empty
        // line.
        if (columns.empty() || line.back() == ',') columns.emplace_back();
        // A missing column repeats the line's last one: with "1,60", the morphetic and duration
        // columns both read "60".
        const auto columnText = [&](std::size_t i) { return columns[std::min(i, columns.size() - 1)]; };
        const auto readInto = [&](std::size_t i, auto& value) {
            std::istringstream in(columnText(i));
            // The classic locale keeps the decimal point. If only whitespace remains, the stream
            // sentry fails before parsing and the value is left untouched. If text is there but
            // does not parse, as with "x" or "1.5e", the value becomes 0.
            in.imbue(std::locale::classic());
            in >> value;
        };
        Note note;
        note.onsetBeats = static_cast<float>(strtod_l(columnText(0).c_str(), nullptr, cLocale));
        readInto(1, midi);
        readInto(2, morphetic);
        readInto(3, duration);
        // The voice column is read but never copied into the note, so every note keeps Note's
        // default voice.
        readInto(4, voice);
        note.midiPitch = midi;
        note.morpheticPitch = morphetic;
        note.durationBeats = duration;
        if (sampleTimes) {
            readInto(5, start);
            readInto(6, end);
            note.startSeconds = start;
            note.endSeconds = end;
            note.durationSeconds = end - start;
        } else {
            // Times are worked in double and rounded once. The start is (onset + anacrusis) × 60 /
            // tempo, and for the end the duration is added before the × 60; the seconds duration
            // is the double difference.
            const double s = ((double(note.onsetBeats) + double(anacrusis)) * 60) / double(tempo);
            const double e = (((double(note.onsetBeats) + double(anacrusis)) + double(duration)) * 60) / double(tempo);
            note.startSeconds = static_cast<float>(s);
            note.endSeconds = static_cast<float>(e);
            note.durationSeconds = static_cast<float>(e - s);
        }
        notes.push_back(note);
    }
    return notes;
}

}  // namespace

TEST(NoteTableReaderTest, agreesWithALiteralReadingOnGeneratedTables) {
    // The pieces mix numbers, signs, exponents, words, blanks, overflowing values and a NUL byte,
    // which ends c_str() early for the onset. Commas and line feeds are repeated to weight them.
    static const std::vector<std::string> pieces = {
        "0", "1", "60", "35.5", ".25", "-2", "+3", "1e2", "1.5e", "6e1", "nan", "inf", "x", " ", "\t",
        ",", ",", ",", ",", "\n", "\n", "\r\n", "\r", "1e39", "99999999999", std::string(1, '\0')};
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, 120)(random);
        for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
        // Odd rounds read time columns; even rounds derive times from beats.
        const bool sampleTimes = round % 2 == 1;
        const std::vector<Note> notes = readTable(text, sampleTimes, 190, 1.5f);
        const std::vector<Note> expected = literalReading(text, sampleTimes, 190, 1.5f);
        ASSERT_EQ(notes.size(), expected.size()) << text;
        if (!notes.empty()) {
            // memcmp compares the records bit for bit, so NaN fields match when their bits agree,
            // where == would never hold.
            ASSERT_EQ(std::memcmp(notes.data(), expected.data(), notes.size() * sizeof(Note)), 0) << text;
        }
    }
}

TEST(NoteTableReaderTest, columnsAndConversions) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<ExpectedNote> notes;
    };
    // Integer columns stop at the point, so 60.0 and 35.9 give 60 and 35. 1e2 gives 100 as an
    // onset, but 6e1 gives 6 as an int and 60 as a duration. A header line fails every column and
    // so gives all zeros. An empty line gives onset 0 and carries the other values. A single final
    // line feed adds no line, but a second one does.
    const Case cases[] = {
        {"plain line", "0,60,35,1,1", {{0, 60, 35, 1}}},
        {"60.0, 1e2 and voice 3", "1e2,60.0,35.9,2,3", {{100, 60, 35, 2}}},
        {"60.7 and 6e1", "1,60.7,6e1,6e1", {{1, 60, 6, 60}}},
        {"1.5e duration", "1,60,35,1.5e", {{1, 60, 35, 0}}},
        {"header line", "onset,midi,morph,duration,voice", {{0, 0, 0, 0}}},
        {"empty line in the middle", "1,60,35,2,1\n\n3,62,36,1,1", {{1, 60, 35, 2}, {0, 60, 35, 2}, {3, 62, 36, 1}}},
        {"empty first line", "\n1,60,35,2,1", {{0, 0, 0, 0}, {1, 60, 35, 2}}},
        {"two columns", "1,60", {{1, 60, 60, 60}}},
        {"line ending in a comma", "1,60,35,4,1\n2,62,36,", {{1, 60, 35, 4}, {2, 62, 36, 4}}},
        {"blank columns keep the line before", "1,60,35,4\n2,  , \t,\n", {{1, 60, 35, 4}, {2, 60, 35, 4}}},
        {"blank onset gives 0", "1,60,35,4\n ,61,36,5", {{1, 60, 35, 4}, {0, 61, 36, 5}}},
        {"word columns give 0", "1,60,35,4\nx,a,b,c", {{1, 60, 35, 4}, {0, 0, 0, 0}}},
        {"one final line feed", "1,60,35,1\n2,61,36,1\n", {{1, 60, 35, 1}, {2, 61, 36, 1}}},
        {"two final line feeds", "1,60,35,1\n2,61,36,1\n\n", {{1, 60, 35, 1}, {2, 61, 36, 1}, {0, 61, 36, 1}}},
        {"CR LF", "1,60,35,1\r\n2,61,36,1\r\n", {{1, 60, 35, 1}, {2, 61, 36, 1}}},
        {"real-data spacing", "1.0000000000, 64.0000000000, 62.0000000000, 0.5000000000, 1.0000000000",
         {{1, 64, 62, 0.5f}}},
        {"unsorted lines stay in file order", "3,60,35,1\n1,62,36,1\n1,62,36,1", {{3, 60, 35, 1}, {1, 62, 36, 1}, {1, 62, 36, 1}}},
    };
    for (const Case& c : cases) {
        const std::vector<Note> notes = readTable(c.text);
        ASSERT_EQ(notes.size(), c.notes.size()) << c.what;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(notes[i].onsetBeats, c.notes[i].onset) << c.what << " note " << i;
            EXPECT_EQ(notes[i].midiPitch, c.notes[i].midi) << c.what << " note " << i;
            EXPECT_EQ(notes[i].morpheticPitch, c.notes[i].morphetic) << c.what << " note " << i;
            EXPECT_EQ(notes[i].durationBeats, c.notes[i].duration) << c.what << " note " << i;
            // Every case expects voice 1, including the line whose voice column is 3.
            EXPECT_EQ(notes[i].voice, 1) << c.what << " note " << i;
        }
    }
}

TEST(NoteTableReaderTest, timesFromBeats) {
    float duration = -1;
    const std::vector<Note> notes = readTable("0,60,35,1,1", false, 190, 1.5f, &duration);
    ASSERT_EQ(notes.size(), 1u);
    // Onset 0 with anacrusis 1.5 at tempo 190 gives start 90/190, end 150/190 and duration 60/190,
    // each rounded to float from double. Subtracting the float start from the float end gives a
    // different value, as the check below shows.
    EXPECT_EQ(notes[0].startSeconds, 0.47368422f);
    EXPECT_EQ(notes[0].endSeconds, 0.78947371f);
    EXPECT_EQ(notes[0].durationSeconds, 0.31578946f);
    EXPECT_NE(notes[0].durationSeconds, notes[0].endSeconds - notes[0].startSeconds);
    // With one note, the piece duration is its end.
    EXPECT_EQ(duration, 0.78947371f);
}

TEST(NoteTableReaderTest, timesFromSampleColumns) {
    // With time columns, columns 5 and 6 are start and end, and the seconds duration is their
    // difference: 3.75 − 2.5 = 1.25.
    const std::vector<Note> notes = readTable("0,60,35,1,1.25,2.5,3.75\n1,61,36,1,4.5\n2,62,37,1,5,,\n", true);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].startSeconds, 2.5f);
    EXPECT_EQ(notes[0].endSeconds, 3.75f);
    EXPECT_EQ(notes[0].durationSeconds, 1.25f);
    // Five columns: start and end both repeat column 5.
    EXPECT_EQ(notes[1].startSeconds, 4.5f);
    EXPECT_EQ(notes[1].endSeconds, 4.5f);
    EXPECT_EQ(notes[1].durationSeconds, 0.0f);
    // Empty time columns keep the line before.
    EXPECT_EQ(notes[2].startSeconds, 4.5f);
    EXPECT_EQ(notes[2].endSeconds, 4.5f);
}

TEST(NoteTableReaderTest, pieceDurationIsTheLargestEndAboveZero) {
    struct Case {
        const char* what;
        std::string text;
        bool sampleTimes;
        float tempo;
        float expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Only ends above 0 raise the duration from 0. Ends of −2.5 × 60 / 190 and 0 leave it at 0,
    // and NaN ends are skipped. Tempo 0 gives +infinity for a positive end. With tempo 0, an onset
    // of −1.5 cancels the anacrusis and gives 0 × 60 / 0, a NaN that leaves the duration at 0.
    const Case cases[] = {
        {"ends at or below 0", "-5,60,35,1\n-1.5,60,35,0", false, 190, 0},
        {"largest end", "0,60,35,0,1,0,2\n0,60,35,0,1,0,7\n0,60,35,0,1,0,3", true, 190, 7},
        {"NaN ends never raise it", "0,60,35,0,1,0,nan\n0,60,35,0,1,0,1", true, 190, 1},
        {"tempo 0 gives infinite ends", "0,60,35,1", false, 0, inf},
        {"tempo 0 with onset and anacrusis cancelling gives NaN", "-1.5,60,35,0", false, 0, 0},
        {"empty table", "", false, 190, 0},
    };
    for (const Case& c : cases) {
        float duration = -1;
        readTable(c.text, c.sampleTimes, c.tempo, 1.5f, &duration);
        EXPECT_EQ(duration, c.expected) << c.what;
    }
    const std::vector<Note> nanNote = readTable("-1.5,60,35,0", false, 0, 1.5f);
    ASSERT_EQ(nanNote.size(), 1u);
    // The NaN still reaches the note's start time.
    EXPECT_TRUE(std::isnan(nanNote[0].startSeconds));
}

TEST(NoteTableReaderTest, wholeReadingPrintsSortsAndMatchesPatterns) {
    ReaderTempDir dir;
    const std::string notesPath = dir.write("notes.csv", "3,64,37,1\n1,60,35,1\n2,62,36,1\n");
    // Pattern lines are onset,pitch pairs; with useMorpheticPitch off, the pitch is matched as
    // MIDI.
    const std::string patternPath = dir.write("patterns.txt", "pattern1\noccurrence1\n1,60\n3,64\n2,62\n");
    PieceSettings settings;
    settings.useMorpheticPitch = false;
    std::vector<Note> notes;
    PatternList patterns;
    float pieceDuration = -1;
    testing::internal::CaptureStdout();
    readNotesAndPatternsInto(notesPath, patternPath, settings, notes, patterns, pieceDuration);
    // The only output is the note-count line.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "size of notes: 3\n");
    ASSERT_EQ(notes.size(), 3u);
    // The file order 3, 1, 2 is sorted by onset, so the notes are 60, 62, 64, and the piece
    // duration is the last note's end.
    EXPECT_EQ(notes[0].midiPitch, 60);
    EXPECT_EQ(notes[2].midiPitch, 64);
    EXPECT_EQ(pieceDuration, notes[2].endSeconds);
    ASSERT_EQ(patterns.size(), 1u);
    ASSERT_EQ(patterns[0]->occurrences.size(), 1u);
    // Indices follow the pattern file's line order and point into the sorted list: (1,60) gives 0,
    // (3,64) gives 2 and (2,62) gives 1.
    EXPECT_EQ(patterns[0]->occurrences[0]->noteIndices, (std::vector<int>{0, 2, 1}));
}

TEST(NoteTableReaderTest, missingTablePrintsZeroAndStillReadsThePatterns) {
    ReaderTempDir dir;
    const std::string patternPath = dir.write("patterns.txt", "pattern4\noccurrence2\n1,60\n");
    std::vector<Note> notes;
    PatternList patterns;
    float pieceDuration = -1;
    testing::internal::CaptureStdout();
    // A table path that does not exist still prints a count of 0 and gives duration 0, and the
    // pattern file is read regardless.
    readNotesAndPatternsInto(dir.path("missing.csv"), patternPath, PieceSettings(), notes, patterns, pieceDuration);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "size of notes: 0\n");
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(pieceDuration, 0.0f);
    ASSERT_EQ(patterns.size(), 1u);
    EXPECT_EQ(patterns[0]->patternId, 4);
    ASSERT_EQ(patterns[0]->occurrences.size(), 1u);
    EXPECT_TRUE(patterns[0]->occurrences[0]->noteIndices.empty());
}

TEST(NoteTableReaderTest, commaDecimalLocaleReadsTheSameTable) {
    const std::string text = "1.25,60.5,35,0.75,1,2.5,3.5\n";
    // The reading under the starting locale is taken first as the reference.
    const std::vector<Note> before = readTable(text, true);
    // The name is copied into a string because setlocale may overwrite the buffer it returns on
    // the next call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const std::vector<Note> after = readTable(text, true);
    // The locale is restored before any assertion, since a failed ASSERT returns at once and would
    // leave the comma locale set for later tests.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_EQ(after.size(), 1u);
    // Under a comma-decimal locale, the point must still be read as a decimal point in every
    // column.
    EXPECT_EQ(after[0].onsetBeats, 1.25f);
    EXPECT_EQ(after[0].durationBeats, 0.75f);
    EXPECT_EQ(after[0].startSeconds, 2.5f);
    EXPECT_EQ(after[0].endSeconds, before[0].endSeconds);
}
