#pragma once
// One section of the outline list: its header row, then its rows in outline
// map order (none when it is closed). The item specs name a row across a
// rebuild of the sections.

#include "window/outline/VXOutlineItem.h"

#include <vector>

class VXOutlineMap;

class VXOutlineBrowserItemSpec : public pf::Object {
public:
    static pf::Ref<VXOutlineBrowserItemSpec> initWithUniqueIDIsAutotitleIndexInOutlineMap(uint64_t uniqueID, bool isAutotitle,
                                                                                         uint64_t indexInOutlineMap)
    {
        auto spec = pf::make<VXOutlineBrowserItemSpec>();
        spec->uniqueID_ = uniqueID;
        spec->isAutotitle_ = isAutotitle;
        spec->indexInOutlineMap_ = indexInOutlineMap;
        return spec;
    }
    uint64_t uniqueID() const { return uniqueID_; }
    bool isAutotitle() const { return isAutotitle_; }
    // Only where the search starts.
    uint64_t indexInOutlineMap() const { return indexInOutlineMap_; }
    const char* className() const override { return "VXOutlineBrowserItemSpec"; }

private:
    uint64_t uniqueID_ = 0;
    bool isAutotitle_ = false;
    uint64_t indexInOutlineMap_ = 0;
};

class VXOutlineBrowserSection : public pf::Object {
public:
    static pf::Ref<VXOutlineBrowserSection> initWithSectionIDSectionTitleSubitems(const QString& sectionID, const QString& title,
                                                                                 std::vector<pf::Ref<VXOutlineItem>> subitems);

    const QString& sectionID() const { return sectionID_; }
    const QString& sectionTitle() const { return sectionTitle_; }
    bool isOpen() const { return isOpen_; }
    void setIsOpen(bool open) { isOpen_ = open; }
    const std::vector<pf::Ref<VXOutlineItem>>& subitems() const { return subitems_; }

    uint64_t visibleItemCount() const { return subitems_.size() + 1; }
    pf::Ref<VXOutlineItem> sectionHeaderItem() const;
    // 0 is the header; k the subitem k − 1.
    pf::Ref<VXOutlineItem> itemAtVisibleIndex(uint64_t index) const;
    uint64_t visibleIndexForItem(const VXOutlineItem* item) const;
    // The row of that map index; not exact: the row whose stretch holds it.
    uint64_t visibleItemIndexWithOutlineMapIndexExact(uint64_t mapIndex, bool exact) const;
    // A subitem index (not a visible one): the row of that map index, or the
    // row before it when the map index lies in that row's subtree.
    uint64_t visibleIndexOfItemContainingMapIndexOutlineMap(uint64_t mapIndex, const VXOutlineMap* map) const;

    const char* className() const override { return "VXOutlineBrowserSection"; }

private:
    QString sectionID_;
    QString sectionTitle_;
    bool isOpen_ = true;
    std::vector<pf::Ref<VXOutlineItem>> subitems_;
};
