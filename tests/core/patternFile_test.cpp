// Tests of the pattern file reader: keyword tests in their order, values cut after the
// keyword's length, the current pattern and occurrence, and note lines matched to notes.
// Must not include any GL header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "patternFile.h"
#include "readerTempFiles.h"

namespace {

// Only the onset and the two pitches are set, because those are the only fields the reader matches
// note lines against.
Note makeNote(float onset, int midi, int morphetic) {
    Note note;
    note.onsetBeats = onset;
    note.midiPitch = midi;
    note.morpheticPitch = morphetic;
    return note;
}

// Sorted notes: onset 0 with pitches 0 (as from a header line), then a few at 1, 7 and 7.5.
const std::vector<Note>& pieceNotes() {
    // The notes at onset 7 separate the two pitch settings: the line "7,60" finds index 4 by MIDI
    // pitch, and "7,40" finds the same index by morphetic pitch (40).
    static const std::vector<Note> notes = {makeNote(0, 0, 0), makeNote(1, 60, 35), makeNote(1, 64, 37),
                                            makeNote(7, 45, 27), makeNote(7, 60, 40), makeNote(7.5f, 7, 4)};
    return notes;
}

// Each call writes into a fresh temporary directory and reads into an empty list, so no state
// carries over between cases.
PatternList readPatterns(const std::string& text, bool useMorpheticPitch = false) {
    ReaderTempDir dir;
    PatternList patterns;
    readPatternFile(dir.write("patterns.txt", text), pieceNotes(), useMorpheticPitch, patterns);
    return patterns;
}

// One line per pattern: "id name: [occurrence id exactness: indices] ...".
std::string describe(const PatternList& patterns) {
    std::string out;
    for (const auto& pattern : patterns) {
        out += std::to_string(pattern->patternId) + " " + pattern->name + ":";
        for (const Occurrence* o : pattern->occurrences) {
            out += " [" + std::to_string(o->occurrenceId) + " p" + std::to_string(o->patternId);
            // Cases that never set exactness expect no "x" part, so an occurrence starts with
            // exactness 1.
            if (o->exactness != 1.0f) out += " x" + std::to_string(o->exactness);
            out += ":";
            for (int index : o->noteIndices) out += " " + std::to_string(index);
            out += "]";
        }
        out += "\n";
    }
    return out;
}

}  // namespace

TEST(PatternFileTest, keywordLinesAndTheirValues) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // The order of keyword tests shows in these cases: "pattern" is tested before "occurrence" and
    // "name", and the test is case-sensitive. The value is read from the character at the
    // keyword's length, not from after the keyword. For example, in "1234567 42 pattern" reading
    // starts at offset 7 and gives 42. In "abcpattern77" it starts at "ern77" and gives 0.
    const Case cases[] = {
        {"numbers after keywords", "pattern1\noccurrence12\npattern 3\n", "1 : [12 p1:]\n3 :\n"},
        {"two blanks before pattern3", "  pattern3\n", "0 :\n"},
        {"name lines, the last one wins", "pattern1\nname = first theme\nname = second theme\n",
         "1 second theme:\n"},
        {"occurrence of pattern 2 is a pattern line", "pattern1\noccurrence of pattern 2\n", "1 :\n0 :\n"},
        {"name = pattern A is a pattern line", "pattern1\nname = x\nname = pattern A\n", "1 x:\n0 :\n"},
        {"exactness and rating", "pattern1\noccurrence1\nexactness = 0.75\nrating = 5\n",
         "1 : [1 p1 x0.750000:]\n"},
        {"capital Pattern2 is a note line (onset 0, pitch 0)", "pattern1\noccurrence1\nPattern2\n",
         "1 : [1 p1: 0]\n"},
        {"keyword anywhere, value cut by length", "1234567 42 pattern\n0123456789 7 occurrence\nabcpattern77\n",
         "42 : [7 p42:]\n0 :\n"},
        {"name keeps blanks and text verbatim", "pattern1\nname =  A b \r\n", "1  A b :\n"},
        {"pattern line keeps the current occurrence",
         "pattern1\noccurrence1\n1,60\npattern2\n7,45\noccurrence2\n1,64\n",
         "1 : [1 p1: 1 3]\n2 : [2 p2: 2]\n"},
        {"occurrence takes the current pattern's id", "pattern9\noccurrence3\noccurrence3\n",
         "9 : [3 p9:] [3 p9:]\n"},
        {"same numbers make separate patterns", "pattern1\npattern1\n", "1 :\n1 :\n"},
    };
    // The label after << names the failing case in the test output.
    for (const Case& c : cases) EXPECT_EQ(describe(readPatterns(c.text)), c.expected) << c.what;
}

