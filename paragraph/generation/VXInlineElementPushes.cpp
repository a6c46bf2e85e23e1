// Inline elements pushed as the text they show. Every element's glyphs cover
// exactly the model's span of the element: a longer text is cut at the
// span's end, a shorter one leaves its last glyph standing for the rest.

#include "paragraph/generation/VXParagraphGlyphs.h"
#include "paragraph/generation/VXXReferenceResolver.h"

#include "document/maps/VXAutotitleResolver.h"
#include "document/maps/VXAutotitleRenderingInfo.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/objects/VXReference.h"
#include "structures/story/VXStoryPoint.h"
#include "structures/tables/VXTableFormula.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "paragraph/attributes/VXEffectiveCharacterAttributes.h"
#include "paragraph/chunks/VXInlineAccessString.h"
#include "paragraph/shaping/VXInlineGlypherMaker.h"
#include "unicode/database/VXUDB.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/Value.h"

#include <vector>

namespace {

// Entries without a value are left out, so callers can list information they may not have, and a
// reader finds the key absent instead of a null under it.
pf::Ref<pf::Dictionary> dictionaryWith(std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> entries)
{
    pf::Ref<pf::MutableDictionary> d = pf::MutableDictionary::create();
    for (const auto& [key, value] : entries)
        if (value)
            d->setObjectForKey(value, key);
    return d;
}

// The cast is only there to hold the dictionary in a reference; nothing here writes to it. The
// whole text gets the same attributes.
pf::Ref<pf::AttributedString> textWithAttributes(const QString& text, const pf::Dictionary* attributes)
{
    return pf::AttributedString::create(text, pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes)));
}

// A tracked change around the element travels with it to its container.
pf::Ref<pf::Dictionary> withTrackedChange(pf::Dictionary* objectDict, const VXGlyphRunAttributes& run)
{
    // Type 0 means no tracked change, and the dictionary itself is answered.
    if (run.characterInsertionDeletionType == 0)
        return pf::Ref<pf::Dictionary>(objectDict);
    // The change is written to a copy, so the dictionary the caller passed stays as it was.
    pf::Ref<pf::MutableDictionary> copy = objectDict->mutableCopy();
    copy->setObjectForKey(pf::Number::withInt(run.characterInsertionDeletionType), "insertion-deletion-type");
    copy->setObjectForKey(pf::Number::withUnsignedLongLong(run.characterInsertionDeletionAuthorID), "author-id");
    return copy;
}

// An element that shows nothing (or whose last glyph cannot take more
// characters) still covers its span, with one glyph of no width.
void pushEmptyCover(const VXInlinePush& push, uint64_t from, uint64_t end, const VXGlyphRunAttributes& run)
{
    // Needs from to lie before end: the character at from is read, and the difference becomes the
    // glyph's character count. For a span from 10 to 15 that shows nothing, one glyph at offset 10
    // stands for 5 characters.
    VXGGGlyph g{};
    // The character comes from the model, not from the rendered text, which has nothing to offer
    // for this place.
    g.fGlyphUnicode = push.model->characterAtIndex(from).unicode();
    g.fGlyphOffset = from;
    g.fGlyphScript = 0;
    g.fGlyphScale = 1.0;
    // The run has to exist before the glyph is pushed, because GG_PushCharacter looks up the run's
    // direction by this index.
    g.fGlyphRunIndex = GG_StartNewRun(push.glyphs, run);
    g.fClusterSize = 1;
    g.fGlyphDirection = int16_t(VXUDBGetCharacaterDirection(g.fGlyphUnicode));
    g.fGlyphJoiningClass = 4;
    g.fGlyphCharacterCount = uint32_t(end - from);
    g.fGlyphContextualFormType = VXContextualFormIsolated;
    g.fGlyphGID = VXGGHiddenGlyph;
    // Going through GG_PushCharacter, not straight to GG_AppendGlyph, gives this glyph its
    // embedding markers and any forced break that is waiting. No attributes are needed, as the
    // inline string path tests for them before use.
    GG_PushCharacter(push.glyphs, g, nullptr);
}

