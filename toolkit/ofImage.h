// A picture loaded from an image file (PNG, JPEG, ... via FreeImage) into a texture and drawn
// tinted by the current colour. Must not include any GL, GLUT, OpenAL, GTK or FreeImage header.
#pragma once

#include <string>

#include "ofTexture.h"

class ofImage {
public:
    // Name via ofToDataPath; on failure logs it and holds nothing.
    bool loadImage(const std::string& filename);
    // Warns "draw(): texture is not allocated" when empty.
    void draw(float x, float y, float w, float h);
    bool isAllocated() const { return texture.isAllocated(); }
    float getWidth() const { return texture.getWidth(); }
    float getHeight() const { return texture.getHeight(); }
    ofTexture& getTexture() { return texture; }

private:
    ofTexture texture;
};
