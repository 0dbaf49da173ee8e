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

#include "noteOrder.h"
#include "noteTable.h"
#include "patternFile.h"

namespace {

constexpr int noteCount = 1000000;
constexpr int patternCount = 200;
constexpr int occurrencesPerPattern = 100;

struct GeneratedPiece {
    std::filesystem::path folder;
    std::string notesPath, patternPath;
    double notesMegabytes = 0, patternMegabytes = 0;
    PieceSettings settings;

    GeneratedPiece() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        notesPath = (folder / "notes.csv").string();
        patternPath = (folder / "patterns.txt").string();
        settings.useMorpheticPitch = false;

        // Chords of one to four notes on quarter beats, written like the real tables.
        std::mt19937 random(1);
        std::vector<std::pair<double, int>> written;
        written.reserve(noteCount);
        std::string text;
        text.reserve(std::size_t(noteCount) * 80);
        char line[160];
        double onset = 0;
        while (static_cast<int>(written.size()) < noteCount) {
            const int chord = 1 + static_cast<int>(random() % 4);
            int midi = 36 + static_cast<int>(random() % 12);
            for (int n = 0; n < chord && static_cast<int>(written.size()) < noteCount; ++n) {
                midi += 3 + static_cast<int>(random() % 6);
                std::snprintf(line, sizeof line, "%.10f, %.10f, %.10f, %.10f, %.10f\n", onset,
                              static_cast<double>(midi), static_cast<double>(midi * 7 / 12 + 20),
                              0.25 * (1 + random() % 8), 1.0);
                text += line;
                written.emplace_back(onset, midi);
            }
            onset += 0.25;
        }
        std::ofstream(notesPath, std::ios::binary) << text;
        notesMegabytes = static_cast<double>(text.size()) / 1e6;

        // Occurrences of 10 to 30 consecutive notes anywhere in the piece.
        text.clear();
        for (int p = 1; p <= patternCount; ++p) {
            text += "pattern" + std::to_string(p) + "\n";
            for (int o = 1; o <= occurrencesPerPattern; ++o) {
                text += "occurrence" + std::to_string(o) + "\n";
                const int length = 10 + static_cast<int>(random() % 21);
                const std::size_t start = random() % (written.size() - std::size_t(length));
                for (int k = 0; k < length; ++k) {
                    const auto& note = written[start + std::size_t(k)];
                    std::snprintf(line, sizeof line, "%.10f,  %.10f\n", note.first, static_cast<double>(note.second));
                    text += line;
                }
            }
        }
        std::ofstream(patternPath, std::ios::binary) << text;
        patternMegabytes = static_cast<double>(text.size()) / 1e6;
    }
    ~GeneratedPiece() {
        if (std::getenv("QUORVANE_KEEP_BENCH_PIECE")) return;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

GeneratedPiece& piece() {
    static GeneratedPiece generated;
    return generated;
}

void setMegabytes(benchmark::State& state, double megabytes) {
    state.counters["MB/s"] = benchmark::Counter(megabytes * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
}

void noteTable(benchmark::State& state) {
    const GeneratedPiece& p = piece();
    for (auto _ : state) {
        std::vector<Note> notes;
        benchmark::DoNotOptimize(readNoteTable(p.notesPath, false, 190, 1.5f, notes));
    }
    setMegabytes(state, p.notesMegabytes);
}

void sortShuffledNotes(benchmark::State& state) {
    const GeneratedPiece& p = piece();
    std::vector<Note> read;
    readNoteTable(p.notesPath, false, 190, 1.5f, read);
    std::shuffle(read.begin(), read.end(), std::mt19937(2));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Note> notes = read;
        state.ResumeTiming();
        sortNotes(notes);
    }
}

void patternFileWithLookups(benchmark::State& state) {
    const GeneratedPiece& p = piece();
    std::vector<Note> notes;
    readNoteTable(p.notesPath, false, 190, 1.5f, notes);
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
