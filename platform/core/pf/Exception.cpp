/*
 * Builds what() as "name: reason" before moving both strings into the members.
 */
#include "pf/Exception.h"

namespace pf {

Exception::Exception(QString name, QString reason)
    : std::runtime_error((name + QStringLiteral(": ") + reason).toStdString()),
      name_(std::move(name)), reason_(std::move(reason))
{
}

} // namespace pf
