// Tests of occurrence times, the two orders, containment and immediate containers, including
// the fast containment against the all-pairs version on generated and real pieces.
// Pure logic: no GL header.
#include "occurrenceRelations.h"

#include "realPieceReading.h"
#include "../../bench/densePieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <utility>

namespace {

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

Occurrence* makeOccurrence(std::vector<int> indices, float start = 0, float end = 0) {
    auto* o = new Occurrence;
    o->noteIndices = std::move(indices);
    o->startSeconds = start;
    o->endSeconds = end;
    o->durationSeconds = end - start;
    return o;
}

Pattern& addPattern(PatternList& patterns, int id) {
    patterns.push_back(std::make_unique<Pattern>());
    patterns.back()->patternId = id;
    return *patterns.back();
}

void addOccurrence(Pattern& p, Occurrence* o) {
    o->patternId = p.patternId;
    p.occurrences.push_back(o);
}

Note noteAt(float start, float end) {
    Note n;
    n.startSeconds = start;
    n.endSeconds = end;
    n.durationSeconds = end - start;
    return n;
}

// ---- occurrence times ----

TEST(OccurrenceTimes, SortsIndicesAndTakesTimesFromFirstAndLastIndex) {
    std::vector<Note> notes;
    for (int i = 0; i < 10; ++i) notes.push_back(noteAt(static_cast<float>(i), static_cast<float>(i) + 0.5f));
    notes[1] = noteAt(1.0f, 5.0f);  // long note whose end is not the occurrence's end
    notes[2] = noteAt(2.0f, 3.0f);
    struct Case {
        std::vector<int> indices;
        std::vector<int> sorted;
        float start, end;
    };
    const Case cases[] = {
        {{1, 2}, {1, 2}, 1.0f, 3.0f},
        {{7, 3, 5}, {3, 5, 7}, 3.0f, 7.5f},
        {{4, 4, 2, 4}, {2, 4, 4, 4}, 2.0f, 4.5f},
        {{9}, {9}, 9.0f, 9.5f},
    };
    for (const Case& c : cases) {
        PatternList patterns;
        addOccurrence(addPattern(patterns, 1), makeOccurrence(c.indices, -1, -1));
        computeOccurrenceTimes(notes, patterns);
        const Occurrence& o = *patterns[0]->occurrences[0];
        EXPECT_EQ(o.noteIndices, c.sorted);
        EXPECT_EQ(o.startSeconds, c.start);
        EXPECT_EQ(o.endSeconds, c.end);
        EXPECT_EQ(o.durationSeconds, c.end - c.start);
    }
}

TEST(OccurrenceTimes, DurationIsTheDifferenceOfTheStoredFloats) {
    const std::vector<Note> notes = {noteAt(0.1f, 0.2f), noteAt(16777216.0f, 16777218.0f)};
    PatternList patterns;
    addOccurrence(addPattern(patterns, 1), makeOccurrence({1, 0}));
    computeOccurrenceTimes(notes, patterns);
    const Occurrence& o = *patterns[0]->occurrences[0];
    EXPECT_EQ(o.durationSeconds, 16777218.0f - 0.1f);
}

TEST(OccurrenceTimes, EmptyOrOutOfRangeOccurrenceKeepsItsTimes) {
    const std::vector<Note> notes = {noteAt(1, 2), noteAt(3, 4)};
    const std::vector<std::vector<int>> cases = {{}, {2}, {0, 5}, {-1, 1}};
    for (const auto& indices : cases) {
        PatternList patterns;
        addOccurrence(addPattern(patterns, 1), makeOccurrence(indices, 7, 8));
        computeOccurrenceTimes(notes, patterns);
        const Occurrence& o = *patterns[0]->occurrences[0];
        EXPECT_TRUE(std::is_sorted(o.noteIndices.begin(), o.noteIndices.end()));
        EXPECT_EQ(o.startSeconds, 7);
        EXPECT_EQ(o.endSeconds, 8);
        EXPECT_EQ(o.durationSeconds, 1);
    }
}

// ---- the two orders ----

TEST(Orders, OccurrencesByStartWithNaNLastAndPatternsByFirstDurationWithEmptyLast) {
    std::mt19937 rng(7);
    const float starts[] = {0, 1, 1, 2.5f, -3, nan, inf, -inf, 0, nan};
    for (int round = 0; round < 50; ++round) {
        PatternList patterns;
        for (int p = 0; p < 40; ++p) {
            Pattern& pattern = addPattern(patterns, p);
            const int count = static_cast<int>(rng() % 25);
            for (int i = 0; i < count; ++i) {
                const float start = starts[rng() % 10];
                const float length = starts[rng() % 10];
                addOccurrence(pattern, makeOccurrence({}, start, start + length));
            }
        }
        orderOccurrencesAndPatterns(patterns);
        bool seenNaNDuration = false;
        bool seenEmpty = false;
        float previousDuration = inf;
        for (const auto& p : patterns) {
            if (p->occurrences.empty()) {
                seenEmpty = true;
                continue;
            }
            ASSERT_FALSE(seenEmpty) << "a pattern with occurrences after an empty one";
            const float duration = p->occurrences.front()->durationSeconds;
            if (std::isnan(duration)) {
                seenNaNDuration = true;
            } else {
                ASSERT_FALSE(seenNaNDuration) << "a number after a NaN duration";
                ASSERT_LE(duration, previousDuration);
                previousDuration = duration;
            }
            bool seenNaNStart = false;
            float previousStart = -inf;
            for (const Occurrence* o : p->occurrences) {
                if (std::isnan(o->startSeconds)) {
                    seenNaNStart = true;
                    continue;
                }
                ASSERT_FALSE(seenNaNStart) << "a start after a NaN start";
                ASSERT_GE(o->startSeconds, previousStart);
                previousStart = o->startSeconds;
            }
        }
    }
}

TEST(Orders, ComparatorsAreStrictWeakOrders) {
    const float values[] = {nan, -inf, -1, 0, 0, 2, inf};
    std::vector<std::unique_ptr<Occurrence>> occurrences;
    for (float v : values) occurrences.emplace_back(makeOccurrence({}, v, v));
    PatternList patterns;
    for (float v : values) addOccurrence(addPattern(patterns, 0), makeOccurrence({}, 0, v));
    addPattern(patterns, 0);
    addPattern(patterns, 0);
    auto checkOrder = [](const auto& items, auto less) {
        for (const auto& a : items) {
            EXPECT_FALSE(less(a, a));
            for (const auto& b : items) {
                if (less(a, b)) {
                    EXPECT_FALSE(less(b, a));
                }
                const bool equivalentAB = !less(a, b) && !less(b, a);
                for (const auto& c : items) {
                    if (less(a, b) && less(b, c)) {
                        EXPECT_TRUE(less(a, c));
                    }
                    const bool equivalentBC = !less(b, c) && !less(c, b);
                    if (equivalentAB && equivalentBC) {
                        EXPECT_TRUE(!less(a, c) && !less(c, a));
                    }
                }
            }
        }
    };
    checkOrder(occurrences, [](const std::unique_ptr<Occurrence>& a, const std::unique_ptr<Occurrence>& b) {
        return occurrenceStartsEarlier(a.get(), b.get());
    });
    checkOrder(patterns, patternFirstOccurrenceLonger);
}

TEST(Orders, EmptyOccurrenceComesBeforeLaterStartsAndPatternsFollowFirstDuration) {
    const std::vector<Note> notes = {noteAt(1, 2), noteAt(2, 6), noteAt(3, 4)};
    PatternList patterns;
    Pattern& shortFirst = addPattern(patterns, 1);
    addOccurrence(shortFirst, makeOccurrence({2}));
    addOccurrence(shortFirst, makeOccurrence({}));
    addOccurrence(shortFirst, makeOccurrence({0, 2}));
    Pattern& longFirst = addPattern(patterns, 2);
    addOccurrence(longFirst, makeOccurrence({1}));
    addPattern(patterns, 3);
    computeOccurrenceTimes(notes, patterns);
    orderOccurrencesAndPatterns(patterns);
    ASSERT_EQ(patterns.size(), 3u);
    EXPECT_EQ(patterns[0]->patternId, 2);
    EXPECT_EQ(patterns[1]->patternId, 1);
    EXPECT_EQ(patterns[2]->patternId, 3);
    const auto& row = patterns[1]->occurrences;
    EXPECT_TRUE(row[0]->noteIndices.empty());
    EXPECT_EQ(row[1]->noteIndices, (std::vector<int>{0, 2}));
    EXPECT_EQ(row[2]->noteIndices, (std::vector<int>{2}));
}

// ---- isContainedIn ----

struct Span {
    int patternId;
    float start, end;
    std::vector<int> indices;
};

std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
}

