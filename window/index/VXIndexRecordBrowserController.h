#pragma once
// The model behind a list of index records: the document's indexes, the one
// whose records are listed, the text, tag and marker filters, the rows (the
// index's record tree, filtered, sorted by name at every level and
// flattened with indent levels), the selected rows and the one expanded row.
// It follows changes of indexes and records and tells its owner what to
// show again through a trigger manager, so that a batch of changes reaches
// the owner once per kind of redisplay, highest priority first; an undo or
// redo of the document is one such batch. It snapshots what it shows into
// every undo step, so that undo also brings back the rows the person was
// looking at. Main thread only.

#include "pf/Array.h"
#include "pf/NotificationCenter.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class VXHierarchicalFlatListItem;
class VXIndex;
class VXIndexRecord;
class VXIndexRecordBrowserController;
class VXPlatformUndoManager;
class VXTagSet;
class VXTriggerManager;

// What the browser shows, by position: meaningful only against the same
// index list and model contents, which the undo mechanism guarantees.
class VXIndexRecordBrowserControllerSelectionState : public pf::Object {
public:
    static constexpr uint64_t kNone = UINT64_MAX;
    static pf::Ref<VXIndexRecordBrowserControllerSelectionState> create()
    {
        return pf::make<VXIndexRecordBrowserControllerSelectionState>();
    }

    uint64_t currentDocumentIndexIndex = kNone;
    QString textFilter;
    pf::Ref<VXTagSet> tagFilter;
    pf::Ref<pf::Array> markerFilter;
    uint64_t expandedRecordIndex = kNone;
    // Increasing.
    std::vector<uint64_t> selectedRecordsIndexes;

    const char* className() const override { return "VXIndexRecordBrowserControllerSelectionState"; }
};

// The callbacks come when the batch that asked ends; a callback may read the
// browser but must not change it.
class VXIndexRecordBrowserControllerOwner {
public:
    virtual ~VXIndexRecordBrowserControllerOwner() = default;
    virtual void refreshDocumentIndexDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController* browser) = 0;
    virtual void refreshRecordDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController* browser) = 0;
    virtual void reloadDocumentIndexDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController* browser) = 0;
    virtual void reloadRecordDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController* browser) = 0;
    virtual void reloadFilterDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController* browser) = 0;
    virtual void reloadExpandedItemForIndexRecordBrowserController(VXIndexRecordBrowserController* browser) = 0;
    virtual void reloadTagRepertoireDisplayForIndexRecordBrowserController(VXIndexRecordBrowserController* browser) = 0;
    // Asked once, when the browser is made; none: undo is not followed.
    virtual VXPlatformUndoManager* undoManager() = 0;
};

class VXIndexRecordBrowserController : public pf::Object {
public:
    explicit VXIndexRecordBrowserController(VXIndexRecordBrowserControllerOwner* owner);
    ~VXIndexRecordBrowserController() override;
    static pf::Ref<VXIndexRecordBrowserController> initWithOwner(VXIndexRecordBrowserControllerOwner* owner)
    {
        return pf::make<VXIndexRecordBrowserController>(owner);
    }

    VXIndexRecordBrowserControllerOwner* owner() const { return owner_; }
    // The owner goes before the browser.
    void setOwner(VXIndexRecordBrowserControllerOwner* owner) { owner_ = owner; }

    // Rows of an index: one VXHierarchicalFlatListItem per record that passes
    // the filters or has a descendant that does, depth first, siblings sorted
    // by name (empty names last); empty without an index or records.
    static pf::Ref<pf::Array> flatItemsForDocumentIndexTextFilterTagFilterMarkerFilter(const VXIndex* index,
                                                                                      const QString& textFilter,
                                                                                      const VXTagSet* tagFilter,
                                                                                      const pf::Array* markerFilter);

    // ---- indexes ----
    pf::Array* documentIndexes() const { return documentIndexes_.get(); }
    // Keeps the current index when it is still listed, and the filters.
    void setDocumentIndexes(const pf::Array* indexes);
    VXIndex* currentDocumentIndex() const { return currentDocumentIndex_.get(); }
    // An index not among the document's becomes none.
    void setCurrentDocumentIndexClearFilter(const VXIndex* index, bool clearFilter);
    void setCurrentDocumentIndex(const VXIndex* index) { setCurrentDocumentIndexClearFilter(index, true); }

