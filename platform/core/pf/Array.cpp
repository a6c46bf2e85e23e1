/*
 * Implements the immutable array and its mutable subclass over one shared vector of Refs.
 * Operations on Array leave that vector alone and build a new array from a copy of it, while
 * MutableArray edits it in place. The edits that take an object or index check it before touching
 * the vector, so a refused call changes nothing. Code that edits through mutableObjects() goes
 * past these checks and must keep out empty Refs itself.
 */
#include "pf/Array.h"

#include "pf/Geometry.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace pf {

namespace {
void requireObject(const Ref<Object>& o, const char* op)
{
    if (!o)
        throw std::invalid_argument(std::string("MutableArray ") + op + ": object cannot be nil");
}
// The bounds are printed half open: index 3 in an array of three reads "index 3 beyond bounds [0
// .. 3)". It does not return, so callers go on as if the index were valid.
[[noreturn]] void outOfRange(const char* cls, const char* op, size_t index, size_t count)
{
    throw std::out_of_range(std::string(cls) + " " + op + ": index " + std::to_string(index)
                            + " beyond bounds [0 .. " + std::to_string(count) + ")");
}
}

Array::Array(std::vector<Ref<Object>> objects) : objects_(std::move(objects))
{
    // MutableArray inherits this constructor, so its members are checked here as well. One empty
    // Ref makes the whole construction throw.
    for (auto& o : objects_)
        requireObject(o, "init");
}

Ref<Array> Array::withObjects(std::initializer_list<Ref<Object>> objects)
{
    return make<Array>(std::vector<Ref<Object>>(objects));
}

Object* Array::objectAtIndex(size_t index) const
{
    if (index >= objects_.size())
        outOfRange(className(), "objectAtIndex", index, objects_.size());
    // The pointer is borrowed: a caller that keeps it past an edit or the array's end must take a
    // Ref of its own.
    return objects_[index].get();
}

uint64_t Array::indexOfObject(const Object* o) const
{
    // With duplicates the lowest index wins. The pf:: is needed because the member isEqual would
    // hide the free function.
    for (size_t i = 0; i < objects_.size(); ++i)
        if (pf::isEqual(objects_[i].get(), o))
            return i;
    return NotFound;
}

uint64_t Array::indexOfObjectIdenticalTo(const Object* o) const
{
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i].get() == o)
            return i;
    return NotFound;
}

bool Array::containsObject(const Object* o) const { return indexOfObject(o) != NotFound; }

Ref<Array> Array::arrayByAddingObject(const Ref<Object>& o) const
{
    requireObject(o, "arrayByAddingObject");
    auto v = objects_;
    v.push_back(o);
    return make<Array>(std::move(v));
}

Ref<Array> Array::subarrayWithRange(uint64_t location, uint64_t length) const
{
    // Testing length against what is left after location avoids a sum that could wrap, and the
    // first test keeps the subtraction from going below zero. With five members, location 3 allows
    // length 2 but not 3, and location 5 with length 0 gives an empty array.
    if (location > objects_.size() || length > objects_.size() - location)
        outOfRange(className(), "subarrayWithRange", location + length, objects_.size());
    return make<Array>(std::vector<Ref<Object>>(objects_.begin() + location, objects_.begin() + location + length));
}

Ref<Array> Array::sortedArray(const std::function<bool(const Object*, const Object*)>& less) const
{
    auto v = objects_;
    // Stable, so members that less ranks as equal keep their order. less must be a strict
    // ordering, returning false for equal members.
    std::stable_sort(v.begin(), v.end(), [&](const Ref<Object>& a, const Ref<Object>& b) { return less(a.get(), b.get()); });
    return make<Array>(std::move(v));
}

Ref<MutableArray> Array::mutableCopy() const { return make<MutableArray>(objects_); }

bool Array::isEqual(const Object* other) const
{
    if (other == this)
        return true;
    // The cast is to Array, so an Array and a MutableArray with equal members in the same order
    // are equal. The size test also keeps the loop below inside the other vector.
    auto a = dynamic_cast<const Array*>(other);
    if (!a || a->objects_.size() != objects_.size())
        return false;
    for (size_t i = 0; i < objects_.size(); ++i)
        if (!pf::isEqual(objects_[i].get(), a->objects_[i].get()))
            return false;
    return true;
}

