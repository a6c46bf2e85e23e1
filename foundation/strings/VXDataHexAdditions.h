#pragma once
// Bytes written as two characters each, and read back.

#include <QByteArray>
#include <QString>

#include <cstddef>

// Two characters per byte, the high nibble's then the low nibble's, taken
// from a 16-character alphabet.
QString sixteenCharAlphabetRepresentationWithAlphabet(const QByteArray& data, const QString& alphabet);
// The same with "0123456789ABCDEF".
QString hexStringRepresentation(const QByteArray& data);
// count / 2 bytes from pairs of hex digits (either case); a trailing odd
// character is ignored. Other characters are not checked.
QByteArray dataWithHexCharactersLength(const char* characters, size_t count);
