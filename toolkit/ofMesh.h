// A list of vertices with parallel colours and normals, drawn in one primitive mode.
// The data is plain; only draw() touches GL (defined in ofMeshDraw.cpp).
// This header must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <cstddef>
#include <vector>

#include "ofColor.h"
#include "ofPoint.h"

enum ofPrimitiveMode {
    OF_PRIMITIVE_TRIANGLES,
    OF_PRIMITIVE_LINES,
    OF_PRIMITIVE_LINE_STRIP,
    OF_PRIMITIVE_POINTS,
};

class ofMesh {
public:
    void clear() {
        vertices.clear();
        colors.clear();
        normals.clear();
    }
    void setMode(ofPrimitiveMode m) { mode = m; }
    ofPrimitiveMode getMode() const { return mode; }
    void addVertex(const ofVec3f& v) { vertices.push_back(v); }
    void addColor(const ofFloatColor& c) { colors.push_back(c); }
    void addNormal(const ofVec3f& n) { normals.push_back(n); }
    std::size_t getNumVertices() const { return vertices.size(); }
    std::size_t getNumColors() const { return colors.size(); }
    std::size_t getNumNormals() const { return normals.size(); }
    const ofVec3f& getVertex(std::size_t i) const { return vertices[i]; }
    const std::vector<ofVec3f>& getVertices() const { return vertices; }
    const std::vector<ofFloatColor>& getColors() const { return colors; }
    const std::vector<ofVec3f>& getNormals() const { return normals; }
    // Draws the vertices with their colours and normals in the mesh's mode.
    void draw() const;

private:
    ofPrimitiveMode mode = OF_PRIMITIVE_TRIANGLES;
    std::vector<ofVec3f> vertices;
    std::vector<ofFloatColor> colors;
    std::vector<ofVec3f> normals;
};
