#include "VXDataHexAdditions.h"

#include <stdexcept>

namespace {

uint8_t nibble(char c)
{
    if (c >= 'a')
        return static_cast<uint8_t>(c - 'a' + 10);
    if (c >= 'A')
        return static_cast<uint8_t>(c - 'A' + 10);
    return static_cast<uint8_t>(c - '0');
}

} // namespace

QString sixteenCharAlphabetRepresentationWithAlphabet(const QByteArray& data, const QString& alphabet)
{
    if (alphabet.size() != 16)
        throw std::invalid_argument("sixteenCharAlphabetRepresentationWithAlphabet: the alphabet needs 16 characters");
    QString out;
    out.reserve(data.size() * 2);
    for (char c : data) {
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
    for (size_t i = 0; i + 1 < count; i += 2)
        out.append(static_cast<char>((nibble(characters[i]) << 4) | (nibble(characters[i + 1]) & 0xF)));
    return out;
}