std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(IsContainedIn, Cases) {
    struct Case {
        const char* name;
        Span a, b;
        bool expected;
    };
    const Case cases[] = {
        {"19 of 20 shared", {1, 2, 3, range(0, 20)}, {2, 1, 4, concat(range(0, 19), {40})}, true},
        {"18 of 19 shared", {1, 2, 3, range(0, 19)}, {2, 1, 4, concat(range(0, 18), {40})}, false},
        {"same pattern number", {3, 2, 3, {1, 2}}, {3, 1, 4, {1, 2}}, false},
        {"equal bounds", {1, 2, 3, {1, 2}}, {2, 2, 3, {1, 2}}, true},
        {"ends later by a little", {1, 2, std::nextafter(3.0f, 4.0f), {1, 2}}, {2, 2, 3, {1, 2}}, false},
        {"starts earlier", {1, 1.5f, 3, {1, 2}}, {2, 2, 3, {1, 2}}, false},
        {"repeated index in a", {1, 2, 3, {5, 5}}, {2, 2, 3, {5}}, true},
        {"repeated index in b makes up for a missing one", {1, 2, 3, {5, 6}}, {2, 2, 3, {5, 5}}, true},
        {"empty a", {1, 2, 3, {}}, {2, 1, 4, {1}}, false},
        {"empty b", {1, 2, 3, {1}}, {2, 1, 4, {}}, false},
        {"no shared note", {1, 2, 3, {1}}, {2, 1, 4, {2}}, false},
        {"NaN start of a", {1, nan, 3, {1}}, {2, 1, 4, {1}}, false},
        {"NaN end of b", {1, 2, 3, {1}}, {2, 1, nan, {1}}, false},
        {"infinite container", {1, 2, 3, {1}}, {2, -inf, inf, {1}}, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Occurrence> a(makeOccurrence(c.a.indices, c.a.start, c.a.end));
        std::unique_ptr<Occurrence> b(makeOccurrence(c.b.indices, c.b.start, c.b.end));
        a->patternId = c.a.patternId;
        b->patternId = c.b.patternId;
        EXPECT_EQ(isContainedIn(*a, *b), c.expected) << c.name;
    }
}

TEST(IsContainedIn, ComparesTheStoredDuration) {
    std::unique_ptr<Occurrence> a(makeOccurrence({1}, 2, 3));
    std::unique_ptr<Occurrence> b(makeOccurrence({1}, 1, 4));
    b->patternId = 2;
    a->durationSeconds = 5;
    EXPECT_FALSE(isContainedIn(*a, *b));
    a->durationSeconds = 3;
    b->durationSeconds = 3;
    EXPECT_TRUE(isContainedIn(*a, *b));
}

// ---- containers and immediate containers, both implementations ----

struct Implementation {
    const char* name;
    void (*containers)(PatternList&);
    void (*immediate)(PatternList&);
};

void PrintTo(const Implementation& implementation, std::ostream* os) {
    *os << implementation.name;
}

class Relations : public ::testing::TestWithParam<Implementation> {
protected:
    PatternList patterns;

    Occurrence* add(int patternId, float start, float end, std::vector<int> indices) {
        Pattern* target = nullptr;
        for (auto& p : patterns) {
            if (p->patternId == patternId) target = p.get();
        }
        if (target == nullptr) target = &addPattern(patterns, patternId);
        Occurrence* o = makeOccurrence(std::move(indices), start, end);
        addOccurrence(*target, o);
        return o;
    }
    void run() {
        GetParam().containers(patterns);
        GetParam().immediate(patterns);
    }
};

using List = std::vector<Occurrence*>;

TEST_P(Relations, IdenticalOccurrencesInTwoPatternsContainEachOther) {
    Occurrence* a = add(1, 1, 2, {3, 4});
    Occurrence* b = add(2, 1, 2, {3, 4});
    run();
    EXPECT_EQ(a->containers, List{b});
    EXPECT_EQ(b->containers, List{a});
    EXPECT_EQ(a->immediateContainers, List{b});
    EXPECT_EQ(b->immediateContainers, List{a});
}

TEST_P(Relations, IdenticalOccurrencesInThreePatternsHaveNoImmediateContainer) {
    Occurrence* a = add(1, 1, 2, {3, 4});
    Occurrence* b = add(2, 1, 2, {3, 4});
    Occurrence* c = add(3, 1, 2, {4, 3});
    run();
    EXPECT_EQ(a->containers, (List{b, c}));
    EXPECT_EQ(b->containers, (List{a, c}));
    EXPECT_EQ(c->containers, (List{a, b}));
    for (const Occurrence* o : {a, b, c}) EXPECT_TRUE(o->immediateContainers.empty());
}

TEST_P(Relations, ChainGivesOnlyTheNearestContainer) {
    Occurrence* q = add(3, 0, 10, range(0, 10));
    Occurrence* other = add(2, 5, 6, {7});
    Occurrence* p = add(2, 1, 5, range(1, 6));
    Occurrence* o = add(1, 2, 3, {2, 3});
    run();
    EXPECT_EQ(o->containers, (List{q, p}));
    EXPECT_EQ(o->immediateContainers, List{p});
    EXPECT_EQ(p->containers, List{q});
    EXPECT_EQ(p->immediateContainers, List{q});
    EXPECT_EQ(other->immediateContainers, List{q});
    EXPECT_TRUE(q->containers.empty());
}

TEST_P(Relations, PatternsSharingANumberNeverContainEachOther) {
    Occurrence* a = add(3, 1, 2, {1});
    addPattern(patterns, 3);
    Occurrence* b = makeOccurrence({1}, 0, 5);
    addOccurrence(*patterns.back(), b);
    run();
    EXPECT_TRUE(a->containers.empty());
    EXPECT_TRUE(b->containers.empty());
}

TEST_P(Relations, SamePatternAndEmptyOccurrencesTakeNoPart) {
    add(1, 0, 5, {1, 2});
    add(1, 1, 2, {1});
    Occurrence* empty = add(2, 0, 0, {});
    Occurrence* wide = add(3, -1, 9, {1, 2});
    Occurrence* emptyWide = add(4, -5, 50, {});
    run();
    for (const auto& p : patterns) {
        for (const Occurrence* x : p->occurrences) {
            EXPECT_EQ(std::count(x->containers.begin(), x->containers.end(), empty), 0);
            EXPECT_EQ(std::count(x->containers.begin(), x->containers.end(), emptyWide), 0);
        }
    }
    EXPECT_TRUE(empty->containers.empty());
    EXPECT_TRUE(emptyWide->containers.empty());
    EXPECT_EQ(patterns[0]->occurrences[0]->containers, List{wide});
    EXPECT_EQ(patterns[0]->occurrences[1]->containers, List{wide});
}

INSTANTIATE_TEST_SUITE_P(Both, Relations,
                         ::testing::Values(Implementation{"literal", computeContainersLiteral,
                                                          computeImmediateContainersLiteral},
                                           Implementation{"fast", computeContainers, computeImmediateContainers}),
                         [](const ::testing::TestParamInfo<Implementation>& param) {
                             return std::string(param.param.name);
                         });

// ---- fast against literal on generated pieces ----

// The places of a list's records in the pattern-then-occurrence order of `patterns`.
std::vector<std::size_t> placesOf(const PatternList& patterns, const List& list) {
    std::vector<std::size_t> places;
    for (const Occurrence* r : list) {
        std::size_t place = 0;
        for (const auto& p : patterns) {
            const auto it = std::find(p->occurrences.begin(), p->occurrences.end(), r);
            if (it != p->occurrences.end()) {
                place += static_cast<std::size_t>(it - p->occurrences.begin());
                break;
            }
            place += p->occurrences.size();
        }
        places.push_back(place);
    }
    return places;
}



// A small random piece rich in the awkward cases: equal times, copies of an occurrence in other
// patterns, repeated indices, shared pattern numbers, empty occurrences, near-95 % overlaps,
// NaN times. With manyRepeats, a third of the notes are listed twice and some occurrences list
// another's first note over and over, then its last: they hold two of its notes, yet share
// enough equal-index pairs to contain it.
struct Piece {
    std::vector<Note> notes;
    PatternList patterns;
};

Piece generatePiece(unsigned seed, bool manyRepeats = false) {
    std::mt19937 rng(seed);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    Piece piece;
    const int noteCount = 30 + pick(60);
    for (int i = 0; i < noteCount; ++i) {
        float start = static_cast<float>(i / 3) * 0.5f;
        float end = start + 0.5f * static_cast<float>(1 + pick(4));
        if (pick(60) == 0) start = nan;
        if (pick(60) == 0) end = nan;
        piece.notes.push_back(noteAt(start, end));
    }
    std::vector<std::vector<int>> made;
    const int patternCount = 1 + pick(9);
    for (int p = 0; p < patternCount; ++p) {
        Pattern& pattern = addPattern(piece.patterns, 1 + pick(6));
        const int occurrenceCount = pick(7);
        for (int k = 0; k < occurrenceCount; ++k) {
            std::vector<int> indices;
            const int kind = pick(10);
            if (kind == 0) {
                // empty
            } else if (kind <= 2 && !made.empty()) {
                indices = made[static_cast<std::size_t>(pick(static_cast<int>(made.size())))];
            } else if (kind == 3 && !made.empty()) {
                indices = made[static_cast<std::size_t>(pick(static_cast<int>(made.size())))];
                if (indices.size() > 2) indices.erase(indices.begin() + 1 + pick(static_cast<int>(indices.size()) - 2));
            } else if (kind == 5 && manyRepeats && !made.empty()) {
                std::vector<int> copied = made[static_cast<std::size_t>(pick(static_cast<int>(made.size())))];
                std::sort(copied.begin(), copied.end());
                if (!copied.empty()) {
                    indices.assign(copied.size() - 1, copied.front());
                    indices.push_back(copied.back());
                }
            } else if (kind == 4 && !made.empty()) {
                indices = made[static_cast<std::size_t>(pick(static_cast<int>(made.size())))];
                for (int extra = pick(3); extra >= 0; --extra) indices.push_back(pick(noteCount));
            } else {
                const int length = 1 + pick(22);
                const int first = pick(noteCount);
                for (int i = first; i < std::min(noteCount, first + length); ++i) {
                    if (pick(12) != 0) indices.push_back(i);
                    if (pick(manyRepeats ? 3 : 15) == 0) indices.push_back(i);
                }
            }
            std::shuffle(indices.begin(), indices.end(), rng);
            made.push_back(indices);
            addOccurrence(pattern, makeOccurrence(indices));
        }
    }
    return piece;
}

// What is done to the note indices once the times are set: nothing; spreading them over the
// whole int range, keeping their order; shuffling each occurrence's list; or stretching them
// three times apart, so that the indices are many more than the entries that list them.
enum class IndexChange { none, spread, shuffle, stretch };

void changeIndices(const std::vector<Occurrence*>& all, IndexChange change, unsigned seed) {
    std::mt19937 rng(seed);
    for (Occurrence* o : all) {
        if (change == IndexChange::shuffle) std::shuffle(o->noteIndices.begin(), o->noteIndices.end(), rng);
        if (change == IndexChange::stretch) {
            for (int& i : o->noteIndices) i *= 3;
        }
        if (change != IndexChange::spread) continue;
        for (int& i : o->noteIndices) i = (i - 45) * 20000000 + (i % 7 == 0 ? 1 : 0);
    }
}

TEST(FastRelations, SameAsLiteralOnGeneratedPieces) {
    std::size_t containments = 0;
    std::size_t immediates = 0;
    std::size_t containedThroughRepeats = 0;  // by a container with too few distinct notes
    for (unsigned seed = 1; seed <= 900; ++seed) {
        Piece piece = generatePiece(seed, seed > 600);
        computeOccurrenceTimes(piece.notes, piece.patterns);
        orderOccurrencesAndPatterns(piece.patterns);
        std::vector<Occurrence*> all;
        for (const auto& p : piece.patterns) all.insert(all.end(), p->occurrences.begin(), p->occurrences.end());
        changeIndices(all, static_cast<IndexChange>(seed % 4), seed);

        computeContainers(piece.patterns);
        std::vector<List> fast;
        for (Occurrence* o : all) fast.push_back(std::exchange(o->containers, {}));
        computeContainersLiteral(piece.patterns);
        for (std::size_t i = 0; i < all.size(); ++i) {
            ASSERT_EQ(fast[i], all[i]->containers) << "seed " << seed << " occurrence " << i;
            containments += fast[i].size();
            for (const Occurrence* c : fast[i]) {
                std::vector<int> distinct = c->noteIndices;
                std::sort(distinct.begin(), distinct.end());
                distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
                if (static_cast<double>(distinct.size()) < 0.95 * static_cast<double>(all[i]->noteIndices.size()))
                    ++containedThroughRepeats;
            }
        }

        computeImmediateContainers(piece.patterns);
        fast.clear();
        for (Occurrence* o : all) fast.push_back(std::exchange(o->immediateContainers, {}));
        computeImmediateContainersLiteral(piece.patterns);
        for (std::size_t i = 0; i < all.size(); ++i) {
            ASSERT_EQ(fast[i], all[i]->immediateContainers) << "seed " << seed << " occurrence " << i;
            immediates += fast[i].size();
        }
    }
    // The generated pieces must really exercise containment.
    EXPECT_GT(containments, 1000u);
    EXPECT_GT(immediates, 300u);
    EXPECT_GT(containedThroughRepeats, 100u);
}

// Containers lists made up by hand, with records that no pattern holds, null entries and
// repeated entries: the fast immediate containers still agree with the literal step.
TEST(FastRelations, ImmediateContainersSameAsLiteralOnHandMadeLists) {
    std::size_t immediates = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 rng(seed);
        PatternList patterns;
        std::vector<Occurrence*> held;
        for (int p = 0; p < 4; ++p) {
            Pattern& pattern = addPattern(patterns, p + 1);
            for (int k = 0; k < 4; ++k) {
                held.push_back(makeOccurrence({}));
                addOccurrence(pattern, held.back());
            }
        }
        std::vector<std::unique_ptr<Occurrence>> outside(3);
        for (auto& o : outside) o = std::make_unique<Occurrence>();
        for (Occurrence* o : held) {
            for (int n = static_cast<int>(rng() % 6); n > 0; --n) {
                const std::size_t k = rng() % (held.size() + outside.size() + 1);
                if (k < held.size()) o->containers.push_back(held[k]);
                else if (k < held.size() + outside.size()) o->containers.push_back(outside[k - held.size()].get());
                else o->containers.push_back(nullptr);
            }
        }
        computeImmediateContainers(patterns);
        std::vector<List> fast;
        for (Occurrence* o : held) fast.push_back(std::exchange(o->immediateContainers, {}));
        computeImmediateContainersLiteral(patterns);
        for (std::size_t i = 0; i < held.size(); ++i) {
            ASSERT_EQ(fast[i], held[i]->immediateContainers) << "seed " << seed << " occurrence " << i;
            immediates += fast[i].size();
        }
    }
    EXPECT_GT(immediates, 500u);
}

