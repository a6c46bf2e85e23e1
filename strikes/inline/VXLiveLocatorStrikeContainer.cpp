/*
 * Links the line of a live locator's text to the locator's target when a PDF's links are set up.
 * The factory and constructor pass the glyph array to the text segment base and keep a reference
 * to the locator. firstPDFDestination() reads the target's name from that reference at each call,
 * and setupPDFAnchorsAndLinks() turns a non-empty name into a link over the line.
 */
#include "strikes/inline/VXLiveLocatorStrikeContainer.h"

#include "typesetting/glyphs/VXRenderingDelegate.h"

namespace {

// Print option: the whole line links to the target, so the segment adds no link of its own.
constexpr uint32_t kPrintLinksWholeLines = 0x2;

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
    // Without a locator the name is empty, which setupPDFAnchorsAndLinks() takes as nothing to
    // link.
    return liveLocator_ ? liveLocator_->targetIdentifier() : QString();
}

void VXLiveLocatorStrikeContainer::setupPDFAnchorsAndLinks(pf::GraphicsContext* context, double scale,
                                                           pf::Point translation, VXRenderingDelegate* delegate)
{
    (void)scale;
    // Without a delegate there are no print options to consult, so the segment still sets its own
    // link.
    if (!context || (delegate && (delegate->documentPrintOptions() & kPrintLinksWholeLines)))
        return;
    const QString target = firstPDFDestination();
    if (target.isEmpty())
        return;
    // The segment's line, whose baseline is at the translation, opens the target.
    VXLineStrike* line = strike();
    if (!line)
        return;
    // The rectangle starts at the line's top: with the translation at y 100 and a baseline of 9 it
    // begins at y 91.
    context->setPDFDestinationLink(target, {{translation.x, translation.y - line->baseline()}, line->advance()});
}
