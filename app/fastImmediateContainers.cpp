// Immediate containers without building, for every container, the list of what it contains:
// the same immediate containers, in the same order, as the literal step. Each occurrence reads
// its containers' rows only until every one of its containers is known not to be immediate.
// Pure logic on the piece's records; must not include any GL, GLUT, OpenAL or GTK header.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "containmentTests.h"
#include "occurrenceRelations.h"

namespace {

// Container records as dense numbers: a record held by the pattern list by its place, any other
// after them, in the order first met. A record is looked up at the place the caller guesses
// (the one after the previous entry of a list, as lists come in place order), then in a hash
// table on its address; records are never read through their addresses.
class ContainerNumbering {
public:
    explicit ContainerNumbering(const std::vector<Occurrence*>& all) : all_(all), count_(all.size()) {
        growTable(all.size());
        for (std::size_t a = 0; a < all.size(); ++a) slotOf(all[a]) = {all[a], a};
    }

    std::size_t held() const { return all_.size(); }
    std::size_t count() const { return count_; }

    std::size_t numberOf(const Occurrence* c, std::size_t guess) {
        if (guess < all_.size() && all_[guess] == c) return guess;
        if (c == nullptr) {  // an empty slot's mark, so numbered apart
            if (nullNumber_ == 0) nullNumber_ = ++count_;
            return nullNumber_ - 1;
        }
        Slot& slot = slotOf(c);
        if (slot.record == c) return slot.number;
        slot = {c, count_++};
        const std::size_t number = slot.number;
        if (2 * count_ > table_.size()) growTable(count_);
        return number;
    }

    // Appends the number of each entry of a list, in order.
    void numberEach(const std::vector<Occurrence*>& list, std::vector<std::size_t>& numbers) {
        std::size_t guess = 0;
        for (const Occurrence* c : list) {
            numbers.push_back(numberOf(c, guess));
            guess = numbers.back() + 1;
        }
    }

private:
    struct Slot {
        const Occurrence* record = nullptr;
        std::size_t number = 0;
    };

    // The slot that holds c, or the empty slot where it belongs.
    Slot& slotOf(const Occurrence* c) {
        const std::size_t mask = table_.size() - 1;
        std::size_t i = static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(c) >> 4) * 0x9E3779B97F4A7C15ULL >>
                                                 32) & mask;
        while (table_[i].record != nullptr && table_[i].record != c) i = (i + 1) & mask;
        return table_[i];
    }

    // Room for at least twice `records` entries; keeps the entries.
    void growTable(std::size_t records) {
        std::size_t size = 16;
        while (size < 2 * records + 2) size *= 2;
        std::vector<Slot> old(size);
        old.swap(table_);
        for (const Slot& slot : old) {
            if (slot.record != nullptr) slotOf(slot.record) = slot;
        }
    }

    const std::vector<Occurrence*>& all_;
    std::vector<Slot> table_;
    std::size_t count_;
    std::size_t nullNumber_ = 0;  // 1 + the number of a null entry, 0 before one is met
};

using Word = std::uint64_t;
constexpr std::size_t wordBits = 64;

bool bitIsSet(const Word* words, std::size_t firstWord, std::size_t wordCount, std::size_t number) {
    const std::size_t w = number / wordBits;
    return w >= firstWord && w < firstWord + wordCount && ((words[w - firstWord] >> (number % wordBits)) & 1U) != 0;
}

// What is known of every row of containers: a dense row (all entries held, at least one per 16
// places of its span) as a bit set over its own span of places, whose bits take at most a
// quarter of the memory of its list; a sparse row whose entries are all held and in place
// order, by its first and last place, to be searched in the list itself.
class Rows {
public:
    Rows(const std::vector<Occurrence*>& all, ContainerNumbering& numbering)
        : begin_(all.size() + 1, 0), firstWord_(all.size(), 0), sortedRange_(all.size(), {1, 0}) {
        std::vector<std::size_t> numbers;
        for (std::size_t a = 0; a < all.size(); ++a) {
            begin_[a + 1] = begin_[a];
            numbers.clear();
            numbering.numberEach(all[a]->containers, numbers);
            if (numbers.empty()) continue;
            const auto [low, high] = std::minmax_element(numbers.begin(), numbers.end());
            if (*high >= numbering.held()) continue;
            const std::size_t first = *low / wordBits, count = *high / wordBits + 1 - first;
            if (count * wordBits > 16 * numbers.size()) {
                if (std::is_sorted(numbers.begin(), numbers.end()))
                    sortedRange_[a] = {static_cast<std::uint32_t>(*low), static_cast<std::uint32_t>(*high)};
                continue;
            }
            firstWord_[a] = first;
            words_.resize(begin_[a] + count, 0);
            for (std::size_t n : numbers) words_[begin_[a] + n / wordBits - first] |= Word{1} << (n % wordBits);
            begin_[a + 1] = words_.size();
        }
        words_.shrink_to_fit();
    }

