// Per-frame maths of the note view: the camera-follow step, the playhead easing and the
// playing-time text. Pure maths; must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <string>

#include "ofPoint.h"

// Moves the x of camera position P and target T 1/8 of the way (1/80 when P is within 550
// world units of F, 550 included) toward F.x - 300. y and z stay.
void stepCamera(ofPoint& P, ofPoint& T, const ofPoint& F);

// The playhead's screen x after one frame: a fifth of the way toward sx.
float easePlayhead(float easedPlayheadX, float sx);

// "m:ss" for a position in milliseconds (whole seconds, truncated; no hour field).
// A negative position reads 0:00.
std::string playingTimeText(int milliseconds);

// "m:ss" for whole seconds; a negative count reads 0:00.
std::string minutesSecondsText(int seconds);
