#include "pf/Dictionary.h"

#include "pf/Array.h"
#include "pf/String.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <cstring>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>

namespace pf {

namespace {

// Boxes a text key for storing. Keys the program names by a literal are
// boxed once per thread and shared by every dictionary: a document holds
// hundreds of thousands of attribute dictionaries over a few hundred such
// keys, and a box for each entry was a good part of its memory. A literal
// has no storage header; text without one that is not a literal (raw data a
// caller may free) is told apart by its content, and the shared box owns a
// copy of the characters.
Ref<Object> boxedKey(const QString& key)
{
    if (key.data_ptr().isMutable() || key.isEmpty())
        return str(key);
    thread_local std::unordered_map<const QChar*, Ref<String>> literals;
    Ref<String>& boxed = literals[key.constData()];
    if (!boxed || boxed->value() != key)
        boxed = String::make(QString(key.constData(), key.size()));
    return boxed;
}

// The hash of a text key, as String::hash gives it. Lookups name a few
// hundred keys again and again (attribute keys are constants), so the last
// hash worked out at each storage address is kept per thread, beside a copy
// of the characters it came from: a key takes it only with the same
// characters, whoever owns them and whatever was done to them since. The
// copy lives in the table, which so holds no memory of its own: holding the
// keys kept strings of a read alive after it, until other keys took their
// slots, and a fuzz driver took each such read for a leak and ran it again.
size_t textKeyHash(const QString& key)
{
    constexpr qsizetype kKeptUnits = 30;
    struct Remembered {
        qsizetype size = -1;
        size_t hash = 0;
        char16_t units[kKeptUnits] = {};
    };
    constexpr size_t kSlotBits = 8;
    thread_local std::array<Remembered, size_t(1) << kSlotBits> remembered;
    const qsizetype size = key.size();
    if (size == 0 || size > kKeptUnits)
        return qHash(key);
    const auto address = reinterpret_cast<uintptr_t>(key.constData());
    Remembered& slot = remembered[size_t((address * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits))];
    const size_t bytes = size_t(size) * sizeof(char16_t);
    if (slot.size == size && std::memcmp(slot.units, key.constData(), bytes) == 0)
        return slot.hash;
    slot.size = size;
    std::memcpy(slot.units, key.constData(), bytes);
    slot.hash = qHash(key);
    return slot.hash;
}

} // namespace

Ref<Dictionary> Dictionary::withEntries(std::initializer_list<std::pair<Ref<Object>, Ref<Object>>> entries)
{
    auto d = make<Dictionary>();
    for (auto& [k, v] : entries) {
        if (!k || !v)
            throw std::invalid_argument("Dictionary withEntries: key or value cannot be nil");
        d->put(k, v);
    }
    return d;
}

Ref<Dictionary> Dictionary::withStringKeys(std::initializer_list<std::pair<QString, Ref<Object>>> entries)
{
    auto d = make<Dictionary>();
    for (auto& [k, v] : entries) {
        if (!v)
            throw std::invalid_argument("Dictionary withStringKeys: value cannot be nil");
        d->put(boxedKey(k), v);
    }
    return d;
}

size_t Dictionary::positionOfKey(const Object* key) const
{
    if (!key)
        return SIZE_MAX;
    return index_.find(hashes_, key->hash(), [&](size_t i) {
        const Object* k = entries_[i].key.get();
        return k && key->isEqual(k);
    });
}

size_t Dictionary::positionOfKey(const QString& key) const
{
    auto holdsKey = [&](size_t i) {
        const Object* k = entries_[i].key.get();
        const QString* text = k ? k->textIfString() : nullptr;
        return text && *text == key;
    };
    // A small dictionary compares the texts, which costs less than hashing
    // the key (different lengths differ at once).
    if (!index_.isBuilt()) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (holdsKey(i))
                return i;
        return SIZE_MAX;
    }
    // Same hash as String::hash, so text keys are found without boxing.
    return index_.find(hashes_, textKeyHash(key), holdsKey);
}

Object* Dictionary::objectForKey(const Object* key) const
{
    size_t i = positionOfKey(key);
    return i == SIZE_MAX ? nullptr : entries_[i].value.get();
}

Object* Dictionary::objectForKey(const QString& key) const
{
    size_t i = positionOfKey(key);
    return i == SIZE_MAX ? nullptr : entries_[i].value.get();
}

void Dictionary::put(const Ref<Object>& key, const Ref<Object>& value)
{
    size_t i = positionOfKey(key.get());
    if (i != SIZE_MAX) {
        entries_[i].value = value;
        return;
    }
    // Keys are copied so that a mutable key changed later cannot move its entry.
    entries_.push_back(Entry{key->copy(), value});
    hashes_.push_back(key->hash());
    index_.appended(hashes_, entries_.size() - 1);
}

void Dictionary::removeAt(size_t position)
{
    detail::removeLeavingHole<Entry, EntryIsRemoved>(entries_, hashes_, index_, removed_, position);
}

