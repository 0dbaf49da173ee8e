// Window set-up and the run loop: opens the GLUT window with its GL context, runs the
// application's callbacks at a steady frame rate and ends the run on Esc or window close.
// Must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <string>

class ofAppGlutWindow;
class ofBaseApp;

enum ofWindowMode { OF_WINDOW = 0, OF_FULLSCREEN = 1 };

// Key codes: printable keys are their character codes; special keys (arrows, function
// keys, ...) arrive as OF_KEY_MODIFIER + GLUT's key number.
constexpr int OF_KEY_ESC = 27;
constexpr int OF_KEY_MODIFIER = 0x100;

// Opens the window (double-buffered RGBA with depth, at (0, 0), w x h) with its GL context
// and the renderer's defaults. Without a display it prints one message to standard error
// and exits with status 1. The window is shown and usable for drawing on return, so tests
// may draw and read pixels without running the loop. It also sets the process's heap to keep
// freed memory for reuse (software GL and large loads depend on it).
void ofSetupOpenGL(ofAppGlutWindow* window, int w, int h, int screenMode);
void ofSetWindowTitle(const std::string& title);

// Takes ownership of app: setup(), windowResized(w, h) once, then update() and draw() every
// frame plus the input callbacks. Esc (after keyPressed(27)), ofExit() and closing the window
// end the run: app->exit(), ofSoundShutdown(), delete app. Returns the ofExit status (0).
int ofRunApp(ofBaseApp* app);

int ofGetWidth();
int ofGetHeight();
// Frames per second the loop keeps with a deadline timer; 0 or less: as fast as possible.
void ofSetFrameRate(int fps);
void ofSetVerticalSync(bool on);
// Clear colour used at the start of every frame.
void ofBackground(int r, int g, int b, int a = 255);
unsigned long long ofGetElapsedTimeMillis();
int ofGetFrameNum();
void ofExit(int status = 0);
