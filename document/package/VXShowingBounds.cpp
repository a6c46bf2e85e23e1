/*
 * Checks a text against the showing bounds, whole length first and then paragraph by paragraph,
 * and words the refusal from whichever bound is passed first.
 */
#include "document/package/VXShowingBounds.h"

QString VXTextLengthBeyondShowingBounds()
{
    return QStringLiteral("more than %1 characters").arg(VXShowingMaximumTextLength);
}

QString VXParagraphLengthBeyondShowingBounds()
{
    return QStringLiteral("a paragraph of more than %1 characters").arg(VXShowingMaximumParagraphLength);
}

QString VXTextBeyondShowingBounds(const QString& characters)
{
    if (uint64_t(characters.size()) > VXShowingMaximumTextLength)
        return VXTextLengthBeyondShowingBounds();
    qsizetype start = 0;
    while (start < characters.size()) {
        qsizetype end = characters.indexOf(QChar(u'\r'), start);
        if (end < 0)
            end = characters.size();
        // The bound itself is allowed: a paragraph of 2,000,000 characters passes and one of
        // 2,000,001 does not.
        if (uint64_t(end - start) > VXShowingMaximumParagraphLength)
            return VXParagraphLengthBeyondShowingBounds();
        // Steps over the return, which is not counted.
        start = end + 1;
    }
    return {};
}

QString VXTooLargeToOpenReason(const QString& clause)
{
    return QStringLiteral("The file is too large to open (%1).").arg(clause);
}
