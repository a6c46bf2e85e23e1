#pragma once
// One run of attributed text: a number of characters and the attributes
// they share.

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <cstdint>

namespace pf::detail {

struct AttributeRun {
    uint64_t length = 0;
    Ref<Dictionary> attributes;   // never null in a stored run
};

// Equal attribute dictionaries, with a fast path for the shared one.
inline bool sameAttributes(const Dictionary* a, const Dictionary* b)
{
    return a == b || (a && b && a->isEqual(b));
}

} // namespace pf::detail
