#pragma once
// The header rows that a table's row groups carry through one flow. The
// definition keeps the gathered header cells and their rendering between
// the groups of a flow; a flow starts by forgetting them, and the first
// group below the header rows gathers them again from the table's own
// groups in the text, so a header group taken unchanged from the line
// cache still counts.

#include "strikes/box/VXNewTableRowGroupRendering.h"

#include "pf/AttributedString.h"

#include <cstdint>

class VXNewTableRowGroup;

class VXTableLineHeaders {
public:
    // Forgets the header rows of every table of the text.
    static void clearHeadersOfTablesInText(const pf::AttributedString* text);
    // The header rendering the group carries (none for a group within the
    // header rows, or a table repeating none); the group is the one at the
    // offset of the text.
    static pf::Ref<VXNewTableRowGroupRendering> headerForRowGroupFrameWidth(const VXNewTableRowGroup* group,
                                                                           double frameWidth,
                                                                           const pf::AttributedString* text,
                                                                           uint64_t offset);
};
