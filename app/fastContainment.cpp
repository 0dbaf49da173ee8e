// Containment without the all-pairs scan: the same containers, in the same order, as testing
// every pair. An occurrence that lists no note twice and holds none of some m + 1 of a's notes
// misses more than the m note entries that a may miss, so only the holders of a's m + 1 rarest
// notes (and the occurrences that list a note twice, which can make up for missing notes) are
// candidates; they are filtered by pattern, times and size, then counted exactly.
// Pure logic on the piece's records; must not include any GL, GLUT, OpenAL or GTK header.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "containmentTests.h"
#include "occurrenceRelations.h"

namespace {

using Word = std::uint64_t;
constexpr std::size_t wordBits = 64;

// Replaces each value by its key: its offset from the smallest value when the values lie close
// together (the note indices of a piece), else its rank among the distinct values. Keys keep
// the order and the equality of the values. Returns the number of keys.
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

// The first element at or after `from` that is not below key, by steps that double, then a
// binary search: cheap when the answer is near.
const int* advanceTo(const int* from, const int* end, int key) {
    if (from == end || *from >= key) return from;
    const auto size = static_cast<std::size_t>(end - from);
    std::size_t below = 0, high = 1;  // from[below] < key
    while (high < size && from[high] < key) {
        below = high;
        high *= 2;
    }
    return std::lower_bound(from + below + 1, from + std::min(high, size), key);
}

// For each key, the ascending places of the occurrences that list it, each place once. Indexed
// by key when the keys are not many more than the entries, else through the list of the keys
// that have holders, so that its memory follows the entries.
struct HolderLists {
    std::vector<int> keys;           // when not indexed by key: the keys with holders, ascending
    std::vector<std::size_t> begin;  // into places, per key or per entry of keys, one more at the end
    std::vector<std::uint32_t> places;

    bool empty() const { return places.empty(); }

    std::pair<const std::uint32_t*, const std::uint32_t*> holdersOf(int key) const {
        std::size_t slot = static_cast<std::size_t>(key);
        if (!keys.empty()) {
            const auto found = std::lower_bound(keys.begin(), keys.end(), key);
            if (found == keys.end() || *found != key) return {nullptr, nullptr};
            slot = static_cast<std::size_t>(found - keys.begin());
        } else if (begin.empty()) {
            return {nullptr, nullptr};
        }
        return {places.data() + begin[slot], places.data() + begin[slot + 1]};
    }
    std::size_t countOf(int key) const {
        const auto [first, last] = holdersOf(key);
        return static_cast<std::size_t>(last - first);
    }
};

// Every occurrence's note indices as keys, ascending, repeats kept; which occurrences list a key
// twice; bit sets of the occurrences whose keys lie close together; and the holders of each key,
// apart for the occurrences that repeat a key. Memory follows the number of note entries: a bit
// set is made only where it takes at most a quarter of the room of the keys it holds.
class NoteTable {
public:
    explicit NoteTable(const std::vector<Occurrence*>& all) {
        const std::size_t n = all.size();
        keysBegin_.assign(n + 1, 0);
        for (std::size_t a = 0; a < n; ++a) keysBegin_[a + 1] = keysBegin_[a] + all[a]->noteIndices.size();
        keys_.reserve(keysBegin_.back());
        for (const Occurrence* o : all) keys_.insert(keys_.end(), o->noteIndices.begin(), o->noteIndices.end());
        const std::size_t keyCount = replaceValuesByKeys(keys_);
        repeats_.assign(n, 0);
        bitsBegin_.assign(n + 1, 0);
        for (std::size_t a = 0; a < n; ++a) {
            int* first = keys_.data() + keysBegin_[a];
            int* last = keys_.data() + keysBegin_[a + 1];
            if (!std::is_sorted(first, last)) std::sort(first, last);
            repeats_[a] = std::adjacent_find(first, last) != last ? 1 : 0;
            addBits(a, first, last);
        }
        words_.shrink_to_fit();
        plain_ = holderLists(keyCount, false);
        repeating_ = holderLists(keyCount, true);
        keyCount_ = keyCount;
    }

    std::size_t keyCount() const { return keyCount_; }
    std::size_t count(std::size_t a) const { return keysBegin_[a + 1] - keysBegin_[a]; }
    const int* keys(std::size_t a) const { return keys_.data() + keysBegin_[a]; }
    const int* keysEnd(std::size_t a) const { return keys_.data() + keysBegin_[a + 1]; }
    bool repeats(std::size_t a) const { return repeats_[a] != 0; }
    const HolderLists& plainHolders() const { return plain_; }
    const HolderLists& repeatingHolders() const { return repeating_; }

