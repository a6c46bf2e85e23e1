#pragma once
// The error domain and codes of XML reading. The codes and their texts are an
// interface: readers test them, and some keep their own error when the parser
// then reports "Delegate aborted".

#include <QString>

#include <cstdint>

inline const QString VXXMLParserErrorDomain = QStringLiteral("VXXMLParserErrorDomain");
// The user-info key under which reading errors carry their text.
inline const QString VXLocalizedFailureReasonErrorKey = QStringLiteral("NSLocalizedFailureReason");

enum VXXMLParserErrorCode : int32_t {
    VXXMLParserNoError = 0,
    VXXMLParserIllegalWhitespaceAfterGt = 1,
    VXXMLParserEmptyTag = 2,
    VXXMLParserUnexpectedCharacterAfterSlash = 3,
    VXXMLParserIllegalCharacterAtCloseTag = 4,
    VXXMLParserUnexpectedEndOfFile = 5,
    VXXMLParserMissingEqualSign = 6,
    VXXMLParserUnexpectedCharacterAfterExclaim = 7,
    VXXMLParserBadProcessingInstruction = 8,
    VXXMLParserBadComment = 9,
    VXXMLParserBadCDATA = 10,
    VXXMLParserBadCloseElementTag = 11,
    VXXMLParserAborted = 12,
    VXXMLParserIllegalNameStart = 13,
    VXXMLParserAttributeValueMissingQuote = 14,
    VXXMLParserTagNotTerminated = 15,
    VXXMLParserBadEntity = 16,
    VXXMLParserBadDoctype = 17,
    VXXMLParserUnbalancedOpenClose = 18,
    VXXMLParserMismatchOpenClose = 19,
    VXXMLParserAttributeOutsideTag = 20,
    VXXMLParserCharactersOutsideTag = 21,
    VXXMLParserDelegateAborted = 22,
};
