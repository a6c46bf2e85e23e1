/*
 * Wraps geometry records in pf::Value objects and unwraps them, with zeros as the fallback.
 */
#include "foundation/records/VXValueBoxing.h"

pf::Ref<pf::Value> vx_valueWithCGPoint(pf::Point p) { return pf::Value::withPoint(p); }
pf::Ref<pf::Value> vx_valueWithCGSize(pf::Size s) { return pf::Value::withSize(s); }

pf::Point vx_CGPointValue(const pf::Object* value)
{
    // The cast yields null both for a null pointer and for an object of another class, so one test
    // covers both.
    auto v = dynamic_cast<const pf::Value*>(value);
    return v ? v->pointValue() : pf::Point{};
}

pf::Size vx_CGSizeValue(const pf::Object* value)
{
    auto v = dynamic_cast<const pf::Value*>(value);
    return v ? v->sizeValue() : pf::Size{};
}

pf::Rect vx_CGRectValue(const pf::Object* value)
{
    auto v = dynamic_cast<const pf::Value*>(value);
    return v ? v->rectValue() : pf::Rect{};
}