TEST(FastRelations, AppendsToExistingLists) {
    PatternList patterns;
    Occurrence* a = makeOccurrence({1}, 0, 1);
    Occurrence* b = makeOccurrence({1}, 0, 1);
    addOccurrence(addPattern(patterns, 1), a);
    addOccurrence(addPattern(patterns, 2), b);
    a->containers.push_back(a);
    computeContainers(patterns);
    EXPECT_EQ(a->containers, (List{a, b}));
}

// The four steps on two copies of a piece: the fast way into found[0], the literal way into
// found[1]. Without the orders, the patterns keep the places the piece gives them.
void relateBothWays(const std::function<RecordPiece()>& make, PatternList (&found)[2], bool withOrders = true) {
    for (int literal = 0; literal < 2; ++literal) {
        RecordPiece piece = make();
        computeOccurrenceTimes(piece.notes, piece.patterns);
        if (withOrders) orderOccurrencesAndPatterns(piece.patterns);
        (literal == 1 ? computeContainersLiteral : computeContainers)(piece.patterns);
        (literal == 1 ? computeImmediateContainersLiteral : computeImmediateContainers)(piece.patterns);
        found[literal] = std::move(piece.patterns);
    }
}

// Asserts that both ways found the same containers and immediate containers, by place, and
// adds up their entries.
void expectSameRelations(const PatternList (&found)[2], const std::string& name, std::size_t& containers,
                         std::size_t& immediate) {
    ASSERT_EQ(found[0].size(), found[1].size()) << name;
    std::size_t k = 0;
    for (std::size_t p = 0; p < found[0].size(); ++p) {
        ASSERT_EQ(found[0][p]->occurrences.size(), found[1][p]->occurrences.size()) << name;
        for (std::size_t i = 0; i < found[0][p]->occurrences.size(); ++i, ++k) {
            const Occurrence& fast = *found[0][p]->occurrences[i];
            const Occurrence& literal = *found[1][p]->occurrences[i];
            ASSERT_EQ(placesOf(found[0], fast.containers), placesOf(found[1], literal.containers))
                << name << " occurrence " << k;
            ASSERT_EQ(placesOf(found[0], fast.immediateContainers), placesOf(found[1], literal.immediateContainers))
                << name << " occurrence " << k;
            containers += fast.containers.size();
            immediate += fast.immediateContainers.size();
        }
    }
}

