#pragma once
// A tab group that edits its stops. Every addition or move re-sorts the
// list, and identifications only grow: a removed identification is never
// handed out again by the same group.

#include "attributes/tabs/VXTabGroup.h"

class VXMutableTabGroup : public VXTabGroup {
public:
    explicit VXMutableTabGroup(std::vector<pf::Ref<VXTab>> tabs);
    static pf::Ref<VXMutableTabGroup> initWithTabs(const pf::Array* tabs);
    static pf::Ref<VXMutableTabGroup> initWithTabGroup(const VXTabGroup& group);

    uint64_t identificationSeed() const { return identificationSeed_; }
    // Raises the seed to the largest identification of the stops.
    void calculateIdentificationSeed();
    void setTabGroup(const VXTabGroup& group);
    pf::Ref<VXTabGroup> immutableTabGroup() const;

    // Adds a copy of the tab under a new identification, which it answers.
    uint64_t addTab(const VXTab& tab);
    void removeTabWithID(uint64_t identification);
    void removeAllTabs() { tabs_.clear(); }
    void removeAllTabsOfType(int32_t typeValue);
    void setTabPosition(uint64_t identification, double position);
    void setTabLeaderType(uint64_t identification, VXTabLeaderType* leaderType);
    void setTabAlignmentCharacter(uint64_t identification, char16_t alignmentCharacter);
    void sortTabs();
    // Removes the singular stops that lie inside combo pairs.
    void enforceComboTabsExclusiveness();

    pf::Ref<pf::Object> copy() const override { return immutableTabGroup(); }
    const char* className() const override { return "VXMutableTabGroup"; }

private:
    void replaceTab(uint64_t identification, const pf::Ref<VXTab>& replacement);

    uint64_t identificationSeed_ = 0;
};
