// Reads one piece (description, note table and pattern file) for the core tests, with the
// reader's console line kept out of the test output.
// Must not include any GL header.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "noteTable.h"
#include "pieceDescription.h"
#include "records.h"

struct ReadPiece {
    PieceSettings settings;
    std::vector<Note> notes;
    PatternList patterns;
    float pieceDuration = 0;
};

// folder ends with '/'; description is the name of the description file inside it.
inline ReadPiece readPieceFrom(const std::string& folder, const std::string& description) {
    ReadPiece piece;
    readPieceDescriptionFile((folder + description).c_str(), piece.settings);
    testing::internal::CaptureStdout();
    readNotesAndPatternsInto(folder + piece.settings.notesFileName, folder + piece.settings.patternFileName,
                             piece.settings, piece.notes, piece.patterns, piece.pieceDuration);
    testing::internal::GetCapturedStdout();
    return piece;
}

inline const std::string& realDataFolder() {
    static const std::string folder = std::string(QUORVANE_SHARED_DIR) + "/realdata/";
    return folder;
}

inline const char* const realPieceDescriptions[] = {"wtc2f20.txt", "silverswan.txt", "mazurka24-4.txt",
                                                    "sonata04-2.txt"};
