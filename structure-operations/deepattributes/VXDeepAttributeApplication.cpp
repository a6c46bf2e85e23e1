// The deep operations: a flat operation over the range, then the same
// operation inside the texts that inline objects of the range show, one level
// deep (two through table cells), with the changed objects put back.

#include "structure-operations/deepattributes/VXDeepAttributeApplication.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "text/vocabulary/VXCharacterSet.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXHyperlink.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXReferenceFormat.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"
#include "text/vocabulary/VXTextView.h"

#include "pf/Array.h"
#include "pf/String.h"

namespace {

// The places a character operation enters: autotitles, citations,
// hyperlinks, cross-references and inline elements.
constexpr VXDiggingPlaceType kDeepCharacterPlaces = 0x51C;

// Turns the array packed by deepKeyArray back into a list in the same order. When the object is
// not a pf::Array the result is an empty list, so the remove and replace operations then run with
// no keys. The const_cast only serves the cast to pf::Array; the array is read, not changed.
QStringList deepKeyList(const pf::Object* keys)
{
    QStringList list;
    if (auto* array = pf::as<pf::Array>(const_cast<pf::Object*>(keys)))
        for (const auto& key : *array)
            list << pf::stringValue(key);
    return list;
}

// Packs the keys as an array object because the bottleneck passes its operands as plain pf::Object
// references. Order is kept and duplicates stay, so deepKeyList gives back the same list.
pf::Ref<pf::Array> deepKeyArray(const QStringList& keys)
{
    auto array = pf::MutableArray::create();
    for (const QString& key : keys)
        array->addObject(pf::str(key));
    return array;
}

// Unpacks the two untyped operands and calls the one flat function that fits. What a and b hold
// depends on the operation, so a new operation needs its operands agreed here and in the deep
// entry function that passes them. The author and time stamp come from the options, which is how
// they reach inner texts as well.
void runFlatOperation(pf::MutableAttributedString* text, VXDeepApplyOperation operation, const pf::Ref<pf::Object>& a,
                      const pf::Ref<pf::Object>& b, pf::Range range, const VXDeepApplyOptions& o)
{
    switch (operation) {
    case VXDeepApplyAttribute:
        // Paragraph and character forms share one operation code; this flag alone picks between
        // them. The flat functions take the value before the key, so b is passed ahead of a.
        if (o.paragraphAttribute)
            applyParagraphAttributeKeyRangeChangeAuthorTimeStamp(text, b, pf::stringValue(a), range, o.changeAuthor, o.timeStamp);
        else
            applyCharacterAttributeKeyRangeChangeAuthorTimeStamp(text, b, pf::stringValue(a), range, o.changeAuthor, o.timeStamp);
        break;
    case VXDeepRemoveAttributes:
        if (o.paragraphAttribute)
            removeParagraphAttributesRangeChangeAuthorTimeStamp(text, deepKeyList(a.get()), range, o.changeAuthor, o.timeStamp);
        else
            removeCharacterAttributesRangeChangeAuthorTimeStamp(text, deepKeyList(a.get()), range, o.changeAuthor, o.timeStamp);
        break;
    case VXDeepApplyCharacterStyle:
        applyCharacterStyleRangeSmartChangeAuthorTimeStamp(text, pf::as<VXCharacterStyle>(a), range,
                                                           o.smartCharacterStyleApplication, o.changeAuthor, o.timeStamp);
        break;
    case VXDeepApplyVariation:
        applyVariationRangeChangeAuthorTimeStamp(text, pf::as<VXCharacterStyleVariation>(a), range, o.changeAuthor, o.timeStamp);
        break;
    case VXDeepApplyCharacterFont:
        // The main-font flag is not an option of its own: it is true exactly when the font key in
        // b equals kCharacterMainFontKey. Any other key, or a b that holds no such string, applies
        // the font as a non-main one.
        applyCharacterFontRangeIsMainFontApplyByResolvingChangeAuthorTimeStamp(
            text, pf::as<VXCharacterFont>(a), range, pf::stringValue(b) == kCharacterMainFontKey, o.applyFontByResolving,
            o.changeAuthor, o.timeStamp);
        break;
    case VXDeepResolveGenericFonts:
        // Takes neither author nor time stamp, so these two options have no effect on this
        // operation.
        resolveGenericFontsInRange(text, range);
        break;
    // Both conversions go through one function, and the operation code tells it which trait to
    // change. For example, VXDeepConvertToItalic with a true flag passes on = true and italic =
    // true, while VXDeepConvertToBold with the same flag passes italic = false.
    case VXDeepConvertToBold:
    case VXDeepConvertToItalic: {
        auto* flag = pf::as<VXBool>(a);
        // A missing flag object counts as off, so the trait is then taken away rather than left
        // alone.
        convertFontFaceToTraitItalicRangeApplyByResolvingChangeAuthorTimeStamp(
            text, flag && flag->value() != 0, operation == VXDeepConvertToItalic, range, o.applyFontByResolving,
            o.changeAuthor, o.timeStamp);
        break;
    }
    case VXDeepApplyOpentypeFeatureBits: {
        auto* bits = pf::as<VXOpenTypeFeatures>(a);
        auto* mask = pf::as<VXOpenTypeFeatures>(b);
        // Both objects are needed, since the bits mean nothing without the mask that goes with
        // them; if either is missing the text stays unchanged.
        if (bits && mask)
            applyOpentypeFeatureBitsMaskRangeChangeAuthorTimeStamp(text, bits->value(), mask->value(), range, o.changeAuthor,
                                                                   o.timeStamp);
        break;
    }
    case VXDeepReplaceAttributes:
        if (o.paragraphAttribute)
            replaceParagraphAttributesFromGroupWithAttributesRangeChangeAuthorTimeStamp(
                text, deepKeyList(a.get()), pf::as<pf::Dictionary>(b), range, o.changeAuthor, o.timeStamp);
        else
            replaceCharacterAttributesFromGroupWithAttributesRangeChangeAuthorTimeStamp(
                text, deepKeyList(a.get()), pf::as<pf::Dictionary>(b), range, o.changeAuthor, o.timeStamp);
        break;
    // An unknown code changes nothing here, but the bottleneck still goes on to walk the inline
    // objects afterwards.
    default:
        break;
    }
}

// The options for a text one level in: no further digging.
VXDeepApplyOptions innerOptions(VXDeepApplyOptions o)
{
    // Clearing dig ends the recursion: the bottleneck returns right after the flat pass, before it
    // looks at digInTables. The rest of the copy, such as the author, time stamp, smart and
    // font-resolving flags, stays, so the inner text is changed and tracked the same way as the
    // outer one.
    o.dig = false;
    o.digInTables = false;
    // The text shown by an inline object is handled as characters, so the flat pass picks the
    // character functions for it.
    o.paragraphAttribute = false;
    return o;
}

// Gives a usable run for the object character at `at`. When the lookup finds nothing or an empty
// run, the character alone is the run: at = 12 with length 0 gives {12, 1}. The callers set their
// next position to the run's end, so a zero length would not move them on, and pf::NotFound as a
// location would throw them out of the text.
pf::Range deepRunOf(pf::Range run, uint64_t at)
{
    return run.location == pf::NotFound || run.length == 0 ? pf::makeRange(at, 1) : run;
}

} // namespace

