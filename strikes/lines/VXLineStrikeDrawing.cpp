// Drawing of a line: the story-point frame, the note divider, spelling
// marks and list symbol, then the glyph runs; and the rectangles a redraw
// of the line must cover.

#include "strikes/lines/VXLineStrike.h"

#include "paragraph/drawing/VXRenderingColors.h"
#include "strikes/lines/VXAutotitleStrikeContainer.h"
#include "strikes/lines/VXCitationStrikeContainer.h"
#include "strikes/lines/VXReferenceStrikeContainer.h"
#include "strikes/glyphers/VXBookmarkRendering.h"
#include "strikes/glyphruns/VXCGStrike.h"
#include "strikes/lines/VXLineNumberRendering.h"
#include "strikes/lines/VXStoryPointStrikeContainer.h"
#include "strikes/features/VXGhostInlineIndicator.h"

#include "document/maps/VXCitationMap.h"
#include "document/maps/VXStoryPointMap.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "foundation/logging/VXLog.h"

#include <algorithm>

namespace {

// The delegate's print option for links to the document's own destinations.
constexpr uint32_t kPrintLinksToDestinations = 0x2;

} // namespace

pf::Rect VXLineStrike::calcRefreshRectWithOrigin(pf::Point o) const
{
    // Glyphs and decoration lines may reach beyond the line's own box:
    // shifted runs, underlines below the descent, overhanging italics.
    const double bottom = baseline_ < maxBelowBaseline() ? o.y + baseline_ - maxBelowBaseline() : o.y;
    const double top = o.y + std::max(lineHeight(), baseline_ + maxAboveBaseline());
    return {{o.x - 10, bottom}, {advance().width + 20, top - bottom}};
}

pf::Rect VXLineStrike::refreshRectForRange(pf::Range range) const
{
    return rangeRelevantToStrike(range, true) ? refreshingBounds() : pf::ZeroRect;
}

void VXLineStrike::drawStoryPointFrame(pf::GraphicsContext* context, uint32_t renderOptions) const
{
    const double width = advance().width;
    const double height = lineHeight();
    VXFColorSetFillIn(context, VXFColor_StoryPointBackgroundColor(renderOptions));
    context->fillRect({{6, 2}, {width - 12, height - 4}});
    // The story-point container that would give the marker's colour is the
    // first run; a line without one gets the plain side bars.
    VXLog_imp(1, "%s first strike is not story point strike container as expected",
              "-[VXLineStrike drawStrikeInContext:inRect:renderOptions:renderingDelegate:]");
    const double bar = 1;
    VXFColorSetFillIn(context, VXFColor_StoryPointSideLineColor(renderOptions));
    context->fillRect({{0, 0}, {bar, height}});
    context->fillRect({{width - bar, 0}, {bar, height}});
}

void VXLineStrike::drawStrike(pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions,
                              VXRenderingDelegate* delegate)
{
    if (!context)
        VXLog_imp(1, "VXLineStrike: drawing without a context");
    if (!context || !pf::rectIntersectsRect(refreshingBounds(), rect)) {
        flags_ &= ~uint8_t(FlagSpellingMarksChanged);
        return;
    }
    context->saveGState();
    context->translate(origin().x, origin().y);
    if (isStoryPointLine())
        drawStoryPointFrame(context, renderOptions);
    if (renderOptions & VXRenderOptionStrikeMarkup) {
        const double height = lineHeight();
        if (VXDivider* divider = this->divider())
            divider->drawInContext(context, {0, height - divider->height()}, renderOptions,
                                   delegate ? delegate->documentViewOptions() : 0);
        if (spellingMarks() && (renderOptions & VXRenderOptionOnScreen))
            spellingMarks()->drawMarksInContext(context, {0, baseline_ - lineDescent_ / 2},
                                                2.0 / 3.0 * lineAscent_ + lineDescent_ / 2);
        if (auto* symbol = dynamic_cast<VXLineListSymbolDrawing*>(listSymbol()))
            symbol->drawInContext(context, renderOptions, {{0, 0}, advance()}, baseline_);
    }
    const pf::Rect local = pf::offsetRect(rect, -origin().x, -origin().y);
    // The words of a line are joined only within it.
    context->endTextLine();
    for (const pf::Ref<VXStrike>& child : children())
        child->drawStrike(context, local, renderOptions, delegate);
    context->endTextLine();
    context->restoreGState();
    flags_ &= ~uint8_t(FlagSpellingMarksChanged);
}

void VXLineStrike::drawStrikeBackground(pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions,
                                        VXRenderingDelegate* delegate)
{
    // The runs' backgrounds stand inside the line's bounds, as its glyphs do.
    if (context && pf::rectIntersectsRect(refreshingBounds(), rect))
        VXContainerStrike::drawStrikeBackground(context, rect, renderOptions, delegate);
}

