#pragma once
// The vocabulary between attribute dictionaries in memory (internal keys such
// as "characterMainFont") and the document XML (element names such as
// "main-font"): per attribute family a table from internal key to XML name
// and its reverse. Paragraph keys are their own XML names and have no table.
//
// Tables are made once and kept; they are read-only afterwards.

#include "pf/Dictionary.h"

// 29 rows: the character style and variation, text language ("language" ↔
// "lang"), marker, the 24 override keys and the old language
// ("characterLanguage" ↔ "language"): the two language keys cross over.
const pf::Dictionary* character_internalToXMLMapping();
const pf::Dictionary* character_xmlToInternalMapping();
// 16 rows: the section style, column order, start rule, tag, the eleven
// overrides and the first line number.
const pf::Dictionary* section_internalToXMLMapping();
const pf::Dictionary* section_xmlToInternalMapping();
// 20 rows: the list style, level, nine start numbers, nine level overrides.
const pf::Dictionary* list_internalToXMLMapping();
const pf::Dictionary* list_xmlToInternalMapping();
// The nine start-number rows alone.
const pf::Dictionary* list_startAt_internalToXMLMapping();
const pf::Dictionary* list_startAt_xmlToInternalMapping();
// 38 rows: the page style, the four page-level overrides, the ten fields of
// the odd, even and first-page families, and the three overrides of older
// documents. "different-odd-and_even" and "first-auto-page-header-height"
// are stored as they stand.
const pf::Dictionary* page_internalToXMLMapping();
const pf::Dictionary* page_xmlToInternalMapping();
// 18 rows: the note style and the overrides of a note stream ("seperator…"
// keys, "separator-placment").
const pf::Dictionary* note_internalToXMLMapping();
const pf::Dictionary* note_xmlToInternalMapping();
// The six cell keys whose XML names differ; every other cell key is its own
// XML name.
const pf::Dictionary* table_cell_internalToXMLMapping();
const pf::Dictionary* table_cell_xmlToInternalMapping();

// A new dictionary in which each value becomes the key of its former key.
pf::Ref<pf::Dictionary> reversedDictionary(const pf::Dictionary* dictionary);
// A new dictionary with the same values, each key that the mapping names
// replaced by its mapped name; other keys stay.
pf::Ref<pf::Dictionary> translatedDictionaryWithMapping(const pf::Dictionary* dictionary, const pf::Dictionary* mapping);
