#pragma once
// A boxed, immutable string, for places that hold any object.

#include "pf/Object.h"

#include <QString>

#include <atomic>

namespace pf {

class String : public Object {
public:
    explicit String(QString s) : value_(std::move(s)) {}
    String(const String& other) : Object(other), value_(other.value_) {}
    static Ref<String> make(const QString& s) { return pf::make<String>(s); }

    const QString& value() const { return value_; }

    bool isEqual(const Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "String"; }
    QString description() const override { return value_; }
    const QString* textIfString() const noexcept override { return &value_; }

protected:
    // For a subclass that refills a string nobody else holds.
    QString& mutableValue()
    {
        hash_.store(0, std::memory_order_relaxed);
        return value_;
    }

private:
    QString value_;
    // The hash, kept once asked: strings are dictionary keys, looked up
    // and compared far more often than made. 0 while not yet computed.
    mutable std::atomic<size_t> hash_{0};
};

inline Ref<String> str(const QString& s) { return String::make(s); }
inline Ref<String> str(const char* utf8) { return String::make(QString::fromUtf8(utf8)); }
// The text of a boxed string; an empty string for anything else.
QString stringValue(const Object* o);
template <class T> QString stringValue(const Ref<T>& o) { return stringValue(o.get()); }
inline bool isString(const Object* o) { return o && o->textIfString(); }

} // namespace pf