// A run of 20 notes; the same run with one note listed three times; its first note listed 18
// times and its last once; and an occurrence of the first and last notes only, all over the same
// time. The run and the second contain each other (22 equal pairs each way). The third holds 2
// of the run's notes yet contains it (19 pairs of 20); it lies in the other three. The last lies
// in the first three. Immediate: the run's is the third, the second's the run, the third's the
// last. With the notes `apart` places apart, the indices are many more than the entries.
RecordPiece repeatedNotesPiece(int apart) {
    OccurrenceNotes run, runWithRepeats, firstOverAndOver(18, 0);
    for (int i = 0; i < 20; ++i) run.push_back(i * apart);
    runWithRepeats = run;
    runWithRepeats.insert(runWithRepeats.end(), {5 * apart, 5 * apart});
    firstOverAndOver.push_back(19 * apart);
    return pieceOf(20 * apart, {{run}, {runWithRepeats}, {firstOverAndOver}, {{0, 19 * apart}}});
}

// A run of 20 notes and an occurrence that lists its first nine notes twice each and its last
// once: 19 equal pairs of 20, so it contains the run while missing ten of its notes. Those ten
// are the run's rarest, as five occurrences of another pattern hold all the others.
TEST(FastRelations, ContainerThatListsEachNoteTwiceIsFound) {
    OccurrenceNotes run, doubled, others;
    for (int i = 0; i < 20; ++i) run.push_back(i);
    for (int i = 0; i < 9; ++i) doubled.insert(doubled.end(), {i, i});
    doubled.push_back(19);
    for (int i = 0; i < 9; ++i) others.push_back(i);
    others.push_back(19);
    PatternList found[2];
    relateBothWays([&] { return pieceOf(20, {{run}, {doubled}, std::vector<OccurrenceNotes>(5, others)}); }, found,
                   false);
    const Occurrence* doubledOccurrence = found[0][1]->occurrences[0];
    EXPECT_NE(std::find(found[0][0]->occurrences[0]->containers.begin(), found[0][0]->occurrences[0]->containers.end(),
                        doubledOccurrence),
              found[0][0]->occurrences[0]->containers.end());
    std::size_t containers = 0, immediate = 0;
    expectSameRelations(found, "each note twice", containers, immediate);
}

