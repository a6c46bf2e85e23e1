/*
 * Walks paragraph by paragraph from the start of a range and makes the attributes of paragraphs,
 * and on request of sections and page ranges, uniform. For each of the three kinds it carries a
 * dictionary, taken either from the character before the range or from the first character of the
 * unit. Paragraphs are written at once, sections and page ranges when their closing break is
 * reached. What is still open when the walk stops is completed afterwards.
 */
#include "structure-operations/maintenance/VXRangingAttributeRepair.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/vocabulary/VXTextView.h"
#include "unicode/database/VXUDB.h"

namespace {

// One of the three kinds of ranging attributes being carried along: the
// dictionary, or (fromText) a note that it is still to be read from the text.
struct RangingCarry {
    // Whether a dictionary is at hand is told by the flag alone, not by this pointer. Setting the
    // flag back to true makes the next unit read its own attributes.
    pf::Ref<pf::Dictionary> attributes;
    bool fromText = true;
    void take(pf::Ref<pf::Dictionary> d)
    {
        attributes = std::move(d);
        fromText = false;
    }
};

// These characters close the page range and the section just as a page style break does.
bool rangingIsEndOfUnitText(char16_t c)
{
    return c == VXEndOfTextCharacter || c == VXRenderedEmptyEndCharacter || c == VXRenderedEndCharacter;
}

} // namespace

void fixRangingAttributesInRangeDoPagesAndSectionsStringToMatchStringLocation(pf::MutableAttributedString* text,
                                                                              pf::Range range, bool doPagesAndSections,
                                                                              const pf::AttributedString* stringToMatch,
                                                                              uint64_t stringLocation)
{
    const pf::AttributedString* before = stringToMatch ? stringToMatch : text;
    const uint64_t point = stringToMatch ? stringLocation : range.location;
    // False at the very start, and also when the point lies beyond the end of the text it refers
    // to. Every unit then counts as starting with the range.
    const bool haveBefore = point > 0 && point - 1 < before->length();
    const char16_t c = haveBefore ? before->characterAtIndex(point - 1).unicode() : 0;
    pf::Dictionary* beforeAttributes = haveBefore ? before->attributesAtIndex(point - 1, nullptr) : nullptr;

    RangingCarry paragraph, section, page;
    // The character before decides what continues. A section break ends the section and the
    // paragraph but not the page range. An ordinary character continues all three, and a plain
    // paragraph break only the page range and the section. If the range starts at 5 and character
    // 4 is a letter, the paragraph attributes come from character 4; if it is a paragraph break,
    // they are read at 5.
    if (doPagesAndSections) {
        if (!haveBefore || c == VXEndOfTextCharacter || c == VXPageStyleBreakCharacter) {
            // all three from the text
        } else if (c == VXSectionBreakCharacter) {
            page.take(dictionaryByExtractingPageRangingAttributes(beforeAttributes));
        } else {
            page.take(dictionaryByExtractingPageRangingAttributes(beforeAttributes));
            section.take(dictionaryByExtractingSectionRangingAttributes(beforeAttributes));
            if (!VXUDBCharacterIsParagraphBreak(c))
                paragraph.take(dictionaryByExtractingParagraphRangingAttributes(beforeAttributes));
        }
    } else if (haveBefore && !VXUDBCharacterIsParagraphBreak(c)) {
        paragraph.take(dictionaryByExtractingParagraphRangingAttributes(beforeAttributes));
    }

    const uint64_t rangeEnd = range.location + range.length;
    uint64_t position = range.location;
    uint64_t pageStart = position;
    uint64_t sectionStart = position;
    while (position < text->length()) {
        // Read at the first character of the paragraph, before the matching below writes over it.
        if (paragraph.fromText)
            paragraph.take(dictionaryByExtractingParagraphRangingAttributes(text->attributesAtIndex(position, nullptr)));
        if (doPagesAndSections) {
            // A new page range starts a new section too, so both are read from the same character.
            // The two flags are set together, so a section is never carried into a new page range.
            if (page.fromText) {
                pf::Dictionary* atStart = text->attributesAtIndex(pageStart, nullptr);
                page.take(dictionaryByExtractingPageRangingAttributes(atStart));
                section.take(dictionaryByExtractingSectionRangingAttributes(atStart));
            } else if (section.fromText) {
                section.take(dictionaryByExtractingSectionRangingAttributes(text->attributesAtIndex(sectionStart, nullptr)));
            }
        }
        char16_t last = 0;
        const uint64_t paragraphEnd = findParagraphEndLastCharacter(VXTextView(*text), position, &last);
        // Guards against an endless loop should the search not get past the current position.
        if (paragraphEnd <= position)
            break;
        // Reaches to the end of the paragraph even where that lies beyond the range, since a
        // paragraph must be uniform throughout.
        matchParagraphRangingAttributesWithDictRange(text, paragraph.attributes.get(),
                                                     pf::makeRange(position, paragraphEnd - position));
        if (doPagesAndSections) {
            // Both units are written from their start up to and including the closing character,
            // and only then are the starts moved on. Setting the flags makes the next round read
            // fresh attributes.
            if (last == VXPageStyleBreakCharacter || rangingIsEndOfUnitText(last)) {
                matchPageRangingAttributesWithDictRange(text, page.attributes.get(),
                                                        pf::makeRange(pageStart, paragraphEnd - pageStart));
                matchSectionRangingAttributesWithDictRange(text, section.attributes.get(),
                                                           pf::makeRange(sectionStart, paragraphEnd - sectionStart));
                pageStart = sectionStart = paragraphEnd;
                page.fromText = section.fromText = true;
            } else if (last == VXSectionBreakCharacter) {
                matchSectionRangingAttributesWithDictRange(text, section.attributes.get(),
                                                           pf::makeRange(sectionStart, paragraphEnd - sectionStart));
                sectionStart = paragraphEnd;
                section.fromText = true;
            }
        }
        paragraph.fromText = true;
        position = paragraphEnd;
        // The comparison is strict on purpose of the text behind the range: with a range from 10
        // to 15 and a paragraph ending exactly at 15, the paragraph starting at 15 is still
        // handled. One that ends at 30 stops the walk.
        if (paragraphEnd > rangeEnd)
            break;
    }
    if (!doPagesAndSections)
        return;

    // The page range and section still open run on past where the walk
    // stopped; what follows of them takes the carried attributes too. One
    // closed by its break is finished already.
    VXTextView view(*text);
    if (!page.fromText) {
        // First the part already walked, which was not written while the unit was open. The rest
        // up to the unit's end follows only if the next character differs; if it agrees, the
        // remainder is left as it is.
        matchPageRangingAttributesWithDictRange(text, page.attributes.get(), pf::makeRange(pageStart, position - pageStart));
        if (position < text->length() &&
            !haveSamePageRangingAttributes(page.attributes.get(), text->attributesAtIndex(position, nullptr))) {
            const uint64_t end = findPageRangeEnd(view, position);
            matchPageRangingAttributesWithDictRange(text, page.attributes.get(), pf::makeRange(position, end - position));
        }
    }
    // The same completion for the section, which can be closed while its page range is still open.
    if (!section.fromText) {
        matchSectionRangingAttributesWithDictRange(text, section.attributes.get(),
                                                   pf::makeRange(sectionStart, position - sectionStart));
        if (position < text->length() &&
            !haveSameSectionRangingAttributes(section.attributes.get(), text->attributesAtIndex(position, nullptr))) {
            const uint64_t end = findSectionEnd(view, position);
            matchSectionRangingAttributesWithDictRange(text, section.attributes.get(), pf::makeRange(position, end - position));
        }
    }
}

