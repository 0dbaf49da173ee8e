// Occurrence relations: times, orders, containment and immediate containers.
// Pure logic on the piece's records; must not include any GL, GLUT, OpenAL or GTK header.
#include "occurrenceRelations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

namespace {

// What the tests of isContainedIn other than the shared notes read of an occurrence, copied out
// so that the fast method can keep them in one compact array.
struct TimesAndId {
    float start, end, duration;
    int patternId;
};

TimesAndId timesAndIdOf(const Occurrence& o) { return {o.startSeconds, o.endSeconds, o.durationSeconds, o.patternId}; }

// Every test of isContainedIn except the shared notes.
bool timesAndIdAllow(const TimesAndId& a, const TimesAndId& b) {
    return a.patternId != b.patternId && b.start <= a.start && a.end <= b.end && a.duration <= b.duration;
}

// At least 95 % of a's note indices (counted as equal-index pairs) are among b's.
bool enoughSharedNotes(std::int64_t shared, std::size_t count) {
    return count > 0 && static_cast<double>(shared) / static_cast<double>(count) >= 0.95;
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

// Every occurrence's note indices as keys, and for each key the places of the occurrences that
// list it. A key is a dense number from 0 that orders the note indices like their values; a
// place is an occurrence's position in the pattern-then-occurrence order. An index listed
// twice by an occurrence appears twice in both lists.
struct NoteIndexTable {
    std::vector<std::size_t> keysBegin;  // per occurrence, into keys (size N + 1)
    std::vector<int> keys;               // per occurrence, in the occurrence's own order
    std::vector<std::size_t> keyBegin;   // per key, into holders (size K + 1)
    std::vector<std::uint32_t> holders;  // per key, ascending places
};

// Each occurrence's note indices, one after another.
std::vector<int> indicesInOrder(const std::vector<Occurrence*>& all, std::vector<std::size_t>& begin) {
    begin.assign(all.size() + 1, 0);
    for (std::size_t a = 0; a < all.size(); ++a) begin[a + 1] = begin[a] + all[a]->noteIndices.size();
    std::vector<int> values;
    values.reserve(begin.back());
    for (const Occurrence* o : all) values.insert(values.end(), o->noteIndices.begin(), o->noteIndices.end());
    return values;
}

// Replaces each value by its key: its offset from the smallest value when the values lie close
// together (the note indices of a piece), else its rank among the distinct values. Returns
// the number of keys.
std::size_t replaceValuesByKeys(std::vector<int>& values) {
    if (values.empty()) return 0;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const std::int64_t lowest = *low;
    const std::int64_t span = static_cast<std::int64_t>(*high) - lowest + 1;
    if (span <= 4 * static_cast<std::int64_t>(values.size()) + 1024) {
        for (int& v : values) v = static_cast<int>(v - lowest);
        return static_cast<std::size_t>(span);
    }
    std::vector<int> distinct(values);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (int& v : values)
        v = static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(), v) - distinct.begin());
    return distinct.size();
}

NoteIndexTable buildNoteIndexTable(const std::vector<Occurrence*>& all) {
    NoteIndexTable table;
    table.keys = indicesInOrder(all, table.keysBegin);
    const std::size_t keyCount = replaceValuesByKeys(table.keys);
    // Counting sort of the places by key; filled in ascending place, so each key's places
    // come out ascending.
    table.keyBegin.assign(keyCount + 1, 0);
    for (int key : table.keys) ++table.keyBegin[static_cast<std::size_t>(key) + 1];
    for (std::size_t k = 0; k < keyCount; ++k) table.keyBegin[k + 1] += table.keyBegin[k];
    table.holders.resize(table.keys.size());
    for (std::size_t a = 0; a < all.size(); ++a) {
        for (std::size_t i = table.keysBegin[a]; i < table.keysBegin[a + 1]; ++i)
            table.holders[table.keyBegin[static_cast<std::size_t>(table.keys[i])]++] = static_cast<std::uint32_t>(a);
    }
    // Each keyBegin entry now holds the next key's beginning.
    for (std::size_t k = keyCount; k > 0; --k) table.keyBegin[k] = table.keyBegin[k - 1];
    table.keyBegin[0] = 0;
    return table;
}

// Every entry of every held occurrence's containers as a dense number: the occurrences held by
// the pattern list are numbered by their place, any other record after them.
struct ContainerNumbers {
    std::vector<std::size_t> begin;     // per held occurrence, into numbers (size N + 1)
    std::vector<std::size_t> numbers;
    std::size_t heldCount = 0, count = 0;
};

