#pragma once
// Callback-based helpers over arrays, and small dictionary conveniences.

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Geometry.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <set>

// The first non-empty answer, in order, or none.
pf::Ref<pf::Object> scanWithBlock(const pf::Array* array, const std::function<pf::Ref<pf::Object>(pf::Object*)>& block);
// The non-empty answers, in order.
pf::Ref<pf::Array> mapToArrayWithBlock(const pf::Array* array, const std::function<pf::Ref<pf::Object>(pf::Object*)>& block);
pf::Ref<pf::MutableArray> map(const pf::Array* array, const std::function<pf::Ref<pf::Object>(pf::Object*)>& block);
void applyWithBlock(const pf::Array* array, const std::function<void(pf::Object*)>& block);
// For the elements location … location + count − 1.
void applyOnRangeWithBlock(const pf::Array* array, uint64_t location, uint64_t count,
                           const std::function<void(pf::Object*)>& block);
// The indexes of the elements the block accepts.
std::set<uint64_t> mapToIndexSetWithValidationBlock(const pf::Array* array, const std::function<bool(pf::Object*)>& block);
// The indexes the block answers, leaving out "no index" (all bits set).
std::set<uint64_t> mapToIndexSetWithIndexMappingBlock(const pf::Array* array,
                                                      const std::function<uint64_t(pf::Object*)>& block);
// Binary search of a sorted array: the block answers 0 (found), 1 (the wanted
// element lies after this one) or 2 (before it). None when not found.
pf::Object* binaryScanWithBlock(const pf::Array* array, const std::function<int(pf::Object*)>& block);
// The union of an array of boxed rectangles, empty ones left out.
pf::Rect calcRectUnion(const pf::Array* rects);

// Whether at least one of the keys has an object.
bool hasObjectsForKeys(const pf::Dictionary* d, const QStringList& keys);
// The receiver itself when none of the keys is present, else a copy without them.
pf::Ref<pf::Dictionary> dictionaryByRemovingEntriesForKeys(const pf::Dictionary* d, const QStringList& keys);
// A copy with the other's entries added (the other's win).
pf::Ref<pf::Dictionary> dictionaryByAddingEntriesFromDictionary(const pf::Dictionary* d, const pf::Dictionary* other);
pf::Object* objectForKeyOrDefault(const pf::Dictionary* d, const QString& key, pf::Object* fallback);
