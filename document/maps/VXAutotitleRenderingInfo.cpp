/*
 * Bundles the data for rendering one autotitle and compares two such bundles by value. The
 * constructor retains the states path and the destructor releases it, while the current position
 * is read from the path once, at construction.
 */
#include "document/maps/VXAutotitleRenderingInfo.h"

VXAutotitleRenderingInfo::VXAutotitleRenderingInfo(const QString& streamIdentification,
                                                   const pf::AttributedString* title,
                                                   const QString& uniqueIdentification,
                                                   VXAutotitleStatesPath* statesPath)
    : statesPath_(asp_retain(statesPath)),
      streamIdentification_(streamIdentification),
      currentPosition_(asp_last_component(statesPath)),
      title_(const_cast<pf::AttributedString*>(title)),
      uniqueIdentification_(uniqueIdentification)
{
}

VXAutotitleRenderingInfo::~VXAutotitleRenderingInfo() { asp_release(statesPath_); }

// For a path of 2, 1, level 0 gives 2, level 1 gives 1 and level 2 gives 0.
int64_t VXAutotitleRenderingInfo::streamPositionOfPrevLevel(uint64_t level) const
{
    return level < asp_component_count(statesPath_) ? asp_component_at_index(statesPath_, level) : 0;
}

bool VXAutotitleRenderingInfo::isEqualToAutotitleRenderingInfo(const VXAutotitleRenderingInfo* other) const
{
    if (!other)
        return false;
    // Titles match when both are missing or their contents are equal. The unique identification
    // takes no part, so two autotitles with the same stream, title and numbers compare equal.
    const bool sameTitles = (!title_ && !other->title_) || (title_ && other->title_ && title_->isEqual(other->title_.get()));
    return currentPosition_ == other->currentPosition_ && streamIdentification_ == other->streamIdentification_ &&
           sameTitles && asp_compare(statesPath_, other->statesPath_);
}

bool VXAutotitleRenderingInfo::isEqual(const pf::Object* other) const
{
    // The cast gives null for an object of another class, which then compares as unequal.
    return isEqualToAutotitleRenderingInfo(dynamic_cast<const VXAutotitleRenderingInfo*>(other));
}

QString VXAutotitleRenderingInfo::description() const
{
    return QStringLiteral("streamIdentification: %1, currentPosition: %2").arg(streamIdentification_).arg(currentPosition_);
}
