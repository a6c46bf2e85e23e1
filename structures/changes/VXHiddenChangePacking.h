#pragma once
// Hiding and showing tracked insertions and deletions. A hidden run is packed
// into one placeholder character, U+F40E, whose attributes are those of the
// run's first character (without insertion and deletion marks) plus a hidden
// record under the run's key. The record holds the packed text (without that
// key: a nested change of the other kind stays in it) and, when the text
// ended in a paragraph break, the ranging attributes of the paragraph that
// followed it, which that paragraph gives up while the run is packed.
//
// The possible-break-characters mask says which ranging attributes the text
// carries: 1 paragraphs, 2 sections, 4 page ranges (7 for the main text; 1
// for notes, cells and text boxes; 0 for titles, citations, link texts,
// headers and footers).
//
// Callers hand whole runs: the range of one record to pack, the offset where
// a record's run starts to toggle or expand; they find them by walking the
// attribute runs. These operations do not check it.

#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"

#include <QString>

#include <cstdint>

// Packs the run under the key into one placeholder; answers 1.
uint64_t packInsertionDeletionAtRangeKeyPossibleBreakCharacters(pf::MutableAttributedString* s, pf::Range range,
                                                               const QString& key, uint16_t possibleBreakCharacters);
// Packs a visible run, or unpacks a placeholder back into its text with its
// paragraph's own attributes. Answers the run's length before; the change of
// length goes through `delta` when given.
uint64_t handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(pf::MutableAttributedString* s, uint64_t offset,
                                                                       const QString& key,
                                                                       uint16_t possibleBreakCharacters,
                                                                       int64_t* delta);
// For writing only: puts the packed text back where its placeholder stood,
// every character carrying the same hidden record, and gives the next
// character the attributes of its own paragraph, repairing nothing else.
// Answers the length put back.
uint64_t crudlyExpandInsertionDeletionAtOffsetKey(pf::MutableAttributedString* s, uint64_t offset, const QString& key);
// The text with every packed run expanded crudely, so that it can be written
// with the hidden text as characters; the receiver itself when it holds no
// packed run.
pf::Ref<pf::AttributedString> stringByCrudlyExpandingAllInsertionsDeletion(const pf::AttributedString* s);
