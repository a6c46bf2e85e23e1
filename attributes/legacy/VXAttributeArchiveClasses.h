#pragma once
// The classes of attribute values and styles that older archives may hold,
// for the readers of such archives to list (alone, or combined with their
// own): a class is made only when the caller lists it.

#include "pf/ArchiveDecoder.h"

// Every enumerated class (each reading its shared instance) and the legacy
// cell border kind.
pf::ArchiveClassList VXEnumArchiveClasses();
// The platform's values and texts, colours (as platform colours), the
// enumerated classes and the attribute value classes: fonts, OpenType
// features, tabs and tab groups, line spacing, paragraph margins, boxed
// numbers, cell borders and background colours.
pf::ArchiveClassList VXAttributeValueArchiveClasses();
// All of the above, the styles of the kinds older versions stored
// (character, paragraph, list, section, page, note), their parts (list
// levels and level overrides, spread parts, note symbols) and style sets.
pf::ArchiveClassList VXStyleArchiveClasses();