// Calls itself on a mutable copy of each inner text, with options that dig less each time, so the
// depth is bounded: outer text, then an object's text, or outer text, cell, and an object's text
// in that cell. The objects found are not edited in place; a new object is built around the
// changed copy and put back into the text.
void deepApplyBottleneckWithSelectorObjectAObjectBRange(pf::MutableAttributedString* text, VXDeepApplyOperation operation,
                                                        const pf::Ref<pf::Object>& objectA,
                                                        const pf::Ref<pf::Object>& objectB, pf::Range range,
                                                        const VXDeepApplyOptions& options)
{
    if (!text)
        return;
    // Runs before the walk, so the attributes read at each object below already carry the change,
    // and the model strings built from them do too.
    runFlatOperation(text, operation, objectA, objectB, range, options);
    // An empty range still gets the flat pass, which may matter for paragraph operations, but
    // there are no characters in it to enter.
    if (!options.dig || range.length == 0)
        return;
    // A paragraph operation does not enter the character places, so it can only reach inner text
    // through tables. With paragraphAttribute set and digInTables off the mask is 0 and the flat
    // pass was the whole job; with digInTables on, only table row groups are searched for.
    VXDiggingPlaceType mask = options.paragraphAttribute ? 0 : kDeepCharacterPlaces;
    if (options.digInTables)
        mask |= VXDiggingPlaceTableRowGroup;
    if (mask == 0)
        return;
    const VXCharacterSet& places = diggingPlacesCharacterSetWithDiggingPlaceType(mask);
    // Replacing a run by a changed model string keeps its length, so the end
    // stays where it was.
    const uint64_t end = std::min(range.location + range.length, text->length());
    // The end is clamped to the text: a range {15, 10} in a text of 20 characters ends at 20. The
    // loop has no step of its own, so the body must move position forward on every pass.
    for (uint64_t position = range.location; position < end;) {
        // Searches only from position up to end, so objects already handled are not met again.
        const uint64_t at = rangeOfCharacterFromSet(VXTextView(*text), places, pf::makeRange(position, end - position), false).location;
        if (at == pf::NotFound)
            break;
        pf::Ref<pf::Dictionary> attributes(text->attributesAtIndex(at, nullptr));
        const char16_t c = text->characterAtIndex(at).unicode();
        // The default step is one character, set before the switch so that a case which leaves
        // early still makes progress. Cases whose object covers a longer run move position to the
        // end of that run.
        position = at + 1;
        switch (c) {
        case VXReferenceCharacter: {
            auto* reference = pf::as<VXReference>(attributes->objectForKey(kInlineReferenceKey));
            if (!reference)
                break;
            // The run is looked up and skipped before the format is examined, so a reference that
            // has no components is passed over whole rather than character by character.
            const pf::Range run = deepRunOf(getReferenceRangeAtOffset(text, at), at);
            position = run.location + run.length;
            VXReferenceFormat* format = reference->format();
            // A missing format gives an empty vector, and the check below then leaves the
            // reference alone. Past that check the format is known to be non-null.
            std::vector<pf::Ref<pf::AttributedString>> components = format ? format->styledComponants() : decltype(components){};
            if (components.empty())
                break;
            std::vector<pf::Ref<pf::AttributedString>> changed;
            for (const auto& component : components) {
                // The components belong to the current format, so the operation works on copies
                // and a new format is made from them. The order is kept, with one changed copy for
                // each component.
                auto copy = component->mutableCopy();
                deepApplyBottleneckWithSelectorObjectAObjectBRange(copy.get(), operation, objectA, objectB,
                                                                   pf::makeRange(0, copy->length()), innerOptions(options));
                changed.push_back(copy);
            }
            pf::Ref<VXReference> updated = reference->referenceWithNewFormat(format->formatWithNewStyledComponants(changed));
            // If no updated reference or no model string results, the text keeps the old one.
            // Otherwise the characters from `at` to the end of the run are replaced: for at = 10
            // and a run {10, 4}, position is 14 and the range is {10, 4}.
            if (pf::Ref<pf::AttributedString> model = updated ? updated->modelString(attributes.get()) : nullptr)
                text->replaceCharactersInRangeWithAttributedString(pf::makeRange(at, position - at), model.get());
            break;
        }
        case VXAutotitleCharacter: {
            const pf::Range run = deepRunOf(getAutotitleRangeAtOffset(text, at), at);
            position = run.location + run.length;
            // Titles are entered only when a configuration is given, because the stream's format
            // is needed to decide whether the title may be changed. Callers that pass null leave
            // the autotitles' own titles as they are, though the flat pass has still covered their
            // characters.
            if (options.paragraphAttribute || !options.autotitleConfiguration)
                break;
            auto* autotitle = pf::as<VXAutotitle>(attributes->objectForKey(kInlineAutotitleKey));
            if (!autotitle)
                break;
            VXAutotitleStream* stream = options.autotitleConfiguration->streamWithIdentification(autotitle->streamIdentification());
            // A stream that is not found, or one without a main format, counts as having no title
            // styling, so the title is then entered.
            VXAutotitleFormat* format = stream ? stream->mainFormat() : nullptr;
            pf::Dictionary* titleAttributes = format ? format->titleElementAttributes() : nullptr;
            // A title the format styles keeps the format's look; only the
            // highlighting marker still reaches it.
            if (titleAttributes && !titleAttributes->isEmpty() && !options.markerOperation)
                break;
            pf::Ref<pf::AttributedString> title = autotitle->attributedTitle();
            // An autotitle without a title is treated as having an empty one; the operation then
            // runs over the range {0, 0}.
            auto copy = title ? title->mutableCopy() : pf::MutableAttributedString::create();
            deepApplyBottleneckWithSelectorObjectAObjectBRange(copy.get(), operation, objectA, objectB,
                                                               pf::makeRange(0, copy->length()), innerOptions(options));
            // Unlike a reference, the autotitle keeps its characters: only the attribute object is
            // swapped over the run. That is why the new object is given the old model string
            // length, which must go on matching the characters in the text.
            text->addAttributeValueRange(kInlineAutotitleKey,
                                         autotitle->autotitleByReplacingAttributedTitleModelStringLength(copy.get(), autotitle->modelStringLength()),
                                         pf::makeRange(at, position - at));
            break;
        }
        case VXCitationCharacter:
        // Citations and hyperlinks follow the same path: get the shown text, change a copy, build
        // a new object and replace the run with its model string. Of the two pointers at most one
        // is set, and the later choices between them test `cited`.
        case VXHyperlinkCharacter: {
            const bool citation = c == VXCitationCharacter;
            pf::Object* object = attributes->objectForKey(citation ? kInlineExternalCitationKey : kHyperlinkKey);
            auto* cited = citation ? pf::as<VXExternalCitation>(object) : nullptr;
            auto* link = citation ? nullptr : pf::as<VXHyperlink>(object);
            if (!cited && !link)
                break;
            const pf::Range run = deepRunOf(citation ? getCitationRangeAtOffset(text, at) : getHyperlinkRangeAtOffset(text, at), at);
            position = run.location + run.length;
            pf::Ref<pf::AttributedString> shown = cited ? cited->renderedString() : pf::Ref<pf::AttributedString>(link->displayText());
            // Shown text that is missing, empty or a single character is not entered. Position
            // already lies behind the run, so the whole object is skipped.
            if (!shown || shown->length() < 2)
                break;
            auto copy = shown->mutableCopy();
            deepApplyBottleneckWithSelectorObjectAObjectBRange(copy.get(), operation, objectA, objectB,
                                                               pf::makeRange(0, copy->length()), innerOptions(options));
            // The model string is built with the attributes found at the object's character, which
            // are those left by the flat pass.
            pf::Ref<pf::AttributedString> model =
                cited ? cited->citationBySettingNewRenderedString(copy.get())->modelString(attributes.get())
                      : link->hyperlinkBySettingDisplayText(copy.get())->modelString(attributes.get());
            if (model)
                text->replaceCharactersInRangeWithAttributedString(run, model.get());
            break;
        }
        // A text box takes one character in the text, so the new box is stored over a length of 1
        // and the default step is enough. Other inline elements, and boxes without text, are
        // passed over.
        case VXInlineElementCharacter:
            if (auto* box = pf::as<VXTextBox>(attributes->objectForKey(kInlineElementObjectKey)); box && box->text()) {
                auto copy = box->text()->mutableCopy();
                VXDeepApplyOptions inner = options;
                // With digging off, links, references and tables inside the box are not entered;
                // its text gets the flat pass only. The remaining options, including
                // paragraphAttribute, are kept, unlike in innerOptions.
                inner.dig = false;
                inner.digInTables = false;
                inner.autotitleConfiguration = nullptr;
                deepApplyBottleneckWithSelectorObjectAObjectBRange(copy.get(), operation, objectA, objectB,
                                                                   pf::makeRange(0, copy->length()), inner);
                text->addAttributeValueRange(kInlineElementObjectKey, box->textBoxByReplacingText(copy.get()), pf::makeRange(at, 1));
            }
            break;
        case VXTableRowGroupCharacter:
            if (auto* rowGroup = pf::as<VXTableRowGroupInterface>(attributes->objectForKey(kInlineTableRowGroupKey))) {
                // A cell is a text of its own, so digging stays on for it while digging into
                // tables is turned off. A character operation thus reaches a hyperlink in a cell,
                // but not the cells of a table nested in that cell. A paragraph operation ends up
                // with a mask of 0 inside the cell and does the flat pass alone.
                VXDeepApplyOptions inCell = options;
                inCell.dig = true;
                inCell.digInTables = false;
                // Covers all cells, from 0 to cellCount(), even though only the row group's single
                // character lies in the range of the outer text. The block changes the contents it
                // is handed directly.
                pf::Ref<pf::Object> changed = rowGroup->tableRowGroupByModifyingCellContentsInRangeWithBlock(
                    pf::makeRange(0, rowGroup->cellCount()), [&](uint64_t, pf::MutableAttributedString* contents) {
                        deepApplyBottleneckWithSelectorObjectAObjectBRange(contents, operation, objectA, objectB,
                                                                           pf::makeRange(0, contents->length()), inCell);
                        return true;
                    });
                // The row group comes back as a new object and has to be stored again for the
                // change to show in the text; a null result leaves the old one in place.
                if (changed)
                    text->addAttributeValueRange(kInlineTableRowGroupKey, changed, pf::makeRange(at, 1));
            }
            break;
        default:
            break;
        }
    }
}

