#include "foundation/zip/VXZipException.h"

#include "foundation/containers/VXExceptionNames.h"

#include <cstring>

VXZipException::VXZipException(const QString& reason, Cause cause, QString systemReason)
    : pf::Exception(VXGenericExceptionName, reason), cause_(cause), systemReason_(std::move(systemReason))
{
}

QString VXSystemErrorText(int errorNumber)
{
    char buffer[256];
    // The GNU strerror_r answers the text, which may or may not be the buffer.
    return QString::fromLocal8Bit(::strerror_r(errorNumber, buffer, sizeof buffer));
}
