// Helpers for gl tests that drive the real application object: one testApp made and set up
// once per program, loads with standard output and standard error captured, pieces written
// to a temporary folder, and reads of the worker's state under its mutex.
// Must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <gtest/gtest.h>
#include <dlfcn.h>
#include <link.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofSoundFile.h"
#include "ofUtils.h"
#include "testApp.h"
#include "workerLock.h"

#if defined(__SANITIZE_ADDRESS__)
// The leak checker reads the project's suppressions (third-party libraries only).
extern "C" const char* __lsan_default_options() {
    return "suppressions=" QUORVANE_FIXTURES_DIR "/../lsan.supp:print_suppressions=1";
}
#endif

namespace appHarness {

// Keeps the GL driver modules mapped until the process ends, so that the leak checker at exit
// can name them (and apply the suppressions) instead of reporting an unknown module. Call once
// the window exists.
inline void keepGraphicsDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("/dri/") != std::string::npos) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// The test program's body: a 1440 x 768 window, then every test.
inline int runTestsInWindow(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    static ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1440, 768, OF_WINDOW);
    keepGraphicsDriverLoaded();
    return RUN_ALL_TESTS();
}

inline void waitMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Everything written to standard output (through std::cout) and to file descriptor 2 while
// the object lives.
class Capture {
public:
    Capture() : console(std::cout.rdbuf(out.rdbuf())) {
        std::fflush(stderr);
        errFile = std::tmpfile();
        savedErr = dup(2);
        if (errFile) dup2(fileno(errFile), 2);
    }
    ~Capture() { finish(); }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    void finish() {
        if (finished) return;
        finished = true;
        std::cout.rdbuf(console);
        std::fflush(stderr);
        if (savedErr >= 0) {
            dup2(savedErr, 2);
            close(savedErr);
        }
        if (errFile) {
            std::rewind(errFile);
            char buffer[4096];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, errFile)) > 0) errText.append(buffer, n);
            std::fclose(errFile);
        }
    }
    std::string stdoutText() const { return out.str(); }
    std::string stderrText() {
        finish();
        return errText;
    }

private:
    std::ostringstream out;
    std::streambuf* console;
    std::FILE* errFile = nullptr;
    int savedErr = -1;
    bool finished = false;
    std::string errText;
};

struct LoadOutput {
    std::string out, err;
};

inline LoadOutput loadCaptured(testApp& app, const std::string& path) {
    Capture capture;
    app.loadPiece(path);
    LoadOutput result;
    result.out = capture.stdoutText();
    result.err = capture.stderrText();
    return result;
}

inline int positionMs(testApp& app) {
    WorkerLock hold(app);
    return app.sound.getPositionMS();
}

inline std::string realPiece(const std::string& name) {
    return std::string(QUORVANE_SHARED_DIR) + "/realdata/" + name;
}

inline std::string demoPiece() { return std::string(QUORVANE_DATA_DIR) + "/demo/demo.txt"; }

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-app-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path(const std::string& name) const { return folder + "/" + name; }
    std::string write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }
    // A mono 16-bit WAV of a quiet sine.
    std::string writeRecording(const std::string& name, double seconds) const {
        constexpr int rate = 22050;
        std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.2f * static_cast<float>(std::sin(2 * 3.14159265358979 * 440 * static_cast<double>(i) / rate));
        ofWriteSoundFile(path(name), ofSoundFileKind::Wav16, samples, 1, rate);
        return path(name);
    }
    const std::string& root() const { return folder; }

private:
    std::string folder;
};

// A piece description: the given key lines, one per line.
inline std::string description(const std::string& notes, const std::string& patternFile, const std::string& sound,
                               const std::string& extraLines = "") {
    return "HAS_SAMPLE_TIME_DATA:0\nUSE_MORPHETIC_PITCH_FOR_PATTERNS:0\nAUDIO_FILE_TEMPO:60\n"
           "ANACRUSIS_VALUE:0\nCSV_FILE_IN_FOLDER:" + notes + "\nPATTERN_FILE_IN_FOLDER:" + patternFile +
           "\nSOUND_FILE_IN_FOLDER:" + sound + "\n" + extraLines;
}

}  // namespace appHarness
