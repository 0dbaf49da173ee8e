// Fifty loads of a real piece with its recording in one run: the resident memory after the
// tenth and the fiftieth load stays flat, and (in the sanitizer build) the leak checker finds
// nothing at exit once the application object is deleted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "appHarness.h"
#include "ofSoundPlayer.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUORVANE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVANE_UNDER_ASAN 1
#endif
#endif

using namespace appHarness;

namespace {

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

TEST(AppMemory, FiftyLoadsKeepTheResidentMemoryFlat) {
    ofSetDataPathRoot(std::string(QUORVANE_DATA_DIR) + "/");
    auto* app = new testApp;
    {
        Capture quiet;
        app->setup();
    }
    app->dialogShown = true;
    const std::string piece = realPiece("wtc2f20.txt");
    double afterTen = 0, afterFifty = 0;
    for (int load = 1; load <= 50; ++load) {
        loadCaptured(*app, load % 2 ? piece : realPiece("silverswan.txt"));
        {
            Capture quiet;
            app->update();
            app->draw();
        }
        if (load == 10) afterTen = residentMegabytes();
        if (load == 50) afterFifty = residentMegabytes();
    }
    EXPECT_EQ(notes.size(), 347u);
    std::printf("resident memory after load 10: %.1f MB, after load 50: %.1f MB (growth %.1f MB)\n", afterTen,
                afterFifty, afterFifty - afterTen);
#ifndef QUORVANE_UNDER_ASAN
    EXPECT_LT(afterFifty - afterTen, 20.0) << "memory grows from load to load";
#endif
    app->waitForThread(true);
    delete app;
    ofSoundShutdown();
}

}  // namespace

int main(int argc, char** argv) { return runTestsInWindow(argc, argv); }