    // The number of equal-index pairs of a and b; for a b that repeats no key, any number below
    // a's count minus allowedMisses once b is known to miss more than allowedMisses of a's
    // entries.
    std::int64_t sharedPairs(std::size_t a, std::size_t b, std::size_t allowedMisses) const {
        if (!repeats(b) && hasBits(b)) {
            if (!repeats(a) && hasBits(a)) return sharedBits(a, b);
            std::size_t missing = 0;
            for (const int* k = keys(a); k != keysEnd(a); ++k) {
                if (!bitIsSet(b, *k) && ++missing > allowedMisses) return 0;
            }
            return static_cast<std::int64_t>(count(a) - missing);
        }
        const int* x = keys(a);
        const int* xEnd = keysEnd(a);
        const int* y = keys(b);
        const int* yEnd = keysEnd(b);
        std::int64_t shared = 0;
        std::size_t missing = 0;
        while (x != xEnd) {
            const int key = *x;
            std::int64_t inA = 0;
            for (; x != xEnd && *x == key; ++x) ++inA;
            y = advanceTo(y, yEnd, key);
            std::int64_t inB = 0;
            for (; y != yEnd && *y == key; ++y) ++inB;
            shared += inA * inB;
            if (inB == 0 && !repeats(b)) {
                missing += static_cast<std::size_t>(inA);
                if (missing > allowedMisses) return 0;
            }
        }
        return shared;
    }

private:
    bool hasBits(std::size_t a) const { return bitsBegin_[a + 1] != bitsBegin_[a]; }
    std::size_t firstWord(std::size_t a) const { return static_cast<std::size_t>(*keys(a)) / wordBits; }

    bool bitIsSet(std::size_t a, int key) const {
        const std::size_t w = static_cast<std::size_t>(key) / wordBits, first = firstWord(a);
        return w >= first && w - first < bitsBegin_[a + 1] - bitsBegin_[a] &&
               ((words_[bitsBegin_[a] + w - first] >> (static_cast<std::size_t>(key) % wordBits)) & 1U) != 0;
    }

    std::int64_t sharedBits(std::size_t a, std::size_t b) const {
        const std::size_t fa = firstWord(a), fb = firstWord(b);
        const std::size_t from = std::max(fa, fb);
        const std::size_t to = std::min(fa + bitsBegin_[a + 1] - bitsBegin_[a], fb + bitsBegin_[b + 1] - bitsBegin_[b]);
        std::int64_t shared = 0;
        for (std::size_t w = from; w < to; ++w)
            shared += __builtin_popcountll(words_[bitsBegin_[a] + w - fa] & words_[bitsBegin_[b] + w - fb]);
        return shared;
    }

    void addBits(std::size_t a, const int* first, const int* last) {
        bitsBegin_[a + 1] = bitsBegin_[a];
        if (first == last || repeats(a)) return;
        const std::size_t low = static_cast<std::size_t>(*first) / wordBits;
        const std::size_t span = static_cast<std::size_t>(last[-1]) / wordBits + 1 - low;
        if (span * wordBits > 16 * static_cast<std::size_t>(last - first)) return;
        words_.resize(bitsBegin_[a] + span, 0);
        for (const int* k = first; k != last; ++k) {
            const auto key = static_cast<std::size_t>(*k);
            words_[bitsBegin_[a] + key / wordBits - low] |= Word{1} << (key % wordBits);
        }
        bitsBegin_[a + 1] = words_.size();
    }

    // Calls take(key) for each key of a once, ascending.
    template <typename Take>
    void eachKeyOnce(std::size_t a, const Take& take) const {
        for (const int* k = keys(a); k != keysEnd(a); ++k) {
            if (k == keys(a) || k[-1] != *k) take(*k);
        }
    }

    // The holders of every key among the occurrences that do (or do not) repeat a key.
    HolderLists holderLists(std::size_t keyCount, bool repeating) const {
        HolderLists lists;
        const std::size_t n = repeats_.size();
        std::size_t entries = 0;
        for (std::size_t a = 0; a < n; ++a) {
            if (repeats(a) == repeating) eachKeyOnce(a, [&entries](int) { ++entries; });
        }
        if (entries == 0) return lists;
        if (keyCount > 2 * entries + 1024) {
            std::vector<std::pair<int, std::uint32_t>> pairs;
            pairs.reserve(entries);
            for (std::size_t a = 0; a < n; ++a) {
                if (repeats(a) == repeating)
                    eachKeyOnce(a, [&pairs, a](int k) { pairs.emplace_back(k, static_cast<std::uint32_t>(a)); });
            }
            std::sort(pairs.begin(), pairs.end());
            lists.places.reserve(entries);
            for (const auto& [key, place] : pairs) {
                if (lists.keys.empty() || lists.keys.back() != key) {
                    lists.keys.push_back(key);
                    lists.begin.push_back(lists.places.size());
                }
                lists.places.push_back(place);
            }
            lists.begin.push_back(lists.places.size());
            return lists;
        }
        // Counting sort by key, filled in ascending place; begin[k + 1] runs from the start of
        // key k to its end, which leaves begin[k] at the start of key k.
        lists.begin.assign(keyCount + 2, 0);
        for (std::size_t a = 0; a < n; ++a) {
            if (repeats(a) == repeating)
                eachKeyOnce(a, [&lists](int k) { ++lists.begin[static_cast<std::size_t>(k) + 2]; });
        }
        for (std::size_t k = 0; k < keyCount; ++k) lists.begin[k + 2] += lists.begin[k + 1];
        lists.places.resize(entries);
        for (std::size_t a = 0; a < n; ++a) {
            if (repeats(a) != repeating) continue;
            eachKeyOnce(a, [&lists, a](int k) {
                lists.places[lists.begin[static_cast<std::size_t>(k) + 1]++] = static_cast<std::uint32_t>(a);
            });
        }
        lists.begin.pop_back();
        return lists;
    }

