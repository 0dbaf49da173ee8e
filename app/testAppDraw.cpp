// Frame drawing: the note view, the playhead, the images and the frame-buffer panels
// (highlight, piano roll, keyboard background) and the timeline bar.
#include <string>
#include <vector>

#include "highlightPanel.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "pianoRoll.h"
#include "playbackWorker.h"
#include "testApp.h"
#include "timeline.h"
#include "viewMaths.h"
#include "workerLock.h"

// Panels are repainted into their frame buffers first, then the note view, playhead, images and
// panels are drawn in that order, and the timeline comes last so it lies on top of everything
// else.
void testApp::draw() {
    ofClear(0, 0, 0, 0);
    ofEnableSmoothing();
    ofEnableAntiAliasing();

    updatePanels();
    ofSetColor(255, 255, 255, 255);

    ofPoint cameraPosition = camera.getPosition();
    ofPoint targetPosition = camera.getTarget().getPosition();
    {
        // The worker rebuilds soundingNotes under the same mutex, so it is read under the lock;
        // when nothing sounds, cameraFollowPoint keeps its last value and the camera keeps heading
        // there.
        WorkerLock hold(*this);
        if (soundingNotes.getNumVertices() > 0) cameraFollowPoint = soundingNotes.getVertex(0);
    }
    // Only x moves, for both position and target. For example, with P.x 0 and follow x 1000, |dx|
    // is over 550, so the divisor is 8 and P.x becomes 0 - (0 - 1000 + 300) / 8 = 87.5.
    stepCamera(cameraPosition, targetPosition, cameraFollowPoint);
    camera.setPosition(cameraPosition);
    camera.getTarget().setPosition(targetPosition);

    ofSetDepthWrite(false);

    ofSetColor(255, 100, 90);
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    ofEnablePointSprites();
    ofEnableProgramPointSize();
    pointShader.begin();
    camera.begin();
    pointTexture.bind();
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    // The point count comes from notePositions, so the buffer is expected to hold one vertex per
    // entry there.
    noteVbo.draw(OF_PRIMITIVE_POINTS, 0, static_cast<int>(notePositions.size()));
    {
        // Sounding notes are drawn inside the same shader, camera and texture pass, so they land
        // in the same world space over the static notes.
        WorkerLock hold(*this);
        soundingNotes.draw();
    }
    ofDisablePointSprites();
    pointTexture.unbind();
    ofSetColor(255, 255, 255);
    camera.end();
    pointShader.end();
    ofSetColor(255, 255, 255);

    const float H = static_cast<float>(ofGetHeight());
    // The playhead follows the camera's follow point on screen. Eased a fifth of the way per
    // frame, 100 toward 200 gives 120. playheadX keeps the result for the timeline's connector
    // line.
    const float sx = camera.worldToScreen(cameraFollowPoint).x;
    easedPlayheadX = easePlayhead(easedPlayheadX, sx);
    ofSetColor(255, 255, 255);
    ofLine(easedPlayheadX, 0, easedPlayheadX, H - 350);
    playheadX = easedPlayheadX;

    int milliseconds;
    {
        // The worker also reads sound's position under this mutex. For example, 75500 ms reads as
        // "1:15".
        WorkerLock hold(*this);
        milliseconds = sound.getPositionMS();
    }
    const std::string timeText = playingTimeText(milliseconds);

    ofSetColor(255, 255, 255);
    colourWheelImage.draw(5, H - 310, 300, 300);
    ofSetColor(255, 255, 255, 160);
    const float logosY = H - 206.2f - 10;
    logosImage.draw(320, logosY, 220, 206.2f);
    ofSetColor(255, 255, 255, 255);

    const float W = static_cast<float>(ofGetWidth());
    ofSetColor(255, 255, 255, 255);
    // Additive blending set before the note pass is still on here; alpha blending applies only
    // from the highlight panel onward.
    graphFbo.draw(0, 0);
    ofEnableBlendMode(OF_BLENDMODE_ALPHA);
    highlightFbo.draw(0, 0);
    // The 800-wide piano roll covers the keyboard's area right of its 50-pixel strip, matching the
    // dark rectangle in paintKeyboard.
    keyboardFbo.draw(W - 850, H - 350, 850, 350);
    pianoRollFbo.draw(W - 800, H - 350, 800, 350);

    drawTimeline(timeText);
}

void testApp::updatePanels() {
    drawHighlight();
    drawPianoRoll();
}

