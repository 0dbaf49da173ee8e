// Frame rate the real run loop keeps at the viewer's 24 frames a second, with a generated
// 100,000-note piece playing in the 1440 x 768 window: the loop calls the application
// object's update() and draw() as in the program, and the time between the starts of
// successive frames is recorded. Prints the frames per second over the run and the interval's
// median, 95th percentile and maximum. Needs a display. Must not include any GL, GLUT,
// OpenAL or GTK header.
#include <cstdio>
#include <vector>

#include "glbenchSupport.h"
#include "ofBaseApp.h"

using namespace glbench;

namespace {

// Runs the loaded application object inside the loop for a fixed number of frames.
class LoopedViewer : public ofBaseApp {
public:
    LoopedViewer(testApp* viewer, int frameCount) : app(viewer), frames(frameCount) {}

    void update() override {
        const auto now = Clock::now();
        if (started) intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        else first = now;
        started = true;
        last = now;
        if (static_cast<int>(intervals.size()) >= frames) {
            ofExit(0);
            return;
        }
        app->update();
    }

    void draw() override { app->draw(); }

    void exit() override {
        const double seconds = std::chrono::duration<double>(last - first).count();
        std::printf("run loop at 24 fps, 100000 notes playing, %dx%d, %zu frames: %.3f fps; interval "
                    "median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                    ofGetWidth(), ofGetHeight(), intervals.size(),
                    seconds > 0 ? static_cast<double>(intervals.size()) / seconds : 0.0, percentile(intervals, 50),
                    percentile(intervals, 95), percentile(intervals, 100));
        closeApp(app);  // while the GL context is still there
        app = nullptr;
    }

private:
    testApp* app;
    int frames;
    bool started = false;
    Clock::time_point first, last;
    std::vector<double> intervals;
};

}  // namespace

int main() {
    const GeneratedPiece piece(100000, 100, 20, 120);
    return ofRunApp(new LoopedViewer(openAppPlaying(piece, 10), quick() ? 120 : 480));
}
