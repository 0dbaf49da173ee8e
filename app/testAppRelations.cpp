// Occurrence relations and the painting of the occurrence graph into its frame buffer.
#include "occurrenceGraph.h"
#include "occurrenceGraphPainting.h"
#include "occurrenceRelations.h"
#include "ofGraphics.h"
#include "ofShapeTextBatch.h"
#include "testApp.h"

void testApp::computeRelationships() {
    computeOccurrenceTimes(notes, patterns);
    orderOccurrencesAndPatterns(patterns);
    if (!patterns.empty()) ofDisableBlendMode();
    numberAndLayoutOccurrences(patterns, pieceDuration);
    paintOccurrenceGraphStart();
    computeContainers(patterns);
    computeImmediateContainers(patterns);
    paintOccurrenceGraphEnd();
}

bool testApp::isContainedIn(Occurrence* a, Occurrence* b) {
    return ::isContainedIn(*a, *b);
}

void testApp::findImmediateContainers(Occurrence* o) {
    ::findImmediateContainers(patterns, *o);
}

void testApp::paintOccurrenceGraphStart() {
    graphFbo.begin();
    ofClear(0, 0, 0, 0);
    ofSetLineWidth(2);
}

namespace {

// How far beyond its own extent a drawn item may still change pixels: rounding at the edges of
// circles and glyph quads, and the width and smoothing of the lines.
constexpr float itemMargin = 2;
constexpr float lineMargin = 4;

}  // namespace

void paintOccurrenceGraphItems(const PatternList& rows, ofTrueTypeFont& font, float width, float height,
                               HiddenGraphParts hidden) {
    const bool paintAll = hidden == HiddenGraphParts::paint;
    ofSetColor(255, 105, 105, 255);
    for (const GraphLine& line : occurrenceGraphLines(rows)) {
        if (paintAll || lineCanShow(line, lineMargin, width, height)) ofLine(line.x1, line.y1, line.x2, line.y2);
    }
    // A label's baseline starts s pixels left of and s/2 below its circle's centre.
    const int s = font.getSize();
    const ofColor circleColour(255, 255, 255, 255), labelColour(0, 0, 0, 255);
    ofShapeTextBatch batch(font);
    bool anyOccurrence = false;
    for (const auto& pattern : rows) {
        if (!pattern->visible) continue;
        for (const Occurrence* o : pattern->occurrences) {
            anyOccurrence = true;
            const float x = o->graphX, y = o->graphY, r = o->radius;
            const float labelX = x - s, labelY = y + s * 0.5f;
            const ofRectangle box = font.getStringBoundingBox(o->label, labelX, labelY);
            if (paintAll || boxCanShow(x - r, y - r, x + r, y + r, itemMargin, width, height))
                batch.addCircle(x, y, r, circleColour);
            if (paintAll || boxCanShow(box.x, box.y, box.x + box.width, box.y + box.height, itemMargin, width, height))
                batch.addString(o->label, labelX, labelY, labelColour);
        }
    }
    if (paintAll) batch.drawOneByOne();
    else batch.draw();
    // The last occurrence leaves the colour and the fill as drawing all of it would.
    if (anyOccurrence) {
        ofNoFill();
        ofSetColor(labelColour);
    }
}

void testApp::paintOccurrenceGraphEnd() {
    paintOccurrenceGraphItems(patterns, labelFont, graphFbo.getWidth(), graphFbo.getHeight(), HiddenGraphParts::skip);
    ofFill();
    graphFbo.end();
}
