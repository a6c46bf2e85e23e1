#include "typesetting/paragraph/generation/VXParagraphStretches.h"

#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXGlypherList.h"
#include "typesetting/paragraph/attributes/VXEffectiveCharacterAttributes.h"
#include "unicode/database/VXLineBreakTable.h"
#include "unicode/database/VXUDB.h"

#include "pf/Array.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// Read a block at a time, on the stack.
constexpr uint64_t kStretchScanBlock = 512;

bool isExplicitBidiControl(char16_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

// A letter that may stand on either side of a seam: of the paragraph's
// direction and with a script of its own (a surrogate half never is).
bool isSeamLetter(char16_t c, bool rightToLeft)
{
    if (QChar::isSurrogate(c) || !VXUDBIsLetter(c))
        return false;
    int32_t script = VXUDBScriptNone;
    if (VXUDBResolveCharacterScript(c, &script) == VXUDBScriptNone)
        return false;
    const int32_t direction = VXUDBGetCharacaterDirection(c);
    return rightToLeft ? direction == VXDirR || direction == VXDirAL || direction == VXDirHebrew : direction == VXDirL;
}

// Whether glyph generation treats the attribute run plainly enough for a
// seam: no inline element, no explicit direction (it would open an
// embedding that spans the seam), no case change (mappings read context).
class StretchRunCheck {
public:
    explicit StretchRunCheck(const pf::AttributedString* text) : text_(text) {}

    // Whether offsets first..last lie in one plain attribute run.
    bool plainRun(uint64_t first, uint64_t last)
    {
        pf::Range range{};
        pf::Dictionary* attributes = text_->attributesAtIndex(first, &range);
        if (!attributes || range.location + range.length <= last)
            return false;
        if (attributes != lastAttributes_) {
            lastAttributes_ = attributes;
            lastPlain_ = isPlain(attributes);
        }
        return lastPlain_;
    }

private:
    static bool isPlain(const pf::Dictionary* attributes)
    {
        for (const QString* key : {&kInlineExternalCitationKey, &kHyperlinkKey, &xml_live_locator, &xml_table_formula,
                                   &kInlineStoryPointKey, &kInlineReferenceKey, &kInlineAutotitleKey, &kInlineNoteKey,
                                   &kInlineTableRowGroupKey})
            if (attributes->objectForKey(*key))
                return false;
        VXGlyphRunAttributes run{};
        VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(attributes, 1.0)->fillGlyphRunAttributes(&run);
        return run.direction == 0 && run.caseType == 0;
    }

    const pf::AttributedString* text_;
    const pf::Dictionary* lastAttributes_ = nullptr;
    bool lastPlain_ = false;
};

bool isSeamBreak(char16_t before, char16_t space, char16_t after)
{
    InitLineBreakTable();
    int32_t state = LineBreakeStateStep(0, uint32_t(VXUDBGetCharacterLineBreakClass(before)));
    state = LineBreakeStateStep(uint32_t(state), uint32_t(VXUDBGetCharacterLineBreakClass(space)));
    return LineBreakeStateStep(uint32_t(state), uint32_t(VXUDBGetCharacterLineBreakClass(after))) == VXLineBreakState_Break;
}

}   // namespace

uint64_t VXParagraphEndBefore(const pf::AttributedString* text, uint64_t start, uint64_t limit)
{
    const uint64_t end = std::min(limit, text->length());
    QVarLengthArray<QChar, 512> block;
    for (uint64_t at = start; at < end;) {
        const uint64_t count = std::min(kStretchScanBlock, end - at);
        block.resize(qsizetype(count));
        text->getCharactersRange(block.data(), pf::Range{at, count});
        for (uint64_t i = 0; i < count; ++i)
            if (VXUDBCharacterIsParagraphBreak(block[qsizetype(i)].unicode()))
                return at + i + 1;
        at += count;
    }
    return end;
}

bool VXParagraphRangeHasAnnotations(const pf::AttributedString* text, uint64_t start, uint64_t end)
{
    end = std::min(end, text->length());
    for (uint64_t at = start; at < end;) {
        pf::Range range{};
        const pf::Dictionary* attributes = text->attributesAtIndex(at, &range);
        auto* annotations = attributes ? pf::as<pf::Array>(attributes->objectForKey(kAnnotationsKey)) : nullptr;
        if (annotations && annotations->count() > 0)
            return true;
        at = std::max(at + 1, range.location + range.length);
    }
    return false;
}

uint64_t VXParagraphStretchEnd(const pf::AttributedString* text, uint64_t stretchStart, uint64_t paragraphEnd,
                               uint64_t minimumLength, bool rightToLeft)
{
    paragraphEnd = std::min(paragraphEnd, text->length());
    StretchRunCheck runs(text);
    QVarLengthArray<QChar, 512> block;
    // The two units before the one looked at.
    char16_t twoBefore = 0, oneBefore = 0;
    for (uint64_t at = stretchStart; at < paragraphEnd;) {
        const uint64_t count = std::min(kStretchScanBlock, paragraphEnd - at);
        block.resize(qsizetype(count));
        text->getCharactersRange(block.data(), pf::Range{at, count});
        for (uint64_t i = 0; i < count; ++i) {
            const char16_t c = block[qsizetype(i)].unicode();
            const uint64_t offset = at + i;
            // After an explicit control the embedding state is the whole
            // paragraph's concern: the rest of it is one stretch.
            if (isExplicitBidiControl(c))
                return paragraphEnd;
            if (offset >= stretchStart + std::max<uint64_t>(minimumLength, 2) && oneBefore == u' '
                && isSeamLetter(c, rightToLeft) && isSeamLetter(twoBefore, rightToLeft)
                && isSeamBreak(twoBefore, oneBefore, c) && runs.plainRun(offset - 2, offset))
                return offset;
            twoBefore = oneBefore;
            oneBefore = c;
        }
        at += count;
    }
    return paragraphEnd;
}

void GG_AppendStretchGlyphs(VXGlyphGenerator* to, const VXGlyphGenerator* stretch, bool afterSeam)
{
    const uint64_t firstRun = to->runs->items.size();
    if (firstRun == 0 && to->runs->retainedDicts.empty()) {
        // The first stretch takes the runs whole: a paragraph without seams
        // is one stretch, whose runs (one a note reference) were held twice.
        to->runs->items.swap(stretch->runs->items);
        to->runs->retainedDicts.swap(stretch->runs->retainedDicts);
    } else {
        to->runs->items.reserve(firstRun + stretch->runs->items.size());
        for (const VXGlyphRunAttributes& run : stretch->runs->items)
            GRA_Append(to->runs, run);
    }
    if (stretch->glyphers)
        for (const pf::Ref<VXGlypher>& glypher : stretch->glyphers->glyphers)
            GG_RetainGlypher(to, glypher.get());
    const uint64_t first = to->count;
    GG_InsertGlyphSlots(to, first, stretch->count);
    for (uint64_t i = 0; i < stretch->count; ++i) {
        VXGGGlyph& glyph = to->glyphs[first + i];
        glyph = stretch->glyphs[i];
        glyph.fGlyphRunIndex = uint32_t(glyph.fGlyphRunIndex + firstRun);
    }
    if (afterSeam && stretch->count > 0)
        to->glyphs[first].fGlyphCanBreakLineBefore = 1;
    if (stretch->hasAnnotations)
        GG_SetHasAnnotations(to, true);
}
