// Perspective camera of the note view: 60 degree vertical field of view, looking from its
// position toward its target node with +y up; near and far planes follow the viewport height.
// Everything but begin(), end() and the window-sized worldToScreen is inline and free of GL,
// so display-free code can project points. Must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include "ofCameraMaths.h"
#include "ofNode.h"
#include "ofPoint.h"

class ofEasyCam {
public:
    void setPosition(const ofVec3f& p) { position = p; }
    ofVec3f getPosition() const { return position; }
    ofNode& getTarget() { return target; }
    const ofNode& getTarget() const { return target; }
    void setTarget(const ofVec3f& p) { target.setPosition(p); }

    // The flag is kept for callers; the camera never moves by itself either way.
    void disableMouseInput() { mouseInput = false; }
    void enableMouseInput() { mouseInput = true; }
    bool getMouseInputEnabled() const { return mouseInput; }

    // Loads the projection and model-view for the current viewport (the whole window).
    void begin();
    // Restores the 2D screen set-up of the current drawing target.
    void end();

    // Screen pixels (x from the left, y from the top) for the window's current size;
    // z is the NDC depth (-1 near, 1 far).
    ofVec3f worldToScreen(const ofVec3f& world) const;
    ofVec3f worldToScreen(const ofVec3f& world, float viewportW, float viewportH) const {
        return ofCameraWorldToScreen(world, position, target.getPosition(), viewportW, viewportH);
    }

private:
    ofVec3f position;
    ofNode target;
    bool mouseInput = true;
};
