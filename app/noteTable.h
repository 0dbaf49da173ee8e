// The reader of the note table (one note per comma-separated line) and the whole
// reading of a piece's notes and patterns.
// Pure logic: must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <string>
#include <vector>

#include "pieceDescription.h"
#include "records.h"

// Appends the table's notes (unsorted, voice 1, times in seconds worked out) and returns
// the piece duration: the largest end above 0, else 0. A table that cannot be opened adds
// nothing and gives 0.
float readNoteTable(const std::string& path, bool hasSampleTimeData, float audioFileTempo,
                    float anacrusis, std::vector<Note>& notes);

// Reads the note table, prints "size of notes: N" on standard output (flushed), sorts
// notes into the note order, then reads the pattern file. Appends to notes and patterns.
void readNotesAndPatternsInto(const std::string& notesPath, const std::string& patternPath,
                              const PieceSettings& settings, std::vector<Note>& notes,
                              PatternList& patterns, float& pieceDuration);
