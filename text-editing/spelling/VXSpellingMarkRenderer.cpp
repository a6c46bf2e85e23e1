/*
 * Walks a range of text line by line and gives each line strike its marks, or removes them.
 * renderMarks finds the misspelled ranges one after another and hands them to markRange, which
 * splits them at line ends; takeLineAt supplies the line for a position and is shared with the
 * removal. The current frame, line, corrections and mark array carry over between calls, so
 * positions have to come in ascending order.
 */
#include "text-editing/spelling/VXSpellingMarkRenderer.h"

#include "text-editing/accessors/VXLineCoordinateOrigin.h"

#include "strikes/base/VXStrikeContainer.h"
#include "strikes/lines/VXSpellingMarkArray.h"
#include "strikes/lines/VXLineStrike.h"

#include "structure-operations/spelling/VXSpellingMarks.h"

#include <algorithm>

VXSpellingMarkRenderer::VXSpellingMarkRenderer(VXTextFrameAccessorProvider* provider, const pf::AttributedString* text,
                                               pf::Range range)
    : text_(text), range_(range), provider_(provider)
{
}

void VXSpellingMarkRenderer::setCurrFrameAccessor(pf::Ref<VXTextFrameAccessorImp> accessor)
{
    currFrameAccessor_ = std::move(accessor);
    currFrameAccessorRange_ = currFrameAccessor_ ? currFrameAccessor_->logicalRange() : pf::makeRange(pf::NotFound, 0);
}

void VXSpellingMarkRenderer::reset()
{
    setCurrFrameAccessor(nullptr);
    currLineStrike_ = nullptr;
    currLineMarks_ = nullptr;
}

void VXSpellingMarkRenderer::layOutCurrentMarks()
{
    if (currLineMarks_ && currLineStrike_)
        currLineMarks_->layout(currLineStrike_);
}

bool VXSpellingMarkRenderer::takeLineAt(uint64_t position)
{
    if (!provider_)
        return false;
    // A frame is looked up again only when the position reaches its end; a position before its
    // start would still use the old frame.
    if (!currFrameAccessor_ || currFrameAccessorRange_.location == pf::NotFound ||
        position >= pf::maxRange(currFrameAccessorRange_))
        setCurrFrameAccessor(provider_->textFrameAccessorAtOffset(position));
    VXStrikeContainer* container = currFrameAccessor_ ? currFrameAccessor_->strikeContainer() : nullptr;
    if (!container)
        return false;
    // The finished line's marks are laid out while currLineStrike_ still points to that line;
    // after the lookup below they would be laid out against the wrong one.
    layOutCurrentMarks();
    currLineMarks_ = nullptr;
    const int64_t origin = VXLineCoordinateOrigin(container);
    offsetCorrection_ = lengthCorrection_ = 0;
    currLineStrike_ = container->lineStrikeAtOffsetOffsetCorrectionLengthCorrection(
        uint64_t(std::max<int64_t>(0, int64_t(position) - origin)), &offsetCorrection_, &lengthCorrection_);
    if (!currLineStrike_)
        return false;
    // The laid-out text may start with characters the part lacks (a note's
    // number): past the part's first line they are taken off the start, on
    // it they shift the marks.
    int64_t start = int64_t(currLineStrike_->logicalOffset()) + origin;
    // For example, with origin 100, a line at 40 of length 30 and corrections 2 and -2, the range
    // becomes 138 to 166 and a word at 150 to 155 is marked 12 to 17. On the first line start
    // stays 0 and the correction of 2 is kept, so a word at 4 to 9 is marked 6 to 11.
    if (start != 0) {
        start -= offsetCorrection_;
        offsetCorrection_ = 0;
    }
    const int64_t length = int64_t(currLineStrike_->logicalLength()) + lengthCorrection_;
    currLineStrikeRange_ = pf::makeRange(uint64_t(std::max<int64_t>(0, start)), uint64_t(std::max<int64_t>(0, length)));
    return true;
}

void VXSpellingMarkRenderer::markRange(pf::Range range)
{
    const uint64_t end = pf::maxRange(range);
    uint64_t position = range.location;
    while (position < end) {
        if (!currLineStrike_ || position >= pf::maxRange(currLineStrikeRange_)) {
            if (!takeLineAt(position))
                return;
            if (currLineStrikeRange_.length == 0 || position >= pf::maxRange(currLineStrikeRange_))
                return;   // a line that does not hold the position: the layout is not the text's
        }
        // The first word on a line replaces the line's old array; later words find the array
        // current and add to it.
        if (!currLineMarks_) {
            currLineMarks_ = VXSpellingMarkArray::init();
            currLineStrike_->setSpellingMarks(currLineMarks_);
        }
        const uint64_t lineEnd = pf::maxRange(currLineStrikeRange_);
        const double shift = double(offsetCorrection_) - double(currLineStrikeRange_.location);
        const uint64_t from = std::max(position, currLineStrikeRange_.location), to = std::min(end, lineEnd);
        currLineMarks_->addMarkWithStartOffsetEndOffset(double(from) + shift, double(to) + shift);
        position = to;
    }
    layOutCurrentMarks();
}

void VXSpellingMarkRenderer::renderMarks()
{
    reset();
    if (!text_)
        return;
    const uint64_t end = std::min<uint64_t>(pf::maxRange(range_), text_->length());
    for (uint64_t position = range_.location; position < end;) {
        const pf::Range misspelled = getNextMispelledRangeInRange(text_, pf::makeRange(position, end - position));
        if (misspelled.location == pf::NotFound || misspelled.length == 0)
            return;
        markRange(misspelled);
        position = pf::maxRange(misspelled);
    }
}

void VXSpellingMarkRenderer::removeRenderingAndInvalidate()
{
    reset();
    const uint64_t end = pf::maxRange(range_);
    for (uint64_t position = range_.location; position < end;) {
        if (!takeLineAt(position))
            return;
        currLineStrike_->removeSpellingMarks();
        const uint64_t lineEnd = pf::maxRange(currLineStrikeRange_);
        // Without a step forward the loop would take the same line forever.
        if (lineEnd <= position)
            return;
        position = lineEnd;
    }
    currLineStrike_ = nullptr;
}