void Dictionary::copyEntriesInto(Dictionary& other) const
{
    other.entries_.reserve(count());
    other.hashes_.reserve(count());
    detail::copyLiveEntries<Entry, EntryIsRemoved>(entries_, hashes_, other.entries_, other.hashes_, other.index_);
}

Ref<Array> Dictionary::allKeys() const
{
    std::vector<Ref<Object>> v;
    v.reserve(count());
    for (auto& e : entries())
        v.push_back(e.key);
    return Array::withVector(std::move(v));
}

Ref<Array> Dictionary::allValues() const
{
    std::vector<Ref<Object>> v;
    v.reserve(count());
    for (auto& e : entries())
        v.push_back(e.value);
    return Array::withVector(std::move(v));
}

Ref<Dictionary> Dictionary::immutableCopy() const
{
    auto d = make<Dictionary>();
    copyEntriesInto(*d);
    return d;
}

Ref<MutableDictionary> Dictionary::mutableCopy() const
{
    auto d = make<MutableDictionary>();
    copyEntriesInto(*d);
    return d;
}

bool Dictionary::isEqual(const Object* other) const
{
    if (other == this)
        return true;
    // Most sets compared are frozen ones, of this very class: told apart by
    // their class alone, without a cast through the hierarchy.
    auto d = other && typeid(*other) == typeid(Dictionary) ? static_cast<const Dictionary*>(other)
                                                           : dynamic_cast<const Dictionary*>(other);
    if (!d || d->count() != count())
        return false;
    for (auto& e : entries())
        if (!pf::isEqual(e.value.get(), d->objectForKey(e.key.get())))
            return false;
    return true;
}

size_t Dictionary::hash() const
{
    // Equal dictionaries may hold their entries in different orders, so the
    // entries' hashes are summed, each mixed first so that entries do not
    // cancel out.
    size_t h = count();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].key)
            h += hashMix(hashCombine(hashes_[i], hashOf(entries_[i].value.get())));
    return h;
}

size_t Dictionary::keysHash() const
{
    size_t h = count();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].key)
            h += hashMix(hashes_[i]);
    return h;
}

Ref<Object> Dictionary::copy() const { return Ref<Object>(const_cast<Dictionary*>(this)); }

QString Dictionary::description() const
{
    QStringList parts;
    for (auto& e : entries())
        parts << describe(e.key.get()) + QStringLiteral(" = ") + describe(e.value.get());
    return QStringLiteral("{") + parts.join(QStringLiteral("; ")) + QStringLiteral("}");
}

void MutableDictionary::setObjectForKey(const Ref<Object>& value, const Ref<Object>& key)
{
    if (!key)
        throw std::invalid_argument("MutableDictionary setObjectForKey: key cannot be nil");
    if (!value)
        throw std::invalid_argument("MutableDictionary setObjectForKey: object cannot be nil");
    put(key, value);
}

void MutableDictionary::setObjectForKey(const Ref<Object>& value, const QString& key)
{
    if (!value)
        throw std::invalid_argument("MutableDictionary setObjectForKey: object cannot be nil");
    size_t i = positionOfKey(key);
    if (i != SIZE_MAX)
        entries_[i].value = value;
    else
        put(boxedKey(key), value);
}

void MutableDictionary::removeObjectForKey(const Object* key)
{
    size_t i = positionOfKey(key);
    if (i != SIZE_MAX)
        removeAt(i);
}

void MutableDictionary::removeObjectForKey(const QString& key)
{
    size_t i = positionOfKey(key);
    if (i != SIZE_MAX)
        removeAt(i);
}

void MutableDictionary::removeObjectsForKeys(const Array* keys)
{
    if (!keys)
        return;
    for (auto& k : *keys)
        removeObjectForKey(k.get());
}

void MutableDictionary::removeAllObjects()
{
    entries_.clear();
    hashes_.clear();
    index_.clear();
    removed_ = 0;
}

void MutableDictionary::addEntriesFromDictionary(const Dictionary* other)
{
    if (!other || other == this)
        return;
    for (auto& e : other->entries())
        put(e.key, e.value);
}

void MutableDictionary::replaceEntriesWithDictionary(const Dictionary* other)
{
    if (other == this)
        return;
    removeAllObjects();
    if (other)
        other->copyEntriesInto(*this);
}

Ref<Object> MutableDictionary::copy() const { return immutableCopy(); }

Ref<Dictionary> MutableDictionary::moveToDictionary()
{
    auto d = make<Dictionary>();
    d->entries_ = std::move(entries_);
    d->hashes_ = std::move(hashes_);
    // A frozen set is kept long (a document holds many): no spare room.
    d->entries_.shrink_to_fit();
    d->hashes_.shrink_to_fit();
    d->index_ = std::move(index_);
    d->removed_ = removed_;
    removeAllObjects();
    return d;
}

} // namespace pf
