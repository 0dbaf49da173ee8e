// libFuzzer target: the whole pure load of a piece. The input is split at two 0x1E bytes into
// the description, the note table and the pattern file (a missing part is a missing file);
// then layout, key colouring, occurrence relations and graph, a few worker passes at plain and
// hostile times, the highlight, the piano roll and the input and timeline figures. Fast and
// literal colouring and containment are compared when the piece is small.
// Test-only code; must not include any GL, GLUT, OpenAL or GTK header.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "fuzzSupport.h"
#include "highlightPanel.h"
#include "input.h"
#include "keyFinding.h"
#include "noteLayout.h"
#include "noteTable.h"
#include "occurrenceGraph.h"
#include "occurrenceRelations.h"
#include "ofMesh.h"
#include "patternFile.h"
#include "pianoRoll.h"
#include "pieceDescription.h"
#include "playbackWorker.h"
#include "timeline.h"
#include "viewMaths.h"

namespace {

// Only the first two 0x1E bytes split the input; any later ones stay inside the pattern file.
constexpr char separator = '\x1e';
// Above 256 notes only the fast colouring runs, which keeps each input quick.
constexpr std::size_t literalColouringLimit = 256;
// This budget is compared with both literalContainmentCost and the immediate-container estimate in
// checkRelationsAgainstLiteral.
constexpr double literalContainmentBudget = 4e5;

// positions, sizes and colours match notes index by index once layoutNoteLists has run.
struct Piece {
    PieceSettings settings;
    std::vector<Note> notes;
    PatternList patterns;
    float pieceDuration = 0;
    std::vector<ofPoint> positions, sizes;
    std::vector<ofFloatColor> colours;
};

// Writes the parts present and removes the files of the missing ones.
void writeParts(const uint8_t* data, size_t size, std::string paths[3]) {
    const char* names[3] = {"piece.txt", "piece.csv", "piece-patterns.txt"};
    // begin is the first unread byte. For "A", 0x1E, "B" (size 3): part 0 gets "A" and begin
    // becomes 2; part 1 finds no separator and gets "B", so begin becomes 4; part 2 sees 4 > 3 and
    // becomes a missing file.
    std::size_t begin = 0;
    for (int part = 0; part < 3; ++part) {
        // With no separator at all, the description takes every byte and both companions are
        // missing. A separator as the very last byte gives an empty part 1 file instead, because
        // begin then equals size.
        if (begin > size) {
            paths[part] = fuzz::missingScratchFile(names[part]);
            continue;
        }
        // The pattern file is never searched and takes everything that is left.
        const void* found = part < 2 ? std::memchr(data + begin, separator, size - begin) : nullptr;
        std::size_t end = found ? static_cast<const uint8_t*>(found) - data : size;
        paths[part] = fuzz::writeScratchFile(names[part], data + begin, end - begin);
        begin = end + 1;
    }
}

// Compared byte for byte, so NaN channels match themselves. Empty vectors return before memcmp is
// called on their data.
bool sameColours(const std::vector<ofFloatColor>& a, const std::vector<ofFloatColor>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

void colourAndCompare(Piece& piece) {
    // The copy is taken before the fast colouring, so both versions start from the same layout
    // colours.
    std::vector<ofFloatColor> literal = piece.colours;
    colourNotesByKey(piece.notes, piece.colours);
    if (piece.notes.size() <= literalColouringLimit) {
        colourNotesByKeyLiteral(piece.notes, literal);
        FUZZ_CHECK(sameColours(piece.colours, literal));
    }
}

// A copy of the ordered patterns with everything but the relations.
PatternList cloneWithoutRelations(const PatternList& patterns) {
    // Each copied occurrence is a new object with the same notes and times but empty relation
    // lists, so the literal pass starts from nothing and its containers point into the copy.
    PatternList copy;
    for (const auto& p : patterns) {
        auto q = std::make_unique<Pattern>();
        q->patternId = p->patternId;
        q->name = p->name;
        q->visible = p->visible;
        for (const Occurrence* o : p->occurrences) {
            auto* c = new Occurrence(*o);
            c->containers.clear();
            c->immediateContainers.clear();
            q->occurrences.push_back(c);
        }
        copy.push_back(std::move(q));
    }
    return copy;
}

using Places = std::unordered_map<const Occurrence*, std::pair<std::size_t, std::size_t>>;

// Maps each occurrence to its (pattern index, index in pattern), so relations in two separate
// lists can be compared by place instead of by pointer.
Places placesOf(const PatternList& patterns) {
    Places places;
    for (std::size_t d = 0; d < patterns.size(); ++d)
        for (std::size_t i = 0; i < patterns[d]->occurrences.size(); ++i) places[patterns[d]->occurrences[i]] = {d, i};
    return places;
}

// Order counts: the lists must hold the same places in the same order. at() throws if a related
// occurrence is not in the map.
bool sameRelation(const std::vector<Occurrence*>& a, const Places& pa, const std::vector<Occurrence*>& b,
                  const Places& pb) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (pa.at(a[k]) != pb.at(b[k])) return false;
    return true;
}

void checkRelationsAgainstLiteral(const PatternList& fast, PatternList& literal) {
    // literal must be a clone of the same ordered patterns, so that index d, i names the same
    // occurrence in both.
    computeContainersLiteral(literal);
    double occurrences = 0, containersTotal = 0;
    for (const auto& p : literal)
        for (const Occurrence* o : p->occurrences) {
            occurrences += 1;
            containersTotal += static_cast<double>(o->containers.size());
        }
    // Every container of every occurrence rescans all containers lists.
    const double immediateCost = containersTotal * (containersTotal + occurrences);
    Places pf = placesOf(fast), pl = placesOf(literal);
    for (std::size_t d = 0; d < fast.size(); ++d)
        for (std::size_t i = 0; i < fast[d]->occurrences.size(); ++i)
            FUZZ_CHECK(sameRelation(fast[d]->occurrences[i]->containers, pf, literal[d]->occurrences[i]->containers, pl));
    // Containers are always compared; immediate containers are compared only when the estimate
    // fits the budget.
    if (immediateCost > literalContainmentBudget) return;
    computeImmediateContainersLiteral(literal);
    for (std::size_t d = 0; d < fast.size(); ++d)
        for (std::size_t i = 0; i < fast[d]->occurrences.size(); ++i)
            FUZZ_CHECK(sameRelation(fast[d]->occurrences[i]->immediateContainers, pf,
                                    literal[d]->occurrences[i]->immediateContainers, pl));
}

// All-pairs containment is N^2 calls plus index-pair comparisons.
double literalContainmentCost(const PatternList& patterns) {
    double occurrences = 0, indices = 0;
    for (const auto& p : patterns)
        for (const Occurrence* o : p->occurrences) {
            occurrences += 1;
            indices += static_cast<double>(o->noteIndices.size());
        }
    // For example, 100 occurrences of 5 notes cost 100² + 500² = 260000, so they are compared; 200
    // occurrences of 5 notes cost 40000 + 1000000 and are skipped.
    return occurrences * occurrences + indices * indices;
}

void computeRelations(Piece& piece) {
    // Times come before ordering, and ordering comes before numbering. The clone is made after
    // both, so its positions match the fast list.
    computeOccurrenceTimes(piece.notes, piece.patterns);
    orderOccurrencesAndPatterns(piece.patterns);
    numberAndLayoutOccurrences(piece.patterns, piece.pieceDuration);
    const bool compare = literalContainmentCost(piece.patterns) <= literalContainmentBudget;
    // The clone is made before the fast relations are computed, so nothing computed by the fast
    // pass can leak into the literal one.
    PatternList literal = compare ? cloneWithoutRelations(piece.patterns) : PatternList();
    computeContainers(piece.patterns);
    computeImmediateContainers(piece.patterns);
    if (compare) checkRelationsAgainstLiteral(piece.patterns, literal);

    std::size_t immediate = 0;
    for (std::size_t d = 0; d < piece.patterns.size(); ++d)
        for (std::size_t i = 0; i < piece.patterns[d]->occurrences.size(); ++i) {
            const Occurrence* o = piece.patterns[d]->occurrences[i];
            // After numbering, each occurrence's stored place must equal where it actually sits.
            FUZZ_CHECK(o->patternIndex == static_cast<int>(d) && o->indexInPattern == static_cast<int>(i));
            immediate += o->immediateContainers.size();
        }
    // The graph draws exactly one line for each immediate container.
    FUZZ_CHECK(occurrenceGraphLines(piece.patterns).size() == immediate);
}

std::vector<float> passTimes(const Piece& piece) {
    // Plain, negative, end and middle times, then NaN, both infinities and extreme magnitudes.
    std::vector<float> times = {0.0f, -1.0f, piece.pieceDuration, piece.pieceDuration / 2,
                                std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, FLT_MAX};
    // Note times are added only when there are notes, because front() and back() need at least
    // one.
    if (!piece.notes.empty()) {
        times.push_back(piece.notes.front().startSeconds);
        times.push_back(piece.notes[piece.notes.size() / 2].startSeconds);
        times.push_back(piece.notes.back().endSeconds);
    }
    return times;
}

void checkSelection(const PatternList& patterns, int row, int index) {
    // (-1, -1) means nothing is selected; any other pair must name an existing occurrence.
    if (row == -1 && index == -1) return;
    FUZZ_CHECK(row >= 0 && static_cast<std::size_t>(row) < patterns.size());
    FUZZ_CHECK(index >= 0 && static_cast<std::size_t>(index) < patterns[row]->occurrences.size());
}

void panelsAt(const Piece& piece, float t) {
    for (const auto& p : piece.patterns)
        for (const Occurrence* o : p->occurrences) {
            float origin = easePianoRollOrigin(0, pianoRollTarget(*o, piece.notes, t));
            pianoRollBars(*o, piece.notes, t, origin);
        }
}

void workerPasses(Piece& piece) {
    ofMesh soundingNotes;
    unsigned int scanStart = 0;
    const Occurrence* clicked = nullptr;
    // clicked is the first occurrence of the first pattern that has any; playing is true only when
    // such an occurrence exists.
    for (const auto& p : piece.patterns)
        if (!clicked && !p->occurrences.empty()) clicked = p->occurrences.front();
    bool playing = clicked != nullptr;
    int row = -1, index = -1;
    const int n = static_cast<int>(piece.patterns.size());
    const std::vector<float> times = passTimes(piece);
    for (std::size_t k = 0; k < times.size(); ++k) {
        float t = times[k];
        // At the middle pass the scan start is set 5 past the last note, to test a scan that
        // starts out of range.
        if (k == times.size() / 2) scanStart = static_cast<unsigned int>(piece.notes.size()) + 5;
        collectSoundingNotes(t, piece.notes, piece.positions, piece.colours, piece.sizes, scanStart, soundingNotes);
        // The mesh must carry one colour and one normal for every vertex.
        FUZZ_CHECK(soundingNotes.getNumVertices() == soundingNotes.getNumColors());
        FUZZ_CHECK(soundingNotes.getNumVertices() == soundingNotes.getNumNormals());
        selectCurrentOccurrence(t, piece.patterns, clicked, playing, row, index);
        checkSelection(piece.patterns, row, index);
        highlightCircles(piece.patterns, playing, row, index, clicked, 12);
        // Rows and indices out of range on each side, including n (one past the last pattern) and
        // the integer limits.
        const int badSelections[][2] = {{-1, -1}, {n, 0}, {0, -5}, {INT_MAX, INT_MAX}, {INT_MIN, 0}};
        for (const auto& s : badSelections) highlightCircles(piece.patterns, playing, s[0], s[1], clicked, 12);
        std::string text;
        float fill = 0;
        // The drag x moves 35 px per pass from 1019 across a 1440-wide timeline; text and fill are
        // discarded.
        timelineDragPreview(1019 + static_cast<int>(k) * 35, timelineRectForWidth(1440), piece.pieceDuration, text, fill);
        playingTimeText(millisFromSeconds(t));
        // Piano-roll panels are tried only at the first three times (0, -1 and the duration), to
        // keep the cost down.
        if (k < 3) panelsAt(piece, t);
    }
}

void inputFigures(PatternList& patterns) {
    std::size_t probes = 0;
    for (const auto& p : patterns)
        for (const Occurrence* o : p->occurrences) {
            // The break leaves only the inner loop, but probes keeps counting, so every later
            // pattern breaks at once; at most 64 occurrences are probed.
            if (++probes > 64) break;
            occurrenceAt(patterns, o->graphX, o->graphY);
        }
    occurrenceAt(patterns, std::numeric_limits<float>::quiet_NaN(), 0);
    const int n = static_cast<int>(patterns.size());
    // When there are no patterns, {n - 1, -1} is also (-1, -1).
    const int clamps[][2] = {{-1, -1}, {INT_MIN, INT_MAX}, {n, 0}, {0, INT_MAX}, {n - 1, -1}};
    for (const auto& c : clamps) {
        int row = c[0], index = c[1];
        Occurrence* o = clampedOccurrence(patterns, row, index);
        // When an occurrence comes back, row and index as left by the call must name it.
        if (o) FUZZ_CHECK(patterns[row]->occurrences[index] == o);
    }
    // Half the patterns (rounded down) are made visible, and the graph lines are redrawn under
    // that visibility.
    setVisiblePatterns(patterns, n / 2);
    occurrenceGraphLines(patterns);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string paths[3];
    writeParts(data, size, paths);
    Piece piece;
    // The description is read first, because its settings steer how the notes and patterns are
    // read.
    readPieceDescriptionFile(paths[0].c_str(), piece.settings);
    readNotesAndPatternsInto(paths[1], paths[2], piece.settings, piece.notes, piece.patterns, piece.pieceDuration);
    layoutNoteLists(piece.notes, piece.settings.xScale, piece.settings.yScale, piece.settings.yPosition,
                    piece.positions, piece.sizes, piece.colours);
    // Layout must give one position, size and colour for each note, because later passes index all
    // of them by note.
    FUZZ_CHECK(piece.positions.size() == piece.notes.size() && piece.sizes.size() == piece.notes.size());
    FUZZ_CHECK(piece.colours.size() == piece.notes.size());
    colourAndCompare(piece);
    computeRelations(piece);
    workerPasses(piece);
    inputFigures(piece.patterns);
    return 0;
}
