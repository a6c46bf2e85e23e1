#pragma once
// The one null object: a stored "nothing", distinct from a missing entry.

#include "pf/Object.h"

namespace pf {

class Null final : public Object {
public:
    static Null* null();
    const char* className() const override { return "Null"; }
    QString description() const override { return QStringLiteral("<null>"); }

private:
    Null() = default;
};

inline bool isNull(const Object* o) { return o == Null::null(); }

} // namespace pf
