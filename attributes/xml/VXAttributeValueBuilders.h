#pragma once
// Per attribute family, the builder that reads each element's value, keyed
// by the element's XML name. Readers of attribute dictionaries combine these
// with the family's XML-to-internal name table (VXAttributeNameTables.h).
//
// The tables are made once and kept; their builders hold the state of the
// element being read, so one table serves one read at a time.

#include "foundation/xml/VXXMLBuilderMap.h"

class VXXMLObjectBuilding;

// 29 builders: styles and text languages as pooled references, the rest by
// value class.
const VXXMLBuilderMap& character_attributeXMLBuilders();
// 25 builders; paragraph keys are their own XML names.
const VXXMLBuilderMap& paragraph_attributeXMLBuilders();
// The character and paragraph builders together.
const VXXMLBuilderMap& par_char_attributeXMLBuilders();
const VXXMLBuilderMap& list_attributeXMLBuilders();
const VXXMLBuilderMap& section_attributeXMLBuilders();
// 38 builders; header and footer texts are nested texts read into
// attributed strings ending in the end-of-text character.
const VXXMLBuilderMap& page_attributeXMLBuilders();
// 18 builders; the note text attributes are a dictionary of paragraph and
// character attributes under internal keys.
const VXXMLBuilderMap& note_attributeXMLBuilders();
// The 17 builders of a table cell's own attributes, by XML name.
const VXXMLBuilderMap& table_cell_attributeXMLBuilders();

// A reader of one attribute dictionary of a family: each child by the
// family's builders, its key mapped back to the internal key.
pf::Ref<VXXMLObjectBuilding> VXCharacterAttributesDictionaryBuilder();
pf::Ref<VXXMLObjectBuilding> VXParagraphAndCharacterAttributesDictionaryBuilder();
