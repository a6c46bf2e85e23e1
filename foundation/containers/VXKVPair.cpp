/*
 * Creates pairs, guards both fields with one mutex, and finds a pair by a linear scan whose raw
 * result carries no reference of its own.
 */
#include "foundation/containers/VXKVPair.h"

pf::Ref<VXKVPair> VXKVPair::pairWithKeyValue(const pf::Ref<pf::Object>& key, const pf::Ref<pf::Object>& value)
{
    return pf::make<VXKVPair>(key, value);
}

pf::Ref<pf::Object> VXKVPair::key() const
{
    std::lock_guard guard(lock_);
    return key_;
}

void VXKVPair::setKey(const pf::Ref<pf::Object>& key)
{
    // Declared before the guard, so it is destroyed after it: the old object's destructor runs
    // with the mutex free and may use this pair.
    pf::Ref<pf::Object> old;
    std::lock_guard guard(lock_);
    old = std::exchange(key_, key);   // released after the lock is left
}

pf::Ref<pf::Object> VXKVPair::value() const
{
    std::lock_guard guard(lock_);
    return value_;
}

void VXKVPair::setValue(const pf::Ref<pf::Object>& value)
{
    pf::Ref<pf::Object> old;
    std::lock_guard guard(lock_);
    old = std::exchange(value_, value);
}

VXKVPair* kvpairForKey(const pf::Array* array, const pf::Object* key)
{
    if (!array)
        return nullptr;
    for (const pf::Ref<pf::Object>& element : *array) {
        auto pair = pf::as<VXKVPair>(element);
        if (pair && pf::isEqual(pair->key().get(), key))
            return pair;
    }
    return nullptr;
}
