/*
 * Collects lines and keeps running sums of their heights and lengths, so that the chunk can be
 * sized without visiting each line again. The height is the larger of the lines' sum and the reach
 * of the wrapped objects below the position. Only the first line's height is altered after
 * collection, and that change goes through VXCalculateChunkParams so that sum, first height and
 * position stay in step. The lines are held twice, in lines_ as objects and in layoutLines_
 * through their layout interface, with equal indexes; lines_ stays null until the first line
 * arrives.
 */
#include "paragraph/chunks/VXLineChunkImp.h"

#include "structures/crossrefs/VXXRefMap.h"
#include "paragraph/chunks/VXChunkHeight.h"
#include "paragraph/chunks/VXWrapableInlineElement.h"

#include "foundation/containers/VXExceptionNames.h"
#include "foundation/logging/VXLog.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <algorithm>

VXLineChunkImp::VXLineChunkImp(double position, pf::Ref<pf::Array> inlines, double inlinesBottom,
                               VXLineOffset nominalLineOffset)
    : nominalLineOffset_(nominalLineOffset), inlines_(std::move(inlines)), position_(position), inlinesBottom_(inlinesBottom)
{
}

pf::Ref<VXLineChunkImp> VXLineChunkImp::initWithPositionInlinesInlinesBottomNominalLineOffset(double position,
                                                                                            const pf::Array* inlines,
                                                                                            double inlinesBottom,
                                                                                            VXLineOffset nominalLineOffset)
{
    // Without inlines an empty array is stored, so the loops over inlines_ need no null check.
    pf::Ref<pf::Array> copied = inlines ? pf::Ref<pf::Array>(pf::as<pf::Array>(inlines->copy().get())) : pf::Array::create();
    return pf::make<VXLineChunkImp>(position, std::move(copied), inlinesBottom, nominalLineOffset);
}

pf::Ref<pf::Object> VXMakeLineChunkBesideInlines(double position, const pf::Array* inlines, double inlinesBottom,
                                                 VXLineOffset nominalLineOffset, const pf::Array* lines)
{
    pf::Ref<VXLineChunkImp> chunk = VXLineChunkImp::initWithPositionInlinesInlinesBottomNominalLineOffset(
        position, inlines, inlinesBottom, nominalLineOffset);
    // A null array of lines gives a chunk without lines, which the other methods accept.
    for (uint64_t i = 0; lines && i < lines->count(); ++i)
        chunk->addLine(lines->objectAtIndex(i));
    return pf::Ref<pf::Object>(chunk);
}

void VXLineChunkImp::addLine(pf::Object* line)
{
    // The cast also fails for a null line. Returning before anything is added keeps both line
    // arrays and the sums in agreement.
    auto* layoutLine = dynamic_cast<VXLayoutLine*>(line);
    if (!layoutLine) {
        VXLog_imp(1, "VXLineChunkImp addLine: %@ is not a layout line", line);
        return;
    }
    // Only the first line can mark the chunk as starting a paragraph; the content mask below
    // leaves that bit and the paragraph end bit out.
    if (!lines_) {
        lines_ = pf::MutableArray::create();
        if (layoutLine->layoutLineFlags() & VXLineFlagStartsParagraph)
            flags_ |= VXLineFlagStartsParagraph;
        firstLineHeight_ = layoutLine->lineHeight();
    }
    linesHeight_ += layoutLine->lineHeight();
    logicalLength_ += layoutLine->logicalLength();
    flags_ |= layoutLine->layoutLineFlags() & VXLineFlagContentMask;
    lines_->addObject(pf::Ref<pf::Object>(line));
    layoutLines_.push_back(layoutLine);
}

// The end of the paragraph is read from the last line itself, as addLine does not gather that bit
// into flags_.
bool VXLineChunkImp::lastChunkOfParagraph() const
{
    return !layoutLines_.empty() && (layoutLines_.back()->layoutLineFlags() & VXLineFlagEndsParagraph);
}

pf::Object* VXLineChunkImp::lastLineOfChunk() const
{
    return lines_ ? lines_->lastObject() : nullptr;
}

pf::Object* VXLineChunkImp::lineAtIndex(uint64_t index) const
{
    // This check also covers a chunk without lines, where lines_ is still null.
    if (index >= layoutLines_.size())
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("VXLineChunkImp lineAtIndex: index %1 beyond bounds %2")
                                .arg(index)
                                .arg(layoutLines_.size()));
    return lines_->objectAtIndex(size_t(index));
}

void VXLineChunkImp::addChunkLinesToArray(pf::MutableArray* array) const
{
    if (array && lines_)
        array->addObjectsFromArray(lines_.get());
}

double VXLineChunkImp::chunkHeight() const
{
    return VXResolveChunkHeight(position_, inlinesBottom_, linesHeight_);
}

double VXLineChunkImp::calcChunkHeightPreviousSpaceAfter(bool firstInColumn, double previousSpaceAfter)
{
    if (layoutLines_.empty())
        return chunkHeight();
    const double first = layoutLines_.front()->calcLineHeightPreviousSpaceAfterOldStyle(firstInColumn, previousSpaceAfter, false);
    return std::max(linesHeight_ - firstLineHeight_ + first, inlinesBottom_ - (position_ + firstLineHeight_ - first));
}

