#pragma once
// Text helpers shared by every layer: one-character strings of the special
// characters, the end-of-text marker, surrogate handling, splitting and
// matching, newline normalisation, number text and a few byte-level tools.
//
// Text is UTF-16 (QString); a "unilong" is a Unicode scalar held in 32 bits.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pf { class Number; }

using unilong = uint32_t;

// The end-of-text marker that closes the attributed text of every text part.
inline constexpr char16_t VXEndOfTextCharacter = 0x0003;
// The system's paragraph separator.
inline constexpr char16_t VXParagraphSeparatorCharacter = 0x000D;
// What nextUnilong answers once the text is used up.
inline constexpr unilong VXNoMoreUnilongs = 0xFFFFFFFFu;

// One-character strings. These ten are made once and handed out again and
// again, because layout, editing and export ask for them in inner loops.
const QString& noteString();              // U+F600, note placeholder
const QString& externalCitationString();  // U+F6FE, citation placeholder
const QString& referenceString();         // U+F6FA, cross-reference placeholder
const QString& autotitleString();         // U+F6FD, autotitle placeholder
const QString& tabString();               // U+0009
const QString& eotString();               // U+0003
const QString& spaceString();             // U+0020
const QString& returnString();            // U+000D
const QString& blackDiamondString();      // U+25C6
const QString& pageStyleBreakString();    // U+F501
// The rest are rare enough to be made on each call.
QString sectionBreakString();             // U+F502
QString columnBreakString();              // U+F503
QString commandString();                  // U+2318
QString optionString();                   // U+2325
QString daggerString();                   // U+2020
QString doubleDaggerString();             // U+2021
QString sectionSignString();              // U+00A7

// Byte order of 16- and 32-bit values reversed in place (UTF-16 of the other
// byte order, big-endian font tables).
void Buffer16FlipEndianess(uint16_t* buffer, size_t count);
void Buffer32FlipEndianess(uint32_t* buffer, size_t count);

// A new random UUID, 36 lower-case characters with hyphens.
QString generateUUID();
// The format, with its one "%@", applied to a new UUID ("VXCS-%@" makes a
// style identifier).
QString generateUUIDWithFormat(const char* format);

// Four bytes, most significant first, read as a zero-terminated Mac OS Roman
// string (a zero byte ends it early).
QString stringWithFourCharCode(uint32_t code);
// The bytes decoded as UTF-8; none when they are not valid UTF-8.
std::optional<QString> stringWithUTF8BytesLength(const char* bytes, size_t length);
QString stringWithSingleUnicode(char16_t unit);
QString stringWithUnicodeLength(char16_t unit, size_t count);
// One scalar as one unit or a surrogate pair; U+FFFD above U+10FFFF.
QString stringWithSingleUnilong(unilong scalar);
QString stringWithUnilongStringLength(const unilong* scalars, size_t count);

// End-of-text marker.
QString stringByAppendingEOT(const QString& s);
QString stringByAppendingEOTIfNeeded(const QString& s);
QString stringByDeletingEOTIfNeeded(const QString& s);

// "12.500" → "12.5", "3,000" → "3", "0.0" → "0"; text without "." or ","
// comes back unchanged.
QString substringByRemovingTrailingZerosAndDecimalPoint(const QString& s);
// One element when the separator does not occur, else the text before and
// the text after its first occurrence.
QStringList splitStringByString(const QString& s, const QString& separator);
// Whether the pattern's units stand in the text at the offset.
bool matchPatternAtOffset(const QString& s, const QString& pattern, uint64_t offset);
// The leading number of the text, 0 when there is none (like a plain
// "C" locale parse that ignores what follows the number).
double vxfloatValue(const QString& s);
double vxfloatValue(const pf::Number* n);
// The leading integer of the text (after white space and an optional sign),
// 0 when there is none; held at the 64-bit limits when it is too large.
int64_t VXLeadingIntegerValue(const QString& s);

// Whether the offset would split a surrogate pair.
bool offsetBetweenSurrogates(const QString& s, uint64_t offset);
// The scalar starting at the offset and the units it takes (1 or 2); an
// unpaired surrogate comes back as itself. Throws std::out_of_range for an
// offset at or past the end.
unilong unilongAtOffsetLength(const QString& s, uint64_t offset, uint64_t* length);
unilong unilongAtOffset(const QString& s, uint64_t offset);

// The text with every CR LF and then every remaining LF turned into CR; the
// very same text when it holds no LF.
QString stringByConvertingNewlinesToTarsin(const QString& s);
