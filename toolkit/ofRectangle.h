// Axis-aligned rectangle (x, y, width, height) in pixels.
// Pure maths: must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

class ofRectangle {
public:
    float x = 0, y = 0, width = 0, height = 0;
    ofRectangle() = default;
    ofRectangle(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    void set(float x_, float y_, float w_, float h_) { x = x_; y = y_; width = w_; height = h_; }
    // Strictly inside: a point on an edge is outside.
    bool inside(float px, float py) const {
        return px > x && px < x + width && py > y && py < y + height;
    }
    float getX() const { return x; }
    float getY() const { return y; }
    float getWidth() const { return width; }
    float getHeight() const { return height; }
};
