/*
 * Lays out a short string as a line of its own and lets it stand in the surrounding text as a
 * single glyph. The glyphs are built once by calculateGlyphs, which leaves a strike and metrics
 * that the width, positioning and drawing methods then use. The note version first asks the note's
 * stream for its symbol, then follows the same path. To change its number, a new glypher is built
 * from the kept attributes and direction.
 */
#include "strikes/lines/VXStringGlyphGlypher.h"

#include "strikes/features/VXViewFeatureZone.h"
#include "pf/Array.h"

#include "strikes/lines/GG_BuildSingleLineStrike.h"

#include "structures/notes/VXNote.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"
#include "paragraph/attributes/VXEffectiveCharacterAttributes.h"
#include "paragraph/generation/VXParagraphGlyphs.h"
#include "paragraph/shaping/GG_ShapeGlyphs.h"
#include "unicode/database/VXUDB.h"

VXStringGlyphGlypher::VXStringGlyphGlypher(bool drawFrameOnScreen, bool drawFrameOnPrint)
    : drawFrameOnScreen_(drawFrameOnScreen), drawFrameOnPrint_(drawFrameOnPrint)
{
}

pf::Ref<VXStringGlyphGlypher> VXStringGlyphGlypher::initWithEffectiveCharacterAttributes(
    const VXEffectiveCharacterAttributes* attributes, const QString& string, int32_t direction, bool drawFrameOnScreen,
    bool drawFrameOnPrint)
{
    auto glypher = pf::make<VXStringGlyphGlypher>(drawFrameOnScreen, drawFrameOnPrint);
    glypher->calculateGlyphs(string, attributes, direction);
    return glypher;
}

// The order matters: reset the generator, start a run, append the glyphs, shape them, build the
// strike, and only then dispose of the generator.
void VXStringGlyphGlypher::calculateGlyphs(const QString& string, const VXEffectiveCharacterAttributes* attributes,
                                           int32_t direction)
{
    VXGlyphGenerator* gg = GG_Alloc();
    GG_ResetForCharacterPushing(gg, direction);
    // Without attributes no glyphs are appended, but a strike is still built from the empty
    // generator because the metrics below read it.
    if (attributes) {
        VXGlyphRunAttributes run{};
        attributes->fillGlyphRunAttributes(&run);
        // Cleared only in this local run, so the glyphs sit on the strike's own baseline.
        run.baselineShift = 0;
        run.lineType = 0;   // a unit of its own: no underline or strike-through of the text around
        const uint64_t runIndex = GG_StartNewRun(gg, run);
        // Kept outside the loop so that the state the resolver leaves after one character is there
        // for the next.
        int32_t scriptState = 0;
        for (qsizetype i = 0; i < string.size();) {
            uint32_t c = string.at(i).unicode();
            uint64_t units = 1;
            // A surrogate pair becomes one glyph covering two units: D835 DC00 gives the character
            // 1D400 and i advances by 2. A surrogate without its partner goes through alone as one
            // unit.
            if (string.at(i).isHighSurrogate() && i + 1 < string.size() && string.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(string.at(i), string.at(i + 1));
                units = 2;
            }
            VXGGGlyph glyph{};
            const int32_t script = VXUDBResolveCharacterScript(c, &scriptState);
            attributes->fillGlyphGlyphForCharacterScriptOffsetUsedCharactersGlyphRunIndex(c, script, uint64_t(i),
                                                                                          units, &glyph, runIndex);
            GG_AppendGlyph(gg, glyph);
            i += qsizetype(units);
        }
        GG_ShapeGlyphs(gg, nullptr, nullptr, nullptr);
    }
    // The glyphs' offsets are those of the string.
    strike_ = GG_BuildSingleLineStrike(gg, &string);
    GG_Dispose(gg);

    const double b = strike_->baseline();
    const double h = strike_->lineHeight();
    // The height is divided at the baseline: with h 14 and b 3, the first two values are 11 and 3.
    metrics_ = VXFontMetrics{h - b, b, 0, -0.1, 0.05, h - b};
}

uint32_t VXStringGlyphGlypher::glypherFlags(uint32_t* defaultScript)
{
    // The caller may pass null if it doesn't want the script.
    if (defaultScript)
        *defaultScript = 0;
    return 0;
}

// The glyph number is ignored, since whichever glyph is asked for stands for the whole string.
// Before the strike is built the width is 0.
double VXStringGlyphGlypher::getGlyphWidth(uint16_t) { return strike_ ? strike_->advance().width : 0; }

