/*
 * Folds neighbouring glyphs that share an element's dictionary into one placeholder glyph, whose
 * glypher is a container holding the packed originals. One walk over the array finds the groups,
 * picks the container kind by the first known key in the dictionary and hands a request to that
 * kind's maker. Offsets inside a container count from the element's start, which also tells the
 * first chunk of a broken element from the later ones. The generator retains the container,
 * because the placeholder holds only a bare pointer.
 */
#include "strikes/makers/GG_BuildInlineContainers.h"

#include "strikes/lines/VXAutotitleStrikeContainer.h"
#include "strikes/lines/VXCitationStrikeContainer.h"
#include "strikes/inline/VXLiveLocatorStrikeContainer.h"
#include "strikes/inline/VXTableFormulaStrikeContainer.h"
#include "strikes/lines/VXReferenceStrikeContainer.h"
#include "strikes/links/VXHyperlinkStrikeContainer.h"
#include "strikes/lines/VXStoryPointStrikeContainer.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "structures/autotitles/VXAutotitle.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/Value.h"

#include <algorithm>

namespace {

// What a maker gets for one group. The packed glyphs are handed to the container without a copy,
// and their offsets are already relative to the element. firstChunk is true exactly when
// offsetInModel is 0.
struct ContainerRequest {
    pf::Dictionary* dict;
    VXGlyphGenerator* packed;
    uint64_t offsetInModel;
    bool firstChunk;
    int16_t paragraphLevel;
};

using ContainerMaker = pf::Ref<VXInlineTextSegmentGlypher> (*)(const ContainerRequest&);

// The marker may be stored as a marker object or as a plain number; no entry, or one of another
// class, gives 0.
int32_t markerValue(pf::Dictionary* dict)
{
    auto* marker = dynamic_cast<VXMarkerType*>(dict->objectForKey(QStringLiteral("marker")));
    if (marker)
        return marker->value();
    auto* number = dynamic_cast<pf::Number*>(dict->objectForKey(QStringLiteral("marker")));
    return number ? number->intValue() : 0;
}

pf::Ref<VXInlineTextSegmentGlypher> makeCitation(const ContainerRequest& r)
{
    return VXCitationStrikeContainer::initWithGlyphArrayNoCopy(
        r.packed, r.offsetInModel, r.paragraphLevel, r.firstChunk,
        pf::Ref<VXExternalCitation>(dynamic_cast<VXExternalCitation*>(r.dict->objectForKey(QStringLiteral("citation")))));
}

// A value of another class under the key casts to null, and the container is then made with an
// empty link.
pf::Ref<VXInlineTextSegmentGlypher> makeHyperlink(const ContainerRequest& r)
{
    return VXHyperlinkStrikeContainer::initWithGlyphArrayNoCopy(
        r.packed, r.offsetInModel, r.paragraphLevel,
        pf::Ref<VXHyperlink>(dynamic_cast<VXHyperlink*>(r.dict->objectForKey(QStringLiteral("hyperlink")))));
}

pf::Ref<VXInlineTextSegmentGlypher> makeReference(const ContainerRequest& r)
{
    pf::Ref<VXReferenceStrikeContainer> container = VXReferenceStrikeContainer::initWithGlyphArrayNoCopy(
        r.packed, r.offsetInModel, r.paragraphLevel, r.firstChunk,
        pf::Ref<VXReference>(dynamic_cast<VXReference*>(r.dict->objectForKey(QStringLiteral("reference")))));
    // The info goes to the first chunk only, so a reference broken over two lines does not carry
    // it twice.
    if (r.firstChunk)
        container->setKimboaInfo(pf::Ref<pf::Object>(r.dict->objectForKey(QStringLiteral("reference-kimboa-info"))));
    return container;
}

pf::Ref<VXInlineTextSegmentGlypher> makeAutotitle(const ContainerRequest& r)
{
    auto* title = dynamic_cast<pf::Value*>(r.dict->objectForKey(QStringLiteral("title-range")));
    auto* autotitle = dynamic_cast<VXAutotitle*>(r.dict->objectForKey(QStringLiteral("autotitle")));
    auto* targetID = dynamic_cast<pf::String*>(r.dict->objectForKey(QStringLiteral("xref-target-id")));
    // Without a title range the container gets the location VXAutotitleNoTitle with length 0.
    // Later chunks get an empty target id and no kimboa-info, while the rendering info goes to
    // every chunk.
    return VXAutotitleStrikeContainer::initWithGlyphArrayNoCopy(
        r.packed, r.offsetInModel, r.paragraphLevel, title ? title->rangeValue() : pf::makeRange(VXAutotitleNoTitle, 0),
        r.firstChunk && targetID ? targetID->value() : QString(),
        r.firstChunk ? pf::Ref<pf::Object>(r.dict->objectForKey(QStringLiteral("kimboa-info"))) : nullptr,
        autotitle ? autotitle->identification() : 0,
        pf::Ref<pf::Object>(r.dict->objectForKey(QStringLiteral("rendering-info"))), markerValue(r.dict));
}

pf::Ref<VXInlineTextSegmentGlypher> makeLiveLocator(const ContainerRequest& r)
{
    return VXLiveLocatorStrikeContainer::initWithGlyphArrayNoCopyOffsetInModelParagraphLevelLiveLocator(
        r.packed, r.offsetInModel, r.paragraphLevel,
        dynamic_cast<VXLiveLocator*>(r.dict->objectForKey(QStringLiteral("livelocator"))));
}

pf::Ref<VXInlineTextSegmentGlypher> makeTableFormula(const ContainerRequest& r)
{
    return VXTableFormulaStrikeContainer::initWithGlyphArrayNoCopyOffsetInModelParagraphLevelTableFormula(
        r.packed, r.offsetInModel, r.paragraphLevel,
        dynamic_cast<VXTableFormula*>(r.dict->objectForKey(QStringLiteral("tableformula"))));
}

// Collapsed, its one mark keeps its place in the line and draws nothing.
pf::Ref<VXInlineTextSegmentGlypher> makeStoryPoint(const ContainerRequest& r)
{
    auto* expanded = dynamic_cast<pf::Number*>(r.dict->objectForKey(QStringLiteral("buildExpanded")));
    return VXStoryPointStrikeContainer::initWithGlyphArrayNoCopy(
        r.packed, r.offsetInModel, r.paragraphLevel,
        pf::Ref<VXStoryPoint>(dynamic_cast<VXStoryPoint*>(r.dict->objectForKey(QStringLiteral("storypoint")))),
        markerValue(r.dict), expanded && expanded->boolValue());
}

struct ContainerKind {
    const char* key;
    uint32_t placeholder;
    ContainerMaker make;   // none: no container is made yet; the element's glyphs stay as they are
};

// In the order the keys are looked for.
const ContainerKind kContainerKinds[] = {
    {"citation", VXGGCitationCharacter, makeCitation},
    {"hyperlink", VXGGHyperlinkCharacter, makeHyperlink},
    {"livelocator", VXGGLiveLocatorCharacter, makeLiveLocator},
    {"tableformula", VXGGTableFormulaCharacter, makeTableFormula},
    {"storypoint", VXGGStoryPointCharacter, makeStoryPoint},
    {"reference", VXGGReferenceCharacter, makeReference},
    {"autotitle", VXGGAutotitleCharacter, makeAutotitle},
};

// The first match in table order decides: a dictionary with both a citation and a reference makes
// a citation container. Without a known key the answer is null and the glyphs are left alone.
const ContainerKind* kindOf(pf::Dictionary* dict)
{
    for (const ContainerKind& kind : kContainerKinds) {
        if (dict->objectForKey(QString::fromLatin1(kind.key)))
            return &kind;
    }
    return nullptr;
}

pf::Dictionary* dictOfGlyph(const VXGlyphGenerator* gg, uint64_t i)
{
    return GRA_RunAtIndex(gg->runs, gg->glyphs[i].fGlyphRunIndex).objectDict;
}

// The element's text from its start to the end of the packed glyphs, whose
// offsets are the element's.
QString elementText(const VXGlyphGenerator* packed, uint64_t start, VXInlineAccessString* displayedText)
{
    // The furthest character end that a glyph covers, counted from the element's start and not
    // from the chunk's first glyph. A later chunk with offsets 7 to 11, one character each,
    // reaches 12, so its text includes the 7 characters before it.
    uint64_t reach = 0;
    for (uint64_t i = 0; i < packed->count; ++i)
        if (packed->glyphs[i].fGlyphOffset < displayedText->length())
            reach = std::max(reach, packed->glyphs[i].fGlyphOffset + packed->glyphs[i].fGlyphCharacterCount);
    // Checking start first and then comparing with the length left over keeps the unsigned
    // arithmetic from wrapping. A range past the end gives an empty text.
    if (start > displayedText->length() || reach > displayedText->length() - start)
        return {};
    QString text(qsizetype(reach), Qt::Uninitialized);
    displayedText->getCharactersRange(reinterpret_cast<char16_t*>(text.data()), pf::makeRange(start, reach));
    return text;
}

// Replaces glyphs [a, e) by the container's placeholder glyph.
void replaceGroup(VXGlyphGenerator* gg, uint64_t a, uint64_t e, const ContainerKind& kind, pf::Dictionary* dict,
                  int16_t paragraphLevel, VXInlineAccessString* displayedText)
{
    const uint64_t start = GRA_RunAtIndex(gg->runs, gg->glyphs[a].fGlyphRunIndex).inlineStartOffset;
    VXGlyphGenerator* packed = GG_PackRangeWithAttributes(gg, a, e, true);
    for (uint64_t i = 0; i < packed->count; ++i)
        packed->glyphs[i].fGlyphOffset -= start;
    // The array's own glyph still has its paragraph offset, so the start is taken off here too.
    // With a start of 40, a first glyph at 47 gives 7, a later chunk; one at 40 gives 0, the first
    // chunk.
    const uint64_t offsetInModel = gg->glyphs[a].fGlyphOffset - start;
    pf::Ref<VXInlineTextSegmentGlypher> container =
        kind.make({dict, packed, offsetInModel, offsetInModel == 0, paragraphLevel});
    if (displayedText)
        container->setText(elementText(packed, start, displayedText));
    // The local reference ends with this function while the glyph keeps a bare pointer, so the
    // generator has to hold the container.
    GG_RetainGlypher(gg, container.get());

    VXGlyphRunAttributes run{};
    GRA_FillDefaultAttributes(&run, container->metrics());
    // The new run starts from default attributes, so the insertion or deletion type and its author
    // are carried over by hand; otherwise the placeholder would lose them.
    if (auto* type = dynamic_cast<pf::Number*>(dict->objectForKey(QStringLiteral("insertion-deletion-type"))))
        run.characterInsertionDeletionType = type->intValue();
    if (auto* author = dynamic_cast<pf::Number*>(dict->objectForKey(QStringLiteral("author-id"))))
        run.characterInsertionDeletionAuthorID = author->unsignedLongLongValue();
    const uint64_t runIndex = GRA_Append(gg->runs, run);

    // The group collapses here, so packing it and reading the offset and run of glyph a must come
    // before.
    GG_ManyToOne(gg, a, e - a);
    VXGGGlyph& glyph = gg->glyphs[a];
    glyph.fGlyphUnicode = kind.placeholder;
    glyph.fGlyphGlypher = container.get();
    glyph.fGlyphCanBreakLineBefore = 1;
    glyph.fGlyphGID = VXGGInlineContainerGlyph;
    glyph.fGlyphRunIndex = runIndex;
    glyph.fGlyphScale = 1.0;
    glyph.fGlyphX.fFloat = container->getGlyphWidth(0);
    glyph.fGlyphY.fFloat = 0;
    glyph.fGlyphTrackingExtra.fFloat = 0;
    glyph.fGlyphYExtra = 0;
}

} // namespace

void GG_BuildInlineContainers(VXGlyphGenerator* gg, int16_t paragraphLevel, VXInlineAccessString* displayedText)
{
    if (!gg || !gg->runs)
        return;
    uint64_t a = 0;
    while (a < gg->count) {
        pf::Dictionary* dict = dictOfGlyph(gg, a);
        uint64_t e = a + 1;
        // Groups by the dictionary's address, not its content: two equal but separate dictionaries
        // side by side give two containers.
        while (e < gg->count && dictOfGlyph(gg, e) == dict)
            ++e;
        const ContainerKind* kind = dict ? kindOf(dict) : nullptr;
        if (!kind || !kind->make) {
            a = e;
            continue;
        }
        replaceGroup(gg, a, e, *kind, dict, paragraphLevel, displayedText);
        // A group at 3 to 6 is now one glyph at 3, so the walk goes on at 4 and not at the old
        // end, 7.
        a += 1;
    }
}
