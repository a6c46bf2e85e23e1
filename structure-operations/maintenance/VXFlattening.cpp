/*
 * Replaces placeholder characters by text in one forward walk, then takes markers, paragraph
 * structure and comments out of the whole result, as the flags ask. The walk goes on behind what
 * it inserted, so the text of tables and notes is flattened by a recursive call before it goes in.
 * That inner call leaves marker removal and paragraph flattening to the outer one, whose last
 * steps run over the inserted text as well. A place that yields no text keeps its placeholder. The
 * given text is changed in place, while the texts held by nested objects are copied before they
 * are altered.
 */
#include "structure-operations/maintenance/VXFlattening.h"

#include "structures/segments/VXSegmentTraversal.h"
#include "structure-operations/conversions/VXTableRowText.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "structures/objects/VXInlineDate.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/notes/VXNote.h"
#include "text/ranges/VXParagraphRanges.h"
#include "structures/story/VXStoryPoint.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "text/vocabulary/VXTextView.h"

#include <QDateTime>

namespace {

// The attributes of a placeholder, made fit to be laid over the text that replaces it. Paragraph
// or character attributes are left out where the inner text should keep its own. Inline attributes
// go in every case, or the new text would still carry the object it replaces. Null attributes give
// an empty dictionary.
pf::Ref<pf::Dictionary> flattenedAttributes(const pf::Dictionary* attributes, bool withoutParagraph, bool withoutCharacter)
{
    auto result = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
    if (withoutParagraph)
        removeParagraphAttributes(result.get());
    if (withoutCharacter)
        removeCharacterAttributes(result.get());
    removeInlineAttributes(result.get(), true);
    return result;
}

// A copy of an inner text with its last character (its end) replaced by a
// space, or removed.
pf::Ref<pf::MutableAttributedString> innerTextEndingIn(const pf::AttributedString* inner, bool space)
{
    auto copy = inner->mutableCopy();
    // An empty inner text has no end character to replace and comes back as an empty copy.
    if (copy->length() > 0)
        copy->replaceCharactersInRangeWithString(pf::makeRange(copy->length() - 1, 1), space ? QStringLiteral(" ") : QString());
    return copy;
}

pf::Ref<pf::MutableAttributedString> plainTextWith(const QString& characters, const pf::Ref<pf::Dictionary>& attributes)
{
    return pf::MutableAttributedString::create(characters, attributes);
}

// Works from the end to the start, so a deletion shifts only text that was already searched. With
// X in the set, "aXbX" loses offset 3, then offset 1, and the search of the one character left
// finds nothing and stops.
void deleteEveryCharacterOf(pf::MutableAttributedString* text, std::initializer_list<char16_t> characters)
{
    const VXCharacterSet set(characters);
    for (uint64_t position = text->length(); position > 0;) {
        const pf::Range found = rangeOfCharacterFromSet(VXTextView(*text), set, pf::makeRange(0, position), true);
        if (found.location == pf::NotFound)
            break;
        text->deleteCharactersInRange(found);
        position = found.location;
    }
}

} // namespace