// Pushes the characters of one attribute run of the rendered text; answers
// how many model characters were covered.
uint64_t pushRenderedRun(const VXInlinePush& push, const QString& text, uint64_t from, uint64_t to, uint64_t start,
                         uint64_t end, const VXEffectiveCharacterAttributes* attributes, uint64_t runIndex,
                         int32_t* scriptState)
{
    // Two counts run side by side: i indexes the rendered text, and start + i is the model offset
    // it stands on. With start 100, end 104 and ten characters of text, the loop pushes i 0 to 3
    // and stops.
    uint64_t covered = 0;
    VXGGGlyph glyph{};
    for (uint64_t i = from; i < to && start + i < end;) {
        uint32_t c = text.at(qsizetype(i)).unicode();
        uint64_t units = 1;
        // A surrogate pair is joined only if both halves lie in this run and inside the model's
        // span. With end 104 and a high half at 103, that half is pushed alone as one unit, so the
        // glyphs never cover more than the span.
        if (text.at(qsizetype(i)).isHighSurrogate() && i + 1 < to && start + i + 1 < end
            && text.at(qsizetype(i + 1)).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(qsizetype(i)), text.at(qsizetype(i + 1)));
            units = 2;
        }
        // The state is passed on from character to character and, through the caller's variable,
        // from one attribute run to the next.
        const int32_t script = VXUDBResolveCharacterScript(c, scriptState);
        // One glyph variable serves the whole loop, since GG_PushCharacter works on its own copy.
        attributes->fillGlyphGlyphForCharacterScriptOffsetUsedCharactersGlyphRunIndex(c, script, start + i, units,
                                                                                      &glyph, runIndex);
        GG_PushCharacter(push.glyphs, glyph, attributes);
        // Counts UTF-16 units, not glyphs: a joined pair adds 2, which keeps the sum comparable
        // with the length of the span.
        covered += units;
        i += units;
    }
    return covered;
}

VXMarkerType* markerOf(const VXGlyphRunAttributes& run) { return VXMarkerType::markerTypeWithValue(run.markerType); }

}   // namespace

// The attributes are filtered in a copy, so the model's own dictionary is not touched. The offset
// must lie inside the model.
pf::Ref<pf::MutableDictionary> VXSurroundingCharacterAttributes(const pf::AttributedString* model, uint64_t offset)
{
    pf::Ref<pf::MutableDictionary> attributes = model->attributesAtIndex(offset, nullptr)->mutableCopy();
    removeNonCharacterAttributes(attributes.get(), false);
    return attributes;
}

