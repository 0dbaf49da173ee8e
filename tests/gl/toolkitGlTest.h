// Shared by the toolkit's gl tests: a main that opens a window (no run loop) before the
// tests, and pixel helpers. Test-only; includes no GL header.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"

constexpr int testWindowW = 1024, testWindowH = 768;

struct Rgba {
    int r, g, b, a;
};

// Pixel (x, y) of a top-down RGBA buffer w pixels wide.
inline Rgba pixelAt(const std::vector<unsigned char>& pixels, int w, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    return {pixels.at(i), pixels.at(i + 1), pixels.at(i + 2), pixels.at(i + 3)};
}

inline std::string dataFile(const std::string& name) { return std::string(QUORVANE_DATA_DIR) + "/" + name; }
inline std::string fixtureFile(const std::string& name) { return std::string(QUORVANE_FIXTURES_DIR) + "/" + name; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, testWindowW, testWindowH, OF_WINDOW);
    ofSetWindowTitle("toolkit gl test");
    return RUN_ALL_TESTS();
}
