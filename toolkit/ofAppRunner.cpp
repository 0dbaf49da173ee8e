// The GLUT window and run loop: window creation, frame timing, input dispatch and the
// end-of-run sequence.
#include "ofAppRunner.h"

#include <GL/glew.h>
#include <GL/glxew.h>
#include <GL/freeglut.h>

#include <malloc.h>

#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "ofBaseApp.h"
#include "ofGLInternal.h"
#include "ofLog.h"
#include "ofSoundPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;

const Clock::time_point programStart = Clock::now();

struct Runner {
    int window = 0;  // GLUT window id, 0 when none
    int width = 0, height = 0;
    int notifiedW = -1, notifiedH = -1;  // size last passed to windowResized
    std::string title;
    ofBaseApp* app = nullptr;
    bool ended = false;  // the end-of-run sequence has run
    bool exitRequested = false;
    int exitStatus = 0;
    int frameNum = 0;
    int pressedButton = 0;
    bool displayed = false;
    double frameMillis = 1000.0 / 60.0;
    Clock::time_point anchor = Clock::now();
    long long framesSinceAnchor = 0;
};

Runner& runner() {
    static Runner r;
    return r;
}

double millisSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void onGlutError(const char* fmt, va_list ap) {
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, ap);
    if (runner().window == 0) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "quorvane: cannot open display %s (%s)\n", display ? display : "", text);
    } else {
        std::fprintf(stderr, "quorvane: window system error: %s\n", text);
    }
    std::exit(1);
}

void endRun() {
    Runner& r = runner();
    if (r.ended || !r.app) return;
    r.ended = true;
    r.app->exit();
    ofSoundShutdown();
    delete r.app;
    r.app = nullptr;
}

// Called by every event handler once the application's callback has returned: an exit asked
// for (Esc, ofExit) runs the end-of-run sequence while the GL context still exists, then
// leaves the loop (freeglut tears the window down when its loop returns).
void finishIfRequested() {
    Runner& r = runner();
    if (!r.exitRequested) return;
    endRun();
    glutLeaveMainLoop();
}

void notifyResize() {
    Runner& r = runner();
    if (!r.app || r.ended || (r.width == r.notifiedW && r.height == r.notifiedH)) return;
    r.notifiedW = r.width;
    r.notifiedH = r.height;
    r.app->windowResized(r.width, r.height);
}

void runFrame() {
    Runner& r = runner();
    if (r.app && !r.ended) r.app->update();
    ofGLInternal::setupScreen(r.width, r.height);
    ofGLInternal::clearToBackground();
    if (r.app && !r.ended) r.app->draw();
    glutSwapBuffers();
    ++r.frameNum;
}

void onDisplay() {
    Runner& r = runner();
    r.displayed = true;
    if (r.app) runFrame();
    finishIfRequested();
}

void scheduleNextFrame();

void onFrameTimer(int) {
    Runner& r = runner();
    if (r.ended || r.window == 0) return;
    glutPostRedisplay();
    scheduleNextFrame();
}

// Deadline timing: frame k is due at anchor + k * period; a loop that falls more than a
// period behind starts a new anchor instead of bursting to catch up.
void scheduleNextFrame() {
    Runner& r = runner();
    ++r.framesSinceAnchor;
    double delay = static_cast<double>(r.framesSinceAnchor) * r.frameMillis - millisSince(r.anchor);
    if (delay < -r.frameMillis || r.frameMillis <= 0) {
        r.anchor = Clock::now();
        r.framesSinceAnchor = 0;
        delay = 0;
    }
    if (delay < 0) delay = 0;
    glutTimerFunc(static_cast<unsigned int>(std::lround(delay)), onFrameTimer, 0);
}

void onReshape(int w, int h) {
    Runner& r = runner();
    r.width = w;
    r.height = h;
    ofGLInternal::setWindowSize(w, h);
    ofGLInternal::setupScreen(w, h);
    notifyResize();
    finishIfRequested();
}

void onKey(unsigned char key, int, int) {
    Runner& r = runner();
    if (!r.app || r.ended) return;
    r.app->keyPressed(key);
    if (key == OF_KEY_ESC) ofExit(0);
    finishIfRequested();
}

void onKeyUp(unsigned char key, int, int) {
    if (runner().app && !runner().ended) runner().app->keyReleased(key);
    finishIfRequested();
}

void onSpecial(int key, int, int) {
    if (runner().app && !runner().ended) runner().app->keyPressed(OF_KEY_MODIFIER + key);
    finishIfRequested();
}

void onSpecialUp(int key, int, int) {
    if (runner().app && !runner().ended) runner().app->keyReleased(OF_KEY_MODIFIER + key);
    finishIfRequested();
}

