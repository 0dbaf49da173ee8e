// The application object's start-up, per-frame update, piece loading and end of run,
// with the file-level state that it shares with its worker thread.
// No GL, sound or dialog library is included here: everything goes through the toolkit.
#include "testApp.h"

#include <cstdio>
#include <iostream>

#include "FileDialog.h"
#include "keyFinding.h"
#include "noteLayout.h"
#include "noteOrder.h"
#include "noteTable.h"
#include "ofAppRunner.h"
#include "ofFileUtils.h"
#include "ofGraphics.h"
#include "ofUtils.h"
#include "pieceDescription.h"
#include "workerLock.h"

// The piece's shared state lives at file level so the worker's thread body can reach it. update
// reads workerReady only while holding WorkerLock.
std::vector<Note> notes;
PatternList patterns;
std::vector<ofFloatColor> noteColours;
float xScale = 1.0f, yScale = 1.0f, yPosition = 1.0f;
ofShader pointShader;
ofMesh soundingNotes;
bool workerReady = false;
float currentTime = 0;
unsigned int scanStart = 0;
// −1 in both indices means no occurrence contains the current time.
int currentPatternIndex = -1;
int currentOccurrenceIndex = -1;
// Points into an occurrence owned by patterns. loadPiece sets it to null after clearing patterns.
Occurrence* clickedOccurrence = nullptr;
bool playingClickedOccurrence = false;
float pieceDuration = 0;
HighlightRecord lastDrawnHighlight;
float pianoRollOrigin = 0;
ofPoint cameraFollowPoint(0, 0, 0);
float easedPlayheadX = 0;
bool pausedToggle = false;

void testApp::setup() {
    std::cout << "Please wait..." << std::endl;
    std::cout << "Pattern relationships will be calculated..." << std::endl;
    ofBackground(0, 0, 0, 255);
    // The piano-roll easing moves 1/12 of the gap per frame, so its speed follows this 24 frames
    // per second.
    ofSetFrameRate(24);
    ofSetVerticalSync(false);
    labelFont.loadFont("verdana.ttf", 12, true, false, false, 0.3f, 0);
    timeFont.loadFont("verdana.ttf", 16, true, false, false, 0.3f, 0);
    colourWheelImage.loadImage("colourWheel.png");
    whiteImage.loadImage("white.png");
    logosImage.loadImage("logos.png");
    // Only textures created after this call use normalised coordinates. The images loaded above
    // keep rectangle textures.
    ofDisableArbTex();
    ofLoadImage(pointTexture, "dot.png");
    if (pointShader.load("shader.vert", "shader.frag", "")) {
        std::cout << "shader2 is loaded" << std::endl;
    }
    camera.setPosition(ofPoint(0, 0, 1205));
    camera.getTarget().setPosition(ofPoint(0, 0, 0));
    camera.disableMouseInput();
    // The piano roll's 800 × 350 matches the 800-pixel panel and the 88 rows of 350/88. The
    // keyboard's 850 width matches its rows' 850-pixel span.
    graphFbo.allocate(800, 700, OF_GL_RGBA, 0);
    highlightFbo.allocate(800, 700, OF_GL_RGBA, 0);
    pianoRollFbo.allocate(800, 350, OF_GL_RGBA, 0);
    keyboardFbo.allocate(850, 350, OF_GL_RGBA, 0);
    for (ofFbo* fbo : {&graphFbo, &highlightFbo, &pianoRollFbo}) {
        fbo->begin();
        ofClear(0, 0, 0, 0);
        fbo->end();
    }
    paintKeyboard();
    // The worker starts last, after every resource it could touch has been set up.
    startThread(true, false);
}

void testApp::update() {
    bool ready;
    {
        // The lock is scoped so it is released before the modal dialog opens, and the worker is
        // not blocked while the user chooses a file.
        WorkerLock hold(*this);
        if (sound.getIsPlaying()) ofSoundUpdate();
        ready = workerReady;
    }
    if (!dialogShown && ready) {
        // The flag is set before the dialog opens, so cancelling does not reopen it on the next
        // frame.
        dialogShown = true;
        FileDialog dialog;
        static const char filter[] = "(*.txt)\0*.txt\0";  // the literal adds the closing NUL
        std::string path = dialog.openFile(filter, nullptr);
        // An empty result from a cancelled dialog, or any path of two characters or fewer, loads
        // nothing.
        if (path.size() > 2) loadPiece(path);
    }
}

void testApp::exit() {
    // Stops the worker and waits for it to finish before the application ends.
    waitForThread(true);
}

void testApp::keyReleased(int) {}
void testApp::mouseMoved(int, int) {}