namespace {

// Builds the common options of the deep entry functions. Digging is always on here, and the
// marker, smart and font-resolving flags keep their default of false, so a caller that needs one
// sets it on the returned copy.
VXDeepApplyOptions deepOptions(bool paragraphAttribute, bool digInTables, const VXAutotitleConfiguration* configuration,
                               VXChangeAuthor* author, double timeStamp)
{
    VXDeepApplyOptions o;
    o.paragraphAttribute = paragraphAttribute;
    o.dig = true;
    o.digInTables = digInTables;
    o.autotitleConfiguration = configuration;
    o.changeAuthor = author;
    o.timeStamp = timeStamp;
    return o;
}

} // namespace

void deepApplyAttributeValueRangeParagraphAttributeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, const QString& key, const pf::Ref<pf::Object>& value, pf::Range range,
    bool paragraphAttribute, bool digInTables, const VXAutotitleConfiguration* configuration, VXChangeAuthor* author,
    double timeStamp)
{
    VXDeepApplyOptions o = deepOptions(paragraphAttribute, digInTables, configuration, author, timeStamp);
    // Only a character operation on the marker key gets past the check that protects titles styled
    // by their autotitle format. For any other key the flag is false and such titles are left
    // alone.
    o.markerOperation = !paragraphAttribute && key == kMarkerKey;
    deepApplyBottleneckWithSelectorObjectAObjectBRange(text, VXDeepApplyAttribute, pf::str(key), value, range, o);
}