void onMouse(int button, int buttonState, int x, int y) {
    Runner& r = runner();
    if (!r.app || r.ended) return;
    r.app->mouseX = x;
    r.app->mouseY = y;
    if (buttonState == GLUT_DOWN) {
        r.pressedButton = button;
        r.app->mousePressed(x, y, button);
    } else {
        r.app->mouseReleased(x, y, button);
    }
    finishIfRequested();
}

void onMotion(int x, int y) {
    Runner& r = runner();
    if (!r.app || r.ended) return;
    r.app->mouseX = x;
    r.app->mouseY = y;
    r.app->mouseDragged(x, y, r.pressedButton);
    finishIfRequested();
}

void onPassiveMotion(int x, int y) {
    Runner& r = runner();
    if (!r.app || r.ended) return;
    r.app->mouseX = x;
    r.app->mouseY = y;
    r.app->mouseMoved(x, y);
    finishIfRequested();
}

// The window is closing: the context is still current, so the application's GL objects
// are released properly.
void onClose() { endRun(); }

}  // namespace

// Software GL frames and large piece loads slow down badly when freed memory goes back to the
// system and comes back page by page: glibc keeps up to 256 MB of free heap, and takes blocks
// of up to 32 MB (a large piece's lists) from the heap, where they are reused, not from fresh
// mappings.
static void keepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

void ofSetupOpenGL(ofAppGlutWindow* /*window*/, int w, int h, int screenMode) {
    Runner& r = runner();
    if (r.window != 0) {
        ofLogWarning("ofAppRunner") << "ofSetupOpenGL(): the window is already open";
        return;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "quorvane: cannot open display (DISPLAY is not set)\n");
        std::exit(1);
    }
    keepFreedMemory();
    glutInitErrorFunc(onGlutError);
    int argc = 1;
    char name[] = "quorvane";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(w, h);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    r.window = glutCreateWindow(r.title.c_str());
    if (screenMode == OF_FULLSCREEN) glutFullScreen();

    glewExperimental = GL_TRUE;
    const GLenum glewStatus = glewInit();
    if (glewStatus != GLEW_OK) {
        std::fprintf(stderr, "quorvane: cannot set up OpenGL (%s)\n",
                     reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
        std::exit(1);
    }
    ofGLInternal::setContextAlive(true);
    r.width = w;
    r.height = h;
    ofGLInternal::setWindowSize(w, h);
    ofGLInternal::applyDefaultState();
    ofGLInternal::setupScreen(w, h);

    glutDisplayFunc(onDisplay);
    glutReshapeFunc(onReshape);
    glutCloseFunc(onClose);
    // Wait (at most two seconds) until the window is shown, so drawing right away lands.
    const Clock::time_point start = Clock::now();
    while (!r.displayed && millisSince(start) < 2000) glutMainLoopEvent();
}

void ofSetWindowTitle(const std::string& title) {
    runner().title = title;
    if (runner().window != 0) glutSetWindowTitle(title.c_str());
}

int ofRunApp(ofBaseApp* app) {
    Runner& r = runner();
    if (!app) return 1;
    if (r.window == 0) {
        ofLogError("ofAppRunner") << "ofRunApp(): no window; call ofSetupOpenGL first";
        delete app;
        return 1;
    }
    r.app = app;
    r.ended = false;
    app->setup();
    notifyResize();
    if (r.exitRequested) {
        endRun();
        return r.exitStatus;
    }

    glutKeyboardFunc(onKey);
    glutKeyboardUpFunc(onKeyUp);
    glutSpecialFunc(onSpecial);
    glutSpecialUpFunc(onSpecialUp);
    glutMouseFunc(onMouse);
    glutMotionFunc(onMotion);
    glutPassiveMotionFunc(onPassiveMotion);
    r.anchor = Clock::now();
    r.framesSinceAnchor = 0;
    glutTimerFunc(0, onFrameTimer, 0);
    glutMainLoop();

    // freeglut has closed the window and its context by now.
    r.window = 0;
    ofGLInternal::setContextAlive(false);
    endRun();
    return r.exitStatus;
}

int ofGetWidth() { return runner().width; }
int ofGetHeight() { return runner().height; }

void ofSetFrameRate(int fps) {
    Runner& r = runner();
    r.frameMillis = fps > 0 ? 1000.0 / fps : 0.0;
    r.anchor = Clock::now();
    r.framesSinceAnchor = 0;
}

void ofSetVerticalSync(bool on) {
    if (!ofGLInternal::contextAlive()) return;
    if (GLXEW_MESA_swap_control) glXSwapIntervalMESA(on ? 1 : 0);
    else if (GLXEW_EXT_swap_control) glXSwapIntervalEXT(glXGetCurrentDisplay(), glXGetCurrentDrawable(), on ? 1 : 0);
}

unsigned long long ofGetElapsedTimeMillis() {
    return static_cast<unsigned long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - programStart).count());
}

int ofGetFrameNum() { return runner().frameNum; }

void ofExit(int status) {
    runner().exitStatus = status;
    runner().exitRequested = true;
}
