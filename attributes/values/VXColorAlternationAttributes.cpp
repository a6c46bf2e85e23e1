/*
 * Makes changed copies of a row colour alternation, each through the header's factory with the
 * other part carried over, and compares and describes such values.
 */
#include "attributes/values/VXColorAlternationAttributes.h"

pf::Ref<VXColorAlternationAttributes> VXColorAlternationAttributes::colorAlternationAttributesWithInterval(
    uint64_t interval) const
{
    return colorAlternationAttributesWithIntervalColor(interval, color_.get());
}

pf::Ref<VXColorAlternationAttributes> VXColorAlternationAttributes::colorAlternationAttributesWithColor(
    VXColor* color) const
{
    return colorAlternationAttributesWithIntervalColor(interval_, color);
}

bool VXColorAlternationAttributes::isEqual(const VXColorAlternationAttributes* other) const
{
    if (!other)
        return false;
    if (interval_ != other->interval_)
        return false;
    // Once either colour is missing, the pointers match only if both are missing. Past this point
    // both colours can be dereferenced.
    if (!color_ || !other->color_)
        return color_.get() == other->color_.get();
    return color_->isEqualToColor(other->color_.get());
}

QString VXColorAlternationAttributes::description() const
{
    return QStringLiteral("every %1 rows, %2").arg(interval_).arg(color_ ? color_->description() : QStringLiteral("no colour"));
}
