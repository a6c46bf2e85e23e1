#pragma once
// A short text shown as one unit in a line (a note's symbol, a variable's
// text): shaped once into a line strike of its own, it measures as that
// strike and draws it with its baseline on the glyph's.

#include "strikes/lines/VXLineStrike.h"

#include "paragraph/shaping/VXMeasuredGlypher.h"

#include <QString>

class VXEffectiveCharacterAttributes;
class VXNote;

class VXStringGlyphGlypher : public VXMeasuredGlypher {
public:
    // direction 0 left to right, 3 right to left.
    static pf::Ref<VXStringGlyphGlypher> initWithEffectiveCharacterAttributes(
        const VXEffectiveCharacterAttributes* attributes, const QString& string, int32_t direction,
        bool drawFrameOnScreen, bool drawFrameOnPrint);

    VXLineStrike* strike() const { return strike_.get(); }
    bool drawFrameOnScreen() const { return drawFrameOnScreen_; }
    bool drawFrameOnPrint() const { return drawFrameOnPrint_; }

    const VXFontMetrics& metrics() override { return metrics_; }
    uint16_t getGlyphID(uint32_t) override { return 0xFFFE; }
    uint32_t glypherFlags(uint32_t* defaultScript) override;
    bool isScaleable() override { return false; }
    double getGlyphWidth(uint16_t) override;
    void positionGlyphs(VXGGGlyph* glyphs, uint64_t count, int64_t tracking) override;
    void drawGlyphs(const VXGlyphDrawing& drawing) override;

    const char* className() const override { return "VXStringGlyphGlypher"; }

    VXStringGlyphGlypher(bool drawFrameOnScreen, bool drawFrameOnPrint);

protected:
    // Shapes the string in the attributes into the strike.
    void calculateGlyphs(const QString& string, const VXEffectiveCharacterAttributes* attributes, int32_t direction);

private:
    pf::Ref<VXLineStrike> strike_;
    VXFontMetrics metrics_{};
    bool drawFrameOnScreen_;
    bool drawFrameOnPrint_;
};

// The number or sign of a note where the note stands in the text.
class VXNoteSymbolGlypher : public VXStringGlyphGlypher {
public:
    // The symbol is the note stream's for the index, in the given attributes.
    static pf::Ref<VXNoteSymbolGlypher> initWithNote(pf::Ref<VXNote> note, uint64_t index,
                                                     const pf::Dictionary* characterAttributes, int32_t direction,
                                                     bool drawFrameOnScreen, bool drawFrameOnPrint);
    VXNote* note() const { return note_.get(); }
    uint64_t noteIndex() const { return noteIndex_; }
    // The number or sign shown.
    QString symbol() const { return symbol_; }
    // The same note's symbol for another index, in this symbol's attributes
    // and direction.
    pf::Ref<VXNoteSymbolGlypher> renumbered(uint64_t index) const;
    QString description() const override;
    // An arrow over the symbol's line.
    void addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation, double scale,
                             VXRenderingDelegate* delegate) override;
    const char* className() const override { return "VXNoteSymbolGlypher"; }

    VXNoteSymbolGlypher(pf::Ref<VXNote> note, uint64_t index, bool drawFrameOnScreen, bool drawFrameOnPrint);

private:
    pf::Ref<VXNote> note_;
    uint64_t noteIndex_;
    QString symbol_;
    pf::Ref<pf::Dictionary> characterAttributes_;
    int32_t direction_ = 0;
};
