#pragma once
// The program's version as the person reads it, and its build number.

#include <QString>

inline const QString VXTarsinVersionString = QStringLiteral("6.8.1");
constexpr int VXTarsinBuildNumber = 68101;
constexpr int VXTarsinMajorVersion = 6;
constexpr int VXTarsinMinorVersion = 8;
