// Collecting styles and attribute values over a range, and inside the texts
// that the inline objects of the range show.

#include "structure-operations/deepattributes/VXDeepAttributeCollection.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "structures/autotitles/VXAutotitle.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "text/vocabulary/VXCharacterSet.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXHyperlink.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "foundation/logging/VXLog.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXReferenceFormat.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/vocabulary/VXTextView.h"

#include "pf/Null.h"
#include "pf/String.h"

#include <algorithm>

namespace {

// Autotitles, citations, hyperlinks and cross-references: the texts that
// stand inside a paragraph.
constexpr VXDiggingPlaceType kCollectInlinePlaces = 0x11C;

// Nulls are dropped here, so callers can pass a failed lookup or an output array that is not
// wanted without checking first. Equality decides, not identity, and the first of two equal values
// keeps its place.
void addDistinct(pf::MutableArray* array, pf::Object* value)
{
    if (array && value && !array->containsObject(value))
        array->addObject(pf::Ref<pf::Object>(value));
}

// Clamps a range to the text. With a length of 10, {8, 5} becomes {8, 2} and {12, 3} becomes the
// empty {10, 0}. Taking the minimum against length - start, instead of adding location and length,
// keeps a very large length from overflowing.
pf::Range collectionRangeIn(const pf::AttributedString* text, pf::Range range)
{
    const uint64_t length = text->length();
    const uint64_t start = std::min(range.location, length);
    return pf::makeRange(start, std::min(range.length, length - start));
}

// Calls the block once per run of the range (longest effective ranges).
template <class Block> void forEachCollectedRun(const pf::AttributedString* text, pf::Range range, Block block)
{
    if (!text)
        return;
    // The stop flag is left untouched, so the walk goes through the whole clamped range.
    text->enumerateAttributesInRangeOptionsUsingBlock(collectionRangeIn(text, range), 0,
                                                      [&](pf::Dictionary* attributes, pf::Range run, bool*) {
                                                          block(attributes, run);
                                                      });
}

// A run without the key adds nothing: an absent style is no style.
void collectStyleRuns(const pf::AttributedString* text, pf::Range range, const QString& key,
                      bool (*hasOverrides)(const pf::Dictionary*), bool listParagraphsOnly, pf::MutableArray* styles,
                      pf::MutableArray* overridden)
{
    forEachCollectedRun(text, range, [&](pf::Dictionary* attributes, pf::Range) {
        // The list test comes before the style lookup: a run that carries a list style but no list
        // level does not count as part of a list.
        if (listParagraphsOnly && !attributes->objectForKey(kListLevel))
            return;
        pf::Object* style = attributes->objectForKey(key);
        if (!style)
            return;
        // The same style object goes into both arrays. A style used by one plain run and one
        // overriding run is therefore in styles and in overridden, and overridden holds nothing
        // that styles lacks when both arrays start empty.
        addDistinct(styles, style);
        if (hasOverrides(attributes))
            addDistinct(overridden, style);
    });
}

// objectA changes its role with the code: it is the key string for generic values but the array
// that receives the styles for the two style codes. The other outputs shift accordingly, so
// overridden styles arrive in objectB. An unknown code collects nothing.
void collectByCode(const pf::AttributedString* text, VXDeepCollectCode code, pf::Object* objectA,
                   pf::MutableArray* objectB, pf::MutableArray* objectC, pf::Range range, bool partialAttributes)
{
    switch (code) {
    case VXDeepCollectGenericAttribute:
        collectGenericAttributeInRangeAttributeContainer(text, pf::stringValue(objectA), range, objectB);
        break;
    case VXDeepCollectCharacterStyles:
        collectCharacterStylesInRangeCharacterStylesOverridenStylesVariationsPartialAttributes(
            text, range, pf::as<pf::MutableArray>(objectA), objectB, objectC, partialAttributes);
        break;
    case VXDeepCollectParagraphStyles:
        collectParagraphStylesInRangeParagraphStylesOverridenStyles(text, range, pf::as<pf::MutableArray>(objectA),
                                                                    objectB);
        break;
    default:
        break;
    }
}

// The run of the inline object at the offset, at least its placeholder.
uint64_t collectedRunEnd(pf::Range run, uint64_t at)
{
    // The result is at least at + 1, so the scan that uses it moves forward even when no run is
    // found. For a placeholder at 5, the run {5, 3} gives 8, while a missing run or {2, 2} gives
    // 6.
    return run.location == pf::NotFound || run.length == 0 ? at + 1 : std::max(at + 1, run.location + run.length);
}

// Collects from all of a nested text with digging off. Only the runs of that text count: a
// placeholder inside it is not followed, which also bounds the recursion.
void collectWhole(const pf::AttributedString* nested, VXDeepCollectCode code, pf::Object* objectA,
                  pf::MutableArray* objectB, pf::MutableArray* objectC, bool partialAttributes)
{
    if (nested)
        deepCollectBottleneckWithSelectorObjectAObjectBObjectCRangeDigDigInTablesPartialAttributes(
            nested, code, objectA, objectB, objectC, pf::makeRange(0, nested->length()), false, false, partialAttributes);
}

} // namespace

