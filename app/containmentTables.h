// The tables that fast containment reads: every occurrence's note indices as keys, with bit sets
// where they lie close together, a summary per occurrence, and the holders of each key, class by
// class. For fastContainment.cpp only. Pure logic on the piece's records; must not include any
// GL, GLUT, OpenAL or GTK header.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "containmentTests.h"
#include "records.h"

namespace containment {

using Word = std::uint64_t;
constexpr std::size_t wordBits = 64;

// Replaces each value by its key: its offset from the smallest value when the values lie close
// together (the note indices of a piece), else its rank among the distinct values. Keys keep
// the order and the equality of the values. Returns the number of keys.
inline std::size_t replaceValuesByKeys(std::vector<int>& values) {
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

// The first element at or after `from` of an ascending run that `before(element)` no longer
// holds for, by steps that double, then a binary search: cheap when the answer is near.
template <typename Before>
const int* advanceWhile(const int* from, const int* end, const Before& before) {
    if (from == end || !before(*from)) return from;
    const auto size = static_cast<std::size_t>(end - from);
    std::size_t below = 0, high = 1;  // before(from[below])
    while (high < size && before(from[high])) {
        below = high;
        high *= 2;
    }
    return std::partition_point(from + below + 1, from + std::min(high, size), before);
}

// For each key, the ascending places of the occurrences that list it, each place once. Indexed
// by key when the keys are at most four times the entries (as they are for all entries
// together), else through the list of the keys that have holders, so that its memory follows
// the entries.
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

// A set of places as one bit per place, cleared as it is read.
class PlaceMarks {
public:
    explicit PlaceMarks(std::size_t places) : words_((places + wordBits - 1) / wordBits, 0) {}

    std::size_t wordCount() const { return words_.size(); }
    void mark(std::uint32_t place) { words_[place / wordBits] |= Word{1} << (place % wordBits); }
    void markAll(const Word* words) {
        for (std::size_t w = 0; w < words_.size(); ++w) words_[w] |= words[w];
    }
    void keepOnly(const Word* words) {
        for (std::size_t w = 0; w < words_.size(); ++w) words_[w] &= words[w];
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
// place: a set costs no more than the list it repeats, and joining several such keys' holders
// is then a word-wise or.
class CrowdedKeys {
public:
    CrowdedKeys(const HolderLists& lists, std::size_t keyCount, std::size_t places)
        : wordsEach_((places + wordBits - 1) / wordBits) {
        const auto add = [&](int key) {
            const auto [first, last] = lists.holdersOf(key);
            if (static_cast<std::size_t>(last - first) * 32 < places) return;
            keys_.push_back(key);
            words_.resize(words_.size() + wordsEach_, 0);
            Word* bits = words_.data() + words_.size() - wordsEach_;
            for (const std::uint32_t* h = first; h != last; ++h) bits[*h / wordBits] |= Word{1} << (*h % wordBits);
        };
        if (lists.empty()) return;
        if (!lists.keys.empty()) {
            for (int key : lists.keys) add(key);
        } else {
            for (std::size_t k = 0; k < keyCount; ++k) add(static_cast<int>(k));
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

// The occurrences are classed by their surplus, the note entries they list beyond their
// distinct notes: class 0 repeats no note, class c > 0 has a surplus from 2^(c-1) to 2^c - 1.
inline std::size_t surplusClass(std::size_t surplus) {
    std::size_t c = 0;
    while (surplus != 0) {
        surplus >>= 1;
        ++c;
    }
    return c;
}

// The holders of each key within one class, and what bounds the extra pairs a member can give:
// the class's largest surplus and the most times a member lists one note.
struct HolderClass {
    HolderLists lists;
    CrowdedKeys crowded;
    std::size_t surplusBound = 0, mostRepeats = 1;
};

// The keys of one occurrence at a time, stamped with 1 + its place: kept only where the keys
// are at most twice the note entries, so that their memory follows the entries.
class KeyMarks {
public:
    KeyMarks(std::size_t keyCount, std::size_t entries) : keyCount_(keyCount <= 2 * entries ? keyCount : 0) {}

    bool ready() const { return keyCount_ != 0; }
    void markKeysOf(std::size_t a, const int* first, const int* last) {
        if (stamps_.empty()) stamps_.assign(keyCount_, 0);
        stamp_ = static_cast<std::uint32_t>(a + 1);
        if (stamps_[static_cast<std::size_t>(*first)] == stamp_) return;
        for (; first != last; ++first) stamps_[static_cast<std::size_t>(*first)] = stamp_;
    }
    bool marked(int key) const { return stamps_[static_cast<std::size_t>(key)] == stamp_; }

private:
    std::size_t keyCount_;
    std::vector<std::uint32_t> stamps_;
    std::uint32_t stamp_ = 0;
};

// What a's candidates are measured against: the pairs it needs, the entries it may miss (against
// an occurrence that repeats no key), and the most times it lists one key.
struct Need {
    std::size_t minShared, allowedMisses, mostInA;
};

// One occurrence's place in the tables, kept together so that testing a candidate reads one line:
// its times and pattern, its number of note entries, its surplus class, and where its bit set
// lies (spanWords 0: none).
struct PlaceSummary {
    TimesAndId times;
    std::size_t count = 0;
    std::size_t bitsAt = 0;  // into the words
    std::uint32_t firstWord = 0, spanWords = 0;
    std::uint8_t layers = 0, surplusClass = 0;
};

// Every occurrence's note indices as keys, ascending, repeats kept; bit sets of the occurrences
// whose keys lie close together; and the holders of each key, class by class. Memory follows the
// number of note entries: a bit set is made only where it takes at most a quarter of the room of
// the keys it holds.
class NoteTable {
public:
    explicit NoteTable(const std::vector<Occurrence*>& all) : places_(all.size()) {
        const std::size_t n = all.size();
        keysBegin_.assign(n + 1, 0);
        for (std::size_t a = 0; a < n; ++a) keysBegin_[a + 1] = keysBegin_[a] + all[a]->noteIndices.size();
        keys_.reserve(keysBegin_.back());
        for (const Occurrence* o : all) keys_.insert(keys_.end(), o->noteIndices.begin(), o->noteIndices.end());
        keyCount_ = replaceValuesByKeys(keys_);
        std::vector<std::size_t> mostRepeats(1, 1);
        for (std::size_t a = 0; a < n; ++a) {
            int* first = keys_.data() + keysBegin_[a];
            int* last = keys_.data() + keysBegin_[a + 1];
            if (!std::is_sorted(first, last)) std::sort(first, last);
            std::size_t distinct = 0, most = 0;
            eachKeyOnce(a, [&distinct, &most](int, std::size_t listed) {
                ++distinct;
                most = std::max(most, listed);
            });
            PlaceSummary& place = places_[a];
            place.times = timesAndIdOf(*all[a]);
            place.count = count(a);
            const std::size_t c = surplusClass(place.count - distinct);
            place.surplusClass = static_cast<std::uint8_t>(c);
            if (mostRepeats.size() <= c) mostRepeats.resize(c + 1, 1);
            mostRepeats[c] = std::max(mostRepeats[c], most);
            addBits(a, most);
        }
        words_.shrink_to_fit();
        for (std::size_t c = 0; c < mostRepeats.size(); ++c) {
            HolderLists lists = holderLists(c);
            CrowdedKeys crowded(lists, keyCount_, n);
            const std::size_t bound = c == 0 ? 0 : c >= 64 ? SIZE_MAX : (std::size_t{1} << c) - 1;
            classes_.push_back({std::move(lists), std::move(crowded), bound, mostRepeats[c]});
        }
    }

    std::size_t keyCount() const { return keyCount_; }
    std::size_t entries() const { return keys_.size(); }
    const PlaceSummary& place(std::size_t a) const { return places_[a]; }
    std::size_t count(std::size_t a) const { return keysBegin_[a + 1] - keysBegin_[a]; }
    const int* keys(std::size_t a) const { return keys_.data() + keysBegin_[a]; }
    const int* keysEnd(std::size_t a) const { return keys_.data() + keysBegin_[a + 1]; }
    const std::vector<HolderClass>& classes() const { return classes_; }

    // Calls take(key, times listed) for each key of a once, ascending.
    template <typename Take>
    void eachKeyOnce(std::size_t a, const Take& take) const {
        for (const int* k = keys(a); k != keysEnd(a);) {
            const int* next = k + 1;
            while (next != keysEnd(a) && *next == *k) ++next;
            take(*k, static_cast<std::size_t>(next - k));
            k = next;
        }
    }

    // Whether b's equal-index pairs with a reach need.minShared.
    bool sharesEnough(std::size_t a, std::size_t b, const Need& need, KeyMarks& marks) const {
        const PlaceSummary& pa = places_[a];
        const PlaceSummary& pb = places_[b];
        if (pa.spanWords != 0 && pb.spanWords != 0) return sharedBits(pa, pb) >= need.minShared;
        if (pb.surplusClass == 0 && pb.spanWords != 0) {
            std::size_t missing = 0;
            for (const int* k = keys(a); k != keysEnd(a); ++k) {
                if (!bitIsSet(pb, *k) && ++missing > need.allowedMisses) return false;
            }
            return true;
        }
        // Only b's entries among a's keys can pair, each with at most mostInA of a's.
        const int* y = std::lower_bound(keys(b), keysEnd(b), *keys(a));
        const int* yEnd = std::upper_bound(y, keysEnd(b), keysEnd(a)[-1]);
        const auto inRange = static_cast<std::size_t>(yEnd - y);
        if (inRange * need.mostInA < need.minShared) return false;
        if (pa.surplusClass == 0 && inRange <= 4 * pa.count) {
            std::size_t shared = 0;
            if (marks.ready()) {
                marks.markKeysOf(a, keys(a), keysEnd(a));
                for (; y != yEnd; ++y) shared += marks.marked(*y) ? 1 : 0;
                return shared >= need.minShared;
            }
            // A merge without branches on the keys: each of b's entries meets a's key once.
            for (const int* x = keys(a); x != keysEnd(a) && y != yEnd;) {
                const int kx = *x, ky = *y;
                shared += kx == ky ? 1 : 0;
                x += kx < ky ? 1 : 0;
                y += ky <= kx ? 1 : 0;
            }
            return shared >= need.minShared;
        }
        std::size_t shared = 0, missing = 0;
        for (const int* x = keys(a); x != keysEnd(a);) {
            const int key = *x;
            std::size_t inA = 0;
            for (; x != keysEnd(a) && *x == key; ++x) ++inA;
            y = advanceWhile(y, yEnd, [key](int k) { return k < key; });
            const int* pastKey = advanceWhile(y, yEnd, [key](int k) { return k <= key; });
            const auto inB = static_cast<std::size_t>(pastKey - y);
            y = pastKey;
            shared += inA * inB;
            if (inB == 0 && pb.surplusClass == 0 && (missing += inA) > need.allowedMisses) return false;
        }
        return shared >= need.minShared;
    }

private:
    const Word* layer(const PlaceSummary& p, std::size_t j) const { return words_.data() + p.bitsAt + j * p.spanWords; }

    // Whether an occurrence with a bit set lists the key.
    bool bitIsSet(const PlaceSummary& p, int key) const {
        const std::size_t w = static_cast<std::size_t>(key) / wordBits;
        return w >= p.firstWord && w - p.firstWord < p.spanWords &&
               ((layer(p, 0)[w - p.firstWord] >> (static_cast<std::size_t>(key) % wordBits)) & 1U) != 0;
    }

    // Layer i of a set holds the keys listed more than i times, so the equal pairs are the sum,
    // over every layer of a and every layer of b, of the keys the two layers share.
    std::size_t sharedBits(const PlaceSummary& pa, const PlaceSummary& pb) const {
        const std::size_t fa = pa.firstWord, fb = pb.firstWord;
        const std::size_t from = std::max(fa, fb), to = std::min(fa + pa.spanWords, fb + pb.spanWords);
        std::size_t shared = 0;
        for (std::size_t i = 0; i < pa.layers; ++i) {
            const Word* x = layer(pa, i);
            for (std::size_t j = 0; j < pb.layers; ++j) {
                const Word* y = layer(pb, j);
                std::size_t inBoth = 0;
                for (std::size_t w = from; w < to; ++w) inBoth += bitCount(x[w - fa] & y[w - fb]);
                if (inBoth == 0) break;  // the next layers of b lie within this one
                shared += inBoth;
            }
        }
        return shared;
    }

    // Set bits of a word, without a library call on machines built without a popcount instruction.
    static std::size_t bitCount(Word w) {
        w -= (w >> 1) & 0x5555555555555555ULL;
        w = (w & 0x3333333333333333ULL) + ((w >> 2) & 0x3333333333333333ULL);
        w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        return static_cast<std::size_t>((w * 0x0101010101010101ULL) >> 56);
    }

    // Bits for a's keys over their own span of words, one layer per time the most listed key is
    // listed (at most 8), when all layers take at most a quarter of the room of a's keys.
    void addBits(std::size_t a, std::size_t layers) {
        PlaceSummary& p = places_[a];
        if (p.count == 0 || layers > 8) return;
        const std::size_t low = static_cast<std::size_t>(*keys(a)) / wordBits;
        const std::size_t span = static_cast<std::size_t>(keysEnd(a)[-1]) / wordBits + 1 - low;
        if (layers * span * wordBits > 16 * p.count) return;
        p.bitsAt = words_.size();
        p.firstWord = static_cast<std::uint32_t>(low);
        p.spanWords = static_cast<std::uint32_t>(span);
        p.layers = static_cast<std::uint8_t>(layers);
        words_.resize(p.bitsAt + layers * span, 0);
        eachKeyOnce(a, [&](int key, std::size_t listed) {
            const auto k = static_cast<std::size_t>(key);
            for (std::size_t j = 0; j < listed; ++j)
                words_[p.bitsAt + j * span + k / wordBits - low] |= Word{1} << (k % wordBits);
        });
    }

    // The holders of every key among the occurrences of one class.
    HolderLists holderLists(std::size_t c) const {
        HolderLists lists;
        const std::size_t n = places_.size();
        const auto eachMember = [this, n, c](const auto& take) {
            for (std::size_t a = 0; a < n; ++a) {
                if (places_[a].surplusClass == c) eachKeyOnce(a, [&take, a](int key, std::size_t) { take(key, a); });
            }
        };
        std::size_t entries = 0;
        eachMember([&entries](int, std::size_t) { ++entries; });
        if (entries == 0) return lists;
        if (keyCount_ > 4 * entries + 1024) {
            std::vector<std::pair<int, std::uint32_t>> pairs;
            pairs.reserve(entries);
            eachMember([&pairs](int key, std::size_t a) { pairs.emplace_back(key, static_cast<std::uint32_t>(a)); });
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
        lists.begin.assign(keyCount_ + 2, 0);
        eachMember([&lists](int key, std::size_t) { ++lists.begin[static_cast<std::size_t>(key) + 2]; });
        for (std::size_t k = 0; k < keyCount_; ++k) lists.begin[k + 2] += lists.begin[k + 1];
        lists.places.resize(entries);
        eachMember([&lists](int key, std::size_t a) {
            lists.places[lists.begin[static_cast<std::size_t>(key) + 1]++] = static_cast<std::uint32_t>(a);
        });
        lists.begin.pop_back();
        return lists;
    }

    std::vector<PlaceSummary> places_;
    std::vector<std::size_t> keysBegin_;  // per place, into keys_ (size N + 1)
    std::vector<int> keys_;
    std::size_t keyCount_ = 0;
    std::vector<Word> words_;  // a layer's first word holds its occurrence's smallest key
    std::vector<HolderClass> classes_;
};

}  // namespace containment
