// The application base: virtual callbacks the run loop calls, and the last mouse position.
// Must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

class ofBaseApp {
public:
    virtual ~ofBaseApp();
    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}
    virtual void windowResized(int /*w*/, int /*h*/) {}
    virtual void keyPressed(int /*key*/) {}
    virtual void keyReleased(int /*key*/) {}
    virtual void mouseMoved(int /*x*/, int /*y*/) {}
    virtual void mouseDragged(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mousePressed(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseReleased(int /*x*/, int /*y*/, int /*button*/) {}
    // Updated by the run loop from every mouse event before the event's callback.
    int mouseX = 0, mouseY = 0;
};