    bool has(std::size_t a) const { return begin_[a + 1] != begin_[a]; }
    const Word* words(std::size_t a) const { return words_.data() + begin_[a]; }
    std::size_t firstWord(std::size_t a) const { return firstWord_[a]; }
    std::size_t wordCount(std::size_t a) const { return begin_[a + 1] - begin_[a]; }
    bool contains(std::size_t a, std::size_t number) const {
        return bitIsSet(words(a), firstWord_[a], wordCount(a), number);
    }

    // A sparse row in place order, searchable by halves.
    bool isSortedSparse(std::size_t a) const { return sortedRange_[a].first <= sortedRange_[a].second; }

    // Whether the sorted sparse row of x holds the place y: a range test, then a binary search
    // that numbers only the entries it looks at.
    bool sortedRowHolds(std::size_t x, std::size_t y, ContainerNumbering& numbering,
                        const std::vector<Occurrence*>& all) const {
        if (y < sortedRange_[x].first || y > sortedRange_[x].second) return false;
        const std::vector<Occurrence*>& row = all[x]->containers;
        std::size_t low = 0, high = row.size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            const std::size_t number = numbering.numberOf(row[middle], y);
            if (number == y) return true;
            if (number < y) low = middle + 1;
            else high = middle;
        }
        return false;
    }

private:
    std::vector<std::size_t> begin_;      // per place, into words_ (size N + 1)
    std::vector<std::size_t> firstWord_;  // per place, the word of its span's first place
    std::vector<Word> words_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sortedRange_;  // first > last: not sorted sparse
};

// The steps of a binary search over n entries.
std::size_t searchSteps(std::size_t n) {
    std::size_t steps = 1;
    while ((n >>= 1) != 0) ++steps;
    return steps;
}

// The containers of one occurrence o that are not yet known to hold another of o's containers:
// kept as o's own bit set while o's row is dense and many are left, else as a list with a mark
// per number.
class OpenContainers {
public:
    explicit OpenContainers(std::size_t numberCount) : openFor_(numberCount, 0) {}

    void start(std::size_t stamp, const std::vector<std::size_t>& numbers, const Rows& rows, std::size_t a) {
        stamp_ = stamp;
        asBits_ = rows.has(a);
        if (asBits_) {
            firstWord_ = rows.firstWord(a);
            bits_.assign(rows.words(a), rows.words(a) + rows.wordCount(a));
            left_ = 0;
            for (Word w : bits_) left_ += static_cast<std::size_t>(__builtin_popcountll(w));
            return;
        }
        list_.clear();
        for (std::size_t y : numbers) {
            if (openFor_[y] == stamp_) continue;
            openFor_[y] = stamp_;
            list_.push_back(y);
        }
        left_ = list_.size();
    }

    std::size_t left() const { return left_; }