    // ---- rows, selection, the expanded row ----
    pf::Array* recordItems() const { return recordItems_.get(); }
    // The selection and the expanded row follow their records.
    void setRecordItems(pf::Ref<pf::Array> items);
    pf::Array* selectedRecordItems() const { return selectedRecordItems_.get(); }
    void setSelectedRecordItems(const pf::Array* items);
    // Positions of the selected rows, increasing.
    std::vector<uint64_t> selectedRecordIndexesSet() const;
    VXHierarchicalFlatListItem* expandedRecordItem() const;
    void setExpandedRecordItem(pf::Ref<VXHierarchicalFlatListItem> item);
    VXHierarchicalFlatListItem* recordItemForRecord(const VXIndexRecord* record) const;
    static VXIndexRecord* recordOfItem(const pf::Object* item);

    // ---- filters ----
    const QString& textFilter() const { return textFilter_; }
    void setTextFilter(const QString& filter);
    VXTagSet* tagFilter() const { return tagFilter_.get(); }
    void setTagFilter(pf::Ref<VXTagSet> filter);
    pf::Array* markerFilter() const { return markerFilter_.get(); }
    void setMarkerFilter(pf::Ref<pf::Array> filter);
    bool isFiltered() const;
    // Every tag of the current index's records once, sorted by value.
    pf::Ref<VXTagSet> tagRepertoire() const;

    // ---- redisplay requests ----
    void refreshRecordDisplay();
    void reloadRecordDisplay();
    void refreshDocumentIndexDisplay();
    void reloadDocumentIndexDisplay();
    void reloadTagRepertoire();
    void reloadFilterDisplay();
    void reloadExpandedItem();

    // ---- model changes and undo ----
    void documentIndexObjectChanged(const pf::Notification& notification);
    void indexRecordObjectChanged(const pf::Notification& notification);
    void undoRedoStart(const pf::Notification& notification);
    void undoRedoEnd(const pf::Notification& notification);
    pf::Ref<VXIndexRecordBrowserControllerSelectionState> currentSelectionState() const;
    // Bypasses the setters: tells the owner directly.
    void applySelectionState(const VXIndexRecordBrowserControllerSelectionState* state);
    pf::Ref<VXIndexRecordBrowserControllerSelectionState> detachLastSelectionState();
    void ensureStateUndoManagerDoIt(pf::Ref<VXIndexRecordBrowserControllerSelectionState> state,
                                    VXPlatformUndoManager* undoManager, bool doIt);
    // Before a change of the document: registers, in the open undo group,
    // the return to what is shown now.
    void takeSnapshot(VXPlatformUndoManager* undoManager) { ensureStateUndoManagerDoIt(nullptr, undoManager, false); }
    // For an owner closing its document; the filters stay.
    void purgeModel();

    const char* className() const override { return "VXIndexRecordBrowserController"; }

private:
    using Callback = void (VXIndexRecordBrowserControllerOwner::*)(VXIndexRecordBrowserController*);
    void trigger(const char* key, uint64_t priority, Callback callback);
    void rebuildWithFilters();
    void reapplyCurrentIndex();

    VXIndexRecordBrowserControllerOwner* owner_;
    pf::Ref<pf::Array> documentIndexes_;
    pf::Ref<VXIndex> currentDocumentIndex_;
    QString textFilter_;
    pf::Ref<VXTagSet> tagFilter_;
    pf::Ref<pf::Array> markerFilter_;
    pf::Ref<pf::Array> recordItems_;
    pf::Ref<pf::Array> selectedRecordItems_;
    pf::Ref<VXHierarchicalFlatListItem> expandedRecordItem_;
    pf::Ref<VXIndexRecordBrowserControllerSelectionState> lastSelectionState_;
    pf::Ref<VXTriggerManager> triggerManager_;
    VXPlatformUndoManager* undoManager_ = nullptr;
    std::vector<pf::NotificationCenter::Token> observers_;
};
