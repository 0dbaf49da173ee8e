// Dense pieces as records, ready for the occurrence relations: pieces where most occurrences
// contain most others, in the shapes that make the relations costly. For the benchmarks and the
// tests. Pure logic: must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "records.h"

struct RecordPiece {
    std::vector<Note> notes;
    PatternList patterns;
};

using OccurrenceNotes = std::vector<int>;

// noteCount notes a quarter second apart, each half a second long.
inline std::vector<Note> quarterSecondNotes(int noteCount) {
    std::vector<Note> notes;
    for (int i = 0; i < noteCount; ++i) {
        Note n;
        n.startSeconds = static_cast<float>(i) * 0.25f;
        n.endSeconds = n.startSeconds + 0.5f;
        n.durationSeconds = 0.5f;
        notes.push_back(n);
    }
    return notes;
}

// The notes above and one pattern per entry of `patterns` (numbered 1, 2, ...), each with the
// given note indices per occurrence.
inline RecordPiece pieceOf(int noteCount, const std::vector<std::vector<OccurrenceNotes>>& patterns) {
    RecordPiece piece;
    piece.notes = quarterSecondNotes(noteCount);
    for (const auto& occurrences : patterns) {
        piece.patterns.push_back(std::make_unique<Pattern>());
        Pattern& pattern = *piece.patterns.back();
        pattern.patternId = static_cast<int>(piece.patterns.size());
        for (const OccurrenceNotes& indices : occurrences) {
            auto* o = new Occurrence;
            o->patternId = pattern.patternId;
            o->noteIndices = indices;
            pattern.occurrences.push_back(o);
        }
    }
    return piece;
}

// patternCount patterns of occurrencesPerPattern occurrences, every one on the same four notes:
// each occurrence contains every occurrence of every other pattern.
inline RecordPiece sameNotesPiece(int patternCount, int occurrencesPerPattern) {
    const std::vector<OccurrenceNotes> occurrences(static_cast<std::size_t>(occurrencesPerPattern), {0, 1, 2, 3});
    return pieceOf(4, std::vector<std::vector<OccurrenceNotes>>(static_cast<std::size_t>(patternCount), occurrences));
}

// The notes of the k-th of `count` nested occurrences: a shared core of 40 notes, one note k + 1
// places before it and one k + 1 places after it. Each lies in every wider one (40 of its 42
// notes are shared); only the next wider one is immediate. The piece has 2 count + 40 notes.
inline OccurrenceNotes nestedNotes(int count, int k) {
    OccurrenceNotes indices{count - 1 - k, count + 40 + k};
    for (int i = count; i < count + 40; ++i) indices.push_back(i);
    return indices;
}

// count one-occurrence patterns, the nested occurrences above.
inline RecordPiece nestedPiece(int count) {
    std::vector<std::vector<OccurrenceNotes>> patterns;
    for (int k = 0; k < count; ++k) patterns.push_back({nestedNotes(count, k)});
    return pieceOf(2 * count + 40, patterns);
}

// Three patterns of count occurrences each: a run of 20 notes; 50 notes around it; the same 50
// but two inside the run. Each of the first lies in every one of the second (only), which
// contain and lie in every one of the third: every container of every occurrence is immediate.
inline RecordPiece layeredPiece(int count) {
    OccurrenceNotes run, around, aroundWithGap;
    for (int i = 20; i < 40; ++i) run.push_back(i);
    for (int i = 0; i < 50; ++i) around.push_back(i);
    for (int i = 0; i < 50; ++i) {
        if (i != 25 && i != 26) aroundWithGap.push_back(i);
    }
    const auto copies = [count](const OccurrenceNotes& indices) {
        return std::vector<OccurrenceNotes>(static_cast<std::size_t>(count), indices);
    };
    return pieceOf(50, {copies(run), copies(around), copies(aroundWithGap)});
}
