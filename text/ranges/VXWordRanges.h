#pragma once
// Words by the character database's word-break roles. Hebrew words keep
// apostrophes (geresh typed as an apostrophe) and quotation marks (gershayim)
// inside them, Latin-like words (Arabic, Syriac and the other letters
// included) keep apostrophes and soft hyphens inside, Greek words keep their
// combining marks, and runs of kana, digits or spaces are grouped. Other
// punctuation and symbols are words of one character. A surrogate pair is
// looked up as its code point and never split.

#include "text/vocabulary/VXTextView.h"

#include "pf/AttributedString.h"

#include <cstdint>

// The word around the offset. With excludeEOT a final end-of-text mark is
// never part of a word. With the attributed text, a placeholder's word is the
// run of its inline object.
pf::Range getWordRangeAtOffsetAttributedStringExcludeEOT(VXTextView text, uint64_t offset,
                                                         const pf::AttributedString* attributedString, bool excludeEOT);
pf::Range getWordRangeAtOffsetExcludeEOT(VXTextView text, uint64_t offset, bool excludeEOT);
pf::Range getWordRangeAtOffsetExcludeEOT(const pf::AttributedString* s, uint64_t offset, bool excludeEOT);

pf::Range getHebrewWordRangeAtOffset(VXTextView text, uint64_t offset);
pf::Range getRomanWordRangeAtOffset(VXTextView text, uint64_t offset);
pf::Range getGreekWordRangeAtOffset(VXTextView text, uint64_t offset);
// The run of characters of the role around the offset; the character at the
// offset is taken whatever its role.
pf::Range getRangeOfWordBreakRole(VXTextView text, int32_t role, uint64_t offset);
// The run of the role that holds the offset; an empty range (logged) when
// the character at the offset has another role.
pf::Range groupTogetherCharacterAtOffsetWordBreakRole(VXTextView text, uint64_t offset, int32_t role);

// The word-break role of the character at the offset (of the whole code
// point for either half of a surrogate pair).
int32_t VXWordBreakRoleAtOffset(VXTextView text, uint64_t offset);
