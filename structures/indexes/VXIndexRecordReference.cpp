/*
 * Gives threads shared access to one listed mark. The strings and object references are read and
 * written under a single lock per object, while the two numbers are atomics and do without it.
 * Each accessor protects its own field, so several calls in a row are not one consistent snapshot.
 */
#include "structures/indexes/VXIndexRecordReference.h"

#include "pf/Format.h"

pf::Ref<VXDocumentTextRange> VXIndexRecordReference::documentTextLocation() const
{
    // The returned reference is made before the guard lets go, so a setter on another thread
    // cannot release the object halfway through the copy.
    std::lock_guard<std::mutex> guard(lock_);
    return documentTextLocation_;
}

void VXIndexRecordReference::setDocumentTextLocation(const pf::Ref<VXDocumentTextRange>& location)
{
    std::lock_guard<std::mutex> guard(lock_);
    documentTextLocation_ = location;
}

QString VXIndexRecordReference::pageNumberString() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return pageNumberString_;
}

void VXIndexRecordReference::setPageNumberString(const QString& pageNumberString)
{
    std::lock_guard<std::mutex> guard(lock_);
    pageNumberString_ = pageNumberString;
}

pf::Ref<VXIndexMarkType> VXIndexRecordReference::type() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return type_;
}

void VXIndexRecordReference::setType(const pf::Ref<VXIndexMarkType>& type)
{
    std::lock_guard<std::mutex> guard(lock_);
    type_ = type;
}

pf::Ref<VXIndexMarkScope> VXIndexRecordReference::scope() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return scope_;
}

void VXIndexRecordReference::setScope(const pf::Ref<VXIndexMarkScope>& scope)
{
    std::lock_guard<std::mutex> guard(lock_);
    scope_ = scope;
}

QString VXIndexRecordReference::description() const
{
    // These getters each take the lock, which is not recursive: holding it here as well would
    // deadlock.
    const pf::Ref<VXDocumentTextRange> location = documentTextLocation();
    const pf::Ref<VXIndexMarkType> markType = type();
    const pf::Ref<VXIndexMarkScope> markScope = scope();
    // The casts load plain numbers, as an atomic cannot be passed as a format argument.
    return pf::stringWithFormat("index mark location: %@, pageIndex: %lu, type: %@, scope = %@, scopeSize = %lu",
                                location ? location->description() : QStringLiteral("(null)"), uint64_t(pageIndex_),
                                markType ? markType->description() : QStringLiteral("(null)"),
                                markScope ? markScope->description() : QStringLiteral("(null)"), uint64_t(scopeSize_));
}
