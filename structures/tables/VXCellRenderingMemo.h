#pragma once
// What rendering cell texts with one style-only resolution makes of each run
// attribute set met, for writing.
//
// Cells that stand alike bring the same sets (the runs of cells read from a
// file share theirs; a text made without attributes has the shared empty
// set), and a rendered copy of each cell gave each of its runs a new set
// equal to the last cell's: made, written and freed again for every cell.
// The memo makes each rendered set once, so alike cells are written with one
// set. Sets are known by their address and held, so that none can go and
// leave its address to another; a mutable set could change behind the memo
// and is never kept.

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

#include <unordered_map>
#include <vector>

class VXResolvedTableCellAttributes;

class VXCellRenderingMemo {
public:
    // The resolution is held by whoever holds the memo.
    explicit VXCellRenderingMemo(const VXResolvedTableCellAttributes* resolved) : resolved_(resolved) {}

    // The set a run of `run` is written with: its rendered set, or `run`
    // itself where rendering leaves it as it is. Lives as long as the memo.
    pf::Dictionary* renderedSet(pf::Dictionary* run);
    // Whether rendering changes any run of the text.
    bool changesString(const pf::AttributedString* text);

private:
    struct Answer {
        pf::Ref<pf::Dictionary> set;
        pf::Ref<pf::Dictionary> rendered;   // none: the set itself
    };

    const VXResolvedTableCellAttributes* resolved_;
    std::unordered_map<const pf::Dictionary*, Answer> answers_;
    std::vector<pf::Ref<pf::Dictionary>> unkept_;   // rendered sets of mutable sets
    pf::Dictionary* lastSet_ = nullptr;
    pf::Dictionary* lastRendered_ = nullptr;
};
