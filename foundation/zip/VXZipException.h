#pragma once
// The exception the folder functions and the package zipping raise: the
// generic exception with its usual text, and beside it what went wrong in
// terms a caller can put into words for the user (the text itself, with
// codes and paths, is for the log).

#include "pf/Error.h"
#include "pf/Exception.h"

#include <QString>

class VXZipException : public pf::Exception {
public:
    enum class Cause {
        Archive,    // the archive is damaged or is no zip archive
        TooLarge,   // its entries expand past the bound
        Writing,    // the destination (or a temporary folder) could not be written
    };
    // systemReason: the file system's words for a Writing failure, when known.
    VXZipException(const QString& reason, Cause cause, QString systemReason = {});
    Cause cause() const { return cause_; }
    const QString& systemReason() const { return systemReason_; }

private:
    Cause cause_;
    QString systemReason_;
};

// The system's words for an error number ("No space left on device").
QString VXSystemErrorText(int errorNumber);