void deepRemoveAttributesRangeParagraphAttributeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, const QStringList& keys, pf::Range range, bool paragraphAttribute,
    bool digInTables, const VXAutotitleConfiguration* configuration, VXChangeAuthor* author, double timeStamp)
{
    VXDeepApplyOptions o = deepOptions(paragraphAttribute, digInTables, configuration, author, timeStamp);
    // The emptiness test must come first, because last() requires a non-empty list. The last key
    // is the one that decides, so the order in which the caller lists the keys matters.
    o.markerOperation = !paragraphAttribute && !keys.isEmpty() && keys.last() == kMarkerKey;
    deepApplyBottleneckWithSelectorObjectAObjectBRange(text, VXDeepRemoveAttributes, deepKeyArray(keys), nullptr, range, o);
}

// Removes the overrides from the whole text rather than from a range. The text must not be null
// here, because its length is read before the bottleneck makes its own null check. The marker flag
// stays false, so titles styled by their format are not entered.
void deepRemoveCharacterOverridesAutotitleConfigurationChangeAuthorTimeStamp(pf::MutableAttributedString* text,
                                                                            bool digInTables,
                                                                            const VXAutotitleConfiguration* configuration,
                                                                            VXChangeAuthor* author, double timeStamp)
{
    deepApplyBottleneckWithSelectorObjectAObjectBRange(text, VXDeepRemoveAttributes, deepKeyArray(allCharacterOverrideKeys()),
                                                       nullptr, pf::makeRange(0, text->length()),
                                                       deepOptions(false, digInTables, configuration, author, timeStamp));
}

