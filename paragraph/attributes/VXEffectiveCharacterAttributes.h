#pragma once
// The attributes of a run of characters as glyph generation needs them:
// every value resolved once from the run's own overrides, else from its
// character style in the run's variation, into plain fields. Read-only after
// it is made.
//
// A run may name a secondary font for one script (say Hebrew beside a Latin
// main font); characters of that script are drawn with it at its own scale
// of the main size, and the line's metrics cover both fonts.

#include "attributes/colors/VXFColor.h"
#include "typesetting/fonts/VXFontMetrics.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"
#include "pf/String.h"

#include <cstdint>

class VXFont;
struct VXUnicodeTable;
struct VXGGGlyph;
struct VXGlyphRunAttributes;

// The language tag of a run that names no text language: four '!'.
inline constexpr uint32_t VXEffectiveNoOpenTypeLanguage = 0x21212121;

class VXEffectiveCharacterAttributes : public pf::Object {
public:
    // The size is multiplied by the additional scale (notes, superscripts of
    // inline texts); a size below 0.1 counts as 1 point. Never fails: a
    // missing character style resolves from the error style, a missing font
    // gives zero metrics and no glyphs.
    static pf::Ref<VXEffectiveCharacterAttributes> initWithTextAttributesAdditionalScale(const pf::Dictionary* attributes,
                                                                                          double additionalScale);

    VXFont* mainFont() const { return mainFont_.get(); }
    VXUnicodeTable* mainFontUnicodeTable() const { return mainTable_; }
    VXFont* secondaryFont() const { return secondaryFont_.get(); }
    VXUnicodeTable* secondaryFontUnicodeTable() const { return secondaryTable_; }
    // A VXScript value; 0 when the secondary font is not in use.
    int32_t secondaryFontScript() const { return secondaryFontScript_; }
    // Scaled to the size; the larger of the two fonts' values when a
    // secondary script is set.
    const VXFontMetrics& fontMetrics() const { return fontMetrics_; }
    double mainFontSize() const { return mainFontSize_; }
    double secondaryFontScale() const { return secondaryFontScale_; }   // percent of the main size
    double secondaryFontSize() const { return secondaryFontScale_ / 100.0 * mainFontSize_; }
    int32_t direction() const { return direction_; }

    int32_t fillType() const { return fillType_; }
    const VXFColor& fillColor() const { return fillColor_; }
    int32_t strokeType() const { return strokeType_; }
    const VXFColor& strokeColor() const { return strokeColor_; }
    double strokeWeight() const { return strokeWeight_; }
    int32_t lineType() const { return lineType_; }
    int32_t lineStrokeType() const { return lineStrokeType_; }
    const VXFColor& lineStrokeColor() const { return lineStrokeColor_; }
    double lineStrokeWeight() const { return lineStrokeWeight_; }
    int32_t backgroundType() const { return backgroundType_; }
    const VXFColor& backgroundColor() const { return backgroundColor_; }

    // The tracked change of the run: 0 none, 1 insertion, 2 deletion.
    int32_t changeType() const { return changeType_; }
    uint64_t changeAuthorID() const { return changeAuthorID_; }

    double baselineShift() const { return baselineShift_; }
    int64_t tracking() const { return tracking_; }   // thousandths of an em
    int32_t supersubType() const { return supersubType_; }
    int32_t markerType() const { return markerType_; }
    bool ligatures() const { return ligatures_; }
    bool kashida() const { return kashida_; }
    // Bit 0 (the standard ligatures) is on whenever ligatures are.
    uint32_t openTypeFeatures() const { return openTypeFeatures_; }
    uint32_t openTypeLanguage() const { return openTypeLanguage_; }
    int32_t caseType() const { return caseType_; }
    bool spellingMark() const { return spellingMark_; }
    // The text an inline string placeholder shows, or none.
    pf::String* inlineStringGlyphString() const { return inlineStringGlyphString_.get(); }

    // The font that draws the character (`script` is its VXUDBScript, which
    // is numbered as VXScript), with the point size to draw it at and its
    // glyph. When no font has the character, glyph 0 of the main (or
    // secondary) font, of the other one when that font is missing; without
    // fonts at all, no font and glyph 0xFFFF.
    VXFont* glypherForCharScriptSizeGlyphIDWasSubStituted(uint32_t character, int32_t script, double* size,
                                                         uint16_t* glyphID, bool* wasSubstituted) const;
    // One glyph record for the character, as the generator pushes it before
    // shaping (script 'DFLT', positions zero, direction and joining class
    // from the character database).
    void fillGlyphGlyphForCharacterScriptOffsetUsedCharactersGlyphRunIndex(uint32_t character, int32_t script,
                                                                           uint64_t offset, uint64_t usedCharacters,
                                                                           VXGGGlyph* glyph, uint64_t runIndex) const;
    // A run record of these attributes; the inline-element fields cleared.
    void fillGlyphRunAttributes(VXGlyphRunAttributes* run) const;

    const char* className() const override { return "VXEffectiveCharacterAttributes"; }

    // Use initWithTextAttributesAdditionalScale; public only for pf::make.
    VXEffectiveCharacterAttributes() = default;

private:
    class Resolver;
    void resolveFontsAndMetrics(const Resolver& resolver, double additionalScale);
    void resolveDrawing(const Resolver& resolver);
    void resolveTrackedChange(const pf::Dictionary* attributes);
    void resolveShapingSettings(const Resolver& resolver, const pf::Dictionary* attributes);
    VXFont* substituteGlypher(VXFont* font, uint32_t character, uint16_t* glyphID, bool* wasSubstituted) const;

    pf::Ref<VXFont> mainFont_;
    VXUnicodeTable* mainTable_ = nullptr;
    pf::Ref<VXFont> secondaryFont_;
    VXUnicodeTable* secondaryTable_ = nullptr;
    int32_t secondaryFontScript_ = 0;
    VXFontMetrics fontMetrics_;
    double mainFontSize_ = 1;
    double secondaryFontScale_ = 100;
    int32_t direction_ = 0;
    int32_t fillType_ = 0;
    VXFColor fillColor_{};
    int32_t strokeType_ = 0;
    VXFColor strokeColor_{};
    double strokeWeight_ = 0;
    int32_t lineType_ = 0;
    int32_t lineStrokeType_ = 0;
    VXFColor lineStrokeColor_{};
    double lineStrokeWeight_ = 0;
    int32_t backgroundType_ = 0;
    VXFColor backgroundColor_{};
    int32_t changeType_ = 0;
    uint64_t changeAuthorID_ = 0;
    double baselineShift_ = 0;
    int64_t tracking_ = 0;
    int32_t supersubType_ = 0;
    int32_t markerType_ = 0;
    bool ligatures_ = false;
    bool kashida_ = false;
    uint32_t openTypeFeatures_ = 0;
    uint32_t openTypeLanguage_ = VXEffectiveNoOpenTypeLanguage;
    int32_t caseType_ = 0;
    bool spellingMark_ = false;
    pf::Ref<pf::String> inlineStringGlyphString_;
};
