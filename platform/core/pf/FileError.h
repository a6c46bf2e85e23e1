#pragma once
// Errors of file operations: the domain, and one way to make them so that
// every failure names the path and the system's reason.

#include "pf/Error.h"

#include <QString>

namespace pf {

inline const QString FileErrorDomain = QStringLiteral("PFFileErrorDomain");

// An error in FileErrorDomain whose code is the POSIX error number of the
// failed call, whose description reads "<what>: <system reason>", and whose
// user info holds the path under FilePathErrorKey.
Ref<Error> fileError(int errorNumber, const QString& what, const QString& path);

// Sets such an error, whose `what` holds "%1" for the path, into the slot and
// answers false. The number comes first so that the caller reads errno before
// anything else can change it.
bool failWithFileError(Ref<Error>* outError, int errorNumber, const char* what, const QString& path);

} // namespace pf
