/*
 * Copies, compares, hashes and describes index locators. Each operation reads the fields and
 * changes none, so giving a locator another page count means building a new one. Equality takes in
 * all eight fields, while the hash draws on two of them, so equal locators still share a hash.
 */
#include "structures/indexes/VXIndexLocator.h"

#include "attributes/enums/VXIndexEnums.h"
#include "attributes/numbering/VXNumberSystems.h"

#include "pf/Format.h"

pf::Ref<VXIndexLocator> VXIndexLocator::indexLocatorBySettingPageCount(uint64_t pageCount) const
{
    // The given count replaces the old one rather than adding to it; the other seven fields carry
    // over.
    return pf::make<VXIndexLocator>(pageRangeStart_, pageNumber_, pageCount, pageNumberType_, markType_, prefix_, suffix_,
                                    markIdentifier_);
}

bool VXIndexLocator::isEqualToIndexLocator(const VXIndexLocator* other) const
{
    // Absent strings are null strings: two absent ones are equal.
    return other && other->pageRangeStart_ == pageRangeStart_ && other->pageNumber_ == pageNumber_
           && other->pageCount_ == pageCount_ && other->pageNumberType_ == pageNumberType_
           && other->markType_ == markType_ && other->prefix_ == prefix_ && other->suffix_ == suffix_
           && other->markIdentifier_ == markIdentifier_;
}

bool VXIndexLocator::isEqual(const pf::Object* other) const
{
    // Exactly this class: a locator of another kind is never equal to one.
    return other && std::string(other->className()) == className()
           && isEqualToIndexLocator(static_cast<const VXIndexLocator*>(other));
}

size_t VXIndexLocator::hash() const
{
    // Locators that differ elsewhere collide here and are told apart by isEqual. Range start 2
    // with page 5 gives 2 * 31 + 5 = 67.
    return size_t(pageRangeStart_) * 31 + size_t(pageNumber_);
}

QString VXIndexLocator::description() const
{
    // A stored value that finds no type prints as an empty text.
    VXIndexMarkType* type = VXIndexMarkType::indexMarkTypeWithValue(markType_);
    VXPageNumberType* numbering = VXPageNumberType::pageNumberTypeWithValue(pageNumberType_);
    return pf::stringWithFormat("effective index mark: Type: %@. PRS: %lu, Range:(%lu, %lu), PNT: %@",
                                type ? type->description() : QString(), pageRangeStart_, uint64_t(pageNumber_), pageCount_,
                                numbering ? numbering->description() : QString());
}
