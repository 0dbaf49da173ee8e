// Dense pieces as records, ready for the occurrence relations: pieces where most occurrences
// contain most others, in the shapes that make the relations costly, and the translation-vector
// patterns of a real note table. For the benchmarks and the tests. Pure logic: must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "noteOrder.h"
#include "noteTable.h"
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

// A piece over a four-note figure repeated `repetitions` times, with a sparse tune above it (one
// note after every second repetition, in no pattern). One pattern per run length from
// shortestRun to longestRun repetitions, with an occurrence at every whole-repetition shift that
// fits: each occurrence lies in every longer run that covers it, and every note of the figure
// lies in thousands of occurrences.
inline RecordPiece repeatedFigurePiece(int repetitions, int shortestRun, int longestRun) {
    std::vector<int> figureNote;  // the note index of each note of the figure, in order
    int noteCount = 0;
    for (int r = 0; r < repetitions; ++r) {
        for (int i = 0; i < 4; ++i) figureNote.push_back(noteCount++);
        if (r % 2 == 1) ++noteCount;  // a tune note
    }
    std::vector<std::vector<OccurrenceNotes>> patterns;
    for (int run = longestRun; run >= shortestRun; --run) {
        std::vector<OccurrenceNotes> occurrences;
        for (int shift = 0; shift + run <= repetitions; ++shift) {
            OccurrenceNotes indices;
            for (int i = 4 * shift; i < 4 * (shift + run); ++i) indices.push_back(figureNote[static_cast<std::size_t>(i)]);
            occurrences.push_back(indices);
        }
        patterns.push_back(occurrences);
    }
    return pieceOf(noteCount, patterns);
}

// The nested occurrences above, each in a pattern of its own, each pattern with `loners`
// one-note occurrences after the nested ones, on notes of their own: every occurrence lies in
// every wider one, and the rows of containers are sparse among the occurrences.
inline RecordPiece sparseChainPiece(int count, int loners) {
    const int chainNotes = 2 * count + 40;
    std::vector<std::vector<OccurrenceNotes>> patterns;
    for (int k = 0; k < count; ++k) {
        std::vector<OccurrenceNotes> occurrences{nestedNotes(count, k)};
        for (int i = 0; i < loners; ++i) occurrences.push_back({chainNotes + k * loners + i});
        patterns.push_back(occurrences);
    }
    return pieceOf(chainNotes + count * loners, patterns);
}

// noteCount notes and groups of four patterns of occurrencesPerPattern occurrences, each with
// a few notes spread over most of the piece: an occurrence of the first pattern of a group takes
// `notesEach` notes at random between 5 % and 95 % of the piece, and each further pattern of the
// group adds one note before and one after, so it lies in the wider patterns of its group.
inline RecordPiece wideSpanPiece(int noteCount, int groups, int occurrencesPerPattern, int notesEach, unsigned seed) {
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ULL + 1;
    const auto next = [&state](int below) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(below));
    };
    const int low = noteCount / 20, high = noteCount - noteCount / 20;
    std::vector<std::vector<OccurrenceNotes>> patterns;
    for (int g = 0; g < groups; ++g) {
        std::vector<OccurrenceNotes> base;
        for (int k = 0; k < occurrencesPerPattern; ++k) {
            OccurrenceNotes indices;
            for (int i = 0; i < notesEach; ++i) indices.push_back(low + next(high - low));
            base.push_back(indices);
        }
        for (int level = 0; level < 4; ++level) {
            std::vector<OccurrenceNotes> occurrences;
            for (const OccurrenceNotes& indices : base) {
                OccurrenceNotes wider = indices;
                for (int w = 1; w <= level; ++w) {
                    wider.push_back(low - w);
                    wider.push_back(high + w);
                }
                occurrences.push_back(wider);
            }
            patterns.push_back(occurrences);
        }
    }
    return pieceOf(noteCount, patterns);
}

// The same piece with every occurrence (or every n-th, in pattern order) listing each of its notes
// twice, as a careless or hostile pattern file may: the equal-index pairs, and so the containers,
// stay the same.
inline RecordPiece withEveryNoteTwice(RecordPiece piece, int everyNth = 1) {
    int k = 0;
    for (const auto& p : piece.patterns) {
        for (Occurrence* o : p->occurrences) {
            if (k++ % everyNth != 0) continue;
            const OccurrenceNotes once = o->noteIndices;
            o->noteIndices.insert(o->noteIndices.end(), once.begin(), once.end());
        }
    }
    return piece;
}

// The notes of a real note table, in note order, and its translation-vector (SIA) patterns: for
// each vector from one note to a later one (or to a higher one at the same onset), the notes
// that the vector maps onto notes, as one occurrence, and their images, as another. The largest
// patterns come first; `keep` of them are kept (0: all), each of at least `fewestNotes` notes.
inline RecordPiece siaPiece(const std::string& notesPath, std::size_t keep, std::size_t fewestNotes) {
    RecordPiece piece;
    readNoteTable(notesPath, false, 84, 0, piece.notes);
    sortNotes(piece.notes);
    std::vector<std::pair<std::int64_t, int>> points;  // (onset hundredths, morphetic pitch) as one key, note index
    for (std::size_t i = 0; i < piece.notes.size(); ++i) {
        const Note& n = piece.notes[i];
        points.emplace_back(static_cast<std::int64_t>(onsetHundredths(n.onsetBeats)) * 4096 + n.morpheticPitch + 2048,
                            static_cast<int>(i));
    }
    std::sort(points.begin(), points.end());
    struct Translation {
        std::int64_t vector;
        int from, to;
        bool operator<(const Translation& o) const {
            return vector != o.vector ? vector < o.vector : from != o.from ? from < o.from : to < o.to;
        }
    };
    std::vector<Translation> translations;
    for (std::size_t a = 0; a < points.size(); ++a) {
        for (std::size_t b = a + 1; b < points.size(); ++b)
            translations.push_back({points[b].first - points[a].first, points[a].second, points[b].second});
    }
    std::sort(translations.begin(), translations.end());
    std::vector<std::pair<OccurrenceNotes, OccurrenceNotes>> found;
    for (std::size_t t = 0; t < translations.size();) {
        std::pair<OccurrenceNotes, OccurrenceNotes> pattern;
        const std::int64_t vector = translations[t].vector;
        for (; t < translations.size() && translations[t].vector == vector; ++t) {
            pattern.first.push_back(translations[t].from);
            pattern.second.push_back(translations[t].to);
        }
        if (pattern.first.size() >= fewestNotes) found.push_back(std::move(pattern));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& p, const auto& q) { return p.first.size() > q.first.size(); });
    if (keep != 0 && found.size() > keep) found.resize(keep);
    for (auto& [notes, images] : found) {
        piece.patterns.push_back(std::make_unique<Pattern>());
        Pattern& pattern = *piece.patterns.back();
        pattern.patternId = static_cast<int>(piece.patterns.size());
        for (OccurrenceNotes* indices : {&notes, &images}) {
            auto* o = new Occurrence;
            o->patternId = pattern.patternId;
            o->noteIndices = std::move(*indices);
            pattern.occurrences.push_back(o);
        }
    }
    return piece;
}
