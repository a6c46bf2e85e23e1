#pragma once
// The pasteboard type of a table copied as one object, which both the text
// editors' pasteboard and the table editor name.

#include <QString>

inline const QString VXTarsinTableObjectPasteboardType = QStringLiteral("VXTarsinTableObjectPasteboardType");