void collectGenericAttributeInRangeAttributeContainer(const pf::AttributedString* text, const QString& key,
                                                      pf::Range range, pf::MutableArray* container)
{
    if (!container)
        return;
    forEachCollectedRun(text, range, [&](pf::Dictionary* attributes, pf::Range) {
        // A run without the key yields null here, which addDistinct ignores.
        addDistinct(container, attributes->objectForKey(key));
    });
}

// For runs with style A, no style, and A again, partialAttributes gives the styles A and the null
// object; without it the result is A alone. The null object lets a caller tell a range that is
// styled throughout from one that is styled in part.
void collectCharacterStylesInRangeCharacterStylesOverridenStylesVariationsPartialAttributes(
    const pf::AttributedString* text, pf::Range range, pf::MutableArray* styles, pf::MutableArray* overridden,
    pf::MutableArray* variations, bool partialAttributes)
{
    forEachCollectedRun(text, range, [&](pf::Dictionary* attributes, pf::Range run) {
        pf::Object* style = attributes->objectForKey(kCharacterStyleKey);
        // The null object is a real value to addDistinct, unlike a null pointer. It passes the
        // check for a missing style below and can also enter overridden if the unstyled run has
        // overrides.
        if (!style && partialAttributes)
            style = pf::Null::null();
        pf::Object* variation = attributes->objectForKey(kCharacterStyleVariationKey);
        if (!variation)
            variation = partialAttributes ? static_cast<pf::Object*>(pf::Null::null())
                                          : VXCharacterStyleVariation::characterStyleVariationWithValue(0);
        // Reached only without partialAttributes. Returning here also drops the variation of the
        // run, so variations come only from runs that added a style.
        if (!style) {
            VXLog_imp(1, "%s no character style in attributes range: %@, %@", __func__, pf::stringFromRange(run),
                      attributes->description());
            return;
        }
        addDistinct(styles, style);
        addDistinct(variations, variation);
        if (hasCharacterStyleOverrides(attributes))
            addDistinct(overridden, style);
    });
}

void collectParagraphStylesInRangeParagraphStylesOverridenStyles(const pf::AttributedString* text, pf::Range range,
                                                                 pf::MutableArray* styles, pf::MutableArray* overridden)
{
    collectStyleRuns(text, range, xml_paragraph_style, hasParagraphStyleOverrides, false, styles, overridden);
}

