// Filled circles and strings of one font, queued in drawing order and drawn together as one
// list of triangles with the font's glyph texture bound: the same pixels as ofCircle (filled)
// and drawString called one after the other while blending is off, for one draw call instead
// of one or two per item. With blending on, a circle that is not opaque, or the font not
// loaded, draw() makes those calls one after the other instead.
// Must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <string>
#include <vector>

#include "ofColor.h"
#include "ofTrueTypeFont.h"

class ofShapeTextBatch {
public:
    explicit ofShapeTextBatch(ofTrueTypeFont& textFont) : font(textFont) {}
    void addCircle(float x, float y, float radius, const ofColor& color);
    void addString(const std::string& s, float x, float y, const ofColor& color);
    // Draws what was added, in order, and empties the batch. Leaves the current colour as the
    // last item's and shapes filled when a circle was drawn.
    void draw();
    // The same with one ofCircle or drawString call per item.
    void drawOneByOne();

private:
    struct Item {
        bool circle;
        float x, y, radius;
        std::string text;
        ofColor color;
    };
    struct Vertex {
        float x, y, s, t;
        unsigned char rgba[4];
    };
    void appendTriangles(std::vector<Vertex>& out) const;

    ofTrueTypeFont& font;
    std::vector<Item> items;
};