// The paragraph counterpart, also over the whole text and with the same need for a non-null text.
// Without digInTables it comes down to the flat removal, since paragraph operations enter nothing
// but tables.
void deepRemoveParagraphOverridesAutotitleConfigurationChangeAuthorTimeStamp(pf::MutableAttributedString* text,
                                                                            bool digInTables,
                                                                            const VXAutotitleConfiguration* configuration,
                                                                            VXChangeAuthor* author, double timeStamp)
{
    deepApplyBottleneckWithSelectorObjectAObjectBRange(text, VXDeepRemoveAttributes, deepKeyArray(allParagraphOverrideKeys()),
                                                       nullptr, pf::makeRange(0, text->length()),
                                                       deepOptions(true, digInTables, configuration, author, timeStamp));
}

// The font key travels as the second operand and is used only to tell whether the main font is
// meant. The resolving flag goes into the options and so applies to inner texts too.
void deepApplyCharacterFontFontKeyRangeApplyByResolvingDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, VXCharacterFont* font, const QString& fontKey, pf::Range range,
    bool applyByResolving, bool digInTables, const VXAutotitleConfiguration* configuration, VXChangeAuthor* author,
    double timeStamp)
{
    VXDeepApplyOptions o = deepOptions(false, digInTables, configuration, author, timeStamp);
    o.applyFontByResolving = applyByResolving;
    deepApplyBottleneckWithSelectorObjectAObjectBRange(text, VXDeepApplyCharacterFont, pf::Ref<pf::Object>(font),
                                                       pf::str(fontKey), range, o);
}

