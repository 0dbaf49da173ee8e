// Speed of the piece readers on a generated large piece (1,000,000 notes, 20,000
// occurrences written to a temporary folder): note table, sort, pattern file with its
// lookups, and the whole reading, with MB/s.
// Must not include any GL header.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "generatedPiece.h"
#include "noteOrder.h"
#include "noteTable.h"
#include "patternFile.h"

namespace {

// 200 patterns of 100 occurrences each give the 20,000 occurrences; noteCount is also printed by
// main.
constexpr int noteCount = 1000000;
constexpr int patternCount = 200;
constexpr int occurrencesPerPattern = 100;

// Writes the note table and pattern file into a fresh temporary folder on construction and keeps
// their sizes in megabytes of 10^6 bytes for the MB/s counters.
struct GeneratedPiece {
    std::filesystem::path folder;
    std::string notesPath, patternPath;
    double notesMegabytes = 0, patternMegabytes = 0;
    PieceSettings settings;

    GeneratedPiece() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-bench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the string in place, so the folder name is read back from
        // pattern; without a folder nothing can be benchmarked, hence the abort.
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        notesPath = (folder / "notes.csv").string();
        patternPath = (folder / "patterns.txt").string();
        // Only the whole reading uses these settings; every other field keeps its default.
        settings.useMorpheticPitch = false;

        // One fixed-seed generator feeds both files in turn, so every run writes the same piece,
        // and the pattern file's occurrences are drawn after the note table's draws.
        std::mt19937 random(1);
        GeneratedNotes written;
        const std::string notes = generatedNoteTable(random, noteCount, written);
        std::ofstream(notesPath, std::ios::binary) << notes;
        notesMegabytes = static_cast<double>(notes.size()) / 1e6;
        const std::string patterns =
            generatedPatternFile(random, written, patternCount, occurrencesPerPattern, ",  ");
        std::ofstream(patternPath, std::ios::binary) << patterns;
        patternMegabytes = static_cast<double>(patterns.size()) / 1e6;
    }
    ~GeneratedPiece() {
        // If the variable is set to any value, the folder is left in place after the run.
        if (std::getenv("QUORVANE_KEEP_BENCH_PIECE")) return;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// A function-local static, so the piece is generated once on first use and shared by main and
// every benchmark.
GeneratedPiece& piece() {
    static GeneratedPiece generated;
    return generated;
}

void setMegabytes(benchmark::State& state, double megabytes) {
    // kIsRate divides by the elapsed seconds, so 30 MB read over 5 iterations in 1.5 s shows 100
    // MB/s.
    state.counters["MB/s"] = benchmark::Counter(megabytes * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
}

void noteTable(benchmark::State& state) {
    const GeneratedPiece& p = piece();
    for (auto _ : state) {
        // The vector is created fresh in each iteration, so its growth is timed along with the
        // parsing.
        std::vector<Note> notes;
        benchmark::DoNotOptimize(readNoteTable(p.notesPath, false, 190, 1.5f, notes));
    }
    setMegabytes(state, p.notesMegabytes);
}

void sortShuffledNotes(benchmark::State& state) {
    const GeneratedPiece& p = piece();
    std::vector<Note> read;
    readNoteTable(p.notesPath, false, 190, 1.5f, read);
    // Shuffled once with its own seed, so every iteration sorts the same order.
    std::shuffle(read.begin(), read.end(), std::mt19937(2));
    for (auto _ : state) {
        state.PauseTiming();
        // Copying with timing paused means only the sort is measured.
        std::vector<Note> notes = read;
        state.ResumeTiming();
        sortNotes(notes);
    }
}

void patternFileWithLookups(benchmark::State& state) {
    const GeneratedPiece& p = piece();
    std::vector<Note> notes;
    readNoteTable(p.notesPath, false, 190, 1.5f, notes);
    // Read and sorted once outside the loop, so only the pattern file and its lookups are timed.
    sortNotes(notes);
    for (auto _ : state) {
        PatternList patterns;
        readPatternFile(p.patternPath, notes, false, patterns);
        benchmark::DoNotOptimize(patterns.data());
    }
    setMegabytes(state, p.patternMegabytes);
}

void wholeReading(benchmark::State& state) {
    const GeneratedPiece& p = piece();
    std::streambuf* console = std::cout.rdbuf(nullptr);  // drop the "size of notes" lines
    for (auto _ : state) {
        std::vector<Note> notes;
        PatternList patterns;
        float pieceDuration = 0;
        readNotesAndPatternsInto(p.notesPath, p.patternPath, p.settings, notes, patterns, pieceDuration);
        benchmark::DoNotOptimize(pieceDuration);
    }
    std::cout.rdbuf(console);
    // Writing with a null buffer sets the stream's bad bit, and without clear() later console
    // output would be lost.
    std::cout.clear();
    setMegabytes(state, p.notesMegabytes + p.patternMegabytes);
}

}  // namespace

BENCHMARK(noteTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sortShuffledNotes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(patternFileWithLookups)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(wholeReading)->Unit(benchmark::kMillisecond)->UseRealTime();

// One whole reading in a fresh process first: the heap pages for the notes are new.
int main(int argc, char** argv) {
    // Initialize parses and removes the benchmark flags before the piece is generated and read
    // untimed.
    benchmark::Initialize(&argc, argv);
    const GeneratedPiece& p = piece();
    std::streambuf* console = std::cout.rdbuf(nullptr);
    const auto start = std::chrono::steady_clock::now();
    std::vector<Note> notes;
    PatternList patterns;
    float pieceDuration = 0;
    readNotesAndPatternsInto(p.notesPath, p.patternPath, p.settings, notes, patterns, pieceDuration);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    std::cout.rdbuf(console);
    std::cout.clear();
    std::printf("first whole reading: %d notes, %.1f MB + %.1f MB in %.0f ms (%.0f MB/s)\n", noteCount,
                p.notesMegabytes, p.patternMegabytes, elapsed.count(),
                (p.notesMegabytes + p.patternMegabytes) / (elapsed.count() / 1000));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
