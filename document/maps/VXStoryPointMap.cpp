#include "document/maps/VXStoryPointMap.h"

#include "model/structures/story/VXStoryPoint.h"

VXStoryPointMap::VXStoryPointMap() : context_(QStringLiteral("entering cell while not in table"))
{
    records_.reserve(16);
}

void VXStoryPointMap::addStoryPointMarkerAtOffset(VXStoryPoint* storyPoint, int32_t marker, uint64_t offset)
{
    insertRecord({pf::Ref<VXStoryPoint>(storyPoint), marker, context_.locationsAtOffset(offset)});
}

void VXStoryPointMap::insertRecord(VXStoryPointMapRecord record)
{
    VXInsertPassRecord(records_, std::move(record));
}

bool VXStoryPointMap::hasSameStoryPointsAsMap(const VXStoryPointMap* other) const
{
    if (!other || other->records_.size() != records_.size())
        return false;
    for (size_t i = 0; i < records_.size(); ++i) {
        const VXStoryPointMapRecord& mine = records_[i];
        const VXStoryPointMapRecord& theirs = other->records_[i];
        if (mine.marker != theirs.marker)
            return false;
        if (mine.storyPoint != theirs.storyPoint
            && !(mine.storyPoint && mine.storyPoint->isEqual(theirs.storyPoint.get())))
            return false;
    }
    return true;
}