// Built from the count and the members' hashes, so it can change with an edit; a mutable array
// must stay unchanged while something relies on its hash.
size_t Array::hash() const
{
    size_t h = objects_.size();
    for (const auto& o : objects_)
        h = hashCombine(h, hashOf(o.get()));
    return h;
}

// An immutable array can serve as its own copy, so this hands out another Ref to the same object.
// MutableArray must override it, or later edits would show through the copy.
Ref<Object> Array::copy() const { return Ref<Object>(const_cast<Array*>(this)); }

QString Array::description() const
{
    QStringList parts;
    for (auto& o : objects_)
        parts << describe(o.get());
    return QStringLiteral("(") + parts.join(QStringLiteral(", ")) + QStringLiteral(")");
}

Ref<MutableArray> MutableArray::withCapacity(size_t n)
{
    auto a = make<MutableArray>();
    a->objects_.reserve(n);
    return a;
}

void MutableArray::addObject(const Ref<Object>& o)
{
    requireObject(o, "addObject");
    objects_.push_back(o);
}

void MutableArray::insertObjectAtIndex(const Ref<Object>& o, size_t index)
{
    requireObject(o, "insertObjectAtIndex");
    // An index equal to the count is allowed and appends, unlike in replace and remove, where it
    // throws.
    if (index > objects_.size())
        outOfRange(className(), "insertObjectAtIndex", index, objects_.size());
    objects_.insert(objects_.begin() + index, o);
}

void MutableArray::replaceObjectAtIndexWithObject(size_t index, const Ref<Object>& o)
{
    requireObject(o, "replaceObjectAtIndex");
    if (index >= objects_.size())
        outOfRange(className(), "replaceObjectAtIndex", index, objects_.size());
    objects_[index] = o;
}

void MutableArray::removeObjectAtIndex(size_t index)
{
    if (index >= objects_.size())
        outOfRange(className(), "removeObjectAtIndex", index, objects_.size());
    objects_.erase(objects_.begin() + index);
}

void MutableArray::removeLastObject()
{
    if (objects_.empty())
        outOfRange(className(), "removeLastObject", 0, 0);
    objects_.pop_back();
}

void MutableArray::removeObject(const Object* o)
{
    std::erase_if(objects_, [&](const Ref<Object>& m) { return pf::isEqual(m.get(), o); });
}

void MutableArray::removeObjectIdenticalTo(const Object* o)
{
    std::erase_if(objects_, [&](const Ref<Object>& m) { return m.get() == o; });
}

void MutableArray::removeObjectsInRange(uint64_t location, uint64_t length)
{
    // The same wrap-free range test as in subarrayWithRange. Removing location 1, length 2 from
    // five members moves the old member 3 to index 1.
    if (location > objects_.size() || length > objects_.size() - location)
        outOfRange(className(), "removeObjectsInRange", location + length, objects_.size());
    objects_.erase(objects_.begin() + location, objects_.begin() + location + length);
}

void MutableArray::addObjectsFromArray(const Array* other)
{
    if (other)
        objects_.insert(objects_.end(), other->objects().begin(), other->objects().end());
}

void MutableArray::exchangeObjectAtIndexWithObjectAtIndex(size_t a, size_t b)
{
    if (a >= objects_.size() || b >= objects_.size())
        outOfRange(className(), "exchangeObjectAtIndex", std::max(a, b), objects_.size());
    // The check above reports the larger index, which is beyond the end whenever either is: 1 and
    // 7 in an array of four reports 7.
    std::swap(objects_[a], objects_[b]);
}

void MutableArray::sort(const std::function<bool(const Object*, const Object*)>& less)
{
    std::stable_sort(objects_.begin(), objects_.end(),
                     [&](const Ref<Object>& a, const Ref<Object>& b) { return less(a.get(), b.get()); });
}

// Names Array outright so that the result is immutable. It has its own vector, so later edits here
// don't reach it, but the member objects are shared.
Ref<Object> MutableArray::copy() const { return make<Array>(objects_); }

} // namespace pf
