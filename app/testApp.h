// The application object: its members, the file-level state beside it, and the
// operations the run loop and the worker thread call.
// Talks to GL, sound and the dialog only through the toolkit's objects.
#pragma once

#include <string>
#include <vector>

#include "highlightPanel.h"
#include "ofBaseApp.h"
#include "ofColor.h"
#include "ofEasyCam.h"
#include "ofFbo.h"
#include "ofImage.h"
#include "ofMesh.h"
#include "ofPoint.h"
#include "ofRectangle.h"
#include "ofShader.h"
#include "ofSoundPlayer.h"
#include "ofTexture.h"
#include "ofThread.h"
#include "ofTrueTypeFont.h"
#include "ofVbo.h"
#include "records.h"

class testApp : public ofBaseApp, public ofThread {
public:
    // The worker reads members: it must have left its loop before any of them goes.
    ~testApp() override { waitForThread(true); }

    void setup() override;
    void update() override;
    void draw() override;
    void exit() override;
    void windowResized(int w, int h) override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    void mouseReleased(int x, int y, int button) override;

    void threadedFunction() override;
    void trackPlayback();
    void selectCurrentOccurrence();

    void readPieceDescription(const char* path);
    void readNotesAndPatterns(const std::string& notesPath, const std::string& patternPath);
    int findNote(Note key);
    int findNoteInRange(Note key, int lo, int hi, bool byMorphetic);
    void loadPiece(const std::string& path);
    void layoutNotes();
    void findKey();
    void computeRelationships();
    bool isContainedIn(Occurrence* a, Occurrence* b);
    void findImmediateContainers(Occurrence* o);
    void updatePanels();
    void drawHighlight();
    void drawPianoRoll();
    void paintKeyboard();
    void drawTimeline(std::string text);
    void playOccurrence(int row, int index);
    void setVisiblePatterns(int n);

    std::vector<ofPoint> notePositions;
    std::vector<ofPoint> noteSizes;
    ofVbo noteVbo;
    ofTrueTypeFont labelFont;
    ofTrueTypeFont timeFont;
    ofEasyCam camera;
    ofTexture pointTexture;
    ofSoundPlayer sound;
    ofImage colourWheelImage;
    ofImage whiteImage;
    ofImage logosImage;
    ofFbo graphFbo;
    ofFbo highlightFbo;
    ofFbo pianoRollFbo;
    ofFbo keyboardFbo;
    float playheadX = 0;
    bool hasSampleTimeData = false;
    bool useMorpheticPitch = true;
    float audioFileTempo = 190;
    float anacrusis = 1.5f;
    std::string notesFileName;
    std::string patternFileName;
    std::string soundFileName;
    float timelineFill = 0;
    bool draggingTimeline = false;
    bool dialogShown = false;
    ofRectangle timelineRect{0, 0, 0, 0};

private:
    void paintOccurrenceGraphStart();
    void paintOccurrenceGraphEnd();
    // Seek done by the mouse: under the worker's mutex, then a 250 ms pause without it.
    void seekMillisAndPause(int milliseconds);
};

// File-level state shared by the application object and its worker.
extern std::vector<Note> notes;
extern PatternList patterns;
extern std::vector<ofFloatColor> noteColours;
extern float xScale, yScale, yPosition;
extern ofShader pointShader;
extern ofMesh soundingNotes;
extern bool workerReady;
extern float currentTime;
extern unsigned int scanStart;
extern int currentPatternIndex;
extern int currentOccurrenceIndex;
extern Occurrence* clickedOccurrence;
extern bool playingClickedOccurrence;
extern float pieceDuration;
extern HighlightRecord lastDrawnHighlight;
extern float pianoRollOrigin;
extern ofPoint cameraFollowPoint;
extern float easedPlayheadX;
extern bool pausedToggle;
