/*
 * Each reader tries the boxed classes in turn with a checked cast and unboxes the first that
 * matches, so an unmatched object falls through to the caller's default.
 */
#include "paragraph/attributes/VXAttributeValues.h"

#include "attributes/enums/VXEnum.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/values/VXFloat.h"

#include "pf/Number.h"

#include <cmath>
#include <limits>

int32_t VXAttributeEnumValue(const pf::Object* value, int32_t otherwise)
{
    if (auto* e = pf::as<VXEnum>(value))
        return e->value();
    if (auto* n = pf::as<pf::Number>(value))
        return n->intValue();
    return otherwise;
}

bool VXAttributeBoolValue(const pf::Object* value, bool otherwise)
{
    if (auto* e = pf::as<VXEnum>(value))
        return e->value() != 0;
    if (auto* n = pf::as<pf::Number>(value))
        return n->boolValue();
    return otherwise;
}

double VXAttributeFloatValue(const pf::Object* value, double otherwise)
{
    if (auto* f = pf::as<VXFloat>(value))
        return f->number();
    if (auto* f = pf::as<VXAbsorelativeFloat>(value))
        return f->encodedFloatValue();
    if (auto* n = pf::as<pf::Number>(value))
        return n->doubleValue();
    return otherwise;
}

int64_t VXAttributeIntegerValue(const pf::Object* value, int64_t otherwise)
{
    // A number is tried first and read straight as 64 bits, so large integers don't pass through a
    // double here.
    if (auto* n = pf::as<pf::Number>(value))
        return n->longLongValue();
    if (auto* f = pf::as<VXFloat>(value)) {
        // A stored NaN or a huge number must not become undefined behaviour.
        const double d = f->number();
        // The limit sits just under 2^63, about 9.223e18, so the cast below stays in range; 9.3e18
        // gives the default.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            return otherwise;
        return int64_t(d);
    }
    return otherwise;
}

int64_t VXLimitInteger(int64_t value, int64_t low, int64_t high)
{
    // The low bound is tested first: with low 10 and high 3, a value of 5 gives 10.
    return value < low ? low : (value > high ? high : value);
}