void flattenDiggingPlacesRemoveNormalInlinesRemoveCustomInlinesRemoveAnnotationsFlattenParagraphs(
    pf::MutableAttributedString* text, int32_t mask, bool removeNormalInlines, bool removeCustomInlines,
    bool removeAnnotations, bool flattenParagraphs)
{
    if (!text)
        return;
    // A mask of 0 skips the replacements, and only the removals further down are done.
    if (mask != 0 && text->length() > 0) {
        uint64_t position = 0;
        for (;;) {
            const uint64_t at = searchForNextDigginingPlaceOffsetBackwards(text, VXDiggingPlaceType(mask), position, false);
            if (at == pf::NotFound)
                break;
            pf::Dictionary* attributes = text->attributesAtIndex(at, nullptr);
            const char16_t c = text->characterAtIndex(at).unicode();
            // What replaces the placeholder (or its run), and over which range.
            pf::Ref<pf::MutableAttributedString> replacement;
            // One character is replaced unless the case finds a longer run. runOf falls back to
            // that single character when the lookup finds no run or an empty one, so NotFound
            // never reaches the replacement as a location.
            pf::Range replaced = pf::makeRange(at, 1);
            auto runOf = [&](pf::Range run) { return run.location == pf::NotFound || run.length == 0 ? pf::makeRange(at, 1) : run; };
            switch (c) {
            case VXTableRowGroupCharacter:
                // All three conditions must hold, otherwise the table keeps its placeholder.
                if (auto* rowGroup = pf::as<VXTableRowGroupInterface>(attributes->objectForKey(kInlineTableRowGroupKey)))
                    if (auto rows = pf::dynamicCast<pf::Array>(rowGroup->rowArrayOfStrings()))
                        if (auto rowText = tarsinAttributedStringWithRowArray(rows.get())) {
                            replacement = rowText->mutableCopy();
                            // The rows take the paragraph attributes of the place where the table
                            // stood but keep their own character formatting.
                            replacement->addAttributesRange(flattenedAttributes(attributes, false, true).get(),
                                                            pf::makeRange(0, replacement->length()));
                            // Has to happen before the insertion, because the walk does not look
                            // into inserted text. Notes inside cells, for instance, would
                            // otherwise stay as placeholders.
                            flattenDiggingPlacesRemoveNormalInlinesRemoveCustomInlinesRemoveAnnotationsFlattenParagraphs(
                                replacement.get(), mask, false, false, removeAnnotations, false);
                        }
                break;
            case VXNoteCharacter:
                if (auto* note = pf::as<VXNote>(attributes->objectForKey(kInlineNoteKey)); note && note->text()) {
                    replacement = innerTextEndingIn(note->text(), true);
                    // A note keeps its paragraph and its character attributes; it takes over only
                    // what else the surrounding text carries.
                    replacement->addAttributesRange(flattenedAttributes(attributes, true, true).get(),
                                                    pf::makeRange(0, replacement->length()));
                    flattenDiggingPlacesRemoveNormalInlinesRemoveCustomInlinesRemoveAnnotationsFlattenParagraphs(
                        replacement.get(), mask, false, false, removeAnnotations, false);
                }
                break;
            case VXAutotitleCharacter:
                replaced = runOf(getAutotitleRangeAtOffset(text, at));
                if (auto* autotitle = pf::as<VXAutotitleInterface>(attributes->objectForKey(kInlineAutotitleKey))) {
                    pf::Ref<pf::AttributedString> title = autotitle->attributedTitle();
                    // A title of length 1 holds nothing but its end character and would leave an
                    // empty replacement, so the autotitle stays as it is.
                    if (title && title->length() > 1) {
                        replacement = innerTextEndingIn(title.get(), false);
                        // Unlike in a note, the paragraph and character attributes of the
                        // surrounding text are laid over those of the title.
                        replacement->addAttributesRange(flattenedAttributes(attributes, false, false).get(),
                                                        pf::makeRange(0, replacement->length()));
                    }
                }
                break;
            case VXCitationCharacter:
            case VXHyperlinkCharacter: {
                const bool citation = c == VXCitationCharacter;
                replaced = runOf(citation ? getCitationRangeAtOffset(text, at) : getHyperlinkRangeAtOffset(text, at));
                auto* shown = pf::as<VXRenderedInlineInterface>(
                    attributes->objectForKey(citation ? kInlineExternalCitationKey : kHyperlinkKey));
                pf::Ref<pf::AttributedString> rendered = shown ? shown->renderedString() : nullptr;
                if (rendered && rendered->length() > 1) {
                    replacement = innerTextEndingIn(rendered.get(), false);
                    // Character attributes of the place are held back here, so formatting inside
                    // the rendered string, such as italics, survives.
                    replacement->addAttributesRange(flattenedAttributes(attributes, false, true).get(),
                                                    pf::makeRange(0, replacement->length()));
                }
                break;
            }
            case VXLiveLocatorCharacter:
            case VXStoryPointCharacter: {
                const bool locator = c == VXLiveLocatorCharacter;
                replaced = runOf(locator ? getLiveLocatorRangeAtOffset(text, at) : getStoryPointRangeAtOffset(text, at));
                QString shown;
                if (locator) {
                    if (auto* live = pf::as<VXLiveLocator>(attributes->objectForKey(xml_live_locator)))
                        shown = live->displayText();
                } else if (auto* point = pf::as<VXStoryPoint>(attributes->objectForKey(kInlineStoryPointKey))) {
                    shown = point->name();
                }
                // These strings are plain and have no end character to cut off. An empty one
                // leaves the run in place.
                if (!shown.isEmpty())
                    replacement = plainTextWith(shown, dictionaryByRemovingInlineAttributes(attributes, false));
                break;
            }
            case VXDateCharacter:
                // The date is asked for its string with the moment of flattening, so the result
                // can depend on when this runs.
                if (auto* date = pf::as<VXInlineDate>(attributes->objectForKey(kInlineDateKey)))
                    replacement = plainTextWith(date->getStringForDate(QDateTime::currentDateTime()),
                                                flattenedAttributes(attributes, false, false));
                break;
            case VXReferenceCharacter:
                replaced = runOf(getReferenceRangeAtOffset(text, at));
                // No object is looked up: the whole run becomes these five characters, whatever
                // its length was.
                replacement = plainTextWith(QStringLiteral("<ref>"), flattenedAttributes(attributes, false, false));
                break;
            case VXInlineElementCharacter:
                // Whatever is not a text box becomes "<graphic>". A text box without a text keeps
                // its placeholder.
                if (auto* box = pf::as<VXTextBoxInterface>(attributes->objectForKey(kInlineElementObjectKey))) {
                    if (box->text())
                        replacement = innerTextEndingIn(box->text(), true);
                } else {
                    replacement = plainTextWith(QStringLiteral("<graphic>"), flattenedAttributes(attributes, false, false));
                }
                break;
            default:
                // Formulas show a text computed by their table, which this
                // layer cannot reach; they stay.
                break;
            }
            // With nothing to insert, the walk must still move on, or the search would find the
            // same place again. For the kinds listed it skips the whole run: one at 10 with length
            // 6 resumes at 16. Other kinds resume at the next character.
            if (!replacement) {
                position = c == VXAutotitleCharacter || c == VXCitationCharacter || c == VXHyperlinkCharacter ||
                                   c == VXLiveLocatorCharacter || c == VXStoryPointCharacter
                               ? replaced.location + replaced.length
                               : at + 1;
                continue;
            }
            text->replaceCharactersInRangeWithAttributedString(replaced, replacement.get());
            // Continues behind the inserted text, counted with its new length. A note at offset 10
            // whose text is 8 characters long resumes at 18.
            position = replaced.location + replacement->length();
        }
    }
    // Runs after the walk, so it also reaches markers that came in with tables and notes. Story
    // points already replaced by their names are not affected; those left over are deleted.
    if (removeNormalInlines)
        deleteEveryCharacterOf(text, {VXBookmarkCharacter, VXIndexMarkCharacter, VXStoryPointCharacter});
    if (removeCustomInlines)
        deleteEveryCharacterOf(text, {VXCustomInlineCharacter});
    if (flattenParagraphs) {
        // Each break is exchanged for exactly one space, so the length and the offsets still to
        // come stay valid: two paragraphs "A" and "B" become "A B " when both end in a break. The
        // view is made anew for each search because the text has changed since.
        VXTextView view(*text);
        for (uint64_t at = getNextParagraphBreakOffset(view, 0); at != pf::NotFound && at < text->length();
             at = getNextParagraphBreakOffset(VXTextView(*text), at + 1))
            text->replaceCharactersInRangeWithString(pf::makeRange(at, 1), QStringLiteral(" "));
        const pf::Range whole = pf::makeRange(0, text->length());
        removeParagraphAttributesInRange(text, whole);
        removePageAttributesInRange(text, whole);
        removeListAttributesInRangeRemoveLevel(text, whole, true);
        removeSectionAttributesInRange(text, whole);
    }
    // Covers the whole text once more, because text box contents are inserted without a recursive
    // call that would have removed their comments.
    if (removeAnnotations)
        text->removeAttributeRange(kAnnotationsKey, pf::makeRange(0, text->length()));
}