// The common path of the deep collections. It first collects from the runs of the range itself,
// then scans the same range for placeholder characters and repeats the collection in the texts
// behind them, adding to the same arrays. That sharing is what keeps values distinct across all
// the texts.
void deepCollectBottleneckWithSelectorObjectAObjectBObjectCRangeDigDigInTablesPartialAttributes(
    const pf::AttributedString* text, VXDeepCollectCode code, pf::Object* objectA, pf::MutableArray* objectB,
    pf::MutableArray* objectC, pf::Range range, bool dig, bool digInTables, bool partialAttributes)
{
    if (!text)
        return;
    collectByCode(text, code, objectA, objectB, objectC, range, partialAttributes);
    range = collectionRangeIn(text, range);
    // Tested after clamping, so a range that lies wholly behind the end of the text stops here as
    // well.
    if (!dig || range.length == 0)
        return;
    // The mask decides where the scan stops. Table placeholders join it only on request; otherwise
    // the row group case below is not meant to be reached.
    const VXDiggingPlaceType mask = kCollectInlinePlaces | (digInTables ? VXDiggingPlaceType{VXDiggingPlaceTableRowGroup} : VXDiggingPlaceType{0});
    const VXCharacterSet& places = diggingPlacesCharacterSetWithDiggingPlaceType(mask);
    // Inline texts stand inside a paragraph of the outer text, so paragraph styles are not
    // collected from them. The scan still runs for that code because table cells have paragraphs
    // of their own.
    const bool inlineTexts = code == VXDeepCollectGenericAttribute || code == VXDeepCollectCharacterStyles;
    const uint64_t end = pf::maxRange(range);
    for (uint64_t position = range.location; position < end;) {
        const uint64_t at =
            rangeOfCharacterFromSet(VXTextView(*text), places, pf::makeRange(position, end - position), false).location;
        if (at == pf::NotFound)
            break;
        pf::Dictionary* attributes = text->attributesAtIndex(at, nullptr);
        // The default step is one character. The inline cases replace it with the end of the
        // object's run, so the other characters of that run are not searched for further
        // placeholders.
        position = at + 1;
        switch (text->characterAtIndex(at).unicode()) {
        case VXReferenceCharacter:
            position = collectedRunEnd(getReferenceRangeAtOffset(text, at), at);
            // A cross-reference shows several styled components, and each is collected as a text
            // of its own, in the order of the format.
            if (auto* reference = pf::as<VXReference>(attributes->objectForKey(kInlineReferenceKey));
                reference && reference->format() && inlineTexts)
                for (const auto& component : reference->format()->styledComponants())
                    collectWhole(component.get(), code, objectA, objectB, objectC, partialAttributes);
            break;
        case VXAutotitleCharacter:
            position = collectedRunEnd(getAutotitleRangeAtOffset(text, at), at);
            if (auto* autotitle = pf::as<VXAutotitle>(attributes->objectForKey(kInlineAutotitleKey)); autotitle && inlineTexts)
                collectWhole(autotitle->attributedTitle().get(), code, objectA, objectB, objectC, partialAttributes);
            break;
        case VXCitationCharacter:
            position = collectedRunEnd(getCitationRangeAtOffset(text, at), at);
            if (auto* citation = pf::as<VXExternalCitation>(attributes->objectForKey(kInlineExternalCitationKey));
                citation && inlineTexts) {
                // The reference keeps the rendered string alive while it is being collected from.
                pf::Ref<pf::AttributedString> shown = citation->renderedString();
                // A rendered text of fewer than two characters adds nothing; the same limit holds
                // for hyperlinks below, but not for autotitles or reference components.
                if (shown && shown->length() >= 2)
                    collectWhole(shown.get(), code, objectA, objectB, objectC, partialAttributes);
            }
            break;
        case VXHyperlinkCharacter:
            position = collectedRunEnd(getHyperlinkRangeAtOffset(text, at), at);
            if (auto* link = pf::as<VXHyperlink>(attributes->objectForKey(kHyperlinkKey)); link && inlineTexts) {
                const pf::AttributedString* shown = link->displayText();
                if (shown && shown->length() >= 2)
                    collectWhole(shown, code, objectA, objectB, objectC, partialAttributes);
            }
            break;
        case VXTableRowGroupCharacter:
            // Cells are collected for every code, without the inlineTexts test. They are entered
            // with digging on but table digging off: the inline texts within a cell count, while a
            // table nested in that cell is passed over.
            if (auto* rowGroup = pf::as<VXTableRowGroupInterface>(attributes->objectForKey(kInlineTableRowGroupKey)))
                rowGroup->forEachShownCellText([&](const pf::AttributedString* contents) {
                    deepCollectBottleneckWithSelectorObjectAObjectBObjectCRangeDigDigInTablesPartialAttributes(
                        contents, code, objectA, objectB, objectC, pf::makeRange(0, contents->length()), true, false,
                        partialAttributes);
                });
            break;
        default:
            break;
        }
    }
}

