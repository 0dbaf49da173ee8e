// Byte colours (0-255 per channel) and float colours (0-1 per channel).
// Pure data: must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

struct ofColor {
    unsigned char r = 255, g = 255, b = 255, a = 255;
    ofColor() = default;
    ofColor(int r_, int g_, int b_, int a_ = 255)
        : r(static_cast<unsigned char>(r_)), g(static_cast<unsigned char>(g_)),
          b(static_cast<unsigned char>(b_)), a(static_cast<unsigned char>(a_)) {}
    bool operator==(const ofColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const ofColor& o) const { return !(*this == o); }
};

struct ofFloatColor {
    float r = 1, g = 1, b = 1, a = 1;
    ofFloatColor() = default;
    ofFloatColor(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel of the byte colour divided by 255.
    ofFloatColor(const ofColor& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    bool operator==(const ofFloatColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
