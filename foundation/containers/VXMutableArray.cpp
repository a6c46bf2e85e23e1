/*
 * Checks arguments, grows storage and moves elements for an array that keeps its objects in the
 * inherited objects_ vector. Mutators test the object and index before touching the vector, so a
 * refused call leaves the array as it was. Adding and inserting go through growIfFull, while
 * splitting and merging reserve the exact count they need and move the references. Pointers handed
 * out by the accessors are borrowed from the array.
 */
#include "foundation/containers/VXMutableArray.h"

#include <QString>

#include <algorithm>
#include <stdexcept>

namespace {

[[noreturn]] void refuse(const char* message) { throw std::invalid_argument(message); }
[[noreturn]] void outOfRange(const char* message) { throw std::out_of_range(message); }

std::string indexMessage(const char* prefix, uint64_t index, uint64_t count)
{
    return QStringLiteral("%1 index %2 out of bounds %3")
        .arg(QLatin1String(prefix))
        .arg(index)
        .arg(count)
        .toStdString();
}

} // namespace

pf::Ref<VXMutableArray> VXMutableArray::arrayWithCapacity(uint64_t capacity)
{
    auto array = pf::make<VXMutableArray>();
    array->objects_.reserve(capacity);
    return array;
}

pf::Ref<VXMutableArray> VXMutableArray::initWithObjectsCount(pf::Object* const* objects, uint64_t count)
{
    // All pointers are checked before anything is built, so a null in the last place costs no
    // allocation and no retains.
    for (uint64_t i = 0; i < count; ++i)
        if (!objects[i])
            refuse("VXMutableArray:addObject: null pointer");
    auto array = arrayWithCapacity(count);
    for (uint64_t i = 0; i < count; ++i)
        array->objects_.emplace_back(objects[i]);
    return array;
}

pf::Ref<VXMutableArray> VXMutableArray::initWithArray(const pf::Array* array)
{
    // A null array counts as empty and gives an empty result, not an error.
    uint64_t count = array ? array->count() : 0;
    auto result = arrayWithCapacity(count);
    if (array)
        result->objects_ = array->objects();
    return result;
}

pf::Object* VXMutableArray::objectAtIndex(uint64_t index) const
{
    // A bad index here or in insertObjectAtIndex throws std::invalid_argument, while replacing and
    // removing throw std::out_of_range; a caller that catches one kind misses the other.
    if (index >= objects_.size())
        throw std::invalid_argument(indexMessage("VXMutableArray:objectAtIndex:", index, objects_.size()));
    return objects_[index].get();
}

void VXMutableArray::getObjectsRange(pf::Object** buffer, pf::Range range) const
{
    if (range.length == 0)
        return;
    // Subtracting from the size avoids the overflow that location + length could have: with 5
    // elements and location 3, a length above 2 is refused however large. An empty range has
    // already returned, whatever its location.
    if (range.location >= objects_.size() || range.length > objects_.size() - range.location)
        outOfRange("VXMutableArray: range out of bounds");
    for (uint64_t i = 0; i < range.length; ++i)
        buffer[i] = objects_[range.location + i].get();
}

void VXMutableArray::growIfFull()
{
    // 0 → 4 → 8 → 16 …: at least four more, else double.
    uint64_t capacity = objects_.capacity();
    // The + 4 decides only below a capacity of 4: from 3 it asks for 7 rather than 6, from 5 for
    // 10.
    if (objects_.size() == capacity)
        objects_.reserve(std::max(capacity * 2, capacity + 4));
}

void VXMutableArray::addObject(const pf::Ref<pf::Object>& object)
{
    if (!object)
        refuse("VXMutableArray:addObject: null pointer");
    growIfFull();
    objects_.push_back(object);
}

void VXMutableArray::insertObjectAtIndex(const pf::Ref<pf::Object>& object, uint64_t index)
{
    if (!object)
        refuse("VXMutableArray:insertObject: null pointer");
    if (index > objects_.size())
        throw std::invalid_argument(indexMessage("VXMutableArray:insertObject:", index, objects_.size()));
    growIfFull();
    objects_.insert(objects_.begin() + static_cast<ptrdiff_t>(index), object);
}

void VXMutableArray::replaceObjectAtIndexWithObject(uint64_t index, const pf::Ref<pf::Object>& object)
{
    if (!object)
        refuse("VXMutableArray: null pointer");
    if (index >= objects_.size())
        throw std::out_of_range(indexMessage("VXMutableArray:", index, objects_.size()));
    objects_[index] = object;
}

void VXMutableArray::removeObjectAtIndex(uint64_t index)
{
    if (index >= objects_.size())
        outOfRange("VXMutableArray: removeObjectAtIndex: no object");
    objects_.erase(objects_.begin() + static_cast<ptrdiff_t>(index));
}

void VXMutableArray::removeObjectsInRange(pf::Range range)
{
    if (range.length == 0)
        return;
    if (range.location > objects_.size() || range.length > objects_.size() - range.location)
        outOfRange("VXMutableArray: removeObjectsInRange: range out of bounds");
    auto first = objects_.begin() + static_cast<ptrdiff_t>(range.location);
    objects_.erase(first, first + static_cast<ptrdiff_t>(range.length));
}

void VXMutableArray::removeLastObject()
{
    if (objects_.empty())
        outOfRange("VXMutableArray: removeLastObject: no object");
    objects_.pop_back();
}

void VXMutableArray::removeAllObjects()
{
    // Popping one by one fixes the release order, which clear() would leave to the library.
    while (!objects_.empty())
        objects_.pop_back();
}

pf::Ref<pf::Object>* VXMutableArray::getSkankyArray(uint64_t* count)
{
    if (count)
        *count = objects_.size();
    return objects_.data();
}

pf::Ref<VXMutableArray> VXMutableArray::arrayBySplittingAtIndex(uint64_t index)
{
    // The index must name an element, so the tail is never empty; index 0 moves everything.
    // Splitting 5 elements at 3 leaves 3 here and moves 2.
    if (index >= objects_.size())
        outOfRange("VXMutableArray: arrayBySplittingAtIndex: index<logicalSize");
    auto tail = arrayWithCapacity(objects_.size() - index);
    auto first = objects_.begin() + static_cast<ptrdiff_t>(index);
    std::move(first, objects_.end(), std::back_inserter(tail->objects_));
    objects_.erase(first, objects_.end());
    return tail;
}

void VXMutableArray::suckObjectsFromArray(VXMutableArray* other)
{
    // Merging an array with itself would append to the vector being read and then clear the
    // result.
    if (!other || other == this || other->objects_.empty())
        return;
    uint64_t combined = objects_.size() + other->objects_.size();
    if (combined > objects_.capacity())
        objects_.reserve(combined);
    std::move(other->objects_.begin(), other->objects_.end(), std::back_inserter(objects_));
    other->objects_.clear();
}

pf::Ref<pf::Object> VXMutableArray::copy() const
{
    auto result = pf::make<VXMutableArray>();
    if (!objects_.empty()) {
        result->objects_.reserve(objects_.size());
        result->objects_ = objects_;
    }
    return result;
}
