// Occurrence relations: times, orders, containment and immediate containers.
// Pure logic on the piece's records; must not include any GL, GLUT, OpenAL or GTK header.
#include "occurrenceRelations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <utility>

namespace {

// At least 95 % of a's note indices (counted as equal-index pairs) are among b's.
bool enoughSharedNotes(std::int64_t shared, std::size_t count) {
    return count > 0 && static_cast<double>(shared) / static_cast<double>(count) >= 0.95;
}

// Every test of isContainedIn except the shared notes.
bool idsAndTimesAllow(const Occurrence& a, const Occurrence& b) {
    return a.patternId != b.patternId && b.startSeconds <= a.startSeconds &&
           a.endSeconds <= b.endSeconds && a.durationSeconds <= b.durationSeconds;
}

// Sort class of a pattern in the pattern order: 0 = a number to compare, 1 = NaN duration,
// 2 = no occurrences.
int patternSortClass(const Pattern& p) {
    if (p.occurrences.empty()) return 2;
    return std::isnan(p.occurrences.front()->durationSeconds) ? 1 : 0;
}

std::vector<Occurrence*> allOccurrencesInOrder(const PatternList& patterns) {
    std::vector<Occurrence*> all;
    for (const auto& p : patterns) all.insert(all.end(), p->occurrences.begin(), p->occurrences.end());
    return all;
}

// One distinct note index of one occurrence, with how often the occurrence lists it.
struct NoteRun {
    int value;
    std::uint32_t occurrence;  // place in the pattern-then-occurrence order
    std::int64_t count;
};

// The runs of every occurrence, grouped by note index (sorted by value, then occurrence), and
// for each occurrence the positions of its own runs in that array.
struct NoteRunIndex {
    std::vector<NoteRun> runs;
    std::vector<std::size_t> groupEnd;       // per run: one past the last run of its note index
    std::vector<std::size_t> groupBegin;     // per run: the first run of its note index
    std::vector<std::size_t> ownRunsBegin;   // per occurrence, into ownRuns (size N + 1)
    std::vector<std::size_t> ownRuns;
};

NoteRunIndex buildNoteRunIndex(const std::vector<Occurrence*>& all) {
    NoteRunIndex index;
    std::vector<int> sorted;
    for (std::size_t k = 0; k < all.size(); ++k) {
        sorted = all[k]->noteIndices;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 0; i < sorted.size();) {
            std::size_t j = i;
            while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
            index.runs.push_back({sorted[i], static_cast<std::uint32_t>(k), static_cast<std::int64_t>(j - i)});
            i = j;
        }
    }
    std::sort(index.runs.begin(), index.runs.end(), [](const NoteRun& x, const NoteRun& y) {
        return x.value != y.value ? x.value < y.value : x.occurrence < y.occurrence;
    });
    const std::size_t n = index.runs.size();
    index.groupBegin.resize(n);
    index.groupEnd.resize(n);
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j < n && index.runs[j].value == index.runs[i].value) ++j;
        for (std::size_t m = i; m < j; ++m) {
            index.groupBegin[m] = i;
            index.groupEnd[m] = j;
        }
        i = j;
    }
    index.ownRunsBegin.assign(all.size() + 1, 0);
    for (const NoteRun& r : index.runs) ++index.ownRunsBegin[r.occurrence + 1];
    for (std::size_t k = 0; k < all.size(); ++k) index.ownRunsBegin[k + 1] += index.ownRunsBegin[k];
    index.ownRuns.resize(n);
    std::vector<std::size_t> fill(index.ownRunsBegin.begin(), index.ownRunsBegin.end() - 1);
    for (std::size_t i = 0; i < n; ++i) index.ownRuns[fill[index.runs[i].occurrence]++] = i;
    return index;
}

using AddressAndPlace = std::pair<const Occurrence*, std::size_t>;

bool addressLess(const AddressAndPlace& x, const AddressAndPlace& y) {
    if (x.first != y.first) return std::less<const Occurrence*>()(x.first, y.first);
    return x.second < y.second;
}

}  // namespace

void computeOccurrenceTimes(const std::vector<Note>& notes, PatternList& patterns) {
    for (auto& p : patterns) {
        for (Occurrence* o : p->occurrences) {
            std::sort(o->noteIndices.begin(), o->noteIndices.end());
            if (o->noteIndices.empty()) continue;
            const int first = o->noteIndices.front();
            const int last = o->noteIndices.back();
            if (first < 0 || static_cast<std::size_t>(last) >= notes.size()) continue;
            o->startSeconds = notes[static_cast<std::size_t>(first)].startSeconds;
            o->endSeconds = notes[static_cast<std::size_t>(last)].endSeconds;
            o->durationSeconds = o->endSeconds - o->startSeconds;
        }
    }
}

bool occurrenceStartsEarlier(const Occurrence* a, const Occurrence* b) {
    if (std::isnan(a->startSeconds)) return false;
    if (std::isnan(b->startSeconds)) return true;
    return a->startSeconds < b->startSeconds;
}

