#pragma once
// Questions about the tracked changes of a text that the editing around
// accepting and rejecting asks: whether a text (with what is nested in it)
// holds any tracked change, where the inserted half of a replacement begins,
// and where a selection goes when the insertions (or deletions) under it are
// about to disappear. Nothing here changes the text.

#include "text/locations/VXDocumentTextRange.h"

#include "pf/AttributedString.h"

// True as soon as a tracked-change record is found in the text, its table
// cells, notes, autotitle titles, citation texts, hyperlink texts and inline
// text boxes; also in header and footer overrides and floating text boxes
// when asked.
bool containsTrackedChangesDigInFloatingTextBoxes(const pf::AttributedString* s, bool digInHooters,
                                                  bool digInFloatingTextBoxes);

// The end of the stretch from the range's start that carries the same
// deletion record (or none) as its first character, at most the range's end.
uint64_t getInsertOffsetForReplaceInRange(const pf::AttributedString* s, pf::Range range);

// The range moved out of every run of insertions (exitInsertions) or
// deletions: the given range itself when it lies outside them, else an empty
// range at the start of the run (for a note or table that lies in the run, at
// the start of the run in the main text). `s` is the main text.
pf::Ref<VXDocumentTextRange> convertLocationByExitingInsertions(const pf::AttributedString* s,
                                                                VXDocumentTextRange* range, bool exitInsertions);
