/*
 * Answers questions about an ordered list of tab stops, mostly by walking it once from left to
 * right. Where combo tabs matter, the walk keeps a `pending` half: the first half of a pair sets
 * it, the opposite half clears it, and a singular stop or an equal half met in between marks the
 * list as malformed. Stops are found either by identification or by equality through indexOfTab.
 * The movement range builds on these lookups. The code relies on the stops being sorted but does
 * not sort them itself.
 */
#include "attributes/tabs/VXTabGroup.h"

#include "attributes/legacy/VXLegacyDecoding.h"

#include "attributes/interface/VXLocalization.h"
#include "foundation/logging/VXLog.h"
#include "attributes/tabs/VXTabPairing.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Format.h"

#include <QStringList>

namespace {

constexpr double kLimitMargin = 0.01;   // stops never meet: each keeps a hundredth of a point away

// Keeps the order of the array. A null array gives no stops, and null members are dropped along
// with those of other classes, since dynamic_cast answers null for both.
std::vector<pf::Ref<VXTab>> tabsOfArray(const pf::Array* array)
{
    std::vector<pf::Ref<VXTab>> tabs;
    if (!array)
        return tabs;
    tabs.reserve(array->count());
    for (const auto& member : *array) {
        if (auto tab = dynamic_cast<VXTab*>(member.get()))
            tabs.emplace_back(tab);
    }
    return tabs;
}

// Equality is enough, so a copy of a stop is recognised too. A null tab matches only another null.
bool sameTab(const VXTab* a, const VXTab* b)
{
    return a == b || (a && a->isEqual(b));
}

QString singularDescription(const VXTab* tab)
{
    const char* format = nullptr;
    // A tab without a type is described like type 2, as "Regular".
    switch (tab->type() ? tab->type()->value() : 2) {
    case 3: format = "Indent %.1f"; break;
    case 4: format = "Opposite %.1f"; break;
    case 5: format = "Centre %.1f"; break;
    case 6: format = "Decimal %.1f"; break;
    default: format = "Regular %.1f"; break;
    }
    return pf::stringWithFormat(VXLocalizedString(format), tab->position());
}

} // namespace

pf::Ref<VXTabGroup> VXTabGroup::emptyGroup()
{
    return pf::make<VXTabGroup>(std::vector<pf::Ref<VXTab>>{});
}

pf::Ref<VXTabGroup> VXTabGroup::initWithTabs(const pf::Array* tabs)
{
    return pf::make<VXTabGroup>(tabsOfArray(tabs));
}

pf::Ref<VXTabGroup> VXTabGroup::initWithTabGroup(const VXTabGroup& group)
{
    return pf::make<VXTabGroup>(group.tabs_);
}

// For a count of 3, a spacing of 36 and an initial position of 36, the stops lie at 36, 72 and
// 108. Spacing must not be negative, or the stops would come out in descending order.
pf::Ref<VXTabGroup> VXTabGroup::tabGroupWithEventlySpacedTabsOfTypeCountSpacingInitialTabPosition(
    int32_t typeValue, uint64_t count, double spacing, double initialTabPosition)
{
    std::vector<pf::Ref<VXTab>> tabs;
    VXTabType* type = VXTabType::tabTypeWithValue(typeValue);
    VXTabLeaderType* noLeader = VXTabLeaderType::tabLeaderTypeWithValue(0);
    for (uint64_t i = 0; i < count; ++i)
        tabs.push_back(VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
            type, i * spacing + initialTabPosition, u'.', noLeader, i + 1));
    return pf::make<VXTabGroup>(std::move(tabs));
}

pf::Ref<pf::Array> VXTabGroup::array() const
{
    return pf::Array::withVector(std::vector<pf::Ref<pf::Object>>(tabs_.begin(), tabs_.end()));
}

// If several stops share an identification, only the first is ever found, and so only that one is
// edited by a mutable group.
uint64_t VXTabGroup::tabIndexWithIdentification(uint64_t identification) const
{
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (tabs_[i]->identification() == identification)
            return i;
    }
    return pf::NotFound;
}

// The pointer is borrowed: it stays valid only while this group or another holder keeps the tab.
VXTab* VXTabGroup::tabWithIdentification(uint64_t identification) const
{
    const uint64_t index = tabIndexWithIdentification(identification);
    return index == pf::NotFound ? nullptr : tabs_[index].get();
}

// Goes by equality, not by address. While identifications are ignored, the first of several
// otherwise equal stops is answered, which may not be the one passed in.
uint64_t VXTabGroup::indexOfTab(const VXTab* tab) const
{
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (sameTab(tabs_[i].get(), tab))
            return i;
    }
    return pf::NotFound;
}

