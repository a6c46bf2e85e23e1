/*
 * Compares and hashes boxed strings by their text, whatever class holds it.
 */
#include "pf/String.h"

#include <QHash>

namespace pf {

bool String::isEqual(const Object* other) const
{
    if (other == this)
        return true;
    const QString* text = other ? other->textIfString() : nullptr;
    return text && *text == value_;
}

size_t String::hash() const
{
    // Relaxed order suffices: threads that race here compute and store the same number. A text
    // whose hash is 0 is simply hashed again on each call.
    size_t h = hash_.load(std::memory_order_relaxed);
    if (h == 0) {
        h = qHash(value_);
        hash_.store(h, std::memory_order_relaxed);
    }
    return h;
}

QString stringValue(const Object* o)
{
    const QString* text = o ? o->textIfString() : nullptr;
    return text ? *text : QString();
}

} // namespace pf