void testApp::drawHighlight() {
    HighlightSelection now;
    {
        // Only the clicked occurrence of a playing click is captured, so an old clickedOccurrence
        // does not affect the comparison. When repaintFor declines, the frame buffer keeps and
        // shows its last contents.
        WorkerLock hold(*this);
        now.playing = playingClickedOccurrence;
        now.patternIndex = currentPatternIndex;
        now.occurrenceIndex = currentOccurrenceIndex;
        if (now.playing) now.clicked = clickedOccurrence;
    }
    if (!lastDrawnHighlight.repaintFor(now)) return;

    highlightFbo.begin();
    ofClear(0, 0, 0, 0);
    ofFill();
    const std::vector<HighlightCircle> circles = highlightCircles(
        patterns, now.playing, now.patternIndex, now.occurrenceIndex, now.clicked, labelFont.getSize());
    for (const HighlightCircle& circle : circles) {
        ofSetColor(circle.colour);
        ofCircle(circle.x, circle.y, circle.radius);
        ofSetColor(255, 255, 255);
        labelFont.drawString(circle.label, circle.labelX, circle.labelY);
    }
    ofNoFill();
    highlightFbo.end();
}

void testApp::drawPianoRoll() {
    pianoRollFbo.begin();
    ofClear(0, 0, 0, 0);
    ofFill();
    {
        // The piano roll is repainted each frame. The whole pass runs under the lock because the
        // indices, the patterns and the sound are all read here. An in-range pattern with no such
        // occurrence, or an occurrence with no notes, leaves the cleared buffer empty, and the
        // origin is then left unchanged.
        WorkerLock hold(*this);
        const Occurrence* shown = nullptr;
        if (currentOccurrenceIndex >= 0 && currentPatternIndex >= 0 &&
            currentPatternIndex < static_cast<int>(patterns.size())) {
            currentTime = secondsFromMillis(sound.getPositionMS());
            if (playingClickedOccurrence) {
                shown = clickedOccurrence;
            } else {
                const Pattern* pattern = patterns[static_cast<std::size_t>(currentPatternIndex)].get();
                if (pattern != nullptr && currentOccurrenceIndex < static_cast<int>(pattern->occurrences.size()))
                    shown = pattern->occurrences[static_cast<std::size_t>(currentOccurrenceIndex)];
            }
        }
        if (shown != nullptr && !shown->noteIndices.empty()) {
            pianoRollOrigin = easePianoRollOrigin(pianoRollOrigin, pianoRollTarget(*shown, notes, currentTime));
            for (const PianoRollBar& bar : pianoRollBars(*shown, notes, currentTime, pianoRollOrigin)) {
                ofSetColor(bar.colour);
                ofRect(bar.x, bar.y, bar.width, bar.height);
            }
        }
    }
    ofNoFill();
    pianoRollFbo.end();
}

// draw never calls this: the keyboard background stays in its buffer and is only composited each
// frame.
void testApp::paintKeyboard() {
    keyboardFbo.begin();
    ofClear(0, 0, 0, 0);
    ofSetColor(160, 160, 160, 150);
    ofSetLineWidth(1);
    ofRect(0, 0, 850, 350);
    ofEnableAlphaBlending();
    ofEnableSmoothing();
    ofEnableBlendMode(OF_BLENDMODE_ALPHA);
    ofSetColor(10, 10, 10, 210);
    ofRect(50, 0, 800, 350);
    // Rows, the orange line at pitch 60 and the octave lines (rows of no height).
    for (const KeyboardRow& row : keyboardRows()) {
        ofSetColor(row.colour);
        if (row.height > 0) ofRect(0, row.y, 850, row.height);
        else ofLine(0, row.y, 850, row.y);
    }
    whiteImage.draw(50, 0, 800, 350);
    keyboardFbo.end();
}

void testApp::drawTimeline(std::string text) {
    // When the preview returns false (a time of zero or less, or a whole minute), text stays the
    // playing time and the fill stays where it was.
    if (draggingTimeline) {
        timelineDragPreview(mouseX, timelineRect, pieceDuration, text, timelineFill);
    } else {
        float fraction;
        {
            WorkerLock hold(*this);
            fraction = sound.getPosition();
        }
        // For example, a fill of 0, a fraction of 0.5 and a width of 420 give 0 - (0 - 210) / 5 =
        // 42.
        timelineFill = easeTimelineFill(timelineFill, fraction, timelineRect.width);
    }
    ofFill();
    ofSetColor(100, 100, 100, 155);
    ofRect(timelineRect);
    ofSetColor(10, 10, 10, 155);
    ofRect(timelineRect.x + timelineFill, timelineRect.y, 10, timelineRect.height);
    ofSetColor(100, 100, 100);
    // A line runs from the 10-pixel handle to the playhead at y 210.
    ofLine(timelineRect.x + timelineFill, timelineRect.y + 20, playheadX, 210);
    ofSetColor(255, 255, 255);
    timeFont.drawString("Time: " + text, timelineRect.x + 190, timelineRect.y + 28);
}
