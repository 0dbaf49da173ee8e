// Occurrence graph layout: rows, circle positions, labels, the lines to paint and what of them
// can show in the picture.
// Pure logic; must not include any GL, GLUT, OpenAL or GTK header.
#include "occurrenceGraph.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ofMath.h"

namespace {

constexpr float timeAxisWidth = 710;
constexpr float timeAxisLeft = 30;
constexpr float slotWidth = 60;
constexpr float slotGap = 5;
constexpr float spreadLimit = 800;
constexpr float rowPitch = 65;
constexpr float firstRowY = 50;
constexpr float circleRadius = 23;

// Adding 1 to a negative float of at most this magnitude is exact.
constexpr float exactStepLimit = 16777216.0f;  // 2^24

// How many 1-pixel steps from x >= 1 can be taken at once: steps that keep x below the next
// power of two are exact, and steps from values of at most spreadLimit - slotWidth - 1 and
// below needed are ones that the loop takes for sure.
double exactStepsFrom(float x, float needed) {
    int exponent = 0;
    std::frexp(x, &exponent);
    const double belowNextPower = std::ceil(std::ldexp(1.0, exponent) - x) - 1;
    const double lastFrom = std::min(std::floor(double{spreadLimit - slotWidth - 1} - x),
                                     std::ceil(static_cast<double>(needed) - x) - 1);
    return std::min(belowNextPower, lastFrom + 1);
}

// Moves x right in 1-pixel steps until its slot clears the previous one by the gap or reaches
// the right limit. Runs of steps that are exact anyway are taken at once; a value too far left
// for a step to change it continues as if it had stepped in from the left.
float spreadRight(float x, float previousSlotEnd) {
    while (x + slotWidth < spreadLimit && previousSlotEnd + slotGap > x) {
        if (x + 1 == x) {
            return std::min(spreadLimit - slotWidth, std::ceil(previousSlotEnd + slotGap));
        }
        if (x <= -2 && x >= -exactStepLimit && previousSlotEnd + slotGap > -1) {
            x = x + std::floor(-1 - x);
            continue;
        }
        if (x >= 1) {
            const double steps = exactStepsFrom(x, previousSlotEnd + slotGap);
            if (steps >= 2) {
                x = x + static_cast<float>(steps);
                continue;
            }
        }
        x = x + 1;
    }
    return x;
}

// The row letter: the character code 65 + row, kept to its byte value.
char rowLetter(std::size_t row) {
    return static_cast<char>(static_cast<unsigned char>((65 + row) & 0xFF));
}

}  // namespace

void numberAndLayoutOccurrences(PatternList& patterns, float pieceDuration) {
    for (std::size_t d = 0; d < patterns.size(); ++d) {
        const char letter = rowLetter(d);
        const float y = static_cast<float>(static_cast<double>(d) * rowPitch + firstRowY);
        float previousSlotEnd = 0;
        std::vector<Occurrence*>& occurrences = patterns[d]->occurrences;
        for (std::size_t i = 0; i < occurrences.size(); ++i) {
            Occurrence& o = *occurrences[i];
            o.patternIndex = static_cast<int>(d);
            o.indexInPattern = static_cast<int>(i);
            float x = ofMap(o.startSeconds, 0, pieceDuration, 0, timeAxisWidth, false) + timeAxisLeft;
            x = spreadRight(x, previousSlotEnd);
            o.graphX = x;
            o.graphY = y;
            o.radius = circleRadius;
            o.label = letter + std::to_string(i + 1);
            previousSlotEnd = x + slotWidth;
        }
    }
}

std::vector<GraphLine> occurrenceGraphLines(const PatternList& patterns) {
    std::vector<GraphLine> lines;
    for (const auto& p : patterns) {
        if (!p->visible) continue;
        for (const Occurrence* o : p->occurrences) {
            for (const Occurrence* c : o->immediateContainers) {
                if (c == nullptr || c->patternIndex < 0) continue;
                const auto row = static_cast<std::size_t>(c->patternIndex);
                if (row >= patterns.size() || !patterns[row]->visible) continue;
                lines.push_back({o->graphX, o->graphY, c->graphX, c->graphY});
            }
        }
    }
    return lines;
}

bool boxCanShow(float left, float top, float right, float bottom, float margin, float width, float height) {
    return !(right < -margin || left > width + margin || bottom < -margin || top > height + margin);
}

// Clips the segment's parameter range to each side of the widened picture in turn; the line
// can show when some part of the range is left.
bool lineCanShow(const GraphLine& line, float margin, float width, float height) {
    for (float v : {line.x1, line.y1, line.x2, line.y2}) {
        if (!std::isfinite(v)) return true;
    }
    const double x = line.x1, y = line.y1;
    const double dx = static_cast<double>(line.x2) - x, dy = static_cast<double>(line.y2) - y;
    const double m = margin;
    // Inside the side i means p[i] * t <= q[i].
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x + m, width + m - x, y + m, height + m - y};
    double from = 0, to = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) from = std::max(from, t);
        else to = std::min(to, t);
        if (from > to) return false;
    }
    return true;
}
