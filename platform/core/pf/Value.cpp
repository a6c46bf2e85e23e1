/*
 * Reads, compares, hashes and prints the one record that a boxed value holds. The typed getters
 * ask the variant for their own kind and fall back to a zero record, while equality, hash and text
 * go by whichever kind is held. Equality and hash both take in the kind as well as the fields.
 */
#include "pf/Value.h"

#include <QString>

#include <functional>

namespace pf {

Point Value::pointValue() const { auto p = std::get_if<Point>(&payload_); return p ? *p : Point{}; }
Size Value::sizeValue() const { auto p = std::get_if<Size>(&payload_); return p ? *p : Size{}; }
Rect Value::rectValue() const { auto p = std::get_if<Rect>(&payload_); return p ? *p : Rect{}; }
Range Value::rangeValue() const { auto p = std::get_if<Range>(&payload_); return p ? *p : Range{}; }

bool Value::isEqual(const Object* other) const
{
    if (other == this)
        return true;
    // A null or an object of another class casts to null and compares unequal. The variant's ==
    // compares the kind first, so a Point does not equal a Size with the same numbers.
    auto v = dynamic_cast<const Value*>(other);
    return v && v->payload_ == payload_;
}

size_t Value::hash() const
{
    std::hash<double> hd;
    // Starts from the kind's index, so a Point (0) and a Size (1) with the same numbers start
    // apart.
    size_t h = payload_.index();
    std::visit([&](const auto& rec) {
        using T = std::decay_t<decltype(rec)>;
        if constexpr (std::is_same_v<T, Point>) {
            h = hashCombine(hashCombine(h, hd(rec.x)), hd(rec.y));
        } else if constexpr (std::is_same_v<T, Size>) {
            h = hashCombine(hashCombine(h, hd(rec.width)), hd(rec.height));
        } else if constexpr (std::is_same_v<T, Rect>) {
            h = hashCombine(hashCombine(h, hd(rec.origin.x)), hd(rec.origin.y));
            h = hashCombine(hashCombine(h, hd(rec.size.width)), hd(rec.size.height));
        } else {
            h = hashCombine(hashCombine(h, rec.location), rec.length);
        }
    }, payload_);
    return h;
}

QString Value::description() const
{
    return std::visit([](const auto& rec) -> QString {
        using T = std::decay_t<decltype(rec)>;
        if constexpr (std::is_same_v<T, Point>) return stringFromPoint(rec);
        else if constexpr (std::is_same_v<T, Size>) return stringFromSize(rec);
        else if constexpr (std::is_same_v<T, Rect>) return stringFromRect(rec);
        else return stringFromRange(rec);
    }, payload_);
}

} // namespace pf
