// Three-float point used for note positions, sizes and camera positions.
// Pure maths: must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

class ofVec3f {
public:
    float x = 0, y = 0, z = 0;
    ofVec3f() = default;
    ofVec3f(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    void set(float x_, float y_, float z_ = 0) { x = x_; y = y_; z = z_; }
    ofVec3f operator+(const ofVec3f& o) const { return {x + o.x, y + o.y, z + o.z}; }
    ofVec3f operator-(const ofVec3f& o) const { return {x - o.x, y - o.y, z - o.z}; }
    ofVec3f operator*(float f) const { return {x * f, y * f, z * f}; }
    bool operator==(const ofVec3f& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const ofVec3f& o) const { return !(*this == o); }
};
using ofPoint = ofVec3f;
