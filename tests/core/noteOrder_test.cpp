// Tests of the note order (onset hundredths, voice, MIDI pitch), its sort, and the
// binary-search lookup by morphetic or MIDI pitch, with hostile onsets.
// Must not include any GL header.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "noteOrder.h"

namespace {

// Voice defaults to 1 and morphetic pitch to 0, so most cases differ only in onset and MIDI pitch.
Note makeNote(float onset, int midi, int morphetic = 0, int voice = 1) {
    Note note;
    note.onsetBeats = onset;
    note.midiPitch = midi;
    note.morpheticPitch = morphetic;
    note.voice = voice;
    return note;
}

// Keys with one onset hundredth of the first key: the notes share onset and voice.
Note key(float onset, int pitch) { return makeNote(onset, pitch, pitch, 1); }

}  // namespace

TEST(NoteOrderTest, onsetHundredthsTruncateTheStoredFloat) {
    struct Case {
        float onset;
        int hundredths;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The stored float is multiplied by 100 and truncated toward zero. 0.7f is stored just under
    // 0.7, so it gives 69, where a float-precision product would have rounded up to 70. 1.009f
    // gives 100 and -0.005f gives 0. NaN maps to 0, and values past the int range saturate to
    // INT_MAX or INT_MIN, while 21474836.0f still fits as 2147483600.
    const Case cases[] = {
        {0.5f, 50},      {0.7f, 69},       {0.57f, 56},          {1.15f, 114},
        {0.1f, 10},      {-0.25f, -25},    {-0.005f, 0},         {0.005f, 0},
        {0.999f, 99},    {1.0f, 100},      {1.001f, 100},        {1.009f, 100},
        {std::nanf(""), 0}, {-std::nanf(""), 0}, {inf, INT_MAX},  {-inf, INT_MIN},
        {3e38f, INT_MAX}, {-3e38f, INT_MIN}, {21474836.0f, 2147483600}, {-21474836.0f, -2147483600},
        {21474838.0f, INT_MAX}, {-21474838.0f, INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(onsetHundredths(c.onset), c.hundredths) << c.onset;
}

TEST(NoteOrderTest, compareGivesTheDifferenceOfTheFirstDifferingKey) {
    struct Case {
        Note a, b;
        int expected;
    };
    // Keys are compared in the order onset hundredths, voice, MIDI pitch. Morphetic pitch never
    // takes part, so 1.001 against 1.009 gives 0. The difference saturates instead of overflowing:
    // INT_MAX minus INT_MIN gives INT_MAX, and an infinite onset against -1e30 is the same sum in
    // hundredths. A NaN onset counts as 0 hundredths.
    const Case cases[] = {
        {makeNote(1.0f, 60), makeNote(0.5f, 70), 50},
        {makeNote(1.0f, 60, 0, 2), makeNote(1.0f, 50, 0, 1), 1},
        {makeNote(1.0f, 60), makeNote(1.0f, 64), -4},
        {makeNote(1.001f, 60, 1), makeNote(1.009f, 60, 2), 0},
        {makeNote(1.0f, INT_MAX), makeNote(1.0f, INT_MIN), INT_MAX},
        {makeNote(1.0f, INT_MIN), makeNote(1.0f, INT_MAX), INT_MIN},
        {makeNote(1.0f, 0, 0, INT_MIN), makeNote(1.0f, 0, 0, 1), INT_MIN},
        {makeNote(std::numeric_limits<float>::infinity(), 0), makeNote(-1e30f, 0), INT_MAX},
        {makeNote(std::nanf(""), 5), makeNote(0.0f, 5), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(compareNotes(c.a, c.b), c.expected);
}

TEST(NoteOrderTest, sortPutsRandomNotesInOrderAndKeepsEveryRecord) {
    // A fixed seed makes every run build the same lists. About one onset in ten is NaN, infinite,
    // huge or a signed zero, and about one voice in ten is INT_MIN, so the saturating differences
    // are reached.
    std::mt19937 random(7);
    const float specials[] = {std::nanf(""), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 3e38f, -3e38f, 0.0f, -0.0f};
    for (int round = 0; round < 50; ++round) {
        std::vector<Note> notes;
        const int count = std::uniform_int_distribution<int>(0, 400)(random);
        for (int i = 0; i < count; ++i) {
            const int choice = std::uniform_int_distribution<int>(0, 9)(random);
            const float onset = choice == 0 ? specials[random() % 7]
                                            : static_cast<float>(random() % 40) * 0.25f;
            Note note = makeNote(onset, static_cast<int>(random() % 5) + 60, 0,
                                 choice == 1 ? INT_MIN : 1);
            // The original index rides in durationBeats, which the order ignores. The seen flags
            // then prove the sort is a permutation that drops and duplicates nothing.
            note.durationBeats = static_cast<float>(i);  // identifies the record
            notes.push_back(note);
        }
        sortNotes(notes);
        std::vector<bool> seen(static_cast<std::size_t>(count), false);
        for (std::size_t i = 0; i < notes.size(); ++i) {
            if (i > 0) {
                // Checking adjacent pairs is enough: each must compare non-positive under
                // compareNotes.
                ASSERT_LE(compareNotes(notes[i - 1], notes[i]), 0);
            }
            seen[static_cast<std::size_t>(notes[i].durationBeats)] = true;
        }
        for (bool s : seen) ASSERT_TRUE(s);
    }
}

TEST(NoteOrderTest, manyEqualKeysSortInsideTheList) {
    // All keys are equal, up to 100000 notes; the list must come back with its size and only its
    // own notes.
    for (const int count : {1, 2, 17, 1000, 100000}) {
        std::vector<Note> notes(static_cast<std::size_t>(count), makeNote(2.0f, 60));
        sortNotes(notes);
        EXPECT_EQ(notes.size(), static_cast<std::size_t>(count));
        for (const Note& note : notes) ASSERT_EQ(note.midiPitch, 60);
    }
}

TEST(NoteLookupTest, edgeCasesOfTheLookup) {
    const std::vector<Note> none;
    // An empty list returns -1 for either pitch kind.
    EXPECT_EQ(findNote(none, key(0, 0), true), -1);
    EXPECT_EQ(findNote(none, key(0, 0), false), -1);

    // The last argument picks the field. True compares the key's morphetic pitch and false its
    // MIDI pitch, so key(1, 60) matches only by MIDI and key(1, 35) only by morphetic.
    const std::vector<Note> one = {makeNote(1.0f, 60, 35)};
    EXPECT_EQ(findNote(one, key(1.0f, 60), false), 0);
    EXPECT_EQ(findNote(one, key(1.0f, 35), true), 0);
    EXPECT_EQ(findNote(one, key(1.0f, 61), false), -1);
    EXPECT_EQ(findNote(one, key(1.0f, 60), true), -1);
    EXPECT_EQ(findNote(one, key(1.0f, 35), false), -1);

    // 0.999 and 1.0 fall in hundredths 99 and 100 and stay apart. 1.001 and 1.009 share hundredth
    // 100 and match each other.
    const std::vector<Note> close = {makeNote(0.999f, 60), makeNote(1.0f, 60)};
    EXPECT_EQ(findNote(close, key(0.999f, 60), false), 0);
    EXPECT_EQ(findNote(close, key(1.0f, 60), false), 1);
    const std::vector<Note> sameHundredth = {makeNote(1.001f, 60)};
    EXPECT_EQ(findNote(sameHundredth, key(1.009f, 60), false), 0);
    const std::vector<Note> seventy = {makeNote(0.7f, 60)};
    EXPECT_EQ(findNote(seventy, key(0.70f, 60), false), 0);
}

TEST(NoteLookupTest, firstProbeAnswersAmongEqualNotes) {
    std::vector<Note> notes;
    for (int i = 0; i < 4; ++i) notes.push_back(makeNote(static_cast<float>(i), 60));
    for (int i = 0; i < 3; ++i) notes.push_back(makeNote(4.0f, 60, i));  // indices 4, 5, 6
    for (int i = 5; i < 9; ++i) notes.push_back(makeNote(static_cast<float>(i), 60));
    ASSERT_EQ(notes.size(), 11u);
    // Notes 4, 5 and 6 share the key. The first midpoint of indices 0 to 10 is 5, which already
    // matches, so the search returns the first equal note it probes, not the leftmost.
    EXPECT_EQ(findNote(notes, key(4.0f, 60), false), 5);
}

TEST(NoteLookupTest, morpheticLookupFollowsTheMidiOrder) {
    // At onset 2 the morphetic pitches rise with the MIDI pitches except for a crossing.
    std::vector<Note> notes = {makeNote(1.0f, 60, 35), makeNote(2.0f, 60, 35), makeNote(2.0f, 64, 37),
                               makeNote(2.0f, 67, 39), makeNote(3.0f, 61, 37), makeNote(3.0f, 62, 36)};
    // After sorting by onset and then MIDI, the order is (1,60,35), (2,60,35), (2,64,37),
    // (2,67,39), (3,61,37), (3,62,36).
    sortNotes(notes);
    // Morphetic 37 at onset 2 sits at index 2. Asking for morphetic 64 or MIDI 37 there finds
    // nothing, since each number exists only in the other field.
    EXPECT_EQ(findNote(notes, key(2.0f, 37), true), 2);
    EXPECT_EQ(findNote(notes, key(2.0f, 64), false), 2);
    EXPECT_EQ(findNote(notes, key(2.0f, 64), true), -1);
    EXPECT_EQ(findNote(notes, key(2.0f, 37), false), -1);
    // The crossing at onset 3: 61 is spelt 37 and 62 is spelt 36.
    EXPECT_EQ(findNote(notes, key(3.0f, 61), false), 4);
    EXPECT_EQ(findNote(notes, key(3.0f, 62), false), 5);
}

TEST(NoteLookupTest, rangeIsInclusiveAndClippedToTheList) {
    std::vector<Note> notes;
    for (int i = 0; i < 10; ++i) notes.push_back(makeNote(static_cast<float>(i), 60));
    // Both bounds are inclusive: the range 3 to 3 holds one note and finds it, while 5 to 4 is
    // empty.
    EXPECT_EQ(findNoteInRange(notes, key(3.0f, 60), 3, 3, false), 3);
    EXPECT_EQ(findNoteInRange(notes, key(3.0f, 60), 4, 9, false), -1);
    EXPECT_EQ(findNoteInRange(notes, key(9.0f, 60), 0, 9, false), 9);
    EXPECT_EQ(findNoteInRange(notes, key(9.0f, 60), 5, 4, false), -1);
    // Bounds past the list are clipped, and INT_MIN to INT_MAX must still find index 9. A NaN
    // onset counts as hundredth 0 and finds the note at onset 0.
    EXPECT_EQ(findNoteInRange(notes, key(9.0f, 60), INT_MIN, INT_MAX, false), 9);
    EXPECT_EQ(findNoteInRange(notes, key(0.0f, 60), -5, 100, false), 0);
    EXPECT_EQ(findNoteInRange(notes, key(std::nanf(""), 60), INT_MIN, INT_MAX, false), 0);
}

// Every note of a sorted random list is found at an index with an equal key.
TEST(NoteLookupTest, findsEveryNoteOfARandomList) {
    std::mt19937 random(11);
    std::vector<Note> notes;
    // Onsets are multiples of 0.125 below 250 and MIDI pitches run from 40 to 79, so duplicate
    // keys are frequent.
    for (int i = 0; i < 5000; ++i)
        notes.push_back(makeNote(static_cast<float>(random() % 2000) * 0.125f, 40 + static_cast<int>(random() % 40)));
    sortNotes(notes);
    for (const Note& note : notes) {
        const int found = findNote(notes, key(note.onsetBeats, note.midiPitch), false);
        ASSERT_GE(found, 0);
        // With duplicates, the found index may differ from this note's own, so only the key is
        // checked.
        ASSERT_EQ(compareNotes(notes[static_cast<std::size_t>(found)], note), 0);
    }
}
