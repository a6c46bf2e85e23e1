// The paragraph entry: the model's attribute runs from the paragraph's
// start, each character pushed with its glyph, each inline element pushed by
// its kind, up to and including the paragraph break; then shaping.

#include "paragraph/generation/VXParagraphGlyphs.h"

#include "foundation/logging/VXLog.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "paragraph/attributes/VXEffectiveCharacterAttributes.h"
#include "paragraph/chunks/VXInlineAccessString.h"
#include "paragraph/shaping/GG_ShapeGlyphs.h"
#include "paragraph/shaping/VXInlineGlypherMaker.h"
#include "paragraph/shaping/VXMeasuredGlypher.h"
#include "unicode/database/VXUDB.h"

#include "pf/Array.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// The attribute key that holds the object of an element placeholder; empty
// for any other character.
const QString& elementKey(QChar c)
{
    static const QString none;
    switch (c.unicode()) {
    case VXGGCitationCharacter: return kInlineExternalCitationKey;
    case VXGGHyperlinkCharacter: return kHyperlinkKey;
    case VXGGLiveLocatorCharacter: return xml_live_locator;
    case VXGGTableFormulaCharacter: return xml_table_formula;
    case VXGGStoryPointCharacter: return kInlineStoryPointKey;
    case VXGGReferenceCharacter: return kInlineReferenceKey;
    case VXGGAutotitleCharacter: return kInlineAutotitleKey;
    case VXGGNoteCharacter: return kInlineNoteKey;
    default: return none;
    }
}

struct ParagraphWalk {
    const pf::AttributedString* string;
    VXGlyphGenerator* gg;
    VXInlineAccessString* access;
    VXTextVariableProvider* variables;
    VXAutotitleResolver* autotitles;
    VXXRefMap* xrefs;
    bool expandStoryPoints;
    int32_t scriptState = 0;
    bool hasAnnotations = false;
    uint64_t withoutGlyph = 0;   // letters and digits no font could draw
};

uint64_t pushElement(ParagraphWalk& walk, uint64_t offset, QChar c, pf::Object* object,
                     const VXGlyphRunAttributes& run)
{
    VXInlinePush push{walk.string, walk.gg, walk.access, run};
    switch (c.unicode()) {
    case VXGGCitationCharacter: return pushExternalCitationStartingAtCitationObjectSurroundingRunGlyphAttributesGlyphsInlineAccessString(push, offset, object);
    case VXGGHyperlinkCharacter: return pushHyperlinkStartingAtHyperlinkObjectSurroundingRunGlyphAttributesGlyphsInlineAccessString(push, offset, object);
    case VXGGLiveLocatorCharacter:
        return pushLiveLocatorStartingAtLiveLocatorObjectSurroundingRunGlyphAttributesSurroundingAttributesGlyphsInlineAccessString(push, offset, object, VXSurroundingCharacterAttributes(walk.string, offset).get());
    case VXGGTableFormulaCharacter:
        return pushTableFormulaStartingAtTableFormulaObjectSurroundingRunGlyphAttributesSurroundingAttributesGlyphsInlineAccessString(push, offset, object, VXSurroundingCharacterAttributes(walk.string, offset).get());
    case VXGGReferenceCharacter: return pushReferenceStartingAtReferenceObjectSurroundingRunGlyphAttributesGlyphsXrefResolverInlineAccessString(push, offset, object, walk.xrefs);
    case VXGGAutotitleCharacter:
        return pushAutotitleStartingAtAutotitleObjectSurroundingRunGlyphAttributesGlyphsAutotitleResolverXrefResolverVariableProviderInlineAccessString(push, offset, object, walk.autotitles, walk.xrefs, walk.variables);
    case VXGGNoteCharacter: return pushNoteStartingAtAttributesGlyphs(push, offset, object);
    case VXGGStoryPointCharacter: {
        // An expanded story point stands on a line of its own.
        if (walk.expandStoryPoints)
            GG_SetBreakLineBeforeNextCharacter(walk.gg, true);
        const uint64_t end = pushStoryPointStartingAtStoryPointObjectSurroundingRunGlyphAttributesSurroundingAttributesGlyphsInlineAccessStringBuildExpanded(
            push, offset, object, VXSurroundingCharacterAttributes(walk.string, offset).get(), walk.expandStoryPoints);
        if (walk.expandStoryPoints)
            GG_SetBreakLineBeforeNextCharacter(walk.gg, true);
        return end;
    }
    default: return offset + 1;
    }
}

