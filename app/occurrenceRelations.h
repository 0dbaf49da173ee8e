// Occurrence relations: occurrence times, the occurrence and pattern orders, containment and
// immediate containers. Pure logic on the piece's records; must not include any GL, GLUT,
// OpenAL or GTK header. The pattern list must hold no null patterns or occurrences.
#pragma once

#include <memory>
#include <vector>

#include "records.h"

// Sorts each occurrence's noteIndices and sets its start, end and duration from its notes.
// An occurrence without note indices, or with an index outside notes, keeps its times.
void computeOccurrenceTimes(const std::vector<Note>& notes, PatternList& patterns);

// The occurrence order: earlier start first; a NaN start comes after every other start.
bool occurrenceStartsEarlier(const Occurrence* a, const Occurrence* b);

// The pattern order: longer first occurrence first; a NaN duration comes after every other
// duration and a pattern without occurrences after every pattern that has one.
bool patternFirstOccurrenceLonger(const std::unique_ptr<Pattern>& p, const std::unique_ptr<Pattern>& q);

// Sorts every pattern's occurrences by start, then the patterns by first-occurrence duration.
void orderOccurrencesAndPatterns(PatternList& patterns);

bool isContainedIn(const Occurrence& a, const Occurrence& b);

// Every occurrence that has y among its containers, in pattern order, then occurrence order.
std::vector<Occurrence*> occurrencesContainedIn(const PatternList& patterns, const Occurrence* y);

// All-pairs containment: appends to every occurrence's containers.
void computeContainersLiteral(PatternList& patterns);
// Appends o's immediate containers; needs every occurrence's containers to be complete.
void findImmediateContainers(const PatternList& patterns, Occurrence& o);
void computeImmediateContainersLiteral(PatternList& patterns);

// Same results as the literal versions, in the same order, without the all-pairs scans
// (fastContainment.cpp, fastImmediateContainers.cpp).
void computeContainers(PatternList& patterns);
void computeImmediateContainers(PatternList& patterns);