// The common end of the element pushes below, except for notes. It pushes the rendered text over
// the model's span from start to end, one glyph run for each attribute run, then makes up any
// shortfall, and answers end so that the caller goes on after the element. A null text is treated
// as an empty one.
uint64_t pushInlineAttributedStringStartOffsetEndOffsetObjectDictSurroundingRunGlyphAttributesGlyphsInlineAccessStringIsHyperlinkIsExpandedStoryPoint(
    const VXInlinePush& push, const pf::AttributedString* rendered, uint64_t start, uint64_t end,
    pf::Dictionary* objectDict, bool isHyperlink, bool isExpandedStoryPoint)
{
    const QString text = rendered ? rendered->string() : QString();
    // The access string gets the whole text with the model's range, even where the glyphs are cut
    // at the span's end.
    if (push.inlineAccessString)
        push.inlineAccessString->addInlineWithRangeString(pf::Range{start, end - start}, text);
    // Held for the whole function, because the runs below are given its bare pointer.
    const pf::Ref<pf::Dictionary> dict = withTrackedChange(objectDict, push.surroundingRun);

    // Starts from the surrounding run so that an element with no text still has attributes for its
    // cover glyph; once text is pushed, the latest text run takes its place.
    VXGlyphRunAttributes lastRun = push.surroundingRun;
    lastRun.objectDict = dict.get();
    lastRun.inlineStartOffset = start;
    uint64_t covered = 0;
    int32_t scriptState = 0;
    const uint64_t length = uint64_t(text.size());
    for (uint64_t at = 0; at < length && start + at < end;) {
        pf::Range range{};
        // A text of one character takes the attributes the model has at the element's start, so a
        // style set on such a rendered text does not reach its glyph. No range is asked for in
        // that case, hence the fixed run end of 1.
        const pf::Dictionary* runAttributes = length == 1 ? push.model->attributesAtIndex(start, nullptr)
                                                          : rendered->attributesAtIndex(at, &range);
        const uint64_t runEnd = length == 1 ? 1 : range.location + range.length;
        const pf::Ref<VXEffectiveCharacterAttributes> effective =
            VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(runAttributes, 1.0);
        VXGlyphRunAttributes run{};
        // The element's own fields are set after this call, so that nothing it writes can replace
        // them.
        effective->fillGlyphRunAttributes(&run);
        run.objectDict = dict.get();
        run.inlineStartOffset = start;
        run.isHyperlink = isHyperlink;
        run.isExpandedStoryPoint = isExpandedStoryPoint;
        lastRun = run;
        const uint64_t runIndex = GG_StartNewRun(push.glyphs, run);
        covered += pushRenderedRun(push, text, at, runEnd, start, end, effective.get(), runIndex, &scriptState);
        // If the span filled up in the middle of this run, runEnd lies at or past the span's
        // length and the loop condition ends the work.
        at = runEnd;
    }
    // The text was shorter than the span: for a span of 5 showing "12", covered is 2 and 3
    // characters are still to be accounted for.
    if (covered < end - start) {
        VXGlyphGenerator* gg = push.glyphs;
        // covered above 0 makes sure that the last glyph belongs to this element and not to the
        // text before it. A partial glyph or a marker cannot stand for more characters, so the
        // rest then gets a cover glyph of its own.
        const bool canInflate = covered > 0 && gg->count > 0 && !gg->glyphs[gg->count - 1].fGlyphIsPartial
            && !gg->glyphs[gg->count - 1].fGlyphIsMarker;
        if (canInflate)
            GG_InflateLastGlyph(gg, end - start - covered);
        else
            pushEmptyCover(push, start + covered, end, lastRun);
    }
    return end;
}

uint64_t pushExternalCitationStartingAtCitationObjectSurroundingRunGlyphAttributesGlyphsInlineAccessString(const VXInlinePush& push, uint64_t offset, pf::Object* citation)
{
    // An object that cannot render itself gives no text, and its span is then covered by one
    // hidden glyph.
    auto* shown = dynamic_cast<VXRenderedInlineInterface*>(citation);
    const uint64_t end = find_inline_end(push.model, offset, kInlineExternalCitationKey);
    const pf::Ref<pf::AttributedString> text = shown ? shown->renderedString() : nullptr;
    return pushInlineAttributedStringStartOffsetEndOffsetObjectDictSurroundingRunGlyphAttributesGlyphsInlineAccessStringIsHyperlinkIsExpandedStoryPoint(
        push, text.get(), offset, end, dictionaryWith({{"citation", pf::Ref<pf::Object>(citation)}}).get(), false,
        false);
}

