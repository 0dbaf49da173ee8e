// Tests of the piece description reader: reset values, key lines and their conversions,
// comments, and the first other line ending the reading; small temporary files.
// Must not include any GL header.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "pieceDescription.h"
#include "readerTempFiles.h"

namespace {

// Settings as a previous piece may have left them: none equal to a reset value.
PieceSettings previousPiece() {
    // Every field differs from what a reading resets it to, so a test can see which fields a
    // reading touched.
    PieceSettings s;
    s.hasSampleTimeData = true;
    s.useMorpheticPitch = false;
    s.audioFileTempo = 77;
    s.anacrusis = 9;
    s.notesFileName = "old.csv";
    s.patternFileName = "old.txt";
    s.soundFileName = "old.wav";
    s.xScale = 2;
    s.yScale = 3;
    s.yPosition = 4;
    return s;
}

// previousPiece() after a reading that met no key.
PieceSettings resetOnly() {
    // A reading that finds no key still resets these four fields, while file names and view scales
    // keep the previous piece's values.
    PieceSettings s = previousPiece();
    s.hasSampleTimeData = false;
    s.useMorpheticPitch = true;
    s.audioFileTempo = 190;
    s.anacrusis = 1.5f;
    return s;
}

// Each mismatch is reported with the case's name, so a failing field can be traced to its case.
void expectSettings(const PieceSettings& actual, const PieceSettings& expected, const std::string& what) {
    EXPECT_EQ(actual.hasSampleTimeData, expected.hasSampleTimeData) << what;
    EXPECT_EQ(actual.useMorpheticPitch, expected.useMorpheticPitch) << what;
    EXPECT_EQ(actual.audioFileTempo, expected.audioFileTempo) << what;
    EXPECT_EQ(actual.anacrusis, expected.anacrusis) << what;
    EXPECT_EQ(actual.notesFileName, expected.notesFileName) << what;
    EXPECT_EQ(actual.patternFileName, expected.patternFileName) << what;
    EXPECT_EQ(actual.soundFileName, expected.soundFileName) << what;
    EXPECT_EQ(actual.xScale, expected.xScale) << what;
    EXPECT_EQ(actual.yScale, expected.yScale) << what;
    EXPECT_EQ(actual.yPosition, expected.yPosition) << what;
}

// Builds an expected value as the reset result plus the changes a case's key lines should make.
template <class Change>
PieceSettings resetAnd(Change change) {
    PieceSettings s = resetOnly();
    change(s);
    return s;
}

}  // namespace

