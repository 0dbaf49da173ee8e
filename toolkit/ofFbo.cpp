// Frame buffer objects with a texture colour attachment.
#include "ofFbo.h"

#include <GL/glew.h>

#include "ofGLInternal.h"
#include "ofLog.h"

ofFbo::~ofFbo() { release(); }

// Ending first pops this buffer off the target stack, so the target below it is bound again before
// the name is deleted.
void ofFbo::release() {
    if (active) end();
    // Once the context is gone only the name is forgotten; no GL call is made.
    if (framebuffer != 0 && ofGLInternal::contextAlive()) {
        const GLuint name = framebuffer;
        glDeleteFramebuffers(1, &name);
    }
    framebuffer = 0;
    texture.clear();
}

// Releasing first means every failure path below leaves the buffer unallocated, and isAllocated()
// reports false.
void ofFbo::allocate(int width, int height, int internalformat, int /*numSamples*/) {
    release();
    if (width <= 0 || height <= 0) {
        ofLogError("ofFbo") << "allocate(): invalid size " << width << " x " << height;
        return;
    }
    if (!texture.allocate(width, height, nullptr, GL_RGBA, 0)) {
        ofLogError("ofFbo") << "allocate(): no GL context";
        return;
    }
    if (internalformat != OF_GL_RGBA)
        ofLogWarning("ofFbo") << "allocate(): only GL_RGBA colour buffers are made; format " << internalformat
                              << " ignored";
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    glBindFramebuffer(GL_FRAMEBUFFER, name);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.getTextureId(), 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Rebinds the current target's buffer rather than 0, so allocating between another buffer's
    // begin() and end() keeps drawing going into that buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, ofGLInternal::targetFramebuffer());
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ofLogError("ofFbo") << "allocate(): frame buffer incomplete (status 0x" << std::hex << status << ")";
        glDeleteFramebuffers(1, &name);
        texture.clear();
        return;
    }
    framebuffer = name;
}

void ofFbo::begin() {
    if (framebuffer == 0) {
        ofLogWarning("ofFbo") << "begin(): frame buffer is not allocated";
        return;
    }
    // A second begin() without end() is ignored, so each buffer has at most one entry on the
    // target stack.
    if (active) return;
    active = true;
    ofGLInternal::pushTarget(framebuffer, static_cast<int>(getWidth()), static_cast<int>(getHeight()));
}

void ofFbo::end() {
    // Without a matching begin() nothing is popped, so another buffer's target entry is not
    // removed.
    if (!active) return;
    active = false;
    ofGLInternal::popTarget();
}

void ofFbo::draw(float x, float y) { draw(x, y, getWidth(), getHeight()); }

void ofFbo::draw(float x, float y, float w, float h) { texture.draw(x, y, w, h); }

std::vector<unsigned char> ofFbo::readPixelsRGBA() const {
    if (framebuffer == 0 || !ofGLInternal::contextAlive()) return {};
    // Reads from this buffer whatever target is current, then binds the current target again.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    std::vector<unsigned char> pixels =
        ofGLInternal::readPixelsTopDown(0, 0, static_cast<int>(getWidth()), static_cast<int>(getHeight()));
    glBindFramebuffer(GL_FRAMEBUFFER, ofGLInternal::targetFramebuffer());
    return pixels;
}
