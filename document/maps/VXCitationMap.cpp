#include "document/maps/VXCitationMap.h"

#include "structures/citations/VXExternalCitation.h"
#include "foundation/logging/VXLog.h"

VXCitationMap::VXCitationMap() : context_(QStringLiteral("VXCitationMap - entering cell while not in table"))
{
    records_.reserve(16);
}

void VXCitationMap::addCitationAtOffset(VXExternalCitation* citation, uint64_t offset)
{
    insertRecord({pf::Ref<VXExternalCitation>(citation), context_.locationsAtOffset(offset)});
}

void VXCitationMap::insertRecord(VXCitationMapRecord record)
{
    VXInsertPassRecord(records_, std::move(record));
}

bool VXCitationMap::hasSameCitationsAsOtherMap(const VXCitationMap* other) const
{
    if (!other || other->records_.size() != records_.size())
        return false;
    for (size_t i = 0; i < records_.size(); ++i) {
        const VXExternalCitation* mine = records_[i].citation.get();
        const VXExternalCitation* theirs = other->records_[i].citation.get();
        if (mine == theirs)
            continue;
        if (!mine || !theirs || !theirs->isBibliographicallyTheSameAsCitation(mine))
            return false;
    }
    return true;
}

pf::Array* VXCitationMap::citations() const
{
    if (!cacheCitations_) {
        cacheCitations_ = pf::MutableArray::create();
        for (const auto& record : records_)
            cacheCitations_->addObject(record.citation);
    }
    return cacheCitations_.get();
}

bool VXCitationMap::hasUnverifiedCitations() const
{
    if (!cacheHasUnverifiedCitationsValid_) {
        cacheHasUnverifiedCitations_ = false;
        for (const auto& record : records_)
            if (record.citation && !record.citation->isVerified())
                cacheHasUnverifiedCitations_ = true;
        cacheHasUnverifiedCitationsValid_ = true;
    }
    return cacheHasUnverifiedCitations_;
}

VXExternalCitation* VXCitationMap::citationForRecordIndex(uint64_t index) const
{
    if (index >= records_.size()) {
        VXLog_imp(1, "%s index (%lu) out of bounds", "-[VXCitationMap citationForRecordIndex:]", index);
        return nullptr;
    }
    return records_[index].citation.get();
}
