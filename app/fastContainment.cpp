// Containment without the all-pairs scan: the same containers, in the same order, as testing
// every pair. A container b of a shares at least 95 % of a's note entries as equal-index pairs.
// If b lists no note twice, it may miss at most m of a's entries, so it holds one of any m + 1
// of a's notes: only the holders of a's m + 1 rarest notes are candidates. A b that lists notes
// more than once can make up for missing ones; its class, by how many entries it repeats, sets
// how many more of a's rarest notes it must hold. Candidates are filtered by pattern, times and
// size, then counted exactly. Memory follows the note entries, never the span of the indices.
// Pure logic on the piece's records; must not include any GL, GLUT, OpenAL or GTK header.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "containmentTables.h"
#include "containmentTests.h"
#include "occurrenceRelations.h"

namespace {

using namespace containment;

// One distinct key of an occurrence: how many occurrences of class 0 hold it, and how many
// times the occurrence lists it. Ordered rarest first.
struct KeyOfA {
    std::size_t holders;
    int key;
    std::size_t listed;
    bool operator<(const KeyOfA& other) const {
        return holders != other.holders ? holders < other.holders : key < other.key;
    }
};

// The most rare keys searched beyond those that every container must touch.
constexpr std::size_t maxExtraKeys = 4;

// The fewest equal-index pairs that make `count` note entries 95 % shared.
std::size_t fewestSharedFor(std::size_t count) {
    auto shared = static_cast<std::size_t>(0.95 * static_cast<double>(count));
    while (shared > 0 && enoughSharedNotes(static_cast<std::int64_t>(shared - 1), count)) --shared;
    while (!enoughSharedNotes(static_cast<std::int64_t>(shared), count)) ++shared;
    return shared;
}

// The weight (in a's entries) of a set of a's keys that every container of the class must touch,
// a having `count` entries, none listed more than `mostInA` times, and needing minShared pairs.
// A member b that holds none of a set P of a's keys of weight w shares at most
// (count - w) + mostInA * surplus(b) pairs, and at most mostRepeats(b) * (count - w).
std::size_t weightToTouch(const HolderClass& c, std::size_t count, std::size_t mostInA, std::size_t minShared) {
    const std::size_t allowedMisses = count - minShared;
    std::size_t bySurplus = count;  // when the surplus can make up any shortfall
    if (c.surplusBound == 0) bySurplus = allowedMisses + 1;
    else if (mostInA <= minShared / c.surplusBound)
        bySurplus = std::min(count, allowedMisses + mostInA * c.surplusBound + 1);
    const std::size_t byRepeats = count - (minShared + c.mostRepeats - 1) / c.mostRepeats + 1;
    return std::min(bySurplus, byRepeats);
}

// Puts found places in ascending order: by a sort when they are few, by a bit per place when
// they are many.
void sortPlaces(std::vector<std::uint32_t>& found, PlaceMarks& marks) {
    if (std::is_sorted(found.begin(), found.end())) return;
    if (found.size() * 128 < marks.wordCount() * wordBits) {
        std::sort(found.begin(), found.end());
        return;
    }
    for (std::uint32_t b : found) marks.mark(b);
    found.clear();
    marks.takeAll([&found](std::uint32_t b) { found.push_back(b); });
}

// The candidate containers of one occurrence after another: in each class, every holder of the
// keys it is given, each once. They are gathered as a list with a stamp per place, or, when
// crowded keys make that cost more than a pass over every place, as a bit per place.
class CandidateFinder {
public:
    CandidateFinder(const NoteTable& table, std::size_t places)
        : table_(table), meetings_(places), marks_(places) {}

    PlaceMarks& marks() { return marks_; }

