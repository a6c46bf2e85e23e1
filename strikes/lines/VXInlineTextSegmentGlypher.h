#pragma once
// An inline element whose text was shaped in place with the paragraph (an
// autotitle's, a citation's, a hyperlink's text): its glyphs are taken out
// of the paragraph and stand in the line as one glyph, which draws them as
// a line of their own.

#include "strikes/lines/VXLineStrike.h"

#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "paragraph/shaping/VXMeasuredGlypher.h"

#include <QString>

class VXInlineTextSegmentGlypher : public VXMeasuredGlypher {
public:
    // Takes the glyph array over; it is disposed once the strike is made.
    static pf::Ref<VXInlineTextSegmentGlypher> initWithGlyphArrayNoCopy(VXGlyphGenerator* glyphs,
                                                                        int16_t paragraphLevel,
                                                                        uint64_t offsetInModel);
    ~VXInlineTextSegmentGlypher() override;

    const VXGlyphGenerator* originalGlyphs() const { return originalGlyphs_; }
    int16_t paragraphLevel() const { return paragraphLevel_; }
    uint64_t offsetInModel() const { return offsetInModel_; }
    // Where its first glyph stands in the element's text (its offset in the model at first).
    uint64_t lineStartOffset() const { return lineStartOffset_; }
    void setLineStartOffset(uint64_t offset) { lineStartOffset_ = offset; }
    double glyphAdvance() const { return glyphAdvance_; }

    // The element's text, indexed as its glyphs' offsets are: with it the
    // segment's runs carry their characters into a PDF. Set before the
    // strike is made.
    void setText(const QString& text) { text_ = text; }
    const QString& text() const { return text_; }

    // The segment's own line, made on first use.
    VXLineStrike* strike();
    void makeStrike();
    // Measures the glyphs again and drops the strike, while they are still held.
    void recalculateWidth();

    const VXFontMetrics& metrics() override { return metrics_; }
    uint16_t getGlyphID(uint32_t) override { return 0xFFE5; }
    uint32_t glypherFlags(uint32_t* defaultScript) override;
    bool isScaleable() override { return false; }
    double getGlyphWidth(uint16_t) override { return glyphAdvance_; }
    void positionGlyphs(VXGGGlyph* glyphs, uint64_t count, int64_t tracking) override;
    void drawGlyphs(const VXGlyphDrawing& drawing) override;
    void clearSpellingMarksRendering() override;

    const char* className() const override { return "VXInlineTextSegmentGlypher"; }

    VXInlineTextSegmentGlypher(VXGlyphGenerator* glyphs, int16_t paragraphLevel, uint64_t offsetInModel);

private:
    void measure();

    VXGlyphGenerator* originalGlyphs_;
    int16_t paragraphLevel_;
    uint64_t offsetInModel_;
    VXFontMetrics metrics_{};
    double glyphAdvance_ = 0;
    uint64_t lineStartOffset_ = 0;
    QString text_;
    pf::Ref<VXLineStrike> strike_;
};
