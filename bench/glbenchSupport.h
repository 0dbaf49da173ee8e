// Shared pieces of the programs that time the real application object under a display: a
// large generated piece written to a temporary folder (description, note table, pattern
// file, recording), the window and application set-up, and order statistics.
// Must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "generatedPiece.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofSoundFile.h"
#include "ofUtils.h"
#include "testApp.h"

namespace glbench {

using Clock = std::chrono::steady_clock;

inline double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline bool quick() {
    const char* q = std::getenv("QUICK");
    return q && *q && *q != '0';
}

// Nearest-rank percentile (0-100) of a copy of the values; 0 for none.
inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
    const std::size_t i = rank < 1 ? 0 : std::min(values.size() - 1, static_cast<std::size_t>(rank) - 1);
    return values[i];
}

inline double mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// A piece of noteCount notes in chords of one to four on quarter beats at 600 beats a minute,
// occurrences of 10 to 30 consecutive notes, and a sine recording of recordingSeconds.
class GeneratedPiece {
public:
    GeneratedPiece(int noteCount, int patternCount, int occurrencesPerPattern, double recordingSeconds) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-glbench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        descriptionPath = folder + "/piece.txt";
        std::ofstream(descriptionPath) << "HAS_SAMPLE_TIME_DATA:0\nUSE_MORPHETIC_PITCH_FOR_PATTERNS:0\n"
                                          "AUDIO_FILE_TEMPO:600\nANACRUSIS_VALUE:0\nCSV_FILE_IN_FOLDER:notes.csv\n"
                                          "PATTERN_FILE_IN_FOLDER:patterns.txt\nSOUND_FILE_IN_FOLDER:sound.wav\n"
                                          "VISUALIZATION_X_SCALE_FACTOR:1\nVISUALIZATION_Y_SCALE_FACTOR:1\n"
                                          "VISUALIZATION_Y_POSITION:-1000\n";
        std::mt19937 random(11);
        GeneratedNotes written;
        std::ofstream(folder + "/notes.csv", std::ios::binary) << generatedNoteTable(random, noteCount, written);
        std::ofstream(folder + "/patterns.txt", std::ios::binary)
            << generatedPatternFile(random, written, patternCount, occurrencesPerPattern, ", ");
        constexpr int rate = 22050;
        std::vector<float> samples(static_cast<std::size_t>(recordingSeconds * rate));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.1f * static_cast<float>(std::sin(2 * 3.14159265358979 * 220 * static_cast<double>(i) / rate));
        ofWriteSoundFile(folder + "/sound.wav", ofSoundFileKind::Wav16, samples, 1, rate);
    }
    ~GeneratedPiece() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    GeneratedPiece(const GeneratedPiece&) = delete;
    GeneratedPiece& operator=(const GeneratedPiece&) = delete;

    std::string path(const std::string& name) const { return folder + "/" + name; }
    const std::string& description() const { return descriptionPath; }

private:
    std::string folder, descriptionPath;
};

// Opens the 1440 x 768 window and sets up the application object with its worker running;
// the piece dialog is marked as shown so update() never opens it.
inline testApp* openApp() {
    static ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1440, 768, OF_WINDOW);
    ofSetDataPathRoot(std::string(QUORVANE_DATA_DIR) + "/");
    auto* app = new testApp;
    std::streambuf* console = std::cout.rdbuf(nullptr);
    app->setup();
    std::cout.rdbuf(console);
    std::cout.clear();
    app->windowResized(ofGetWidth(), ofGetHeight());
    app->dialogShown = true;
    return app;
}

// loadPiece with its console lines dropped; returns milliseconds.
inline double timedLoad(testApp& app, const std::string& path) {
    std::streambuf* console = std::cout.rdbuf(nullptr);
    const auto start = Clock::now();
    app.loadPiece(path);
    const double ms = millisSince(start);
    std::cout.rdbuf(console);
    std::cout.clear();
    return ms;
}

// openApp() with piece loaded and playing, the worker through its first passes on it, and
// warmUpFrames frames drawn and finished so shaders, textures and buffers have reached the driver.
inline testApp* openAppPlaying(const GeneratedPiece& piece, int warmUpFrames) {
    testApp* app = openApp();
    timedLoad(*app, piece.description());
    ofSleepMillis(300);
    for (int f = 0; f < warmUpFrames; ++f) {
        app->update();
        app->draw();
        ofReadScreenPixelsRGBA(0, 0, 1, 1);
    }
    return app;
}

inline void closeApp(testApp* app) {
    app->waitForThread(true);
    delete app;
    ofSoundShutdown();
}

}  // namespace glbench