void testApp::readPieceDescription(const char* path) {
    // The current members seed the settings, so keys absent from the file keep their present
    // values. readPieceDescriptionFile still resets its four.
    PieceSettings settings;
    settings.hasSampleTimeData = hasSampleTimeData;
    settings.useMorpheticPitch = useMorpheticPitch;
    settings.audioFileTempo = audioFileTempo;
    settings.anacrusis = anacrusis;
    settings.notesFileName = notesFileName;
    settings.patternFileName = patternFileName;
    settings.soundFileName = soundFileName;
    settings.xScale = xScale;
    settings.yScale = yScale;
    settings.yPosition = yPosition;
    readPieceDescriptionFile(path, settings);
    hasSampleTimeData = settings.hasSampleTimeData;
    useMorpheticPitch = settings.useMorpheticPitch;
    audioFileTempo = settings.audioFileTempo;
    anacrusis = settings.anacrusis;
    notesFileName = settings.notesFileName;
    patternFileName = settings.patternFileName;
    soundFileName = settings.soundFileName;
    xScale = settings.xScale;
    yScale = settings.yScale;
    yPosition = settings.yPosition;
}

void testApp::readNotesAndPatterns(const std::string& notesPath, const std::string& patternPath) {
    PieceSettings settings;
    settings.hasSampleTimeData = hasSampleTimeData;
    settings.useMorpheticPitch = useMorpheticPitch;
    settings.audioFileTempo = audioFileTempo;
    settings.anacrusis = anacrusis;
    // The file names arrive as resolved paths, so only the four reading settings are passed on.
    readNotesAndPatternsInto(notesPath, patternPath, settings, notes, patterns, pieceDuration);
}

int testApp::findNote(Note key) {
    return ::findNote(notes, key, useMorpheticPitch);
}

int testApp::findNoteInRange(Note key, int lo, int hi, bool byMorphetic) {
    return ::findNoteInRange(notes, key, lo, hi, byMorphetic);
}

void testApp::loadPiece(const std::string& path) {
    std::cout << "loading Piece" << std::endl;
    // The worker is stopped before the lists it reads are cleared, and it is restarted at the end
    // of loading.
    waitForThread(true);
    notePositions.clear();
    noteColours.clear();
    noteSizes.clear();
    notes.clear();
    // Clearing the pattern list deletes every pattern and its occurrences, so clickedOccurrence is
    // stale until it is nulled below.
    patterns.clear();
    // Relative names resolved later, through ofToDataPath and the sound file name, resolve against
    // this path.
    ofSetDataPathRoot(path);
    ofFile description(path, ofFile::ReadOnly, false);
    readPieceDescription(description.getAbsolutePath().c_str());
    ofFile notesFile(ofToDataPath(notesFileName, false), ofFile::ReadOnly, false);
    ofFile patternFile(ofToDataPath(patternFileName, false), ofFile::ReadOnly, false);
    readNotesAndPatterns(notesFile.getAbsolutePath(), patternFile.getAbsolutePath());
    layoutNotes();
    // findKey recolours the colours that layoutNotes has just uploaded, so the colour data is
    // uploaded again below.
    findKey();
    noteVbo.setColorData(noteColours.data(), static_cast<int>(noteColours.size()), OF_GL_DYNAMIC_DRAW);
    soundingNotes.clear();
    highlightFbo.begin();
    ofClear(0, 0, 0, 0);
    highlightFbo.end();
    lastDrawnHighlight.reset();  // the cleared picture shows no selection
    sound.loadSound(soundFileName, false);
    sound.setPosition(0.0f);
    // Play starts at position 0 before currentTime is read, so the first time comes from the
    // player itself.
    sound.play();
    sound.setLoop(false);
    sound.setVolume(1.0f);
    camera.setPosition(ofPoint(0, 0, 1205));
    camera.getTarget().setPosition(ofPoint(0, 0, 0));
    camera.disableMouseInput();
    currentTime = sound.getPositionMS() / 1000.0f;
    // The worker's scan state and selections are reset before the thread restarts, so it starts
    // from the first note with nothing chosen.
    scanStart = 0;
    currentOccurrenceIndex = -1;
    currentPatternIndex = -1;
    clickedOccurrence = nullptr;
    playingClickedOccurrence = false;
    cameraFollowPoint = ofPoint(0, 0, 0);
    easedPlayheadX = 0;
    drawPianoRoll();
    computeRelationships();
    startThread(true, false);
}

void testApp::layoutNotes() {
    layoutNoteLists(notes, xScale, yScale, yPosition, notePositions, noteSizes, noteColours);
    // The vertex count is the position list's length, and the size and colour uploads use the same
    // count.
    const int n = static_cast<int>(notePositions.size());
    noteVbo.setVertexData(notePositions.data(), n, OF_GL_DYNAMIC_DRAW);
    noteVbo.setNormalData(noteSizes.data(), n, OF_GL_DYNAMIC_DRAW);
    noteVbo.setColorData(noteColours.data(), n, OF_GL_DYNAMIC_DRAW);
}

void testApp::findKey() {
    colourNotesByKey(notes, noteColours);
}
