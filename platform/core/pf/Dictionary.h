#pragma once
// Maps from objects (usually strings) to objects, in insertion order so that
// everything that walks a dictionary does so the same way every time.
// Dictionary is immutable; MutableDictionary adds the edits.

#include "pf/Object.h"
#include "pf/OrderedHashIndex.h"

#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

namespace pf {

class Array;
class MutableDictionary;

class Dictionary : public Object {
public:
    struct Entry {
        Ref<Object> key;
        Ref<Object> value;
    };
    struct EntryIsRemoved {
        bool operator()(const Entry& e) const { return !e.key; }
    };
    using Entries = detail::LiveRange<Entry, EntryIsRemoved>;

    Dictionary() = default;
    static Ref<Dictionary> create() { return make<Dictionary>(); }
    static Ref<Dictionary> withEntries(std::initializer_list<std::pair<Ref<Object>, Ref<Object>>> entries);
    // Keys given as text, boxed into strings.
    static Ref<Dictionary> withStringKeys(std::initializer_list<std::pair<QString, Ref<Object>>> entries);

    size_t count() const { return entries_.size() - removed_; }
    bool isEmpty() const { return count() == 0; }
    Object* objectForKey(const Object* key) const;
    Object* objectForKey(const Ref<Object>& key) const { return objectForKey(key.get()); }
    Object* objectForKey(const QString& key) const;
    Object* objectForKey(const char* key) const { return objectForKey(QString::fromUtf8(key)); }
    bool containsKey(const QString& key) const { return objectForKey(key) != nullptr; }
    // The entries in insertion order.
    Entries entries() const { return Entries(entries_, count()); }
    Entries::iterator begin() const { return entries().begin(); }
    Entries::iterator end() const { return entries().end(); }
    Ref<Array> allKeys() const;
    Ref<Array> allValues() const;
    Ref<MutableDictionary> mutableCopy() const;

    bool isEqual(const Object* other) const override;  // same keys with equal values
    size_t hash() const override;
    // A hash of the keys alone, in any order.
    size_t keysHash() const;
    Ref<Object> copy() const override;
    const char* className() const override { return "Dictionary"; }
    QString description() const override;

protected:
    friend class MutableDictionary;
    Ref<Dictionary> immutableCopy() const;
    size_t positionOfKey(const Object* key) const;
    size_t positionOfKey(const QString& key) const;
    void put(const Ref<Object>& key, const Ref<Object>& value);
    void removeAt(size_t position);
    void copyEntriesInto(Dictionary& other) const;

    // Removed entries stay as holes (a missing key) until they outnumber the
    // live ones; see OrderedHashIndex.h.
    std::vector<Entry> entries_;
    std::vector<size_t> hashes_;
    detail::OrderedHashIndex index_;
    size_t removed_ = 0;
};

class MutableDictionary : public Dictionary {
public:
    static Ref<MutableDictionary> create() { return make<MutableDictionary>(); }

    // A missing key or value is refused with std::invalid_argument; a key that
    // is already present keeps its place and takes the new value.
    void setObjectForKey(const Ref<Object>& value, const Ref<Object>& key);
    void setObjectForKey(const Ref<Object>& value, const QString& key);
    void setObjectForKey(const Ref<Object>& value, const char* key) { setObjectForKey(value, QString::fromUtf8(key)); }
    void removeObjectForKey(const Object* key);
    void removeObjectForKey(const QString& key);
    void removeObjectForKey(const char* key) { removeObjectForKey(QString::fromUtf8(key)); }
    void removeObjectsForKeys(const Array* keys);
    void removeAllObjects();
    void addEntriesFromDictionary(const Dictionary* other);
    // Holds the other's entries, in its order, in place of its own, keeping
    // its storage: refilling one for every element read costs no allocation.
    void replaceEntriesWithDictionary(const Dictionary* other);

    Ref<Object> copy() const override;   // an immutable Dictionary
    // An immutable dictionary that takes over the entries, leaving this one
    // empty: freezing without copying, for a dictionary nobody else holds.
    Ref<Dictionary> moveToDictionary();
    const char* className() const override { return "MutableDictionary"; }

private:
    friend class Dictionary;
};

} // namespace pf
