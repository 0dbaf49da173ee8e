// libFuzzer target: any bytes as a piece description file, read into piece settings and
// checked against a plain reading built on the C library's own conversions.
// Test-only code; must not include any GL, GLUT, OpenAL or GTK header.
#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzzLines.h"
#include "fuzzSupport.h"
#include "pieceDescription.h"

namespace {

// Made once with newlocale and kept for the whole process, so numberOf always reads '.' as the
// decimal point, whatever the global locale is.
locale_t cLocale() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

// Set only when the leading integer is positive: "1" and "2x" give true, while "0", "-1", "" and
// "abc" give false, because strtoll returns 0 when it reads no digits.
bool flagOf(const std::string& value) {
    return std::strtoll(value.c_str(), nullptr, 10) > 0;
}

// strtod_l gives 0 for text with no number and accepts "inf" and "nan"; narrowing to float turns a
// value like 1e40 into infinity.
float numberOf(const std::string& value) {
    return static_cast<float>(strtod_l(value.c_str(), nullptr, cLocale()));
}

// The description read line by line with strtoll / strtod_l and C-string names.
void plainReading(std::string_view text, PieceSettings& s) {
    // Only these four fields are reset before the lines are read; the file names and the three
    // visualization values keep whatever the settings held unless a key sets them.
    s.hasSampleTimeData = false;
    s.useMorpheticPitch = true;
    s.audioFileTempo = 190;
    s.anacrusis = 1.5f;
    for (std::string_view line : fuzz::splitLines(text)) {
        // An empty line ends the reading, and so does an unknown key at the final else, so no key
        // after it takes effect; lines starting with '#' are skipped.
        if (line.empty()) return;
        if (line[0] == '#') continue;
        // A key matches only at the very start of the line, with the exact case and no spaces
        // before it; everything after the colon is the value.
        auto value = [&line](std::string_view key, std::string& out) {
            if (line.substr(0, key.size()) != key) return false;
            // Going through c_str cuts the value at its first NUL byte, so a value holding "a", a
            // zero byte and then "b" becomes just "a".
            out = std::string(line.substr(key.size())).c_str();
            return true;
        };
        std::string v;
        // Keys are tried in this order, and the first prefix that matches takes the line.
        if (value("HAS_SAMPLE_TIME_DATA:", v)) s.hasSampleTimeData = flagOf(v);
        else if (value("USE_MORPHETIC_PITCH_FOR_PATTERNS:", v)) s.useMorpheticPitch = flagOf(v);
        else if (value("AUDIO_FILE_TEMPO:", v)) s.audioFileTempo = numberOf(v);
        else if (value("ANACRUSIS_VALUE:", v)) s.anacrusis = numberOf(v);
        else if (value("CSV_FILE_IN_FOLDER:", v)) s.notesFileName = v;
        else if (value("PATTERN_FILE_IN_FOLDER:", v)) s.patternFileName = v;
        else if (value("SOUND_FILE_IN_FOLDER:", v)) s.soundFileName = v;
        else if (value("VISUALIZATION_X_SCALE_FACTOR:", v)) s.xScale = numberOf(v);
        else if (value("VISUALIZATION_Y_SCALE_FACTOR:", v)) s.yScale = numberOf(v);
        else if (value("VISUALIZATION_Y_POSITION:", v)) s.yPosition = numberOf(v);
        else return;
    }
}

// Any NaN equals any other NaN; all other values are compared bit by bit, so 0.0 and -0.0 differ
// here although == would call them equal.
bool sameFloat(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// Settings left by a previous piece, unlike the reset values, so that what is kept shows.
PieceSettings previousPiece() {
    PieceSettings s;
    s.hasSampleTimeData = true;
    s.useMorpheticPitch = false;
    s.audioFileTempo = 60;
    s.anacrusis = -2;
    s.notesFileName = "previous.csv";
    s.patternFileName = "previous-patterns.txt";
    s.soundFileName = "previous.wav";
    s.xScale = 3;
    s.yScale = 4;
    s.yPosition = -500;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz::writeScratchFile("description.txt", data, size);
    // Both sides start from the same previous piece, so fields the file never reaches must match,
    // and any field one reader keeps but the other resets shows up as a difference.
    PieceSettings read = previousPiece();
    readPieceDescriptionFile(path.c_str(), read);
    PieceSettings expected = previousPiece();
    plainReading(fuzz::asText(data, size), expected);

    FUZZ_CHECK(read.hasSampleTimeData == expected.hasSampleTimeData);
    FUZZ_CHECK(read.useMorpheticPitch == expected.useMorpheticPitch);
    FUZZ_CHECK(sameFloat(read.audioFileTempo, expected.audioFileTempo));
    FUZZ_CHECK(sameFloat(read.anacrusis, expected.anacrusis));
    FUZZ_CHECK(read.notesFileName == expected.notesFileName);
    FUZZ_CHECK(read.patternFileName == expected.patternFileName);
    FUZZ_CHECK(read.soundFileName == expected.soundFileName);
    FUZZ_CHECK(sameFloat(read.xScale, expected.xScale));
    FUZZ_CHECK(sameFloat(read.yScale, expected.yScale));
    FUZZ_CHECK(sameFloat(read.yPosition, expected.yPosition));
    return 0;
}
