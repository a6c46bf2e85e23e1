/*
 * Compares and hashes boxed bytes by content, so separate boxes holding the same bytes are equal
 * and hash alike.
 */
#include "pf/Data.h"

#include <QHash>

namespace pf {

bool Data::isEqual(const Object* other) const
{
    if (other == this)
        return true;
    auto d = dynamic_cast<const Data*>(other);
    return d && d->bytes_ == bytes_;
}

size_t Data::hash() const { return qHash(bytes_); }

QString Data::description() const
{
    // Cut to 64 bytes, at most 128 hex digits, to keep descriptions of large data short.
    return QStringLiteral("<%1>").arg(QString::fromLatin1(bytes_.left(64).toHex()));
}

QByteArray dataValue(const Object* o)
{
    auto d = dynamic_cast<const Data*>(o);
    return d ? d->bytes() : QByteArray();
}

} // namespace pf