uint64_t pushHyperlinkStartingAtHyperlinkObjectSurroundingRunGlyphAttributesGlyphsInlineAccessString(const VXInlinePush& push, uint64_t offset, pf::Object* object)
{
    auto* hyperlink = pf::as<VXHyperlink>(object);
    const uint64_t end = find_inline_end(push.model, offset, kHyperlinkKey);
    const pf::Ref<pf::AttributedString> text = hyperlink ? hyperlink->renderedString() : nullptr;
    // The object is stored as it was passed, even if it is no VXHyperlink. The runs are marked as
    // a link only when the hyperlink says it is displayed as one.
    return pushInlineAttributedStringStartOffsetEndOffsetObjectDictSurroundingRunGlyphAttributesGlyphsInlineAccessStringIsHyperlinkIsExpandedStoryPoint(
        push, text.get(), offset, end, dictionaryWith({{"hyperlink", pf::Ref<pf::Object>(object)}}).get(),
        hyperlink && hyperlink->displayAsLink(), false);
}

uint64_t pushLiveLocatorStartingAtLiveLocatorObjectSurroundingRunGlyphAttributesSurroundingAttributesGlyphsInlineAccessString(const VXInlinePush& push, uint64_t offset, pf::Object* object,
                                   const pf::Dictionary* surroundingAttributes)
{
    auto* locator = pf::as<VXLiveLocator>(object);
    const uint64_t end = find_inline_end(push.model, offset, xml_live_locator);
    // The locator gives plain text, so it is dressed in the surrounding attributes; with no
    // locator the text is empty and only the span is covered.
    const pf::Ref<pf::AttributedString> text =
        textWithAttributes(locator ? locator->displayText() : QString(), surroundingAttributes);
    return pushInlineAttributedStringStartOffsetEndOffsetObjectDictSurroundingRunGlyphAttributesGlyphsInlineAccessStringIsHyperlinkIsExpandedStoryPoint(
        push, text.get(), offset, end, dictionaryWith({{"livelocator", pf::Ref<pf::Object>(object)}}).get(), false,
        false);
}

uint64_t pushTableFormulaStartingAtTableFormulaObjectSurroundingRunGlyphAttributesSurroundingAttributesGlyphsInlineAccessString(const VXInlinePush& push, uint64_t offset, pf::Object* object,
                                    const pf::Dictionary* surroundingAttributes)
{
    auto* formula = pf::as<VXTableFormula>(object);
    const uint64_t end = find_inline_end(push.model, offset, xml_table_formula);
    // The value is subject to the model's span like other elements: "12.5" in a span of 3 shows
    // "12.", while the access string gets the full value.
    const pf::Ref<pf::AttributedString> text =
        textWithAttributes(formula ? formula->renderedValue() : QString(), surroundingAttributes);
    return pushInlineAttributedStringStartOffsetEndOffsetObjectDictSurroundingRunGlyphAttributesGlyphsInlineAccessStringIsHyperlinkIsExpandedStoryPoint(
        push, text.get(), offset, end, dictionaryWith({{"tableformula", pf::Ref<pf::Object>(object)}}).get(), false,
        false);
}

uint64_t pushStoryPointStartingAtStoryPointObjectSurroundingRunGlyphAttributesSurroundingAttributesGlyphsInlineAccessStringBuildExpanded(const VXInlinePush& push, uint64_t offset, pf::Object* object,
                                  const pf::Dictionary* surroundingAttributes, bool buildExpanded)
{
    auto* storyPoint = pf::as<VXStoryPoint>(object);
    const uint64_t end = find_inline_end(push.model, offset, kInlineStoryPointKey);
    pf::Ref<pf::AttributedString> text;
    // The expanded form needs the story point's name, so an object of another type falls back to
    // the single end character.
    if (buildExpanded && storyPoint) {
        // The style is changed in a copy, as the surrounding attributes belong to the caller. They
        // must not be null when an expanded story point is built.
        pf::Ref<pf::MutableDictionary> attributes = surroundingAttributes->mutableCopy();
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyle::storyPointCharacterStyle()),
                                    kCharacterStyleKey);
        const QString& name = storyPoint->name();
        // An unnamed story point shows the mark character alone; a named one shows its name and
        // the end character, so "Draft" becomes six characters.
        const QChar mark = name.isEmpty() ? QChar(VXGGStoryPointMarkCharacter) : QChar(VXGGStoryPointEndCharacter);
        text = textWithAttributes(name + mark, attributes.get());
    } else {
        text = textWithAttributes(QString(QChar(VXGGStoryPointEndCharacter)), surroundingAttributes);
    }
    // buildExpanded is recorded as requested, while the run flag passed below is set only if there
    // is a story point too.
    const pf::Ref<pf::Dictionary> dict = dictionaryWith({{"storypoint", pf::Ref<pf::Object>(object)},
                                                         {"buildExpanded", pf::Number::withBool(buildExpanded)},
                                                         {"marker", pf::Ref<pf::Object>(markerOf(push.surroundingRun))}});
    return pushInlineAttributedStringStartOffsetEndOffsetObjectDictSurroundingRunGlyphAttributesGlyphsInlineAccessStringIsHyperlinkIsExpandedStoryPoint(
        push, text.get(), offset, end, dict.get(), false, buildExpanded && storyPoint);
}