// Runs without the key leave no trace in the result, since partialAttributes is off and has no
// bearing on generic values.
pf::Ref<pf::MutableArray> deepCollectGenericAttributeRangeDigInTables(const pf::AttributedString* text,
                                                                      const QString& key, pf::Range range,
                                                                      bool digInTables)
{
    auto values = pf::MutableArray::create();
    // The string object made from the key is a temporary that lives until the whole call has
    // returned, which is long enough because it is only read during the collection.
    deepCollectBottleneckWithSelectorObjectAObjectBObjectCRangeDigDigInTablesPartialAttributes(
        text, VXDeepCollectGenericAttribute, pf::str(key).get(), values.get(), nullptr, range, true, digInTables, false);
    return values;
}

pf::Ref<pf::MutableArray> deepCollectCharacterStylesInRangeOverridenStylesVariationsDigInTablesPartialAttributes(
    const pf::AttributedString* text, pf::Range range, pf::Ref<pf::MutableArray>* overridden,
    pf::Ref<pf::MutableArray>* variations, bool digInTables, bool partialAttributes)
{
    // All three arrays are created even if the caller wants only the styles, so the collection
    // needs no special case; the outputs are handed over afterwards.
    auto styles = pf::MutableArray::create();
    auto overriddenStyles = pf::MutableArray::create();
    auto variationValues = pf::MutableArray::create();
    deepCollectBottleneckWithSelectorObjectAObjectBObjectCRangeDigDigInTablesPartialAttributes(
        text, VXDeepCollectCharacterStyles, styles.get(), overriddenStyles.get(), variationValues.get(), range, true,
        digInTables, partialAttributes);
    if (overridden)
        *overridden = overriddenStyles;
    if (variations)
        *variations = variationValues;
    return styles;
}

// With digInTables off, digging adds nothing to this result, because inline texts are skipped for
// paragraph styles. With it on, the styles of the cells follow those of the range.
pf::Ref<pf::MutableArray> deepCollectParagraphStylesInRangeOverridenStylesDigInTables(
    const pf::AttributedString* text, pf::Range range, pf::Ref<pf::MutableArray>* overridden, bool digInTables)
{
    auto styles = pf::MutableArray::create();
    auto overriddenStyles = pf::MutableArray::create();
    deepCollectBottleneckWithSelectorObjectAObjectBObjectCRangeDigDigInTablesPartialAttributes(
        text, VXDeepCollectParagraphStyles, styles.get(), overriddenStyles.get(), nullptr, range, true, digInTables,
        false);
    if (overridden)
        *overridden = overriddenStyles;
    return styles;
}

namespace {

// Works on the runs of the given text alone and never digs. The key and the override test must
// belong to the same kind of style, or overridden would report changes of another kind.
pf::Ref<pf::MutableArray> collectRangingStyles(const pf::AttributedString* text, pf::Range range, const QString& key,
                                               bool (*hasOverrides)(const pf::Dictionary*), bool listParagraphsOnly,
                                               pf::Ref<pf::MutableArray>* overridden)
{
    auto styles = pf::MutableArray::create();
    auto overriddenStyles = pf::MutableArray::create();
    collectStyleRuns(text, range, key, hasOverrides, listParagraphsOnly, styles.get(), overriddenStyles.get());
    if (overridden)
        *overridden = overriddenStyles;
    return styles;
}

} // namespace

pf::Ref<pf::MutableArray> collectPageStylesInRangeOverridenStyles(const pf::AttributedString* text, pf::Range range,
                                                                  pf::Ref<pf::MutableArray>* overridden)
{
    return collectRangingStyles(text, range, kPageStyleKey, hasPageStyleOverrides, false, overridden);
}

pf::Ref<pf::MutableArray> collectSectionStylesInRangeOverridenStyles(const pf::AttributedString* text, pf::Range range,
                                                                     pf::Ref<pf::MutableArray>* overridden)
{
    return collectRangingStyles(text, range, kSectionStyleKey, hasSectionStyleOverrides, false, overridden);
}

pf::Ref<pf::MutableArray> collectListStylesInRangeOverridenStyles(const pf::AttributedString* text, pf::Range range,
                                                                  pf::Ref<pf::MutableArray>* overridden)
{
    // The true flag restricts the walk to runs with a list level, which page and section styles do
    // not need.
    return collectRangingStyles(text, range, kListStyleKey, hasListStyleOverrides, true, overridden);
}
