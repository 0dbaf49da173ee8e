// Mouse and keyboard: the timeline bar, presses on occurrence circles and notes,
// the space bar and the key that reopens the piece dialog.
#include <iostream>

#include "input.h"
#include "ofAppRunner.h"
#include "ofUtils.h"
#include "playbackWorker.h"
#include "testApp.h"
#include "timeline.h"
#include "workerLock.h"

void testApp::windowResized(int, int) {
    // For example, a window 1440 wide puts the bar at x 1019, 420 by 40.
    timelineRect = timelineRectForWidth(ofGetWidth());
}

void testApp::mouseDragged(int x, int y, int) {
    // Dragging out of the bar ends the preview at once.
    draggingTimeline = timelineRect.inside(static_cast<float>(x), static_cast<float>(y));
}

void testApp::mouseReleased(int x, int y, int) {
    draggingTimeline = false;
    if (!timelineRect.inside(static_cast<float>(x), static_cast<float>(y))) return;
    const float fraction = timelineReleaseFraction(x, timelineRect);
    {
        // Resetting scanStart makes the worker scan the notes from the start after the jump. The
        // 250 ms pause comes after the lock is released, so the worker can run meanwhile.
        WorkerLock hold(*this);
        sound.setPosition(fraction);
        scanStart = 0;
    }
    ofSleepMillis(250);
    const double again = (static_cast<double>(x) - timelineRect.x) / timelineRect.width;
    std::cout << formatFraction(again) << std::endl;
}

void testApp::seekMillisAndPause(int milliseconds) {
    {
        WorkerLock hold(*this);
        sound.setPositionMS(milliseconds);
        scanStart = 0;
    }
    ofSleepMillis(250);
}

void testApp::mousePressed(int x, int y, int) {
    // A press on the bar is handled on release. Otherwise a hit occurrence circle wins over the
    // nearest note.
    if (timelineRect.inside(static_cast<float>(x), static_cast<float>(y))) return;
    if (const Occurrence* hit = occurrenceAt(patterns, static_cast<float>(x), static_cast<float>(y))) {
        playOccurrence(hit->patternIndex, hit->indexInPattern);
        return;
    }
    if (notePositions.empty()) return;
    std::vector<ofPoint> projected;
    projected.reserve(notePositions.size());
    for (const ofPoint& position : notePositions) projected.push_back(camera.worldToScreen(position));
    const int nearest = nearestProjectedNote(projected, static_cast<float>(x), static_cast<float>(y));
    // A negative index or one past the notes stops here, since notePositions and notes are
    // separate vectors.
    if (nearest < 0 || nearest >= static_cast<int>(notes.size())) return;
    seekMillisAndPause(millisFromSeconds(notes[static_cast<std::size_t>(nearest)].startSeconds));
}

void testApp::playOccurrence(int row, int index) {
    Occurrence* o = clampedOccurrence(patterns, row, index);
    if (o == nullptr) return;
    seekMillisAndPause(millisFromSeconds(o->startSeconds));
    // The seek above takes and releases its own lock; this lock is held until return, so the
    // worker sees all five fields change together.
    WorkerLock hold(*this);
    clickedOccurrence = o;
    playingClickedOccurrence = true;
    currentTime = secondsFromMillis(sound.getPositionMS());
    currentOccurrenceIndex = index;
    currentPatternIndex = row;
}

void testApp::keyPressed(int key) {
    std::cout << key << std::endl;
    // Any key makes patterns visible, up to 1000 of them. Space (32) starts a stopped sound, then
    // toggles the pause, and 'n' (110) clears dialogShown.
    setVisiblePatterns(1000);
    if (key == 32) {
        WorkerLock hold(*this);
        if (!sound.getIsPlaying()) sound.play();
        scanStart = 0;
        pausedToggle = !pausedToggle;
        sound.setPaused(pausedToggle);
    } else if (key == 110) {
        dialogShown = false;
    }
}

void testApp::setVisiblePatterns(int n) {
    ::setVisiblePatterns(patterns, n);
}
