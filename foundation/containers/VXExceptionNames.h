#pragma once
// Names of the exceptions that foundation code raises as pf::Exception.

#include <QString>

// A failure of an operation that has no error object to report through.
inline const QString VXGenericExceptionName = QStringLiteral("NSGenericException");
// A caller broke the rules of an object (a call at the wrong moment).
inline const QString VXInternalInconsistencyExceptionName = QStringLiteral("NSInternalInconsistencyException");
