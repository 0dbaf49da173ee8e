// Drawing of ofMesh from client-side vertex, normal and colour arrays, and the primitive-mode
// mapping shared with ofVbo.
#include <GL/glew.h>

#include "ofGLInternal.h"
#include "ofGLPrimitive.h"
#include "ofMesh.h"

int ofGLInternal::glPrimitiveMode(int mode) {
    switch (mode) {
        case OF_PRIMITIVE_TRIANGLES: return GL_TRIANGLES;
        case OF_PRIMITIVE_LINES: return GL_LINES;
        case OF_PRIMITIVE_LINE_STRIP: return GL_LINE_STRIP;
        case OF_PRIMITIVE_POINTS: return GL_POINTS;
        default: return -1;
    }
}

// Colours and normals are used only when there is one for every vertex; otherwise the
// vertices take the current colour and normal.
void ofMesh::draw() const {
    if (vertices.empty() || !ofGLInternal::contextAlive()) return;
    const int glMode = ofGLInternal::glPrimitiveMode(mode);
    if (glMode < 0) return;
    const bool withColors = colors.size() >= vertices.size();
    const bool withNormals = normals.size() >= vertices.size();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices.data());
    if (withNormals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, normals.data());
    }
    if (withColors) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, colors.data());
    }
    glDrawArrays(static_cast<GLenum>(glMode), 0, static_cast<GLsizei>(vertices.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    if (withColors) ofGLInternal::applyCurrentColor();
}
