#pragma once
// The text of a live locator (generated text that points at a place in the
// document, such as a page number in a table of contents) standing in a
// line; in a PDF its text links to the named destination its target sets.

#include "strikes/lines/VXInlineTextSegmentGlypher.h"

#include "structures/objects/VXInlineDate.h"

class VXLiveLocatorStrikeContainer : public VXInlineTextSegmentGlypher {
public:
    // Takes the glyph array over.
    static pf::Ref<VXLiveLocatorStrikeContainer> initWithGlyphArrayNoCopyOffsetInModelParagraphLevelLiveLocator(
        VXGlyphGenerator* glyphs, uint64_t offsetInModel, int16_t paragraphLevel, VXLiveLocator* liveLocator);

    VXLiveLocator* liveLocator() const { return liveLocator_.get(); }
    QString firstPDFDestination() override;
    // The translation is the baseline point of the segment.
    void setupPDFAnchorsAndLinks(pf::GraphicsContext* context, double scale, pf::Point translation,
                                 VXRenderingDelegate* delegate) override;

    const char* className() const override { return "VXLiveLocatorStrikeContainer"; }

    VXLiveLocatorStrikeContainer(VXGlyphGenerator* glyphs, uint64_t offsetInModel, int16_t paragraphLevel,
                                 VXLiveLocator* liveLocator);

private:
    pf::Ref<VXLiveLocator> liveLocator_;
};
