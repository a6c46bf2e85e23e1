#pragma once
// What a story element list shows beside its rows, kept with each undo step
// so that undo brings the list back as it was: the filters, the position of
// the expanded row and the positions of the selected rows.

#include "pf/Object.h"
#include "pf/Set.h"

#include <QString>

#include <cstdint>
#include <vector>

class VXTagSet;

class VXStoryElementBrowserControllerSelectionState : public pf::Object {
public:
    // The expanded index that stands for no expanded row.
    static constexpr uint64_t kNoExpandedRow = UINT64_MAX;

    static pf::Ref<VXStoryElementBrowserControllerSelectionState> create()
    {
        return pf::make<VXStoryElementBrowserControllerSelectionState>();
    }

    const QString& textFilter() const { return textFilter_; }
    void setTextFilter(const QString& filter) { textFilter_ = filter; }
    VXTagSet* tagFilter() const { return tagFilter_.get(); }
    void setTagFilter(pf::Ref<VXTagSet> filter) { tagFilter_ = std::move(filter); }
    pf::Set* markerFilter() const { return markerFilter_.get(); }
    void setMarkerFilter(pf::Ref<pf::Set> filter) { markerFilter_ = std::move(filter); }
    uint64_t expandedStoryElementIndex() const { return expandedStoryElementIndex_; }
    void setExpandedStoryElementIndex(uint64_t index) { expandedStoryElementIndex_ = index; }
    // Increasing.
    const std::vector<uint64_t>& selectedStoryElementIndexes() const { return selectedStoryElementIndexes_; }
    void setSelectedStoryElementIndexes(std::vector<uint64_t> indexes) { selectedStoryElementIndexes_ = std::move(indexes); }

    const char* className() const override { return "VXStoryElementBrowserControllerSelectionState"; }

private:
    QString textFilter_;
    pf::Ref<VXTagSet> tagFilter_;
    pf::Ref<pf::Set> markerFilter_;
    uint64_t expandedStoryElementIndex_ = kNoExpandedRow;
    std::vector<uint64_t> selectedStoryElementIndexes_;
};
