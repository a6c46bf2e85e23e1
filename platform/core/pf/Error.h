#pragma once
// Error objects handed out through `Ref<Error>* outError` (the named
// exception that internal failures raise is in pf/Exception.h).

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>

namespace pf {

// User-info keys that many callers share.
inline const QString LocalizedDescriptionKey = QStringLiteral("NSLocalizedDescription");
inline const QString UnderlyingErrorKey = QStringLiteral("NSUnderlyingError");
inline const QString FilePathErrorKey = QStringLiteral("NSFilePath");

class Error : public Object {
public:
    Error(QString domain, int64_t code, Ref<Dictionary> userInfo);
    static Ref<Error> make(const QString& domain, int64_t code, const QString& description = {},
                           const Ref<Dictionary>& userInfo = nullptr);

    const QString& domain() const { return domain_; }
    int64_t code() const { return code_; }
    // Never missing: an empty dictionary when none was given.
    Dictionary* userInfo() const { return userInfo_.get(); }
    // The user-info description, or a generic text naming domain and code.
    QString localizedDescription() const;
    Error* underlyingError() const;

    bool isEqual(const Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "Error"; }
    QString description() const override;

private:
    QString domain_;
    int64_t code_;
    Ref<Dictionary> userInfo_;
};

// Stores an error where the caller asked for one; does nothing for a null slot.
inline void setError(Ref<Error>* outError, const Ref<Error>& error)
{
    if (outError)
        *outError = error;
}

} // namespace pf
