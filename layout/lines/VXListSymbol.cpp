#include "layout/lines/VXListSymbol.h"

pf::Ref<VXListSymbol> VXListSymbol::initWithPositionIsRTLLevelAttributesLevelStartAtIndex(
    double position, bool isRTL, VXListLevelAttributes* levelAttributes, int32_t level, int64_t startAtIndex)
{
    auto symbol = pf::make<VXListSymbol>();
    symbol->position_ = position;
    symbol->isRTL_ = isRTL;
    symbol->levelAttributes_ = levelAttributes;
    symbol->level_ = level;
    symbol->startAtIndex_ = startAtIndex;
    return symbol;
}

void VXListSymbol::setIndex(int64_t index)
{
    if (index == index_)
        return;
    index_ = index;
    needsRefresh_ = true;
}

pf::Ref<pf::AttributedString> VXListSymbol::resolvedString() const
{
    if (!levelAttributes_)
        return {};
    return levelAttributes_->symbolStringForIndexIsRTLStartIndex(index_, isRTL_, startAtIndex_);
}
