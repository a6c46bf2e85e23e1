#include "pf/Number.h"

#include <cmath>
#include <functional>

namespace pf {

namespace {
bool isSigned(Number::Kind k) { return k != Number::Kind::UnsignedLongLong; }
}

Ref<Number> Number::withBool(bool v) { return v ? yes() : no(); }

Number* Number::yes()
{
    static Number* shared = [] { auto n = new Number(Kind::Bool, 1, 1, 1); n->retain(); return n; }();
    return shared;
}

Number* Number::no()
{
    static Number* shared = [] { auto n = new Number(Kind::Bool, 0, 0, 0); n->retain(); return n; }();
    return shared;
}

Ref<Number> Number::withInt(int32_t v) { return make<Number>(Kind::Int, v, uint64_t(int64_t(v)), double(v)); }

Ref<Number> Number::withLongLong(int64_t v) { return make<Number>(Kind::LongLong, v, uint64_t(v), double(v)); }

Ref<Number> Number::withUnsignedLongLong(uint64_t v)
{
    return make<Number>(Kind::UnsignedLongLong, int64_t(v), v, double(v));
}

static int64_t clampToInt64(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 9223372036854775807.0)
        return INT64_MAX;
    if (d <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(d);
}

static uint64_t clampToUInt64(double d)
{
    if (std::isnan(d) || d <= 0)
        return d <= -1 ? uint64_t(clampToInt64(d)) : 0;
    if (d >= 18446744073709551615.0)
        return UINT64_MAX;
    return static_cast<uint64_t>(d);
}

Ref<Number> Number::withFloat(float v)
{
    return make<Number>(Kind::Float, clampToInt64(v), clampToUInt64(v), double(v));
}

Ref<Number> Number::withDouble(double v)
{
    return make<Number>(Kind::Double, clampToInt64(v), clampToUInt64(v), v);
}

bool Number::boolValue() const
{
    if (isFloatingPoint())
        return d_ != 0;
    return u_ != 0;
}

int32_t Number::intValue() const { return static_cast<int32_t>(longLongValue()); }

int64_t Number::longLongValue() const { return i_; }

uint64_t Number::unsignedLongLongValue() const { return u_; }

double Number::doubleValue() const { return d_; }

int Number::compare(const Number& o) const
{
    if (isFloatingPoint() || o.isFloatingPoint()) {
        if (d_ < o.d_) return -1;
        if (d_ > o.d_) return 1;
        return 0;
    }
    // Both integral: compare exactly, minding unsigned values above INT64_MAX.
    bool aBig = !isSigned(kind_) && u_ > uint64_t(INT64_MAX);
    bool bBig = !isSigned(o.kind_) && o.u_ > uint64_t(INT64_MAX);
    if (aBig || bBig) {
        if (aBig && bBig) return u_ < o.u_ ? -1 : (u_ > o.u_ ? 1 : 0);
        return aBig ? 1 : -1;
    }
    return i_ < o.i_ ? -1 : (i_ > o.i_ ? 1 : 0);
}

bool Number::isEqual(const Object* other) const
{
    if (other == this)
        return true;
    auto n = dynamic_cast<const Number*>(other);
    return n && compare(*n) == 0;
}

size_t Number::hash() const
{
    // Equal values hash alike whatever their kind: integral values by their
    // integer, the rest by their double.
    if (!isFloatingPoint() || (std::trunc(d_) == d_ && std::fabs(d_) < 9.2e18))
        return std::hash<int64_t>()(isFloatingPoint() ? int64_t(d_) : i_);
    return std::hash<double>()(d_);
}

QString Number::description() const
{
    switch (kind_) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::LongLong:
        return QString::number(i_);
    case Kind::UnsignedLongLong:
        return QString::number(u_);
    case Kind::Float:
        return QString::number(double(float(d_)), 'g', 9);
    case Kind::Double:
        return QString::number(d_, 'g', 17);
    }
    return {};
}

bool boolValue(const Object* o, bool otherwise)
{
    auto n = dynamic_cast<const Number*>(o);
    return n ? n->boolValue() : otherwise;
}

int64_t integerValue(const Object* o, int64_t otherwise)
{
    auto n = dynamic_cast<const Number*>(o);
    return n ? n->longLongValue() : otherwise;
}

double doubleValue(const Object* o, double otherwise)
{
    auto n = dynamic_cast<const Number*>(o);
    return n ? n->doubleValue() : otherwise;
}

} // namespace pf
