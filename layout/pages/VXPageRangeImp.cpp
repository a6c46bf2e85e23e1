/*
 * Works out a page range's paper, margins and floating elements once, from the attributes at its
 * start, and makes page models from them on demand. A walk takes the models by position through
 * getNextPage, and stopPageIteration cuts off those it did not reach. As the settings stay fixed,
 * wasMadeFromAttributes tells the map when a range has to be made anew.
 */
#include "layout/pages/VXPageRangeImp.h"

#include "layout/wrap/VXPlannedFloatingElement.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "paragraph/shaping/VXInlineGlypherMaker.h"

pf::Ref<pf::Object> VXPlannedFloatingElementWithResolver(const pf::Ref<VXFloatingElement>& element,
                                                         VXXRefMap* xrefResolver)
{
    auto planned = VXPlannedFloatingElement::initWithFloatingElementKimboaInfo(element, nullptr);
    const QString targetID = planned->xRefTargetID();
    // Elements without a target keep the null info given above, and the resolver is not asked.
    if (!targetID.isEmpty())
        planned->setKimboaInfo(pf::Ref<pf::Object>(VXKimboaInfoForTarget(xrefResolver, targetID)));
    return planned;
}

pf::Ref<VXPageRangeImp> VXPageRangeImp::initWithPageBoundsRtlBindingAttributes(pf::Rect pageBounds, bool rtlBinding,
                                                                               const pf::Dictionary* attributes)
{
    auto range = pf::make<VXPageRangeImp>();
    range->effectiveAttributes_ = VXEffectivePageAttributes::initWithPageAttributes(attributes);
    range->textAttributes_ = pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes));
    range->rtlBinding_ = rtlBinding;
    range->pageBounds_ = pageBounds;
    // A section with paper of its own is drawn on it; the paper is turned
    // when the style's orientation is not the paper's.
    if (range->landscapeOrientation() != (pageBounds.size.width > pageBounds.size.height))
        std::swap(range->pageBounds_.size.width, range->pageBounds_.size.height);
    if (VXPageMarginsAndOrientation* margins = range->effectiveAttributes_->marginsAndOrientation()) {
        range->margins_ = margins->pageMargins();
        // A section's own size replaces the turned one, so this has to follow the swap; it is
        // worked out from the document's paper as passed in, not from the turned bounds.
        if (margins->hasPaperSize())
            range->pageBounds_.size = margins->pagePaperSizeForDocumentPaper(pageBounds.size);
    }
    if (attributes)
        range->floatingElements_ = pf::Ref<VXFloatingElementsContainer>(
            pf::as<VXFloatingElementsContainer>(attributes->objectForKey(kFloatingElementsKey)));
    return range;
}

bool VXPageRangeImp::wasMadeFromAttributes(const pf::Dictionary* attributes) const
{
    // Also makes two null dictionaries match; null on one side only counts as a difference.
    if (textAttributes_.get() == attributes)
        return true;
    return textAttributes_ && attributes && textAttributes_->isEqual(attributes);
}

bool VXPageRangeImp::landscapeOrientation() const
{
    VXPageMarginsAndOrientation* margins = effectiveAttributes_->marginsAndOrientation();
    return margins && margins->landscapeOrientation();
}

pf::Ref<pf::Array> VXPageRangeImp::plannedFloatingElementsForIndex(uint64_t index, VXXRefMap* xrefResolver) const
{
    // A page without floating elements gets an empty array rather than null, as VXPageProvider
    // loops over the list without a test.
    auto planned = pf::MutableArray::create();
    if (floatingElements_)
        if (const auto* elements = floatingElements_->floatingElementsForPageIndexInPageRange(index))
            for (const pf::Ref<VXFloatingElement>& element : *elements)
                planned->addObject(VXPlannedFloatingElementWithResolver(element, xrefResolver));
    return planned;
}

VXNewPageModel* VXPageRangeImp::getNextPage(VXXRefMap* xrefResolver)
{
    const uint64_t index = pageIterator_++;
    // A stored model comes back without its elements being planned again; the resolver serves new
    // models only. With two models stored, index 2 is past the end, so a third is made and
    // appended there.
    if (index < pageModels_.size())
        return pageModels_[index].get();
    auto elements = plannedFloatingElementsForIndex(index, xrefResolver);
    pageModels_.push_back(
        VXNewPageModel::initWithPageBoundsMarginsRtlBindingAttributesPlannedFloatingElementsIndexInPageRangeIsFirstPageInRange(
            pageBounds_, margins_, rtlBinding_, effectiveAttributes_, elements.get(), index, index == 0));
    return pageModels_.back().get();
}

void VXPageRangeImp::stopPageIteration()
{
    if (pageIterator_ >= pageModels_.size())
        return;
    // Stopping at 3 of 5 models drops positions 3 and 4 and lowers the mark to 3. The minimum
    // keeps it there if a later walk stops at 4, because the model then at 3 is a newer one.
    modelsUnchangedEnd_ = std::min(modelsUnchangedEnd_, pageIterator_);
    pageModels_.erase(pageModels_.begin() + static_cast<ptrdiff_t>(pageIterator_), pageModels_.end());
}
