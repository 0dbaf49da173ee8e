// Drawing state and primitives, images and frame buffers, checked by reading pixels back.
#include <algorithm>
#include <cstdlib>

#include "ofFbo.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofShapeTextBatch.h"
#include "ofTrueTypeFont.h"
#include "toolkitGlTest.h"

namespace {

// Pixel probes in the Drawing tests use this buffer's coordinates, with the origin at the top
// left.
constexpr int fboW = 200, fboH = 100;

// Each test draws into fbo between begin() in SetUp and end() in TearDown. It starts on
// transparent black with alpha blending, no smoothing, fill on, a 1-pixel line and opaque white.
class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        fbo.allocate(fboW, fboH);
        ASSERT_TRUE(fbo.isAllocated());
        fbo.begin();
        ofClear(0, 0, 0, 0);
        ofEnableAlphaBlending();
        ofDisableSmoothing();
        ofFill();
        ofSetLineWidth(1);
        ofSetColor(255, 255, 255, 255);
    }
    void TearDown() override { fbo.end(); }
    // Reads the buffer back on the first call and reuses that copy. A test that draws again after
    // a probe must clear pixels, or it reads stale values.
    Rgba at(int x, int y) {
        if (pixels.empty()) pixels = fbo.readPixelsRGBA();
        return pixelAt(pixels, fboW, x, y);
    }
    ofFbo fbo;
    std::vector<unsigned char> pixels;
};

void expectNear(const Rgba& got, const Rgba& want, int tolerance, const std::string& where) {
    EXPECT_LE(std::abs(got.r - want.r), tolerance) << where << " r " << got.r;
    EXPECT_LE(std::abs(got.g - want.g), tolerance) << where << " g " << got.g;
    EXPECT_LE(std::abs(got.b - want.b), tolerance) << where << " b " << got.b;
    EXPECT_LE(std::abs(got.a - want.a), tolerance) << where << " a " << got.a;
}

}  // namespace

TEST_F(Drawing, ClearSetsEveryPixelIncludingAlpha) {
    ofClear(10, 20, 30, 40);
    expectNear(at(0, 0), {10, 20, 30, 40}, 1, "corner");
    expectNear(at(fboW - 1, fboH - 1), {10, 20, 30, 40}, 1, "far corner");
    // The first probes cached the 10,20,30,40 pixels, so the cache is dropped before the second
    // clear is read.
    pixels.clear();
    ofClear(0, 0, 0, 0);
    expectNear(at(100, 50), {0, 0, 0, 0}, 0, "after clearing to transparent");
}

TEST_F(Drawing, FilledRectCoversExactlyItsPixelsTopLeftOrigin) {
    ofSetColor(255, 0, 0);
    ofRect(10, 20, 30, 15);
    struct Probe {
        int x, y;
        bool inside;
    };
    // The 30 × 15 rect at (10, 20) covers x 10..39 and y 20..34. Each outside probe is one pixel
    // past an edge, and with smoothing off the tolerance is 0.
    const Probe probes[] = {{10, 20, true},  {39, 34, true},  {25, 27, true}, {9, 20, false},
                            {10, 19, false}, {40, 34, false}, {39, 35, false}};
    for (const Probe& p : probes) {
        const Rgba c = at(p.x, p.y);
        const std::string where = "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
        if (p.inside) expectNear(c, {255, 0, 0, 255}, 0, where);
        else expectNear(c, {0, 0, 0, 0}, 0, where);
    }
}

TEST_F(Drawing, OutlinedRectLeavesItsInsideEmpty) {
    ofNoFill();
    ofSetColor(0, 255, 0);
    ofRect(ofRectangle(20, 20, 40, 40));
    ofFill();
    EXPECT_EQ(at(40, 40).a, 0);
    int edge = 0;
    // The top edge lies at y = 20. Rows 18 to 22 are searched because a 1-pixel outline may fall
    // on either side of that row.
    for (int y = 18; y <= 22; ++y) edge = std::max(edge, at(40, y).g);
    EXPECT_GT(edge, 200);
}

TEST_F(Drawing, CircleFilledAndOutlined) {
    ofSetColor(0, 0, 255);
    ofCircle(50, 50, 20);
    expectNear(at(50, 50), {0, 0, 255, 255}, 0, "centre");
    // The radius is 20, so a point 18 pixels out must be covered and one 23 pixels out must not.
    expectNear(at(50 + 18, 50), {0, 0, 255, 255}, 0, "inside the edge");
    expectNear(at(50 + 23, 50), {0, 0, 0, 0}, 0, "outside");
    expectNear(at(64, 64), {0, 0, 0, 0}, 0, "outside diagonally");  // 19.8 px per axis, 28 px away
    ofNoFill();
    ofCircle(150, 50, 20);
    ofFill();
    pixels.clear();
    EXPECT_EQ(at(150, 50).a, 0) << "an outlined circle is empty inside";
    int ring = 0;
    // The outline at x = 170 is searched over a five-pixel span.
    for (int x = 168; x <= 172; ++x) ring = std::max(ring, at(x, 50).b);
    EXPECT_GT(ring, 200);
}

