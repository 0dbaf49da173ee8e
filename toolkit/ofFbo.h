// Off-screen drawing target: an RGBA8 GL_TEXTURE_2D colour buffer of its own size. Between
// begin() and end() drawing goes into it with the 2D pixel set-up (origin top-left, y down);
// drawn back, its top-left appears at the top-left. Must not include any GL, GLUT, OpenAL or
// GTK header.
#pragma once

#include <vector>

#include "ofTexture.h"

constexpr int OF_GL_RGBA = 0x1908;
constexpr int OF_GL_DYNAMIC_DRAW = 0x88E8;

class ofFbo {
public:
    ofFbo() = default;
    ~ofFbo();
    ofFbo(const ofFbo&) = delete;
    ofFbo& operator=(const ofFbo&) = delete;

    // Multisampling is not provided: numSamples is accepted and ignored. A size without
    // area is logged and leaves the buffer unallocated.
    void allocate(int width, int height, int internalformat = OF_GL_RGBA, int numSamples = 0);
    void begin();
    void end();
    // Tinted by the current colour; warns when unallocated.
    void draw(float x, float y);
    void draw(float x, float y, float w, float h);
    float getWidth() const { return texture.getWidth(); }
    float getHeight() const { return texture.getHeight(); }
    bool isAllocated() const { return framebuffer != 0; }
    // Test aid: the colour buffer's pixels, rows top-down, RGBA bytes.
    std::vector<unsigned char> readPixelsRGBA() const;

private:
    void release();
    unsigned int framebuffer = 0;
    bool active = false;
    ofTexture texture;
};