    // Closes every open container that lies among x's containers.
    void closeContainersOf(std::size_t x, const Rows& rows, ContainerNumbering& numbering,
                           const std::vector<Occurrence*>& all) {
        if (rows.has(x) && asBits_) {
            const std::size_t from = std::max(firstWord_, rows.firstWord(x));
            const std::size_t to = std::min(firstWord_ + bits_.size(), rows.firstWord(x) + rows.wordCount(x));
            const Word* xWords = rows.words(x);
            for (std::size_t w = from; w < to; ++w) {
                Word& open = bits_[w - firstWord_];
                const Word closed = open & xWords[w - rows.firstWord(x)];
                if (closed == 0) continue;
                left_ -= static_cast<std::size_t>(__builtin_popcountll(closed));
                open &= ~closed;
            }
        } else if (rows.has(x)) {
            closeListedIf([&rows, x](std::size_t y) { return rows.contains(x, y); });
        } else if (!asBits_ && rows.isSortedSparse(x) &&
                   left_ * searchSteps(all[x]->containers.size()) < all[x]->containers.size()) {
            // Few open: each is looked up in x's row, not the row read whole.
            closeListedIf([&](std::size_t y) { return rows.sortedRowHolds(x, y, numbering, all); });
        } else {
            std::size_t guess = 0;
            for (const Occurrence* c : all[x]->containers) {
                const std::size_t z = numbering.numberOf(c, guess);
                guess = z + 1;
                if (asBits_ ? bitIsSet(bits_.data(), firstWord_, bits_.size(), z) : openFor_[z] == stamp_) {
                    if (asBits_) bits_[z / wordBits - firstWord_] &= ~(Word{1} << (z % wordBits));
                    else openFor_[z] = 0;
                    if (--left_ == 0) return;
                }
            }
        }
        // Few left: a list costs less to test against the next rows than the whole span.
        if (asBits_ && left_ < bits_.size()) {
            asBits_ = false;
            list_.clear();
            for (std::size_t w = 0; w < bits_.size(); ++w) {
                for (Word bits = bits_[w]; bits != 0; bits &= bits - 1) {
                    const std::size_t y = (firstWord_ + w) * wordBits + static_cast<std::size_t>(__builtin_ctzll(bits));
                    openFor_[y] = stamp_;
                    list_.push_back(y);
                }
            }
        }
    }

    bool isOpen(std::size_t y) const {
        return asBits_ ? bitIsSet(bits_.data(), firstWord_, bits_.size(), y) : openFor_[y] == stamp_;
    }

private:
    // Closes every listed open container that `inRow` finds in a row, and drops the closed ones
    // from the list.
    template <typename InRow>
    void closeListedIf(const InRow& inRow) {
        std::size_t kept = 0;
        for (std::size_t y : list_) {
            if (openFor_[y] != stamp_) continue;
            if (inRow(y)) openFor_[y] = 0;
            else list_[kept++] = y;
        }
        list_.resize(kept);
        left_ = kept;
    }

    std::vector<std::size_t> openFor_;  // per number, the stamp of the occurrence it is open for
    std::size_t stamp_ = 0, left_ = 0;
    bool asBits_ = false;
    std::vector<Word> bits_;
    std::size_t firstWord_ = 0;
    std::vector<std::size_t> list_;  // may still hold closed numbers, dropped at the next pass
};

}  // namespace

// y is immediate for o unless another of o's containers x (one held by the pattern list) has y
// among its own containers. For each o the rows of its containers are read only until every
// container of o is known not to be immediate; a row held as bits costs the fewer of its words
// and o's open containers, and a sparse row in place order one binary search per open container
// when that costs less than reading it.
void computeImmediateContainers(PatternList& patterns) {
    const std::vector<Occurrence*> all = allOccurrencesInOrder(patterns);
    ContainerNumbering numbering(all);
    const Rows rows(all, numbering);
    OpenContainers open(numbering.count());
    std::vector<std::size_t> numbers;
    for (std::size_t a = 0; a < all.size(); ++a) {
        Occurrence& o = *all[a];
        if (o.containers.empty()) continue;
        // A dense row starts from its bits: its numbers are needed only if some stay open.
        numbers.clear();
        if (!rows.has(a)) numbering.numberEach(o.containers, numbers);
        open.start(a + 1, numbers, rows, a);
        // Last first: the later rows hold the shorter patterns, whose occurrences lie in most of
        // o's other containers and so close the most.
        std::size_t guess = all.size();
        for (std::size_t j = o.containers.size(); j > 0 && open.left() > 0; --j) {
            const std::size_t x = numbers.empty() ? numbering.numberOf(o.containers[j - 1], guess) : numbers[j - 1];
            guess = x - 1;
            if (x < all.size()) open.closeContainersOf(x, rows, numbering, all);
        }
        if (open.left() == 0) continue;
        if (numbers.empty()) numbering.numberEach(o.containers, numbers);
        std::size_t immediate = 0;
        for (std::size_t y : numbers) immediate += open.isOpen(y) ? 1 : 0;
        o.immediateContainers.reserve(o.immediateContainers.size() + immediate);
        for (std::size_t j = 0; j < numbers.size(); ++j) {
            if (open.isOpen(numbers[j])) o.immediateContainers.push_back(o.containers[j]);
        }
    }
}
