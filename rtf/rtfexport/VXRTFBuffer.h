#pragma once
// The growable byte buffer every piece of RTF we write is assembled in:
// groups, control words with and without a number, text characters
// (escaped, mapped to control words, encoded into the output's 8-bit
// encoding, or written as a Unicode word with one fallback byte) and picture
// data. It inserts the space that ends a control word only where the next
// bytes would otherwise be read as part of the word.

#include "pf/Object.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

class VXRTFBuffer : public pf::Object {
public:
    // `encoding` is our encoding number of the 8-bit text (Mac Roman: 1).
    static pf::Ref<VXRTFBuffer> initWithEncoding(int32_t encoding);

    void appendLength(const char* bytes, size_t length);
    void appendString(const char* bytes);
    void openGroup() { appendLength("{", 1); }
    void closeGroup() { appendLength("}", 1); }

    // A backslash and the word (given without its backslash).
    void writeTag(const char* word);
    // The word with a decimal number. Readers take numbers as signed 32-bit,
    // so the whole value is written; wider values are clamped to that range
    // rather than wrapped into some other number.
    void writeTagParameter(const char* word, int64_t value);
    void writeTagLongParameter(const char* word, int32_t value) { writeTagParameter(word, value); }

    void writeRTFBuffer(const VXRTFBuffer* other);
    void writeUnicodeCharacter(char16_t unit);
    void writeUnicodeString(const QString& text);
    // A line feed between words, which readers ignore.
    void insertNonTextLinebreak() { appendLength("\n", 1); }
    void writeHexData(const QByteArray& data);
    void writeBinData(const QByteArray& data);

    // A copy of the bytes; empty when nothing was written (the buffer has no
    // separate "none").
    QByteArray getNSData() const { return bytes_; }
    uint64_t logicalLength() const { return uint64_t(bytes_.size()); }
    bool lastWasTag() const { return lastWasTag_; }
    int32_t encoding() const { return encoding_; }

    const char* className() const override { return "VXRTFBuffer"; }

    explicit VXRTFBuffer(int32_t encoding);

private:
    void grow(size_t more);

    QByteArray bytes_;
    bool lastWasTag_ = false;
    int32_t encoding_ = 1;
};

// A length in points as twips (× 20, truncated), clamped to what readers hold.
int64_t VXRTFTwips(double points);
// A double truncated toward zero and clamped to signed 32 bits (NaN: 0).
int64_t VXRTFTruncated(double value);