void VXLineStrike::setupPDFAnchorsAndLinks(pf::GraphicsContext* context, pf::Point translation,
                                           VXRenderingDelegate* delegate)
{
    if (!(lineFlags_ & VXLineFlagsPDFAnchors))
        return;
    VXContainerStrike::setupPDFAnchorsAndLinks(context, translation, delegate);
    // A line that stands for a place elsewhere (a contents entry) links to it as a whole.
    if (!context || !delegate || !(delegate->documentPrintOptions() & kPrintLinksToDestinations))
        return;
    const QString destination = firstPDFDestination();
    if (!destination.isEmpty())
        context->setPDFDestinationLink(destination, {{translation.x + bounds().origin.x, translation.y + bounds().origin.y}, bounds().size});
}

void VXLineStrike::renderLineNumbersWithAttributes(const VXLineNumberingAttributes* attributes,
                                                   pf::MutableArray* renderings, pf::Point translation)
{
    if (!renderings || lineNumber() == VXLineStrikeNoLineNumber)
        return;
    if (auto number = VXLineNumberRendering::initWithLineNumberAttributesVerticalPosition(
            lineNumber(), attributes, translation.y + origin().y + baseline_))
        renderings->addObject(number);
}

void VXLineStrike::renderGhostInlineIndicators(pf::Point translation, const pf::Ref<VXDocumentPart>& basePart,
                                               uint64_t offset, int64_t offsetCorrection,
                                               pf::Ref<pf::MutableArray>& indicators)
{
    if (!(lineFlags_ & VXLineFlagsGhostInlines))
        return;
    int64_t start = int64_t(offset + logicalOffset());
    int64_t length = int64_t(logicalLength());
    // The characters the box's owner hides come off the start, or off the
    // length of the line that holds them.
    if (offsetCorrection > 0) {
        if (start != 0)
            start -= offsetCorrection;
        else
            length -= offsetCorrection;
    }
    const pf::Range range = pf::makeRange(uint64_t(std::max<int64_t>(start, 0)), uint64_t(std::max<int64_t>(length, 0)));
    const double centreY = translation.y + origin().y + baseline_ + lineAscentWithoutLeading_ / 3;
    const pf::Rect frame{{translation.x - 2.5, centreY - 2.5}, {5, 5}};
    if (!indicators)
        indicators = pf::MutableArray::create();
    indicators->addObject(VXGhostInlineIndicator::initWithFrameDocumentTextRange(
        frame, VXDocumentTextRange::documentTextRangeWithDocumentPartRange(basePart, VXTextLocationRangeMakeFromNSRange(range))));
}

void VXLineStrike::performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(
    VXXRefMap* xrefMap, VXCitationMap* citationMap, VXStoryPointMap* storyPointMap, uint64_t logicalOffset,
    int64_t offsetTranslation)
{
    if (!(lineFlags_ & VXLineFlagsMapTargets))
        return;
    // Every target, reference, citation and story point the line holds is
    // recorded here, at its offset.
    uint64_t running = logicalOffset;
    for (const pf::Ref<VXStrike>& child : children()) {
        const uint64_t position = uint64_t(int64_t(running) + offsetTranslation);
        running += child->logicalLength();
        auto* run = dynamic_cast<VXCGStrike*>(child.get());
        VXGlypher* glypher = run ? run->glypher() : nullptr;
        if (!glypher)
            continue;
        if (auto* bookmark = dynamic_cast<VXBookmarkRendering*>(glypher)) {
            if (xrefMap)
                xrefMap->kambeaBookmarkAtOffset(bookmark, position);
        } else if (auto* autotitle = dynamic_cast<VXAutotitleStrikeContainer*>(glypher)) {
            if (xrefMap && !autotitle->xRefTargetID().isEmpty())
                xrefMap->kambeaAutotitleAtOffset(autotitle, position);
        } else if (auto* target = dynamic_cast<VXXRefTargetRendering*>(glypher)) {
            if (xrefMap && !target->xRefTargetID().isEmpty())
                xrefMap->kambeaInlineAtOffset(glypher, position);
        } else if (auto* reference = dynamic_cast<VXReferenceStrikeContainer*>(glypher)) {
            if (xrefMap && reference->isFirstChunk() && reference->reference())
                xrefMap->kambeaReferenceRenderingAtOffset(reference, position);
        } else if (auto* citation = dynamic_cast<VXCitationStrikeContainer*>(glypher)) {
            if (citationMap && citation->isFirstChunk())
                citationMap->addCitationAtOffset(citation->citation(), position);
        } else if (auto* storyPoint = dynamic_cast<VXStoryPointStrikeContainer*>(glypher)) {
            // A story point split over lines is met once, at its first piece.
            if (storyPointMap && storyPoint->storyPoint() && storyPoint->offsetInModel() == 0)
                storyPointMap->addStoryPointMarkerAtOffset(storyPoint->storyPoint(), storyPoint->marker(), position);
        }
    }
}
