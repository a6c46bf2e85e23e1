/*
 * Scans text for code points that must not be stored and rebuilds it only from the first
 * suspicious unit on, so ordinary text costs one pass and no copy.
 */
#include "foundation/strings/VXNoncharacters.h"

#include "foundation/logging/VXLog.h"

namespace {

// A quick test on single units: it also stops at surrogates of valid pairs, which the rebuilding
// loop then judges as whole scalars.
bool mayBeBad(char16_t unit) { return unit >= 0xD800 && (unit <= 0xDFFF || (unit >= 0xFDD0 && unit <= 0xFDEF) || unit >= 0xFFFE); }

} // namespace

qsizetype VXReplaceNoncharacters(QString& text)
{
    qsizetype first = 0;
    while (first < text.size() && !mayBeBad(text.at(first).unicode()))
        ++first;
    if (first == text.size())
        return 0;
    // Rebuilt from the first unit that may be bad, a pair at a time.
    QString mended = text.left(first);
    mended.reserve(text.size());
    qsizetype replaced = 0;
    for (qsizetype at = first; at < text.size(); ++at) {
        const char16_t unit = text.at(at).unicode();
        char32_t scalar = unit;
        qsizetype length = 1;
        if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && QChar::isLowSurrogate(text.at(at + 1).unicode())) {
            scalar = QChar::surrogateToUcs4(unit, text.at(at + 1).unicode());
            length = 2;
        }
        // A pair can itself be a noncharacter: D83F DFFE is U+1FFFE, and its two units become one
        // U+FFFD.
        if ((length == 1 && QChar::isSurrogate(unit)) || VXIsNoncharacter(scalar)) {
            mended.append(QChar(QChar::ReplacementCharacter));
            ++replaced;
        } else {
            mended.append(text.constData() + at, length);
        }
        // The loop adds one itself, so only a pair needs the extra step over its low half.
        at += length - 1;
    }
    if (replaced)
        text = std::move(mended);
    return replaced;
}

QString VXTextWithoutNoncharacters(QString text, const char* reader)
{
    if (const qsizetype replaced = VXReplaceNoncharacters(text))
        VXLog_imp(1, "%s import: %lld noncharacters or unpaired surrogates replaced with U+FFFD", reader,
                  static_cast<long long>(replaced));
    return text;
}