// Pushes the characters of one model run from offset to end; answers where
// the walk goes on and whether a paragraph break ended the paragraph. A run
// may reach far past the paragraph (a long text in one style is one run), so
// its characters are read a block at a time up to the paragraph's break.
uint64_t pushRunCharacters(ParagraphWalk& walk, uint64_t offset, uint64_t end,
                           const VXEffectiveCharacterAttributes* attributes, uint64_t runIndex, bool* ended)
{
    constexpr uint64_t Block = 1024;
    // On the stack for the usual run; a glypher made while pushing may
    // generate glyphs of its own text, so no buffer is shared between calls.
    QVarLengthArray<QChar, 512> text;
    VXGGGlyph glyph{};
    while (offset < end) {
        uint64_t count = std::min(Block, end - offset);
        // A surrogate pair is never cut between blocks.
        if (count < end - offset && walk.string->characterAtIndex(offset + count - 1).isHighSurrogate())
            ++count;
        text.resize(qsizetype(count));
        walk.string->getCharactersRange(text.data(), pf::Range{offset, count});
        for (uint64_t i = 0; i < count;) {
            const QChar unit = text[qsizetype(i)];
            const QChar next = i + 1 < count ? text[qsizetype(i + 1)] : QChar();
            uint32_t c = unit.unicode();
            uint64_t units = 1;
            if (unit.isHighSurrogate() && next.isLowSurrogate()) {
                c = QChar::surrogateToUcs4(unit, next);
                units = 2;
            }
            const int32_t script = VXUDBResolveCharacterScript(c, &walk.scriptState);
            attributes->fillGlyphGlyphForCharacterScriptOffsetUsedCharactersGlyphRunIndex(c, script, offset + i, units,
                                                                                          &glyph, runIndex);
            if ((glyph.fGlyphGID == 0 || glyph.fGlyphGID == VXGGNoGlyph) && (VXUDBIsLetter(c) || VXUDBIsDigit(c)))
                ++walk.withoutGlyph;
            GG_PushCharacter(walk.gg, glyph, attributes);
            i += units;
            if (VXUDBCharacterIsParagraphBreak(c)) {
                *ended = true;
                return offset + i;
            }
        }
        offset += count;
    }
    return end;
}

bool hasAnnotations(const pf::Dictionary* attributes)
{
    auto* annotations = pf::as<pf::Array>(attributes->objectForKey(kAnnotationsKey));
    return annotations && annotations->count() > 0;
}

// Whether two runs' attributes differ at most in the table row group they
// carry: the placeholders of one table stand one to a run, each with its own
// group, and every other value the very same object. Glyph generation reads
// nothing of the group, so such runs share their effective attributes.
bool paragraphGlyphsRunsAlikeButRowGroup(const pf::Dictionary* a, const pf::Dictionary* b)
{
    if (!a || !b || a->count() != b->count())
        return false;
    const pf::Object* groupOfA = a->objectForKey(kInlineTableRowGroupKey);
    if (!groupOfA || !b->objectForKey(kInlineTableRowGroupKey))
        return false;
    for (const pf::Dictionary::Entry& entry : *a) {
        if (entry.value.get() == groupOfA)
            continue;
        if (b->objectForKey(entry.key.get()) != entry.value.get())
            return false;
    }
    return true;
}

}   // namespace

