#pragma once
// The value of a table formula standing in a line. On screen, while the view
// shows formula frames, a tinted background marks it as computed.

#include "strikes/lines/VXInlineTextSegmentGlypher.h"

#include "structures/tables/VXTableFormula.h"

// Document view option: formula frames are shown.
inline constexpr uint32_t VXShowFormulaFrames = 0x400000;

class VXTableFormulaStrikeContainer : public VXInlineTextSegmentGlypher {
public:
    // Takes the glyph array over.
    static pf::Ref<VXTableFormulaStrikeContainer> initWithGlyphArrayNoCopyOffsetInModelParagraphLevelTableFormula(
        VXGlyphGenerator* glyphs, uint64_t offsetInModel, int16_t paragraphLevel, VXTableFormula* tableFormula);

    VXTableFormula* tableFormula() const { return tableFormula_.get(); }
    void drawGlyphs(const VXGlyphDrawing& drawing) override;

    const char* className() const override { return "VXTableFormulaStrikeContainer"; }

    VXTableFormulaStrikeContainer(VXGlyphGenerator* glyphs, uint64_t offsetInModel, int16_t paragraphLevel,
                                  VXTableFormula* tableFormula);

private:
    pf::Ref<VXTableFormula> tableFormula_;
};
