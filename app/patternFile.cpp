// The reader of the pattern file: pattern, name, rating, occurrence and exactness lines,
// and note lines matched to the sorted notes.
// Pure logic: must not include any GL, GLUT, OpenAL or GTK header.
#include "patternFile.h"

#include <array>
#include <memory>
#include <string_view>

#include "noteOrder.h"
#include "numberReading.h"

namespace {

enum class LineKind { pattern, exactness, name, rating, occurrence, note };

struct Keyword {
    std::string_view text;
    LineKind kind;
};

// In the order in which they are tested.
constexpr Keyword keywords[] = {
    {"pattern", LineKind::pattern},     {"exactness = ", LineKind::exactness},
    {"name = ", LineKind::name},        {"rating = ", LineKind::rating},
    {"occurrence", LineKind::occurrence},
};

// Bytes that begin some keyword: a line holding none of them is a note line.
constexpr std::array<bool, 256> keywordStarts() {
    // Marks the first byte of each keyword at compile time, giving a 256-entry lookup by byte
    // value.
    std::array<bool, 256> starts{};
    for (const Keyword& keyword : keywords) starts[static_cast<unsigned char>(keyword.text[0])] = true;
    return starts;
}

LineKind classify(std::string_view line, std::string_view& value) {
    static constexpr std::array<bool, 256> starts = keywordStarts();
    // Cheap prefilter: a line holding no keyword-starting byte anywhere cannot contain a keyword,
    // which saves the five substring searches.
    bool mayHoldKeyword = false;
    for (const char c : line) {
        if (starts[static_cast<unsigned char>(c)]) {
            mayHoldKeyword = true;
            break;
        }
    }
    if (mayHoldKeyword) {
        // A keyword may appear anywhere in the line, and the first match in table order wins. A
        // line containing "pattern" is therefore a pattern line even if it also contains
        // "occurrence".
        for (const Keyword& keyword : keywords) {
            if (line.find(keyword.text) == std::string_view::npos) continue;
            // The value is the line minus its first keyword-length bytes. The line holds the
            // keyword, so it is at least that long and substr cannot throw.
            value = line.substr(keyword.text.size());
            return keyword.kind;
        }
    }
    value = line;
    return LineKind::note;
}

// Reads the first column as the onset in beats and the second as a pitch. The pitch fills both the
// morphetic and the MIDI fields, so findNote can match on either one as useMorpheticPitch selects.
int lookUpNoteLine(std::string_view line, const std::vector<Note>& notes, bool useMorpheticPitch) {
    ColumnCursor columns(line);
    Note key;
    key.onsetBeats = static_cast<float>(cAtof(columns.next()));
    int pitch = 0;
    streamReadInt(columns.next(), pitch);
    key.morpheticPitch = pitch;
    key.midiPitch = pitch;
    key.voice = 1;
    return findNote(notes, key, useMorpheticPitch);
}

}  // namespace

void readPatternFile(const std::string& path, const std::vector<Note>& notes,
                     bool useMorpheticPitch, PatternList& patterns) {
    const FileBytes file(path);
    if (!file.isOpen()) return;
    // Each line acts on the most recent pattern or occurrence. A new pattern line does not reset
    // currentOccurrence, so exactness and note lines before that pattern's first occurrence still
    // go to the previous occurrence.
    Pattern* currentPattern = nullptr;
    Occurrence* currentOccurrence = nullptr;
    LineSplitter lines(file.bytes());
    std::string_view line;
    while (lines.next(line)) {
        std::string_view value;
        switch (classify(line, value)) {
            case LineKind::pattern: {
                auto pattern = std::make_unique<Pattern>();
                pattern->patternId = cAtoi(value);
                currentPattern = pattern.get();
                patterns.push_back(std::move(pattern));
                break;
            }
            case LineKind::exactness:
                if (currentOccurrence) currentOccurrence->exactness = static_cast<float>(cAtof(value));
                break;
            case LineKind::name:
                if (currentPattern) currentPattern->name = std::string(value);
                break;
            case LineKind::rating:
                // Rating lines are recognised only so they are not read as note lines. Their value
                // is dropped.
                break;
            case LineKind::occurrence: {
                // An occurrence line before any pattern line is dropped.
                if (!currentPattern) break;
                auto occurrence = std::make_unique<Occurrence>();
                occurrence->occurrenceId = cAtoi(value);
                occurrence->patternId = currentPattern->patternId;
                // The pattern's list holds raw pointers that its destructor deletes. Ownership is
                // released only after push_back succeeds, so a throwing push_back still frees the
                // occurrence.
                currentPattern->occurrences.push_back(occurrence.get());
                currentOccurrence = occurrence.release();
                break;
            }
            case LineKind::note: {
                const int index = lookUpNoteLine(line, notes, useMorpheticPitch);
                // A note line that matches no note, or that comes before any occurrence, adds
                // nothing.
                if (index >= 0 && currentOccurrence) currentOccurrence->noteIndices.push_back(index);
                break;
            }
        }
    }
}
