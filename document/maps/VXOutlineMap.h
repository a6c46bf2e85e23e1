#pragma once
// The outline of a document: the entries of its autotitle map and of the
// last pass's bookmarks map merged into one list in text order, with each
// heading's level and whether it is shown open. The outline pane, the
// outline browser and the PDF export read it; it translates between its
// rows and the indexes of the two maps. An update keeps the open or closed
// state of every heading that is still there.

#include "document/maps/VXAutotitleMap.h"

#include "pf/Array.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <vector>

class VXBookmarksMap;
struct VXBookmarksMapItem;

enum : int32_t {
    VXOutlineElementStructure = 0,   // a heading (structure autotitle)
    VXOutlineElementCaption = 1,     // any other autotitle
    VXOutlineElementBookmark = 2,
};

// One row of the outline.
struct VXOutlineElement {
    int32_t fElementType = VXOutlineElementStructure;
    uint64_t fLevel = 0;            // the autotitle stream's level; 0 for bookmarks
    uint64_t fOriginalIndex = 0;    // in the autotitle map or in the bookmarks map
    // The autotitle, or the bookmark's rendering object; held, so that a
    // row outlives the pass that found it.
    pf::Ref<pf::Object> fObject;
    int32_t marker = 0;
    uint64_t fObjectIdentification = 0;   // the autotitle's, or its bookmark's runtime identification
    int64_t fGivenNumber = 0;             // the autotitle's own number; 0 for bookmarks
    bool fIsOpen = true;
};

// All fields but the disclosure state.
bool VXOutlineElementIsEqualToOutlineElement(const VXOutlineElement& a, const VXOutlineElement& b);

class VXOutlineMap : public pf::Object {
public:
    static pf::Ref<VXOutlineMap> create() { return pf::make<VXOutlineMap>(); }

    // Rebuilds the rows from the maps; answers whether they changed.
    // Without force, rows equal to those held leave everything as it is.
    bool updateWithAutotitleMapBookmarkMapForceUpdate(VXAutotitleMap* autotitleMap, VXBookmarksMap* bookmarkMap,
                                                      bool forceUpdate);
    // The merge the update reads: autotitles and bookmarks in text order;
    // at one position the autotitle comes first. NO at the end.
    void startReadIteration();
    bool readNextElement(VXOutlineElement* element);

    const std::vector<VXOutlineElement>& elements() const { return elements_; }
    uint64_t count() const { return elements_.size(); }
    uint64_t maxDepth() const { return maxDepth_; }
    // One VXBool per row.
    pf::Ref<pf::Array> disclosureStates() const;
    // Ignored unless the array has exactly one value per row.
    void setDisclosureStates(const pf::Array* states);
    // One row's; a row past the end is left alone.
    void setDisclosureStateAtIndex(uint64_t index, bool isOpen)
    {
        if (index < elements_.size())
            elements_[index].fIsOpen = isOpen;
    }

    // ---- index translation ----
    // Past the end, the autotitle count of the last update; a bookmark row
    // is an error (logged) and gives 0.
    uint64_t autotitleMapIndexWithOutlineMapIndex(uint64_t index) const;
    // Past the end, the bookmark count of the last update; a row of an
    // autotitle is an error (logged) and gives 0.
    uint64_t bookmarkMapIndexWithOutlineMapIndex(uint64_t index) const;
    // The autotitles of the rows; a range that ends on a bookmark row is an
    // error (logged) and gives {0, 0}.
    pf::Range autotitleMapRangeWithOutlineMapRange(pf::Range range) const;
    // The row of the autotitle; the row count when there is none.
    uint64_t outlineMapIndexWithAutotitleMapIndex(uint64_t index) const;
    pf::Range outlineMapRangeWithAutotitleRange(pf::Range range) const;
    // The row with everything under it: a heading up to the next heading of
    // its level or above; a caption or bookmark alone. Raises an
    // internal inconsistency at or past the row count.
    pf::Range quantizeMapIndex(uint64_t index) const;
    // The row of that identification and kind, searched forward from the
    // hint and then backward before it; the not-found value when none.
    uint64_t outlineMapIndexWithObjectUniqueIDIsAutotitleIndexHint(uint64_t identification, bool isAutotitle,
                                                                    uint64_t indexHint) const;

    // The autotitle map read during an update.
    VXAutotitleMap* autotitleMap() const { return autotitleMap_.get(); }
    void setAutotitleMap(pf::Ref<VXAutotitleMap> map);

    QString description() const override;
    const char* className() const override { return "VXOutlineMap"; }

private:
    VXOutlineElement autotitleRow(const VXAutotitleMapElement& info, uint64_t index) const;
    VXOutlineElement bookmarkRow(const VXBookmarksMapItem& item, uint64_t index) const;
    void cacheAutotitleInfo(uint64_t index);
    void dropUpdateReferences();

    std::vector<VXOutlineElement> elements_;
    uint64_t autotitleMapMax_ = 0;
    uint64_t bookmarkMapMax_ = 0;
    uint64_t maxDepth_ = 0;

    // Only while an update runs.
    const VXBookmarksMapItem* bookmarkItems_ = nullptr;
    uint64_t autotitleCount_ = 0;
    uint64_t bookmarksCount_ = 0;
    uint64_t totalCount_ = 0;
    int64_t autotitleReadIndex_ = -1;   // −1 before the first read
    uint64_t bookmarkReadIndex_ = 0;
    VXAutotitleMapElement nextAutotitleMapElementInfo_{};
    pf::Ref<VXAutotitleMap> autotitleMap_;
};
