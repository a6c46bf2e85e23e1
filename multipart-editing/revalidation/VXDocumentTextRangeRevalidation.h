#pragma once
// Valid replacements for a selection kept across a change that may have
// removed what it points into: a table whose row groups were replaced, or a
// deletion from the main text. Each answers none when the location needs no
// change.

#include "structures/tables/VXNewTableRowGroup.h"
#include "text/locations/VXDocumentTextRange.h"

// `tableRange` covers the table's row-group characters in the text that
// holds the table; `rowGroups` are the table's new row groups.
pf::Ref<VXDocumentTextRange> VXLocationByEnsuringValidityAfterModifyingTableInRangeTableRows(
    const VXDocumentTextRange* location, const VXDocumentTextRange* tableRange, const VXTableRowGroupArray& rowGroups);

// `deleted` is the range that was deleted, `mainText` the main text after
// the deletion. A caret in a note whose anchor went falls back to the
// anchor's cached place, or to the zero range.
pf::Ref<VXDocumentTextRange> VXLocationByEnsuringValidityAfterDeletionInRangeDocumentText(
    const VXDocumentTextRange* location, const VXDocumentTextRange* deleted, const pf::AttributedString* mainText);
