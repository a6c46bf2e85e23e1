#pragma once
// Style replacement in the holders beside the text: the attribute
// dictionaries of note settings, index settings, table cells and autotitle
// streams, and the small pieces every holder shares (adding one combination
// under the document-style filter, finding the replacement chosen for one).
//
// Collecting adds each combination a holder keeps to the character or the
// paragraph item array; replacing answers a new value (or none when nothing
// had a replacement) and never changes the value it was given, so a holder
// can put the answer in place of the old value, or keep it.

#include "structure-operations/replace/VXAttributeReplaceItemArray.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"

class VXStyle;
class VXStyleSet;

// Adds an item of the combination unless the array is none, or the filter is
// on and the combination's style (character style, or paragraph style) is
// one the style set holds.
void VXAddCharacterReplaceCombination(VXAttributeReplaceItemArray* characterItems, const pf::Dictionary* combination,
                                      int32_t area, VXStyleSet* styleSet, bool onlyDocumentStyles);
void VXAddParagraphReplaceCombination(VXAttributeReplaceItemArray* paragraphItems, const pf::Dictionary* combination,
                                      int32_t area, VXStyleSet* styleSet, bool onlyDocumentStyles);
// The replacement chosen for the combination in the area, when it has an
// entry; none otherwise (also for no array or no combination).
pf::Dictionary* VXChosenReplacement(VXAttributeReplaceItemArray* items, const pf::Dictionary* combination, int32_t area);

// ---- note settings ("noteReferenceSymbolAttributesOverride",
// "noteSymbolAttributesOverride", "noteTextAttributesOverride") ----
void asNoteAttributes_addCharacterAttributesParagraphAttributesAreaStyleSetOnlyDocumentStyles(
    const pf::Dictionary* attributes, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet, bool onlyDocumentStyles);
pf::Ref<pf::Dictionary> noteAttributesDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
    const pf::Dictionary* attributes, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area);

// ---- index settings: group and cross-reference formats, headings and
// prefixes (texts), character and paragraph attributes, per-level and
// per-locator-type attributes ----
void asIndexAttributes_addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
    const pf::Dictionary* attributes, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet, bool onlyDocumentStyles);
pf::Ref<pf::Dictionary> indexAttributesDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
    const pf::Dictionary* attributes, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area);

// ---- table style attributes: the character and paragraph style of each
// cell type (a cell's overrides are not part of its combination) ----
void asTableAttributes_addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
    const pf::Dictionary* attributes, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet, bool onlyDocumentStyles);
pf::Ref<pf::Dictionary> tableAttributesDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
    const pf::Dictionary* attributes, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area);

// ---- one autotitle stream's attributes: its five formats, each possibly
// held in an optional ----
void asAutotitleStreamAttributes_addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
    const pf::Dictionary* attributes, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet, bool onlyDocumentStyles);
pf::Ref<pf::Dictionary> autotitleStreamAttributesDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
    const pf::Dictionary* attributes, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area);
// The streams (identification to stream attributes) with every stream
// replaced; none when no stream changed.
pf::Ref<pf::Dictionary> autotitleStreamsDictionaryByReplacingCharacterAttributesParagraphAttributesArea(
    const pf::Dictionary* streams, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area);

// The character part and the paragraph part of the dictionary, each replaced
// on its own; none when neither has a replacement. Entries of neither kind
// are not carried over.
pf::Ref<pf::Dictionary> dictionaryByReplacingCharacterAttributesParagraphAttributesArea(
    const pf::Dictionary* attributes, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area);

// A new array in which each dictionary whose value under `key` has a
// replacement holds the replacement there; with an empty key, each
// dictionary that has a replacement is replaced by it. None when nothing
// was replaced.
pf::Ref<pf::Array> arrayByReplacingCharacterAttributesAreaInSubdictsWithKey(const pf::Array* array,
                                                                           VXAttributeReplaceItemArray* characterItems,
                                                                           int32_t area, const QString& key);

// Any style kind that keeps combinations (paragraph, list, page, note,
// index, table, autotitle) through its own operations; other kinds keep
// none and are left alone. Paragraph and list styles use only the character
// array.
void VXAddStyleAttributeReplaceItems(VXStyle* style, VXAttributeReplaceItemArray* characterItems,
                                     VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet,
                                     bool onlyDocumentStyles);
void VXReplaceStyleAttributes(VXStyle* style, VXAttributeReplaceItemArray* characterItems,
                              VXAttributeReplaceItemArray* paragraphItems, int32_t area);