double VXLineChunkImp::calcAndSetChunkHeightDividerPreviousSpaceAfter(bool firstInColumn, pf::Object* divider,
                                                                      double previousSpaceAfter)
{
    if (layoutLines_.empty())
        return chunkHeight();
    const double first = layoutLines_.front()->calcAndSetLineHeightDividerPreviousSpaceAfterOldStyle(
        firstInColumn, divider, previousSpaceAfter, false);
    // The line has already stored its new height; the chunk must record the same value, or the
    // next change would subtract a stale first height from the sum.
    VXCalculateChunkParams(&linesHeight_, &firstLineHeight_, &position_, first);
    return chunkHeight();
}

void VXLineChunkImp::setChunkHeight(double height)
{
    if (layoutLines_.empty())
        return;
    const double first = height - (linesHeight_ - firstLineHeight_);
    layoutLines_.front()->setLineHeight(first);
    VXCalculateChunkParams(&linesHeight_, &firstLineHeight_, &position_, first);
}

double VXLineChunkImp::spaceAfter() const
{
    return layoutLines_.empty() ? 0 : layoutLines_.back()->spaceAfter();
}

// A chunk starting at 120 with 35 characters ends at (155, 0); if its last line is empty and has
// secondary offset 2, it ends at (155, 3). Without lines it ends where it starts.
VXLineOffset VXLineChunkImp::endLineOffset() const
{
    if (layoutLines_.empty())
        return nominalLineOffset_;
    const uint64_t end = nominalLineOffset_.logicalOffset + logicalLength_;
    const VXLayoutLine* last = layoutLines_.back();
    // A last line without characters is one of the lines that share its
    // logical offset; the next one is numbered after it.
    if (last->logicalLength() > 0)
        return VXMakeLineOffset(end, 0);
    return VXMakeLineOffset(end, last->secondaryOffset() + 1);
}

uint64_t VXLineChunkImp::logicalOffset() const
{
    return layoutLines_.empty() ? nominalLineOffset_.logicalOffset : layoutLines_.front()->lineOffset().logicalOffset;
}

// Each line starts where the one before it ends: lines of 20 and 15 characters numbered from 100
// get 100 and 120, and the answer is 35. The nominal offset moves too, since endLineOffset counts
// from it.
uint64_t VXLineChunkImp::setLogicalOffset(uint64_t logicalOffset)
{
    nominalLineOffset_.logicalOffset = logicalOffset;
    uint64_t running = logicalOffset;
    for (VXLayoutLine* line : layoutLines_)
        running += line->setLogicalOffset(running);
    return logicalLength_;
}

pf::Object* VXLineChunkImp::lineForLineOffset(VXLineOffset lineOffset) const
{
    for (size_t i = 0; i < layoutLines_.size(); ++i) {
        const VXLineOffset offset = layoutLines_[i]->lineOffset();
        if (offset == lineOffset)
            return lines_->objectAtIndex(i);
        // The lines' offsets must ascend for this early stop to be right; once one lies past the
        // wanted offset, no later line can match.
        if (offset > lineOffset)
            return nullptr;
    }
    return nullptr;
}

double VXLineChunkImp::renderChunkInlinesToArrayPosition(pf::MutableArray* array, double position)
{
    double bottom = 0;
    for (size_t i = 0; i < inlines_->count(); ++i) {
        auto* element = dynamic_cast<VXWrapableInlineElement*>(inlines_->objectAtIndex(i));
        if (!element)
            continue;
        const pf::Rect frame = element->flippedFrame();
        // Frames are in the coordinates of position_, so they are shifted to the requested top:
        // with position_ 100, an object at 130 rendered at 500 lands at 530.
        const double y = frame.origin.y - position_ + position;
        if (pf::Ref<pf::Object> rendering = element->newRenderingWithOrigin(pf::makePoint(frame.origin.x, y)); rendering && array)
            array->addObject(rendering);
        // An object counts towards the bottom even when it gives no rendering or there is no array
        // to add to.
        bottom = std::max(bottom, y + frame.size.height);
    }
    return bottom;
}

void VXLineChunkImp::performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(
    VXXRefMap* xrefMap, VXCitationMap* citationMap, VXStoryPointMap* storyPointMap, uint64_t logicalOffset,
    int64_t offsetTranslation)
{
    // Offsets are counted from the argument, not read from the lines, so the pass does not depend
    // on setLogicalOffset having been called with the same value.
    uint64_t running = logicalOffset;
    for (VXLayoutLine* line : layoutLines_) {
        line->performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(
            xrefMap, citationMap, storyPointMap, running, offsetTranslation);
        running += line->logicalLength();
    }
    // The lines have had their pass by now; what remains serves only cross-reference targets among
    // the wrapped objects, and those without an ID are skipped.
    if (!xrefMap)
        return;
    for (size_t i = 0; i < inlines_->count(); ++i) {
        auto* element = dynamic_cast<VXWrapableInlineElement*>(inlines_->objectAtIndex(i));
        VXXRefTargetRendering* target = element ? element->xrefTarget() : nullptr;
        if (!target || target->xRefTargetID().isEmpty())
            continue;
        // A negative translation wraps when made unsigned and the additions wrap it back: -5 with
        // line offset 20 and 3 within the line gives 18.
        const uint64_t offset = uint64_t(offsetTranslation) + element->lineOffset() + element->offsetInLine();
        xrefMap->kambeaWrappableInlineAtOffset(dynamic_cast<pf::Object*>(target), offset);
    }
}

void VXLineChunkImp::clearSpellingMarksRendering()
{
    for (VXLayoutLine* line : layoutLines_)
        line->clearSpellingMarksRendering();
}