uint64_t pushReferenceStartingAtReferenceObjectSurroundingRunGlyphAttributesGlyphsXrefResolverInlineAccessString(const VXInlinePush& push, uint64_t offset, pf::Object* object,
                                 VXXRefMap* xrefResolver)
{
    auto* reference = pf::as<VXReference>(object);
    const uint64_t end = find_inline_end(push.model, offset, kInlineReferenceKey);
    const pf::Ref<pf::MutableDictionary> surrounding = VXSurroundingCharacterAttributes(push.model, offset);
    pf::Ref<pf::AttributedString> text;
    // The map can render references only if it is also a VXXReferenceResolver. With another map,
    // or none, text stays empty and the unresolved text is used below.
    if (auto* rendering = dynamic_cast<VXXReferenceResolver*>(xrefResolver); rendering && reference)
        text = rendering->generateRenderedStringForReferenceSurroundingAttributes(reference, surrounding.get());
    if (!text)
        text = textWithAttributes(VXUnresolvedInlineText, surrounding.get());
    pf::Object* kimboa = reference ? VXKimboaInfoForTarget(xrefResolver, reference->xRefTargetID()) : nullptr;
    // What the last flow learnt of the reference's own place, so that the
    // next pass can tell whether it moved to another page.
    pf::Object* ownKimboa = reference ? VXKimboaInfoForTarget(xrefResolver, reference->uniqueID()) : nullptr;
    // Missing place information is dropped by dictionaryWith. The original string is the whole
    // text, including what the span may cut from the glyphs.
    const pf::Ref<pf::Dictionary> dict = dictionaryWith({{"reference", pf::Ref<pf::Object>(object)},
                                                         {"kimboa-info", pf::Ref<pf::Object>(kimboa)},
                                                         {"reference-kimboa-info", pf::Ref<pf::Object>(ownKimboa)},
                                                         {"original-string", text}});
    return pushInlineAttributedStringStartOffsetEndOffsetObjectDictSurroundingRunGlyphAttributesGlyphsInlineAccessStringIsHyperlinkIsExpandedStoryPoint(
        push, text.get(), offset, end, dict.get(), false, false);
}

