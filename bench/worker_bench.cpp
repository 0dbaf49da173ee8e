// Cost of one worker pass (sounding notes + current occurrence) on a large generated piece:
// 1,000,000 notes over 10,000 s and 20,000 occurrences, at several playback times.
// Steady passes begin where the previous pass left the scan start; passes after a seek begin
// at note 0. Links only the display-free core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "playbackWorker.h"

namespace {

// Onsets are spaced evenly, so 1,000,000 notes over 10,000 s put one onset every 0.01 s.
constexpr int kNotes = 1000000;
constexpr float kPieceSeconds = 10000;
// 2,000 patterns of 10 occurrences give the 20,000 occurrences the selection searches.
constexpr int kPatterns = 2000;
constexpr int kOccurrencesPerPattern = 10;

// The four note vectors run in parallel: index i of notes, positions, colours and sizes describes
// the same note, and all four go to collectSoundingNotes together.
struct BigPiece {
    std::vector<Note> notes;
    std::vector<ofPoint> positions;
    std::vector<ofFloatColor> colours;
    std::vector<ofPoint> sizes;
    PatternList patterns;
};

// Built once, on first use, into a function-local static, so every benchmark shares one piece and
// the build is never timed; the fixed seed 7 makes each run produce the same piece.
const BigPiece& bigPiece() {
    static const BigPiece piece = [] {
        BigPiece p;
        std::mt19937 random(7);
        std::uniform_real_distribution<float> length(0.1f, 2.f);
        p.notes.resize(kNotes);
        for (int i = 0; i < kNotes; ++i) {
            Note& n = p.notes[static_cast<std::size_t>(i)];
            // Onset grows with the index (note i starts at i / 100 s), so the notes are in onset
            // order; with lengths of 0.1 to 2 s, at most the notes of the last 2 s, about 200, can
            // sound at once.
            n.startSeconds = kPieceSeconds * static_cast<float>(i) / kNotes;
            n.durationSeconds = length(random);
            n.endSeconds = n.startSeconds + n.durationSeconds;
            p.positions.emplace_back(n.startSeconds, static_cast<float>(i % 88), 0);
            p.colours.emplace_back(0.5f, 0.5f, 0.5f);
            p.sizes.emplace_back(8, 8, 8);
        }
        // The highest start, 9,980 s, plus the longest span, 20 s, ends exactly at the piece's
        // 10,000 s.
        std::uniform_real_distribution<float> start(0, kPieceSeconds - 20);
        std::uniform_real_distribution<float> span(1, 20);
        for (int r = 0; r < kPatterns; ++r) {
            auto pattern = std::make_unique<Pattern>();
            std::vector<float> starts;
            for (int k = 0; k < kOccurrencesPerPattern; ++k) starts.push_back(start(random));
            // Sorting the starts puts each pattern's occurrences in start order.
            std::sort(starts.begin(), starts.end());
            for (float s : starts) {
                auto* o = new Occurrence;
                o->startSeconds = s;
                o->durationSeconds = span(random);
                o->endSeconds = s + o->durationSeconds;
                pattern->occurrences.push_back(o);
            }
            p.patterns.push_back(std::move(pattern));
        }
        return p;
    }();
    return piece;
}

// Holds what selectCurrentOccurrence writes back between passes; -1 marks no pattern or occurrence
// yet.
struct Selection {
    bool playing = false;
    int pattern = -1, occurrence = -1;
};

// scanStart is read and updated in place, so consecutive calls with the same variable continue
// from where the last pass stopped.
void onePass(const BigPiece& p, float t, unsigned int& scanStart, ofMesh& mesh, Selection& s) {
    collectSoundingNotes(t, p.notes, p.positions, p.colours, p.sizes, scanStart, mesh);
    selectCurrentOccurrence(t, p.patterns, nullptr, s.playing, s.pattern, s.occurrence);
}

// The untimed pass before the loop moves scanStart to its place for t, so every timed pass starts
// from a settled scan start; the counters report the vertex count left in the mesh and that final
// scan start.
void steadyPass(benchmark::State& state) {
    const BigPiece& p = bigPiece();
    const float t = static_cast<float>(state.range(0));
    unsigned int scanStart = 0;
    ofMesh mesh;
    Selection s;
    onePass(p, t, scanStart, mesh, s);
    for (auto _ : state) {
        onePass(p, t, scanStart, mesh, s);
        benchmark::DoNotOptimize(mesh.getNumVertices());
    }
    state.counters["sounding"] = static_cast<double>(mesh.getNumVertices());
    state.counters["scanStart"] = scanStart;
}

// scanStart is reset to 0 inside the loop, so every timed pass scans from note 0 as after a seek,
// and its cost grows with t.
void passAfterSeek(benchmark::State& state) {
    const BigPiece& p = bigPiece();
    const float t = static_cast<float>(state.range(0));
    ofMesh mesh;
    Selection s;
    for (auto _ : state) {
        unsigned int scanStart = 0;
        onePass(p, t, scanStart, mesh, s);
        benchmark::DoNotOptimize(scanStart);
    }
}

void occurrenceSearchOnly(benchmark::State& state) {
    const BigPiece& p = bigPiece();
    const float t = static_cast<float>(state.range(0));
    Selection s;
    for (auto _ : state) {
        selectCurrentOccurrence(t, p.patterns, nullptr, s.playing, s.pattern, s.occurrence);
        benchmark::DoNotOptimize(s.pattern);
    }
}

}  // namespace

// Arguments are playback seconds: 0 and 10 near the start, 9990 just before the 10,000 s end.
BENCHMARK(steadyPass)->Arg(0)->Arg(10)->Arg(2500)->Arg(5000)->Arg(9990)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(passAfterSeek)->Arg(10)->Arg(2500)->Arg(9990)->Unit(benchmark::kMicrosecond);
BENCHMARK(occurrenceSearchOnly)->Arg(5000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
