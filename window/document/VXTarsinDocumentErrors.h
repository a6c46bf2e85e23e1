#pragma once
// The errors of reading and writing documents: one domain, codes 0 to 8,
// each with the sentence the person reads as its reason.

#include "foundation/xml/VXXMLParserErrors.h"

#include "pf/Error.h"

#include <QString>

#include <cstdint>

inline const QString VXTarsinDocumentErrorDomain = QStringLiteral("VXTarsinDocumentErrorDomain");

enum VXTarsinDocumentErrorCode : int64_t {
    kVXTarsinDocumentUndefinedError = 0,
    kVXTarsinDocumentMissingTextModel = 1,
    kVXTarsinDocumentRTFParseError = 2,
    kVXTarsinDocumentConversionFailed = 3,
    kVXTarsinDocumentConvertedFileEmpty = 4,
    kVXTarsinDocumentCloudNotConfigured = 5,
    kVXTarsinDocumentBadZipFile = 6,
    kVXTarsinDocumentNoDefaultTemplate = 7,
    kVXTarsinDocumentCannotZip = 8,
};

// The domain and code of a read or save the person called off: callers show
// nothing for it.
inline const QString VXCocoaErrorDomain = QStringLiteral("NSCocoaErrorDomain");
inline constexpr int64_t VXUserCancelledErrorCode = 3072;

// The reason of a code; empty above 8.
QString tarsinDocumentErrorCodeStringForCode(int64_t code);
// An error of the code with its reason as failure reason.
pf::Ref<pf::Error> VXTarsinDocumentErrorWithErrorCode(int64_t code);
// An error of the code whose failure reason is the given one.
pf::Ref<pf::Error> VXTarsinDocumentErrorWithCodeReason(int64_t code, const QString& reason);
pf::Ref<pf::Error> VXUserCancelledError();
bool VXIsUserCancelledError(const pf::Error* error);
// The reason an error gives: its failure reason, else its description.
QString VXErrorReason(const pf::Error* error);
