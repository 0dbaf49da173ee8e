// Time of a piece load on a generated 1,000,000-note piece with 20,000 occurrences: each step
// with the same core functions in the same order as the application's load, then the real
// load of the application object. Prints the median of the runs (one run with QUICK=1) after a
// first round, printed on its own.
// Needs a display. Must not include any GL, GLUT, OpenAL or GTK header.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "glbenchSupport.h"
#include "keyFinding.h"
#include "noteLayout.h"
#include "noteTable.h"
#include "occurrenceGraph.h"
#include "ofFbo.h"
#include "ofGraphics.h"
#include "ofSoundPlayer.h"
#include "ofVbo.h"
#include "pieceDescription.h"

using namespace glbench;

namespace {

constexpr int noteCount = 1000000;
constexpr int patternCount = 200;
constexpr int occurrencesPerPattern = 100;
constexpr double recordingSeconds = 120;

const char* const stepNames[] = {"release previous piece", "description", "note table + pattern file", "layout", "key colouring",
                                  "vertex buffer upload", "sound load + start", "relations + graph painting"};
constexpr int stepCount = sizeof stepNames / sizeof stepNames[0];

struct StepTimes {
    double ms[stepCount] = {};
    std::size_t notes = 0, occurrences = 0, graphLines = 0;
};

// Lists, buffers and player of their own, kept from run to run as the application keeps its own.
struct PieceState {
    std::vector<Note> notes;
    PatternList patterns;
    float pieceDuration = 0;
    std::vector<ofPoint> positions, sizes;
    std::vector<ofFloatColor> colours;
    ofVbo vbo;
    ofSoundPlayer sound;
};

// The steps on a state of their own, except the last: the application's computeRelationships
// (which also paints the graph into its frame buffer) on the piece swapped into the
// application's lists while its worker is stopped.
StepTimes timeSteps(testApp& app, const GeneratedPiece& piece, PieceState& state) {
    StepTimes t;
    int step = 0;
    auto start = Clock::now();
    auto lap = [&] {
        t.ms[step++] = millisSince(start);
        start = Clock::now();
    };

    state.positions.clear();
    state.colours.clear();
    state.sizes.clear();
    state.notes.clear();
    state.patterns.clear();
    lap();

    PieceSettings settings;
    readPieceDescriptionFile(piece.description().c_str(), settings);
    lap();

    std::vector<Note>& notes = state.notes;
    PatternList& patterns = state.patterns;
    float& pieceDuration = state.pieceDuration;
    std::streambuf* console = std::cout.rdbuf(nullptr);
    readNotesAndPatternsInto(piece.path(settings.notesFileName), piece.path(settings.patternFileName), settings,
                             notes, patterns, pieceDuration);
    std::cout.rdbuf(console);
    std::cout.clear();
    lap();

    std::vector<ofPoint>& positions = state.positions;
    std::vector<ofPoint>& sizes = state.sizes;
    std::vector<ofFloatColor>& colours = state.colours;
    layoutNoteLists(notes, settings.xScale, settings.yScale, settings.yPosition, positions, sizes, colours);
    lap();

    colourNotesByKey(notes, colours);
    lap();

    ofVbo& vbo = state.vbo;
    const int n = static_cast<int>(positions.size());
    vbo.setVertexData(positions.data(), n, OF_GL_DYNAMIC_DRAW);
    vbo.setNormalData(sizes.data(), n, OF_GL_DYNAMIC_DRAW);
    vbo.setColorData(colours.data(), n, OF_GL_DYNAMIC_DRAW);
    vbo.setColorData(colours.data(), n, OF_GL_DYNAMIC_DRAW);
    ofReadScreenPixelsRGBA(0, 0, 1, 1);  // waits until the uploads are done
    lap();

    ofSoundPlayer& sound = state.sound;
    sound.loadSound(piece.path(settings.soundFileName), false);
    sound.setPosition(0.0f);
    sound.play();
    lap();

    app.waitForThread(true);
    std::swap(::notes, notes);
    std::swap(::patterns, patterns);
    std::swap(::pieceDuration, pieceDuration);
    start = Clock::now();
    app.computeRelationships();
    lap();
    t.graphLines = occurrenceGraphLines(::patterns).size();
    std::swap(::notes, notes);
    std::swap(::patterns, patterns);
    std::swap(::pieceDuration, pieceDuration);

    t.notes = notes.size();
    for (const auto& p : patterns) t.occurrences += p->occurrences.size();
    return t;
}

}  // namespace

int main() {
    const int runs = quick() ? 1 : 3;
    std::printf("generating %d notes, %d occurrences, %.0f s recording...\n", noteCount,
                patternCount * occurrencesPerPattern, recordingSeconds);
    const GeneratedPiece piece(noteCount, patternCount, occurrencesPerPattern, recordingSeconds);
    testApp* app = openApp();

    std::vector<double> perStep[stepCount];
    std::vector<double> sums, totals;
    StepTimes last;
    auto state = std::make_unique<PieceState>();
    // The first loads in a process also pay for the memory they grow into (fresh pages from the
    // system, in the readers, the containment and the GL driver): that first round is timed and
    // printed on its own, and the runs after it give the medians of a piece loaded again.
    const StepTimes cold = timeSteps(*app, piece, *state);
    const double coldLoad = timedLoad(*app, piece.description());
    for (int r = 0; r < runs; ++r) {
        last = timeSteps(*app, piece, *state);
        double sum = 0;
        for (int s = 0; s < stepCount; ++s) {
            perStep[s].push_back(last.ms[s]);
            sum += last.ms[s];
        }
        sums.push_back(sum);
        totals.push_back(timedLoad(*app, piece.description()));
    }

    std::printf("load of %zu notes, %zu occurrences, %zu graph lines (median of %d runs):\n", last.notes,
                last.occurrences, last.graphLines, runs);
    for (int s = 0; s < stepCount; ++s)
        std::printf("  load step %-28s %9.1f ms\n", stepNames[s], percentile(perStep[s], 50));
    std::printf("  load steps summed %28s %9.1f ms\n", "", percentile(sums, 50));
    std::printf("  loadPiece (application, total) %15s %9.1f ms\n", "", percentile(totals, 50));
    double coldSum = 0;
    for (double ms : cold.ms) coldSum += ms;
    std::printf("  first round in the process: steps summed %.1f ms (relations + graph painting %.1f ms), loadPiece %.1f ms\n",
                coldSum, cold.ms[stepCount - 1], coldLoad);
    for (int r = 0; r < runs; ++r)
        std::printf("  run %d: steps summed %.1f ms, loadPiece %.1f ms\n", r + 1, sums[static_cast<std::size_t>(r)],
                    totals[static_cast<std::size_t>(r)]);
    state.reset();
    closeApp(app);
}
