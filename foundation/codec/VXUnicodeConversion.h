#pragma once
// UTF-8 to UTF-16 decoding, scalars to surrogate pairs, and hexadecimal
// digits, shared by the XML reader and writer and by the value classes.
//
// Text in the system is a sequence of UTF-16 units (char16_t); a "unilong" is
// a Unicode scalar held in 32 bits.

#include <QString>

#include <cstddef>
#include <cstdint>

using unilong = uint32_t;

// Decodes the longest well-formed prefix of the bytes. Units are written to
// `out` only while they fit `capacity`, but every unit is counted, so calling
// with capacity 0 tells the size to allocate. Decoding stops silently at the
// first sequence it cannot decode; three-byte encodings of surrogate values
// are accepted and give those units (the XML reader relies on that to show
// lone surrogates instead of losing them).
uint64_t VXConvertFromUTF8ToUnicode(const uint8_t* bytes, uint64_t count, char16_t* out, uint64_t capacity);

// Decodes the one sequence at the start of the bytes by the rules of
// VXConvertFromUTF8ToUnicode: answers the bytes it takes and stores the
// scalar, or answers 0 when the sequence cannot be decoded.
int VXDecodeUTF8SequenceLeniently(const uint8_t* bytes, uint64_t count, unilong* scalar);

// Writes one unit (the scalar, or U+FFFD above U+10FFFF) and answers false,
// or a surrogate pair for U+10000..U+10FFFF and answers true.
bool VXConvertUnicodeScalarToSurrogatePair(unilong scalar, char16_t out[2]);

// Two upper-case hexadecimal digits.
QString byteToHex(uint8_t byte);
// 0-9 for '0'-'9', 10-15 for 'a'-'f', the character's code minus 55 for
// anything else (so 'A'-'F' give 10-15 and other characters give garbage).
int hexToInt(char16_t c);
// The nibble of a hex digit of either case, without any check.
int hex_char_to_nibble_value(int c);
// The value of 1 to 8 hexadecimal digits; 0 for an empty or longer string.
unilong hexStringToUnilong(const QString& s);
// Four upper-case digits below 0x10000, eight otherwise.
QString unilongToHexString(unilong scalar);

// Strict decoding as readers of outside text need it: answers false (and
// leaves `out` unspecified) when the bytes are not well-formed UTF-8 —
// overlong forms, surrogates, values above U+10FFFF, stray or missing
// continuation bytes. NUL bytes are ordinary characters.
bool VXDecodeUTF8Strictly(const char* bytes, size_t count, QString& out);
// The same, appending to `out`. Its storage is reused when no other string
// shares it and it has room, so a buffer kept from call to call stops
// allocating once it has grown.
bool VXAppendUTF8Strictly(const char* bytes, size_t count, QString& out);
// The same in place of what `out` held, in its storage where that is free.
bool VXDecodeUTF8StrictlyReusing(const char* bytes, size_t count, QString& out);
