#pragma once
// Noncharacters (U+FDD0 to U+FDEF and the last two code points of every
// plane) and surrogates without their other half are not text: other
// programs refuse a file that holds them (a PDF, a package read back as
// strict UTF-8). Readers of outside files replace them with U+FFFD where
// they enter.

#include <QString>

inline bool VXIsNoncharacter(char32_t scalar) { return (scalar >= 0xFDD0 && scalar <= 0xFDEF) || (scalar & 0xFFFE) == 0xFFFE; }

// Replaces each noncharacter and each unpaired surrogate with U+FFFD;
// answers how many it replaced (text without any is left untouched).
qsizetype VXReplaceNoncharacters(QString& text);

// The text with them replaced, and a log line naming the reader (its
// format, "OPML") when any was.
QString VXTextWithoutNoncharacters(QString text, const char* reader);
