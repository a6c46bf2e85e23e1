#pragma once
// Kept pages a flow put into its new page array without a count of their
// own: the old array's references held them through the flow, where the
// line cache and the flow's checks read the old pages as they stood. When
// the flow ends they are settled once: handed over from the old array to
// the new one (the old array left empty, so that releasing it visits no
// kept page) where nothing but the holder that gave it up holds the old
// array, and retained after all otherwise. Either way the new array then
// holds every member with a count, as any array does.

#include "document/flow/VXKeptPageRun.h"

#include "pf/Array.h"

#include <vector>

// lent: stretches of pages (start, count) whose members stand in old at
// oldStart on; tail: one more such stretch, the last, that pages do not
// hold yet (it begins at their count): it is put in here. Answers whether
// old handed them over (and is empty now). Handed over with a tail, pages
// take old's storage, the pages the flow laid out spliced in, so that
// neither the tail nor the pages kept at the same places before it are
// copied. A member whose old place holds another object is retained
// instead, the tail copied with counts, and old is then kept as it was.
bool VXSettleLentPages(pf::MutableArray* pages, pf::MutableArray* old, const std::vector<VXKeptPageRun>& lent,
                       const VXKeptPageRun& tail = {});
