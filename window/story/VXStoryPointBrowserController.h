#pragma once
// The model behind the story points list: the story point map's occurrences
// made into rows, in the order the story's points sorting type asks for or
// grouped under one header per character or location, filtered by text, tags
// and markers. It keeps the selected rows and the one expanded row across
// rebuilds (story points are matched by their runtime identification, as an
// edit makes a new point), and offers the tags of every story point for the
// tag filter. It has no view: it tells its owner what to show again, through
// a trigger manager, so that everything changed in one batch reaches the
// owner once, highest priority first. Main thread only.

#include "window/story/VXStoryPointBrowserItem.h"

#include "pf/Array.h"
#include "pf/NotificationCenter.h"
#include "pf/Set.h"

#include <QString>

#include <functional>
#include <vector>

class VXStory;
class VXStoryPointBrowserController;
class VXStoryPointMap;
class VXTagSet;
class VXTriggerManager;

// Called when the batch that asked ends. A callback may read the browser but
// must not change it.
class VXStoryPointBrowserControllerOwner {
public:
    virtual ~VXStoryPointBrowserControllerOwner() = default;
    virtual void reloadFilterDisplayForStoryPointBrowserController(VXStoryPointBrowserController* browser) = 0;
    virtual void reloadStoryPointDisplayForStoryPointBrowserController(VXStoryPointBrowserController* browser) = 0;
    virtual void reloadStoryPointSelectionDisplayForStoryPointBrowserController(VXStoryPointBrowserController* browser) = 0;
    virtual void reloadTagRepertoireForStoryPointBrowserController(VXStoryPointBrowserController* browser) = 0;
    virtual void reloadSortingTypeDisplayForStoryPointBrowserController(VXStoryPointBrowserController* browser) = 0;
    virtual void reloadExpandedItemForStoryPointBrowserController(VXStoryPointBrowserController* browser) = 0;
    virtual void adjustDisplayDetailsDisplayForStoryPointBrowserController(VXStoryPointBrowserController* browser) = 0;
    virtual void adjustExpandStoryPointInlineDisplayForStoryPointBrowserController(VXStoryPointBrowserController* browser) = 0;
};

// Maps a row of an older list to its counterpart in a newer one, or none.
using VXStoryPointMappingBlock = std::function<pf::Ref<VXStoryPointBrowserItem>(const VXStoryPointBrowserItem*)>;

class VXStoryPointBrowserController : public pf::Object {
public:
    VXStoryPointBrowserController();
    ~VXStoryPointBrowserController() override;
    static pf::Ref<VXStoryPointBrowserController> create() { return pf::make<VXStoryPointBrowserController>(); }

    VXStoryPointBrowserControllerOwner* owner() const { return owner_; }
    void setOwner(VXStoryPointBrowserControllerOwner* owner) { owner_ = owner; }
    VXStory* story() const { return story_.get(); }
    // Rebuilds nothing: the owner sets the story first, then the map.
    void setStory(pf::Ref<VXStory> story) { story_ = std::move(story); }
    VXStoryPointMap* storyPointMap() const { return storyPointMap_.get(); }
    // Rebuilds; setting the same map again forces a rebuild.
    void setStoryPointMap(pf::Ref<VXStoryPointMap> map);

    // ---- rows ----
    // Members are VXStoryPointBrowserItem; none when nothing passes the filters.
    pf::Array* storyPointItems() const { return storyPointItems_.get(); }
    bool showStoryPointDetails() const { return showStoryPointDetails_; }
    bool expandStoryPointsInline() const { return expandStoryPointsInline_; }
    void setStoryPointItemsShowStoryPointDetailsExpandStoryPointsInline(pf::Ref<pf::Array> items, bool showDetails,
                                                                        bool expandInline);
    static pf::Ref<pf::Array> storyPointBrowserItemsForStoryPointsMapSortingTypeStoryTextFilterTagFilterMarkerFilter(
        const VXStoryPointMap* map, int32_t sortingType, const VXStory* story, const QString& textFilter,
        const VXTagSet* tagFilter, const pf::Set* markerFilter);
    static VXStoryPointMappingBlock storyPointMappingBlockWithNewItems(const pf::Array* newItems);

    // ---- selection and the expanded row ----
    pf::Array* selectedStoryPointItems() const { return selectedStoryPointItems_.get(); }
    void setSelectedStoryPointItems(pf::Ref<pf::Array> items);
    VXStoryPointBrowserItem* expandedStoryPointItem() const { return expandedStoryPointItem_.get(); }
    void setExpandedStoryPointItem(pf::Ref<VXStoryPointBrowserItem> item);
    // Positions of the selected rows in the rows, increasing.
    std::vector<uint64_t> selectedStoryPointItemsIndexSet() const;

    // ---- filters ----
    const QString& textFilter() const { return textFilter_; }
    VXTagSet* tagFilter() const { return tagFilter_.get(); }
    pf::Set* markerFilter() const { return markerFilter_.get(); }
    void setTextFilter(const QString& filter);
    void setTagFilter(pf::Ref<VXTagSet> filter);
    void setMarkerFilter(pf::Ref<pf::Set> filter);
    // The tags of every story point in the map, filtered out or not.
    pf::Ref<VXTagSet> tagRepertoire() const;

    void storyObjectChanged(const pf::Notification& notification);
    // Drops the model objects when the document goes; filters and owner stay.
    void purgeModel();

    const char* className() const override { return "VXStoryPointBrowserController"; }

private:
    void rebuild();
    void inBatch(const std::function<void()>& change);
    void trigger(const char* key, uint64_t priority,
                 void (VXStoryPointBrowserControllerOwner::*callback)(VXStoryPointBrowserController*));

    VXStoryPointBrowserControllerOwner* owner_ = nullptr;
    pf::Ref<VXTriggerManager> triggerManager_;
    pf::NotificationCenter::Token storyObserver_ = 0;
    pf::Ref<VXStory> story_;
    pf::Ref<VXStoryPointMap> storyPointMap_;
    pf::Ref<pf::Array> storyPointItems_;
    bool showStoryPointDetails_ = false;
    bool expandStoryPointsInline_ = false;
    pf::Ref<pf::Array> selectedStoryPointItems_;
    pf::Ref<VXStoryPointBrowserItem> expandedStoryPointItem_;
    QString textFilter_;
    pf::Ref<VXTagSet> tagFilter_;
    pf::Ref<pf::Set> markerFilter_;
};
