// Circles and strings drawn as one textured triangle list.
#include "ofShapeTextBatch.h"

#include <GL/glew.h>

#include "ofGLInternal.h"
#include "ofGraphics.h"

void ofShapeTextBatch::addCircle(float x, float y, float radius, const ofColor& color) {
    items.push_back({true, x, y, radius, std::string(), color});
}

void ofShapeTextBatch::addString(const std::string& s, float x, float y, const ofColor& color) {
    items.push_back({false, x, y, 0, s, color});
}

void ofShapeTextBatch::drawOneByOne() {
    for (const Item& item : items) {
        ofSetColor(item.color);
        if (item.circle) {
            ofFill();
            ofCircle(item.x, item.y, item.radius);
        } else {
            font.drawString(item.text, item.x, item.y);
        }
    }
    items.clear();
}

// A circle is the fan of triangles that GL_TRIANGLE_FAN makes of its corners, a glyph the two
// triangles GL_QUADS makes of its quad; circles sample the atlas's opaque block, so tinting
// leaves their colour as it is.
void ofShapeTextBatch::appendTriangles(std::vector<Vertex>& out) const {
    float xy[2 * ofGLInternal::circleSegments];
    std::vector<ofTrueTypeFont::GlyphQuad> quads;
    for (const Item& item : items) {
        const unsigned char c[4] = {item.color.r, item.color.g, item.color.b, item.color.a};
        auto put = [&](float x, float y, float s, float t) {
            out.push_back({x, y, s, t, {c[0], c[1], c[2], c[3]}});
        };
        if (item.circle) {
            ofGLInternal::circleCorners(item.x, item.y, item.radius, xy);
            for (int i = 1; i + 1 < ofGLInternal::circleSegments; ++i) {
                put(xy[0], xy[1], font.solidS, font.solidT);
                put(xy[2 * i], xy[2 * i + 1], font.solidS, font.solidT);
                put(xy[2 * i + 2], xy[2 * i + 3], font.solidS, font.solidT);
            }
            continue;
        }
        quads.clear();
        font.appendGlyphQuads(item.text, item.x, item.y, quads);
        for (const ofTrueTypeFont::GlyphQuad& q : quads) {
            put(q.left, q.top, q.s0, q.t0);
            put(q.right, q.top, q.s1, q.t0);
            put(q.right, q.bottom, q.s1, q.t1);
            put(q.left, q.top, q.s0, q.t0);
            put(q.right, q.bottom, q.s1, q.t1);
            put(q.left, q.bottom, q.s0, q.t1);
        }
    }
}

void ofShapeTextBatch::draw() {
    if (items.empty() || !ofGLInternal::contextAlive()) {
        items.clear();
        return;
    }
    // One draw blends everything as drawString blends its glyphs, which leaves an opaque circle
    // exactly as drawing it with blending off; anything else is drawn item by item.
    bool opaqueCircles = true;
    for (const Item& item : items) opaqueCircles = opaqueCircles && (!item.circle || item.color.a == 255);
    if (!font.loaded || !opaqueCircles || glIsEnabled(GL_BLEND) == GL_TRUE) {
        drawOneByOne();
        return;
    }
    std::vector<Vertex> vertices;
    appendTriangles(vertices);
    bool anyCircle = false;
    for (const Item& item : items) anyCircle = anyCircle || item.circle;
    const ofColor last = items.back().color;
    items.clear();
    if (vertices.empty()) {
        ofSetColor(last);
        return;
    }

    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    font.atlas.bind();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    const GLsizei stride = sizeof(Vertex);
    glVertexPointer(2, GL_FLOAT, stride, &vertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, stride, &vertices[0].s);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, vertices[0].rgba);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    font.atlas.unbind();
    glPopAttrib();
    if (anyCircle) ofFill();
    ofSetColor(last);
}
