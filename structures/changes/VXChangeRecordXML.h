#pragma once
// What the change authors and change records share in their XML elements.

#include <QString>

// Who made a change and when: the author's pooled reference and the time in
// seconds since 1 January 2001, 00:00 UTC.
inline const QString kChangeRecordAuthorAttribute = QStringLiteral("author");
inline const QString kChangeRecordTimeStampAttribute = QStringLiteral("time-stamp");
