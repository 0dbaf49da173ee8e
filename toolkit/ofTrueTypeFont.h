// TrueType text: FreeType renders the printable ASCII glyphs (32-126) into one texture at
// load; drawString draws them as quads tinted by the current colour. The pixel size is
// fontsize * dpi / 72 with dpi 0 meaning 96, so size 12 gives 16-pixel text.
// Must not include any GL, GLUT, OpenAL, GTK or FreeType header.
#pragma once

#include <string>
#include <vector>

#include "ofRectangle.h"
#include "ofTexture.h"

class ofTrueTypeFont {
public:
    // Name via ofToDataPath; logs its error and stays unloaded on failure. fullCharacterSet,
    // makeContours and simplifyAmt are accepted; only ASCII 32-126 is rendered.
    bool loadFont(const std::string& filename, int fontsize, bool antiAliased = true, bool fullCharacterSet = false,
                  bool makeContours = false, float simplifyAmt = 0.3f, int dpi = 0);
    // The baseline starts at (x, y); '\n' starts a new line below. Characters without a glyph
    // are skipped. Glyphs blend in the blend mode in force, and with alpha blending when
    // blending is off, so only the letters' own pixels change.
    void drawString(const std::string& s, float x, float y);
    // The box of the glyph quads that drawString(s, x, y) draws: no pixel outside it changes.
    // Empty, at (x, y), when it draws none.
    ofRectangle getStringBoundingBox(const std::string& s, float x, float y) const;
    int getSize() const { return size; }
    bool isLoaded() const { return loaded; }
    float getLineHeight() const { return lineHeight; }

private:
    friend class ofShapeTextBatch;
    struct Glyph {
        float advance = 0;
        float left = 0, top = 0;  // bitmap offset from the pen: right, and up from the baseline
        float width = 0, height = 0;
        float s0 = 0, t0 = 0, s1 = 0, t1 = 0;  // atlas coordinates (t0 at the glyph's top)
    };
    template <class Quad>
    void forEachGlyphQuad(const std::string& s, float x, float y, Quad&& quad) const;
    struct GlyphQuad {
        float left, top, right, bottom, s0, t0, s1, t1;
    };
    // The quads drawString(s, x, y) draws, appended to out.
    void appendGlyphQuads(const std::string& s, float x, float y, std::vector<GlyphQuad>& out) const;

    std::vector<Glyph> glyphs;  // index c - 32
    ofTexture atlas;
    float solidS = 0, solidT = 0;  // atlas coordinates inside a block of opaque white texels
    int size = 0;
    float lineHeight = 0;
    bool loaded = false;
};
