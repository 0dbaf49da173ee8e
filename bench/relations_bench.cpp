// Times the occurrence relations (times, orders, containment, immediate containers) on a
// generated large piece, and the fast containment against the all-pairs version on a smaller
// one, in the same run. Prints its figures; no GL.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "occurrenceRelations.h"

namespace {

struct Piece {
    std::vector<Note> notes;
    PatternList patterns;
};

// Patterns come in chains of four levels; at each of its places a chain has one occurrence per
// level, each level two notes wider on both sides, so every occurrence lies in the wider levels
// of its chain. The chains' places are random and overlap one another.
Piece generatePiece(int patternCount, int occurrencesPerPattern, unsigned seed) {
    constexpr int levels = 4;
    constexpr int innerNotes = 13;
    std::mt19937 rng(seed);
    Piece piece;
    const int noteCount = 2 * patternCount * occurrencesPerPattern;
    for (int i = 0; i < noteCount; ++i) {
        Note n;
        n.startSeconds = static_cast<float>(i) * 0.25f;
        n.endSeconds = n.startSeconds + 0.5f;
        n.durationSeconds = 0.5f;
        piece.notes.push_back(n);
    }
    std::uniform_int_distribution<int> place(levels, noteCount - innerNotes - 2 * levels);
    std::vector<int> places;
    for (int p = 0; p < patternCount; ++p) {
        const int level = p % levels;
        if (level == 0) {
            places.clear();
            for (int k = 0; k < occurrencesPerPattern; ++k) places.push_back(place(rng));
        }
        piece.patterns.push_back(std::make_unique<Pattern>());
        Pattern& pattern = *piece.patterns.back();
        pattern.patternId = p + 1;
        for (int s : places) {
            auto* o = new Occurrence;
            o->patternId = pattern.patternId;
            for (int i = s - level; i <= s + innerNotes + level; ++i) o->noteIndices.push_back(i);
            std::shuffle(o->noteIndices.begin(), o->noteIndices.end(), rng);
            pattern.occurrences.push_back(o);
        }
    }
    return piece;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Best of a few runs of all four steps, each on a freshly generated piece.
double timeRelations(int patternCount, bool literal, std::size_t* containerCount) {
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        Piece piece = generatePiece(patternCount, 20, 42);
        const auto start = std::chrono::steady_clock::now();
        computeOccurrenceTimes(piece.notes, piece.patterns);
        orderOccurrencesAndPatterns(piece.patterns);
        if (literal) {
            computeContainersLiteral(piece.patterns);
            computeImmediateContainersLiteral(piece.patterns);
        } else {
            computeContainers(piece.patterns);
            computeImmediateContainers(piece.patterns);
        }
        best = std::min(best, secondsSince(start));
        std::size_t count = 0;
        for (const auto& p : piece.patterns) {
            for (const Occurrence* o : p->occurrences) count += o->containers.size() + o->immediateContainers.size();
        }
        *containerCount = count;
    }
    return best;
}

}  // namespace

int main() {
    std::size_t largeCount = 0;
    const double large = timeRelations(1000, false, &largeCount);
    std::printf("relations, 20000 occurrences (1000 patterns), fast: %.4f s (target < 0.5 s), %zu container entries\n",
                large, largeCount);

    std::size_t fastCount = 0;
    std::size_t literalCount = 0;
    const double fast = timeRelations(250, false, &fastCount);
    const double literal = timeRelations(250, true, &literalCount);
    std::printf("relations, 5000 occurrences (250 patterns): fast %.4f s, literal %.4f s, literal/fast %.1f\n", fast,
                literal, literal / fast);
    if (fastCount != literalCount) {
        std::printf("MISMATCH: fast found %zu container entries, literal %zu\n", fastCount, literalCount);
        return 1;
    }
    return 0;
}
