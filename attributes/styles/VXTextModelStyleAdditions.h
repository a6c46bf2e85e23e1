#pragma once
// What attributed text and attribute dictionaries offer the styles: the
// styles they name, the empty text a part of a page starts with, the split
// of attributes into character and paragraph ones. The
// text model owns these operations; they live here until it exists, as far
// as the styles use them.

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"

class VXStyleSet;

// Each value that refers to styles adds them to the set.
void VXAddRelatedStylesOfDictionaryToStyleSet(const pf::Dictionary* attributes, VXStyleSet* styleSet);
// The styles every run of the text names. Page and section styles are not
// collected: asking for them logs an error and goes on without them.
void VXAddRelatedStylesOfAttributedStringToStyleSetDoPagesAndSections(const pf::AttributedString* string,
                                                                      VXStyleSet* styleSet, bool doPagesAndSections);

// A text of the end-of-text character alone, with the paragraph style, the
// direction and the character style.
pf::Ref<pf::AttributedString> emptyTarsinAttributedStringWithCharacterStyleParagraphStyleDirection(
    pf::Object* characterStyle, pf::Object* paragraphStyle, pf::Object* direction);

// Each removes one kind of attributes with the record of its tracked change.
// The list attributes keep their start numbers ("ListStartAt_n").
void removeParagraphAttributes(pf::MutableDictionary* attributes);
void removeListAttributes(pf::MutableDictionary* attributes);
void removeSectionAttributes(pf::MutableDictionary* attributes);
void removePageAttributes(pf::MutableDictionary* attributes);
// The inline-object keys and tracked insertions and deletions; with the flag
// also the annotations.
void removeInlineAttributes(pf::MutableDictionary* attributes, bool removeAnnotations);
// Removes the page, section, paragraph and list attributes, then the inline
// ones (annotations only with the flag).
void removeNonCharacterAttributes(pf::MutableDictionary* attributes, bool removeAnnotations);
// The entries under character keys; none when there is none.
pf::Ref<pf::Dictionary> dictionaryByExtractingCharacterAttributes(const pf::Dictionary* attributes);
// The entries under paragraph keys; an empty dictionary when there is none.
pf::Ref<pf::Dictionary> dictionaryByExtractingParagraphAttributes(const pf::Dictionary* attributes);
