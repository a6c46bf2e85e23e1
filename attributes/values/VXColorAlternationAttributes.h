#pragma once
// The colour alternation of a table's rows: every interval-th row takes the
// colour. An interval of 0 alternates nothing; no colour is no colour.
// Immutable.

#include "attributes/colors/VXColor.h"

#include "pf/Object.h"

#include <cstdint>

class VXColorAlternationAttributes : public pf::Object {
public:
    VXColorAlternationAttributes(uint64_t interval, pf::Ref<VXColor> color)
        : interval_(interval), color_(std::move(color))
    {
    }
    static pf::Ref<VXColorAlternationAttributes> colorAlternationAttributesWithIntervalColor(uint64_t interval,
                                                                                            VXColor* color)
    {
        return pf::make<VXColorAlternationAttributes>(interval, pf::Ref<VXColor>(color));
    }

    uint64_t interval() const { return interval_; }
    VXColor* color() const { return color_.get(); }
    // A new value with that one part replaced.
    pf::Ref<VXColorAlternationAttributes> colorAlternationAttributesWithInterval(uint64_t interval) const;
    pf::Ref<VXColorAlternationAttributes> colorAlternationAttributesWithColor(VXColor* color) const;

    bool isEqual(const VXColorAlternationAttributes* other) const;
    QString description() const override;

private:
    uint64_t interval_;
    pf::Ref<VXColor> color_;
};