bool patternFirstOccurrenceLonger(const std::unique_ptr<Pattern>& p, const std::unique_ptr<Pattern>& q) {
    const int classP = patternSortClass(*p);
    const int classQ = patternSortClass(*q);
    if (classP != classQ) return classP < classQ;
    if (classP != 0) return false;
    return p->occurrences.front()->durationSeconds > q->occurrences.front()->durationSeconds;
}

void orderOccurrencesAndPatterns(PatternList& patterns) {
    for (auto& p : patterns) {
        if (!p->occurrences.empty())
            std::sort(p->occurrences.begin(), p->occurrences.end(), occurrenceStartsEarlier);
    }
    if (!patterns.empty()) std::sort(patterns.begin(), patterns.end(), patternFirstOccurrenceLonger);
}

bool isContainedIn(const Occurrence& a, const Occurrence& b) {
    if (!idsAndTimesAllow(a, b)) return false;
    if (a.noteIndices.empty()) return false;
    std::int64_t shared = 0;
    for (int i : a.noteIndices) {
        for (int j : b.noteIndices) {
            if (i == j) ++shared;
        }
    }
    return enoughSharedNotes(shared, a.noteIndices.size());
}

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
    for (Occurrence* y : o.containers) {
        const std::vector<Occurrence*> within = occurrencesContainedIn(patterns, y);
        const bool otherContainerInY = std::any_of(within.begin(), within.end(), [&o](const Occurrence* x) {
            return std::find(o.containers.begin(), o.containers.end(), x) != o.containers.end();
        });
        if (!otherContainerInY) o.immediateContainers.push_back(y);
    }
}

void computeImmediateContainersLiteral(PatternList& patterns) {
    for (const auto& p : patterns) {
        for (Occurrence* o : p->occurrences) findImmediateContainers(patterns, *o);
    }
}

// Shared pairs are summed per note index (count in a times count in b) over the occurrences
// that list that index, so only occurrences sharing a note with a are ever looked at.
void computeContainers(PatternList& patterns) {
    const std::vector<Occurrence*> all = allOccurrencesInOrder(patterns);
    const NoteRunIndex index = buildNoteRunIndex(all);
    std::vector<std::size_t> seenFor(all.size(), 0);
    std::vector<std::int64_t> shared(all.size(), 0);
    std::vector<std::uint32_t> touched;
    for (std::size_t a = 0; a < all.size(); ++a) {
        touched.clear();
        for (std::size_t k = index.ownRunsBegin[a]; k < index.ownRunsBegin[a + 1]; ++k) {
            const std::size_t run = index.ownRuns[k];
            const std::int64_t countInA = index.runs[run].count;
            for (std::size_t m = index.groupBegin[run]; m < index.groupEnd[run]; ++m) {
                const std::uint32_t b = index.runs[m].occurrence;
                if (seenFor[b] != a + 1) {
                    seenFor[b] = a + 1;
                    shared[b] = 0;
                    touched.push_back(b);
                }
                shared[b] += countInA * index.runs[m].count;
            }
        }
        std::sort(touched.begin(), touched.end());
        Occurrence& o = *all[a];
        for (std::uint32_t b : touched) {
            if (idsAndTimesAllow(o, *all[b]) && enoughSharedNotes(shared[b], o.noteIndices.size()))
                o.containers.push_back(all[b]);
        }
    }
}

// y is immediate for o unless another of o's containers x (one held by the pattern list) has y
// among its own containers.
void computeImmediateContainers(PatternList& patterns) {
    const std::vector<Occurrence*> all = allOccurrencesInOrder(patterns);
    const std::unordered_set<const Occurrence*> held(all.begin(), all.end());
    std::vector<AddressAndPlace> byAddress;
    std::vector<char> blocked;
    for (Occurrence* o : all) {
        const std::vector<Occurrence*>& containers = o->containers;
        if (containers.empty()) continue;
        byAddress.clear();
        for (std::size_t j = 0; j < containers.size(); ++j) byAddress.emplace_back(containers[j], j);
        std::sort(byAddress.begin(), byAddress.end(), addressLess);
        blocked.assign(containers.size(), 0);
        std::size_t blockedCount = 0;
        for (const Occurrence* x : containers) {
            if (blockedCount == containers.size()) break;
            if (held.count(x) == 0) continue;
            for (const Occurrence* y : x->containers) {
                auto it = std::lower_bound(byAddress.begin(), byAddress.end(), std::make_pair(y, std::size_t{0}),
                                           addressLess);
                for (; it != byAddress.end() && it->first == y; ++it) {
                    if (!blocked[it->second]) ++blockedCount;
                    blocked[it->second] = 1;
                }
            }
        }
        for (std::size_t j = 0; j < containers.size(); ++j) {
            if (!blocked[j]) o->immediateContainers.push_back(containers[j]);
        }
    }
}
