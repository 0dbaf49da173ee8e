// The piece dialog on the toolkit's modal file chooser.
#include "FileDialog.h"

#include <cstring>

#include "ofSystemUtils.h"
#include "ofUtils.h"

namespace {
// Longest full path the chooser may return, closing NUL excluded.
constexpr std::size_t maxPathLength = 259;
}  // namespace

std::string FileDialog::openFile(const char* filter, void* /*owner*/) {
    std::string result;
    if (filter == nullptr) return result;
    const std::string description = filter;
    const char* patternStart = filter + description.size() + 1;
    const std::string pattern = patternStart;
    // The bundled demo piece is proposed; its path is fixed before any piece moves the data root.
    static const std::string demoPiece = ofToDataPath("demo/demo.txt", true);
    const std::string chosen = ofSystemOpenFileDialog(description, pattern, demoPiece);
    if (chosen.size() > maxPathLength) return result;
    result = chosen;
    return result;
}
