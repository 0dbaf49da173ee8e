// FreeType glyph rendering into a texture atlas, and text drawn from it.
#include "ofTrueTypeFont.h"

#include <GL/glew.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ofGLInternal.h"
#include "ofLog.h"
#include "ofUtils.h"

namespace {

// Printable ASCII only; a character c lives at glyphs[c - 32], which gives 95 entries.
constexpr int firstChar = 32, lastChar = 126;
// The atlas starts at this width and is widened only when a single glyph plus its two border
// pixels would not fit.
constexpr int minAtlasWidth = 512;
// Used when dpi is 0 or negative.
constexpr int defaultDpi = 96;
constexpr int solidBlock = 4;

// Holds each glyph's coverage after it is copied out, because the FreeType face is freed before
// packing.
struct Bitmap {
    int width = 0, rows = 0;
    std::vector<unsigned char> coverage;  // rows top-down, 0-255
};

// Turns a FreeType bitmap into one byte per pixel. Mono bits become 0 or 255, gray bytes are
// copied as they are, and any other pixel mode stays all zero.
Bitmap copyBitmap(const FT_Bitmap& b) {
    Bitmap out;
    out.width = static_cast<int>(b.width);
    out.rows = static_cast<int>(b.rows);
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.rows), 0);
    const int pitch = std::abs(b.pitch);
    for (int y = 0; y < out.rows; ++y) {
        const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < out.width; ++x) {
            unsigned char v = 0;
            // Mono packs eight pixels per byte, most significant bit first. For example, x = 10
            // reads byte 1 with mask 0x80 >> 2 = 0x20.
            if (b.pixel_mode == FT_PIXEL_MODE_MONO) v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else if (b.pixel_mode == FT_PIXEL_MODE_GRAY) v = row[x];
            out.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] = v;
        }
    }
    return out;
}

}  // namespace

