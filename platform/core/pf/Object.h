#pragma once
// The root of every reference-counted class of the system, and the owning
// pointer that holds it.
//
// Objects start with a count of zero; the first Ref that takes them makes it
// one. A constructor must therefore not hand `this` to anything that keeps and
// drops a Ref before the constructor returns.

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace pf {

template <class T> class Ref;

class Object {
public:
    Object() noexcept = default;
    Object(const Object&) noexcept {}            // a copy starts with its own count
    Object& operator=(const Object&) noexcept { return *this; }
    virtual ~Object();

    void retain() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
    void release() const noexcept
    {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    // How many owners the object has; some callers use it to tell whether
    // anything besides themselves still holds an object.
    uint32_t retainCount() const noexcept { return refs_.load(std::memory_order_relaxed); }

    // Value equality; the default is identity.
    virtual bool isEqual(const Object* other) const;
    // Must agree with isEqual: equal objects have equal hashes.
    virtual size_t hash() const;
    // An immutable copy; immutable classes answer themselves.
    virtual Ref<Object> copy() const;
    // The class name as stored in archives and written in logs.
    virtual const char* className() const;
    // Human-readable text, used by the %@ conversion of the formatter.
    virtual QString description() const;
    // The text of a boxed string, none for any other object: what lookups by
    // text ask of every key, far cheaper than a cast.
    virtual const QString* textIfString() const noexcept { return nullptr; }

    bool isEqual(const Ref<Object>& other) const;

private:
    mutable std::atomic<uint32_t> refs_{0};
};

// Owning, nullable pointer to an Object subclass (an intrusive count).
template <class T> class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* p) noexcept : p_(p) { if (p_) p_->retain(); }
    Ref(const Ref& o) noexcept : p_(o.p_) { if (p_) p_->retain(); }
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) noexcept : p_(o.get()) { if (p_) p_->retain(); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(o.detach()) {}
    ~Ref() { if (p_) p_->release(); }

    Ref& operator=(const Ref& o) noexcept { Ref(o).swap(*this); return *this; }
    Ref& operator=(Ref&& o) noexcept { Ref(std::move(o)).swap(*this); return *this; }
    Ref& operator=(std::nullptr_t) noexcept { reset(); return *this; }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    void reset() noexcept { if (p_) { p_->release(); p_ = nullptr; } }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }
    // Gives up ownership without releasing; used by the converting move.
    T* detach() noexcept { return std::exchange(p_, nullptr); }
    // Takes over a count its owner gave up (detach) without retaining again.
    static Ref adopt(T* p) noexcept
    {
        Ref ref;
        ref.p_ = p;
        return ref;
    }

private:
    T* p_ = nullptr;
};

template <class T, class U> bool operator==(const Ref<T>& a, const Ref<U>& b) noexcept { return a.get() == b.get(); }
template <class T> bool operator==(const Ref<T>& a, std::nullptr_t) noexcept { return !a; }
template <class T, class U> bool operator==(const Ref<T>& a, const U* b) noexcept { return a.get() == b; }

// Makes a new object owned by the returned Ref.
template <class T, class... Args> Ref<T> make(Args&&... args)
{
    return Ref<T>(new T(std::forward<Args>(args)...));
}

template <class T, class U> Ref<T> dynamicCast(const Ref<U>& r) noexcept
{
    return Ref<T>(dynamic_cast<T*>(r.get()));
}
template <class T> T* as(const Object* o) noexcept
{
    return dynamic_cast<T*>(const_cast<Object*>(o));
}
template <class T, class U> T* as(const Ref<U>& r) noexcept
{
    return dynamic_cast<T*>(r.get());
}

// Equality that treats two missing objects as equal.
bool isEqual(const Object* a, const Object* b);
inline bool isEqual(const Ref<Object>& a, const Ref<Object>& b) { return isEqual(a.get(), b.get()); }
// Hash that is 0 for a missing object.
inline size_t hashOf(const Object* o) { return o ? o->hash() : 0; }
// Description of an object, "(null)" for a missing one.
QString describe(const Object* o);

// Functors for standard containers keyed by object value.
struct RefValueHash {
    size_t operator()(const Ref<Object>& r) const { return hashOf(r.get()); }
};
struct RefValueEqual {
    bool operator()(const Ref<Object>& a, const Ref<Object>& b) const { return isEqual(a.get(), b.get()); }
};
// Functors for containers keyed by identity.
struct RefIdentityHash {
    size_t operator()(const Ref<Object>& r) const { return std::hash<const void*>()(r.get()); }
};

// Mixes a value into a running hash.
inline size_t hashCombine(size_t seed, size_t v)
{
    return seed ^ (v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Spreads the bits of a hash (a bijection), for hashes that sum the hashes
// of unordered members: summing plain small hashes would let {1, 4} and
// {2, 3} collide.
inline size_t hashMix(size_t h)
{
    uint64_t x = h;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return size_t(x ^ (x >> 31));
}

} // namespace pf
