// A GL_TEXTURE_2D RGBA texture (coordinates 0 to 1), drawn as a quad tinted by the current
// colour. Its picture is stored bottom row first, so drawing puts row 0 at the quad's bottom.
// Must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <string>

class ofTexture {
public:
    ofTexture() = default;
    ~ofTexture();
    ofTexture(const ofTexture&) = delete;
    ofTexture& operator=(const ofTexture&) = delete;
    ofTexture(ofTexture&& other) noexcept;
    ofTexture& operator=(ofTexture&& other) noexcept;

    bool isAllocated() const { return id != 0; }
    // Binds (and enables) the texture on unit 0; nothing when empty.
    void bind();
    void unbind();
    // Logs "draw(): texture is not allocated" (warning) when empty.
    void draw(float x, float y, float w, float h);
    float getWidth() const { return width; }
    float getHeight() const { return height; }

    // Toolkit use: (re)creates the texture as RGBA8 of w x h from pixels given bottom row
    // first in the GL pixel format `format` (GL_BGRA, GL_RGBA) with rowBytes per row;
    // null pixels leave it uninitialised. Returns false (and holds nothing) on a bad size.
    bool allocate(int w, int h, const unsigned char* pixels, unsigned int format, int rowBytes);
    void clear();
    unsigned int getTextureId() const { return id; }

private:
    unsigned int id = 0;
    float width = 0, height = 0;
};

// Loads an image file (name via ofToDataPath) into tex; logs failure and leaves tex empty.
bool ofLoadImage(ofTexture& tex, const std::string& path);
