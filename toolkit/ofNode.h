// A positioned node: the camera's target.
// Pure data: must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include "ofPoint.h"

class ofNode {
public:
    void setPosition(const ofVec3f& p) { position = p; }
    const ofVec3f& getPosition() const { return position; }

private:
    ofVec3f position;
};
