#include "pf/Dictionary.h"

#include "pf/Array.h"
#include "pf/String.h"

#include <QHash>
#include <QStringList>

#include <stdexcept>

namespace pf {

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
        d->put(str(k), v);
    }
    return d;
}

size_t Dictionary::positionOfKey(const Object* key) const
{
    if (!key)
        return SIZE_MAX;
    return index_.find(hashes_, key->hash(), [&](size_t i) { return key->isEqual(entries_[i].key.get()); });
}

size_t Dictionary::positionOfKey(const QString& key) const
{
    // Same hash as String::hash, so text keys are found without boxing.
    return index_.find(hashes_, qHash(key), [&](size_t i) {
        auto s = dynamic_cast<const String*>(entries_[i].key.get());
        return s && s->value() == key;
    });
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
    entries_.erase(entries_.begin() + position);
    hashes_.erase(hashes_.begin() + position);
    index_.rebuild(hashes_);
}

Ref<Array> Dictionary::allKeys() const
{
    std::vector<Ref<Object>> v;
    v.reserve(entries_.size());
    for (auto& e : entries_)
        v.push_back(e.key);
    return Array::withVector(std::move(v));
}

Ref<Array> Dictionary::allValues() const
{
    std::vector<Ref<Object>> v;
    v.reserve(entries_.size());
    for (auto& e : entries_)
        v.push_back(e.value);
    return Array::withVector(std::move(v));
}

Ref<Dictionary> Dictionary::immutableCopy() const
{
    auto d = make<Dictionary>();
    d->entries_ = entries_;
    d->hashes_ = hashes_;
    d->index_.rebuild(d->hashes_);
    return d;
}

Ref<MutableDictionary> Dictionary::mutableCopy() const
{
    auto d = make<MutableDictionary>();
    d->entries_ = entries_;
    d->hashes_ = hashes_;
    d->index_.rebuild(d->hashes_);
    return d;
}

bool Dictionary::isEqual(const Object* other) const
{
    if (other == this)
        return true;
    auto d = dynamic_cast<const Dictionary*>(other);
    if (!d || d->count() != count())
        return false;
    for (auto& e : entries_)
        if (!pf::isEqual(e.value.get(), d->objectForKey(e.key.get())))
            return false;
    return true;
}

size_t Dictionary::hash() const { return entries_.size(); }

Ref<Object> Dictionary::copy() const { return Ref<Object>(const_cast<Dictionary*>(this)); }

QString Dictionary::description() const
{
    QStringList parts;
    for (auto& e : entries_)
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
        put(str(key), value);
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
}

void MutableDictionary::addEntriesFromDictionary(const Dictionary* other)
{
    if (!other || other == this)
        return;
    for (auto& e : other->entries())
        put(e.key, e.value);
}

Ref<Object> MutableDictionary::copy() const { return immutableCopy(); }

} // namespace pf
