#include "pf/Number.h"

#include <cmath>
#include <functional>

namespace pf {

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

namespace {

// Every integer a number can hold (INT64_MIN to UINT64_MAX) fits here exactly.
using Wide = __int128;

Wide integerOf(const Number& n)
{
    return n.kind() == Number::Kind::UnsignedLongLong ? Wide(n.unsignedLongLongValue()) : Wide(n.longLongValue());
}

int sign(Wide a, Wide b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Compares a double with an integer exactly. A double of 2^53 or more is
// itself an integer, but converting the integer to a double would round it
// (2^53 + 1 becomes 2^53), so the double's whole part is compared as an
// integer instead.
int compareDoubleWithInteger(double d, Wide i)
{
    constexpr double TwoTo64 = 18446744073709551616.0;
    if (d >= TwoTo64)
        return 1;
    if (d < -TwoTo64)
        return -1;
    double whole = std::trunc(d);
    if (int c = sign(Wide(whole), i))
        return c;
    return d > whole ? 1 : (d < whole ? -1 : 0);
}

} // namespace

int Number::compare(const Number& o) const
{
    // NaN equals NaN and orders below every other number, so equality stays
    // an equivalence and sorting stays a strict order.
    const bool nan = isFloatingPoint() && std::isnan(d_);
    const bool otherNan = o.isFloatingPoint() && std::isnan(o.d_);
    if (nan || otherNan)
        return nan == otherNan ? 0 : (nan ? -1 : 1);
    if (isFloatingPoint() && o.isFloatingPoint())
        return d_ < o.d_ ? -1 : (d_ > o.d_ ? 1 : 0);
    if (isFloatingPoint())
        return compareDoubleWithInteger(d_, integerOf(o));
    if (o.isFloatingPoint())
        return -compareDoubleWithInteger(o.d_, integerOf(*this));
    return sign(integerOf(*this), integerOf(o));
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
    // Equal values hash alike whatever their kind: every value an integer
    // kind can hold hashes by its integer, also when it comes as a double
    // (-0.0 included); other doubles by their bits, and every NaN alike.
    auto ofInteger = [](Wide i) { return std::hash<uint64_t>()(uint64_t(i)); };
    if (!isFloatingPoint())
        return ofInteger(integerOf(*this));
    if (std::isnan(d_))
        return 0x7ff8;
    if (std::trunc(d_) == d_ && d_ >= -9223372036854775808.0 && d_ < 18446744073709551616.0)
        return ofInteger(Wide(d_));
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
