/*
 * Holds the column widths and side spacings of a table and builds, compares and prints them. The
 * constructor and the dictionary reader both end in the setters, so the width array is made in one
 * place, and a null argument leaves an empty array behind rather than a null one.
 */
#include "structures/tables/VXNewTableHorizontalMetrics.h"

#include "structures/tables/VXTableValues.h"

#include "pf/Format.h"

VXNewTableHorizontalMetrics::VXNewTableHorizontalMetrics(const pf::Array* columnWidths, double leadingSpace,
                                                         double leadingOverrideBleed, double trailingOverrideBleed)
{
    setColumnWidths(columnWidths);
    setLeadingSpace(leadingSpace);
    setLeadingOverrideBleed(leadingOverrideBleed);
    setTrailingOverrideBleed(trailingOverrideBleed);
}

pf::Ref<VXNewTableHorizontalMetrics> VXNewTableHorizontalMetrics::initWithTableDictionary(const pf::Dictionary* table)
{
    // A null table answers null for each key, just as a table without the entries would.
    auto value = [&](const char* key) { return table ? table->objectForKey(key) : nullptr; };
    return pf::make<VXNewTableHorizontalMetrics>(pf::as<pf::Array>(value("column-widths")),
                                                 VXTableNumberValue(value("leading-space")),
                                                 VXTableNumberValue(value("leading-bleed")),
                                                 VXTableNumberValue(value("trailing-bleed")));
}

void VXNewTableHorizontalMetrics::setColumnWidths(const pf::Array* columnWidths)
{
    // The copy keeps later changes to the caller's array out of this object. The empty array
    // stands in for null because columnCount() calls count() with no check.
    columnWidths_ = columnWidths ? pf::dynamicCast<pf::Array>(columnWidths->copy()) : pf::Array::create();
}

std::vector<double> VXNewTableHorizontalMetrics::columnWidthValues() const
{
    return VXTableNumbersOfArray(columnWidths_.get());
}

bool VXNewTableHorizontalMetrics::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXNewTableHorizontalMetrics*>(other);
    // The three numbers are compared exactly, with no tolerance; ignoreStyleIDs reaches the widths
    // alone.
    return o && VXObjectsOrNilsDeeplyEqual(columnWidths_.get(), o->columnWidths_.get(), ignoreStyleIDs)
           && leadingSpace_ == o->leadingSpace_ && leadingOverrideBleed_ == o->leadingOverrideBleed_
           && trailingOverrideBleed_ == o->trailingOverrideBleed_;
}

QString VXNewTableHorizontalMetrics::description() const
{
    return pf::stringWithFormat("<VXNewTableHorizontalMetrics widths:%@ leading space:%g bleeds:%g/%g>", columnWidths_,
                                leadingSpace_, leadingOverrideBleed_, trailingOverrideBleed_);
}
