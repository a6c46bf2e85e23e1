#pragma once
// The text of a cross-reference in a line. It keeps the reference and what
// the pass after a flow learnt of its place, so that the next flow can tell
// whether the reference's own page changed.

#include "strikes/lines/VXInlineStrikeContainer.h"

#include "paragraph/chunks/VXWrapableInlineElement.h"

#include "structures/objects/VXReference.h"

class VXReferenceStrikeContainer : public VXInlineStrikeContainer, public VXXRefReferenceRendering {
public:
    // Only the first chunk of a reference takes part in the pass.
    static pf::Ref<VXReferenceStrikeContainer> initWithGlyphArrayNoCopy(VXGlyphGenerator* glyphs,
                                                                        uint64_t offsetInModel, int16_t paragraphLevel,
                                                                        bool isFirstChunk,
                                                                        pf::Ref<VXReference> reference);
    bool isFirstChunk() const { return isFirstChunk_; }
    VXReference* reference() const { return reference_.get(); }
    pf::Object* referenceObject() const override { return reference_.get(); }
    pf::Object* kimboaInfo() const override { return kimboaInfo_.get(); }
    bool setKimboaInfo(pf::Ref<pf::Object> info) override;

    uint64_t containerLogicalOffset() override { return lineStartOffset(); }
    uint64_t containerLogicalLength() override { return strike() ? strike()->logicalLength() : 0; }

    void drawGlyphs(const VXGlyphDrawing& drawing) override;

    // A link over the line, whose baseline is at the translation, to the
    // destination its target sets (the scale is not applied).
    void setupPDFAnchorsAndLinks(pf::GraphicsContext* context, double scale, pf::Point translation,
                                 VXRenderingDelegate* delegate) override;

    const char* className() const override { return "VXReferenceStrikeContainer"; }

    VXReferenceStrikeContainer(VXGlyphGenerator* glyphs, uint64_t offsetInModel, int16_t paragraphLevel);

private:
    bool isFirstChunk_ = false;
    pf::Ref<VXReference> reference_;
    pf::Ref<pf::Object> kimboaInfo_;
};
