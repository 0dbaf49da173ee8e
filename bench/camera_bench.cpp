// Cost of projecting note positions to the screen, as a press on the note view does for
// every note of the piece.
#include <benchmark/benchmark.h>

#include <vector>

#include "ofEasyCam.h"

static void worldToScreenPerNote(benchmark::State& state) {
    ofEasyCam camera;
    camera.setPosition({-300, 0, 1205});
    camera.getTarget().setPosition({-300, 0, 0});
    std::vector<ofVec3f> notes;
    for (int i = 0; i < state.range(0); ++i) notes.emplace_back(i * 3.5f, 900.f + (i % 60) * 16.f, 0.f);
    for (auto _ : state) {
        float sum = 0;
        for (const ofVec3f& p : notes) sum += camera.worldToScreen(p, 1440, 768).x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(worldToScreenPerNote)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