// Passes no autotitle configuration, so the titles held by autotitle objects are not resolved,
// while references, citations, hyperlinks and text boxes are entered.
void deepResolveGenericFontsInRangeDigInTables(pf::MutableAttributedString* text, pf::Range range, bool digInTables)
{
    deepApplyBottleneckWithSelectorObjectAObjectBRange(text, VXDeepResolveGenericFonts, nullptr, nullptr, range,
                                                       deepOptions(false, digInTables, nullptr, nullptr, 0));
}

// The bool is wrapped in a VXBool so that it fits the object operand; false is a real request to
// remove bold, not a call without effect.
void deepConvertFontFaceToBoldRangeDigInTablesApplyByResolvingAutotitleConfigurationChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, bool bold, pf::Range range, bool digInTables, bool applyByResolving,
    const VXAutotitleConfiguration* configuration, VXChangeAuthor* author, double timeStamp)
{
    VXDeepApplyOptions o = deepOptions(false, digInTables, configuration, author, timeStamp);
    o.applyFontByResolving = applyByResolving;
    deepApplyBottleneckWithSelectorObjectAObjectBRange(text, VXDeepConvertToBold, pf::Ref<pf::Object>(VXBool::boolWithValue(bold)),
                                                       nullptr, range, o);
}

// Differs from the bold form only in the operation code, which runFlatOperation turns into the
// italic argument.
void deepConvertFontFaceToItalicRangeDigInTablesApplyByResolvingAutotitleConfigurationChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, bool italic, pf::Range range, bool digInTables, bool applyByResolving,
    const VXAutotitleConfiguration* configuration, VXChangeAuthor* author, double timeStamp)
{
    VXDeepApplyOptions o = deepOptions(false, digInTables, configuration, author, timeStamp);
    o.applyFontByResolving = applyByResolving;
    deepApplyBottleneckWithSelectorObjectAObjectBRange(text, VXDeepConvertToItalic,
                                                       pf::Ref<pf::Object>(VXBool::boolWithValue(italic)), nullptr, range, o);
}

