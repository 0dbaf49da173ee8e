// Times the occurrence relations (times, orders, containment, immediate containers) with the
// fast containment and with the all-pairs version, in the same run, on a large and a smaller
// generated piece, and checks that both find the same lists. Prints its figures; no GL.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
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

// Every occurrence's containers and immediate containers, as places in the
// pattern-then-occurrence order, occurrence by occurrence.
struct Relations {
    std::vector<std::vector<std::size_t>> containers, immediate;
    std::size_t entries() const {
        std::size_t n = 0;
        for (const auto& list : containers) n += list.size();
        for (const auto& list : immediate) n += list.size();
        return n;
    }
    bool operator==(const Relations& other) const {
        return containers == other.containers && immediate == other.immediate;
    }
};

Relations relationsOf(const PatternList& patterns) {
    std::map<const Occurrence*, std::size_t> place;
    for (const auto& p : patterns) {
        for (const Occurrence* o : p->occurrences) place.emplace(o, place.size());
    }
    auto places = [&place](const std::vector<Occurrence*>& list) {
        std::vector<std::size_t> result;
        for (const Occurrence* o : list) result.push_back(place.at(o));
        return result;
    };
    Relations r;
    for (const auto& p : patterns) {
        for (const Occurrence* o : p->occurrences) {
            r.containers.push_back(places(o->containers));
            r.immediate.push_back(places(o->immediateContainers));
        }
    }
    return r;
}

// Best of some runs of all four steps, each on a freshly generated piece; the relations found.
double timeRelations(int patternCount, bool literal, int runs, Relations& found) {
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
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
        found = relationsOf(piece.patterns);
    }
    return best;
}

// The fast and the literal method on one size of piece; false when their relations differ.
bool compareOnPieceOf(int patternCount, int literalRuns) {
    Relations fastFound, literalFound;
    const double fast = timeRelations(patternCount, false, 5, fastFound);
    const double literal = timeRelations(patternCount, true, literalRuns, literalFound);
    std::printf("relations, %d occurrences (%d patterns): fast %.4f s, literal %.4f s, literal/fast %.1f\n",
                patternCount * 20, patternCount, fast, literal, literal / fast);
    if (!(fastFound == literalFound)) {
        std::printf("MISMATCH: the fast method's containers or immediate containers differ from the literal's\n");
        return false;
    }
    std::printf("  same containers and immediate containers in the same order: %zu entries\n", fastFound.entries());
    return true;
}

}  // namespace

int main() {
    const bool large = compareOnPieceOf(1000, 1);
    const bool small = compareOnPieceOf(250, 3);
    return large && small ? 0 : 1;
}
