#pragma once
// The horizontal measures every row group of one table shares: one width per
// grid column (leading column first), the space before the first column,
// and how far borders set by cell overrides reach beyond the table's leading
// and trailing edges (rendering takes the larger of these and the style's
// own bleeds). A value like the definition: changed only by whoever has just
// made or copied it.

#include "attributes/values/VXDeepEquality.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"

#include <vector>

class VXNewTableHorizontalMetrics : public pf::Object, public VXDeepEquality {
public:
    VXNewTableHorizontalMetrics(const pf::Array* columnWidths, double leadingSpace, double leadingOverrideBleed,
                                double trailingOverrideBleed);
    static pf::Ref<VXNewTableHorizontalMetrics> initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        const pf::Array* columnWidths, double leadingSpace, double leadingOverrideBleed, double trailingOverrideBleed)
    {
        return pf::make<VXNewTableHorizontalMetrics>(columnWidths, leadingSpace, leadingOverrideBleed,
                                                     trailingOverrideBleed);
    }
    // "column-widths", "leading-space", "leading-bleed", "trailing-bleed";
    // absent numbers are 0.
    static pf::Ref<VXNewTableHorizontalMetrics> initWithTableDictionary(const pf::Dictionary* table);

    // Boxed floats (VXFloat), one per column.
    pf::Array* columnWidths() const { return columnWidths_.get(); }
    // Copied.
    void setColumnWidths(const pf::Array* columnWidths);
    uint64_t columnCount() const { return columnWidths_->count(); }
    std::vector<double> columnWidthValues() const;
    double leadingSpace() const { return leadingSpace_; }
    void setLeadingSpace(double space) { leadingSpace_ = space; }
    double leadingOverrideBleed() const { return leadingOverrideBleed_; }
    void setLeadingOverrideBleed(double bleed) { leadingOverrideBleed_ = bleed; }
    double trailingOverrideBleed() const { return trailingOverrideBleed_; }
    void setTrailingOverrideBleed(double bleed) { trailingOverrideBleed_ = bleed; }

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return "VXNewTableHorizontalMetrics"; }
    QString description() const override;

private:
    pf::Ref<pf::Array> columnWidths_;
    double leadingSpace_ = 0;
    double leadingOverrideBleed_ = 0;
    double trailingOverrideBleed_ = 0;
};
