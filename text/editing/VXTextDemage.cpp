/*
 * Collects edits as start, end and delta elements and folds them on demand into one record. A lone
 * cosmetic change waits in its own two fields, outside the vector, and is moved into the vector
 * before anything else is logged, so the vector is empty for as long as one waits. Edits must be
 * logged in the order they happen, since folding undoes them from the latest to the earliest.
 * Reading the result changes nothing; clear() starts a new log.
 */
#include "text/editing/VXTextDemage.h"

#include <algorithm>

void VXTextDemage::clear()
{
    elements_.clear();
    cosmeticDemageActive_ = false;
    cosmeticDemageRange_ = {};
}

void VXTextDemage::settleCosmeticDemage()
{
    if (!cosmeticDemageActive_)
        return;
    // The waiting range becomes an ordinary element with delta 0. This must run before the new
    // edit is appended, because the waiting range is in the coordinates of the text before that
    // edit.
    cosmeticDemageActive_ = false;
    append(cosmeticDemageRange_, 0);
}

void VXTextDemage::append(pf::Range range, int64_t delta)
{
    elements_.push_back(VXTextModelDemageMake(range.location, range.location + range.length, delta, false));
}

void VXTextDemage::insertInRangeDelta(pf::Range range, int64_t delta)
{
    settleCosmeticDemage();
    append(range, delta);
}

void VXTextDemage::removeInRangeDelta(pf::Range range, int64_t delta)
{
    settleCosmeticDemage();
    append(range, delta);
}

void VXTextDemage::changeInRange(pf::Range range)
{
    settleCosmeticDemage();
    append(range, 0);
}

void VXTextDemage::cosmeticChangeInRange(pf::Range range)
{
    // Once a real element exists the result can no longer be cosmetic, so the change is logged as
    // an ordinary one.
    if (!elements_.empty()) {
        changeInRange(range);
    } else if (cosmeticDemageActive_) {
        // Repeating the same range keeps the log cosmetic. A different one ends that: 3 to 5 and
        // then 8 to 9 become two elements, folded to 3 to 9 with delta 0 and not cosmetic.
        if (cosmeticDemageRange_.location == range.location && cosmeticDemageRange_.length == range.length)
            return;
        settleCosmeticDemage();
        append(range, 0);
    } else {
        cosmeticDemageActive_ = true;
        cosmeticDemageRange_ = range;
    }
}

void VXTextDemage::addDemage(VXTextModelDemage demage)
{
    const pf::Range range = pf::makeRange(demage.start, demage.end - demage.start);
    // The sign of delta decides first; the cosmetic flag counts only when delta is 0.
    if (demage.delta > 0)
        insertInRangeDelta(range, demage.delta);
    else if (demage.delta < 0)
        removeInRangeDelta(range, demage.delta);
    else if (demage.isCosmetic)
        cosmeticChangeInRange(range);
    else
        changeInRange(range);
}

void VXTextDemage::translateStartEndFromLevel(uint64_t* start, uint64_t* end, size_t level) const
{
    uint64_t s = *start;
    uint64_t e = *end;
    for (size_t i = std::min(level, elements_.size()); i > 0; --i) {
        const VXTextModelDemage& element = elements_[i - 1];
        // A negative delta wraps in unsigned arithmetic and still gives the right sum: after
        // removing 10 to 15 (delta -5) the result ends at 10, and offset 12 maps back to 17.
        const uint64_t resultEnd = element.end + uint64_t(element.delta);
        // An offset inside that edit's result maps to its edge; one after it
        // moves back by the edit's delta.
        if (s > element.start)
            s = s < resultEnd ? element.start : s - uint64_t(element.delta);
        if (e > element.start)
            e = e < resultEnd ? element.end : e - uint64_t(element.delta);
    }
    *start = s;
    *end = e;
}

pf::Range VXTextDemage::getDemageRangeIsCosmeticDemage(int64_t* delta, bool* isCosmetic) const
{
    if (cosmeticDemageActive_) {
        *delta = 0;
        *isCosmetic = true;
        return cosmeticDemageRange_;
    }
    *isCosmetic = false;
    *delta = 0;
    if (elements_.empty())
        return pf::makeRange(0, 0);
    uint64_t low = elements_[0].start;
    uint64_t high = elements_[0].end;
    int64_t total = elements_[0].delta;
    for (size_t i = 1; i < elements_.size(); ++i) {
        uint64_t start = elements_[i].start;
        uint64_t end = elements_[i].end;
        // Element i is translated through the i elements before it. Inserting 5 units at 10 and
        // then changing 12 to 20 maps the change to 10 to 15, so the fold is 10 to 15 with delta
        // 5.
        translateStartEndFromLevel(&start, &end, i);
        low = std::min(low, start);
        high = std::max(high, end);
        total += elements_[i].delta;
    }
    *delta = total;
    return pf::makeRange(low, high - low);
}

VXTextModelDemage VXTextDemage::getDemage() const
{
    int64_t delta = 0;
    bool cosmetic = false;
    const pf::Range range = getDemageRangeIsCosmeticDemage(&delta, &cosmetic);
    return VXTextModelDemageMake(range.location, range.location + range.length, delta, cosmetic);
}
