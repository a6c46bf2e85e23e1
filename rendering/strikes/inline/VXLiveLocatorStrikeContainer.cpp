/*
 * Makes a text segment for a live locator and marks its line as a named destination of the PDF it
 * is drawn into. Creation only passes the glyphs and the locator on to the constructor;
 * setupPDFAnchorsAndLinks later takes the name from firstPDFDestination and the area from
 * strike().
 */
#include "rendering/strikes/inline/VXLiveLocatorStrikeContainer.h"

#include "typesetting/glyphs/VXRenderingDelegate.h"

namespace {

// Print option: destinations and links are left out of the output.
constexpr uint32_t kPrintWithoutDestinations = 0x2;

} // namespace

pf::Ref<VXLiveLocatorStrikeContainer> VXLiveLocatorStrikeContainer::
    initWithGlyphArrayNoCopyOffsetInModelParagraphLevelLiveLocator(VXGlyphGenerator* glyphs, uint64_t offsetInModel,
                                                                   int16_t paragraphLevel,
                                                                   VXLiveLocator* liveLocator)
{
    return pf::make<VXLiveLocatorStrikeContainer>(glyphs, offsetInModel, paragraphLevel, liveLocator);
}

VXLiveLocatorStrikeContainer::VXLiveLocatorStrikeContainer(VXGlyphGenerator* glyphs, uint64_t offsetInModel,
                                                           int16_t paragraphLevel, VXLiveLocator* liveLocator)
    : VXInlineTextSegmentGlypher(glyphs, paragraphLevel, offsetInModel), liveLocator_(liveLocator)
{
}

QString VXLiveLocatorStrikeContainer::firstPDFDestination()
{
    return liveLocator_ ? liveLocator_->targetIdentifier() : QString();
}

void VXLiveLocatorStrikeContainer::setupPDFAnchorsAndLinks(pf::GraphicsContext* context, double scale,
                                                           pf::Point translation, VXRenderingDelegate* delegate)
{
    (void)scale;
    // A null delegate counts as having no print options, so the destination is still set.
    if (!context || (delegate && (delegate->documentPrintOptions() & kPrintWithoutDestinations)))
        return;
    const QString target = firstPDFDestination();
    if (target.isEmpty())
        return;
    // The destination covers the segment's line, whose baseline is at the translation.
    VXLineStrike* line = strike();
    if (!line)
        return;
    // The rectangle starts below the baseline: with a translation at y 100 and a line baseline of
    // 4, its bottom is at 96, and its size is the line's advance.
    context->setPDFDestination(target, {{translation.x, translation.y - line->baseline()}, line->advance()});
}
