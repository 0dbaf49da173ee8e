// Times the occurrence relations (times, orders, containment, immediate containers) with the
// fast containment and with the all-pairs version, in the same run, on a large and a smaller
// generated piece, and checks that both find the same lists, as on small pieces of every shape
// below. Then times each step of the fast method on dense pieces, where most occurrences
// contain most others, and on the shapes that defeat shortcuts (a figure repeated through the
// piece, the same with every note listed twice, a sparse nested chain, occurrences spread over
// a million notes, the translation-vector patterns of a real fugue), each in a process of its
// own so that its peak memory is its own. Prints its figures; no GL.
// bench/relations_against.py runs it beside an earlier commit's steps.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "densePieces.h"
#include "occurrenceRelations.h"

namespace {

using Piece = RecordPiece;

// Patterns come in chains of four levels; at each of its places a chain has one occurrence per
// level, each level two notes wider on both sides, so every occurrence lies in the wider levels
// of its chain. The chains' places are random and overlap one another.
Piece generatePiece(int patternCount, int occurrencesPerPattern, unsigned seed) {
    constexpr int levels = 4;
    constexpr int innerNotes = 13;
    std::mt19937 rng(seed);
    Piece piece;
    const int noteCount = 2 * patternCount * occurrencesPerPattern;
    piece.notes = quarterSecondNotes(noteCount);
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

// All four steps, by the fast or the literal method.
void computeRelations(Piece& piece, bool literal) {
    computeOccurrenceTimes(piece.notes, piece.patterns);
    orderOccurrencesAndPatterns(piece.patterns);
    if (literal) {
        computeContainersLiteral(piece.patterns);
        computeImmediateContainersLiteral(piece.patterns);
    } else {
        computeContainers(piece.patterns);
        computeImmediateContainers(piece.patterns);
    }
}

// Best of some runs of all four steps, each on a freshly generated piece; the relations found.
double timeRelations(int patternCount, bool literal, int runs, Relations& found) {
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
        Piece piece = generatePiece(patternCount, 20, 42);
        const auto start = std::chrono::steady_clock::now();
        computeRelations(piece, literal);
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

const std::string fuguePath = std::string(QUORVANE_SHARED_DIR) + "/realdata/wtc2f20-poly.csv";
const std::string madrigalPath = std::string(QUORVANE_SHARED_DIR) + "/realdata/silverswan-poly.csv";

// ---- dense pieces ----

double peakMegabytes() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    double kilobytes = 0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) kilobytes = std::atof(line + 6);
    }
    std::fclose(status);
    return kilobytes / 1024;
}

std::size_t entriesOf(const PatternList& patterns, std::vector<Occurrence*> Occurrence::*list) {
    std::size_t n = 0;
    for (const auto& p : patterns) {
        for (const Occurrence* o : p->occurrences) n += (o->*list).size();
    }
    return n;
}

// Times each fast step on one piece, in a child process; false when the child failed.
bool timeStepsOn(const char* name, const std::function<Piece()>& make) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        Piece piece = make();
        std::size_t occurrences = 0;
        for (const auto& p : piece.patterns) occurrences += p->occurrences.size();
        const double before = peakMegabytes();
        auto start = std::chrono::steady_clock::now();
        computeOccurrenceTimes(piece.notes, piece.patterns);
        orderOccurrencesAndPatterns(piece.patterns);
        const double ordering = secondsSince(start);
        start = std::chrono::steady_clock::now();
        computeContainers(piece.patterns);
        const double containment = secondsSince(start);
        start = std::chrono::steady_clock::now();
        computeImmediateContainers(piece.patterns);
        const double immediate = secondsSince(start);
        std::printf("steps: %s, %zu occurrences\n", name, occurrences);
        std::printf("  times + orders: %.4f s\n", ordering);
        const std::size_t entries = entriesOf(piece.patterns, &Occurrence::containers);
        std::printf("  containment: %.4f s (%zu container entries, %.0f MB as pointers)\n", containment, entries,
                    static_cast<double>(entries * sizeof(Occurrence*)) / (1024 * 1024));
        std::printf("  immediate containers: %.4f s (%zu entries), immediate/containment %.2f\n", immediate,
                    entriesOf(piece.patterns, &Occurrence::immediateContainers), immediate / containment);
        std::printf("  peak memory: %.1f MB (%.1f MB with the piece built, before the steps)\n", peakMegabytes(), before);
        std::fflush(stdout);
        std::_Exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("FAILED: steps on %s\n", name);
        return false;
    }
    return true;
}

