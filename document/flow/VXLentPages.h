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
// oldStart on. Answers whether old handed them over (and is empty now).
// A member whose old place holds another object is retained instead, and
// old is then kept as it was.
bool VXSettleLentPages(const pf::Array* pages, pf::MutableArray* old, const std::vector<VXKeptPageRun>& lent);
