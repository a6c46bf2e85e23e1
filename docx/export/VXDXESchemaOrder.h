#pragma once
// The order the WordprocessingML schema gives the children of the property
// elements we build from attribute dictionaries (run, paragraph, section,
// table, row and cell properties, styles, list levels, settings). Readers
// that validate refuse other orders, so generators collect children in any
// order and sort them here before wrapping.

#include "docx/export/VXDXEElements.h"

#include <QString>

class VXDXESchemaOrder {
public:
    // The children in the schema's order; children of equal rank, and
    // names the table does not know (kept after the known ones), keep
    // their order. Unknown parents are returned as they are.
    static VXDXEElementList sorted(const QString& parent, VXDXEElementList children);
    // The element holding its children sorted; nothing when there are none.
    static pf::Ref<VXXMLWriterElement> sortedElementIfAny(const QString& parent, VXDXEElementList children);
};
