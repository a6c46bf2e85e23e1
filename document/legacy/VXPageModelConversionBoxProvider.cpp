/*
 * Hands page frames to a layout run and records page starts, with two positions that move
 * independently: getNextFrame advances pageModelIterator_, setFrameStrike grows offsets_. A run
 * begins with frameProviderStart, which resets both.
 */
#include "document/legacy/VXPageModelConversionBoxProvider.h"

#include <algorithm>

VXPageModelConversionBoxProvider::VXPageModelConversionBoxProvider(pf::Ref<pf::Array> pageModels)
    : pageModels_(std::move(pageModels))
{
}

void VXPageModelConversionBoxProvider::frameProviderStart()
{
    effectivePageNumber_ = 1;
    pageModelIterator_ = 0;
    offsets_.clear();
    lastPageStart_ = 0;
}

pf::Rect VXPageModelConversionBoxProvider::getNextFrame()
{
    const uint64_t count = pageModels_ ? pageModels_->count() : 0;
    if (count == 0)
        return pf::Rect{};
    const uint64_t index = std::min(pageModelIterator_, count - 1);
    auto* pageModel = pf::as<VXPageModel>(pageModels_->objectAtIndex(index));
    if (!pageModel)
        return pf::Rect{};
    // A page that was handed out before keeps counting on from where the
    // numbering stands; only a fresh page restarts it.
    if (pageModelIterator_ < count && pageModel->isStartOfNewCount())
        effectivePageNumber_ = pageModel->countOrigin();
    // Set before the rectangle is taken, since an odd or even number can decide which header and
    // footer heights are subtracted.
    pageModel->setEffectivePageNumber(effectivePageNumber_);
    ++pageModelIterator_;
    ++effectivePageNumber_;
    return pageModel->columnRectMinusHeaderAndFooter();
}

void VXPageModelConversionBoxProvider::setFrameStrike(std::optional<MainStrike> mainStrike)
{
    // A page without main text starts where the last text ended: strikes (0, 120), none, (120, 80)
    // record 0, 120, 120.
    if (mainStrike)
        lastPageStart_ = mainStrike->logicalOffset;
    offsets_.push_back(lastPageStart_);
    if (mainStrike)
        lastPageStart_ += mainStrike->logicalLength;
}
