// Vertex buffer of positions with optional normals and colours, drawn in one primitive mode.
// Must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include "ofColor.h"
#include "ofPoint.h"

class ofVbo {
public:
    ofVbo() = default;
    ~ofVbo();
    ofVbo(const ofVbo&) = delete;
    ofVbo& operator=(const ofVbo&) = delete;

    // usage is a GL buffer usage (OF_GL_DYNAMIC_DRAW, ...). A null pointer or a count of 0
    // or less empties that array.
    void setVertexData(const ofVec3f* verts, int total, int usage);
    void setNormalData(const ofVec3f* normals, int total, int usage);
    void setColorData(const ofFloatColor* colors, int total, int usage);
    // drawMode is an ofPrimitiveMode. Draws vertices first .. first + total - 1, cut to what
    // every present array holds; nothing when there are no vertices.
    void draw(int drawMode, int first, int total);

private:
    struct Array {
        unsigned int buffer = 0;
        int count = 0;
    };
    void upload(Array& array, const void* data, int total, int elementBytes, int usage);
    void release(Array& array);
    Array vertices, normals, colors;
};
