/*
 * Picks the headings out of a style sheet that arrives piece by piece. A begin call opens an
 * entry, the outline level and name characters add to it, and the semicolon closes it through
 * finishStyle, which stores a level only for headings. Lookups then read levels_ alone.
 */
#include "rtf/rtfimport/VXRTFIStyleSheet.h"

#include <QRegularExpression>

void VXRTFIStyleSheet::beginParagraphStyle(int32_t number)
{
    inParagraphStyle_ = true;
    number_ = number;
    outlineLevel_ = -1;
    name_.clear();
}

void VXRTFIStyleSheet::beginOtherStyle()
{
    // Names of other styles are still gathered, but finishStyle ignores them.
    inParagraphStyle_ = false;
    name_.clear();
}

void VXRTFIStyleSheet::setOutlineLevel(int32_t level)
{
    if (inParagraphStyle_)
        outlineLevel_ = level;
}

void VXRTFIStyleSheet::addNameCharacter(QChar character)
{
    if (character == u';') {
        finishStyle();
        return;
    }
    if (name_.size() < 256)
        name_.append(character);
}

void VXRTFIStyleSheet::finishStyle()
{
    if (!inParagraphStyle_)
        return;
    inParagraphStyle_ = false;
    // A level from 0 to 8 wins over the name. Otherwise the name decides, so "Heading 3" gives 2;
    // with neither, the number is erased, which also undoes an earlier heading entry.
    int32_t level = outlineLevel_ >= 0 && outlineLevel_ <= 8 ? outlineLevel_ : -1;
    static const QRegularExpression heading(QStringLiteral("^heading ?([1-9])$"), QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch match = heading.match(name_.trimmed()); level < 0 && match.hasMatch())
        level = match.captured(1).toInt() - 1;
    // A later entry of the same number replaces an earlier one.
    if (level >= 0 && (levels_.size() < kMaximumStyles || levels_.count(number_)))
        levels_[number_] = level;
    else
        levels_.erase(number_);
}

int32_t VXRTFIStyleSheet::outlineLevelOfStyle(int32_t number) const
{
    const auto found = levels_.find(number);
    return found == levels_.end() ? -1 : found->second;
}
