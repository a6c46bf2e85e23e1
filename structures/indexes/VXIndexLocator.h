#pragma once
// Where a stretch of text that an index mark covers was laid out: the first
// page (in the numbering of its page range) and how many pages follow.
// Layout makes one for every piece of a mark's stretch; the index generator
// joins, sorts and prints them. The page range start tells page ranges
// apart, so that page 4 of one range is never joined to page 3 of another.
// Immutable.

#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXIndexLocator : public pf::Object {
public:
    VXIndexLocator(uint64_t pageRangeStart, int64_t pageNumber, uint64_t pageCount, int32_t pageNumberType,
                   int32_t markType, const QString& prefix, const QString& suffix, const QString& markIdentifier)
        : pageRangeStart_(pageRangeStart), pageNumber_(pageNumber), pageCount_(pageCount), pageNumberType_(pageNumberType),
          markType_(markType), prefix_(prefix), suffix_(suffix), markIdentifier_(markIdentifier)
    {
    }
    static pf::Ref<VXIndexLocator> indexLocatorWithPageRangeStartPageNumberPageCountPageNumberTypeMarkTypePrefixSuffixMarkIdentifier(
        uint64_t pageRangeStart, int64_t pageNumber, uint64_t pageCount, int32_t pageNumberType, int32_t markType,
        const QString& prefix, const QString& suffix, const QString& markIdentifier)
    {
        return pf::make<VXIndexLocator>(pageRangeStart, pageNumber, pageCount, pageNumberType, markType, prefix, suffix,
                                        markIdentifier);
    }

    uint64_t pageRangeStart() const { return pageRangeStart_; }
    int64_t pageNumber() const { return pageNumber_; }
    // Further pages after the first: 0 for one page.
    uint64_t pageCount() const { return pageCount_; }
    int32_t pageNumberType() const { return pageNumberType_; }
    int32_t markType() const { return markType_; }
    // Null strings when the mark has none.
    const QString& prefix() const { return prefix_; }
    const QString& suffix() const { return suffix_; }
    const QString& markIdentifier() const { return markIdentifier_; }

    pf::Ref<VXIndexLocator> indexLocatorBySettingPageCount(uint64_t pageCount) const;

    bool isEqualToIndexLocator(const VXIndexLocator* other) const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    QString description() const override;
    const char* className() const override { return "VXIndexLocator"; }

private:
    uint64_t pageRangeStart_;
    int64_t pageNumber_;
    uint64_t pageCount_;
    int32_t pageNumberType_;
    int32_t markType_;
    QString prefix_;
    QString suffix_;
    QString markIdentifier_;
};
