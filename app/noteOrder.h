// The note order (onset hundredths, voice, MIDI pitch) and the binary-search note lookup.
// Pure logic: must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <vector>

#include "records.h"

// onsetBeats times 100 in double precision, truncated toward zero. NaN gives 0; values
// beyond the int range give the nearest int limit.
int onsetHundredths(float onsetBeats);

// Negative when a comes first, zero for equal keys, positive when a comes after: the
// difference of the first key that differs (onset hundredths, voice, MIDI pitch),
// clamped to the int range with its sign kept.
int compareNotes(const Note& a, const Note& b);

// Ascending note order; equal keys end up in no particular order.
void sortNotes(std::vector<Note>& notes);

// Index of a note in [lo, hi] (both included, clipped to the list) whose key equals the
// key note's, comparing morphetic or MIDI pitch as byMorphetic says; -1 when none.
int findNoteInRange(const std::vector<Note>& notes, const Note& key, int lo, int hi, bool byMorphetic);

// findNoteInRange over the whole list.
int findNote(const std::vector<Note>& notes, const Note& key, bool useMorpheticPitch);
