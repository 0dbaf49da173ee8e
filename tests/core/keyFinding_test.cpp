// Tests of key finding and note colouring: window walk, key choice, blend, and the fast
// colouring against the literal one on generated pieces.
// Core test: no display; must not include any GL, GLUT, OpenAL or GTK header.
#include "keyFinding.h"

#include <gtest/gtest.h>

#include "realPieceReading.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

const ofColor cMajor(239, 38, 20);
const ofColor dMajor(243, 153, 4);
const ofColor eMajor(250, 251, 51);
const ofColor gMajor(240, 83, 11);
const ofColor aMajor(245, 188, 1);
const ofFloatColor white(1, 1, 1, 1);

std::vector<Note> makeNotes(const std::vector<std::pair<float, int>>& onsetsAndPitches) {
    std::vector<Note> notes;
    for (const auto& [onset, midi] : onsetsAndPitches) {
        Note n;
        n.onsetBeats = onset;
        n.midiPitch = midi;
        notes.push_back(n);
    }
    return notes;
}

bool sameBits(const ofFloatColor& a, const ofFloatColor& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Colours the notes both ways, checks that both agree note by note, and returns the colours.
std::vector<ofFloatColor> colourBothWays(const std::vector<Note>& notes) {
    std::vector<ofFloatColor> literal(notes.size(), white);
    std::vector<ofFloatColor> fast(notes.size(), white);
    colourNotesByKeyLiteral(notes, literal);
    colourNotesByKey(notes, fast);
    for (std::size_t i = 0; i < notes.size(); ++i)
        EXPECT_TRUE(sameBits(literal[i], fast[i])) << "note " << i << " onset " << notes[i].onsetBeats;
    return literal;
}

TEST(KeyFinding, SingleNoteWindowTakesMajorKeyOfItsPitchClass) {
    for (int midi = 48; midi < 60; ++midi) {
        const std::vector<Note> notes = makeNotes({{0, midi}});
        EXPECT_EQ(findWindowKey(notes, 0, 1), midi % 12) << midi;
    }
}

TEST(KeyFinding, EmptyWindowAndSpecialPitchesGiveCMajor) {
    const std::vector<Note> notes = makeNotes({{0, 62}, {1, 0}, {2, 67}, {3, -1}, {4, -14}});
    EXPECT_EQ(findWindowKey(notes, 0, 0), 0);
    EXPECT_EQ(findWindowKey(notes, 3, 3), 0);
    // MIDI pitch 0 makes every score infinite: the first, C major, stays best.
    EXPECT_EQ(findWindowKey(notes, 0, 3), 0);
    // Negative pitches only: every score is negative, stored as 0.
    EXPECT_EQ(findWindowKey(notes, 3, 5), 0);
    EXPECT_EQ(findWindowKey(notes, 2, 3), 7);
    // The weight -0.25 of MIDI -1 outweighs the G: every score drops to 0.
    EXPECT_EQ(findWindowKey(notes, 2, 4), 0);
    // An end beyond the list counts the notes that exist.
    EXPECT_EQ(findWindowKey(notes, 2, 99), 0);
}

TEST(KeyFinding, PitchClassOfNegativePitchWrapsDownwards) {
    const int cases[][2] = {{60, 0}, {71, 11}, {0, 0}, {-1, 11}, {-12, 0}, {-13, 11}, {INT_MIN, 4}};
    for (const auto& c : cases) EXPECT_EQ(pitchClass(c[0]), c[1]) << c[0];
}

TEST(KeyFinding, TiesGoToTheLowestIndex) {
    double scores[24] = {};
    EXPECT_EQ(bestKey(scores), 0);
    scores[0] = scores[21] = 3.0;
    scores[5] = 2.0;
    EXPECT_EQ(bestKey(scores), 0);  // C major before A minor
    std::fill(std::begin(scores), std::end(scores), 1.0);
    scores[14] = scores[19] = 2.0;
    EXPECT_EQ(bestKey(scores), 14);  // D minor before G minor
    scores[23] = 2.0000001;
    EXPECT_EQ(bestKey(scores), 23);
}

TEST(KeyFinding, ScoresFollowTheProfilesAndClampAtZero) {
    double histogram[12] = {};
    histogram[9] = 1.0;  // a lone A
    double scores[24];
    keyScores(histogram, scores);
    EXPECT_EQ(scores[9], 6.35);                     // A major: tonic
    EXPECT_EQ(scores[12 + 9], 6.33);                // A minor: tonic
    EXPECT_EQ(scores[2], majorKeyProfile[7]);       // D major: A is its fifth
    EXPECT_EQ(scores[12 + 6], minorKeyProfile[3]);  // F# minor: A is its minor third
    histogram[9] = -1.0;
    keyScores(histogram, scores);
    for (double s : scores) EXPECT_EQ(s, 0.0);
}

TEST(KeyFinding, SpanEndTruncatesAndSaturates) {
    const struct {
        float onset;
        bool has;
        int end;
    } cases[] = {
        {8.5f, true, 8},          {8.0f, true, 8},         {-1.5f, true, -1},   {-0.5f, true, 0},
        {nan, false, 0},          {inf, true, INT_MAX},    {-inf, true, INT_MIN}, {3e9f, true, INT_MAX},
        {-3e9f, true, INT_MIN},   {2147483520.f, true, 2147483520}, {-2147483648.f, true, INT_MIN},
    };
    for (const auto& c : cases) {
        int end = 12345;
        EXPECT_EQ(spanEndBeat(c.onset, end), c.has) << c.onset;
        if (c.has) {
            EXPECT_EQ(end, c.end) << c.onset;
        }
    }
}

TEST(NoteColouring, BlendIsTruncatedPerChannelAndStopsAtFirstNoteBeyondEnd) {
    // Onsets 3 and 9 lie outside the span; the note at 5 after the one at 9 is never looked at.
    const std::vector<Note> notes = makeNotes({{3, 60}, {4, 60}, {6, 60}, {8, 60}, {9, 60}, {5, 60}});
    std::vector<ofFloatColor> colours(notes.size(), white);
    colourNotesInWindow(notes, colours, ofColor(239, 38, 20), ofColor(65, 145, 206), 4.0f, 8);
    EXPECT_EQ(colours[0], white);
    EXPECT_EQ(colours[1], ofFloatColor(ofColor(239, 38, 20)));
    EXPECT_EQ(colours[2], ofFloatColor(ofColor(152, 91, 113)));
    EXPECT_EQ(colours[2].a, 1.0f);
    EXPECT_EQ(colours[3], ofFloatColor(ofColor(65, 145, 206)));
    EXPECT_EQ(colours[4], white);
    EXPECT_EQ(colours[5], white);
}

TEST(NoteColouring, SpanWithEqualEndsTakesTheFromColour) {
    const std::vector<Note> notes = makeNotes({{4, 60}, {4, 64}, {4.5f, 60}});
    std::vector<ofFloatColor> colours(notes.size(), white);
    colourNotesInWindow(notes, colours, cMajor, dMajor, 4.0f, 4);
    EXPECT_EQ(colours[0], ofFloatColor(cMajor));
    EXPECT_EQ(colours[1], ofFloatColor(cMajor));
    EXPECT_EQ(colours[2], white);
}

TEST(NoteColouring, WindowThresholdsCountFromTheWindowStart) {
    // Windows: notes 0-1 (D), 2-3 (G), 4-5 (A); spans 0-4, 4-8, 8-10; the note at 10 counts nowhere.
    const std::vector<Note> notes =
        makeNotes({{0, 62}, {2, 62}, {4, 67}, {5.5f, 67}, {8, 69}, {9.5f, 69}, {10, 60}});
    const std::vector<ofFloatColor> c = colourBothWays(notes);
    EXPECT_EQ(c[0], ofFloatColor(dMajor));
    EXPECT_EQ(c[1], ofFloatColor(dMajor));
    EXPECT_EQ(c[2], ofFloatColor(dMajor));  // coloured twice, the same both times
    EXPECT_EQ(c[3], ofFloatColor(ofColor(241, 126, 6)));
    EXPECT_EQ(c[4], ofFloatColor(gMajor));
    EXPECT_EQ(c[5], ofFloatColor(ofColor(243, 161, 3)));
    EXPECT_EQ(c[6], ofFloatColor(aMajor));
}

TEST(NoteColouring, ShortPieceIsOneWindowWithoutItsLastNote) {
    // Were the last note (MIDI 0) counted, the key would be C major.
    const std::vector<Note> notes = makeNotes({{0, 64}, {1, 64}, {2, 64}, {3, 0}});
    for (const ofFloatColor& c : colourBothWays(notes)) EXPECT_EQ(c, ofFloatColor(eMajor));
}

TEST(NoteColouring, FirstNoteAtFourOrLaterStartsWithoutBlend) {
    const std::vector<Note> notes = makeNotes({{4.5f, 62}, {5, 62}, {6, 62}, {9, 62}});
    for (const ofFloatColor& c : colourBothWays(notes)) EXPECT_EQ(c, ofFloatColor(dMajor));
}

TEST(NoteColouring, SpanEndsAtTheWholeBeatBeforeAFractionalEnding) {
    // Window 2 (4.5 .. ended by 8.5) has key C major only through the note at 8.25 (MIDI 0);
    // its span ends at beat 8, so that note stays white.
    const std::vector<Note> notes = makeNotes({{0, 62}, {4.5f, 62}, {6, 62}, {8.25f, 0}, {8.5f, 62}, {9, 62}});
    const std::vector<ofFloatColor> c = colourBothWays(notes);
    EXPECT_EQ(c[0], ofFloatColor(dMajor));
    EXPECT_EQ(c[1], ofFloatColor(dMajor));
    EXPECT_FALSE(c[2] == white);
    EXPECT_EQ(c[3], white);
    EXPECT_EQ(c[4], ofFloatColor(cMajor));
    EXPECT_EQ(c[5], ofFloatColor(dMajor));
}

TEST(NoteColouring, TwoWindowsInOneKeyAreFlat) {
    const std::vector<Note> notes = makeNotes({{0, 60}, {2, 64}, {4.5f, 67}, {6, 60}, {7.5f, 64}, {9, 60}});
    for (const ofFloatColor& c : colourBothWays(notes)) EXPECT_EQ(c, ofFloatColor(cMajor));
}

TEST(NoteColouring, LastNoteOnAFractionalBeatStaysWhite) {
    const std::vector<Note> notes = makeNotes({{0, 60}, {1, 60}, {2.5f, 60}});
    const std::vector<ofFloatColor> c = colourBothWays(notes);
    EXPECT_EQ(c[1], ofFloatColor(cMajor));
    EXPECT_EQ(c[2], white);
}

TEST(NoteColouring, EmptyPieceAndShortColourListAreSafe) {
    std::vector<ofFloatColor> none;
    colourNotesByKey({}, none);
    colourNotesByKeyLiteral({}, none);
    EXPECT_TRUE(none.empty());
    const std::vector<Note> notes = makeNotes({{0, 60}, {1, 60}, {2, 60}, {3, 60}});
    std::vector<ofFloatColor> literal(2, white);
    std::vector<ofFloatColor> fast(2, white);
    colourNotesByKeyLiteral(notes, literal);
    colourNotesByKey(notes, fast);
    ASSERT_EQ(fast.size(), 2u);
    EXPECT_EQ(literal, fast);
    EXPECT_EQ(fast[1], ofFloatColor(cMajor));
}

TEST(NoteColouring, NonFiniteOnsetsAreColouredAlikeAndSafely) {
    const std::vector<std::vector<Note>> pieces = {
        makeNotes({{nan, 60}, {0, 62}, {2, 62}, {nan, 64}, {5, 67}, {nan, 67}}),
        makeNotes({{-inf, 60}, {0, 62}, {4, 67}, {inf, 69}}),
        makeNotes({{0, 62}, {3e9f, 60}, {-3e9f, 64}, {1, 62}}),
        makeNotes({{-inf, 60}, {-inf, 62}, {nan, 67}}),
        makeNotes({{nan, 60}}),
        makeNotes({{inf, 60}, {nan, 61}, {1, 62}, {9, 64}}),
    };
    for (const std::vector<Note>& notes : pieces) colourBothWays(notes);
}

// A piece in the note order (hundredths, then pitch) with the awkward cases mixed in.
std::vector<Note> generatePiece(std::mt19937& rng) {
    std::uniform_int_distribution<int> count(0, 120);
    std::uniform_int_distribution<int> step(0, 9);
    std::uniform_int_distribution<int> pitch(40, 90);
    std::uniform_real_distribution<float> unit(0, 1);
    const int n = count(rng);
    const bool negative = unit(rng) < 0.3f;
    const float scale = unit(rng) < 0.2f ? 0.5f : 1.0f;
    std::vector<Note> notes(static_cast<std::size_t>(n));
    float onset = negative ? -12.0f * unit(rng) : 0.0f;
    for (Note& note : notes) {
        switch (step(rng)) {
            case 0: break;
            case 1: onset += 0.25f; break;
            case 2: onset += 0.5f; break;
            case 3: onset = std::floor(onset) + 1.0f; break;
            case 4: onset += 0.001f * static_cast<float>(1 + step(rng)); break;  // within one hundredth
            case 5: onset += 1.5f * scale; break;
            case 6: onset = std::floor(onset) + 4.0f; break;
            case 7: onset += 3.0f * unit(rng); break;
            default: onset += 0.125f; break;
        }
        note.onsetBeats = onset;
        note.midiPitch = pitch(rng);
    }
    const auto hundredths = [](const Note& a) { return static_cast<int>(static_cast<double>(a.onsetBeats) * 100); };
    std::sort(notes.begin(), notes.end(), [&](const Note& a, const Note& b) {
        const int ha = hundredths(a);
        const int hb = hundredths(b);
        return ha != hb ? ha < hb : a.midiPitch < b.midiPitch;
    });
    // Within one hundredth the order follows the pitch, so 1.009 may stand before 1.001.
    const float oddities = unit(rng);
    for (Note& note : notes) {
        const float u = unit(rng);
        if (oddities < 0.3f && u < 0.05f) note.midiPitch = 0;
        else if (oddities < 0.4f && u < 0.1f) note.midiPitch = -pitch(rng);
        else if (oddities > 0.8f && u < 0.04f) note.onsetBeats = nan;
        else if (oddities > 0.9f && u < 0.08f) note.onsetBeats = u < 0.06f ? -inf : inf;
    }
    if (oddities > 0.5f && oddities < 0.55f) std::shuffle(notes.begin(), notes.end(), rng);
    return notes;
}

TEST(NoteColouring, FastEqualsLiteralOnGeneratedPieces) {
    std::mt19937 rng(20261214);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int piece = 0; piece < 4000; ++piece) {
        const std::vector<Note> notes = generatePiece(rng);
        // Start from mixed colours so that every note the walks leave alone is checked too.
        std::vector<ofFloatColor> start(notes.size());
        for (ofFloatColor& c : start) c = ofFloatColor(unit(rng), unit(rng), unit(rng), 1);
        std::vector<ofFloatColor> literal = start;
        std::vector<ofFloatColor> fast = start;
        colourNotesByKeyLiteral(notes, literal);
        colourNotesByKey(notes, fast);
        for (std::size_t i = 0; i < notes.size(); ++i)
            ASSERT_TRUE(sameBits(literal[i], fast[i])) << "piece " << piece << " note " << i;
    }
}

TEST(NoteColouring, FastEqualsLiteralOnTheRealPieces) {
    for (const char* description : realPieceDescriptions) {
        SCOPED_TRACE(description);
        const std::vector<Note> notes = readPieceFrom(realDataFolder(), description).notes;
        ASSERT_GT(notes.size(), 300u);
        const std::vector<ofFloatColor> colours = colourBothWays(notes);
        EXPECT_GT(std::count_if(colours.begin(), colours.end(), [](const ofFloatColor& c) { return !(c == white); }),
                  static_cast<long>(notes.size() * 9 / 10));
    }
}

}  // namespace
