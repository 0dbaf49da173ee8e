// The piece's records: notes, patterns and their occurrences.
// Plain data with public fields; must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct Note {
    int morpheticPitch = 0;
    int midiPitch = 0;
    int voice = 1;
    float onsetBeats = 0;
    float durationBeats = 0;
    float startSeconds = 0;
    float endSeconds = 0;
    float durationSeconds = 0;
};

struct Occurrence {
    int occurrenceId = 0;
    std::string label;
    float exactness = 1.0f;
    std::vector<int> noteIndices;  // indices into notes; repeats kept
    float startSeconds = 0;
    float endSeconds = 0;
    float durationSeconds = 0;
    float graphX = 0;
    float graphY = 0;
    std::vector<Occurrence*> containers;           // not owned
    std::vector<Occurrence*> immediateContainers;  // not owned
    float radius = 0;
    int patternId = 0;
    int indexInPattern = 0;
    int patternIndex = 0;
};

struct Pattern {
    int patternId = 0;
    std::string name;
    std::vector<Occurrence*> occurrences;  // owned by this pattern
    bool visible = true;

    Pattern() = default;
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;
    ~Pattern() {
        for (Occurrence* o : occurrences) delete o;
    }
};

// The pattern list owns its patterns (and through them their occurrences).
using PatternList = std::vector<std::unique_ptr<Pattern>>;
