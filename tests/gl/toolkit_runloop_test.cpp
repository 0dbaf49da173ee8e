// The run loop end to end: callback order, frames, ofExit and the end-of-run sequence.
#include <memory>
#include <string>
#include <vector>

#include "ofBaseApp.h"
#include "ofFbo.h"
#include "ofGraphics.h"
#include "ofTexture.h"
#include "toolkitGlTest.h"

namespace {

// Kept at file level so the destructor's entry survives: ofRunApp deletes the app before it
// returns, and the test reads the list only after that.
std::vector<std::string> events;

class RecordingApp : public ofBaseApp {
public:
    void setup() override {
        events.push_back("setup");
        panel.allocate(32, 32);
    }
    void windowResized(int w, int h) override {
        events.push_back("resized " + std::to_string(w) + "x" + std::to_string(h));
    }
    void update() override { events.push_back("update " + std::to_string(ofGetFrameNum())); }
    void draw() override {
        events.push_back("draw " + std::to_string(ofGetFrameNum()));
        panel.begin();
        ofClear(255, 0, 0, 255);
        panel.end();
        panel.draw(0, 0);
        // ofExit only records the request. This draw still finishes and the frame count steps to
        // 4. onDisplay then runs exit() and deletes the app before leaving the loop, so frame 3 is
        // the last update/draw pair.
        if (ofGetFrameNum() == 3) ofExit(3);
    }
    // exit() runs while the context still exists, so the panel is still allocated at this point.
    void exit() override { events.push_back(std::string("exit ") + (panel.isAllocated() ? "with" : "without") + " panel"); }
    ~RecordingApp() override { events.push_back("deleted"); }

private:
    ofFbo panel;
};

}  // namespace

TEST(RunLoop, CallsBackInOrderAndEndsWithTheEndOfRunSequence) {
    auto leftover = std::make_unique<ofTexture>();
    // Loaded while the window is open, but released only after ofRunApp has returned.
    ASSERT_TRUE(ofLoadImage(*leftover, dataFile("dot.png")));
    ofSetFrameRate(24);
    const int status = ofRunApp(new RecordingApp());
    EXPECT_EQ(status, 3) << "the status given to ofExit";
    const std::vector<std::string> expected{
        "setup",    "resized 1024x768", "update 0", "draw 0",           "update 1", "draw 1",
        "update 2", "draw 2",           "update 3", "draw 3",           "exit with panel", "deleted"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(ofGetFrameNum(), 4);
    leftover.reset();  // the window and its context are gone: releasing must not touch GL
}