void VXStringGlyphGlypher::positionGlyphs(VXGGGlyph* glyphs, uint64_t count, int64_t)
{
    const double width = getGlyphWidth(0);
    for (uint64_t i = 0; i < count; ++i) {
        glyphs[i].fGlyphX.fFloat = width;
        glyphs[i].fGlyphTrackingExtra.fFloat = 0;
        // The extra is added to the present value, so a second call on the same glyphs would add
        // it again.
        glyphs[i].fGlyphY.fFloat += glyphs[i].fGlyphYExtra;
    }
}

void VXStringGlyphGlypher::drawGlyphs(const VXGlyphDrawing& drawing)
{
    pf::Point atPoint = drawing.atPoint;
    pf::GraphicsContext* context = drawing.context;
    int32_t renderOptions = drawing.renderOptions;
    VXRenderingDelegate* delegate = drawing.delegate;
    if (!context || !strike_)
        return;
    const uint32_t options = uint32_t(renderOptions);
    // The strike itself is moved, not the context, so its bounds can be used directly for the
    // frame and the drawing below.
    strike_->translateTo(atPoint.x, atPoint.y - strike_->baseline());
    context->saveGState();
    const bool onScreen = options & VXRenderOptionOnScreen;
    // The frame needs the markup option in either case; the on-screen option then decides which of
    // the two settings applies.
    if ((options & VXRenderOptionStrikeMarkup) && (onScreen ? drawFrameOnScreen_ : drawFrameOnPrint_)) {
        // The frame is filled before the text so that it lies behind it, and the saved state
        // restores the fill colour.
        context->setFillColor(0, 0, 1, 0.2);
        context->fillRect(strike_->bounds());
    }
    strike_->drawStrike(context, strike_->refreshingBounds(), options, delegate);
    context->restoreGState();
}

void VXNoteSymbolGlypher::addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation, double,
                                              VXRenderingDelegate*)
{
    VXLineStrike* line = strike();
    if (!zones || !line)
        return;
    // The zone covers the symbol's own line, with the baseline at the translation as in drawing,
    // so the arrow cursor shows over the symbol.
    const pf::Rect zone{{viewTranslation.x, viewTranslation.y - line->baseline()}, line->advance()};
    zones->addObject(VXCursorRect::cursorRectWithCursorTypeRect(VXCursorArrow, zone));
}

VXNoteSymbolGlypher::VXNoteSymbolGlypher(pf::Ref<VXNote> note, uint64_t index, bool drawFrameOnScreen,
                                         bool drawFrameOnPrint)
    : VXStringGlyphGlypher(drawFrameOnScreen, drawFrameOnPrint), note_(std::move(note)), noteIndex_(index)
{
}

pf::Ref<VXNoteSymbolGlypher> VXNoteSymbolGlypher::initWithNote(pf::Ref<VXNote> note, uint64_t index,
                                                               const pf::Dictionary* characterAttributes,
                                                               int32_t direction, bool drawFrameOnScreen,
                                                               bool drawFrameOnPrint)
{
    // The note is copied here rather than moved because its stream is still needed below.
    auto glypher = pf::make<VXNoteSymbolGlypher>(note, index, drawFrameOnScreen, drawFrameOnPrint);
    // The reference type holds a non-const dictionary, hence the cast. It is kept so that
    // renumbered can generate the symbol again from the same attributes.
    glypher->characterAttributes_ = pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(characterAttributes));
    glypher->direction_ = direction;
    // Without a note or a stream the symbol is null, which leads to an empty string, no attributes
    // and an empty strike.
    const pf::Ref<VXNoteStream> stream = note ? note->stream() : nullptr;
    const pf::Ref<pf::AttributedString> symbol =
        stream ? stream->generateReferenceSymbolStringWithIndexBaseAttributes(index, characterAttributes) : nullptr;
    pf::Ref<VXEffectiveCharacterAttributes> attributes;
    // The attributes of the symbol's first character apply to the whole symbol.
    if (symbol && symbol->length() > 0)
        attributes = VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(
            symbol->attributesAtIndex(0, nullptr), 1.0);
    glypher->symbol_ = symbol ? symbol->string() : QString();
    glypher->calculateGlyphs(glypher->symbol_, attributes.get(), direction);
    return glypher;
}

// The symbol's text depends on the index, so a new glypher is built and this one stays unchanged.
pf::Ref<VXNoteSymbolGlypher> VXNoteSymbolGlypher::renumbered(uint64_t index) const
{
    return initWithNote(note_, index, characterAttributes_.get(), direction_, drawFrameOnScreen(), drawFrameOnPrint());
}

QString VXNoteSymbolGlypher::description() const
{
    return VXStringGlyphGlypher::description() + QStringLiteral(" %1").arg(noteIndex_);
}
