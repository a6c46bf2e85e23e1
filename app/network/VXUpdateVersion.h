#pragma once
// Versions of builds as the update check compares and shows them: four
// dotted decimal parts, major.minor.patch.build. The build part is added to
// the number unscaled, so 6.9.0.100 is not newer than 6.8.1.68101.

#include <QString>

#include <cstdint>

// The running build's four-part version.
inline const QString VXTarsinFullVersionString = QStringLiteral("6.8.1.68101");

// major × 1,000,000 + minor × 10,000 + patch × 100; 0 without four parts.
int64_t VXBasicVersionNumberValue(const QString& version);
// The basic number plus the build part; 0 without four parts.
int64_t VXFullVersionNumberValue(const QString& version);
// "6.8.1", trailing zero parts dropped ("6.8", "7"); "?" without four parts.
QString VXLocalizedBasicVersionString(const QString& version);
// "6.8.1 (Build 68101)"; "?" without four parts.
QString VXLocalizedFullVersionString(const QString& version);
