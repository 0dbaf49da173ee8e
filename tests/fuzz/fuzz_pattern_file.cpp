// libFuzzer target: any bytes as a pattern file, looked up in a small fixed note list by MIDI
// and by morphetic pitch; checks the pattern and occurrence counts against a plain keyword
// count, the occurrences' pattern numbers and that every note index names a note.
// Test-only code; must not include any GL, GLUT, OpenAL or GTK header.
#include <string>
#include <vector>

#include "fuzzLines.h"
#include "fuzzSupport.h"
#include "noteOrder.h"
#include "patternFile.h"

namespace {

// Two voices' worth of notes over six beats: unisons, an enharmonic pair, onsets within one
// hundredth of each other and a negative onset.
std::vector<Note> fixedNotes() {
    struct Row {
        float onset;
        int midi, morphetic;
        float duration;
    };
    const Row rows[] = {{0, 60, 35, 1},  {0, 64, 37, 1},     {1, 62, 36, 0.5f}, {1, 62, 36, 0.5f},
                        {1.5f, 61, 36, 0.5f}, {1.5f, 61, 35, 0.5f}, {2, 65, 38, 2},  {2.004f, 67, 39, 1},
                        {2.009f, 60, 35, 1}, {3, 0, 0, 0},    {-0.25f, 59, 34, 0.25f}, {4.75f, 72, 42, 1.25f},
                        {7, 45, 27, 1},   {7.5f, 7, 7, 1}};
    std::vector<Note> notes;
    for (const Row& r : rows) {
        Note n;
        n.onsetBeats = r.onset;
        n.midiPitch = r.midi;
        n.morpheticPitch = r.morphetic;
        n.durationBeats = r.duration;
        n.startSeconds = r.onset;
        n.endSeconds = r.onset + r.duration;
        n.durationSeconds = r.duration;
        notes.push_back(n);
    }
    sortNotes(notes);
    return notes;
}

bool contains(std::string_view line, std::string_view keyword) {
    return line.find(keyword) != std::string_view::npos;
}

struct Counts {
    std::size_t patterns = 0, occurrences = 0, noteLines = 0;
};

// Counts pattern lines, occurrence lines that have a pattern and note lines after an occurrence.
Counts countLines(std::string_view text) {
    Counts c;
    for (std::string_view line : fuzz::splitLines(text)) {
        if (contains(line, "pattern")) ++c.patterns;
        else if (contains(line, "exactness = ") || contains(line, "name = ") || contains(line, "rating = ")) continue;
        else if (contains(line, "occurrence")) c.occurrences += c.patterns > 0 ? 1 : 0;
        else c.noteLines += c.occurrences > 0 ? 1 : 0;
    }
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<Note> notes = fixedNotes();
    std::string path = fuzz::writeScratchFile("patterns.txt", data, size);
    const Counts expected = countLines(fuzz::asText(data, size));
    for (bool byMorphetic : {false, true}) {
        PatternList patterns;
        readPatternFile(path, notes, byMorphetic, patterns);
        FUZZ_CHECK(patterns.size() == expected.patterns);
        std::size_t occurrences = 0, indices = 0;
        for (const auto& p : patterns) {
            FUZZ_CHECK(p != nullptr && p->visible);
            for (const Occurrence* o : p->occurrences) {
                FUZZ_CHECK(o != nullptr && o->patternId == p->patternId);
                for (int i : o->noteIndices) FUZZ_CHECK(i >= 0 && static_cast<std::size_t>(i) < notes.size());
                indices += o->noteIndices.size();
            }
            occurrences += p->occurrences.size();
        }
        FUZZ_CHECK(occurrences == expected.occurrences);
        FUZZ_CHECK(indices <= expected.noteLines);
    }
    return 0;
}