uint64_t NEW_GetParagraphGlyphsAtOffsetDirectionGlyphsInlineAccessStringVariableProviderAutotitleResolverXrefResolverFrameWidthExpandStoryPointsInline(
    const VXParagraphGlyphsRequest& request)
{
    const pf::AttributedString* string = request.string;
    uint64_t offset = request.offset;
    const int32_t direction = request.direction;
    VXGlyphGenerator* glyphs = request.glyphs;
    VXInlineAccessString* inlineAccessString = request.inlineAccessString;
    VXTextVariableProvider* variableProvider = request.variableProvider;
    VXAutotitleResolver* autotitleResolver = request.autotitleResolver;
    VXXRefMap* xrefResolver = request.xrefResolver;
    const bool expandStoryPointsInline = request.expandStoryPointsInline;
    GG_ResetForCharacterPushing(glyphs, direction);
    if (inlineAccessString && !request.keepsInlineTexts)
        inlineAccessString->clear();
    const uint64_t length = string ? std::min(string->length(), request.end) : 0;
    if (offset >= length) {
        // Nothing to push: an empty array, and the caller learns where the text ends.
        VXLog_imp(1, "Paragraph glyphs asked at offset %llu of a text of length %llu",
                  static_cast<unsigned long long>(offset), static_cast<unsigned long long>(length));
        return length;
    }
    const uint64_t start = offset;
    ParagraphWalk walk{string, glyphs, inlineAccessString, variableProvider, autotitleResolver, xrefResolver,
                       expandStoryPointsInline};
    bool ended = false;
    const pf::Dictionary* lastAttributes = nullptr;
    pf::Ref<VXEffectiveCharacterAttributes> lastEffective;
    while (offset < length && !ended) {
        pf::Range range{};
        const pf::Dictionary* attributes = string->attributesAtIndex(offset, &range);
        if (!lastEffective || !paragraphGlyphsRunsAlikeButRowGroup(attributes, lastAttributes))
            lastEffective = VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(attributes, 1.0);
        lastAttributes = attributes;
        const pf::Ref<VXEffectiveCharacterAttributes> effective = lastEffective;
        VXGlyphRunAttributes run{};
        effective->fillGlyphRunAttributes(&run);
        walk.hasAnnotations = walk.hasAnnotations || hasAnnotations(attributes);

        const QChar first = string->characterAtIndex(offset);
        const QString& key = elementKey(first);
        if (!key.isEmpty()) {
            if (pf::Object* object = attributes->objectForKey(key)) {
                offset = pushElement(walk, offset, first, object, run);
                continue;
            }
        }
        const uint64_t runIndex = GG_StartNewRun(glyphs, run);
        offset = pushRunCharacters(walk, offset, std::min(range.location + range.length, length), effective.get(),
                                   runIndex, &ended);
    }
    if (walk.hasAnnotations)
        GG_SetHasAnnotations(glyphs, true);
    if (walk.withoutGlyph > 0)
        VXLog_imp(1, "Paragraph glyphs: %llu letters or digits of the paragraph at %llu have no glyph in any font",
                  static_cast<unsigned long long>(walk.withoutGlyph), static_cast<unsigned long long>(start));
    GG_ShapeGlyphs(glyphs, string, variableProvider, xrefResolver);
    return offset;
}

uint64_t find_inline_end(const pf::AttributedString* string, uint64_t offset, const QString& key)
{
    const uint64_t length = string->length();
    if (offset >= length)
        return length;
    pf::Range range{};
    const pf::Object* object = string->attributeAtIndex(key, offset, &range);
    uint64_t end = range.location + range.length;
    // Runs split by other attributes still belong to the element while they
    // hold the very same object.
    while (end < length) {
        pf::Range next{};
        if (string->attributeAtIndex(key, end, &next) != object)
            break;
        end = next.location + next.length;
    }
    return end;
}

VXGGGlyph stringGlyphFromGlyphGGString(const pf::AttributedString* model, VXGGGlyph glyph, const QString& string,
                                       pf::Ref<VXGlypher>* glypher)
{
    VXInlineGlypherMaker* maker = VXInlineGlypherMaker::registeredMaker();
    if (!maker || !model || glyph.fGlyphOffset >= model->length())
        return glyph;
    const pf::Ref<VXEffectiveCharacterAttributes> attributes =
        VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(
            model->attributesAtIndex(glyph.fGlyphOffset, nullptr), 1.0);
    pf::Ref<VXGlypher> made = maker->stringGlypher(attributes.get(), string, (glyph.fGlyphDirLevel & 1) ? 3 : 0);
    if (!made)
        return glyph;
    glyph.fGlyphGlypher = made.get();
    if (auto* measured = dynamic_cast<VXMeasuredGlypher*>(made.get()))
        glyph.fGlyphX.fFloat = measured->getGlyphWidth(glyph.fGlyphGID);
    if (glypher)
        *glypher = made;
    return glyph;
}
