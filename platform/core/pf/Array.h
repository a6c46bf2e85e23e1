#pragma once
// Ordered collections of objects. Array is immutable; MutableArray adds the
// edits. Members are never missing: use Null::null() to store "nothing".

#include "pf/Object.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace pf {

class MutableArray;

class Array : public Object {
public:
    Array() = default;
    explicit Array(std::vector<Ref<Object>> objects);
    static Ref<Array> create() { return make<Array>(); }
    static Ref<Array> withObjects(std::initializer_list<Ref<Object>> objects);
    static Ref<Array> withVector(std::vector<Ref<Object>> objects) { return make<Array>(std::move(objects)); }

    size_t count() const { return objects_.size(); }
    bool isEmpty() const { return objects_.empty(); }
    // Throws std::out_of_range past the end.
    Object* objectAtIndex(size_t index) const;
    Object* operator[](size_t index) const { return objectAtIndex(index); }
    Object* firstObject() const { return objects_.empty() ? nullptr : objects_.front().get(); }
    Object* lastObject() const { return objects_.empty() ? nullptr : objects_.back().get(); }
    // Index of the first member equal to the object, or NotFound.
    uint64_t indexOfObject(const Object* o) const;
    // Index of the object itself (identity), or NotFound.
    uint64_t indexOfObjectIdenticalTo(const Object* o) const;
    bool containsObject(const Object* o) const;
    const std::vector<Ref<Object>>& objects() const { return objects_; }
    auto begin() const { return objects_.begin(); }
    auto end() const { return objects_.end(); }

    Ref<Array> arrayByAddingObject(const Ref<Object>& o) const;
    Ref<Array> subarrayWithRange(uint64_t location, uint64_t length) const;
    Ref<Array> sortedArray(const std::function<bool(const Object*, const Object*)>& less) const;
    Ref<MutableArray> mutableCopy() const;

    bool isEqual(const Object* other) const override;   // member by member
    size_t hash() const override;
    Ref<Object> copy() const override;
    const char* className() const override { return "Array"; }
    QString description() const override;

protected:
    std::vector<Ref<Object>> objects_;
};

class MutableArray : public Array {
public:
    using Array::Array;
    static Ref<MutableArray> create() { return make<MutableArray>(); }
    static Ref<MutableArray> withCapacity(size_t n);

    // Each refuses a missing object with std::invalid_argument and an index
    // beyond the end with std::out_of_range.
    void addObject(const Ref<Object>& o);
    void insertObjectAtIndex(const Ref<Object>& o, size_t index);
    void replaceObjectAtIndexWithObject(size_t index, const Ref<Object>& o);
    void removeObjectAtIndex(size_t index);
    void removeLastObject();
    void removeObject(const Object* o);              // every equal member
    void removeObjectIdenticalTo(const Object* o);   // every identical member
    void removeObjectsInRange(uint64_t location, uint64_t length);
    void removeAllObjects() { objects_.clear(); }
    void addObjectsFromArray(const Array* other);
    void exchangeObjectAtIndexWithObjectAtIndex(size_t a, size_t b);
    void sort(const std::function<bool(const Object*, const Object*)>& less);
    std::vector<Ref<Object>>& mutableObjects() { return objects_; }

    Ref<Object> copy() const override;   // an immutable Array
    const char* className() const override { return "MutableArray"; }
};

} // namespace pf