// Pieces where most occurrences contain most others, or built to defeat a shortcut: the fast
// steps agree with the literal ones, and find what each shape is built to give.
TEST(FastRelations, SameAsLiteralOnDensePieces) {
    // The nested occurrences, each level once in a pattern of its own and twice in another: a
    // level's copies contain one another across the two patterns, which closes every wider level.
    const auto nestedWithCopies = [](int count) {
        std::vector<std::vector<OccurrenceNotes>> patterns;
        for (int k = 0; k < count; ++k) {
            patterns.push_back({nestedNotes(count, k)});
            patterns.push_back({nestedNotes(count, k), nestedNotes(count, k)});
        }
        return pieceOf(2 * count + 40, patterns);
    };
    struct Case {
        const char* name;
        std::function<RecordPiece()> make;
        std::size_t containers, immediate;
    };
    const Case cases[] = {
        {"150 patterns x 1 occurrence, same notes", [] { return sameNotesPiece(150, 1); }, 150 * 149, 0},
        {"12 patterns x 12 occurrences, same notes", [] { return sameNotesPiece(12, 12); }, 144 * 132, 0},
        {"2 patterns x 30 occurrences, same notes", [] { return sameNotesPiece(2, 30); }, 60 * 30, 60 * 30},
        {"100 nested occurrences", [] { return nestedPiece(100); }, 100 * 99 / 2, 99},
        {"3 layers of 25 occurrences", [] { return layeredPiece(25); }, 3 * 25 * 25, 3 * 25 * 25},
        {"40 nested levels with copies", [&nestedWithCopies] { return nestedWithCopies(40); }, 3 * 40 * 39 * 3 / 2 + 4 * 40,
         4 * 40},
        // Every run lies in the longer runs that cover it; only those one repetition longer are
        // immediate.
        {"repeated figure, 30 repetitions, runs of 3 to 20", [] { return repeatedFigurePiece(30, 3, 20); }, 17034, 646},
        {"sparse nested chain of 60", [] { return sparseChainPiece(60, 16); }, 60 * 59 / 2, 59},
        // 20 groups of 5 x 4 levels, a few notes over a wide span.
        {"wide spans, 35,000 notes", [] { return wideSpanPiece(35000, 20, 5, 20, 3); }, 20 * 5 * 6, 20 * 5 * 3},
        {"wide spans, 200,000 notes", [] { return wideSpanPiece(200000, 20, 5, 20, 4); }, 20 * 5 * 6, 20 * 5 * 3},
        // A few occurrences listing their notes twice: their holders are kept through a list of
        // the keys they hold, as the keys are many more than their entries.
        {"wide spans, 35,000 notes, every seventh occurrence listing its notes twice",
         [] { return withEveryNoteTwice(wideSpanPiece(35000, 20, 5, 20, 3), 7); }, 20 * 5 * 6, 20 * 5 * 3},
        {"a note listed over and over", [] { return repeatedNotesPiece(1); }, 9, 3},
        {"a note listed over and over, notes ten apart", [] { return repeatedNotesPiece(10); }, 9, 3},
    };
    for (const Case& c : cases) {
        PatternList found[2];
        relateBothWays(c.make, found);
        std::size_t containers = 0, immediate = 0;
        expectSameRelations(found, c.name, containers, immediate);
        if (HasFatalFailure()) return;
        EXPECT_EQ(containers, c.containers) << c.name;
        EXPECT_EQ(immediate, c.immediate) << c.name;
    }
}

