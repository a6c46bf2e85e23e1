#pragma once
// One page of a page range: its paper, margins and binding side, its number
// and place in the document, the floating elements planned on it, its
// content area, which header and footer variant (first, odd or even page)
// applies, and the header and footer set for it. A page range makes its page
// models and keeps them from one flow to the next while the range and the
// page last, so that a page's header and footer need not be set again.
//
// Geometry is y-up with the origin at the page's bottom left, in points.

#include "document/flow/VXPageInfoProvider.h"
#include "document/maps/VXAutotitleMapPointer.h"
#include "foundation/records/VXOffsetShift.h"
#include "foundation/records/VXSmallRecords.h"
#include "layout/pages/VXHooterColumn.h"
#include "paragraph/attributes/VXEffectivePageAttributes.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>
#include <optional>

class VXAutotitleMap;
class VXLayoutProcessOwner;
class VXTextVariableProvider;

class VXNewPageModel : public pf::Object, public VXPageInfoProvider {
public:
    // The fields a walk over the kept pages reads of each model (bounds,
    // margins, side, floating elements, attributes, numbers, the next
    // page's offset, the header or footer override) are declared first and
    // lie within this many bytes of its start: a walk asks for them ahead.
    static constexpr size_t kPrefetchBytes = 256;

    static pf::Ref<VXNewPageModel> initWithPageBoundsMarginsRtlBindingAttributesPlannedFloatingElementsIndexInPageRangeIsFirstPageInRange(
        pf::Rect pageBounds, VXPageMargins margins, bool rtlBinding, pf::Ref<VXEffectivePageAttributes> attributes,
        const pf::Array* plannedFloatingElements, uint64_t indexInPageRange, bool isFirstPageInRange);
    // The same page with its number, index and range start, without the
    // cached header and footer and without an override.
    static pf::Ref<VXNewPageModel> initWithNewPageModel(const VXNewPageModel* other);

    // Margins that leave the content at least 10 points in each direction.
    static VXPageMargins limitPageMarginsPageSize(VXPageMargins margins, pf::Size pageSize);
    static void limitMarginsWithLimitFirstSecond(double limit, double* first, double* second);

    // ---- geometry
    pf::Rect pageBounds() const { return pageBounds_; }
    VXPageMargins margins() const { return margins_; }
    bool rtlBinding() const { return rtlBinding_; }
    pf::Size contentBoundsSize() const { return contentBoundsSize_; }
    // The content area in page coordinates; on facing pages the outer
    // margin stands on the side away from the binding.
    pf::Rect calcContentBounds() const;
    bool isLandscape() const;

    // ---- place and number
    VXEffectivePageAttributes* attributes() const { return attributes_.get(); }
    pf::Array* plannedFloatingElements() const { return plannedFloatingElements_.get(); }
    // Asked of every page after every flow: answered without the array.
    bool hasPlannedFloatingElements() const { return hasPlannedFloatingElements_; }
    void setPlannedFloatingElements(const pf::Array* elements);
    int64_t pageNumber() const { return pageNumber_; }
    // A new number drops the cached header, footer, number string and
    // spread part.
    void setPageNumber(int64_t number);
    uint64_t pageIndex() const { return pageIndex_; }
    void setPageIndex(uint64_t index) { pageIndex_ = index; }
    uint64_t indexInPageRange() const { return indexInPageRange_; }
    void setIndexInPageRange(uint64_t index) { indexInPageRange_ = index; }
    bool isFirstPageInRange() const { return isFirstPageInRange_; }
    uint64_t pageRangeStart() const { return pageRangeStart_; }
    void setPageRangeStart(uint64_t offset) { pageRangeStart_ = offset; }
    // Where the next page's text starts: this page covers the text before it.
    uint64_t nextPageLogicalOffset() const { return nextPageLogicalOffset_.value(); }
    void setNextPageLogicalOffset(uint64_t offset) { nextPageLogicalOffset_.set(offset); }
    // The model of a page kept after edits holds its page's offset, moving
    // as that one moves (the shift of kept pages it follows), so that a
    // later edit before the page need not hand the model out again.
    void followNextPageLogicalOffset(const VXShiftedOffset& offset) { nextPageLogicalOffset_ = offset; }
    // Holds the offset as it stands now: its page no longer moves with
    // the shift.
    void holdNextPageLogicalOffset() { nextPageLogicalOffset_.set(nextPageLogicalOffset_.value()); }
    uint64_t pageTotal() const { return pageTotal_; }
    int32_t numberType() const;