TEST(DescriptionReaderTest, keyLinesCommentsAndTheEndOfReading) {
    struct Case {
        const char* what;
        std::string text;
        PieceSettings expected;
    };
    // The literal is split after "\0" so the 5 is not read into an octal escape; sizeof minus 1
    // drops only the final terminator and keeps the inner NULs.
    const char withNul[] = "CSV_FILE_IN_FOLDER:a.csv\0junk\nAUDIO_FILE_TEMPO:1\0" "5\n";
    const Case cases[] = {
        {"only the note table", "CSV_FILE_IN_FOLDER:a.csv",
         resetAnd([](PieceSettings& s) { s.notesFileName = "a.csv"; })},
        {"every key",
         "HAS_SAMPLE_TIME_DATA:1\nUSE_MORPHETIC_PITCH_FOR_PATTERNS:0\nAUDIO_FILE_TEMPO:84\n"
         "ANACRUSIS_VALUE:0\nCSV_FILE_IN_FOLDER:n.csv\nPATTERN_FILE_IN_FOLDER:p.txt\n"
         "SOUND_FILE_IN_FOLDER:s.wav\nVISUALIZATION_X_SCALE_FACTOR:1.5\n"
         "VISUALIZATION_Y_SCALE_FACTOR:0.5\nVISUALIZATION_Y_POSITION:-1000\n",
         [] {
             // With every key present no reset value survives, so the expectation is built from a
             // fresh PieceSettings.
             PieceSettings s;
             s.hasSampleTimeData = true;
             s.useMorpheticPitch = false;
             s.audioFileTempo = 84;
             s.anacrusis = 0;
             s.notesFileName = "n.csv";
             s.patternFileName = "p.txt";
             s.soundFileName = "s.wav";
             s.xScale = 1.5f;
             s.yScale = 0.5f;
             s.yPosition = -1000;
             return s;
         }()},
        {"blank after the colon", "AUDIO_FILE_TEMPO: 120\nCSV_FILE_IN_FOLDER: a.csv \n",
         resetAnd([](PieceSettings& s) {
             // Numbers skip blanks after the colon, while names keep them, trailing blank
             // included.
             s.audioFileTempo = 120;
             s.notesFileName = " a.csv ";
         })},
        {"decimal comma and trailing text", "ANACRUSIS_VALUE:1,5\nAUDIO_FILE_TEMPO:96bpm\n",
         resetAnd([](PieceSettings& s) {
             // Numbers are read up to the first character that cannot continue them: "1,5" gives 1
             // and "96bpm" gives 96.
             s.anacrusis = 1;
             s.audioFileTempo = 96;
         })},
        {"flag 2", "HAS_SAMPLE_TIME_DATA:2", resetAnd([](PieceSettings& s) { s.hasSampleTimeData = true; })},
        {"flags 0 and -1",
         "HAS_SAMPLE_TIME_DATA:0\nUSE_MORPHETIC_PITCH_FOR_PATTERNS:-1\n", resetAnd([](PieceSettings& s) {
             // A flag is set only by a positive number: 2 gives true, while 0, -1, a word and an
             // empty value all give false.
             s.useMorpheticPitch = false;
         })},
        {"flag word", "USE_MORPHETIC_PITCH_FOR_PATTERNS:yes", resetAnd([](PieceSettings& s) {
             s.useMorpheticPitch = false;
         })},
        {"flag empty", "USE_MORPHETIC_PITCH_FOR_PATTERNS:", resetAnd([](PieceSettings& s) {
             s.useMorpheticPitch = false;
         })},
        {"keys with nothing after them", "AUDIO_FILE_TEMPO:\nSOUND_FILE_IN_FOLDER:\n",
         resetAnd([](PieceSettings& s) {
             // A key with nothing after it stores 0 or an empty name rather than leaving the reset
             // or previous value.
             s.audioFileTempo = 0;
             s.soundFileName = "";
         })},
        {"comments anywhere", "# a piece\nCSV_FILE_IN_FOLDER:a.csv\n#\nAUDIO_FILE_TEMPO:60",
         resetAnd([](PieceSettings& s) {
             // Lines starting with # are skipped wherever they stand, without ending the reading.
             s.notesFileName = "a.csv";
             s.audioFileTempo = 60;
         })},
        {"indented comment ends the reading", "  # note\nCSV_FILE_IN_FOLDER:a.csv", resetOnly()},
        {"UTF-8 signature", "\xEF\xBB\xBF" "CSV_FILE_IN_FOLDER:a.csv\n", resetOnly()},
        {"CR LF line ends", "CSV_FILE_IN_FOLDER:a.csv\r\nSOUND_FILE_IN_FOLDER:s.wav\r\n",
         resetAnd([](PieceSettings& s) {
             // A CR is dropped only directly before LF; a CR elsewhere stays in the name, as the
             // next case shows.
             s.notesFileName = "a.csv";
             s.soundFileName = "s.wav";
         })},
        {"lone CR is part of the name", "CSV_FILE_IN_FOLDER:a\r.csv\r\r\n",
         resetAnd([](PieceSettings& s) { s.notesFileName = "a\r.csv\r"; })},
        {"later key wins", "AUDIO_FILE_TEMPO:100\nAUDIO_FILE_TEMPO:110\n",
         resetAnd([](PieceSettings& s) { s.audioFileTempo = 110; })},
        {"empty line ends the reading", "AUDIO_FILE_TEMPO:100\n\nCSV_FILE_IN_FOLDER:a.csv\n",
         resetAnd([](PieceSettings& s) { s.audioFileTempo = 100; })},
        {"lower-case key ends the reading", "audio_file_tempo:100\nCSV_FILE_IN_FOLDER:a.csv\n", resetOnly()},
        {"key without colon", "AUDIO_FILE_TEMPO 100\nCSV_FILE_IN_FOLDER:a.csv\n", resetOnly()},
        {"blank before key", " AUDIO_FILE_TEMPO:100\n", resetOnly()},
        {"empty file", "", resetOnly()},
        {"NUL ends a value", std::string(withNul, sizeof withNul - 1),
         resetAnd([](PieceSettings& s) {
             // A NUL cuts the value short: "a.csv" then junk gives "a.csv", and "1" then 5 gives
             // 1.
             s.notesFileName = "a.csv";
             s.audioFileTempo = 1;
         })},
    };
    // One temporary folder serves all cases, the same file name being rewritten for each.
    ReaderTempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.write("piece.txt", c.text);
        // Starting every case from the previous piece shows which fields the reading changed.
        PieceSettings settings = previousPiece();
        readPieceDescriptionFile(path.c_str(), settings);
        expectSettings(settings, c.expected, c.what);
    }
}

