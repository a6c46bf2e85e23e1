#pragma once
// The formatted text of a citation in a line: on screen it shows whether
// the citation is final or still temporary, and marks one not yet verified.

#include "strikes/lines/VXInlineStrikeContainer.h"

#include "structures/citations/VXExternalCitation.h"

class VXCitationStrikeContainer : public VXInlineStrikeContainer {
public:
    static pf::Ref<VXCitationStrikeContainer> initWithGlyphArrayNoCopy(VXGlyphGenerator* glyphs,
                                                                       uint64_t offsetInModel, int16_t paragraphLevel,
                                                                       bool isFirstChunk,
                                                                       pf::Ref<VXExternalCitation> citation);
    bool isFirstChunk() const { return isFirstChunk_; }
    VXExternalCitation* citation() const { return citation_.get(); }

    uint64_t containerLogicalOffset() override { return lineStartOffset(); }
    uint64_t containerLogicalLength() override { return strike() ? strike()->logicalLength() : 0; }

    void drawGlyphs(const VXGlyphDrawing& drawing) override;
    // The owner's zones over the text.
    void addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation, double scale,
                             VXRenderingDelegate* delegate) override;

    const char* className() const override { return "VXCitationStrikeContainer"; }

    VXCitationStrikeContainer(VXGlyphGenerator* glyphs, uint64_t offsetInModel, int16_t paragraphLevel);

private:
    bool isFirstChunk_ = false;
    pf::Ref<VXExternalCitation> citation_;
};
