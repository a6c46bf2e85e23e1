#pragma once
// Plain text as it is collected before encoding: UTF-16 units, each with
// whether it was written inside right-to-left text. The old Macintosh
// Hebrew and Arabic character sets need that to resolve embedding levels and
// to choose their right-to-left codes for neutral characters.

#include "pf/Object.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Paragraph break types: the units written and the names the user default
// "plain-text-default-paragraph-break" uses.
enum VXPlainTextParagraphBreak : int32_t {
    VXPlainTextBreakLineSeparator = 0,   // "ls", U+2028
    VXPlainTextBreakCR = 1,              // "cr"
    VXPlainTextBreakLF = 2,              // "lf"
    VXPlainTextBreakCRLF = 3,            // "crlf"
};

class VXPlainTextBuffer : public pf::Object {
public:
    static pf::Ref<VXPlainTextBuffer> create() { return pf::make<VXPlainTextBuffer>(); }

    void addUnicodeIsRTL(char16_t unit, bool isRTL);
    // Any type but the four appends nothing.
    void addParagraphBreakOfTypeIsRTL(int32_t type, bool isRTL);
    void addStringIsRTL(const QString& text, bool isRTL);

    QString getString() const;
    // Encoding numbers as the encodings menu gives them: 0 UTF-16 with a
    // byte-order mark in the machine's order, 20 UTF-8 without one, 4 and 16
    // the old Macintosh Hebrew and Arabic sets, 33 to 46 the East Asian
    // multi-byte sets, any other an 8-bit table (Mac Roman without one of its
    // own). The behaviour says what stands for a character the 8-bit set
    // lacks: 2 "?", 3 its bullet or "*", 4 a blank, other values nothing.
    QByteArray getDataForEncodingNoMappingBehaviour(int32_t encoding, int32_t behaviour) const;

    uint64_t logicalLength() const { return units_.size(); }

    const char* className() const override { return "VXPlainTextBuffer"; }

    VXPlainTextBuffer();

private:
    QByteArray macRightToLeftData(int32_t encoding, int32_t behaviour) const;

    std::vector<char16_t> units_;
    std::vector<uint8_t> directions_;
};