VXTab* VXTabGroup::getTabBeforeAfter(const VXTab* tab, VXTab** after) const
{
    // Cleared before the lookup, so the caller reads null and no stale pointer on the early
    // return.
    if (after)
        *after = nullptr;
    const uint64_t index = indexOfTab(tab);
    if (index == pf::NotFound)
        return nullptr;
    if (after && index + 1 < tabs_.size())
        *after = tabs_[index + 1].get();
    return index > 0 ? tabs_[index - 1].get() : nullptr;
}

// With a margin at 72, an indent at 90 and singular stops at 100 and 110, asking for the stop at
// 110 passes over 100 and answers the indent at 90, with nothing after it.
VXTab* VXTabGroup::getMarginOrIndentTabBeforeTabAfter(const VXTab* tab, VXTab** after) const
{
    if (after)
        *after = nullptr;
    const uint64_t index = indexOfTab(tab);
    if (index == pf::NotFound)
        return nullptr;
    if (after) {
        for (size_t i = index + 1; i < tabs_.size(); ++i) {
            if (VXTabHalfOf(tabs_[i].get()) != VXTabHalf::Singular) {
                *after = tabs_[i].get();
                break;
            }
        }
    }
    // Tests i before lowering it, so the unsigned index never wraps; for index 0 the loop body
    // does not run.
    for (size_t i = index; i-- > 0;) {
        if (VXTabHalfOf(tabs_[i].get()) != VXTabHalf::Singular)
            return tabs_[i].get();
    }
    return nullptr;
}

// Compares the tab only when a pair closes, at which point `previous` is the pair's first half.
// The walk ends at the matching pair, so disorder further right goes unnoticed, while disorder
// further left makes the search fail.
VXTab* VXTabGroup::getMatchingTab(const VXTab* tab) const
{
    VXTabHalf pending = VXTabHalf::Singular;
    const VXTab* previous = nullptr;
    for (const auto& current : tabs_) {
        const VXTabHalf half = VXTabHalfOf(current.get());
        if (half == VXTabHalf::Singular) {
            if (pending != VXTabHalf::Singular)
                break;   // a stop between the halves of a pair
        } else if (pending == VXTabHalf::Singular) {
            pending = half;
        } else if (pending != half) {
            if (sameTab(previous, tab))
                return current.get();
            // The const_cast only restores the type: the group's list holds non-const tabs.
            if (sameTab(current.get(), tab))
                return const_cast<VXTab*>(previous);
            pending = VXTabHalf::Singular;
        } else {
            break;   // two margins or two indents in a row
        }
        previous = current.get();
    }
    VXLog_imp(1, "Bad tab group");
    return nullptr;
}

// An unknown identification passes null on, which matches no stop, so the answer is null and "Bad
// tab group" is logged.
VXTab* VXTabGroup::getMatchingTabWithID(uint64_t identification) const
{
    return getMatchingTab(tabWithIdentification(identification));
}

void VXTabGroup::getTabMovementRangeStartLimitEndLimit(uint64_t identification, double* startLimit,
                                                       double* endLimit) const
{
    double start = 0, end = 0;
    auto store = [&] {
        if (startLimit)
            *startLimit = start;
        if (endLimit)
            *endLimit = end;
    };
    const uint64_t index = tabIndexWithIdentification(identification);
    if (index == pf::NotFound) {
        VXLog_imp(1, "No such tab");
        return store();
    }
    const VXTab* tab = tabs_[index].get();
    const VXTab* before = nullptr;
    VXTab* after = nullptr;
    if (VXTabHalfOf(tab) == VXTabHalf::Singular) {
        before = getMarginOrIndentTabBeforeTabAfter(tab, &after);
    } else {
        const VXTab* partner = getMatchingTab(tab);
        // Without a partner there is no range, and both limits are stored as 0.
        if (!partner)
            return store();
        const uint64_t partnerIndex = indexOfTab(partner);
        // The given stop may be either half, so the two indexes are put in order before looking
        // outside the pair.
        const uint64_t first = std::min(index, partnerIndex);
        const uint64_t second = std::max(index, partnerIndex);
        before = first > 0 ? tabs_[first - 1].get() : nullptr;
        after = second + 1 < tabs_.size() ? tabs_[second + 1].get() : nullptr;
    }
    start = before ? before->position() + kLimitMargin : kLimitMargin;
    end = after ? after->position() - kLimitMargin : -1;
    store();
}

