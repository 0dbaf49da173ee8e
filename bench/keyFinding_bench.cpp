// Speed of the note colouring by key: the fast walk on a large generated piece, and the fast
// walk against the literal one (which rescans from the first note for every window).
// Links the display-free core only: must not include any GL, GLUT, OpenAL or GTK header.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "keyFinding.h"

namespace {

// A piece in the note order: chords and runs of quarter, eighth and sixteenth notes, a few
// onsets within one hundredth of each other, in about four notes per beat.
std::vector<Note> generatePiece(std::size_t n) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pitch(36, 96);
    std::uniform_int_distribution<int> step(0, 7);
    std::vector<Note> notes(n);
    float onset = 0;
    for (Note& note : notes) {
        switch (step(rng)) {
            case 0: case 1: break;  // chord note
            case 2: onset += 0.25f; break;
            case 3: onset += 0.5f; break;
            case 4: onset += 1.0f; break;
            case 5: onset += 0.004f; break;
            default: onset += 0.125f; break;
        }
        note.onsetBeats = onset;
        note.midiPitch = pitch(rng);
        note.durationBeats = 0.5f;
    }
    const auto hundredths = [](const Note& a) { return static_cast<long>(static_cast<double>(a.onsetBeats) * 100); };
    std::sort(notes.begin(), notes.end(), [&](const Note& a, const Note& b) {
        return hundredths(a) != hundredths(b) ? hundredths(a) < hundredths(b) : a.midiPitch < b.midiPitch;
    });
    return notes;
}

void colourFast(benchmark::State& state) {
    const std::vector<Note> notes = generatePiece(static_cast<std::size_t>(state.range(0)));
    std::vector<ofFloatColor> colours(notes.size());
    for (auto _ : state) {
        colourNotesByKey(notes, colours);
        benchmark::DoNotOptimize(colours.data());
    }
    state.counters["notes"] = static_cast<double>(notes.size());
}
BENCHMARK(colourFast)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Times both walks on the same piece; the counter literal_over_fast is their ratio.
void literalOverFast(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::vector<Note> notes = generatePiece(static_cast<std::size_t>(state.range(0)));
    std::vector<ofFloatColor> colours(notes.size());
    double literalSeconds = 0;
    double fastSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        colourNotesByKeyLiteral(notes, colours);
        benchmark::DoNotOptimize(colours.data());
        const auto t1 = Clock::now();
        colourNotesByKey(notes, colours);
        benchmark::DoNotOptimize(colours.data());
        const auto t2 = Clock::now();
        literalSeconds += std::chrono::duration<double>(t1 - t0).count();
        fastSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    state.counters["literal_s"] = literalSeconds / static_cast<double>(state.iterations());
    state.counters["fast_s"] = fastSeconds / static_cast<double>(state.iterations());
    state.counters["literal_over_fast"] = fastSeconds > 0 ? literalSeconds / fastSeconds : 0;
}
BENCHMARK(literalOverFast)->Arg(100000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
