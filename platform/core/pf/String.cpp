#include "pf/String.h"

#include <QHash>

namespace pf {

bool String::isEqual(const Object* other) const
{
    if (other == this)
        return true;
    auto s = dynamic_cast<const String*>(other);
    return s && s->value_ == value_;
}

size_t String::hash() const { return qHash(value_); }

QString stringValue(const Object* o)
{
    auto s = dynamic_cast<const String*>(o);
    return s ? s->value() : QString();
}

} // namespace pf
