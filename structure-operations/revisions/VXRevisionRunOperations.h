#pragma once
// What accepting or rejecting does to the characters of one tracked change,
// on a mutable text. The single-revision operations of a text part run these
// on a copy of the revision's range and put the copy back through the text
// part (so undo and damage follow); the whole-text walk runs them on its
// working copy. Keeping one form of each means that accepting a revision one
// by one and accepting everything at once give the same text.

#include "structures/changes/VXAttributesChange.h"

#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"

#include <QString>

#include <cstdint>

class VXStyleSet;

// Unpacks the hidden insertion or deletion at the offset (its placeholder)
// and drops its mark from the text put back; the mask is the text's
// possible-break-characters mask. Answers the change of length; the packed
// run's length goes through `oldLength` when given.
int64_t unpackAndUnmarkInsertionDeletionAtOffset(pf::MutableAttributedString* s, uint64_t offset, const QString& key,
                                                 uint16_t possibleBreakCharacters, uint64_t* oldLength = nullptr);
// Removes the run of the insertion or deletion at the offset (its stretch of
// the key, up to `limit`), and lets the text after it continue the units
// that end before it. A packed run is unpacked first, so that the paragraph
// after it gets back the ranging attributes it gave up while packed. The end
// of the text is never removed. Answers the range the run had (one
// character for a placeholder); the change of length is minus its length.
pf::Range removeInsertionDeletionRunAtOffset(pf::MutableAttributedString* s, uint64_t offset, const QString& key,
                                             uint16_t possibleBreakCharacters, uint64_t limit);

// Puts back over the range the attributes that the record under the change
// key remembers from before the change, and drops the record. Paragraph
// changes go paragraph by paragraph: a paragraph that had no list level
// before leaves its list, one that had a level gets the list attributes of
// the paragraphs around its place in `surroundings` (the range shifted by
// `surroundingsOffset`), or the style set's default list style.
void restoreAttributesOfChangeInRange(pf::MutableAttributedString* s, pf::Range range, const QString& changeKey,
                                      const VXAttributesChange* record, const VXStyleSet* styleSet,
                                      const pf::AttributedString* surroundings, uint64_t surroundingsOffset);

// The five attribute-change keys in the order the whole-text walk handles
// them: page, section, list, paragraph, character.
const QStringList& attributeChangeKeysOuterFirst();