uint64_t pushAutotitleStartingAtAutotitleObjectSurroundingRunGlyphAttributesGlyphsAutotitleResolverXrefResolverVariableProviderInlineAccessString(const VXInlinePush& push, uint64_t offset, pf::Object* object,
                                 VXAutotitleResolver* autotitleResolver, VXXRefMap* xrefResolver,
                                 VXTextVariableProvider* variableProvider)
{
    auto* autotitle = pf::as<VXAutotitle>(object);
    const uint64_t end = find_inline_end(push.model, offset, kInlineAutotitleKey);
    // An offset with all bits set and length 0 stands for no title range; it stays so when there
    // is no resolver or the object is no autotitle.
    pf::Range titleRange{~uint64_t(0), 0};
    pf::Ref<VXAutotitleRenderingInfo> renderingInfo;
    pf::Ref<pf::AttributedString> text;
    if (autotitleResolver && autotitle) {
        const pf::Ref<pf::MutableDictionary> surrounding = VXSurroundingCharacterAttributes(push.model, offset);
        // The resolver answers the text and also fills the title range and the rendering info,
        // which travel to the runs in the dictionary below.
        text = autotitleResolver->stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
            autotitle, surrounding.get(), offset, variableProvider, &titleRange, &renderingInfo,
            char16_t(VXGGStoryPointEndCharacter));
    }
    if (!text) {
        // Reset because the resolver may have written a range although it gave no text, and that
        // range would not fit the unresolved text.
        titleRange = pf::Range{~uint64_t(0), 0};
        text = textWithAttributes(VXUnresolvedInlineText, push.model->attributesAtIndex(offset, nullptr));
    }
    // A mutable copy is taken because dictionaryWith answers a plain dictionary and the target's
    // keys are added only when they exist.
    pf::Ref<pf::MutableDictionary> dict = dictionaryWith({{"autotitle", pf::Ref<pf::Object>(object)},
                                                          {"title-range", pf::Value::withRange(titleRange)},
                                                          {"marker", pf::Ref<pf::Object>(markerOf(push.surroundingRun))},
                                                          {"rendering-info", renderingInfo}})
                                              ->mutableCopy();
    const QString targetID = autotitle ? autotitle->xRefTargetID() : QString();
    // A target the last flow did not lay out (a new heading, the first
    // flow) is a target all the same, so that this flow's pass records it.
    if (!targetID.isEmpty())
        dict->setObjectForKey(pf::String::make(targetID), "xref-target-id");
    // Looked up apart from the identifier: a target the map knows nothing of keeps its identifier
    // but gets no place information.
    if (pf::Object* kimboa = VXKimboaInfoForTarget(xrefResolver, targetID))
        dict->setObjectForKey(pf::Ref<pf::Object>(kimboa), "kimboa-info");
    return pushInlineAttributedStringStartOffsetEndOffsetObjectDictSurroundingRunGlyphAttributesGlyphsInlineAccessStringIsHyperlinkIsExpandedStoryPoint(
        push, text.get(), offset, end, dict.get(), false, false);
}

// A note is a single model character, so this builds its one glyph directly: no span is looked up,
// nothing goes to the access string and the run gets no object dictionary here.
uint64_t pushNoteStartingAtAttributesGlyphs(const VXInlinePush& push, uint64_t offset, pf::Object* object)
{
    const pf::Ref<pf::MutableDictionary> surrounding = VXSurroundingCharacterAttributes(push.model, offset);
    auto* note = pf::as<VXNote>(object);
    const pf::Ref<VXNoteStream> stream = note ? note->stream() : nullptr;
    // The note's stream decides how the symbol looks, starting from the surrounding attributes;
    // without a note or a stream those are used as they are.
    const pf::Ref<pf::Dictionary> attributes = stream
        ? stream->referenceSymbolAttributesWithSurroundingAttributes(surrounding.get())
        : pf::Ref<pf::Dictionary>(surrounding);
    const pf::Ref<VXEffectiveCharacterAttributes> effective =
        VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(attributes.get(), 1.0);
    VXGlyphRunAttributes run{};
    effective->fillGlyphRunAttributes(&run);
    // The run is started first, since both the glyph and GG_PushCharacter need its index.
    const uint64_t runIndex = GG_StartNewRun(push.glyphs, run);
    VXGGGlyph glyph{};
    effective->fillGlyphGlyphForCharacterScriptOffsetUsedCharactersGlyphRunIndex(VXGGNoteCharacter, 0, offset, 1,
                                                                                 &glyph, runIndex);
    GG_PushCharacter(push.glyphs, glyph, effective.get());
    // The next character to push follows directly after the note.
    return offset + 1;
}
