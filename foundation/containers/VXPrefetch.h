#pragma once
// Walks over every member of a long array whose objects lie scattered over
// the heap (the pages of a book, after every edit) wait on memory for one
// object after another. Asking for the object a few steps ahead lets those
// reads overlap. Only a hint: nothing is read through it, and an index past
// the end asks for nothing.

#include "pf/Array.h"

#include <cstddef>
#include <vector>

// How many members ahead of the one read a walk asks for: enough to cover
// a read from memory at the pace of a short loop body.
inline constexpr size_t kVXPrefetchDistance = 12;

// The object's first two cache lines (a page's hot fields and its bases).
inline void VXPrefetchObject(const void* object)
{
    if (object) {
        __builtin_prefetch(object);
        __builtin_prefetch(static_cast<const char*>(object) + 64);
    }
}

// Every cache line of the first bytes of the object, for an object whose
// fields a walk reads lie beyond its first two lines (a page's model).
inline void VXPrefetchBytes(const void* object, size_t bytes)
{
    if (object)
        for (size_t at = 0; at < bytes; at += 64)
            __builtin_prefetch(static_cast<const char*>(object) + at);
}

template <class T> inline void VXPrefetchMember(const std::vector<T*>& members, size_t index)
{
    if (index < members.size())
        VXPrefetchObject(members[index]);
}

inline void VXPrefetchMember(const pf::Array* array, size_t index)
{
    if (array && index < array->count())
        VXPrefetchObject(array->objects()[index].get());
}
