#pragma once
// Small operations on model text that the whole system shares: where a
// paragraph, section or page range ends; making model strings; the run of one
// inline object and of a tracked change; list runs; autotitle model lengths;
// removing groups of attributes; keeping ranging attributes constant after an
// edit; floating elements; the filters of the browser panes; the XML form of
// grid records.

#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/vocabulary/VXTextView.h"

#include "foundation/records/VXGridRecords.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"
#include "pf/Set.h"

class VXParagraphDirection;
class VXStyleSet;
class VXTagSet;
class VXTextLanguage;
class VXXMLObjectBuilding;

// ---- where units end ----
// Just after the first paragraph break at or after `start`; the length when
// there is none; `start` itself at or past the end.
uint64_t findParagraphEnd(VXTextView text, uint64_t start);
// The same, reporting the break that ended the paragraph (U+0003 when the end
// of the text came first).
uint64_t findParagraphEndLastCharacter(VXTextView text, uint64_t start, char16_t* lastCharacter);
// Just after the first U+F501 or U+F502 at or after `start`, else the length.
uint64_t findSectionEnd(VXTextView text, uint64_t start);
// Just after the first U+F501 at or after `start`, else the length.
uint64_t findPageRangeEnd(VXTextView text, uint64_t start);
bool hasEOT(VXTextView text);

// ---- making model strings ----
// The plain text and U+0003, all with the attributes of a fresh text.
pf::Ref<pf::AttributedString> tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
    const QString& plain, const VXStyleSet* styleSet, VXParagraphDirection* direction, VXTextLanguage* textLanguage,
    bool pageAndSection, bool paragraph);

// ---- runs ----
// The run of one inline object around the offset: neighbouring placeholders
// of the character that carry the very same object under the key. An empty
// range at the offset when there is no object and no such character there.
pf::Range rangeOfVariableLengthInlineAtOffsetWithInlineKeyInlineCharacter(const pf::AttributedString* s,
                                                                         uint64_t offset, const QString& key,
                                                                         char16_t character);
pf::Range rangeOfVariableLengthInlineOfTypeAtOffset(const pf::AttributedString* s, VXVariableLengthInlineType type,
                                                    uint64_t offset);
// With the kind of the character at the offset; empty at the offset for a
// character that is no placeholder.
pf::Range rangeOfVariableLengthInlineAtOffset(const pf::AttributedString* s, uint64_t offset);
pf::Range getAutotitleRangeAtOffset(const pf::AttributedString* s, uint64_t offset);
pf::Range getCitationRangeAtOffset(const pf::AttributedString* s, uint64_t offset);
pf::Range getHyperlinkRangeAtOffset(const pf::AttributedString* s, uint64_t offset);
pf::Range getLiveLocatorRangeAtOffset(const pf::AttributedString* s, uint64_t offset);
pf::Range rangeOfTableFormulaAtOffset(const pf::AttributedString* s, uint64_t offset);
pf::Range getReferenceRangeAtOffset(const pf::AttributedString* s, uint64_t offset);
pf::Range getStoryPointRangeAtOffset(const pf::AttributedString* s, uint64_t offset);
// The longest range around the offset with the same tracked insertion (or
// deletion) record as the offset, also when there is none.
pf::Range rangeOfInsertionAtOffset(const pf::AttributedString* s, uint64_t offset);
pf::Range rangeOfDeletionAtOffset(const pf::AttributedString* s, uint64_t offset);
// From `start`: the end of the list run there (the flag set), or the start of
// the next list run (the flag clear).
uint64_t findListEndOrStartIsListEnd(const pf::AttributedString* s, uint64_t start, bool* isListEnd);

// ---- styles and autotitles ----
// Brings every autotitle run to the length its stream's main format gives its
// title; true when the text changed.
bool adjustAutotitleModelLengths(pf::MutableAttributedString* s, const VXAutotitleConfigurationInterface* configuration);

// ---- removing attribute groups ----
void removeCharacterAttributesInRange(pf::MutableAttributedString* s, pf::Range range);
void removeCharacterOverridesInRange(pf::MutableAttributedString* s, pf::Range range);
void removeCharacterOverrides(pf::MutableAttributedString* s);
void removeParagraphAttributesInRange(pf::MutableAttributedString* s, pf::Range range);
void removeParagraphAttributes(pf::MutableAttributedString* s);
void removeParagraphOverridesInRange(pf::MutableAttributedString* s, pf::Range range);
void removeParagraphOverrides(pf::MutableAttributedString* s);
void removeContinuationAttributesInRange(pf::MutableAttributedString* s, pf::Range range);
void removeContinuationAttributes(pf::MutableAttributedString* s);
void removeListAttributesInRangeRemoveLevel(pf::MutableAttributedString* s, pf::Range range, bool removeLevel);
void removePageAttributesInRange(pf::MutableAttributedString* s, pf::Range range);
void removePageOverrides(pf::MutableAttributedString* s);
void removeSectionAttributesInRange(pf::MutableAttributedString* s, pf::Range range);
void removeInlineAttributesInRange(pf::MutableAttributedString* s, pf::Range range);
void removeFloatingElementsFromRange(pf::MutableAttributedString* s, pf::Range range);
// Every run keeps only its "characterStyleVariation".
void stripAllAttributesExceptVariationsInRange(pf::MutableAttributedString* s, pf::Range range);

// ---- ranging attributes ----
void matchParagraphRangingAttributesWithDictRange(pf::MutableAttributedString* s, const pf::Dictionary* d, pf::Range range);
void matchSectionRangingAttributesWithDictRange(pf::MutableAttributedString* s, const pf::Dictionary* d, pf::Range range);
void matchPageRangingAttributesWithDictRange(pf::MutableAttributedString* s, const pf::Dictionary* d, pf::Range range);
// Bits of the units fixRangingAttributesAt repairs.
enum : uint32_t {
    VXRangingParagraph = 1,
    VXRangingSection = 2,
    VXRangingPageRange = 4,
};
// Makes the text from the offset on continue the units that end before it.
void fixRangingAttributesAtPossibleBreakCharacters(pf::MutableAttributedString* s, uint64_t offset, uint32_t mask);
void fixRangingAttributesAt(pf::MutableAttributedString* s, uint64_t offset);

// ---- floating elements ----
// The whole range gets a copy of the container at its start, when there is one.
void duplicateFloatingElementsOnRange(pf::MutableAttributedString* s, pf::Range range);

// ---- filters of the browser panes ----
bool VXEvaluateTextFilter(const QString& filter, const QString& text);
// Passes when the text filter matches one of the texts (or is empty), the
// tags meet the tag filter (or it is empty), and the marker is in the marker
// filter (or it is empty).
bool VXEvaluateFilter(const QString& filter, const VXTagSet* tagFilter, const pf::Set* markerFilter,
                      const QString& first, const QString& second, const QString& third, const VXTagSet* tags,
                      const pf::Object* marker);

// ---- grid records as XML attributes ----
void VXGridRectXMLEncode(VXGridRect rect, VXXMLEncoder* encoder);
VXGridRect VXGridRectFromDictionary(const pf::Dictionary* attributes);
pf::Ref<VXXMLObjectBuilding> VXGridRectDictionaryBuilder();
void VXGridSizeXMLEncode(VXGridSize size, VXXMLEncoder* encoder);
VXGridSize VXGridSizeFromDictionary(const pf::Dictionary* attributes);
pf::Ref<VXXMLObjectBuilding> VXGridSizeDictionaryBuilder();
