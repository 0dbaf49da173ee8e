// Image files decoded with FreeImage into textures.
#include "ofImage.h"

#include <FreeImage.h>
#include <GL/glew.h>

#include "ofLog.h"
#include "ofUtils.h"

namespace {

// A function-local static is initialised exactly once, even when several threads call this at the
// same time, so FreeImage_Initialise runs once per process on the first load.
void initialiseFreeImage() {
    static const bool initialised = [] {
        FreeImage_Initialise(FALSE);
        return true;
    }();
    (void)initialised;
}

}  // namespace

bool ofLoadImage(ofTexture& tex, const std::string& path) {
    initialiseFreeImage();
    tex.clear();
    const std::string fullPath = ofToDataPath(path);
    // The file's bytes are probed first and the extension is used only when they give no format,
    // so a misnamed file still decodes by its content.
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(fullPath.c_str(), 0);
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(fullPath.c_str());
    FIBITMAP* bitmap = nullptr;
    if (format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format))
        bitmap = FreeImage_Load(format, fullPath.c_str(), 0);
    if (!bitmap) {
        ofLogError("ofImage") << "loadImage(): couldn't load image from \"" << fullPath << "\"";
        return false;
    }
    // Converting to 32 bits gives palette, grey and 24-bit files one pixel layout for the single
    // GL_BGRA allocate call; the source bitmap is freed at once, whether conversion worked or not.
    FIBITMAP* rgba = FreeImage_ConvertTo32Bits(bitmap);
    FreeImage_Unload(bitmap);
    bool ok = false;
    if (rgba) {
        // FreeImage keeps 32-bit pixels as BGRA bytes (little-endian), bottom row first.
        ok = tex.allocate(static_cast<int>(FreeImage_GetWidth(rgba)), static_cast<int>(FreeImage_GetHeight(rgba)),
                          FreeImage_GetBits(rgba), GL_BGRA, static_cast<int>(FreeImage_GetPitch(rgba)));
        FreeImage_Unload(rgba);
    }
    // A failed conversion or allocation logs the same message as a failed read.
    if (!ok) ofLogError("ofImage") << "loadImage(): couldn't load image from \"" << fullPath << "\"";
    return ok;
}

bool ofImage::loadImage(const std::string& filename) { return ofLoadImage(texture, filename); }

void ofImage::draw(float x, float y, float w, float h) { texture.draw(x, y, w, h); }
