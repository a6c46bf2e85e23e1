#pragma once
// A boxed number that remembers the kind it was made with; archives write a
// number differently by kind (a boolean as yes/no, a 32-bit integer in decimal,
// anything else as a float).

#include "pf/Object.h"

#include <cstdint>

namespace pf {

class Number : public Object {
public:
    enum class Kind : char {
        Bool = 'c',             // type codes as archives and callers name them
        Int = 'i',
        LongLong = 'q',
        UnsignedLongLong = 'Q',
        Float = 'f',
        Double = 'd',
    };

    static Ref<Number> withBool(bool v);          // the shared yes() or no()
    static Ref<Number> withInt(int32_t v);
    static Ref<Number> withLongLong(int64_t v);
    static Ref<Number> withUnsignedLongLong(uint64_t v);
    static Ref<Number> withInteger(int64_t v) { return withLongLong(v); }
    static Ref<Number> withUnsignedInteger(uint64_t v) { return withUnsignedLongLong(v); }
    static Ref<Number> withFloat(float v);
    static Ref<Number> withDouble(double v);
    static Number* yes();
    static Number* no();

    Kind kind() const { return kind_; }
    char objCType() const { return static_cast<char>(kind_); }
    bool isFloatingPoint() const { return kind_ == Kind::Float || kind_ == Kind::Double; }

    bool boolValue() const;
    int32_t intValue() const;
    int64_t longLongValue() const;
    int64_t integerValue() const { return longLongValue(); }
    uint64_t unsignedLongLongValue() const;
    uint64_t unsignedIntegerValue() const { return unsignedLongLongValue(); }
    float floatValue() const { return static_cast<float>(doubleValue()); }
    double doubleValue() const;

    // Orders by value: negative, zero or positive. Integers and doubles are
    // compared exactly (no rounding of large integers to doubles); NaN equals
    // only NaN and orders below every other number.
    int compare(const Number& other) const;

    bool isEqual(const Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "Number"; }
    QString description() const override;

    // Use the factories; public only for pf::make.
    Number(Kind k, int64_t i, uint64_t u, double d) : kind_(k), i_(i), u_(u), d_(d) {}

private:
    Kind kind_;
    int64_t i_;
    uint64_t u_;
    double d_;
};

inline Ref<Number> num(int32_t v) { return Number::withInt(v); }
inline Ref<Number> numBool(bool v) { return Number::withBool(v); }
inline Ref<Number> numDouble(double v) { return Number::withDouble(v); }
inline Ref<Number> numLongLong(int64_t v) { return Number::withLongLong(v); }
inline Ref<Number> numUnsigned(uint64_t v) { return Number::withUnsignedLongLong(v); }

// The values of a boxed number; the given default for anything else.
bool boolValue(const Object* o, bool otherwise = false);
int64_t integerValue(const Object* o, int64_t otherwise = 0);
double doubleValue(const Object* o, double otherwise = 0);
template <class T> bool boolValue(const Ref<T>& o, bool otherwise = false) { return boolValue(o.get(), otherwise); }
template <class T> int64_t integerValue(const Ref<T>& o, int64_t otherwise = 0) { return integerValue(o.get(), otherwise); }
template <class T> double doubleValue(const Ref<T>& o, double otherwise = 0) { return doubleValue(o.get(), otherwise); }

} // namespace pf
