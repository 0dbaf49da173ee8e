// Occurrence relations: times, orders, containment and immediate containers, and the literal
// all-pairs steps that the fast ones (fastContainment.cpp, fastImmediateContainers.cpp) must
// match. Pure logic on the piece's records; must not include any GL, GLUT, OpenAL or GTK header.
#include "occurrenceRelations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "containmentTests.h"

namespace {

// Sort class of a pattern in the pattern order: 0 = a number to compare, 1 = NaN duration,
// 2 = no occurrences.
int patternSortClass(const Pattern& p) {
    if (p.occurrences.empty()) return 2;
    return std::isnan(p.occurrences.front()->durationSeconds) ? 1 : 0;
}

}  // namespace

void computeOccurrenceTimes(const std::vector<Note>& notes, PatternList& patterns) {
    for (auto& p : patterns) {
        for (Occurrence* o : p->occurrences) {
            // Sorting first makes front() the lowest note index and back() the highest. For
            // example, indices {7, 3, 5} become {3, 5, 7}, so the start comes from notes[3] and
            // the end from notes[7]. An occurrence whose times are skipped below still keeps its
            // sorted indices.
            std::sort(o->noteIndices.begin(), o->noteIndices.end());
            if (o->noteIndices.empty()) continue;
            const int first = o->noteIndices.front();
            const int last = o->noteIndices.back();
            // The indices are sorted, so checking the two ends checks every index.
            if (first < 0 || static_cast<std::size_t>(last) >= notes.size()) continue;
            o->startSeconds = notes[static_cast<std::size_t>(first)].startSeconds;
            o->endSeconds = notes[static_cast<std::size_t>(last)].endSeconds;
            o->durationSeconds = o->endSeconds - o->startSeconds;
        }
    }
}

bool occurrenceStartsEarlier(const Occurrence* a, const Occurrence* b) {
    // A NaN start never comes first, and two NaN starts each return false against the other. This
    // keeps the comparison a strict weak order, as std::sort requires.
    if (std::isnan(a->startSeconds)) return false;
    if (std::isnan(b->startSeconds)) return true;
    return a->startSeconds < b->startSeconds;
}

// The classes order first: 0 before 1 before 2. Inside class 1 or class 2 all patterns are
// equivalent. Inside class 0 the larger first duration wins. For example, first durations 5, NaN
// and 3 plus an empty pattern sort as 5, 3, NaN, empty.
bool patternFirstOccurrenceLonger(const std::unique_ptr<Pattern>& p, const std::unique_ptr<Pattern>& q) {
    const int classP = patternSortClass(*p);
    const int classQ = patternSortClass(*q);
    if (classP != classQ) return classP < classQ;
    if (classP != 0) return false;
    return p->occurrences.front()->durationSeconds > q->occurrences.front()->durationSeconds;
}

void orderOccurrencesAndPatterns(PatternList& patterns) {
    // Occurrences are sorted before patterns, because the pattern order reads each pattern's front
    // occurrence. That must already be its earliest-starting occurrence.
    for (auto& p : patterns) {
        if (!p->occurrences.empty())
            std::sort(p->occurrences.begin(), p->occurrences.end(), occurrenceStartsEarlier);
    }
    if (!patterns.empty()) std::sort(patterns.begin(), patterns.end(), patternFirstOccurrenceLonger);
}

bool isContainedIn(const Occurrence& a, const Occurrence& b) {
    // Note sharing is counted only when the times-and-id test passes. An occurrence with no notes
    // is never contained.
    if (!timesAndIdAllow(timesAndIdOf(a), timesAndIdOf(b))) return false;
    if (a.noteIndices.empty()) return false;
    // Every equal pair counts, so repeated indices count more than once. For example, a = {1, 1}
    // and b = {1} give shared = 2. The 64-bit count cannot overflow even when both lists are long.
    std::int64_t shared = 0;
    for (int i : a.noteIndices) {
        for (int j : b.noteIndices) {
            if (i == j) ++shared;
        }
    }
    return enoughSharedNotes(shared, a.noteIndices.size());
}

// Scans every occurrence's containers list. The result is only complete once containment has been
// computed for all occurrences.
std::vector<Occurrence*> occurrencesContainedIn(const PatternList& patterns, const Occurrence* y) {
    std::vector<Occurrence*> result;
    for (const auto& p : patterns) {
        for (Occurrence* r : p->occurrences) {
            if (std::find(r->containers.begin(), r->containers.end(), y) != r->containers.end())
                result.push_back(r);
        }
    }
    return result;
}

// Compares every occurrence with every occurrence, itself included, and appends without clearing.
// Running it twice would duplicate the containers.
void computeContainersLiteral(PatternList& patterns) {
    for (const auto& p : patterns) {
        for (Occurrence* o : p->occurrences) {
            for (const auto& pq : patterns) {
                for (Occurrence* q : pq->occurrences) {
                    if (isContainedIn(*o, *q)) o->containers.push_back(q);
                }
            }
        }
    }
}

void findImmediateContainers(const PatternList& patterns, Occurrence& o) {
    // y is immediate unless another of o's containers lies inside y. For example, if o is in y1
    // and y1 is in y2, then o.containers is {y1, y2}. For y2, within holds y1, which o also has,
    // so only y1 is kept.
    for (Occurrence* y : o.containers) {
        const std::vector<Occurrence*> within = occurrencesContainedIn(patterns, y);
        const bool otherContainerInY = std::any_of(within.begin(), within.end(), [&o](const Occurrence* x) {
            return std::find(o.containers.begin(), o.containers.end(), x) != o.containers.end();
        });
        if (!otherContainerInY) o.immediateContainers.push_back(y);
    }
}

void computeImmediateContainersLiteral(PatternList& patterns) {
    // Containers must already be filled for every occurrence, since each check reads other
    // occurrences' containers.
    for (const auto& p : patterns) {
        for (Occurrence* o : p->occurrences) findImmediateContainers(patterns, *o);
    }
}
