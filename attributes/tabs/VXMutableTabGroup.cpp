/*
 * Edits a list of tab stops by swapping whole tabs in and out; a tab itself is not changed in
 * place. Each setter finds a stop by its identification, builds a changed copy and hands it to
 * replaceTab, which sorts again; an unknown identification changes nothing. The shared state is
 * the inherited list and the seed, which addTab counts up and removals leave alone. The
 * constructor and setTabGroup keep the order they are given, so callers pass stops already sorted
 * by position.
 */
#include "attributes/tabs/VXMutableTabGroup.h"

#include "foundation/logging/VXLog.h"
#include "attributes/tabs/VXTabPairing.h"

#include <QtGlobal>

#include <algorithm>

VXMutableTabGroup::VXMutableTabGroup(std::vector<pf::Ref<VXTab>> tabs) : VXTabGroup(std::move(tabs))
{
    calculateIdentificationSeed();
}

pf::Ref<VXMutableTabGroup> VXMutableTabGroup::initWithTabs(const pf::Array* tabs)
{
    return pf::make<VXMutableTabGroup>(VXTabGroup::initWithTabs(tabs)->tabs());
}

pf::Ref<VXMutableTabGroup> VXMutableTabGroup::initWithTabGroup(const VXTabGroup& group)
{
    return pf::make<VXMutableTabGroup>(group.tabs());
}

void VXMutableTabGroup::calculateIdentificationSeed()
{
    for (const auto& tab : tabs_) {
        if (tab->identification() == 0)
            qWarning("calculateIdentificationSeed:Ilegal identification");
        identificationSeed_ = std::max(identificationSeed_, tab->identification());
    }
}

// The seed is not reset first. With a seed of 9 and a new group whose largest identification is 4,
// it stays 9 and the next added stop gets 10.
void VXMutableTabGroup::setTabGroup(const VXTabGroup& group)
{
    tabs_ = group.tabs();
    calculateIdentificationSeed();
}

// Copies the list of references, not the tabs. Later edits here replace entries of this list only,
// so the answered group keeps its stops.
pf::Ref<VXTabGroup> VXMutableTabGroup::immutableTabGroup() const
{
    return pf::make<VXTabGroup>(tabs_);
}

uint64_t VXMutableTabGroup::addTab(const VXTab& tab)
{
    ++identificationSeed_;
    tabs_.push_back(VXTab::initWithTabIdentification(tab, identificationSeed_));
    sortTabs();
    return identificationSeed_;
}

void VXMutableTabGroup::removeTabWithID(uint64_t identification)
{
    const uint64_t index = tabIndexWithIdentification(identification);
    if (index != pf::NotFound)
        tabs_.erase(tabs_.begin() + static_cast<std::ptrdiff_t>(index));
}

void VXMutableTabGroup::removeAllTabsOfType(int32_t typeValue)
{
    std::erase_if(tabs_, [typeValue](const pf::Ref<VXTab>& tab) { return tab->type() && tab->type()->value() == typeValue; });
}

void VXMutableTabGroup::replaceTab(uint64_t identification, const pf::Ref<VXTab>& replacement)
{
    const uint64_t index = tabIndexWithIdentification(identification);
    if (index == pf::NotFound)
        return;
    tabs_[index] = replacement;
    sortTabs();
}

void VXMutableTabGroup::setTabPosition(uint64_t identification, double position)
{
    if (VXTab* tab = tabWithIdentification(identification))
        replaceTab(identification, VXTab::initWithTabPosition(*tab, position));
}

void VXMutableTabGroup::setTabLeaderType(uint64_t identification, VXTabLeaderType* leaderType)
{
    if (VXTab* tab = tabWithIdentification(identification))
        replaceTab(identification, VXTab::initWithTabLeaderType(*tab, leaderType));
}

void VXMutableTabGroup::setTabAlignmentCharacter(uint64_t identification, char16_t alignmentCharacter)
{
    if (VXTab* tab = tabWithIdentification(identification))
        replaceTab(identification, VXTab::initWithTabAlignmentCharacter(*tab, alignmentCharacter));
}

// Stable, so stops at the same position keep their relative order.
void VXMutableTabGroup::sortTabs()
{
    std::stable_sort(tabs_.begin(), tabs_.end(),
                     [](const pf::Ref<VXTab>& a, const pf::Ref<VXTab>& b) { return a->comparePosition(b.get()) < 0; });
}

// Walks the stops with `pending` holding the half that still waits for its partner. For a margin
// at 72, a decimal at 80 and an indent at 90, the decimal is erased and the pair at 72 and 90
// remains.
void VXMutableTabGroup::enforceComboTabsExclusiveness()
{
    VXTabHalf pending = VXTabHalf::Singular;
    for (size_t i = 0; i < tabs_.size();) {
        const VXTabHalf half = VXTabHalfOf(tabs_[i].get());
        if (half == VXTabHalf::Singular) {
            if (pending != VXTabHalf::Singular) {
                tabs_.erase(tabs_.begin() + static_cast<std::ptrdiff_t>(i));
                // The next stop has moved into index i, so i must not advance.
                continue;
            }
        } else if (pending == VXTabHalf::Singular) {
            pending = half;
        } else if (pending != half) {
            pending = VXTabHalf::Singular;
        } else {
            VXLog_imp(1, half == VXTabHalf::Indent
                             ? "enforceComboTabsExclusiveness bad stuff here, got two indents tabs in a row"
                             : "enforceComboTabsExclusiveness bad stuff here, got two margins tabs in a row");
            // Stops erased before this point stay erased.
            return;
        }
        ++i;
    }
}
