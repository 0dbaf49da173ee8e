// Text of a large generated piece for the benchmarks: a note table in chords on quarter beats,
// written like the real tables, and a pattern file whose occurrences are runs of those notes.
// Must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Onset (beats) and MIDI pitch of each note written to the table, in file order.
using GeneratedNotes = std::vector<std::pair<double, int>>;

// noteCount notes in chords of one to four on quarter beats.
inline std::string generatedNoteTable(std::mt19937& random, int noteCount, GeneratedNotes& written) {
    written.clear();
    written.reserve(static_cast<std::size_t>(std::max(noteCount, 0)));
    std::string text;
    text.reserve(written.capacity() * 80);
    char line[160];
    double onset = 0;
    while (static_cast<int>(written.size()) < noteCount) {
        const int chord = 1 + static_cast<int>(random() % 4);
        int midi = 36 + static_cast<int>(random() % 12);
        for (int n = 0; n < chord && static_cast<int>(written.size()) < noteCount; ++n) {
            midi += 3 + static_cast<int>(random() % 6);
            std::snprintf(line, sizeof line, "%.10f, %.10f, %.10f, %.10f, %.10f\n", onset, static_cast<double>(midi),
                          static_cast<double>(midi * 7 / 12 + 20), 0.25 * static_cast<double>(1 + random() % 8), 1.0);
            text += line;
            written.emplace_back(onset, midi);
        }
        onset += 0.25;
    }
    return text;
}

// Occurrences of 10 to 30 consecutive written notes anywhere in the piece; separator goes
// between the onset and the pitch of each note line.
inline std::string generatedPatternFile(std::mt19937& random, const GeneratedNotes& written, int patternCount,
                                        int occurrencesPerPattern, const char* separator) {
    std::string text;
    char line[160];
    for (int p = 1; p <= patternCount; ++p) {
        text += "pattern" + std::to_string(p) + "\n";
        for (int o = 1; o <= occurrencesPerPattern; ++o) {
            text += "occurrence" + std::to_string(o) + "\n";
            const std::size_t length = 10 + random() % 21;
            const std::size_t room = written.size() > length ? written.size() - length : 0;
            const std::size_t start = room > 0 ? random() % room : 0;
            const std::size_t end = std::min(written.size(), start + length);
            for (std::size_t k = start; k < end; ++k) {
                std::snprintf(line, sizeof line, "%.10f%s%.10f\n", written[k].first, separator,
                              static_cast<double>(written[k].second));
                text += line;
            }
        }
    }
    return text;
}
