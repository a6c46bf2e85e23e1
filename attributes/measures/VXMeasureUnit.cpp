#include "attributes/measures/VXMeasureUnit.h"

#include "pf/Dictionary.h"
#include "pf/NotificationCenter.h"
#include "pf/Number.h"
#include "pf/UserDefaults.h"

#include <atomic>
#include <cmath>

namespace {

// Registered before every read: the defaults belong to the user-defaults
// instance of the current configuration folder.
void registerUnitDefault()
{
    pf::UserDefaults::standard()->registerDefaults(
        pf::Dictionary::withStringKeys({{VXDefaultUnitsKey, pf::Number::withInteger(0)}}).get());
}

// The unit last read from the user defaults, or none.
std::atomic<VXMeasureUnit*> cachedDefaultUnit{nullptr};

// Single-precision rounding to a whole number, halves away from zero.
float roundedWhole(float q)
{
    return std::trunc(q + std::copysign(0.49999997f, q));
}

} // namespace

VXMeasureUnit* VXMeasureUnit::defaultMeasureUnit()
{
    if (VXMeasureUnit* unit = cachedDefaultUnit.load())
        return unit;
    registerUnitDefault();
    const int64_t stored = pf::UserDefaults::standard()->integerForKey(VXDefaultUnitsKey);
    VXMeasureUnit* unit = nullptr;
    if (stored >= INT32_MIN && stored <= INT32_MAX)
        unit = measureUnitWithValue(static_cast<int32_t>(stored));
    cachedDefaultUnit.store(unit);
    return unit;
}

void VXMeasureUnit::makeDefault() const
{
    registerUnitDefault();
    pf::UserDefaults::standard()->setIntegerForKey(value(), VXDefaultUnitsKey);
    cachedDefaultUnit.store(nullptr);
    pf::NotificationCenter::defaultCenter().postNotification(VXMeasureUnitsChangedNotification,
                                                             const_cast<VXMeasureUnit*>(this));
}

double VXMeasureUnit::incrementPointValueWithCountSnap(double value, int64_t count, bool snap)
{
    const VXMeasureUnit* unit = defaultMeasureUnit();
    const double step = unit && unit->value() == 1 ? VXCentimeterStep : 1.0;
    if (!snap)
        return value + count * step;

    const double grid = roundedWhole(static_cast<float>(value / step)) * step;
    // Compared at a hundredth of a point, so a value that only differs from
    // its grid point by rounding counts as on the grid.
    const float valueHundredths = roundedWhole(static_cast<float>(value * 100));
    const float gridHundredths = roundedWhole(static_cast<float>(grid * 100));
    if (valueHundredths == gridHundredths)
        return value + count * step;
    if (grid > value)
        return count > 0 ? grid : grid + count * step;
    return count < 0 ? grid : grid + count * step;
}