// A line is dropped when it has no record to act on: a name before any pattern, an occurrence or
// exactness before any pattern, or a note before any occurrence. Here exactness 0.25 and "1,64"
// come after pattern1 but before occurrence2, so both are lost.
TEST(PatternFileTest, linesWithNoRecordToActOnAreSkipped) {
    const std::string text =
        "name = early\noccurrence4\nexactness = 0.5\n1,60\n"  // before any pattern or occurrence
        "pattern1\nexactness = 0.25\n1,64\noccurrence2\n1,60\n";
    EXPECT_EQ(describe(readPatterns(text)), "1 : [2 p1: 1]\n");
}

TEST(PatternFileTest, noteLinesMatchOnsetAndPitch) {
    struct Case {
        const char* what;
        std::string noteLines;
        bool useMorpheticPitch;
        std::string indices;
    };
    // An empty line or a blank pitch reads as onset 0, pitch 0, which is the header note at index
    // 0. A line that matches no note adds nothing. The hex form "0x1p0" and the exponent form
    // "1e0" both read as onset 1.
    const Case cases[] = {
        {"real-data form", "7.00000, 45.00000\n", false, " 3"},
        {"one column gives the pitch too", "7.5\n", false, " 5"},
        {"a third number changes nothing", "1,60,99\n", false, " 1"},
        {"empty line finds onset 0 pitch 0", "\n", false, " 0"},
        {"blank pitch gives 0", "0,  \n", false, " 0"},
        {"twice in one occurrence", "1,64\n1,64\n", false, " 2 2"},
        {"missing notes are dropped", "2,60\n1,61\n", false, ""},
        {"MIDI pitch when the setting is off", "7,60\n7,40\n", false, " 4"},
        {"morphetic pitch when it is on", "7,60\n7,40\n", true, " 4"},
        {"CR LF", "1,60\r\n1,64\r\n", false, " 1 2"},
        {"hex and exponent onsets", "0x1p0,60\n1e0,64\n", false, " 1 2"},
    };
    for (const Case& c : cases) {
        const PatternList patterns = readPatterns("pattern1\noccurrence1\n" + c.noteLines, c.useMorpheticPitch);
        EXPECT_EQ(describe(patterns), "1 : [1 p1:" + c.indices + "]\n") << c.what;
    }
}

// The reader appends to the list it is given. A missing file and an empty file name leave the
// existing entry as the only one.
TEST(PatternFileTest, appendsToPatternsAndReadsNothingFromMissingFiles) {
    ReaderTempDir dir;
    PatternList patterns;
    patterns.push_back(std::make_unique<Pattern>());
    readPatternFile(dir.path("missing.txt"), pieceNotes(), false, patterns);
    readPatternFile(dir.path(""), pieceNotes(), false, patterns);
    EXPECT_EQ(patterns.size(), 1u);
    readPatternFile(dir.write("p.txt", "pattern5\n"), pieceNotes(), false, patterns);
    ASSERT_EQ(patterns.size(), 2u);
    EXPECT_EQ(patterns[1]->patternId, 5);
    // A pattern read from a file starts visible.
    EXPECT_TRUE(patterns[1]->visible);
}

// With no piece notes, even the lines that would match index 0 elsewhere (the empty line and
// "0,0") yield no indices, while the occurrence itself is still created.
TEST(PatternFileTest, noteLinesFindNothingInAnEmptyList) {
    ReaderTempDir dir;
    PatternList patterns;
    readPatternFile(dir.write("p.txt", "pattern1\noccurrence1\n\n0,0\n"), {}, true, patterns);
    ASSERT_EQ(patterns.size(), 1u);
    ASSERT_EQ(patterns[0]->occurrences.size(), 1u);
    EXPECT_TRUE(patterns[0]->occurrences[0]->noteIndices.empty());
}
