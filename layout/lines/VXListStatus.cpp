#include "layout/lines/VXListStatus.h"

#include <algorithm>

void VXListStatus::resetStatus()
{
    counters_.fill(0);
    dirty_ = false;
}

void VXListStatus::resetFromSymbol(const VXListSymbol* symbol)
{
    if (!symbol)
        return;
    counters_ = symbol->cache_listStatus();
    dirty_ = true;
}

bool VXListStatus::stepListSymbol(VXListSymbol* symbol)
{
    if (!symbol)
        return true;
    const bool enclosingChanged = symbol->setCache_listStatus(counters_);
    dirty_ = true;
    // A level outside 1 to 9 comes only from damaged attributes; it is
    // counted as the nearest real level rather than written past the counters.
    const int32_t level = std::clamp<int32_t>(symbol->level(), 1, int32_t(counters_.size()) - 1);
    const bool wasRight = symbol->index() == counters_[level] && !enclosingChanged;
    if (!wasRight)
        symbol->setIndex(counters_[level]);
    counters_[level] += 1;
    for (size_t deeper = size_t(level) + 1; deeper < counters_.size(); ++deeper)
        counters_[deeper] = 0;
    return wasRight;
}

pf::Ref<pf::Object> VXListStatus::copy() const
{
    auto other = create();
    other->counters_ = counters_;
    other->dirty_ = dirty_;
    return other;
}
