#include "pf/FileError.h"

#include "pf/String.h"

#include <cstring>

namespace pf {

Ref<Error> fileError(int errorNumber, const QString& what, const QString& path)
{
    QString description = what;
    if (errorNumber != 0)
        description += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errorNumber));
    auto info = MutableDictionary::create();
    info->setObjectForKey(str(path), FilePathErrorKey);
    return Error::make(FileErrorDomain, errorNumber, description, info);
}

} // namespace pf
