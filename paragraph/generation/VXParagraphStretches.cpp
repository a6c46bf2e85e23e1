#include "paragraph/generation/VXParagraphStretches.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXGlypherList.h"
#include "paragraph/attributes/VXEffectiveCharacterAttributes.h"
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
    bool plainRun(uint64_t first, uint64_t last) { return plain_.holds(text_, first, last, false); }

    // Whether the offset is a run that names a note and is otherwise plain.
    bool noteRun(uint64_t offset) { return note_.holds(text_, offset, offset, true); }

private:
    // The answer for the last attribute set asked about, which most runs
    // of a paragraph share.
    struct Memo {
        const pf::Dictionary* attributes = nullptr;
        bool plain = false;

        bool holds(const pf::AttributedString* text, uint64_t first, uint64_t last, bool note)
        {
            pf::Range range{};
            pf::Dictionary* found = text->attributesAtIndex(first, &range);
            if (!found || range.location + range.length <= last)
                return false;
            if (found != attributes) {
                attributes = found;
                plain = isPlain(found, note);
            }
            return plain;
        }
    };

    // A note reference is an element of its own: its run must name the
    // note (or it is no reference), and nothing else.
    static bool isPlain(const pf::Dictionary* attributes, bool note)
    {
        for (const QString* key : {&kInlineExternalCitationKey, &kHyperlinkKey, &xml_live_locator, &xml_table_formula,
                                   &kInlineStoryPointKey, &kInlineReferenceKey, &kInlineAutotitleKey,
                                   &kInlineTableRowGroupKey})
            if (attributes->objectForKey(*key))
                return false;
        if ((attributes->objectForKey(kInlineNoteKey) != nullptr) != note)
            return false;
        VXGlyphRunAttributes run{};
        VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(attributes, 1.0)->fillGlyphRunAttributes(&run);
        return run.direction == 0 && run.caseType == 0;
    }

    const pf::AttributedString* text_;
    Memo plain_;
    Memo note_;
};

bool isSeamBreak(char16_t before, char16_t space, char16_t after)
{
    InitLineBreakTable();
    int32_t state = LineBreakeStateStep(0, uint32_t(VXUDBGetCharacterLineBreakClass(before)));
    state = LineBreakeStateStep(uint32_t(state), uint32_t(VXUDBGetCharacterLineBreakClass(space)));
    return LineBreakeStateStep(uint32_t(state), uint32_t(VXUDBGetCharacterLineBreakClass(after))) == VXLineBreakState_Break;
}

uint32_t lineBreakClass(char16_t c) { return uint32_t(VXUDBGetCharacterLineBreakClass(c)); }

// What the line-break walk does at `after` once it has seen `earlier`,
// `before` and `reference`, from any state it may have been in: Breaks when
// it marks a break before `after` from every state, Joins when it marks none
// and is then in the state a walk starting at `after` is in (so the walk
// after it goes on alike), Differs otherwise. The two units before the
// reference mostly bring every state to the same one.
enum class SeamBreak { Breaks, Joins, Differs };

SeamBreak referenceSeamBreak(char16_t earlier, char16_t before, char16_t reference, char16_t after)
{
    InitLineBreakTable();
    const char16_t units[] = {earlier, before, reference, after};
    const int32_t fresh = LineBreakeStateStep(0, lineBreakClass(after));
    int breaks = 0, joins = 0;
    for (int32_t start = 0; start < VXLineBreakState_Break; ++start) {
        int32_t state = start;
        bool brokeBeforeAfter = false;
        for (int i = 0; i < 4; ++i) {
            state = LineBreakeStateStep(uint32_t(state), lineBreakClass(units[i]));
            brokeBeforeAfter = state == VXLineBreakState_Break && i == 3;
            if (state == VXLineBreakState_Break)
                state = LineBreakeStateStep(0, lineBreakClass(units[i]));
        }
        breaks += brokeBeforeAfter;
        joins += !brokeBeforeAfter && state == fresh;
    }
    return breaks == VXLineBreakState_Break ? SeamBreak::Breaks
           : joins == VXLineBreakState_Break ? SeamBreak::Joins
                                             : SeamBreak::Differs;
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
    // The three units before the one looked at.
    char16_t threeBefore = 0, twoBefore = 0, oneBefore = 0;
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
            if (offset >= stretchStart + std::max<uint64_t>(minimumLength, 2)
                && (oneBefore == u' ' || oneBefore == VXGGNoteCharacter) && isSeamLetter(c, rightToLeft)
                && isSeamLetter(twoBefore, rightToLeft)) {
                if (oneBefore == u' ' && isSeamBreak(twoBefore, oneBefore, c) && runs.plainRun(offset - 2, offset))
                    return offset;
                if (oneBefore == VXGGNoteCharacter && offset >= stretchStart + 3
                    && referenceSeamBreak(threeBefore, twoBefore, oneBefore, c) != SeamBreak::Differs
                    && runs.plainRun(offset - 2, offset - 2) && runs.noteRun(offset - 1) && runs.plainRun(offset, offset))
                    return offset;
            }
            threeBefore = twoBefore;
            twoBefore = oneBefore;
            oneBefore = c;
        }
        at += count;
    }
    return paragraphEnd;
}

bool VXParagraphSeamBreaksLine(const pf::AttributedString* text, uint64_t seam)
{
    if (seam < 2 || seam >= text->length())
        return false;
    QChar units[4] = {};
    const uint64_t first = seam >= 3 ? seam - 3 : 0;
    text->getCharactersRange(units + (3 - (seam - first)), pf::Range{first, seam + 1 - first});
    if (units[2] == u' ')
        return isSeamBreak(units[1].unicode(), u' ', units[3].unicode());
    return referenceSeamBreak(units[0].unicode(), units[1].unicode(), units[2].unicode(), units[3].unicode())
           == SeamBreak::Breaks;
}

void GG_AppendStretchGlyphs(VXGlyphGenerator* to, const VXGlyphGenerator* stretch, bool breakBefore)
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
    if (breakBefore && stretch->count > 0)
        to->glyphs[first].fGlyphCanBreakLineBefore = 1;
    if (stretch->hasAnnotations)
        GG_SetHasAnnotations(to, true);
}
