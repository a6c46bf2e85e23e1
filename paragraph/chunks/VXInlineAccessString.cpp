/*
 * Serves reads by index through one window of at most 64 units. A read checks whether the window
 * holds its index and, if not, has it refilled from that index on, out of either the main text or
 * a single inline range. While there are no inline ranges, reads go straight to the main text and
 * leave the window alone. Reading can move the window, so the reading methods are not const and
 * change shared state.
 */
#include "paragraph/chunks/VXInlineAccessString.h"

#include "foundation/logging/VXLog.h"

#include <algorithm>

pf::Ref<VXInlineAccessString> VXInlineAccessString::initWithMainString(const QString& mainString)
{
    return pf::make<VXInlineAccessString>(mainString);
}

pf::Ref<VXInlineAccessString> VXInlineAccessString::initWithMainText(const pf::AttributedString* mainText)
{
    return pf::make<VXInlineAccessString>(mainText);
}

void VXInlineAccessString::copyMainUnits(char16_t* to, uint64_t index, uint64_t count) const
{
    static_assert(sizeof(QChar) == sizeof(char16_t));
    // Reached with 0 when a requested range lies wholly past the end; its location must then not
    // be used to index the text.
    if (count == 0)
        return;
    if (mainText_) {
        mainText_->getCharactersRange(reinterpret_cast<QChar*>(to), pf::makeRange(index, count));
        return;
    }
    const char16_t* units = reinterpret_cast<const char16_t*>(mainString_.utf16());
    std::copy(units + index, units + index + count, to);
}

void VXInlineAccessString::clear()
{
    ranges_.clear();
    bufferOffset_ = 0;
    bufferSize_ = 0;
}

void VXInlineAccessString::addInlineWithRangeString(pf::Range range, const QString& string)
{
    const uint64_t previousEnd = ranges_.empty() ? 0 : ranges_.back().location + ranges_.back().length;
    // A range may begin exactly where the previous one ends. The length is compared before it is
    // subtracted, as the unsigned difference would otherwise wrap and let an oversized range
    // through.
    if (range.location < previousEnd || range.length > length() || range.location > length() - range.length) {
        VXLog_imp(1, "VXInlineAccessString: inline range %@ out of order or beyond the text of length %llu ignored",
                  pf::stringFromRange(range), (unsigned long long)length());
        return;
    }
    // Grow as a record array would: at least double, at least four more.
    if (ranges_.size() == ranges_.capacity())
        ranges_.reserve(std::max(ranges_.capacity() * 2, ranges_.capacity() + 4));
    ranges_.push_back({range.location, range.length, string, uint64_t(string.size())});
    // The window may still hold placeholder characters of the new range, so it is emptied to force
    // a refill.
    bufferSize_ = 0;
}

void VXInlineAccessString::fillFromMainString(uint64_t index, uint64_t count)
{
    copyMainUnits(buffer_, index, count);
    bufferOffset_ = index;
    bufferSize_ = count;
}

void VXInlineAccessString::fillFromInline(const InlineRange& range, uint64_t index)
{
    // With range {10, 5} and the string "ab", a fill at 10 gives a, b and three U+0000; a string
    // of eight units gives only its first five.
    const uint64_t count = std::min(kBufferCapacity, range.location + range.length - index);
    const char16_t* units = reinterpret_cast<const char16_t*>(range.string.utf16());
    for (uint64_t k = 0; k < count; ++k) {
        const uint64_t inInline = index - range.location + k;
        buffer_[k] = inInline < range.stringLength ? units[inInline] : u'\0';
    }
    bufferOffset_ = index;
    bufferSize_ = count;
}

void VXInlineAccessString::ensureBufferAt(uint64_t index)
{
    if (index >= length()) {
        bufferSize_ = 0;
        return;
    }
    // Relies on the ranges being in increasing order: the first one that starts past the index
    // bounds the piece of main text before it. With a range at 20, a fill at 5 takes 15 units.
    for (const InlineRange& range : ranges_) {
        if (range.location > index) {
            fillFromMainString(index, std::min(kBufferCapacity, range.location - index));
            return;
        }
        if (index < range.location + range.length) {
            fillFromInline(range, index);
            return;
        }
    }
    // The index lies after every inline range, so only the window size and the text's end limit
    // the fill.
    fillFromMainString(index, std::min(kBufferCapacity, length() - index));
}

char16_t VXInlineAccessString::characterAtIndex(uint64_t index)
{
    if (index >= length()) {
        VXLog_imp(1, "VXInlineAccessString characterAtIndex: index %llu beyond the length %llu", (unsigned long long)index,
                  (unsigned long long)length());
        return u'\0';
    }
    if (ranges_.empty())
        return mainText_ ? mainText_->characterAtIndex(index).unicode() : char16_t(mainString_.at(qsizetype(index)).unicode());
    if (!bufferHolds(index))
        ensureBufferAt(index);
    return buffer_[index - bufferOffset_];
}

void VXInlineAccessString::getCharactersRange(char16_t* buffer, pf::Range range)
{
    uint64_t count = range.length;
    if (range.location > length() || range.length > length() - range.location) {
        VXLog_imp(1, "VXInlineAccessString getCharacters: range %@ beyond the length %llu", pf::stringFromRange(range),
                  (unsigned long long)length());
        // For a length of 10 and the range {8, 5}, two units are read and the last three are set
        // to U+0000.
        count = range.location >= length() ? 0 : length() - range.location;
        std::fill(buffer + count, buffer + range.length, u'\0');
    }
    if (ranges_.empty()) {
        copyMainUnits(buffer, range.location, count);
        return;
    }
    uint64_t done = 0;
    while (done < count) {
        const uint64_t index = range.location + done;
        if (!bufferHolds(index))
            ensureBufferAt(index);
        // At least one unit, because the index is below the length and a refill there is never
        // empty; so the loop ends.
        const uint64_t piece = std::min(count - done, bufferOffset_ + bufferSize_ - index);
        std::copy(buffer_ + (index - bufferOffset_), buffer_ + (index - bufferOffset_) + piece, buffer + done);
        done += piece;
    }
}
