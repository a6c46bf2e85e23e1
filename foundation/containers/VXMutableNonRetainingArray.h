#pragma once
// An ordered list that does not own its members: lists of registered clients
// (idle-beat clients, drawing handlers, open documents). Callers keep the
// members alive and remove them before they go.
//
// Members are plain pointers to T, which may be an interface that is not a
// pf::Object: the lists hold clients of many kinds. Searching compares with
// isEqual for objects and by identity otherwise.

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <vector>

template <class T> class VXMutableNonRetainingArray : public pf::Object {
public:
    static pf::Ref<VXMutableNonRetainingArray> arrayWithCapacity(uint64_t capacity)
    {
        auto array = pf::make<VXMutableNonRetainingArray>();
        array->members_.reserve(capacity);
        return array;
    }
    static pf::Ref<VXMutableNonRetainingArray> initWithCapacity(uint64_t capacity) { return arrayWithCapacity(capacity); }
    static pf::Ref<VXMutableNonRetainingArray> create() { return arrayWithCapacity(0); }
    static pf::Ref<VXMutableNonRetainingArray> initWithArray(const std::vector<T*>& members)
    {
        for (T* m : members)
            if (!m)
                refuse("VXMutableNonRetainingArray: null pointer");
        auto array = arrayWithCapacity(members.size());
        array->members_ = members;
        return array;
    }

    uint64_t count() const { return members_.size(); }
    uint64_t physicalSize() const { return members_.capacity(); }

    T* objectAtIndex(uint64_t index) const
    {
        if (index >= members_.size())
            throw std::invalid_argument(indexMessage(index));
        return members_[index];
    }
    void getObjectsRange(T** buffer, pf::Range range) const
    {
        if (range.length == 0)
            return;
        if (range.location >= members_.size() || range.length > members_.size() - range.location)
            throw std::out_of_range("VXMutableNonRetainingArray: range out of bounds");
        std::copy_n(members_.begin() + static_cast<ptrdiff_t>(range.location), range.length, buffer);
    }

    void addObject(T* member)
    {
        if (!member)
            refuse("VXMutableNonRetainingArray: null pointer");
        growIfFull();
        members_.push_back(member);
    }
    void insertObjectAtIndex(T* member, uint64_t index)
    {
        if (!member)
            refuse("VXMutableNonRetainingArray: null pointer");
        if (index > members_.size())
            throw std::invalid_argument(indexMessage(index));
        growIfFull();
        members_.insert(members_.begin() + static_cast<ptrdiff_t>(index), member);
    }
    void replaceObjectAtIndexWithObject(uint64_t index, T* member)
    {
        if (!member)
            refuse("VXMutableNonRetainingArray: null pointer");
        if (index >= members_.size())
            throw std::out_of_range(indexMessage(index));
        members_[index] = member;
    }
    void removeObjectAtIndex(uint64_t index)
    {
        if (index >= members_.size())
            throw std::out_of_range("VXMutableNonRetainingArray: removeObjectAtIndex: no object");
        members_.erase(members_.begin() + static_cast<ptrdiff_t>(index));
    }
    void removeLastObject()
    {
        if (members_.empty())
            throw std::out_of_range("VXMutableNonRetainingArray: removeLastObject: no object");
        members_.pop_back();
    }

    // The storage itself and the count; valid until the list next changes.
    T* const* getSkankyArray(uint64_t* count) const
    {
        if (count)
            *count = members_.size();
        return members_.data();
    }

    // Built on the primitives above, as for any mutable array.
    uint64_t indexOfObject(const T* member) const
    {
        for (size_t i = 0; i < members_.size(); ++i)
            if (same(members_[i], member))
                return i;
        return pf::NotFound;
    }
    bool containsObject(const T* member) const { return indexOfObject(member) != pf::NotFound; }
    void removeObject(const T* member)
    {
        std::erase_if(members_, [&](T* m) { return same(m, member); });
    }
    // A snapshot to walk while the list may change.
    std::vector<T*> allObjects() const { return members_; }
    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }

    const char* className() const override { return "VXMutableNonRetainingArray"; }

private:
    [[noreturn]] static void refuse(const char* message) { throw std::invalid_argument(message); }
    std::string indexMessage(uint64_t index) const
    {
        return QStringLiteral("VXMutableNonRetainingArray: index %1 out of bounds %2")
            .arg(index)
            .arg(members_.size())
            .toStdString();
    }
    static bool same(const T* a, const T* b)
    {
        if constexpr (std::is_base_of_v<pf::Object, T>)
            return pf::isEqual(a, b);
        else
            return a == b;
    }
    void growIfFull()
    {
        uint64_t capacity = members_.capacity();
        if (members_.size() == capacity)
            members_.reserve(std::max(capacity * 2, capacity + 4));
    }

    std::vector<T*> members_;
};