TEST_F(Drawing, LineIsDrawnInTheCurrentColour) {
    ofSetColor(255, 255, 0);
    ofLine(10, 50, 190, 50);
    int best = 0;
    // The horizontal line is looked for on rows 48 to 52 at x = 100.
    for (int y = 48; y <= 52; ++y) best = std::max(best, at(100, y).r);
    EXPECT_GT(best, 200);
    EXPECT_EQ(at(100, 40).a, 0);
    EXPECT_EQ(at(5, 50).a, 0) << "nothing before the line's start";
}

// A smoothed line blends with alpha even with blending off; the blending state is back after it.
TEST_F(Drawing, SmoothedLineBlendsForItselfAlone) {
    // An opaque blue ground. A half-alpha smoothed line leaves red partly mixed in (between 60 and
    // 200) and keeps blue at 120 or more. The rect drawn after it must be stored unblended as 255,
    // 255, 255, 128, which shows that blending went off again.
    ofClear(0, 0, 255, 255);
    ofDisableBlendMode();
    ofEnableSmoothing();
    ofSetColor(255, 255, 255, 128);
    ofLine(10, 30.5f, 190, 30.5f);
    ofRect(10, 60, 20, 20);  // blending is off again: written as it is
    ofDisableSmoothing();
    int blended = 0;
    for (int y = 28; y <= 33; ++y) {
        const Rgba c = at(100, y);
        if (c.r > blended) blended = c.r;
        EXPECT_GE(c.b, 120) << "the line is blended over blue at row " << y;
    }
    EXPECT_GT(blended, 60);
    EXPECT_LT(blended, 200);
    expectNear(at(20, 70), {255, 255, 255, 128}, 1, "unblended rect after the line");
}

TEST_F(Drawing, BlendModes) {
    struct Case {
        const char* name;
        ofBlendMode mode;
        Rgba background, colour, want;
    };
    // add gives 100 + 100 = 200; add at alpha 128 gives 100 + 100 × 128 / 255 ≈ 150; alpha gives
    // 255 × 128 / 255 ≈ 128 over black; disabled stores the colour as it is. Only RGB is compared.
    const Case cases[] = {
        {"add", OF_BLENDMODE_ADD, {100, 0, 0, 255}, {100, 0, 0, 255}, {200, 0, 0, 255}},
        {"add scales by alpha", OF_BLENDMODE_ADD, {100, 0, 0, 255}, {100, 0, 0, 128}, {150, 0, 0, 255}},
        {"alpha", OF_BLENDMODE_ALPHA, {0, 0, 0, 255}, {255, 255, 255, 128}, {128, 128, 128, 255}},
        {"disabled", OF_BLENDMODE_DISABLED, {0, 0, 0, 255}, {255, 255, 255, 128}, {255, 255, 255, 128}},
    };
    for (const Case& c : cases) {
        ofDisableBlendMode();
        ofClear(static_cast<float>(c.background.r), static_cast<float>(c.background.g),
                static_cast<float>(c.background.b), static_cast<float>(c.background.a));
        ofEnableBlendMode(c.mode);
        ofSetColor(c.colour.r, c.colour.g, c.colour.b, c.colour.a);
        ofRect(0, 0, fboW, fboH);
        // The cache is dropped in every case, because the same buffer is redrawn each time.
        pixels.clear();
        const Rgba got = at(50, 50);
        EXPECT_NEAR(got.r, c.want.r, 2) << c.name;
        EXPECT_NEAR(got.g, c.want.g, 2) << c.name;
        EXPECT_NEAR(got.b, c.want.b, 2) << c.name;
    }
    // Restores the blend state that the fixture set up.
    ofEnableAlphaBlending();
}

