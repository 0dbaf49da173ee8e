// The playback-tracking worker: one pass every 100 ms under the worker's mutex.
#include "playbackWorker.h"
#include "testApp.h"
#include "workerLock.h"

void testApp::threadedFunction() {
    while (isThreadRunning()) {
        {
            WorkerLock hold(*this);
            trackPlayback();
        }
        sleep(100);
    }
}

// One pass; the caller holds the worker's mutex.
void testApp::trackPlayback() {
    currentTime = secondsFromMillis(sound.getPositionMS());
    collectSoundingNotes(currentTime, notes, notePositions, noteColours, noteSizes, scanStart, soundingNotes);
    selectCurrentOccurrence();
}

void testApp::selectCurrentOccurrence() {
    ::selectCurrentOccurrence(currentTime, patterns, clickedOccurrence, playingClickedOccurrence,
                              currentPatternIndex, currentOccurrenceIndex);
    workerReady = true;
}
