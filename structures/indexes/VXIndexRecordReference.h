#pragma once
// One mark of an index record as the index pane lists it: where the mark
// stands, the page it was laid out on and how it locates. The document model
// makes one for every mark of a record and fills in the page.

#include "text/locations/VXDocumentTextRange.h"
#include "attributes/enums/VXIndexEnums.h"

#include "pf/Object.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

class VXIndexRecordReference : public pf::Object {
public:
    static pf::Ref<VXIndexRecordReference> create() { return pf::make<VXIndexRecordReference>(); }

    // The fields may be read and set from more than one thread.
    pf::Ref<VXDocumentTextRange> documentTextLocation() const;
    void setDocumentTextLocation(const pf::Ref<VXDocumentTextRange>& location);
    uint64_t pageIndex() const { return pageIndex_; }
    void setPageIndex(uint64_t pageIndex) { pageIndex_ = pageIndex; }
    QString pageNumberString() const;
    void setPageNumberString(const QString& pageNumberString);
    pf::Ref<VXIndexMarkType> type() const;
    void setType(const pf::Ref<VXIndexMarkType>& type);
    pf::Ref<VXIndexMarkScope> scope() const;
    void setScope(const pf::Ref<VXIndexMarkScope>& scope);
    uint64_t scopeSize() const { return scopeSize_; }
    void setScopeSize(uint64_t scopeSize) { scopeSize_ = scopeSize; }

    QString description() const override;
    const char* className() const override { return "VXIndexRecordReference"; }

private:
    mutable std::mutex lock_;
    pf::Ref<VXDocumentTextRange> documentTextLocation_;
    std::atomic<uint64_t> pageIndex_{0};
    QString pageNumberString_;
    pf::Ref<VXIndexMarkType> type_;
    pf::Ref<VXIndexMarkScope> scope_;
    std::atomic<uint64_t> scopeSize_{0};
};
