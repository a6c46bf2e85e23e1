#pragma once
// A page range as layout plans it: the paper turned to the range's
// orientation, its margins and page attributes read where it starts, its
// floating elements, and the page models it handed out in the last flow.
// A flow walks it page by page: an existing page model is handed out again
// unchanged (with the header and footer set for it), a missing one is made;
// the models the flow did not reach are dropped at the end.

#include "document/flow/VXPageRange.h"
#include "layout/pages/VXNewPageModel.h"

#include "pf/Dictionary.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class VXFloatingElement;
class VXXRefMap;

class VXPageRangeImp : public VXPageRange {
public:
    // The attributes are the text attributes where the range starts.
    static pf::Ref<VXPageRangeImp> initWithPageBoundsRtlBindingAttributes(pf::Rect pageBounds, bool rtlBinding,
                                                                           const pf::Dictionary* attributes);

    VXEffectivePageAttributes* effectiveAttributes() const { return effectiveAttributes_.get(); }
    // Whether the range was made from these text attributes (equal values).
    bool wasMadeFromAttributes(const pf::Dictionary* attributes) const;
    pf::Rect pageBounds() const { return pageBounds_; }
    VXPageMargins margins() const { return margins_; }
    bool pageNumberingRestartOn() const { return effectiveAttributes_->pageNumberingRestartOn(); }
    int64_t pageNumberingRestartOrigin() const { return effectiveAttributes_->pageNumberingRestartOrigin(); }
    bool landscapeOrientation() const;

    void startPageIteration() { pageIterator_ = 0; }
    // The next page model, reused or made; the resolver (or none) tells what
    // the last flow learnt of floating elements that are reference targets.
    VXNewPageModel* getNextPage(VXXRefMap* xrefResolver);
    // Whether the next `count` models already made begin with `first` and
    // end with `last`.
    bool nextPageModelsAre(uint64_t count, const VXNewPageModel* first, const VXNewPageModel* last) const
    {
        return count > 0 && pageIterator_ + count <= pageModels_.size() && pageModels_[pageIterator_].get() == first &&
               pageModels_[pageIterator_ + count - 1].get() == last;
    }
    // Passes over the next `count` models (see nextPageModelsAre), leaving
    // them as they are.
    void stepOverPageModels(uint64_t count) { pageIterator_ = std::min<uint64_t>(pageIterator_ + count, pageModels_.size()); }
    // Drops the models the iteration did not reach.
    void stopPageIteration();
    // Models are only ever added at the end or dropped from a position on:
    // after a mark, those before modelsUnchangedSinceMark() are the objects
    // they were at the mark.
    void markModelsRead() { modelsUnchangedEnd_ = pageModels_.size(); }
    uint64_t modelsUnchangedSinceMark() const { return modelsUnchangedEnd_; }

    const std::vector<pf::Ref<VXNewPageModel>>& pageModels() const { return pageModels_; }
    uint64_t pageModelCount() const override { return pageModels_.size(); }
    uint64_t pageIndexOfPageModelAtIndex(uint64_t index) const override { return pageModels_[index]->pageIndex(); }
    VXFloatingElementsContainer* floatingElements() const override { return floatingElements_.get(); }

    // Use initWithPageBoundsRtlBindingAttributes; public only for pf::make.
    VXPageRangeImp() = default;

private:
    pf::Ref<pf::Array> plannedFloatingElementsForIndex(uint64_t index, VXXRefMap* xrefResolver) const;

    pf::Rect pageBounds_;
    VXPageMargins margins_;
    bool rtlBinding_ = false;
    pf::Ref<VXEffectivePageAttributes> effectiveAttributes_;
    pf::Ref<pf::Dictionary> textAttributes_;
    std::vector<pf::Ref<VXNewPageModel>> pageModels_;
    pf::Ref<VXFloatingElementsContainer> floatingElements_;
    uint64_t pageIterator_ = 0;
    uint64_t modelsUnchangedEnd_ = 0;
};

// A floating element planned on a page, with what the last flow learnt of it
// when it is a cross-reference target.
pf::Ref<pf::Object> VXPlannedFloatingElementWithResolver(const pf::Ref<VXFloatingElement>& element,
                                                         VXXRefMap* xrefResolver);
