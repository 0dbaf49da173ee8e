// Bookkeeping shared by the toolkit's GL sources: context life, drawing targets, colour.
// Toolkit-internal (app code uses ofGraphics.h); must not include any GL, GLUT, OpenAL or
// GTK header.
#pragma once

#include <vector>

namespace ofGLInternal {

// True between the window's creation and its destruction; GL objects released after the
// context is gone (file-level objects at program exit) skip their GL calls.
bool contextAlive();
void setContextAlive(bool alive);

// The window's current size, kept by the window back end.
void setWindowSize(int w, int h);

// Renderer defaults right after the context is made: alpha blending on, filled shapes,
// white colour, line width 1.
void applyDefaultState();

// Viewport and 2D pixel set-up (origin top-left, y down) for a target of w x h.
void setupScreen(int w, int h);

// Drawing targets: the window at the bottom, frame buffers pushed on top.
void pushTarget(unsigned int framebuffer, int w, int h);
void popTarget();
int targetWidth();
int targetHeight();
unsigned int targetFramebuffer();

// The polygon a circle is drawn as: circleSegments corners around (x, y), into xy as x, y
// pairs.
constexpr int circleSegments = 64;
void circleCorners(float x, float y, float radius, float* xy);

// Re-applies the toolkit's current colour (after vertex colour arrays left GL's undefined).
void applyCurrentColor();

// Pixels of the bound read framebuffer, rectangle given GL-style (bottom row), returned
// rows top-down as RGBA bytes.
std::vector<unsigned char> readPixelsTopDown(int x, int bottom, int w, int h);

// The clear colour of the start of every frame, 0-255 per channel.
void clearToBackground();

}  // namespace ofGLInternal
