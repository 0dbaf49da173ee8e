// The reader of the note table (one note per comma-separated line) and the whole
// reading of a piece's notes and patterns.
// Pure logic: must not include any GL, GLUT, OpenAL or GTK header.
#include "noteTable.h"

#include <cstdint>
#include <cstring>
#include <iostream>
#include <string_view>

#include <sys/mman.h>

#include "noteOrder.h"
#include "numberReading.h"
#include "patternFile.h"

namespace {

// Columns read with the integer or float read keep their value from the line before
// when their text is empty or blank.
struct CarriedColumns {
    int midiPitch = 0;
    int morpheticPitch = 0;
    float durationBeats = 0;
    float startSeconds = 0;
    float endSeconds = 0;
};

std::size_t countLineFeeds(std::string_view bytes) {
    std::size_t count = 0;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
        ++count;
        ++p;
    }
    return count;
}

// Asks for huge pages under the unused capacity of a large list: faulting in fresh small
// pages costs more than reading the table, and lookups then miss the TLB less.
void adviseHugePages(std::vector<Note>& notes) {
    constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(notes.data() + notes.size());
    const auto end = reinterpret_cast<std::uintptr_t>(notes.data() + notes.capacity());
    const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = end & ~(hugePage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace

float readNoteTable(const std::string& path, bool hasSampleTimeData, float audioFileTempo,
                    float anacrusis, std::vector<Note>& notes) {
    float pieceDuration = 0;
    const FileBytes file(path);
    if (!file.isOpen()) return pieceDuration;
    const std::string_view bytes = file.bytes();
    notes.reserve(notes.size() + countLineFeeds(bytes) + 1);
    adviseHugePages(notes);
    CarriedColumns carried;
    LineSplitter lines(bytes);
    std::string_view line;
    while (lines.next(line)) {
        ColumnCursor columns(line);
        Note note;
        note.onsetBeats = static_cast<float>(cAtof(columns.next()));
        streamReadInt(columns.next(), carried.midiPitch);
        streamReadInt(columns.next(), carried.morpheticPitch);
        streamReadFloat(columns.next(), carried.durationBeats);
        columns.next();  // the voice column: read by the format, never used
        note.midiPitch = carried.midiPitch;
        note.morpheticPitch = carried.morpheticPitch;
        note.durationBeats = carried.durationBeats;
        double end = 0;
        if (hasSampleTimeData) {
            streamReadFloat(columns.next(), carried.startSeconds);
            streamReadFloat(columns.next(), carried.endSeconds);
            note.startSeconds = carried.startSeconds;
            note.endSeconds = carried.endSeconds;
            note.durationSeconds = note.endSeconds - note.startSeconds;
            end = note.endSeconds;
        } else {
            const double shiftedOnset = static_cast<double>(note.onsetBeats) + static_cast<double>(anacrusis);
            const double start = (shiftedOnset * 60) / static_cast<double>(audioFileTempo);
            end = ((shiftedOnset + static_cast<double>(note.durationBeats)) * 60) /
                  static_cast<double>(audioFileTempo);
            note.startSeconds = static_cast<float>(start);
            note.endSeconds = static_cast<float>(end);
            note.durationSeconds = static_cast<float>(end - start);
        }
        note.voice = 1;
        notes.push_back(note);
        if (end > pieceDuration) pieceDuration = note.endSeconds;
    }
    return pieceDuration;
}

void readNotesAndPatternsInto(const std::string& notesPath, const std::string& patternPath,
                              const PieceSettings& settings, std::vector<Note>& notes,
                              PatternList& patterns, float& pieceDuration) {
    pieceDuration = readNoteTable(notesPath, settings.hasSampleTimeData, settings.audioFileTempo,
                                  settings.anacrusis, notes);
    std::cout << "size of notes: " << notes.size() << std::endl;
    if (!notes.empty()) sortNotes(notes);
    readPatternFile(patternPath, notes, settings.useMorpheticPitch, patterns);
}