void fixRangingAttributesInRangeDoPagesAndSections(pf::MutableAttributedString* text, pf::Range range,
                                                   bool doPagesAndSections)
{
    // Without a string to match, the location is not used; the character before the range is read
    // from the text itself.
    fixRangingAttributesInRangeDoPagesAndSectionsStringToMatchStringLocation(text, range, doPagesAndSections, nullptr, 0);
}

void matchRangingAttributesWithDict(pf::MutableAttributedString* text, const pf::Dictionary* attributes)
{
    const pf::Range whole = pf::makeRange(0, text->length());
    // Each kind is extracted on its own, so other attributes in the dictionary do not get into the
    // text.
    matchParagraphRangingAttributesWithDictRange(text, dictionaryByExtractingParagraphRangingAttributes(attributes).get(), whole);
    matchSectionRangingAttributesWithDictRange(text, dictionaryByExtractingSectionRangingAttributes(attributes).get(), whole);
    matchPageRangingAttributesWithDictRange(text, dictionaryByExtractingPageRangingAttributes(attributes).get(), whole);
}

void replaceAttributesFromGroupWithAttributesRange(pf::MutableAttributedString* text, const QStringList& group,
                                                   const pf::Dictionary* attributes, pf::Range range)
{
    if (range.length == 0)
        return;
    // Removal comes first, or it would take away values just added. Keys of the dictionary outside
    // the group are added as well: group A, B with a dictionary of A and C leaves A and C set and
    // B gone. A null dictionary only removes.
    for (const QString& key : group)
        text->removeAttributeRange(key, range);
    if (attributes)
        text->addAttributesRange(attributes, range);
}
