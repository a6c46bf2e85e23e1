#pragma once
// A paragraph's tab stops, ordered by position. Besides ordinary stops there
// are combo tabs: a margin half and an indent half that always come as an
// adjacent pair, move within one range and are described as one stop. The
// group answers the ruler's questions (which stop has this identification,
// which stop pairs with this one, how far may this stop move, may a new stop
// be dropped here) and describes itself. Immutable; VXMutableTabGroup edits.

#include "attributes/values/VXDeepEquality.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <vector>

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXTabGroup : public pf::Object, public VXDeepEquality, public VXXMLCoding {
public:
    explicit VXTabGroup(std::vector<pf::Ref<VXTab>> tabs) : tabs_(std::move(tabs)) {}
    static pf::Ref<VXTabGroup> emptyGroup();
    // Members that are no tab stops are left out.
    static pf::Ref<VXTabGroup> initWithTabs(const pf::Array* tabs);
    static pf::Ref<VXTabGroup> initWithTabGroup(const VXTabGroup& group);
    // count stops of one type, the first at the initial position and each
    // next one `spacing` further, aligned on "." without leader, identified
    // 1, 2, 3 and so on.
    static pf::Ref<VXTabGroup> tabGroupWithEventlySpacedTabsOfTypeCountSpacingInitialTabPosition(
        int32_t typeValue, uint64_t count, double spacing, double initialTabPosition);

    const std::vector<pf::Ref<VXTab>>& tabs() const { return tabs_; }
    pf::Ref<pf::Array> array() const;

    // The index of the first stop with the identification, or pf::NotFound.
    uint64_t tabIndexWithIdentification(uint64_t identification) const;
    VXTab* tabWithIdentification(uint64_t identification) const;
    // The stop just before the tab, and the one just after it through
    // `after`; none where there is no such stop or the tab is not here.
    VXTab* getTabBeforeAfter(const VXTab* tab, VXTab** after) const;
    // The last combo half before the tab, and the first after it through
    // `after`, passing over singular stops.
    VXTab* getMarginOrIndentTabBeforeTabAfter(const VXTab* tab, VXTab** after) const;
    // The other half of a combo tab's pair; none (and "Bad tab group" in the
    // log) for a singular stop, an unpaired half or a malformed group.
    VXTab* getMatchingTab(const VXTab* tab) const;
    VXTab* getMatchingTabWithID(uint64_t identification) const;
    // How far the stop may move: between the neighbouring combo halves for a
    // singular stop, between the pair's outer neighbours for a combo half.
    // An end limit of -1 means no limit; both stay 0 for an unknown stop.
    void getTabMovementRangeStartLimitEndLimit(uint64_t identification, double* startLimit, double* endLimit) const;
    // Whether a new singular stop may go at the position (not inside a combo
    // pair), with the interval it falls in.
    bool canPlaceNewTabAtPositionStartLimitEndLimit(double position, double* startLimit, double* endLimit) const;

    // "Regular 36.0, Combo 72.0+90.0, Decimal 144.0", or "No tabs".
    QString stringDescription() const;
    QString description() const override { return stringDescription(); }

    bool isEqualToTabGroup(const VXTabGroup* other) const;
    // Any tab group, mutable ones included.
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override { return isEqual(other); }
    const char* className() const override { return "VXTabGroup"; }

    // The child "tab-array" holding one "tab-stop" per stop.
    // Made from its decoded element.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    // A new builder that reads an element of this class.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    // Older archives: one object, the array of stops.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

protected:
    uint64_t indexOfTab(const VXTab* tab) const;

    std::vector<pf::Ref<VXTab>> tabs_;
};
