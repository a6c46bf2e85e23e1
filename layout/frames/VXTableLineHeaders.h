#pragma once
// The header rows that a table's row groups carry through one flow. The
// definition keeps the gathered header cells and their rendering between
// the groups of a flow; a flow forgets them before it first meets the
// table, and the first group below the header rows gathers them again from
// the table's own groups in the text, so a header group taken unchanged
// from the line cache still counts. Forgetting a table when the flow meets
// it, rather than every table at the flow's start, keeps a flow that sets a
// few pages from walking the whole text's attributes.

#include "strikes/box/VXNewTableRowGroupRendering.h"

#include "pf/AttributedString.h"

#include <cstdint>
#include <unordered_set>

class VXNewTableDefinition;
class VXNewTableRowGroup;

class VXTableLineHeaders {
public:
    // The tables a flow has met so far.
    using MetTables = std::unordered_set<const VXNewTableDefinition*>;
    // Forgets the header rows of the group's table when this flow meets it
    // for the first time (`met` is the flow's own, empty at its start).
    static void forgetHeadersOfTableOnFirstMeeting(const VXNewTableRowGroup* group, MetTables* met);
    // The header rendering the group carries (none for a group within the
    // header rows, or a table repeating none); the group is the one at the
    // offset of the text.
    static pf::Ref<VXNewTableRowGroupRendering> headerForRowGroupFrameWidth(const VXNewTableRowGroup* group,
                                                                           double frameWidth,
                                                                           const pf::AttributedString* text,
                                                                           uint64_t offset);
};
