/*
 * Gives subclasses defaults based on identity: equality and hash both go by address, so a class
 * that overrides one must override the other to match. The free functions take null and otherwise
 * pass on to the virtual methods, so overrides take effect there too.
 */
#include "pf/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace pf {

Object::~Object() = default;

bool Object::isEqual(const Object* other) const { return this == other; }

bool Object::isEqual(const Ref<Object>& other) const { return isEqual(other.get()); }

size_t Object::hash() const { return std::hash<const void*>()(this); }

// No new object is made: the result is this one with its count raised.
Ref<Object> Object::copy() const { return Ref<Object>(const_cast<Object*>(this)); }

const char* Object::className() const
{
    // Classes that are stored by name override this; the rest get their C++ name.
    static std::mutex lock;
    // Names are never erased and map nodes don't move on a rehash, so the returned pointer
    // outlives the lock.
    static std::unordered_map<std::type_index, std::string> names;
    std::lock_guard<std::mutex> guard(lock);
    std::type_index key(typeid(*this));
    auto it = names.find(key);
    if (it == names.end()) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(key.name(), nullptr, nullptr, &status), std::free);
        it = names.emplace(key, status == 0 && demangled ? demangled.get() : key.name()).first;
    }
    return it->second.c_str();
}

QString Object::description() const
{
    return QStringLiteral("<%1: 0x%2>")
        .arg(QString::fromUtf8(className()))
        .arg(reinterpret_cast<quintptr>(this), 0, 16);
}

bool isEqual(const Object* a, const Object* b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return a->isEqual(b);
}

QString describe(const Object* o)
{
    return o ? o->description() : QStringLiteral("(null)");
}

} // namespace pf
