// The timeline bar's figures: its place, the drag preview, the handle's easing and the seek
// fraction of a release. No GL here.
#include "timeline.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "viewMaths.h"

ofRectangle timelineRectForWidth(int windowWidth) {
    return ofRectangle(static_cast<float>(static_cast<long long>(windowWidth) - 421), 1, 420, 40);
}

bool timelineDragPreview(int mouseX, const ofRectangle& bar, float pieceDuration,
                         std::string& text, float& timelineFill) {
    const float offset = mouseX - bar.x;
    const float exactSecs = offset * pieceDuration / bar.width;
    // Float-to-int conversion is only defined inside int's range.
    if (!(exactSecs > -2147483648.f && exactSecs < 2147483648.f)) return false;
    const int secs = static_cast<int>(exactSecs);
    if (secs <= 0 || secs % 60 == 0) return false;
    text = minutesSecondsText(secs);
    timelineFill = offset;
    return true;
}

float easeTimelineFill(float timelineFill, float positionFraction, float barWidth) {
    return timelineFill - (timelineFill - positionFraction * barWidth) / 5;
}

float timelineReleaseFraction(int x, const ofRectangle& bar) {
    if (bar.width == 0) return 0;
    return (x - bar.x) / bar.width;
}

std::string formatFraction(double fraction) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << fraction;
    return out.str();
}
