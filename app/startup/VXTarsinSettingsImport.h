#pragma once
// The once-only import of the settings an earlier edition of the program
// kept under its own identifier: at the first start under this identifier,
// every setting of the earlier settings file is taken over; later starts
// leave both files alone, whatever the first one found.

#include <QString>

// The identifier the settings were kept under before this one.
inline const QString VXTarsinPreviousBundleIdentifier = QStringLiteral("tarsin");
inline const QString VXDidImportFromOldBundleIdKey = QStringLiteral("did-import-from-old-bundle-id");

// The earlier settings file: "<configuration folder>/<id>/<id>.ini".
QString VXPreviousSettingsFilePath();
// Answers whether settings were taken over by this call.
bool VXImportSettingsFromOldBundleIdIfNeeded();
