// Global drawing state and 2D primitives: colour, fill, line width, blending, smoothing,
// clearing, rectangles, lines, circles, point sprites and the texture-type switch.
// Coordinates are pixels of the current target, origin top-left, y down.
// Must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <vector>

#include "ofColor.h"
#include "ofRectangle.h"

enum ofBlendMode { OF_BLENDMODE_DISABLED, OF_BLENDMODE_ALPHA, OF_BLENDMODE_ADD };

// The current colour tints everything drawn after it, textures included.
void ofSetColor(int r, int g, int b, int a = 255);
void ofSetColor(const ofColor& c);
void ofFill();
void ofNoFill();
bool ofGetFill();
void ofSetLineWidth(float w);

// Alpha blending: source * source alpha + destination * (1 - source alpha).
void ofEnableAlphaBlending();
void ofDisableAlphaBlending();
// Additive: source * source alpha + destination.
void ofEnableBlendMode(ofBlendMode mode);
void ofDisableBlendMode();

// Line smoothing: every line (and outline) is then drawn GL_LINE_SMOOTH with alpha blending
// for that line alone; the blend state in force is restored afterwards. Fills are unaffected.
void ofEnableSmoothing();
void ofDisableSmoothing();
void ofEnableAntiAliasing();

// Clears colour (0-255 per channel) and depth of the current target.
void ofClear(float r, float g, float b, float a);

void ofRect(float x, float y, float w, float h);
void ofRect(const ofRectangle& r);
void ofLine(float x1, float y1, float x2, float y2);
void ofCircle(float x, float y, float radius);

// Texture-type switch, on at start. Textures are always GL_TEXTURE_2D with coordinates
// 0 to 1 here; the switch is kept as state for callers that ask.
void ofDisableArbTex();
void ofEnableArbTex();
bool ofGetUsingArbTex();

void ofSetDepthWrite(bool on);
// GL_POINT_SPRITE with GL_COORD_REPLACE; disabling switches both off, since coordinate
// replacement left on spoils later textured quads.
void ofEnablePointSprites();
void ofDisablePointSprites();
void ofEnableProgramPointSize();

// Test aid: the current framebuffer's pixels in rows top-down, RGBA bytes.
std::vector<unsigned char> ofReadScreenPixelsRGBA(int x, int y, int w, int h);
