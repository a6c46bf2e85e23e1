/*
 * Turns bytes into two-character text by splitting each into nibbles, and joins pairs of hex
 * digits back into bytes.
 */
#include "foundation/strings/VXDataHexAdditions.h"

#include "foundation/codec/VXUnicodeConversion.h"

#include <stdexcept>

QString sixteenCharAlphabetRepresentationWithAlphabet(const QByteArray& data, const QString& alphabet)
{
    if (alphabet.size() != 16)
        throw std::invalid_argument("sixteenCharAlphabetRepresentationWithAlphabet: the alphabet needs 16 characters");
    QString out;
    out.reserve(data.size() * 2);
    for (char c : data) {
        // Where char is signed, shifting a byte such as 0xB4 would give a negative index;
        // unsigned, it gives 11 and 4, so "B4".
        auto byte = static_cast<uint8_t>(c);
        out += alphabet.at(byte >> 4);
        out += alphabet.at(byte & 0xF);
    }
    return out;
}

QString hexStringRepresentation(const QByteArray& data)
{
    static const QString alphabet = QStringLiteral("0123456789ABCDEF");
    return sixteenCharAlphabetRepresentationWithAlphabet(data, alphabet);
}

QByteArray dataWithHexCharactersLength(const char* characters, size_t count)
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(count / 2));
    // Testing i + 1 keeps the second digit in bounds and, unlike count - 1, cannot wrap at a count
    // of 0. Five characters give two bytes.
    for (size_t i = 0; i + 1 < count; i += 2)
        out.append(static_cast<char>(((hex_char_to_nibble_value(characters[i]) & 0xF) << 4)
                                     | (hex_char_to_nibble_value(characters[i + 1]) & 0xF)));
    return out;
}