    // ---- header and footer variant
    bool isOddPage() const { return (pageNumber_ & 1) != 0; }
    // VXPageTypeFirst, VXPageTypeOdd or VXPageTypeEven.
    int32_t pageType() const;
    // The first, odd or even part, with the override's text and height.
    VXSpreadPartAttributes* spreadPartAttributes() const;

    // ---- numbers shown on the page
    QString getPageNumberString() const;
    QString getTotalPageNumberString() const { return getTotalPageNumberStringWithTotal(pageTotal_); }
    // The number the last of `total` pages would carry when the numbering
    // runs on from this page without restart.
    QString getTotalPageNumberStringWithTotal(uint64_t total) const;
    QString pageNumberString() const override { return getPageNumberString(); }
    QString totalPageNumberString() const override { return getTotalPageNumberString(); }

    // ---- header and footer
    // Presence, and heights capped at a third of the content height.
    void getHasHeaderAdjustedHeaderHeightHasFooterAdjustedFooterHeight(bool* hasHeader, double* headerHeight,
                                                                     bool* hasFooter, double* footerHeight) const;
    // The header (footer) set at the content width; the cached one while its
    // running heads and total page count still hold.
    pf::Ref<VXHooterColumn> generateHeaderLayoutOwnerTotalNumberOfPagesAutotitleMap(VXTextVariableProvider* variableProvider,
                                                                                   VXLayoutProcessOwner* layoutOwner,
                                                                                   uint64_t totalNumberOfPages,
                                                                                   VXAutotitleMap* autotitleMap);
    pf::Ref<VXHooterColumn> generateFooterLayoutOwnerTotalNumberOfPagesAutotitleMap(VXTextVariableProvider* variableProvider,
                                                                                   VXLayoutProcessOwner* layoutOwner,
                                                                                   uint64_t totalNumberOfPages,
                                                                                   VXAutotitleMap* autotitleMap);
    // The header or footer text being edited on this page replaces the
    // style's; none removes it.
    void setHooterOverrideHooterIsHeaderHooterHeight(const pf::AttributedString* text, bool isHeader, double height);
    bool hasHeaderOverride() const { return hooterOverride_ && hooterIsHeader_; }
    bool hasFooterOverride() const { return hooterOverride_ && !hooterIsHeader_; }
    bool isFirstPageShowingHooter(bool isHeader) const;
    void clearHeaderAndFooterCache();
    void clearSpellingMarksRendering() { clearHeaderAndFooterCache(); }

    const char* className() const override { return "VXNewPageModel"; }

    // Use the initialisers; public only for pf::make.
    VXNewPageModel() = default;

private:
    // What is kept of one generated header or footer.
    struct HooterCache {
        pf::Ref<VXHooterColumn> column;
        bool containsPageTotal = false;
        uint64_t lastPageTotal = 0;
        std::optional<VXAutotitleStreamStatesSnapshot> autotitleStatesSnapshot;
    };

    pf::Ref<VXHooterColumn> generateHooter(bool isHeader, VXTextVariableProvider* variableProvider,
                                           VXLayoutProcessOwner* layoutOwner, uint64_t totalNumberOfPages,
                                           VXAutotitleMap* autotitleMap);
    bool cachedHooterStillHolds(HooterCache& cache, uint64_t totalNumberOfPages, VXAutotitleMap* autotitleMap) const;
    void computeContentBoundsSize();

    pf::Rect pageBounds_;
    VXPageMargins margins_;
    bool rtlBinding_ = false;
    pf::Ref<pf::Array> plannedFloatingElements_;
    bool hasPlannedFloatingElements_ = false;
    pf::Ref<VXEffectivePageAttributes> attributes_;
    int64_t pageNumber_ = 0;
    uint64_t pageTotal_ = 0;
    uint64_t pageIndex_ = 0;
    uint64_t indexInPageRange_ = 0;
    uint64_t pageRangeStart_ = 0;
    bool isFirstPageInRange_ = false;
    VXShiftedOffset nextPageLogicalOffset_;
    pf::Ref<pf::AttributedString> hooterOverride_;
    bool hooterIsHeader_ = false;
    double hooterHeight_ = 0;
    pf::Size contentBoundsSize_;
    HooterCache headerCache_;
    HooterCache footerCache_;
    mutable QString cache_pageNumberString_;
    mutable bool cache_pageNumberStringValid_ = false;
    mutable pf::Ref<VXSpreadPartAttributes> cache_spreadPartAttributes_;
};