bool ofTrueTypeFont::loadFont(const std::string& filename, int fontsize, bool antiAliased, bool /*fullCharacterSet*/,
                              bool /*makeContours*/, float /*simplifyAmt*/, int dpi) {
    // Reset first, so every failure path below leaves the font unloaded, with no glyphs and an
    // empty atlas.
    loaded = false;
    glyphs.clear();
    atlas.clear();
    size = fontsize;
    const std::string path = ofToDataPath(filename);
    if (fontsize <= 0) {
        ofLogError("ofTrueTypeFont") << "loadFont(): invalid size " << fontsize << " for \"" << path << "\"";
        return false;
    }
    // A library is made for each load. Every error path frees what was created before it, and both
    // are released once the bitmaps are copied.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        ofLogError("ofTrueTypeFont") << "loadFont(): couldn't initialise FreeType";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        ofLogError("ofTrueTypeFont") << "loadFont(): couldn't create face for \"" << path << "\"";
        FT_Done_FreeType(library);
        return false;
    }
    const FT_UInt resolution = static_cast<FT_UInt>(dpi > 0 ? dpi : defaultDpi);
    // The size is given in 26.6 fixed point, so it is multiplied by 64. Size 12 at 96 dpi gives 12
    // * 96 / 72 = 16 pixels.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(fontsize) * 64, resolution, resolution);
    lineHeight = static_cast<float>(face->size->metrics.height) / 64.f;

    const FT_Int32 flags = FT_LOAD_RENDER | (antiAliased ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME));
    std::vector<Bitmap> bitmaps;
    glyphs.assign(lastChar - firstChar + 1, Glyph());
    bitmaps.resize(glyphs.size());
    for (int c = firstChar; c <= lastChar; ++c) {
        // A character that fails to load keeps a default Glyph with zero advance and size. It then
        // takes no atlas space and draws nothing.
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), flags) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        Glyph& g = glyphs[static_cast<std::size_t>(c - firstChar)];
        // Advance is in 26.6 units; bitmap_left and bitmap_top are already whole pixels.
        g.advance = static_cast<float>(slot->advance.x) / 64.f;
        g.left = static_cast<float>(slot->bitmap_left);
        g.top = static_cast<float>(slot->bitmap_top);
        bitmaps[static_cast<std::size_t>(c - firstChar)] = copyBitmap(slot->bitmap);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // Shelf packing with a one-pixel gap; positions first, then the picture.
    int atlasWidth = minAtlasWidth;
    for (const Bitmap& b : bitmaps)
        if (b.width + 2 > atlasWidth) atlasWidth = b.width + 2;
    std::vector<int> px(glyphs.size()), py(glyphs.size());
    // Starting at 1 leaves a transparent one-pixel border on the left and top edges, so linear
    // filtering never blends neighbouring glyphs.
    int penX = 1, penY = 1, shelfHeight = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        // When a glyph would overrun the right edge, a new shelf starts below the tallest glyph of
        // the current one. For example, 10-pixel glyphs in a 512 atlas sit at x = 1, 12, 23 and so
        // on.
        if (penX + b.width + 1 > atlasWidth) {
            penX = 1;
            penY += shelfHeight + 1;
            shelfHeight = 0;
        }
        px[i] = penX;
        py[i] = penY;
        penX += b.width + 1;
        if (b.rows > shelfHeight) shelfHeight = b.rows;
    }
    // Below the glyphs, a 4 x 4 block of opaque white: untinted shapes drawn with the atlas
    // bound sample its middle, where linear filtering sees only opaque texels.
    const int solidTop = penY + shelfHeight + 1;
    // The height covers the last shelf, a gap, the solid block and one transparent row below it.
    const int atlasHeight = solidTop + solidBlock + 1;
    // Every texel is white with alpha 0. Coverage goes into alpha alone, so the drawn colour comes
    // entirely from the tint.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(atlasWidth) * static_cast<std::size_t>(atlasHeight) * 4, 255);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;
    for (int y = solidTop; y < solidTop + solidBlock; ++y)
        for (int x = 1; x < 1 + solidBlock; ++x)
            rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(atlasWidth) + static_cast<std::size_t>(x)) * 4 + 3] = 255;
    // The block spans texels 1 to 4, and s = 3 / atlasWidth is the edge between texels 2 and 3.
    // Filtering there samples only opaque block texels.
    solidS = static_cast<float>(1 + solidBlock / 2) / static_cast<float>(atlasWidth);
    solidT = static_cast<float>(solidTop + solidBlock / 2) / static_cast<float>(atlasHeight);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        for (int y = 0; y < b.rows; ++y)
            for (int x = 0; x < b.width; ++x)
                rgba[(static_cast<std::size_t>(py[i] + y) * static_cast<std::size_t>(atlasWidth) + static_cast<std::size_t>(px[i] + x)) * 4 + 3] =
                    b.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) + static_cast<std::size_t>(x)];
        Glyph& g = glyphs[i];
        g.width = static_cast<float>(b.width);
        g.height = static_cast<float>(b.rows);
        // Texture coordinates are the glyph's pixel box divided by the atlas size. Zero-size
        // glyphs get s0 == s1 and are never drawn.
        g.s0 = static_cast<float>(px[i]) / static_cast<float>(atlasWidth);
        g.s1 = static_cast<float>(px[i] + b.width) / static_cast<float>(atlasWidth);
        g.t0 = static_cast<float>(py[i]) / static_cast<float>(atlasHeight);
        g.t1 = static_cast<float>(py[i] + b.rows) / static_cast<float>(atlasHeight);
    }
    // The atlas rows are stored top-down, so a glyph's top edge is at t0.
    if (!atlas.allocate(atlasWidth, atlasHeight, rgba.data(), GL_RGBA, atlasWidth * 4)) {
        ofLogError("ofTrueTypeFont") << "loadFont(): couldn't make the glyph texture for \"" << path << "\"";
        // Clearing glyphs here keeps the font unloaded, since loaded is still false.
        glyphs.clear();
        return false;
    }
    loaded = true;
    return true;
}