// Overlapping circles and strings, some translucent, some past the edges: the batch gives the
// pixels of the same calls one by one, in every blend state and on a coloured ground, with a
// translucent circle among them and with opaque circles only (the one-draw path).
TEST_F(Drawing, ShapeTextBatchDrawsWhatItsItemsDrawOneByOne) {
    // paint clears to 40,60,80,200 and queues overlapping circles and strings, one pair running
    // past the 200 × 100 edges. Every blend mode compares the batched and one-by-one results byte
    // for byte, once with a translucent circle and once with opaque circles only.
    ofTrueTypeFont font;
    ASSERT_TRUE(font.loadFont(dataFile("verdana.ttf"), 12));
    bool translucentCircle = true;
    auto paint = [&](bool oneCall) {
        ofClear(40, 60, 80, 200);
        ofShapeTextBatch batch(font);
        batch.addCircle(30, 50, 23, ofColor(255, 255, 255));
        batch.addString("A17", 18, 56, ofColor(0, 0, 0));
        batch.addCircle(45, 50, 23, ofColor(255, 255, 255));
        batch.addString("A18 (*.txt)", 33, 56, ofColor(200, 30, 30, 128));
        batch.addCircle(120, 40, 30.5f, ofColor(20, 220, 90, translucentCircle ? 100 : 255));
        batch.addString("Wq", 110, 45, ofColor(255, 255, 0));
        batch.addCircle(195, 95, 23, ofColor(255, 255, 255));
        batch.addString("edge", 180, 101, ofColor(0, 0, 255));
        if (oneCall) batch.draw();
        else batch.drawOneByOne();
        return fbo.readPixelsRGBA();
    };
    struct Case {
        const char* name;
        ofBlendMode mode;
    };
    const Case cases[] = {{"blending off", OF_BLENDMODE_DISABLED}, {"alpha", OF_BLENDMODE_ALPHA}, {"add", OF_BLENDMODE_ADD}};
    for (const Case& c : cases) {
        ofDisableBlendMode();
        ofEnableBlendMode(c.mode);
        const std::vector<unsigned char> batched = paint(true), oneByOne = paint(false);
        translucentCircle = false;
        const std::vector<unsigned char> opaqueBatched = paint(true), opaqueOneByOne = paint(false);
        translucentCircle = true;
        EXPECT_EQ(opaqueBatched, opaqueOneByOne) << c.name << ", opaque circles";
        ASSERT_EQ(batched.size(), oneByOne.size());
        std::size_t differing = 0, inked = 0;
        for (std::size_t i = 0; i < batched.size(); i += 4) {
            if (!std::equal(&batched[i], &batched[i] + 4, &oneByOne[i])) ++differing;
            // Counts pixels whose red byte differs from the ground's 40, which proves the scene
            // actually drew something.
            if (oneByOne[i] != 40) ++inked;
        }
        EXPECT_EQ(differing, 0u) << c.name;
        EXPECT_GT(inked, 3000u) << c.name;
    }
    ofEnableAlphaBlending();
}

TEST_F(Drawing, ImageKeepsItsOrientationAndIsTintedByTheCurrentColour) {
    ofImage image;
    ASSERT_TRUE(image.loadImage(fixtureFile("toolkit_quadrants.png")));
    EXPECT_EQ(image.getWidth(), 8);
    EXPECT_EQ(image.getHeight(), 8);
    ofSetColor(255, 255, 255);
    // The 8 × 8 picture is stretched to 16 × 16, so each quadrant covers 8 × 8 pixels; at (20, 10)
    // the top-left quadrant spans x 20..27 and y 10..17. The red tint multiplies each colour, so
    // green goes to black and white goes to red.
    image.draw(20, 10, 16, 16);
    ofSetColor(255, 0, 0);  // tint: only red survives
    image.draw(100, 10, 16, 16);
    expectNear(at(22, 12), {255, 0, 0, 255}, 1, "top-left quadrant");
    expectNear(at(33, 12), {0, 255, 0, 255}, 1, "top-right quadrant");
    expectNear(at(22, 23), {0, 0, 255, 255}, 1, "bottom-left quadrant");
    expectNear(at(33, 23), {255, 255, 255, 255}, 1, "bottom-right quadrant");
    expectNear(at(113, 12), {0, 0, 0, 255}, 1, "green tinted red");
    expectNear(at(113, 23), {255, 0, 0, 255}, 1, "white tinted red");
}

TEST_F(Drawing, MissingImageHoldsNothingAndWarnsWhenDrawn) {
    ofImage image;
    testing::internal::CaptureStderr();
    // Loading must log the missing name, and drawing must warn and draw nothing.
    EXPECT_FALSE(image.loadImage(fixtureFile("no-such-picture.png")));
    image.draw(0, 0, 10, 10);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(image.isAllocated());
    EXPECT_NE(log.find("no-such-picture.png"), std::string::npos) << log;
    EXPECT_NE(log.find("draw(): texture is not allocated"), std::string::npos) << log;
    EXPECT_EQ(at(5, 5).a, 0);
}

TEST_F(Drawing, TextureLoadsIntoTextureAndDrawsTinted) {
    ofTexture texture;
    // A white picture tinted by the colour must come out as exactly that colour.
    ASSERT_TRUE(ofLoadImage(texture, dataFile("white.png")));
    ofSetColor(100, 150, 200, 255);
    texture.draw(0, 0, 50, 50);
    expectNear(at(25, 25), {100, 150, 200, 255}, 1, "white picture tinted");
}