// The 1,500 largest of the patterns that a translation-vector discovery finds in a real
// madrigal, two occurrences each: the fast steps agree with the literal ones.
TEST(FastRelations, SameAsLiteralOnTranslationPatternsOfARealPiece) {
    PatternList found[2];
    relateBothWays([] { return siaPiece(realDataFolder() + "silverswan-poly.csv", 1500, 2); }, found);
    ASSERT_EQ(found[0].size(), 1500u);
    std::size_t containers = 0, immediate = 0;
    expectSameRelations(found, "silverswan", containers, immediate);
    EXPECT_GT(containers, 300u);
}

// The real pieces of the shared data: the fast and literal steps agree, and the results keep
// the documented shape.
TEST(FastRelations, SameAsLiteralOnRealPieces) {
    std::size_t containments = 0;
    for (const char* description : realPieceDescriptions) {
        ReadPiece piece = readPieceFrom(realDataFolder(), description);
        const std::vector<Note>& notes = piece.notes;
        PatternList& patterns = piece.patterns;
        ASSERT_FALSE(patterns.empty()) << description;
        computeOccurrenceTimes(notes, patterns);
        orderOccurrencesAndPatterns(patterns);
        computeContainers(patterns);
        computeImmediateContainers(patterns);
        std::vector<List> fastContainers, fastImmediate;
        for (const auto& p : patterns) {
            for (Occurrence* o : p->occurrences) {
                fastContainers.push_back(std::exchange(o->containers, {}));
                fastImmediate.push_back(std::exchange(o->immediateContainers, {}));
            }
        }
        computeContainersLiteral(patterns);
        computeImmediateContainersLiteral(patterns);
        std::size_t k = 0;
        for (const auto& p : patterns) {
            for (const Occurrence* o : p->occurrences) {
                EXPECT_EQ(fastContainers[k], o->containers) << description << " occurrence " << k;
                EXPECT_EQ(fastImmediate[k], o->immediateContainers) << description << " occurrence " << k;
                ++k;
                EXPECT_TRUE(std::is_sorted(o->noteIndices.begin(), o->noteIndices.end()));
                for (const Occurrence* c : o->containers) EXPECT_NE(c->patternId, o->patternId);
                for (const Occurrence* c : o->immediateContainers)
                    EXPECT_NE(std::find(o->containers.begin(), o->containers.end(), c), o->containers.end());
                containments += o->containers.size();
            }
        }
    }
    EXPECT_GT(containments, 0u);
}

}  // namespace