// Calls quad(glyph, left, top) for each glyph that drawString draws, with its top-left corner.
template <class Quad>
void ofTrueTypeFont::forEachGlyphQuad(const std::string& s, float x, float y, Quad&& quad) const {
    float penX = x, penY = y;
    for (unsigned char c : s) {
        // Screen y grows downward, so a new line moves the pen down by lineHeight and back to x.
        if (c == '\n') {
            penX = x;
            penY += lineHeight;
            continue;
        }
        // Bytes outside 32-126, including each byte of a UTF-8 sequence, are dropped without
        // advancing the pen.
        if (c < firstChar || c > lastChar) continue;
        const Glyph& g = glyphs[c - firstChar];
        // Whole pixels keep the glyphs sharp.
        if (g.width > 0 && g.height > 0) quad(g, std::floor(penX + g.left + 0.5f), std::floor(penY - g.top + 0.5f));
        // Space and other blank glyphs still advance the pen.
        penX += g.advance;
    }
}

void ofTrueTypeFont::drawString(const std::string& s, float x, float y) {
    if (!loaded || !ofGLInternal::contextAlive()) return;
    // With blending off the glyph quads would overwrite their whole boxes: blend for the
    // text alone then, keeping an opaque target opaque.
    const bool blendOff = glIsEnabled(GL_BLEND) == GL_FALSE;
    if (blendOff) {
        // The pushed attributes are restored at the end, so the caller's blend state is untouched.
        glPushAttrib(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        // Alpha uses its own factors, so destination alpha becomes srcA + dstA(1 - srcA). A target
        // with alpha 1 therefore stays at 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    atlas.bind();
    glBegin(GL_QUADS);
    forEachGlyphQuad(s, x, y, [](const Glyph& g, float left, float top) {
        // The top-left corner takes t0, the glyph's top row in the top-down atlas.
        glTexCoord2f(g.s0, g.t0); glVertex2f(left, top);
        glTexCoord2f(g.s1, g.t0); glVertex2f(left + g.width, top);
        glTexCoord2f(g.s1, g.t1); glVertex2f(left + g.width, top + g.height);
        glTexCoord2f(g.s0, g.t1); glVertex2f(left, top + g.height);
    });
    glEnd();
    atlas.unbind();
    if (blendOff) glPopAttrib();
}

void ofTrueTypeFont::appendGlyphQuads(const std::string& s, float x, float y, std::vector<GlyphQuad>& out) const {
    // Uses the same positions as drawString, so batched text lands on identical pixels.
    forEachGlyphQuad(s, x, y, [&out](const Glyph& g, float left, float top) {
        out.push_back({left, top, left + g.width, top + g.height, g.s0, g.t0, g.s1, g.t1});
    });
}

ofRectangle ofTrueTypeFont::getStringBoundingBox(const std::string& s, float x, float y) const {
    // any marks the first glyph, which sets the box instead of widening it; this keeps the origin
    // (x, y) out of a non-empty union.
    bool any = false;
    float left = x, top = y, right = x, bottom = y;
    if (loaded) {
        forEachGlyphQuad(s, x, y, [&](const Glyph& g, float glyphLeft, float glyphTop) {
            const float glyphRight = glyphLeft + g.width, glyphBottom = glyphTop + g.height;
            left = any ? std::min(left, glyphLeft) : glyphLeft;
            top = any ? std::min(top, glyphTop) : glyphTop;
            right = any ? std::max(right, glyphRight) : glyphRight;
            bottom = any ? std::max(bottom, glyphBottom) : glyphBottom;
            any = true;
        });
    }
    // When no glyph is drawn, all four edges are still x and y, giving a zero-size box at the
    // origin.
    return ofRectangle(left, top, right - left, bottom - top);
}
