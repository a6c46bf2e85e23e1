/*
 * Turns an errno value and a path into an Error, and lets a failing function report it and return
 * false in one statement.
 */
#include "pf/FileError.h"

#include "pf/String.h"

#include <cstring>

namespace pf {

Ref<Error> fileError(int errorNumber, const QString& what, const QString& path)
{
    QString description = what;
    // With 0 there is no system reason to add, so the description is `what` alone.
    if (errorNumber != 0)
        description += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errorNumber));
    auto info = MutableDictionary::create();
    info->setObjectForKey(str(path), FilePathErrorKey);
    return Error::make(FileErrorDomain, errorNumber, description, info);
}

bool failWithFileError(Ref<Error>* outError, int errorNumber, const char* what, const QString& path)
{
    setError(outError, fileError(errorNumber, QString::fromUtf8(what).arg(path), path));
    return false;
}

} // namespace pf
