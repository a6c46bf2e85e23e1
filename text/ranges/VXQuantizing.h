#pragma once
// The units of model text that ranges and carets must never split: a
// surrogate pair, a table (a run of U+F401 whose row groups share one table
// definition), the run of one inline object, an annotation, a tracked change;
// and the runs of tables, inline objects and annotations themselves.

#include "text/locations/VXTextLocation.h"
#include "foundation/records/VXTextRecords.h"

#include "pf/AttributedString.h"

#include <QString>

#include <vector>

// ---- tables, inline objects, annotations ----
// The row group at the offset and those of the directly following U+F401
// characters of the same table; empty when the offset carries no row group
// with a table definition.
std::vector<pf::Ref<pf::Object>> tableRowsAtOffset(const pf::AttributedString* s, uint64_t offset);
// The characters around the offset whose row groups share its table
// definition; missing when there is none.
pf::Range getTableRangeAtOffset(const pf::AttributedString* s, uint64_t offset);
// The citation's or hyperlink's run in the text that encloses the location.
VXTextLocationRange getCitationTextLocationRangeForTextLocation(const pf::AttributedString* root, VXTextLocation location);
VXTextLocationRange getHyperlinkTextLocationRangeForTextLocation(const pf::AttributedString* root, VXTextLocation location);
// For a location inside an inline object: the object's run (an annotation's
// stretch), as a range in the text that holds the object.
VXTextLocationRange rangeOfTextInlineAtLocation(const pf::AttributedString* root, VXTextLocation location);
// The neighbouring runs whose annotation sets hold the annotation; missing
// when the set at the offset does not hold it.
pf::Range rangeOfAnnotationAtOffset(const pf::AttributedString* s, const pf::Object* annotation, uint64_t offset);
pf::Range rangeOfAnnotationWithIDAtOffset(const pf::AttributedString* s, uint64_t annotationID, uint64_t offset);
// Forwards the first U+F6FD at or after the offset; backwards the start of
// the run of the last one before it; not found when there is none.
uint64_t nextAutotitleFromOffsetBackWards(const pf::AttributedString* s, uint64_t offset, bool backwards);

// ---- quantizing ----
// The unit after (forward) or before the offset.
pf::Range getQuantizedRangeForOffsetForward(const pf::AttributedString* s, uint64_t offset, bool forward);
// The range grown to whole units at both ends.
pf::Range quantizeRange(const pf::AttributedString* s, pf::Range range);
VXTextLocationRange getQuantizedLocationRangeForTextLocationBackwards(const pf::AttributedString* root,
                                                                      VXTextLocation location, bool backwards);
// The range grown so that it cuts no stretch that carries the key.
pf::Range quantizeRangeToBounderiesOfKey(const pf::AttributedString* s, pf::Range range, const QString& key);
// The unit the offset falls strictly inside, else the empty range there.
pf::Range quantizeCharacterOffsetToRange(const pf::AttributedString* s, uint64_t offset);
// The caret edge moved out of any unit.
VXCharacterEdge quantizeCharacterEdgeDontTrailParagraphEnd(const pf::AttributedString* s, VXCharacterEdge edge,
                                                           bool dontTrailParagraphEnd);
// A tracked-change range grown over neighbouring changes of the same author.
pf::Range externCharacterInsertionDeletionKeyExtendBackExtendForward(const pf::AttributedString* s, pf::Range range,
                                                                     const QString& key, bool extendBack,
                                                                     bool extendForward);

// ---- string utilities ----
// "Figure copy 12" with " copy " gives "Figure" and 12; anything without a
// number of decimal digits after the last prefix comes back as it is, with 0.
QString stringByTrimmingOptionalUniqunessNumberingWithPrefixExtractedNumber(const QString& s, const QString& prefix,
                                                                           int64_t* number);
bool hasPrefixCaseInsensitive(const QString& s, const QString& prefix);
// CR LF, LF and U+2029 become one CR; the direction marks and embeddings
// (U+200E, U+200F, U+202A to U+202E) are deleted.
void convertNewlinesAndStripString(QString& s);
QString stringByConvertingNewlinesAndStrippingGarbage(const QString& s);
void convertReturnsToSpaces(QString& s);
