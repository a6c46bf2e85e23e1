#pragma once

#include "attributes/values/VXCellBorder.h"

#include "pf/Dictionary.h"

#include <array>
#include <vector>

// The override sets of one table's cells: the cell defaults with the six
// borders a cell gives (leading, trailing, top, bottom and the two
// diagonals). Cells with equal borders share one immutable set, so a table
// of thousands of rows holds a few sets instead of a dictionary per cell.
class VXRTFICellOverrideSets {
public:
    using Borders = std::array<pf::Ref<VXCellBorder>, 6>;

    VXRTFICellOverrideSets();

    // The set for these borders; a set equal to one already made is that one.
    pf::Ref<pf::Dictionary> setWithBorders(const Borders& borders);

private:
    struct Made {
        Borders borders;
        pf::Ref<pf::Dictionary> set;
    };
    // A table's cells use a few border combinations; one that has more is
    // answered by fresh sets past this many, as it was before sharing.
    static constexpr size_t kKeptSets = 32;

    pf::Ref<pf::Dictionary> defaults_;
    std::vector<Made> made_;
};
