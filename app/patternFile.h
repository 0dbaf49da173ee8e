// The reader of the pattern file: pattern, name, rating, occurrence and exactness lines,
// and note lines matched to the sorted notes.
// Pure logic: must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <string>
#include <vector>

#include "records.h"

// Appends the file's patterns with their occurrences; notes must be in the note order.
// A file that cannot be opened adds nothing; a line with no record to act on is skipped.
void readPatternFile(const std::string& path, const std::vector<Note>& notes,
                     bool useMorpheticPitch, PatternList& patterns);
