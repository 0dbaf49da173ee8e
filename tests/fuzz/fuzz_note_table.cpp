// libFuzzer target: any bytes as a note table, read with and without times in seconds (and with
// a tempo of 0), then sorted into the note order; checks the note count, the piece duration,
// the order and that every note finds itself by MIDI pitch.
// Test-only code; must not include any GL, GLUT, OpenAL or GTK header.
#include <cmath>
#include <string>
#include <vector>

#include "fuzzLines.h"
#include "fuzzSupport.h"
#include "noteOrder.h"
#include "noteTable.h"

namespace {

struct Reading {
    bool hasSampleTimeData;
    float tempo;
    float anacrusis;
};

const Reading readings[] = {{false, 190, 1.5f}, {true, 190, 1.5f}, {false, 0, 0}};

void checkSortedAndFound(const std::vector<Note>& notes) {
    for (std::size_t i = 1; i < notes.size(); ++i) FUZZ_CHECK(compareNotes(notes[i], notes[i - 1]) >= 0);
    for (const Note& note : notes) {
        Note key;
        key.onsetBeats = note.onsetBeats;
        key.midiPitch = key.morpheticPitch = note.midiPitch;
        key.voice = 1;
        int found = findNote(notes, key, false);
        FUZZ_CHECK(found >= 0 && static_cast<std::size_t>(found) < notes.size());
        FUZZ_CHECK(compareNotes(notes[found], note) == 0);
        int byMorphetic = findNote(notes, key, true);
        FUZZ_CHECK(byMorphetic >= -1 && byMorphetic < static_cast<int>(notes.size()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz::writeScratchFile("notes.csv", data, size);
    const std::size_t lineCount = fuzz::splitLines(fuzz::asText(data, size)).size();
    for (const Reading& r : readings) {
        std::vector<Note> notes;
        float pieceDuration = readNoteTable(path, r.hasSampleTimeData, r.tempo, r.anacrusis, notes);
        FUZZ_CHECK(notes.size() == lineCount);
        FUZZ_CHECK(pieceDuration >= 0);
        for (const Note& note : notes) {
            FUZZ_CHECK(note.voice == 1);
            FUZZ_CHECK(!(note.endSeconds > pieceDuration));
        }
        sortNotes(notes);
        FUZZ_CHECK(notes.size() == lineCount);
        checkSortedAndFound(notes);
    }
    return 0;
}
