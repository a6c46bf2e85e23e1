#pragma once
// The named exception that internal failures raise (the error objects
// handed to callers are in pf/Error.h).

#include <QString>

#include <stdexcept>

namespace pf {

// "Raises an exception named X": the name is kept beside the reason.
class Exception : public std::runtime_error {
public:
    Exception(QString name, QString reason);
    const QString& name() const { return name_; }
    const QString& reason() const { return reason_; }

private:
    QString name_;
    QString reason_;
};

} // namespace pf
