#pragma once
// Lists in a text: the bounds of a list, the level attributes in force at a
// paragraph, the list attributes a new list paragraph takes from its
// neighbours, and the list commands (raise, lower or end the level; set an
// override, a list attribute, the list attributes or the list style). The
// commands act on whole paragraphs; with a change author each paragraph
// (levels) or list stretch (the other commands) is recorded as a tracked
// change before it changes, and text marked as deleted is left alone.

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/Geometry.h"
#include "pf/MutableAttributedString.h"

#include <QString>

#include <cstdint>

class VXChangeAuthor;
class VXListLevel;
class VXListLevelAttributes;
class VXListLevelAttributesOverride;
class VXListStyle;

// The range grown to the whole list paragraphs it meets; {NotFound, 0} when
// it meets no list paragraph.
pf::Range extendRangeToListBounds(const pf::AttributedString* text, pf::Range range);
// The "listLevel" at the offset, or none.
VXListLevel* listLevelAt(const pf::AttributedString* text, uint64_t offset);
// The level attributes in force at the offset (the paragraph's override of
// its level resolved against its list style), or none outside a list. The
// outputs (may be none): whether the paragraph runs right to left, and the
// number its level restarts at (1 unless the paragraph says otherwise).
pf::Ref<VXListLevelAttributes> listLevelAttributesAtIsRTLStartAtIndex(const pf::AttributedString* text,
                                                                      uint64_t offset, bool* isRTL, int* startAt);
// The list attributes (level aside) of the list paragraph just before the
// range, else of the one at its end, else only the default list style.
pf::Ref<pf::Dictionary> listAttributesAroundRangeDefaultListStyle(const pf::AttributedString* text, pf::Range range,
                                                                  VXListStyle* defaultListStyle);

// step > 0 raises, step < 0 lowers, step 0 ends the list of every paragraph
// the range touches. A paragraph that joins a list takes the list attributes
// of the list paragraph before it, else after it, else the defaults.
void changeListLevelInRangeStepDefaultListAttributesChangeAuthorTimeStamp(pf::MutableAttributedString* text,
                                                                          pf::Range range, int step,
                                                                          const pf::Dictionary* defaultListAttributes,
                                                                          VXChangeAuthor* author, double timeStamp);

// Whether that change would alter any paragraph the range touches: raising
// stops at the deepest level, lowering and ending need a list paragraph.
// The menus' list items are on exactly where this holds.
bool listLevelChangeAltersRange(const pf::AttributedString* text, pf::Range range, int step);

using VXListOperation = int32_t;
enum : VXListOperation {
    VXListOperationSetOverride = 0,       // objectA override, objectB key (pf::String)
    VXListOperationSetAttribute = 1,      // objectA value, objectB key (pf::String)
    VXListOperationReplaceAttributes = 2, // objectA dictionary
    VXListOperationSetListStyle = 3,      // objectA list style
};
// Walks the range list stretch by list stretch. The first three operations
// change list paragraphs only; setting the list style also makes the other
// paragraphs of the range lowest-level list paragraphs.
void listAttributesBottelneckWithOperationObjectAndObjectRangeChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, VXListOperation operation, const pf::Ref<pf::Object>& objectA,
    const pf::Ref<pf::Object>& objectB, pf::Range range, VXChangeAuthor* author, double timeStamp);
void setListOverrideOverrideKeyRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text,
                                                          VXListLevelAttributesOverride* listOverride,
                                                          const QString& overrideKey, pf::Range range,
                                                          VXChangeAuthor* author, double timeStamp);
void setListAttributeKeyRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text, const pf::Ref<pf::Object>& value,
                                                   const QString& key, pf::Range range, VXChangeAuthor* author,
                                                   double timeStamp);
// An empty dictionary ends the list (start-at values stay).
void replaceListAttributesRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text,
                                                     const pf::Dictionary* listAttributes, pf::Range range,
                                                     VXChangeAuthor* author, double timeStamp);
void setListStyleRangeChangeAuthorTimeStamp(pf::MutableAttributedString* text, VXListStyle* style, pf::Range range,
                                            VXChangeAuthor* author, double timeStamp);

// ---- untracked ----
// Combines the override with the one the attributes already hold under the
// key, and sets the result over the range.
void flatSetListOverrideOverrideKeyAttributesRange(pf::MutableAttributedString* text,
                                                   VXListLevelAttributesOverride* listOverride,
                                                   const QString& overrideKey, const pf::Dictionary* attributes,
                                                   pf::Range range);
void flatReplaceListAttributesInRangeWithAttributes(pf::MutableAttributedString* text, pf::Range range,
                                                    const pf::Dictionary* listAttributes);
// Drops the nine level overrides and sets the style.
void flatSetListStyleRange(pf::MutableAttributedString* text, VXListStyle* style, pf::Range range);
// Every list run that meets the range (cut at its end) gets the style.
void ensureListStyleInRangeDefaultListStyle(pf::MutableAttributedString* text, pf::Range range,
                                            VXListStyle* defaultListStyle);
