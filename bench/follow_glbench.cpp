// How far the worker's playback time trails the sound player: while a generated
// 100,000-note piece plays, every ~20 ms the difference between the player's position now and
// the worker's currentTime (both read under the worker's mutex). Prints mean, 95th percentile
// and maximum in ms over 60 s (10 s with QUICK=1). Needs a display.
// Must not include any GL, GLUT, OpenAL or GTK header.
#include <cstdio>
#include <vector>

#include "glbenchSupport.h"
#include "workerLock.h"

using namespace glbench;

int main() {
    const double seconds = quick() ? 10 : 60;
    const GeneratedPiece piece(100000, 100, 20, seconds + 10);
    testApp* app = openAppPlaying(piece, 0);

    std::vector<double> lags;
    const auto start = Clock::now();
    while (millisSince(start) < seconds * 1000) {
        {
            WorkerLock hold(*app);
            const int ms = app->sound.getPositionMS();
            if (ms > 0) lags.push_back(ms - static_cast<double>(currentTime) * 1000.0);
        }
        ofSleepMillis(20);
    }
    std::printf("follow error (player position - worker time), %zu samples over %.0f s: mean %.1f ms, "
                "p95 %.1f ms, max %.1f ms\n",
                lags.size(), seconds, mean(lags), percentile(lags, 95), percentile(lags, 100));
    closeApp(app);
}
