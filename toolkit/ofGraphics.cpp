// Global drawing state, drawing targets and 2D primitives on fixed-function OpenGL.
#include "ofGraphics.h"

#include <GL/glew.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "ofAppRunner.h"
#include "ofGLInternal.h"

namespace {

// One drawing target: a frame buffer name and the size its 2D set-up uses.
struct Target {
    unsigned int framebuffer;
    int width, height;
};

// The window is not in targets, so an empty stack means framebuffer 0 at windowW x windowH.
struct DrawingState {
    ofColor color{255, 255, 255, 255};
    ofColor background{0, 0, 0, 255};
    bool fill = true;
    bool smoothing = false;
    bool arbTex = true;
    bool contextAlive = false;
    int windowW = 0, windowH = 0;
    std::vector<Target> targets;  // frame buffers above the window
};

// A function-local static is built on first use, so the state exists for calls made before the
// window opens or from other file-level objects.
DrawingState& state() {
    static DrawingState s;
    return s;
}

using ofGLInternal::circleSegments;

// Lines and outlines: smoothed with alpha blending for this primitive alone when smoothing is on.
void drawOutline(GLenum mode, const float* xy, int count) {
    // Without a context the primitive is skipped entirely.
    if (!ofGLInternal::contextAlive()) return;
    const bool smooth = state().smoothing;
    if (smooth) {
        // Saving the enable and colour-buffer bits lets glPopAttrib restore blending, its equation
        // and function, and line smoothing as they stood before this primitive.
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glBegin(mode);
    for (int i = 0; i < count; ++i) glVertex2f(xy[2 * i], xy[2 * i + 1]);
    glEnd();
    if (smooth) glPopAttrib();
}

// Fills draw with whatever blend state is in force; smoothing never touches them.
void drawFilled(GLenum mode, const float* xy, int count) {
    if (!ofGLInternal::contextAlive()) return;
    glBegin(mode);
    for (int i = 0; i < count; ++i) glVertex2f(xy[2 * i], xy[2 * i + 1]);
    glEnd();
}

}  // namespace

namespace ofGLInternal {

bool contextAlive() { return state().contextAlive; }
void setContextAlive(bool alive) { state().contextAlive = alive; }

// Kept for targetWidth and targetHeight when no frame buffer is pushed.
void setWindowSize(int w, int h) {
    state().windowW = w;
    state().windowH = h;
}

void applyDefaultState() {
    glDisable(GL_DEPTH_TEST);
    // Byte alignment for uploads and reads, so rows are taken and given tightly packed whatever
    // their width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    ofEnableAlphaBlending();
    ofFill();
    ofSetLineWidth(1);
    ofSetColor(255, 255, 255, 255);
}

void setupScreen(int w, int h) {
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is h and top is 0, so y grows downward from the top-left; a zero or negative size
    // becomes 1 so the projection stays finite. With the identity model-view, z from -1000 to 1000
    // stays inside the clip volume.
    glOrtho(0, w > 0 ? w : 1, h > 0 ? h : 1, 0, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void pushTarget(unsigned int framebuffer, int w, int h) {
    // The entry is pushed even without a context, so the stack stays paired with later popTarget
    // calls.
    state().targets.push_back({framebuffer, w, h});
    if (!ofGLInternal::contextAlive()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    setupScreen(w, h);
}

void popTarget() {
    // Popping an empty stack leaves it empty; framebuffer 0 at the window's size is then bound.
    if (!state().targets.empty()) state().targets.pop_back();
    if (!ofGLInternal::contextAlive()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer());
    setupScreen(targetWidth(), targetHeight());
}

int targetWidth() { return state().targets.empty() ? state().windowW : state().targets.back().width; }
int targetHeight() { return state().targets.empty() ? state().windowH : state().targets.back().height; }
unsigned int targetFramebuffer() { return state().targets.empty() ? 0u : state().targets.back().framebuffer; }

void applyCurrentColor() {
    const ofColor& c = state().color;
    glColor4ub(c.r, c.g, c.b, c.a);
}

// GL returns the bottom row first; the copy reverses row order. For h = 3, output row 0 is read
// row 2 and output row 2 is read row 0.
std::vector<unsigned char> readPixelsTopDown(int x, int bottom, int w, int h) {
    if (w <= 0 || h <= 0) return {};
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    std::vector<unsigned char> bottomUp(rowBytes * static_cast<std::size_t>(h));
    glReadPixels(x, bottom, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    for (std::size_t row = 0; row < static_cast<std::size_t>(h); ++row)
        std::copy_n(bottomUp.data() + rowBytes * (static_cast<std::size_t>(h) - 1 - row), rowBytes,
                    topDown.data() + rowBytes * row);
    return topDown;
}

void clearToBackground() {
    const ofColor& c = state().background;
    // Background channels are 0-255 and GL takes 0-1, so 255 becomes 1.0.
    glClearColor(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace ofGLInternal

void ofBackground(int r, int g, int b, int a) { state().background = ofColor(r, g, b, a); }

void ofSetColor(int r, int g, int b, int a) { ofSetColor(ofColor(r, g, b, a)); }

// The colour is stored and sent to GL at once, so it applies to the next thing drawn.
void ofSetColor(const ofColor& c) {
    state().color = c;
    ofGLInternal::applyCurrentColor();
}

void ofFill() { state().fill = true; }
void ofNoFill() { state().fill = false; }
bool ofGetFill() { return state().fill; }

void ofSetLineWidth(float w) {
    // A zero or negative width is ignored and the previous width stays.
    if (w > 0) glLineWidth(w);
}

void ofEnableAlphaBlending() { ofEnableBlendMode(OF_BLENDMODE_ALPHA); }
void ofDisableAlphaBlending() { glDisable(GL_BLEND); }

void ofEnableBlendMode(ofBlendMode mode) {
    // Without a context nothing changes; a mode not listed below also changes nothing.
    if (!ofGLInternal::contextAlive()) return;
    switch (mode) {
        case OF_BLENDMODE_ALPHA:
            glEnable(GL_BLEND);
            glBlendEquation(GL_FUNC_ADD);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        // Source scaled by its alpha is added to what is there, so overlapping draws brighten.
        case OF_BLENDMODE_ADD:
            glEnable(GL_BLEND);
            glBlendEquation(GL_FUNC_ADD);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case OF_BLENDMODE_DISABLED:
            glDisable(GL_BLEND);
            break;
    }
}

void ofDisableBlendMode() { glDisable(GL_BLEND); }

void ofEnableSmoothing() { state().smoothing = true; }
void ofDisableSmoothing() { state().smoothing = false; }
void ofEnableAntiAliasing() { glEnable(GL_MULTISAMPLE); }

void ofClear(float r, float g, float b, float a) {
    // Channels are 0-255 as in ofBackground; for example 128 becomes about 0.502.
    glClearColor(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ofRect(float x, float y, float w, float h) {
    // Corners go top-left, top-right, bottom-right, bottom-left, so the fan and the loop take the
    // same path around the rectangle.
    const float xy[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    if (state().fill) drawFilled(GL_TRIANGLE_FAN, xy, 4);
    else drawOutline(GL_LINE_LOOP, xy, 4);
}

void ofRect(const ofRectangle& r) { ofRect(r.x, r.y, r.width, r.height); }

void ofLine(float x1, float y1, float x2, float y2) {
    const float xy[4] = {x1, y1, x2, y2};
    drawOutline(GL_LINES, xy, 2);
}

void ofGLInternal::circleCorners(float x, float y, float radius, float* xy) {
    // The unit-circle points are computed once, on the first call; later calls only scale and
    // offset them. xy must hold 2 * circleSegments floats.
    static const std::vector<float> unit = [] {
        std::vector<float> u(2 * circleSegments);
        for (int i = 0; i < circleSegments; ++i) {
            const double a = 2 * 3.14159265358979323846 * i / circleSegments;
            u[static_cast<std::size_t>(2 * i)] = static_cast<float>(std::cos(a));
            u[static_cast<std::size_t>(2 * i + 1)] = static_cast<float>(std::sin(a));
        }
        return u;
    }();
    for (std::size_t i = 0; i < unit.size(); i += 2) {
        xy[i] = x + radius * unit[i];
        xy[i + 1] = y + radius * unit[i + 1];
    }
}

void ofCircle(float x, float y, float radius) {
    float xy[2 * circleSegments];
    ofGLInternal::circleCorners(x, y, radius, xy);
    // The fan starts at the first corner (angle 0, at x + radius), which covers the convex
    // polygon.
    if (state().fill) drawFilled(GL_TRIANGLE_FAN, xy, circleSegments);
    else drawOutline(GL_LINE_LOOP, xy, circleSegments);
}

// Only the flag changes; texture creation is unaffected.
void ofDisableArbTex() { state().arbTex = false; }
void ofEnableArbTex() { state().arbTex = true; }
bool ofGetUsingArbTex() { return state().arbTex; }

void ofSetDepthWrite(bool on) { glDepthMask(on ? GL_TRUE : GL_FALSE); }

void ofEnablePointSprites() {
    if (!ofGLInternal::contextAlive()) return;
    glEnable(GL_POINT_SPRITE);
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
}

void ofDisablePointSprites() {
    if (!ofGLInternal::contextAlive()) return;
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_FALSE);
    glDisable(GL_POINT_SPRITE);
}

void ofEnableProgramPointSize() { glEnable(GL_VERTEX_PROGRAM_POINT_SIZE); }

std::vector<unsigned char> ofReadScreenPixelsRGBA(int x, int y, int w, int h) {
    // Converts a top-left y to GL's bottom row: with a target 100 high, y = 10 and h = 20 give
    // bottom 70. The sum is made in long long, and a value outside int yields an empty result.
    const long long bottom = static_cast<long long>(ofGLInternal::targetHeight()) - y - h;
    if (bottom < INT_MIN || bottom > INT_MAX) return {};
    return ofGLInternal::readPixelsTopDown(x, static_cast<int>(bottom), w, h);
}
