// Frame time of the application object with a generated 100,000-note piece playing in a
// 1440 x 768 window: update() and draw() of each frame, then a one-pixel read that waits
// until GL has finished the frame. Prints the median and the 95th percentile over the frames
// (at least 200). Needs a display. Must not include any GL, GLUT, OpenAL or GTK header.
#include <cstdio>
#include <vector>

#include "glbenchSupport.h"
#include "ofGraphics.h"

using namespace glbench;

int main() {
    constexpr int noteCount = 100000;
    const int frames = quick() ? 200 : 600;
    const GeneratedPiece piece(noteCount, 100, 20, 120);
    testApp* app = openAppPlaying(piece, 10);
    std::vector<double> times;
    std::size_t sounding = 0;
    for (int f = 0; f < frames; ++f) {
        const auto start = Clock::now();
        app->update();
        app->draw();
        ofReadScreenPixelsRGBA(ofGetWidth() / 2, ofGetHeight() / 2, 1, 1);
        times.push_back(millisSince(start));
        sounding += soundingNotes.getNumVertices();
    }
    std::printf("frame (update + draw + finish), %d notes playing, %dx%d, %d frames: median %.2f ms, "
                "p95 %.2f ms, max %.2f ms (%.1f sounding notes per frame)\n",
                noteCount, ofGetWidth(), ofGetHeight(), frames, percentile(times, 50), percentile(times, 95),
                percentile(times, 100), static_cast<double>(sounding) / frames);
    closeApp(app);
}