    // keys: rarest first as far as any class takes them; takes[c]: how many of them class c must
    // be searched for. As a list, class 0 is searched through `extra` more keys, and only its
    // members met through keys of at least `mustMeet` entries of a are taken. When every
    // candidate must hold every key of a and all are crowded, the holders of them all are taken
    // at once. Calls take(place, holdsEveryKey) for each candidate, in ascending place when
    // gathered as bits; holdsEveryKey says that a member of class 0 holds every one of a's keys.
    template <typename Take>
    void gather(std::size_t a, const std::vector<KeyOfA>& keys, const std::vector<std::size_t>& takes,
                std::size_t extra, std::size_t mustMeet, bool needsEveryKey, const Take& take) {
        const std::vector<HolderClass>& classes = table_.classes();
        if (classes.size() == 1 && needsEveryKey && holdersOfEveryKey(keys)) {
            marks_.takeAll([&take](std::uint32_t b) { take(b, true); });
            return;
        }
        std::size_t asList = 0, asBits = marks_.wordCount();
        for (std::size_t c = 0; c < classes.size(); ++c) {
            for (std::size_t i = 0; i < takes[c]; ++i) {
                const std::size_t holders = classes[c].lists.countOf(keys[i].key);
                asList += holders;
                asBits += classes[c].crowded.bitsOf(keys[i].key) != nullptr ? marks_.wordCount() : holders;
            }
        }
        if (asBits < asList) {
            for (std::size_t c = 0; c < classes.size(); ++c) {
                for (std::size_t i = 0; i < takes[c]; ++i) {
                    if (const Word* bits = classes[c].crowded.bitsOf(keys[i].key)) {
                        marks_.markAll(bits);
                        continue;
                    }
                    for (auto [h, end] = classes[c].lists.holdersOf(keys[i].key); h != end; ++h) marks_.mark(*h);
                }
            }
            marks_.takeAll([&take](std::uint32_t b) { take(b, false); });
            return;
        }
        const auto stamp = static_cast<std::uint32_t>(a + 1);
        met_.clear();
        for (std::size_t c = 0; c < classes.size(); ++c) {
            const std::size_t searched = takes[c] + (c == 0 ? extra : 0);
            for (std::size_t i = 0; i < searched; ++i) {
                for (auto [h, end] = classes[c].lists.holdersOf(keys[i].key); h != end; ++h) {
                    Meeting& m = meetings_[*h];
                    if (m.stamp != stamp) {
                        m = {stamp, c == 0 ? 0 : UINT32_MAX};
                        met_.push_back(*h);
                    }
                    if (c == 0) m.entries += static_cast<std::uint32_t>(keys[i].listed);
                }
            }
        }
        std::size_t everyEntry = 0;
        for (const KeyOfA& k : keys) everyEntry += k.listed;
        for (std::uint32_t b : met_) {
            const std::uint32_t entries = meetings_[b].entries;
            if (entries >= mustMeet) take(b, entries == everyEntry);
        }
    }

private:
    // When every key of a is crowded, marks the places that hold them all, a word-wise and.
    bool holdersOfEveryKey(const std::vector<KeyOfA>& keys) {
        const CrowdedKeys& crowded = table_.classes()[0].crowded;
        for (const KeyOfA& k : keys) {
            if (crowded.bitsOf(k.key) == nullptr) return false;
        }
        marks_.markAll(crowded.bitsOf(keys[0].key));
        for (std::size_t i = 1; i < keys.size(); ++i) marks_.keepOnly(crowded.bitsOf(keys[i].key));
        return true;
    }

    const NoteTable& table_;
    // Per place: 1 + the place of the last occurrence that met it, and that occurrence's entries
    // of the keys it was met through (UINT32_MAX beyond class 0).
    struct Meeting {
        std::uint32_t stamp = 0, entries = 0;
    };
    std::vector<Meeting> meetings_;
    std::vector<std::uint32_t> met_;
    PlaceMarks marks_;
};

}  // namespace

