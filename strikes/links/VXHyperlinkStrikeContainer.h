#pragma once
// The display text of a hyperlink standing in a line: drawn with a pale
// background when the view shows link frames, with a pointing hand and the
// address as tooltip on screen, and a link to the address in a PDF. Its
// offsets are those of the display text, so it can be selected and
// hit-tested like any text of its own.

#include "strikes/features/VXViewFeatureZone.h"
#include "strikes/lines/VXInlineStrikeContainer.h"

#include "structures/objects/VXHyperlink.h"

#include "pf/Array.h"

// The document view option that shows hyperlink frames.
inline constexpr uint32_t VXShowHyperlinkFrames = 0x800000;

class VXHyperlinkStrikeContainer : public VXInlineStrikeContainer, public VXTooltipOwner {
public:
    // Takes the glyph array over.
    static pf::Ref<VXHyperlinkStrikeContainer> initWithGlyphArrayNoCopy(VXGlyphGenerator* glyphs,
                                                                        uint64_t offsetInModel, int16_t paragraphLevel,
                                                                        pf::Ref<VXHyperlink> hyperlink);
    VXHyperlink* hyperlink() const { return hyperlink_.get(); }

    uint64_t containerLogicalOffset() override { return lineStartOffset(); }
    uint64_t containerLogicalLength() override { return strike() ? strike()->logicalLength() : 0; }
    pf::Object* wrappableInlineForOffset(uint64_t) const { return nullptr; }

    void drawGlyphs(const VXGlyphDrawing& drawing) override;
    // The translation is the glyph's baseline point in the view.
    void addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation, double scale,
                             VXRenderingDelegate* delegate) override;
    void setupPDFAnchorsAndLinks(pf::GraphicsContext* context, double scale, pf::Point translation,
                                 VXRenderingDelegate* delegate) override;
    QString toolTipText() const { return hyperlink_ ? hyperlink_->urlString() : QString(); }
    QString viewStringForToolTipPointUserData(pf::Point, void*) const override { return toolTipText(); }

    const char* className() const override { return "VXHyperlinkStrikeContainer"; }

    VXHyperlinkStrikeContainer(VXGlyphGenerator* glyphs, uint64_t offsetInModel, int16_t paragraphLevel);

private:
    // The line's rectangle with its bottom-left at the point.
    pf::Rect lineRectAt(pf::Point bottomLeft);

    pf::Ref<VXHyperlink> hyperlink_;
};
