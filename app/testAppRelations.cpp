// Occurrence relations and the painting of the occurrence graph into its frame buffer.
#include "occurrenceGraph.h"
#include "occurrenceRelations.h"
#include "ofGraphics.h"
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

// Draws a label with its baseline starting s pixels left of and s/2 below the centre.
void testApp::paintLabel(const std::string& label, float x, float y) {
    const int s = labelFont.getSize();
    labelFont.drawString(label, x - s, y + s * 0.5f);
}

void testApp::paintOccurrenceGraphEnd() {
    ofSetColor(255, 105, 105, 255);
    for (const GraphLine& line : occurrenceGraphLines(patterns)) {
        ofLine(line.x1, line.y1, line.x2, line.y2);
    }
    for (const auto& pattern : patterns) {
        if (!pattern->visible) continue;
        for (const Occurrence* o : pattern->occurrences) {
            ofSetColor(255, 255, 255, 255);
            ofFill();
            ofCircle(o->graphX, o->graphY, o->radius);
            ofNoFill();
            ofSetColor(0, 0, 0, 255);
            paintLabel(o->label, o->graphX, o->graphY);
        }
    }
    ofFill();
    graphFbo.end();
}
