#pragma once
// Dictionaries whose keys cannot be element names (any text may be a key of
// the document's association tables) are written as an array of key-value
// dictionaries instead, and read back from one.

#include "pf/Array.h"
#include "pf/Dictionary.h"

class VXXMLObjectBuilding;

// One dictionary {"key": key, "value": value} per entry, in the dictionary's
// order; none for an empty (or missing) dictionary.
pf::Ref<pf::Array> encodableKeyValueArray(const pf::Dictionary* dictionary);
// Each item's "value" under its "key"; none for an empty (or missing) array.
// Items that are not dictionaries, or lack a key or a value, are passed over.
pf::Ref<pf::Dictionary> dictionaryWithEncodableKeyValueArray(const pf::Array* array);
// Reads such an array: each item's "key" as a string, its "value" with the
// given builder.
pf::Ref<VXXMLObjectBuilding> xmlBuilderForEncodableKeyValueArrayWithValueBuilder(
    const pf::Ref<VXXMLObjectBuilding>& valueBuilder);
