#pragma once
// The model behind the outline pane: the outline map's headings, other
// autotitles and bookmarks made into sections of rows, headings collapsible,
// filtered by text, tags and markers. It translates between rows, map
// indexes and item specs (which survive a rebuild), keeps the open state of
// headings (in the map) and of sections, reveals a row, and saves and reads
// its display state with the document. It has no view; it tells its owner.

#include "window/outline/VXOutlineBrowserSection.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Geometry.h"
#include "pf/Set.h"

#include <QHash>
#include <QMap>

#include <vector>

class VXOutlineBrowserController;
class VXOutlineMap;
class VXTagSet;
class VXTarsinDocumentModel;

// A row index set, in increasing order.
using VXOutlineRowIndexes = std::vector<uint64_t>;

class VXOutlineBrowserControllerOwner {
public:
    virtual ~VXOutlineBrowserControllerOwner() = default;
    virtual void reloadOutlineTableForOutlineBrowserController(VXOutlineBrowserController* controller) = 0;
    virtual void refreshDisplayOptionsDisplayForOutlineBrowserController(VXOutlineBrowserController* controller) = 0;
    virtual VXOutlineRowIndexes selectionIndexesSetForOutlineBrowswerController(VXOutlineBrowserController* controller) = 0;
    virtual void setSelectionIndexesSetForOutlineBrowser(const VXOutlineRowIndexes& rows,
                                                         VXOutlineBrowserController* controller) = 0;
    virtual VXTarsinDocumentModel* documentModelForOutlineBrowserController(VXOutlineBrowserController* controller) = 0;
    virtual void reloadExpandedItemForOutlineBrowserController(VXOutlineBrowserController* controller) = 0;
    virtual void refreshSelectionForOutlineBrowserController(VXOutlineBrowserController* controller) = 0;
};

// Section identifiers: the headings ("0:"), one other stream ("1:<stream>"), the bookmarks ("2:").
QString VXOutlineStructureSectionID();
QString VXOutlineStreamSectionID(const QString& streamIdentification);
QString VXOutlineBookmarksSectionID();

using VXOutlineSectionsDictionary = QMap<QString, std::vector<pf::Ref<VXOutlineItem>>>;

class VXOutlineBrowserController : public pf::Object {
public:
    static pf::Ref<VXOutlineBrowserController> create();
    ~VXOutlineBrowserController() override;

    VXOutlineBrowserControllerOwner* owner() const { return owner_; }
    void setOwner(VXOutlineBrowserControllerOwner* owner) { owner_ = owner; }
    VXOutlineMap* outlineMap() const { return outlineMap_.get(); }
    void setOutlineMap(pf::Ref<VXOutlineMap> map);
    bool displayTagsSeparately() const { return displayTagsSeparately_; }
    bool showComments() const { return showComments_; }
    VXOutlineItem* expandedOutlineItem() const { return expandedOutlineItem_.get(); }

    // ---- building ----
    void reloadFromMap();
    void setOutlineSections(std::vector<pf::Ref<VXOutlineBrowserSection>> sections);
    const std::vector<pf::Ref<VXOutlineBrowserSection>>& outlineSections() const { return outlineSections_; }
    // Empty when no row was made.
    static VXOutlineSectionsDictionary sectionsDictionaryWithMap(const VXOutlineMap* map, VXTarsinDocumentModel* model,
                                                                 bool displayTagsSeparately, const QString& textFilter,
                                                                 const VXTagSet* tagFilter, const pf::Set* markerFilter);
    static std::vector<pf::Ref<VXOutlineBrowserSection>> sectionsWithMap(
        const VXOutlineMap* map, VXTarsinDocumentModel* model, bool displayTagsSeparately,
        const QHash<QString, bool>& auxiliaryDisclosureStates, const QString& textFilter, const VXTagSet* tagFilter,
        const pf::Set* markerFilter);

    // ---- rows ----
    uint64_t itemCount() const;
    pf::Ref<VXOutlineItem> itemAtIndex(uint64_t row) const;
    uint64_t indexOfOutlineItem(const VXOutlineItem* item) const;
    uint64_t sectionIndexForItemIndex(uint64_t row) const;

    // ---- map indexes ----
    uint64_t outlineMapIndexToOutlineItemIndex(uint64_t mapIndex) const;
    VXOutlineRowIndexes indexesOfOutlineItemsWithOutlineMapRange(uint64_t location, uint64_t length) const;
    pf::Range quantizeIndexToIncludeSubelements(uint64_t row) const;

    // ---- references ----
    std::vector<pf::Ref<VXOutlineBrowserItemSpec>> itemSpecArrayForItemIndexSet(const VXOutlineRowIndexes& rows) const;
    VXOutlineRowIndexes itemIndexSetForItemSpecArray(const std::vector<pf::Ref<VXOutlineBrowserItemSpec>>& specs) const;
    std::vector<pf::Ref<VXOutlineBrowserItemSpec>> selectionSpecsArray();
    void setSelectionSpecsArray(const std::vector<pf::Ref<VXOutlineBrowserItemSpec>>& specs);
    pf::Ref<VXOutlineBrowserItemSpec> expandedItemSpec() const;
    void setExpandedItemSpec(const VXOutlineBrowserItemSpec* spec);
    void setExpandedOutlineItem(pf::Ref<VXOutlineItem> item);

    // ---- disclosure ----
    void setDisclosureStateForOutlineItemRecursive(bool isOpen, const VXOutlineItem* item, bool recursive);
    bool disclosureStateForSectionID(const QString& sectionID) const;
    uint64_t revealItemWithIDIsAutotitle(uint64_t uniqueID, bool isAutotitle);

    // ---- options and filters ----
    void setDisplayTagsSeparately(bool on);
    void setShowComments(bool on);
    void setTextFilter(const QString& filter);
    void setTagFilter(pf::Ref<VXTagSet> filter);
    void setMarkerFilter(pf::Ref<pf::Set> filter);
    bool isFiltered() const;
    pf::Ref<VXTagSet> tagRepertoire() const;

    // ---- saved state ----
    pf::Ref<pf::Dictionary> stateDictionaryXML() const;
    void setStateFromDictionaryXML(const pf::Dictionary* state);
    // The same state taken without building the rows again (a pane nobody
    // sees builds them when it shows); false when the state was empty.
    bool takeStateFromDictionaryXML(const pf::Dictionary* state);
    pf::Ref<pf::Array> tagDictionaries() const;
    void applyTagDictionaries(const pf::Array* dictionaries);

    const char* className() const override { return "VXOutlineBrowserController"; }

private:
    VXTarsinDocumentModel* documentModel() const;
    uint64_t rowsBeforeSection(size_t section) const;

    VXOutlineBrowserControllerOwner* owner_ = nullptr;
    pf::Ref<VXOutlineMap> outlineMap_;
    std::vector<pf::Ref<VXOutlineBrowserSection>> outlineSections_;
    pf::Ref<VXOutlineItem> expandedOutlineItem_;
    QHash<QString, bool> auxiliaryDisclosureStates_;
    bool displayTagsSeparately_ = false;
    bool showComments_ = false;
    QString textFilter_;
    pf::Ref<VXTagSet> tagFilter_;
    pf::Ref<pf::Set> markerFilter_;
};
