#pragma once
// The XML names of a note stream's attribute keys and the readers of their
// values: the element of each entry of a stream's "attributes" is named by
// the key's XML name ("maySeperateOverride" is "may-separate"), and read
// back by the reader registered for that name. The older keys
// ("noteSymbolTabOverride", "notePositionOverride") are read, never kept.

#include "foundation/xml/VXXMLBuilderMap.h"

#include "pf/Dictionary.h"

// Internal key → XML name, and the reverse (18 rows each).
const pf::Dictionary* VXNoteStreamAttributeKeyToXMLName();
const pf::Dictionary* VXNoteStreamAttributeXMLNameToKey();
// A new table of readers by XML name.
VXXMLBuilderMap VXNoteStreamAttributeXMLBuilders();
