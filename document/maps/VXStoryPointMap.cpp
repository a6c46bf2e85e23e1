/*
 * Collects story point markers in document order and finds the index of a record by a character or
 * location its story point names. Each record takes its position from the pass context at the
 * moment it is added, so the context has to be moved first. Lookups scan the records and remember
 * the answer in one of four dictionaries, which every insertion discards. An index is therefore
 * only good until the next insertion.
 */
#include "document/maps/VXStoryPointMap.h"

#include "structures/story/VXStoryPoint.h"

#include "pf/Array.h"
#include "pf/Number.h"

#include <limits>

namespace {

// Stands for "no such record" and is cached like a real index, so a search that failed is not
// repeated either.
constexpr uint64_t kStoryPointNotFound = uint64_t(std::numeric_limits<int64_t>::max());

} // namespace

VXStoryPointMap::VXStoryPointMap() : context_(QStringLiteral("entering cell while not in table"))
{
    records_.reserve(16);
}

void VXStoryPointMap::addStoryPointMarkerAtOffset(VXStoryPoint* storyPoint, int32_t marker, uint64_t offset)
{
    insertRecord({pf::Ref<VXStoryPoint>(storyPoint), marker, context_.locationsAtOffset(offset)});
}

// A record may land before others: one inserted at index 2 moves the old record 2 to index 3. The
// caches are dropped before the insertion and stay dropped even if the record proves to be a
// duplicate.
void VXStoryPointMap::insertRecord(VXStoryPointMapRecord record)
{
    // Answers kept from before would name the wrong indexes now.
    cache_firstStoryPointIndexForStoryPointWithElement_character_ = nullptr;
    cache_firstStoryPointIndexForStoryPointWithElement_location_ = nullptr;
    cache_earliestStoryPointIndexForStoryPointWithElement_character_ = nullptr;
    cache_earliestStoryPointIndexForStoryPointWithElement_location_ = nullptr;
    VXInsertPassRecord(records_, std::move(record));
}

// Compares markers and story points pairwise in order but leaves locations out, so maps whose
// points have merely moved still count as the same.
bool VXStoryPointMap::hasSameStoryPointsAsMap(const VXStoryPointMap* other) const
{
    if (!other || other->records_.size() != records_.size())
        return false;
    for (size_t i = 0; i < records_.size(); ++i) {
        const VXStoryPointMapRecord& mine = records_[i];
        const VXStoryPointMapRecord& theirs = other->records_[i];
        if (mine.marker != theirs.marker)
            return false;
        // Identity is tested first, which settles shared objects and two nulls without calling
        // isEqual.
        if (mine.storyPoint != theirs.storyPoint
            && !(mine.storyPoint && mine.storyPoint->isEqual(theirs.storyPoint.get())))
            return false;
    }
    return true;
}

// Any type other than character is treated as a location here; cachedIndex turns away unknown
// types beforehand.
bool VXStoryPointMap::recordNamesElement(const VXStoryPointMapRecord& record, const pf::Object* element,
                                         int32_t type) const
{
    if (!record.storyPoint)
        return false;
    const pf::Array* list =
        type == kStoryPointCharacter ? record.storyPoint->storyCharacters() : record.storyPoint->storyLocations();
    return list && list->containsObject(element);
}

// The const_cast lets const lookups create and fill a cache. The pointer returned is borrowed and
// lasts until insertRecord clears that cache.
pf::MutableDictionary* VXStoryPointMap::cacheFor(bool earliest, int32_t type) const
{
    auto* self = const_cast<VXStoryPointMap*>(this);
    pf::Ref<pf::MutableDictionary>& cache =
        earliest ? (type == kStoryPointCharacter ? self->cache_earliestStoryPointIndexForStoryPointWithElement_character_
                                                 : self->cache_earliestStoryPointIndexForStoryPointWithElement_location_)
                 : (type == kStoryPointCharacter ? self->cache_firstStoryPointIndexForStoryPointWithElement_character_
                                                 : self->cache_firstStoryPointIndexForStoryPointWithElement_location_);
    if (!cache)
        cache = pf::MutableDictionary::create();
    return cache.get();
}

template <class Search>
uint64_t VXStoryPointMap::cachedIndex(const pf::Object* element, int32_t type, bool earliest, Search search) const
{
    // Rejected before a cache is chosen, since cacheFor would take an unknown type for a location.
    if (!element || (type != kStoryPointCharacter && type != kStoryPointLocation))
        return kStoryPointNotFound;
    pf::MutableDictionary* cache = cacheFor(earliest, type);
    if (auto* known = dynamic_cast<pf::Number*>(cache->objectForKey(element)))
        return known->unsignedLongLongValue();
    const uint64_t index = search();
    cache->setObjectForKey(pf::numUnsigned(index), pf::Ref<pf::Object>(const_cast<pf::Object*>(element)));
    return index;
}

uint64_t VXStoryPointMap::firstStoryPointIndexForStoryPointWithElementType(const pf::Object* element,
                                                                           int32_t type) const
{
    return cachedIndex(element, type, false, [&] {
        for (size_t i = 0; i < records_.size(); ++i)
            if (recordNamesElement(records_[i], element, type))
                return uint64_t(i);
        return kStoryPointNotFound;
    });
}

// Goes by story time, where the first index goes by document order. With matching records at times
// 5, 2 and 2 on indexes 0, 1 and 2 the answer is 1, because the strict comparison keeps the lower
// index on a tie; the first index would be 0.
uint64_t VXStoryPointMap::earliestStoryPointIndexForStoryPointWithElementType(const pf::Object* element,
                                                                              int32_t type) const
{
    return cachedIndex(element, type, true, [&] {
        uint64_t best = kStoryPointNotFound;
        // recordNamesElement refuses records without a story point, so time() is only called on
        // records that have one.
        for (size_t i = 0; i < records_.size(); ++i)
            if (recordNamesElement(records_[i], element, type)
                && (best == kStoryPointNotFound || records_[i].storyPoint->time() < records_[best].storyPoint->time()))
                best = i;
        return best;
    });
}