// Both numbers are wrapped as VXOpenTypeFeatures and unwrapped again in runFlatOperation, which
// does nothing unless both objects are there.
void deepApplyOpentypeFeatureBitsMaskRangeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, uint32_t bits, uint32_t mask, pf::Range range, bool digInTables,
    const VXAutotitleConfiguration* configuration, VXChangeAuthor* author, double timeStamp)
{
    deepApplyBottleneckWithSelectorObjectAObjectBRange(text, VXDeepApplyOpentypeFeatureBits,
                                                       VXOpenTypeFeatures::featuresWithValue(bits),
                                                       VXOpenTypeFeatures::featuresWithValue(mask), range,
                                                       deepOptions(false, digInTables, configuration, author, timeStamp));
}

void deepReplaceAttributesFromGroupWithAttributesRangeParagraphAttributeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, const QStringList& group, const pf::Dictionary* attributes, pf::Range range,
    bool paragraphAttribute, bool digInTables, const VXAutotitleConfiguration* configuration, VXChangeAuthor* author,
    double timeStamp)
{
    // The group travels as the first operand and the replacement attributes as the second. The
    // const_cast is needed only to store the dictionary in a non-const reference; it is handed on
    // to flat functions that take it as const.
    deepApplyBottleneckWithSelectorObjectAObjectBRange(text, VXDeepReplaceAttributes, deepKeyArray(group),
                                                       pf::Ref<pf::Object>(const_cast<pf::Dictionary*>(attributes)), range,
                                                       deepOptions(paragraphAttribute, digInTables, configuration, author, timeStamp));
}

void deepApplyCharacterStyleRangeSmartDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, VXCharacterStyle* style, pf::Range range, bool smart, bool digInTables,
    const VXAutotitleConfiguration* configuration, VXChangeAuthor* author, double timeStamp)
{
    VXDeepApplyOptions o = deepOptions(false, digInTables, configuration, author, timeStamp);
    // Kept in the options rather than as an operand, so the copies made for inner texts and cells
    // apply the style with the same smart setting.
    o.smartCharacterStyleApplication = smart;
    deepApplyBottleneckWithSelectorObjectAObjectBRange(text, VXDeepApplyCharacterStyle, pf::Ref<pf::Object>(style), nullptr,
                                                       range, o);
}

// Needs no option beyond the common ones: the variation is the only operand, and the same object
// is applied to the outer text and to the texts entered.
void deepApplyCharacterStyleVariationRangeDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, VXCharacterStyleVariation* variation, pf::Range range, bool digInTables,
    const VXAutotitleConfiguration* configuration, VXChangeAuthor* author, double timeStamp)
{
    deepApplyBottleneckWithSelectorObjectAObjectBRange(text, VXDeepApplyVariation, pf::Ref<pf::Object>(variation), nullptr,
                                                       range, deepOptions(false, digInTables, configuration, author, timeStamp));
}
