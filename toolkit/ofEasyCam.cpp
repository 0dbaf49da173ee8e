// The camera's GL set-up: projection and model-view from the shared camera maths.
#include "ofEasyCam.h"

#include <GL/glew.h>

#include "ofAppRunner.h"
#include "ofGLInternal.h"

// Sizes come from the current drawing target, so inside an ofFbo the frustum and viewport fit the
// frame buffer rather than the window.
void ofEasyCam::begin() {
    const int w = ofGLInternal::targetWidth(), h = ofGLInternal::targetHeight();
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(ofCameraProjectionMatrix(w, h).m);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(ofCameraViewMatrix(position, target.getPosition()).m);
}

void ofEasyCam::end() { ofGLInternal::setupScreen(ofGLInternal::targetWidth(), ofGLInternal::targetHeight()); }

// Uses the window's size even while a frame buffer is the target, so it matches begin() only when
// drawing to the window.
ofVec3f ofEasyCam::worldToScreen(const ofVec3f& world) const {
    return worldToScreen(world, static_cast<float>(ofGetWidth()), static_cast<float>(ofGetHeight()));
}
