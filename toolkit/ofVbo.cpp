// Vertex buffer objects drawn through the fixed-function vertex, normal and colour arrays.
#include "ofVbo.h"

#include <GL/glew.h>

#include <algorithm>

#include "ofGLInternal.h"
#include "ofGLPrimitive.h"
#include "ofLog.h"

// glVertexPointer, glNormalPointer and glColorPointer are given a stride of 0 in draw, which means
// tightly packed arrays, so these types must have no padding.
static_assert(sizeof(ofVec3f) == 3 * sizeof(float), "ofVec3f must be three packed floats");
static_assert(sizeof(ofFloatColor) == 4 * sizeof(float), "ofFloatColor must be four packed floats");

ofVbo::~ofVbo() {
    release(vertices);
    release(normals);
    release(colors);
}

// Deletes the GL buffer only while a context exists; otherwise the name is just forgotten.
// Resetting count to 0 makes draw treat the array as absent.
void ofVbo::release(Array& array) {
    if (array.buffer != 0 && ofGLInternal::contextAlive()) {
        const GLuint name = array.buffer;
        glDeleteBuffers(1, &name);
    }
    array = Array();
}

// An existing buffer name is reused and glBufferData reallocates it. For example, 100 ofVec3f
// become 1200 bytes. An invalid input or no context empties the array instead.
void ofVbo::upload(Array& array, const void* data, int total, int elementBytes, int usage) {
    if (!data || total <= 0 || !ofGLInternal::contextAlive()) {
        release(array);
        return;
    }
    if (array.buffer == 0) {
        GLuint name = 0;
        glGenBuffers(1, &name);
        array.buffer = name;
    }
    glBindBuffer(GL_ARRAY_BUFFER, array.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total) * elementBytes, data, static_cast<GLenum>(usage));
    // Unbinding keeps later client-memory array calls from being read as offsets into this buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    array.count = total;
}

void ofVbo::setVertexData(const ofVec3f* verts, int total, int usage) {
    upload(vertices, verts, total, sizeof(ofVec3f), usage);
}

void ofVbo::setNormalData(const ofVec3f* data, int total, int usage) {
    upload(normals, data, total, sizeof(ofVec3f), usage);
}

void ofVbo::setColorData(const ofFloatColor* data, int total, int usage) {
    upload(colors, data, total, sizeof(ofFloatColor), usage);
}

void ofVbo::draw(int drawMode, int first, int total) {
    if (vertices.count == 0 || first < 0 || total <= 0 || !ofGLInternal::contextAlive()) return;
    const int glMode = ofGLInternal::glPrimitiveMode(drawMode);
    if (glMode < 0) {
        ofLogError("ofVbo") << "draw(): unknown primitive mode " << drawMode;
        return;
    }
    // The draw is cut to the shortest present array. For example, with 10 vertices, 6 colours,
    // first 2 and total 8, available is 6 and count is 4.
    int available = vertices.count;
    if (normals.count > 0) available = std::min(available, normals.count);
    if (colors.count > 0) available = std::min(available, colors.count);
    if (first >= available) return;
    const int count = std::min(total, available - first);

    glBindBuffer(GL_ARRAY_BUFFER, vertices.buffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    if (normals.count > 0) {
        glBindBuffer(GL_ARRAY_BUFFER, normals.buffer);
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, nullptr);
    }
    if (colors.count > 0) {
        glBindBuffer(GL_ARRAY_BUFFER, colors.buffer);
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, nullptr);
    }
    glDrawArrays(static_cast<GLenum>(glMode), first, count);
    // All three arrays are disabled, even ones never enabled, so no client state is left on for
    // later drawing.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Drawing with a colour array can leave GL's current colour changed, so the toolkit's current
    // colour is set again.
    if (colors.count > 0) ofGLInternal::applyCurrentColor();
}
