#pragma once
// A key and a value, either of which may be missing. Key and value may be
// read and replaced from different threads.
//
// Its archive form (a "key" and a "value" child) belongs to the XML coding
// of the standard values; this class only holds the pair.

#include "pf/Array.h"
#include "pf/Object.h"

#include <mutex>

class VXKVPair : public pf::Object {
public:
    VXKVPair(pf::Ref<pf::Object> key, pf::Ref<pf::Object> value) : key_(std::move(key)), value_(std::move(value)) {}
    static pf::Ref<VXKVPair> pairWithKeyValue(const pf::Ref<pf::Object>& key, const pf::Ref<pf::Object>& value);
    static pf::Ref<VXKVPair> initWithKeyValue(const pf::Ref<pf::Object>& key, const pf::Ref<pf::Object>& value)
    {
        return pairWithKeyValue(key, value);
    }

    pf::Ref<pf::Object> key() const;
    void setKey(const pf::Ref<pf::Object>& key);
    pf::Ref<pf::Object> value() const;
    void setValue(const pf::Ref<pf::Object>& value);

    const char* className() const override { return "VXKVPair"; }

private:
    mutable std::mutex lock_;
    pf::Ref<pf::Object> key_;
    pf::Ref<pf::Object> value_;
};

// The first pair in the array whose key is equal to the given key, or none.
// Elements that are not pairs are passed over.
VXKVPair* kvpairForKey(const pf::Array* array, const pf::Object* key);
