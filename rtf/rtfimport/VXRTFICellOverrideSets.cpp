/*
 * Makes the attribute dictionary for a cell's six borders from a copy of the defaults, and hands
 * out the same dictionary again when an equal combination comes back.
 */
#include "rtf/rtfimport/VXRTFICellOverrideSets.h"

#include "structures/tables/VXNewTableCell.h"

namespace {

// The keys of the borders, in the order of VXRTFICellOverrideSets::Borders.
const char* const kBorderKeys[] = {"cell-border-leading", "cell-border-trailing", "cell-border-top",
                                   "cell-border-bottom",  "ascending-diagonal",   "descending-diagonal"};

// Two absent borders match and an absent one never matches a present one, so the value comparison
// runs only when both exist.
bool sameBorder(const VXCellBorder* a, const VXCellBorder* b)
{
    return a == b || (a && b && a->isEqualToCellBorder(b));
}

bool sameBorders(const VXRTFICellOverrideSets::Borders& a, const VXRTFICellOverrideSets::Borders& b)
{
    for (size_t side = 0; side < a.size(); ++side)
        if (!sameBorder(a[side].get(), b[side].get()))
            return false;
    return true;
}

} // namespace

VXRTFICellOverrideSets::VXRTFICellOverrideSets() : defaults_(VXNewTableCell::defaultTableCellAttributes()) {}

pf::Ref<pf::Dictionary> VXRTFICellOverrideSets::setWithBorders(const Borders& borders)
{
    for (const Made& made : made_)
        if (sameBorders(made.borders, borders))
            return made.set;
    auto overrides = defaults_->mutableCopy();
    for (size_t side = 0; side < borders.size(); ++side)
        overrides->setObjectForKey(borders[side], QString::fromLatin1(kBorderKeys[side]));
    pf::Ref<pf::Dictionary> set = overrides->moveToDictionary();
    // The cap also bounds the linear search above to 32 combinations of six borders each. A set
    // made past it is returned but not remembered.
    if (made_.size() < kKeptSets)
        made_.push_back({borders, set});
    return set;
}