bool VXTabGroup::canPlaceNewTabAtPositionStartLimitEndLimit(double position, double* startLimit,
                                                           double* endLimit) const
{
    double start = 0, end = 0;
    auto answer = [&](bool yes) {
        if (startLimit)
            *startLimit = start;
        if (endLimit)
            *endLimit = end;
        return yes;
    };
    VXTabHalf pending = VXTabHalf::Singular;
    double intervalStart = 0;
    for (const auto& tab : tabs_) {
        const VXTabHalf half = VXTabHalfOf(tab.get());
        if (half == VXTabHalf::Singular) {
            if (pending != VXTabHalf::Singular) {
                VXLog_imp(1, "Bad tab group");
                return answer(false);
            }
            continue;
        }
        if (pending == half) {
            VXLog_imp(1, "Shouldn't happen");
            return answer(false);
        }
        const double p = tab->position();
        const bool opensPair = pending == VXTabHalf::Singular;
        end = p;
        // An interval includes its left end but not its right: 72 counts as inside the pair at 72
        // and 90, while 90 counts as behind it.
        if (intervalStart <= position && position < p) {
            start = intervalStart + kLimitMargin;
            end = p - kLimitMargin;
            return answer(opensPair);   // before a pair: yes; inside one: no
        }
        intervalStart = p;
        pending = opensPair ? half : VXTabHalf::Singular;
    }
    // The last half never met its partner, so the space behind it cannot be judged.
    if (pending != VXTabHalf::Singular) {
        VXLog_imp(1, "Bad tab group");
        return answer(false);
    }
    // Nothing but singular stops can follow here, so the interval is open to the right.
    start = intervalStart + kLimitMargin;
    end = -1;
    return answer(true);
}

// A pair is written when its second half arrives, with the left position first whichever half that
// is. Of two equal halves in a row the later one is kept as pending, and a half still pending at
// the end is left out.
QString VXTabGroup::stringDescription() const
{
    if (tabs_.empty())
        return VXLocalizedString("No tabs");
    QStringList parts;
    const VXTab* pendingHalf = nullptr;
    for (const auto& tab : tabs_) {
        const VXTabHalf half = VXTabHalfOf(tab.get());
        if (half == VXTabHalf::Singular) {
            pendingHalf = nullptr;   // a half cut off from its partner is not described
            parts << singularDescription(tab.get());
        } else if (pendingHalf && VXTabHalfOf(pendingHalf) != half) {
            parts << pf::stringWithFormat(VXLocalizedString("Combo %.1f+%.1f"), pendingHalf->position(),
                                          tab->position());
            pendingHalf = nullptr;
        } else {
            pendingHalf = tab.get();
        }
    }
    return parts.join(QStringLiteral(", "));
}

bool VXTabGroup::isEqualToTabGroup(const VXTabGroup* other) const
{
    // The sizes are compared first, so the loop can index both lists safely.
    if (!other || other->tabs_.size() != tabs_.size())
        return false;
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (!tabs_[i]->isEqual(other->tabs_[i].get()))
            return false;
    }
    return true;
}

// The dynamic_cast accepts subclasses and turns null or an unrelated object into null, which
// compares unequal.
bool VXTabGroup::isEqual(const pf::Object* other) const
{
    return isEqualToTabGroup(dynamic_cast<const VXTabGroup*>(other));
}

pf::Ref<pf::Object> VXTabGroup::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // No "tab-array" gives an empty group.
    return initWithTabs(dynamic_cast<const pf::Array*>(decoder->decodeObjectForKey(QStringLiteral("tab-array"))));
}

const VXXMLClass* VXTabGroup::xmlClass()
{
    static const VXXMLClass xmlClass{"VXTabGroup", &VXTabGroup::initWithVXXMLCoderAttributes, &VXTabGroup::xmlBuilder, nullptr, nullptr, nullptr};
    return &xmlClass;
}

// The key "tab-array" and the tag "tab-stop" must match those written by the encoders of this
// class and of VXTab, and the key that initWithVXXMLCoderAttributes looks up.
pf::Ref<VXXMLObjectBuilding> VXTabGroup::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {{QStringLiteral("tab-array"), VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXTab::xmlBuilder(), QStringLiteral("tab-stop"))}});
}

// An empty group still writes its "tab-array" element, without children.
void VXTabGroup::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->startChildWithTag(QStringLiteral("tab-array"));
    for (const auto& tab : tabs_)
        tab->encodeWithVXXMLCoder(encoder);
    encoder->endChild();
}

// The class does not enter the hash, because a mutable and an immutable group with equal stops are
// equal and must hash alike.
size_t VXTabGroup::hash() const
{
    size_t h = tabs_.size();
    for (const auto& tab : tabs_)
        h = pf::hashCombine(h, tab->hash());
    return h;
}

pf::Ref<pf::Object> VXTabGroup::initWithCoder(VXSequentialArchiveReader& coder)
{
    pf::Ref<pf::Array> stops = VXDecodeObjectOfClass<pf::Array>(coder, "tab stops");
    if (!stops)
        return emptyGroup();
    // Members are checked before the group is built, since initWithTabs would drop a wrong one
    // without a word.
    for (size_t i = 0; i < stops->count(); ++i)
        if (!dynamic_cast<VXTab*>(stops->objectAtIndex(i)))
            VXFailArchivedValueOfWrongClass(coder, "tab stop", stops->objectAtIndex(i));
    return initWithTabs(stops.get());
}
