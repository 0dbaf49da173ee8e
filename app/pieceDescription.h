// The piece settings and the reader of the piece description (key lines such as
// "AUDIO_FILE_TEMPO:190").
// Pure logic: must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <string>

struct PieceSettings {
    bool hasSampleTimeData = false;
    bool useMorpheticPitch = true;
    float audioFileTempo = 190;
    float anacrusis = 1.5f;
    std::string notesFileName, patternFileName, soundFileName;
    float xScale = 1.0f, yScale = 1.0f, yPosition = 1.0f;
};

// Resets the four reset values, then reads the key lines of the description at path.
void readPieceDescriptionFile(const char* path, PieceSettings& settings);
