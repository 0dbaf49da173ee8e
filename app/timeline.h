// The timeline bar's figures: its place, the drag preview, the handle's easing and the seek
// fraction of a release. Pure maths; must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <string>

#include "ofRectangle.h"

// (W - 421, 1, 420, 40) for a window W pixels wide.
ofRectangle timelineRectForWidth(int windowWidth);

// Drag preview: returns true and sets text and fill when secs > 0 and not a whole minute.
// secs = (mouseX - bar x) * pieceDuration / bar width, truncated toward zero; a value that is
// not a finite number within int range previews nothing.
bool timelineDragPreview(int mouseX, const ofRectangle& bar, float pieceDuration,
                         std::string& text, float& timelineFill);

// The handle's fill after one frame off the drag: a fifth of the way toward the playing position.
float easeTimelineFill(float timelineFill, float positionFraction, float barWidth);

// The seek fraction of a release at x (single precision); 0 for a bar without width.
float timelineReleaseFraction(int x, const ofRectangle& bar);

// default ostream formatting (6 significant digits)
std::string formatFraction(double fraction);
