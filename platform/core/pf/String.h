#pragma once
// A boxed, immutable string, for places that hold any object.

#include "pf/Object.h"

#include <QString>

namespace pf {

class String : public Object {
public:
    explicit String(QString s) : value_(std::move(s)) {}
    static Ref<String> make(const QString& s) { return pf::make<String>(s); }

    const QString& value() const { return value_; }

    bool isEqual(const Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "String"; }
    QString description() const override { return value_; }

protected:
    // For a subclass that refills a string nobody else holds.
    QString& mutableValue() { return value_; }

private:
    QString value_;
};

inline Ref<String> str(const QString& s) { return String::make(s); }
inline Ref<String> str(const char* utf8) { return String::make(QString::fromUtf8(utf8)); }
// The text of a boxed string; an empty string for anything else.
QString stringValue(const Object* o);
template <class T> QString stringValue(const Ref<T>& o) { return stringValue(o.get()); }
inline bool isString(const Object* o) { return dynamic_cast<const String*>(o) != nullptr; }

} // namespace pf