// The fast and the literal method on a small piece of a dense shape; false when they differ.
bool denseSameAsLiteral(const char* name, const std::function<Piece()>& make) {
    Relations found[2];
    for (int literal = 0; literal < 2; ++literal) {
        Piece piece = make();
        computeRelations(piece, literal == 1);
        found[literal] = relationsOf(piece.patterns);
    }
    const bool same = found[0] == found[1];
    std::printf("dense, fast against literal: %s: %s (%zu entries)\n", name,
                same ? "same containers and immediate containers in the same order" : "MISMATCH", found[0].entries());
    return same;
}

// The generated piece of the comparison above, then the dense pieces.
using NamedPieces = std::vector<std::pair<const char*, std::function<Piece()>>>;
NamedPieces stepPieces() {
    return {
        {"generated, 1,000 patterns x 20 occurrences", [] { return generatePiece(1000, 20, 42); }},
        {"3,000 patterns x 1 occurrence, same notes", [] { return sameNotesPiece(3000, 1); }},
        {"50 patterns x 50 occurrences, same notes", [] { return sameNotesPiece(50, 50); }},
        {"100 patterns x 100 occurrences, same notes", [] { return sameNotesPiece(100, 100); }},
        {"3,000 nested occurrences", [] { return nestedPiece(3000); }},
        {"3 layers of 1,000 occurrences", [] { return layeredPiece(1000); }},
        {"repeated figure, 160 repetitions, runs of 10 to 99", [] { return repeatedFigurePiece(160, 10, 99); }},
        {"repeated figure as above, every note listed twice",
         [] { return withEveryNoteTwice(repeatedFigurePiece(160, 10, 99)); }},
        {"sparse nested chain of 2,000, 16 one-note occurrences each", [] { return sparseChainPiece(2000, 16); }},
        {"wide spans, 1,000,000 notes, 2,000 patterns x 5 occurrences of 20-26 notes",
         [] { return wideSpanPiece(1000000, 500, 5, 20, 7); }},
        {"real fugue (wtc2f20), translation vectors, 20,000 largest patterns of 2 or more notes",
         [] { return siaPiece(fuguePath, 20000, 2); }},
        {"real fugue (wtc2f20), translation vectors, every pattern", [] { return siaPiece(fuguePath, 0, 1); }},
    };
}

}  // namespace

// With an argument, times only the steps on the pieces whose names hold it.
int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    if (!only.empty()) {
        bool ok = true;
        for (const auto& [name, make] : stepPieces()) {
            if (std::string(name).find(only) != std::string::npos) ok = timeStepsOn(name, make) && ok;
        }
        return ok ? 0 : 1;
    }
    bool ok = compareOnPieceOf(1000, 1);
    ok = compareOnPieceOf(250, 3) && ok;
    ok = denseSameAsLiteral("150 patterns x 1 occurrence, same notes", [] { return sameNotesPiece(150, 1); }) && ok;
    ok = denseSameAsLiteral("12 patterns x 12 occurrences, same notes", [] { return sameNotesPiece(12, 12); }) && ok;
    ok = denseSameAsLiteral("120 nested occurrences", [] { return nestedPiece(120); }) && ok;
    ok = denseSameAsLiteral("3 layers of 40 occurrences", [] { return layeredPiece(40); }) && ok;
    ok = denseSameAsLiteral("repeated figure, 60 repetitions, runs of 5 to 40",
                            [] { return repeatedFigurePiece(60, 5, 40); }) && ok;
    ok = denseSameAsLiteral("repeated figure, 60 repetitions, runs of 5 to 40, every note twice",
                            [] { return withEveryNoteTwice(repeatedFigurePiece(60, 5, 40)); }) && ok;
    ok = denseSameAsLiteral("real madrigal (silverswan), translation vectors, 2,000 largest patterns",
                            [] { return siaPiece(madrigalPath, 2000, 2); }) && ok;
    ok = denseSameAsLiteral("sparse nested chain of 150", [] { return sparseChainPiece(150, 16); }) && ok;
    ok = denseSameAsLiteral("wide spans, 100,000 notes, 400 occurrences",
                            [] { return wideSpanPiece(100000, 20, 5, 20, 7); }) && ok;
    for (const auto& [name, make] : stepPieces()) ok = timeStepsOn(name, make) && ok;
    return ok ? 0 : 1;
}