    std::vector<std::size_t> keysBegin_;  // per place, into keys_ (size N + 1)
    std::vector<int> keys_;
    std::vector<std::uint8_t> repeats_;   // per place
    std::vector<std::size_t> bitsBegin_;  // per place, into words_ (size N + 1)
    std::vector<Word> words_;             // a set's first word holds its smallest key
    HolderLists plain_, repeating_;
    std::size_t keyCount_ = 0;
};

// The fewest equal-index pairs that make `count` note entries 95 % shared.
std::size_t fewestSharedFor(std::size_t count) {
    auto shared = static_cast<std::size_t>(0.95 * static_cast<double>(count));
    while (shared > 0 && enoughSharedNotes(static_cast<std::int64_t>(shared - 1), count)) --shared;
    while (!enoughSharedNotes(static_cast<std::int64_t>(shared), count)) ++shared;
    return shared;
}

// A set of places as one bit per place, cleared as it is read.
class PlaceMarks {
public:
    explicit PlaceMarks(std::size_t places) : words_((places + wordBits - 1) / wordBits, 0) {}

    std::size_t wordCount() const { return words_.size(); }
    void mark(std::uint32_t place) { words_[place / wordBits] |= Word{1} << (place % wordBits); }
    void markAll(const Word* words) {
        for (std::size_t w = 0; w < words_.size(); ++w) words_[w] |= words[w];
    }
    // Calls take(place) for every marked place, ascending, and clears the marks.
    template <typename Take>
    void takeAll(const Take& take) {
        for (std::size_t w = 0; w < words_.size(); ++w) {
            for (Word bits = words_[w]; bits != 0; bits &= bits - 1)
                take(static_cast<std::uint32_t>(w * wordBits + static_cast<std::size_t>(__builtin_ctzll(bits))));
            words_[w] = 0;
        }
    }

private:
    std::vector<Word> words_;
};

// The holders of the keys that many occurrences list (at least one in 32), also as one bit per
// place: a set costs no more than the list it repeats, and joining
// several such keys' holders is then a word-wise or.
class CrowdedKeys {
public:
    CrowdedKeys(const HolderLists& plain, std::size_t keyCount, std::size_t places)
        : wordsEach_((places + wordBits - 1) / wordBits) {
        for (std::size_t k = 0; k < keyCount; ++k) {
            const int key = static_cast<int>(k);
            if (plain.countOf(key) * 32 < places) continue;
            keys_.push_back(key);
            words_.resize(words_.size() + wordsEach_, 0);
            Word* bits = words_.data() + words_.size() - wordsEach_;
            for (auto [h, end] = plain.holdersOf(key); h != end; ++h) bits[*h / wordBits] |= Word{1} << (*h % wordBits);
        }
    }

    // The key's holders as bits, or null when the key is not crowded.
    const Word* bitsOf(int key) const {
        const auto found = std::lower_bound(keys_.begin(), keys_.end(), key);
        if (found == keys_.end() || *found != key) return nullptr;
        return words_.data() + static_cast<std::size_t>(found - keys_.begin()) * wordsEach_;
    }

private:
    std::size_t wordsEach_;
    std::vector<int> keys_;  // ascending
    std::vector<Word> words_;
};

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

// The candidate containers of one occurrence after another: every holder of the keys it is given
// and every occurrence that repeats a key and holds any of the occurrence's keys, each once.
// They are gathered as a list with a stamp per place, or, when crowded keys make that cost
// more than a pass over every place, as a bit per place.
class CandidateFinder {
public:
    CandidateFinder(const NoteTable& table, std::size_t keyCount, std::size_t places)
        : table_(table), crowded_(table.plainHolders(), keyCount, places), seenFor_(places, 0), marks_(places) {}

