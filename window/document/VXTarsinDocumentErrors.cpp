/*
 * Turns document error codes into errors that carry a readable reason, and gets that reason back
 * out of an error for display. The reason is stored in the error's user info when it is made, and
 * VXErrorReason() looks there first. A cancelled operation has its own domain and code, so callers
 * can tell it from a failure.
 */
#include "window/document/VXTarsinDocumentErrors.h"
#include "foundation/xml/VXXMLParserErrors.h"

#include "pf/Dictionary.h"
#include "pf/String.h"

#include <array>

QString tarsinDocumentErrorCodeStringForCode(int64_t code)
{
    // The position in this table is the code, so the order must match VXTarsinDocumentErrorCode:
    // code 6 gives "Bad zip file". A new code needs its sentence at its own index and a larger
    // array size.
    static const std::array<const char*, 9> reasons = {
        "Undefined error",
        "Missing text model dictionary",
        "RTF Parse error",
        "Unable to convert MSWord binary format",
        "Converted file is empty",
        "iCloud does not appear to be configured.",
        "Bad zip file",
        "Unable to open default template",
        "Unable to zip document package",
    };
    // The code is signed, so negatives are turned away before the cast to size_t, which would make
    // -1 a huge index. Code 9 gives an empty string, which VXTarsinDocumentErrorWithErrorCode()
    // then uses as the reason.
    if (code < 0 || code >= int64_t(reasons.size()))
        return QString();
    return QString::fromLatin1(reasons[size_t(code)]);
}

pf::Ref<pf::Error> VXTarsinDocumentErrorWithCodeReason(int64_t code, const QString& reason)
{
    auto info = pf::Dictionary::withStringKeys({{VXLocalizedFailureReasonErrorKey, pf::String::make(reason)},
                                                {pf::LocalizedDescriptionKey, pf::String::make(reason)}});
    return pf::Error::make(VXTarsinDocumentErrorDomain, code, reason, info);
}

pf::Ref<pf::Error> VXTarsinDocumentErrorWithErrorCode(int64_t code)
{
    return VXTarsinDocumentErrorWithCodeReason(code, tarsinDocumentErrorCodeStringForCode(code));
}

pf::Ref<pf::Error> VXUserCancelledError()
{
    return pf::Error::make(VXCocoaErrorDomain, VXUserCancelledErrorCode, QStringLiteral("The operation was cancelled."));
}

bool VXIsUserCancelledError(const pf::Error* error)
{
    // Both parts must match, since the number 3072 could mean something else in another domain. A
    // null error does not count as cancelled.
    return error && error->domain() == VXCocoaErrorDomain && error->code() == VXUserCancelledErrorCode;
}

QString VXErrorReason(const pf::Error* error)
{
    if (!error)
        return QString();
    // A reason that is missing, not a string or empty falls through to the description, so an
    // empty reason does not hide a usable one.
    if (auto* reason = dynamic_cast<pf::String*>(error->userInfo()->objectForKey(VXLocalizedFailureReasonErrorKey)))
        if (!reason->value().isEmpty())
            return reason->value();
    return error->localizedDescription();
}