TEST(DescriptionReaderTest, hugeNumbersAndNanAreStoredWithoutFault) {
    ReaderTempDir dir;
    const std::string path = dir.write(
        "piece.txt", "AUDIO_FILE_TEMPO:1e999\nHAS_SAMPLE_TIME_DATA:99999999999999\nANACRUSIS_VALUE:nan\n"
                     "VISUALIZATION_Y_POSITION:-1e39\nUSE_MORPHETIC_PITCH_FOR_PATTERNS:-99999999999999\n");
    PieceSettings settings;
    readPieceDescriptionFile(path.c_str(), settings);
    // 1e999 and -1e39 lie beyond float range and are stored as positive and negative HUGE_VALF,
    // nan is stored as NaN, and the 14-digit flags keep their sign's meaning.
    EXPECT_EQ(settings.audioFileTempo, HUGE_VALF);
    EXPECT_TRUE(settings.hasSampleTimeData);
    EXPECT_TRUE(std::isnan(settings.anacrusis));
    EXPECT_EQ(settings.yPosition, -HUGE_VALF);
    EXPECT_FALSE(settings.useMorpheticPitch);
}

TEST(DescriptionReaderTest, unreadablePathsChangeOnlyTheResetValues) {
    ReaderTempDir dir;
    const std::string missing = dir.path("missing.txt");
    // An empty name gives the temporary folder itself, a path that exists but is not a readable
    // file.
    const std::string folder = dir.path("");
    for (const char* path : {missing.c_str(), folder.c_str(), static_cast<const char*>(nullptr)}) {
        PieceSettings settings = previousPiece();
        readPieceDescriptionFile(path, settings);
        // Even when nothing can be read, the four reset fields change and every other field keeps
        // its previous value.
        expectSettings(settings, resetOnly(), path ? path : "null path");
    }
}

// Under a comma-decimal locale "0.5" and "1.25" must still read as point decimals; the test is
// skipped when that locale is not installed.
TEST(DescriptionReaderTest, commaDecimalLocaleReadsPointDecimals) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    ReaderTempDir dir;
    const std::string path = dir.write("piece.txt", "ANACRUSIS_VALUE:0.5\nVISUALIZATION_X_SCALE_FACTOR:1.25\n");
    PieceSettings settings;
    readPieceDescriptionFile(path.c_str(), settings);
    // The locale is put back before the expectations, so the rest of the test program runs under
    // the previous locale.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(settings.anacrusis, 0.5f);
    EXPECT_EQ(settings.xScale, 1.25f);
}