    PlaceMarks& marks() { return marks_; }

    // `prefix` holds (holder count, key) pairs; `allKeys` every key of a once. Calls
    // take(place) for each candidate, in ascending place when gathered as bits.
    template <typename Take>
    void gather(std::size_t a, const std::pair<std::size_t, int>* prefix, std::size_t prefixSize,
                const std::vector<std::pair<std::size_t, int>>& allKeys, const Take& take) {
        const HolderLists& plain = table_.plainHolders();
        const HolderLists& repeating = table_.repeatingHolders();
        std::size_t asList = 0, asBits = marks_.wordCount();
        for (std::size_t i = 0; i < prefixSize; ++i) {
            asList += prefix[i].first;
            asBits += crowded_.bitsOf(prefix[i].second) != nullptr ? marks_.wordCount() : prefix[i].first;
        }
        if (asBits < asList) {
            for (std::size_t i = 0; i < prefixSize; ++i) {
                if (const Word* bits = crowded_.bitsOf(prefix[i].second)) {
                    marks_.markAll(bits);
                } else {
                    for (auto [h, end] = plain.holdersOf(prefix[i].second); h != end; ++h) marks_.mark(*h);
                }
            }
            if (!repeating.empty()) {
                for (const auto& key : allKeys) {
                    for (auto [h, end] = repeating.holdersOf(key.second); h != end; ++h) marks_.mark(*h);
                }
            }
            marks_.takeAll(take);
            return;
        }
        const auto stamp = static_cast<std::uint32_t>(a + 1);
        const auto once = [&](std::uint32_t b) {
            if (seenFor_[b] == stamp) return;
            seenFor_[b] = stamp;
            take(b);
        };
        for (std::size_t i = 0; i < prefixSize; ++i) {
            for (auto [h, end] = plain.holdersOf(prefix[i].second); h != end; ++h) once(*h);
        }
        if (!repeating.empty()) {
            for (const auto& key : allKeys) {
                for (auto [h, end] = repeating.holdersOf(key.second); h != end; ++h) once(*h);
            }
        }
    }

private:
    const NoteTable& table_;
    const CrowdedKeys crowded_;
    std::vector<std::uint32_t> seenFor_;  // 1 + the place of the last occurrence that met it
    PlaceMarks marks_;
};

}  // namespace

// Each occurrence a looks only at its candidates: the holders of its rarest notes, which every
// container that repeats no note must include, and every holder of any of its notes that repeats
// a note. Cost: the lengths of those holder lists (or a pass over a bit per occurrence, when
// shorter), then one exact count per candidate that passes the pattern, times and size tests.
void computeContainers(PatternList& patterns) {
    const std::vector<Occurrence*> all = allOccurrencesInOrder(patterns);
    const NoteTable table(all);
    CandidateFinder finder(table, table.keyCount(), all.size());
    std::vector<TimesAndId> times(all.size());
    for (std::size_t a = 0; a < all.size(); ++a) times[a] = timesAndIdOf(*all[a]);
    std::vector<std::pair<std::size_t, int>> keys;  // holder count, key
    std::vector<std::uint32_t> candidates, found;
    const HolderLists& plain = table.plainHolders();
    for (std::size_t a = 0; a < all.size(); ++a) {
        const std::size_t count = table.count(a);
        if (count == 0) continue;
        const std::size_t minShared = fewestSharedFor(count);
        const std::size_t allowedMisses = count - minShared;
        keys.clear();
        for (const int* k = table.keys(a); k != table.keysEnd(a); ++k) {
            if (k == table.keys(a) || k[-1] != *k) keys.emplace_back(plain.countOf(*k), *k);
        }
        // Any allowedMisses + 1 keys will do: the rarest cost the least.
        const std::size_t take = std::min(allowedMisses + 1, keys.size());
        if (take < keys.size()) std::nth_element(keys.begin(), keys.begin() + (take - 1), keys.end());
        candidates.clear();
        finder.gather(a, keys.data(), take, keys, [&](std::uint32_t b) {
            if (!timesAndIdAllow(times[a], times[b])) return;
            // Without repeats on either side, b can share no more notes than it holds.
            if (!table.repeats(a) && !table.repeats(b) && table.count(b) < minShared) return;
            candidates.push_back(b);
        });
        found.clear();
        for (std::uint32_t b : candidates) {
            if (table.sharedPairs(a, b, allowedMisses) >= static_cast<std::int64_t>(minShared)) found.push_back(b);
        }
        sortPlaces(found, finder.marks());
        Occurrence& o = *all[a];
        // Exactly the room needed: on a dense piece these lists hold most of the memory.
        o.containers.reserve(o.containers.size() + found.size());
        for (std::uint32_t b : found) o.containers.push_back(all[b]);
    }
}
