#pragma once
// Inserting, removing and replacing text in a text part. Each edit keeps the
// ranging attributes consistent across it (inserted text takes the paragraph,
// section and page attributes of the place it lands in, the "bibliography"
// section tags stay unique, floating elements stay with their page range) and
// ends with the end-of-text upkeep.
//
// With a change author the edit is tracked: inserted text is marked as an
// insertion, removed text stays marked as a deletion (or packed into hidden
// U+F40E placeholders) except what the same author inserted earlier, and
// marks of one author that touch are merged into one change. One call makes
// one record, shared by every run it marks.
//
// These act on the wrapper the way its own operations would (the receiver is
// the first parameter); they sit here because they need the change records
// and the deep attribute operations above the text layer.

#include "text/editing/VXString.h"

#include "pf/AttributedString.h"
#include "pf/Geometry.h"

#include <QString>

#include <cstdint>

class VXAutotitleConfiguration;
class VXChangeAuthor;
class VXDocumentTextRange;
class VXElementLengthChangeNotificationClient;

// Inserts the text at the offset. A virtual break specification (1 paragraph,
// 2 section, 4 page-style break) makes the text count as holding those breaks.
void insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
    VXString* string, const pf::AttributedString* characters, uint64_t offset, bool respectRangingAttributes,
    uint16_t virtualBreakSpec, VXChangeAuthor* author, bool isReplace, const VXAutotitleConfiguration* configuration);
// Inserts plain characters with the character attributes found at the offset.
void insertCharactersAtOffset(VXString* string, const QString& characters, uint64_t offset);
// Replaces the range by the text as it stands: no repair, no marks.
void rawInsertAttributedCharactersRange(VXString* string, const pf::AttributedString* characters, pf::Range range);
void fixupRangingAttributesAfterOffset(VXString* string, uint64_t offset);

// Removes (or with an author marks) the range; answers the range of what
// stays of it. With no author and preferRangingAttributesAtStart, the text
// after the range takes the ranging attributes of the range's first
// paragraph (section, page range) where the range removes its start.
pf::Range removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
    VXString* string, pf::Range range, VXChangeAuthor* author, bool hideDeletions, bool isReplace,
    bool preferRangingAttributesAtStart);
pf::Range _removeCharactersInRangeChangeAuthorHideDeletionsIsReplace(VXString* string, pf::Range range,
                                                                    VXChangeAuthor* author, bool hideDeletions,
                                                                    bool isReplace);
// Merges the marks under the key ("characterInsertion" or "characterDeletion")
// at the ends of the range with touching marks of the same author; answers
// the range the marked text covers afterwards.
pf::Range _patchCharacterInsertionDeletionAroundRangeChangeKey(VXString* string, pf::Range range, const QString& key);

// A replacement: the string and its range, the new text, where the string
// stands in the document (may be none), the client told of length changes,
// the change author when changes are tracked (none: untracked), whether
// deletions are hidden, and how ranging attributes at the range's ends are
// kept.
struct VXTextReplacement {
    VXString* string = nullptr;
    pf::Range range{};
    const pf::AttributedString* replacement = nullptr;
    const VXDocumentTextRange* location = nullptr;
    VXElementLengthChangeNotificationClient* client = nullptr;
    VXChangeAuthor* author = nullptr;
    bool shouldHideDeletion = false;
    bool respectRangingAttributes = true;
    bool preferRangingAttributesAtStart = true;
    const VXAutotitleConfiguration* configuration = nullptr;
};

// Replaces the range by the text; answers the range of the resulting text
// (what stays marked of the old text and the new text). The client, when
// given, is told where the length changed: once, or with the wrapper's
// noAtomicReplace once per step.
pf::Range replaceTextInRangeWithAttributedStringLocationLengthChangeClientChangeAuthorShouldHideDeletionRespectRangingAttributesPreferRangingAttributesAtStartAutotitleConfiguration(
    const VXTextReplacement& replacing);
// The string takes the attributes at the range's start.
pf::Range replaceTextInRangeWithStringLocationLengthChangeClientChangeAuthorShouldHideDeletionAutotitleConfiguration(
    VXString* string, pf::Range range, const QString& replacement, const VXDocumentTextRange* location,
    VXElementLengthChangeNotificationClient* client, VXChangeAuthor* author, bool shouldHideDeletion,
    const VXAutotitleConfiguration* configuration);

// Seconds since 1 January 2001 UTC, the epoch of change time stamps.
double VXTrackedEditTimeStampNow();
