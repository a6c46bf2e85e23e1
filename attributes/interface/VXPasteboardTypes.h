#pragma once
// Pasteboard types the attribute values write and read. The pasteboard of
// the interface layer maps each to what the desktop's clipboard carries.

#include <QString>

// A document colour, as its dictionary.
inline const QString VXPasteboardTypeColor = QStringLiteral("com.vindar.tarsin.color");
// Plain text.
inline const QString VXPasteboardTypeString = QStringLiteral("public.utf8-plain-text");
