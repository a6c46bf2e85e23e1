#pragma once
// The model behind the story characters list and the story locations list
// (one browser per list, made for one of the two kinds): the story's
// elements of that kind as flat rows, sorted by the story's sorting type for
// the kind and filtered by text, tags and markers. It keeps the selected
// rows and the one expanded row across rebuilds (by element), offers the
// tags of all the elements for the tag filter, and captures and restores
// its filters and selection for undo. It tells its owner what to show again
// through a trigger manager, so that a batch of changes reaches the owner
// once, highest priority first; an undo or redo of the document is one such
// batch. Main thread only.

#include "window/story/VXStoryElementBrowserControllerSelectionState.h"

#include "pf/Array.h"
#include "pf/NotificationCenter.h"
#include "pf/Set.h"

#include <QString>

#include <functional>
#include <vector>

class VXHierarchicalFlatListItem;
class VXPlatformUndoManager;
class VXStory;
class VXStoryElement;
class VXStoryElementBrowserController;
class VXStoryPointMap;
class VXTagSet;
class VXTriggerManager;

// The reload callbacks come when the batch that asked ends; a callback may
// read the browser but must not change it.
class VXStoryElementBrowserControllerOwner {
public:
    virtual ~VXStoryElementBrowserControllerOwner() = default;
    virtual void refreshStoryElementDisplayForStoryElementBrowserController(VXStoryElementBrowserController* browser) = 0;
    virtual void reloadStoryElementDisplayForStoryElementBrowserController(VXStoryElementBrowserController* browser) = 0;
    virtual void reloadExpandedItemForStoryElementBrowserController(VXStoryElementBrowserController* browser) = 0;
    virtual void reloadTagRepertoireDisplayForStoryElementBrowserController(VXStoryElementBrowserController* browser) = 0;
    virtual void reloadFilterDisplayForStoryElementBrowserController(VXStoryElementBrowserController* browser) = 0;
    virtual void reloadSortingTypeDisplayForStoryElementBrowserController(VXStoryElementBrowserController* browser) = 0;
    virtual void adjustExpandStoryPointInlineDisplayForStoryElementBrowserController(
        VXStoryElementBrowserController* browser) = 0;
    // The document's undo manager, whose undos and redos are batches; asked
    // once, when the browser is made. None: no bracketing.
    virtual VXPlatformUndoManager* undoManager() = 0;
};

class VXStoryElementBrowserController : public pf::Object {
public:
    enum ElementType : int32_t { kStoryCharacters = 0, kStoryLocations = 1 };

    VXStoryElementBrowserController(int32_t type, VXStoryElementBrowserControllerOwner* owner);
    ~VXStoryElementBrowserController() override;
    static pf::Ref<VXStoryElementBrowserController> initWithTypeOwner(int32_t type,
                                                                      VXStoryElementBrowserControllerOwner* owner)
    {
        return pf::make<VXStoryElementBrowserController>(type, owner);
    }

    int32_t type() const { return type_; }
    VXStoryElementBrowserControllerOwner* owner() const { return owner_; }
    VXStory* story() const { return story_.get(); }
    // Rebuilds, clearing the filters.
    void setStory(pf::Ref<VXStory> story) { setStoryClearFilter(std::move(story), true); }
    void setStoryClearFilter(pf::Ref<VXStory> story, bool clearFilter);
    VXStoryPointMap* storyPointMap() const { return storyPointMap_.get(); }
    // Rebuilds, keeping the filters.
    void setStoryPointMap(pf::Ref<VXStoryPointMap> map);

    // ---- rows ----
    // Members are VXHierarchicalFlatListItem whose content is the element;
    // none when no element passes the filters.
    pf::Array* storyElementItems() const { return storyElementItems_.get(); }
    void setStoryElementItems(pf::Ref<pf::Array> items);
    static pf::Ref<pf::Array> flatItemsForStoryTypeStoryPointMapTextFilterTagFilterMarkerFilter(
        const VXStory* story, int32_t type, const VXStoryPointMap* map, const QString& textFilter,
        const VXTagSet* tagFilter, const pf::Set* markerFilter);
    VXHierarchicalFlatListItem* storyElementItemForStoryElement(const VXStoryElement* element) const;

    // ---- selection and the expanded row ----
    pf::Array* selectedStoryElementItems() const { return selectedStoryElementItems_.get(); }
    void setSelectedStoryElementItems(const pf::Array* items);
    // Positions of the selected rows, increasing.
    std::vector<uint64_t> selectedStoryElementIndexesSet() const;
    VXHierarchicalFlatListItem* expandedStoryElementItem() const;
    // Stores the row and has the owner show it expanded.
    void setExpandedStroryElementItem(pf::Ref<VXHierarchicalFlatListItem> item);
    // Stores the row only: the list expanded or collapsed it itself.
    void setExpandedStoryElementItem(pf::Ref<VXHierarchicalFlatListItem> item);

    // ---- filters ----
    const QString& textFilter() const { return textFilter_; }
    VXTagSet* tagFilter() const { return tagFilter_.get(); }
    pf::Set* markerFilter() const { return markerFilter_.get(); }
    void setTextFilter(const QString& filter);
    void setTagFilter(pf::Ref<VXTagSet> filter);
    void setMarkerFilter(pf::Ref<pf::Set> filter);
    // The tags of all the story's elements of this kind, filtered out or not.
    pf::Ref<VXTagSet> tagRepertoire() const;

    // ---- state kept for undo ----
    pf::Ref<VXStoryElementBrowserControllerSelectionState> currentSelectionState() const;
    // At once, or first of all when the batch open now ends.
    void applySelectionState(pf::Ref<VXStoryElementBrowserControllerSelectionState> state);
    void doApplySelectionState(const VXStoryElementBrowserControllerSelectionState* state);

    // ---- changes ----
    void storyObjectChanged(const pf::Notification& notification);
    void storyElementObjectChanged(const pf::Notification& notification);
    void undoRedoStart(const pf::Notification& notification);
    void undoRedoEnd(const pf::Notification& notification);
    // Drops the model objects when the document goes; filters stay.
    void purgeModel();

    const char* className() const override { return "VXStoryElementBrowserController"; }

private:
    void observeNotifications();
    void rebuildWithFilters();
    void inBatch(const std::function<void()>& change);
    void trigger(const char* key, uint64_t priority,
                 void (VXStoryElementBrowserControllerOwner::*callback)(VXStoryElementBrowserController*));

    int32_t type_;
    VXStoryElementBrowserControllerOwner* owner_;
    pf::Ref<VXTriggerManager> triggerManager_;
    std::vector<pf::NotificationCenter::Token> observers_;
    pf::Ref<VXStory> story_;
    pf::Ref<VXStoryPointMap> storyPointMap_;
    pf::Ref<pf::Array> storyElementItems_;
    pf::Ref<pf::Array> selectedStoryElementItems_;
    pf::Ref<VXHierarchicalFlatListItem> expandedStoryElementItem_;
    QString textFilter_;
    pf::Ref<VXTagSet> tagFilter_;
    pf::Ref<pf::Set> markerFilter_;
};