// After point sprites with coordinate replacement, textured quads show their picture again.
TEST_F(Drawing, PointSpritesSwitchedOffLeaveTexturedQuadsIntact) {
    // Turns point sprites on and then off before drawing an ordinary textured quad.
    ofImage image;
    ASSERT_TRUE(image.loadImage(fixtureFile("toolkit_quadrants.png")));
    ofEnablePointSprites();
    ofDisablePointSprites();
    ofSetColor(255, 255, 255);
    image.draw(20, 10, 16, 16);
    expectNear(at(22, 12), {255, 0, 0, 255}, 1, "top-left quadrant");
    expectNear(at(33, 23), {255, 255, 255, 255}, 1, "bottom-right quadrant");
}

TEST(FrameBuffer, DrawnAtXYLandsAtWindowPixelsTopLeftOriented) {
    ofFbo panel;
    panel.allocate(60, 40);
    EXPECT_EQ(panel.getWidth(), 60);
    EXPECT_EQ(panel.getHeight(), 40);
    panel.begin();
    ofClear(0, 255, 0, 255);
    ofSetColor(255, 0, 0);
    ofRect(0, 0, 10, 10);
    panel.end();

    ofClear(0, 0, 0, 255);
    ofDisableBlendMode();
    ofSetColor(255, 255, 255);
    panel.draw(100, 50);
    ofSetColor(255, 255, 255, 255);
    panel.draw(300, 200, 120, 80);  // stretched to twice its size
    ofEnableAlphaBlending();

    const std::vector<unsigned char> screen = ofReadScreenPixelsRGBA(0, 0, testWindowW, testWindowH);
    auto at = [&](int x, int y) { return pixelAt(screen, testWindowW, x, y); };
    EXPECT_EQ(at(100, 50).r, 255) << "the panel's top-left pixel";
    EXPECT_EQ(at(109, 59).r, 255);
    EXPECT_EQ(at(110, 60).g, 255);
    EXPECT_EQ(at(159, 89).g, 255) << "the panel's bottom-right pixel";
    EXPECT_EQ(at(99, 50).g + at(99, 50).r, 0) << "left of the panel";
    EXPECT_EQ(at(100, 49).g + at(100, 49).r, 0) << "above the panel";
    EXPECT_EQ(at(160, 89).g, 0) << "right of the panel";
    EXPECT_EQ(at(301, 201).r, 255);
    EXPECT_EQ(at(318, 218).r, 255);
    EXPECT_EQ(at(322, 222).g, 255);
    EXPECT_EQ(at(419, 279).g, 255);
    EXPECT_EQ(at(420, 280).g, 0);
}

// A zero width is refused. begin, end and draw must then do no harm, and stderr is captured only
// to keep their warnings out of the output.
TEST(FrameBuffer, InvalidSizeStaysUnallocatedAndDrawsNothing) {
    ofFbo panel;
    testing::internal::CaptureStderr();
    panel.allocate(0, 10);
    panel.begin();
    panel.end();
    panel.draw(0, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(panel.isAllocated());
    EXPECT_TRUE(panel.readPixelsRGBA().empty());
}

TEST(FrameBuffer, NestedTargetsRestoreTheOuterOne) {
    ofFbo outer, inner;
    outer.allocate(50, 50);
    inner.allocate(20, 20);
    outer.begin();
    ofClear(0, 0, 0, 0);
    inner.begin();
    ofClear(255, 0, 0, 255);
    inner.end();
    ofSetColor(0, 0, 255);
    // inner.end() must make outer the target again, so this rect lands in outer. outer's own pixel
    // (5, 5) stays transparent, since the inner clear never reached it.
    ofRect(40, 40, 10, 10);  // in the outer buffer's own pixels
    outer.end();
    const std::vector<unsigned char> pixels = outer.readPixelsRGBA();
    EXPECT_EQ(pixelAt(pixels, 50, 45, 45).b, 255);
    EXPECT_EQ(pixelAt(pixels, 50, 5, 5).a, 0);
    EXPECT_EQ(pixelAt(inner.readPixelsRGBA(), 20, 10, 10).r, 255);
}

TEST(DrawingState, SwitchesReportTheirState) {
    // This relies on no earlier test leaving arb textures off, and this test turns them back on at
    // the end.
    EXPECT_TRUE(ofGetUsingArbTex()) << "on at start";
    ofDisableArbTex();
    EXPECT_FALSE(ofGetUsingArbTex());
    ofEnableArbTex();
    EXPECT_TRUE(ofGetUsingArbTex());
    ofNoFill();
    EXPECT_FALSE(ofGetFill());
    ofFill();
    EXPECT_TRUE(ofGetFill());
    EXPECT_EQ(ofGetWidth(), testWindowW);
    EXPECT_EQ(ofGetHeight(), testWindowH);
}