ContainerNumbers numberContainers(const std::vector<Occurrence*>& all) {
    using Entry = std::pair<const Occurrence*, std::size_t>;
    const auto pointerLess = [](const Entry& x, const Entry& y) {
        return std::less<const Occurrence*>()(x.first, y.first);
    };
    ContainerNumbers result;
    result.heldCount = all.size();
    std::vector<Entry> held;
    held.reserve(all.size());
    for (std::size_t a = 0; a < all.size(); ++a) held.emplace_back(all[a], a);
    std::sort(held.begin(), held.end(), pointerLess);
    std::vector<Entry> others;  // record and the position of its entry in numbers
    result.begin.assign(all.size() + 1, 0);
    for (std::size_t a = 0; a < all.size(); ++a) {
        for (const Occurrence* c : all[a]->containers) {
            const auto it = std::lower_bound(held.begin(), held.end(), Entry(c, 0), pointerLess);
            if (it != held.end() && it->first == c) {
                result.numbers.push_back(it->second);
            } else {
                others.emplace_back(c, result.numbers.size());
                result.numbers.push_back(0);
            }
        }
        result.begin[a + 1] = result.numbers.size();
    }
    std::sort(others.begin(), others.end(), pointerLess);
    result.count = all.size();
    for (std::size_t k = 0; k < others.size(); ++k) {
        if (k > 0 && others[k].first != others[k - 1].first) ++result.count;
        result.numbers[others[k].second] = result.count;
    }
    if (!others.empty()) ++result.count;
    return result;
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
    if (!timesAndIdAllow(timesAndIdOf(a), timesAndIdOf(b))) return false;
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

// Each entry of a's note indices adds, for every occurrence b, the number of b's entries equal
// to it, which sums to the count of equal pairs; b is only ever looked at when it shares a
// note with a. Repeated entries next to each other are taken together.
void computeContainers(PatternList& patterns) {
    const std::vector<Occurrence*> all = allOccurrencesInOrder(patterns);
    const NoteIndexTable table = buildNoteIndexTable(all);
    std::vector<TimesAndId> times(all.size());
    for (std::size_t a = 0; a < all.size(); ++a) times[a] = timesAndIdOf(*all[a]);
    struct Tally {
        std::size_t seenFor = 0;  // 1 + the place of the last occurrence that counted here
        std::int64_t shared = 0;
    };
    std::vector<Tally> tallies(all.size());
    std::vector<std::uint32_t> touched, found;
    for (std::size_t a = 0; a < all.size(); ++a) {
        touched.clear();
        const std::size_t end = table.keysBegin[a + 1];
        for (std::size_t i = table.keysBegin[a]; i < end;) {
            const int key = table.keys[i];
            std::int64_t countInA = 0;
            for (; i < end && table.keys[i] == key; ++i) ++countInA;
            const auto k = static_cast<std::size_t>(key);
            for (std::size_t m = table.keyBegin[k]; m < table.keyBegin[k + 1]; ++m) {
                const std::uint32_t b = table.holders[m];
                Tally& t = tallies[b];
                if (t.seenFor != a + 1) {
                    t.seenFor = a + 1;
                    t.shared = 0;
                    touched.push_back(b);
                }
                t.shared += countInA;
            }
        }
        Occurrence& o = *all[a];
        found.clear();
        for (std::uint32_t b : touched) {
            if (timesAndIdAllow(times[a], times[b]) && enoughSharedNotes(tallies[b].shared, o.noteIndices.size()))
                found.push_back(b);
        }
        std::sort(found.begin(), found.end());
        for (std::uint32_t b : found) o.containers.push_back(all[b]);
    }
}

// y is immediate for o unless another of o's containers x (one held by the pattern list) has y
// among its own containers.
void computeImmediateContainers(PatternList& patterns) {
    const std::vector<Occurrence*> all = allOccurrencesInOrder(patterns);
    const ContainerNumbers c = numberContainers(all);
    std::vector<std::size_t> blockedFor(c.count, 0);
    for (std::size_t a = 0; a < all.size(); ++a) {
        for (std::size_t j = c.begin[a]; j < c.begin[a + 1]; ++j) {
            const std::size_t x = c.numbers[j];
            if (x >= c.heldCount) continue;
            for (std::size_t k = c.begin[x]; k < c.begin[x + 1]; ++k) blockedFor[c.numbers[k]] = a + 1;
        }
        Occurrence& o = *all[a];
        for (std::size_t j = c.begin[a]; j < c.begin[a + 1]; ++j) {
            if (blockedFor[c.numbers[j]] != a + 1) o.immediateContainers.push_back(o.containers[j - c.begin[a]]);
        }
    }
}
