// quorvane_synth: renders a piece's note table as a recording, for the bundled demo piece.
// Usage: quorvane_synth <piece description> <output.wav>
// Reads the description and the note table with the viewer's own readers and writes a 16-bit
// mono 22050 Hz WAV of additive tones with an attack-decay-release envelope.
// Uses only the display-free core: must not include any GL, GLUT, OpenAL, GTK or sound
// library header.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "noteTable.h"
#include "pieceDescription.h"

namespace {

const int sampleRate = 22050;
const double attackSeconds = 0.01;
const double releaseSeconds = 0.25;
const double pi = 3.14159265358979323846;

// Adds one note: four harmonics falling off with their number, a short attack, an exponential
// decay while the note is held and a release after its end.
void addNote(const Note& note, std::vector<double>& mix) {
    const double pitch = note.midiPitch;
    const double frequency = 440.0 * std::pow(2.0, (pitch - 69) / 12.0);
    if (!std::isfinite(frequency) || frequency <= 0 || frequency >= sampleRate / 2.0) return;
    if (!std::isfinite(note.startSeconds) || !std::isfinite(note.endSeconds)) return;
    const double start = std::max(0.0, static_cast<double>(note.startSeconds));
    const double held = std::max(0.05, static_cast<double>(note.endSeconds) - start);
    const double last = start + held + releaseSeconds;
    if (last * sampleRate >= static_cast<double>(mix.size())) return;
    const auto first = static_cast<std::size_t>(start * sampleRate);
    const auto end = static_cast<std::size_t>(last * sampleRate);
    const double loudness = 0.6 * std::pow(2.0, -(pitch - 60) / 72.0);
    for (std::size_t i = first; i < end; ++i) {
        const double t = static_cast<double>(i) / sampleRate - start;
        if (t < 0) continue;
        double envelope = t < attackSeconds ? t / attackSeconds : std::exp(-1.8 * (t - attackSeconds));
        if (t > held) envelope *= std::max(0.0, 1.0 - (t - held) / releaseSeconds);
        double tone = 0;
        for (int h = 1; h <= 4; ++h) tone += std::sin(2 * pi * frequency * h * t) / (h * h);
        mix[i] += loudness * envelope * tone;
    }
}

void writeLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) out.put(static_cast<char>((value >> (8 * b)) & 0xff));
}

bool writeWav(const std::string& path, const std::vector<double>& mix) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::fabs(s));
    const double gain = peak > 0 ? 0.9 / peak : 0;
    const auto dataBytes = static_cast<std::uint32_t>(mix.size() * 2);
    out.write("RIFF", 4);
    writeLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    writeLittleEndian(out, 16, 4);              // format chunk size
    writeLittleEndian(out, 1, 2);               // PCM
    writeLittleEndian(out, 1, 2);               // mono
    writeLittleEndian(out, sampleRate, 4);
    writeLittleEndian(out, sampleRate * 2, 4);  // bytes per second
    writeLittleEndian(out, 2, 2);               // bytes per frame
    writeLittleEndian(out, 16, 2);              // bits per sample
    out.write("data", 4);
    writeLittleEndian(out, dataBytes, 4);
    for (double s : mix) {
        const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767));
        writeLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quorvane_synth <piece description> <output.wav>\n";
        return 2;
    }
    PieceSettings settings;
    readPieceDescriptionFile(argv[1], settings);
    std::filesystem::path table(settings.notesFileName);
    if (table.is_relative()) table = std::filesystem::path(argv[1]).parent_path() / table;
    std::vector<Note> notes;
    const float duration = readNoteTable(table.string(), settings.hasSampleTimeData, settings.audioFileTempo,
                                         settings.anacrusis, notes);
    if (notes.empty() || !(duration > 0) || duration > 3600) {
        std::cerr << "no playable notes in " << table.string() << "\n";
        return 1;
    }
    std::vector<double> mix(static_cast<std::size_t>((duration + releaseSeconds + 1.0) * sampleRate), 0.0);
    for (const Note& note : notes) addNote(note, mix);
    if (!writeWav(argv[2], mix)) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    std::cout << notes.size() << " notes, " << static_cast<double>(mix.size()) / sampleRate << " s\n";
    return 0;
}