// Each occurrence a looks only at its candidates: in each class, the holders of as many of its
// rarest notes as every container in that class must touch. Cost: the lengths of those holder
// lists (or a pass over a bit per occurrence, when shorter), then one exact count per candidate
// that passes the pattern, times and size tests.
void computeContainers(PatternList& patterns) {
    const std::vector<Occurrence*> all = allOccurrencesInOrder(patterns);
    const NoteTable table(all);
    CandidateFinder finder(table, all.size());
    const std::vector<HolderClass>& classes = table.classes();
    std::vector<KeyOfA> keys;
    std::vector<std::size_t> weights(classes.size()), takes(classes.size());
    std::vector<std::uint32_t> candidates, found;
    KeyMarks keyMarks(table.keyCount(), table.entries());
    for (std::size_t a = 0; a < all.size(); ++a) {
        const std::size_t count = table.count(a);
        if (count == 0) continue;
        const std::size_t minShared = fewestSharedFor(count);
        keys.clear();
        std::size_t mostInA = 0;
        table.eachKeyOnce(a, [&](int key, std::size_t listed) {
            keys.push_back({classes[0].lists.countOf(key), key, listed});
            mostInA = std::max(mostInA, listed);
        });
        std::size_t mostWeight = 0;
        for (std::size_t c = 0; c < classes.size(); ++c) {
            weights[c] = classes[c].lists.empty() ? 0 : weightToTouch(classes[c], count, mostInA, minShared);
            mostWeight = std::max(mostWeight, weights[c]);
        }
        // Any keys of that weight will do: the rarest cost the least. Any w keys weigh at least w.
        // Up to four more are ordered for the count of class 0's candidates.
        const std::size_t needed = std::min(mostWeight, keys.size());
        const std::size_t ordered = std::min(needed + maxExtraKeys, keys.size());
        if (ordered < keys.size())
            std::nth_element(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(ordered - 1), keys.end());
        std::sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(ordered));
        for (std::size_t c = 0; c < classes.size(); ++c) {
            std::size_t weight = 0, taken = 0;
            while (taken < needed && weight < weights[c]) weight += keys[taken++].listed;
            takes[c] = taken;
        }
        // More keys while their holders are no more than four times those of the keys that must be
        // searched: meeting a holder costs less than counting its notes.
        // A member of class 0 misses keys of at most allowedMisses entries, so it is met through
        // keys of all the searched entries but those: the others need not be counted.
        std::size_t extra = 0, searched = 0, added = 0, searchedEntries = 0;
        for (std::size_t i = 0; i < takes[0]; ++i) {
            searched += keys[i].holders;
            searchedEntries += keys[i].listed;
        }
        while (extra < maxExtraKeys && takes[0] + extra < ordered && added + keys[takes[0] + extra].holders <= 4 * searched) {
            added += keys[takes[0] + extra].holders;
            searchedEntries += keys[takes[0] + extra++].listed;
        }
        const std::size_t mustMeet = searchedEntries > count - minShared ? searchedEntries - (count - minShared) : 0;
        candidates.clear();
        const TimesAndId& timesOfA = table.place(a).times;
        found.clear();
        finder.gather(a, keys, takes, extra, mustMeet, count == minShared, [&](std::uint32_t b, bool holdsEveryKey) {
            const PlaceSummary& pb = table.place(b);
            // Each of b's entries makes at most mostInA pairs.
            if (!timesAndIdAllow(timesOfA, pb.times) || mostInA * pb.count < minShared) return;
            // Holding every key of a once, b makes a pair with each of a's entries.
            if (holdsEveryKey) found.push_back(b);
            else candidates.push_back(b);
        });
        const Need need{minShared, count - minShared, mostInA};
        for (std::uint32_t b : candidates) {
            if (table.sharesEnough(a, b, need, keyMarks)) found.push_back(b);
        }
        sortPlaces(found, finder.marks());
        Occurrence& o = *all[a];
        // Exactly the room needed: on a dense piece these lists hold most of the memory.
        o.containers.reserve(o.containers.size() + found.size());
        for (std::uint32_t b : found) o.containers.push_back(all[b]);
    }
}
