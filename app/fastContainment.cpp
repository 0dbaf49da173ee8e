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
std::size_t surplusClass(std::size_t surplus) {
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
    bool repeats(std::size_t a) const { return places_[a].surplusClass != 0; }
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
        std::size_t everyEntry = 0;
        for (const KeyOfA& k : keys) everyEntry += k.listed;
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

constexpr std::size_t maxExtraKeys = 4;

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
