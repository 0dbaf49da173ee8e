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

// The containers of the dense rows as bit sets over the rows' own spans of places: a row whose
// entries are all held, and at least one per 16 places of its span, gets one; its bits take at
// most a quarter of the memory of its list.
class DenseRows {
public:
    DenseRows(const std::vector<Occurrence*>& all, ContainerNumbering& numbering)
        : begin_(all.size() + 1, 0), firstWord_(all.size(), 0) {
        std::vector<std::size_t> numbers;
        for (std::size_t a = 0; a < all.size(); ++a) {
            begin_[a + 1] = begin_[a];
            numbers.clear();
            numbering.numberEach(all[a]->containers, numbers);
            if (numbers.empty()) continue;
            const auto [low, high] = std::minmax_element(numbers.begin(), numbers.end());
            if (*high >= numbering.held()) continue;
            const std::size_t first = *low / wordBits, count = *high / wordBits + 1 - first;
            if (count * wordBits > 16 * numbers.size()) continue;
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

private:
    std::vector<std::size_t> begin_;      // per place, into words_ (size N + 1)
    std::vector<std::size_t> firstWord_;  // per place, the word of its span's first place
    std::vector<Word> words_;
};

// The containers of one occurrence o that are not yet known to hold another of o's containers:
// kept as o's own bit set while o's row is dense and many are left, else as a list with a mark
// per number.
class OpenContainers {
public:
    explicit OpenContainers(std::size_t numberCount) : openFor_(numberCount, 0) {}

    void start(std::size_t stamp, const std::vector<std::size_t>& numbers, const DenseRows& rows, std::size_t a) {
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
    void closeContainersOf(std::size_t x, const DenseRows& rows, ContainerNumbering& numbering,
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
            std::size_t kept = 0;
            for (std::size_t y : list_) {
                if (openFor_[y] != stamp_) continue;
                if (rows.contains(x, y)) openFor_[y] = 0;
                else list_[kept++] = y;
            }
            list_.resize(kept);
            left_ = kept;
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
    std::vector<std::size_t> openFor_;  // per number, the stamp of the occurrence it is open for
    std::size_t stamp_ = 0, left_ = 0;
    bool asBits_ = false;
    std::vector<Word> bits_;
    std::size_t firstWord_ = 0;
    std::vector<std::size_t> list_;  // may still hold closed numbers, dropped at the next pass
};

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
        // Often in order already (the first note's holders come first, ascending).
        if (!std::is_sorted(found.begin(), found.end())) std::sort(found.begin(), found.end());
        // Exactly the room needed: on a dense piece these lists hold most of the memory.
        o.containers.reserve(o.containers.size() + found.size());
        for (std::uint32_t b : found) o.containers.push_back(all[b]);
    }
}

// y is immediate for o unless another of o's containers x (one held by the pattern list) has y
// among its own containers. For each o the rows of its containers are read only until every
// container of o is known not to be immediate; a row held as bits costs the fewer of its words
// and o's open containers.
void computeImmediateContainers(PatternList& patterns) {
    const std::vector<Occurrence*> all = allOccurrencesInOrder(patterns);
    ContainerNumbering numbering(all);
    const DenseRows rows(all, numbering);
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
