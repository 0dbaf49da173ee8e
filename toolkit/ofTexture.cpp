// GL_TEXTURE_2D textures: upload, binding and tinted quads.
#include "ofTexture.h"

#include <GL/glew.h>

#include <utility>

#include "ofGLInternal.h"
#include "ofLog.h"

// The GL name is released through clear, which only forgets it, with no GL call, once the context
// is gone.
ofTexture::~ofTexture() { clear(); }

// Takes the name and size and leaves other with id 0, so other's destructor deletes nothing.
ofTexture::ofTexture(ofTexture&& other) noexcept
    : id(std::exchange(other.id, 0u)), width(std::exchange(other.width, 0.f)),
      height(std::exchange(other.height, 0.f)) {}

ofTexture& ofTexture::operator=(ofTexture&& other) noexcept {
    // Without this guard, clear would delete the very name about to be taken.
    if (this != &other) {
        clear();
        id = std::exchange(other.id, 0u);
        width = std::exchange(other.width, 0.f);
        height = std::exchange(other.height, 0.f);
    }
    return *this;
}

void ofTexture::clear() {
    // Without a live context the name is forgotten rather than deleted; either way the texture
    // ends empty and isAllocated turns false.
    if (id != 0 && ofGLInternal::contextAlive()) {
        const GLuint name = id;
        glDeleteTextures(1, &name);
    }
    id = 0;
    width = height = 0;
}

bool ofTexture::allocate(int w, int h, const unsigned char* pixels, unsigned int format, int rowBytes) {
    // Clearing before the checks means a refused size or a dead context leaves nothing held.
    clear();
    if (w <= 0 || h <= 0 || !ofGLInternal::contextAlive()) return false;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const int bytesPerPixel = 4;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL_UNPACK_ROW_LENGTH counts pixels, so rowBytes is divided by four: 2048 bytes per row gives
    // 512. A value of 0 means rows are packed at width w, and alignment 1 accepts any stride.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pixels && rowBytes > 0 ? rowBytes / bytesPerPixel : 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    // Reset so later uploads elsewhere are not read with this stride.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    id = name;
    width = static_cast<float>(w);
    height = static_cast<float>(h);
    return true;
}

void ofTexture::bind() {
    if (id == 0 || !ofGLInternal::contextAlive()) return;
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, id);
    // GL_MODULATE multiplies each texel by the current colour; this is what tints the quad.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void ofTexture::unbind() {
    if (id == 0 || !ofGLInternal::contextAlive()) return;
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void ofTexture::draw(float x, float y, float w, float h) {
    if (id == 0) {
        ofLogWarning("ofTexture") << "draw(): texture is not allocated";
        return;
    }
    if (!ofGLInternal::contextAlive()) return;
    bind();
    // Row 0 of the picture is its bottom: the quad's top edge takes t = 1.
    glBegin(GL_TRIANGLE_FAN);
    glTexCoord2f(0, 1); glVertex2f(x, y);
    glTexCoord2f(1, 1); glVertex2f(x + w, y);
    glTexCoord2f(1, 0); glVertex2f(x + w, y + h);
    glTexCoord2f(0, 0); glVertex2f(x, y + h);
    glEnd();
    unbind();
}
