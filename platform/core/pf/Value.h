/*
 * Wraps one of four plain records in an Object, so that it can be compared, hashed and described
 * through that interface. The factories choose the kind by the type of their argument. The record
 * is set in the constructor and has no setter, so the hash stays the same while the value is kept.
 */
#pragma once
// A boxed geometry record or range.

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <variant>

namespace pf {

class Value : public Object {
public:
    using Payload = std::variant<Point, Size, Rect, Range>;
    explicit Value(Payload p) : payload_(p) {}

    static Ref<Value> withPoint(Point p) { return make<Value>(p); }
    static Ref<Value> withSize(Size s) { return make<Value>(s); }
    static Ref<Value> withRect(Rect r) { return make<Value>(r); }
    static Ref<Value> withRange(Range r) { return make<Value>(r); }

    const Payload& payload() const { return payload_; }
    bool holdsPoint() const { return std::holds_alternative<Point>(payload_); }
    bool holdsSize() const { return std::holds_alternative<Size>(payload_); }
    bool holdsRect() const { return std::holds_alternative<Rect>(payload_); }
    bool holdsRange() const { return std::holds_alternative<Range>(payload_); }
    // Each answers the zero record when the value holds another kind.
    Point pointValue() const;
    Size sizeValue() const;
    Rect rectValue() const;
    Range rangeValue() const;

    bool isEqual(const Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "Value"; }
    QString description() const override;

private:
    // The index of its alternative, in the order Payload lists them, is where hash() starts.
    Payload payload_;
};

} // namespace pf
