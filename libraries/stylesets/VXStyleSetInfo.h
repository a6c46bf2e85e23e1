#pragma once
// One entry of the style-set store: the set as last read or written, and the
// content-modification time of its file then (seconds since 1 January 2001
// GMT), so that an unchanged file is not read again.

#include "attributes/styles/set/VXStyleSet.h"

#include "pf/Object.h"

class VXStyleSetInfo : public pf::Object {
public:
    VXStyleSetInfo(pf::Ref<VXStyleSet> styleSet, double timestamp)
        : styleSet_(std::move(styleSet)), storageModificationTimestamp_(timestamp) {}
    static pf::Ref<VXStyleSetInfo> styleSetInfoWithStyleSetStorageModificationTimestamp(pf::Ref<VXStyleSet> styleSet,
                                                                                        double timestamp)
    {
        return pf::make<VXStyleSetInfo>(std::move(styleSet), timestamp);
    }

    VXStyleSet* styleSet() const { return styleSet_.get(); }
    double storageModificationTimestamp() const { return storageModificationTimestamp_; }
    void setStorageModificationTimestamp(double timestamp) { storageModificationTimestamp_ = timestamp; }
    const char* className() const override { return "VXStyleSetInfo"; }

private:
    pf::Ref<VXStyleSet> styleSet_;
    double storageModificationTimestamp_;
};
