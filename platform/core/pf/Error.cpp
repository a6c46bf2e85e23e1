/*
 * Builds error objects whose user info is never null, and reads the description and the underlying
 * error back out of that dictionary by key.
 */
#include "pf/Error.h"

#include "pf/String.h"

#include <QHash>

namespace pf {

Error::Error(QString domain, int64_t code, Ref<Dictionary> userInfo)
    : domain_(std::move(domain)), code_(code), userInfo_(userInfo ? std::move(userInfo) : Dictionary::create())
{
}

Ref<Error> Error::make(const QString& domain, int64_t code, const QString& description,
                       const Ref<Dictionary>& userInfo)
{
    Ref<Dictionary> info = userInfo;
    // A null description, the default, leaves the user info as given, while an empty but non-null
    // one is still stored.
    if (!description.isNull()) {
        // Works on a copy, so the caller's dictionary doesn't gain the description.
        auto m = userInfo ? userInfo->mutableCopy() : MutableDictionary::create();
        m->setObjectForKey(str(description), LocalizedDescriptionKey);
        info = m;
    }
    return pf::make<Error>(domain, code, info);
}

QString Error::localizedDescription() const
{
    // An entry that isn't a String fails the cast and gets the generic text too.
    if (auto s = dynamic_cast<String*>(userInfo_->objectForKey(LocalizedDescriptionKey)))
        return s->value();
    return QStringLiteral("The operation couldn't be completed. (%1 error %2.)").arg(domain_).arg(code_);
}

Error* Error::underlyingError() const
{
    return dynamic_cast<Error*>(userInfo_->objectForKey(UnderlyingErrorKey));
}

bool Error::isEqual(const Object* other) const
{
    if (other == this)
        return true;
    auto e = dynamic_cast<const Error*>(other);
    return e && e->code_ == code_ && e->domain_ == domain_ && e->userInfo_->isEqual(userInfo_.get());
}

// User info can stay out of the hash: equal errors share domain and code, so they still hash
// alike.
size_t Error::hash() const { return hashCombine(qHash(domain_), size_t(code_)); }

QString Error::description() const
{
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\"").arg(domain_).arg(code_).arg(localizedDescription());
}

} // namespace pf
