// The reader of the piece description: comment lines, key lines, and the first other
// line (an empty one too) ends the reading.
// Pure logic: must not include any GL, GLUT, OpenAL or GTK header.
#include "pieceDescription.h"

#include <string_view>

#include "numberReading.h"

namespace {

enum class Key {
    hasSampleTimeData,
    useMorpheticPitch,
    audioFileTempo,
    anacrusis,
    notesFileName,
    patternFileName,
    soundFileName,
    xScale,
    yScale,
    yPosition,
};

struct KeyLine {
    std::string_view text;
    Key key;
};

// In the order in which they are tried.
constexpr KeyLine keyLines[] = {
    {"HAS_SAMPLE_TIME_DATA:", Key::hasSampleTimeData},
    {"USE_MORPHETIC_PITCH_FOR_PATTERNS:", Key::useMorpheticPitch},
    {"AUDIO_FILE_TEMPO:", Key::audioFileTempo},
    {"ANACRUSIS_VALUE:", Key::anacrusis},
    {"CSV_FILE_IN_FOLDER:", Key::notesFileName},
    {"PATTERN_FILE_IN_FOLDER:", Key::patternFileName},
    {"SOUND_FILE_IN_FOLDER:", Key::soundFileName},
    {"VISUALIZATION_X_SCALE_FACTOR:", Key::xScale},
    {"VISUALIZATION_Y_SCALE_FACTOR:", Key::yScale},
    {"VISUALIZATION_Y_POSITION:", Key::yPosition},
};

void applyKey(Key key, std::string_view value, PieceSettings& settings) {
    switch (key) {
        // Only a positive integer turns the flag on, so "0", negative numbers and text all give
        // false.
        case Key::hasSampleTimeData: settings.hasSampleTimeData = cAtoi(value) > 0; break;
        case Key::useMorpheticPitch: settings.useMorpheticPitch = cAtoi(value) > 0; break;
        case Key::audioFileTempo: settings.audioFileTempo = static_cast<float>(cAtof(value)); break;
        case Key::anacrusis: settings.anacrusis = static_cast<float>(cAtof(value)); break;
        case Key::notesFileName: settings.notesFileName = std::string(value); break;
        case Key::patternFileName: settings.patternFileName = std::string(value); break;
        case Key::soundFileName: settings.soundFileName = std::string(value); break;
        case Key::xScale: settings.xScale = static_cast<float>(cAtof(value)); break;
        case Key::yScale: settings.yScale = static_cast<float>(cAtof(value)); break;
        case Key::yPosition: settings.yPosition = static_cast<float>(cAtof(value)); break;
    }
}

// False when the line is no key line.
bool readKeyLine(std::string_view line, PieceSettings& settings) {
    for (const KeyLine& keyLine : keyLines) {
        // Keys must start the line, unlike the pattern file's keywords. No key is a prefix of
        // another, so the table order does not change the result.
        if (line.substr(0, keyLine.text.size()) != keyLine.text) continue;
        std::string_view value = line.substr(keyLine.text.size());
        // The value stops at the first NUL byte, if there is one. Otherwise npos keeps the whole
        // rest of the line.
        value = value.substr(0, value.find('\0'));
        applyKey(keyLine.key, value, settings);
        return true;
    }
    return false;
}

}  // namespace

void readPieceDescriptionFile(const char* path, PieceSettings& settings) {
    // Only these four are reset. File names and scales keep the caller's values when their keys
    // are absent, and a null path leaves just the reset.
    settings.hasSampleTimeData = false;
    settings.useMorpheticPitch = true;
    settings.audioFileTempo = 190;
    settings.anacrusis = 1.5f;
    if (!path) return;
    const FileBytes file(path);
    LineSplitter lines(file.bytes());
    std::string_view line;
    while (lines.next(line)) {
        // An empty line or any line that is neither a comment nor a key line stops the reading.
        // Key lines after it are ignored.
        if (line.empty()) return;
        if (line.front() == '#') continue;
        if (!readKeyLine(line, settings)) return;
    }
}
