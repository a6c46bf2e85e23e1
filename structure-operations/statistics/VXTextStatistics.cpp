/*
 * Counts characters, words, paragraphs and embedded objects of a range and adds them to a
 * statistics record that the caller supplies. The main walk reads the text in slices, gives
 * ordinary characters to StatisticsWalk and hands each placeholder to a function for its kind,
 * which returns the offset to continue at. Those functions start the same walk again on nested
 * texts, so totals build up in one shared record; only notes are first counted in a record of
 * their own. Because the record may already hold counts, paragraphs are detected by comparing
 * character counts and not by looking for zero.
 */
#include "structure-operations/statistics/VXTextStatistics.h"

#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXHyperlink.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/notes/VXNote.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/ranges/VXQuantizing.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "unicode/database/VXUDB.h"

#include <algorithm>
#include <array>

namespace {

// Word states of the walk: which kind of word the last counted character
// belongs to (0: none).
enum StatisticsWordState : int32_t {
    kStatisticsNoWord = 0,
    kStatisticsNumberWord = 1,
    kStatisticsHebrewWord = 2,
    kStatisticsGreekWord = 3,
    kStatisticsCyrillicWord = 4,
    kStatisticsArabicIndicNumberWord = 5,
    kStatisticsLetterWord = 6,
};

bool statisticsOption(uint32_t options, VXStatisticsOptions option)
{
    return (options & option) != 0;
}

// A whole text counted with the caller's options: nested texts never see the
// autotitle configuration or scan page ranges.
void statisticsCountNestedText(const pf::AttributedString* text, VXDocumentStatistics* statistics, uint32_t options)
{
    // The nested walk starts with its own word state and paragraph mark, and a null text adds
    // nothing.
    if (text)
        collectGeneralStatisticsInRangeAutotitleConfigurationOptionsScanPageRanges(
            text, statistics, pf::makeRange(0, text->length()), nullptr, options, false);
}

// The text of a citation or hyperlink stands inside the paragraph around it:
// its words and characters count, a paragraph of its own would not be what
// the reader sees.
void statisticsCountInlineText(const pf::AttributedString* text, VXDocumentStatistics* statistics, uint32_t options)
{
    // Only the paragraph count is put back. The added characters remain, so a surrounding
    // paragraph that holds nothing but a link still counts as one.
    const uint64_t paragraphs = statistics->paragraphs;
    statisticsCountNestedText(text, statistics, options);
    statistics->paragraphs = paragraphs;
}

// Text boxes have their text counted; every other graphic object is a
// picture.
void statisticsCountGraphicObject(const pf::Object* object, VXDocumentStatistics* statistics, uint32_t options)
{
    if (!object)
        return;
    if (auto* box = pf::as<VXTextBoxInterface>(object))
        statisticsCountNestedText(box->text(), statistics, options);
    else
        ++statistics->images;
}

// Where the walk goes on after an inline run: its end, and never the offset
// itself, so a placeholder that lost its object cannot stall the walk.
uint64_t statisticsRunEnd(pf::Range run, uint64_t offset)
{
    // From offset 7, a run of 7 to 10 continues at 10, and an empty run continues at 8.
    const uint64_t end = pf::maxRange(run);
    return run.length > 0 && end > offset ? end : offset + 1;
}

// The counting of one character of the walk (steps 4 to 7).
struct StatisticsWalk {
    VXDocumentStatistics* statistics;
    uint32_t options;
    // The character count at the last break. A paragraph counts only if the count has risen above
    // it since, which leaves out empty paragraphs.
    uint64_t paragraphMark;
    int32_t state = kStatisticsNoWord;
    // Set by the main walk once the floating elements of the current page range are counted, and
    // cleared at a page style break so that the next page range gets its turn.
    bool pageRangeCounted = false;

    // Closes a paragraph and the current word. With breaks included, "ab", two breaks and "cd"
    // give 6 characters but 2 paragraphs: the second break finds the count equal to the mark.
    void countBreak(uint32_t c)
    {
        if (statistics->characters > paragraphMark)
            ++statistics->paragraphs;
        paragraphMark = statistics->characters;
        // The mark is moved again after counting the break itself, otherwise that one character
        // would make the next empty paragraph count. An end-of-text mark is never counted as a
        // character.
        if (statisticsOption(options, VXStatisticsIncludeBreaks) && !VXUDB_IsEOT(c)) {
            ++statistics->characters;
            paragraphMark = statistics->characters;
        }
        if (VXUDB_IsPageStyleBreak(c))
            pageRangeCounted = false;
        state = kStatisticsNoWord;
    }

    // A word begins whenever the kind changes, so letters followed directly by digits, as in
    // "abc12", are 5 characters and 2 words.
    void countWordCharacter(int32_t wordState)
    {
        ++statistics->characters;
        if (state != wordState)
            ++statistics->words;
        state = wordState;
    }

    void countCharacter(uint32_t c)
    {
        bool transparent = false;
        bool isBreak = false;
        bool numberSeparator = false;
        int32_t role = VXUDBGetStuffForStats(c, &transparent, &isBreak, &numberSeparator);
        // A separator after a digit is treated as a digit: if the comma is one, "1,000" stays one
        // word of 5 characters, and the comma counts even when punctuation is not included.
        if (state == kStatisticsNumberWord && numberSeparator)
            role = VXWordBreakDigit;
        // A transparent character counts as nothing and leaves the state alone, so it cannot split
        // the word around it.
        if (transparent)
            return;
        if (isBreak) {
            countBreak(c);
            return;
        }
        const bool punctuation = statisticsOption(options, VXStatisticsIncludePunctuation);
        switch (role) {
        // The option decides only whether the blank is counted; the word ends either way.
        case VXWordBreakControl:
        case VXWordBreakSpace:
            if (statisticsOption(options, VXStatisticsIncludeBlanks))
                ++statistics->characters;
            state = kStatisticsNoWord;
            break;
        case VXWordBreakPunctuation:
        case VXWordBreakOpening:
        case VXWordBreakClosing:
        case VXWordBreakOtherQuotationMark:
            if (punctuation)
                ++statistics->characters;
            state = kStatisticsNoWord;
            break;
        // The state is kept, not set, so the letters that follow carry on the same word: "don't"
        // is one word, with 4 characters when punctuation is not included. After a number the word
        // ends.
        case VXWordBreakSoftHyphen:
        case VXWordBreakApostrophe:
            // An apostrophe inside a Hebrew or Latin word keeps it together.
            if (punctuation)
                ++statistics->characters;
            if (state != kStatisticsHebrewWord && state != kStatisticsLetterWord)
                state = kStatisticsNoWord;
            break;
        case VXWordBreakQuotationMark:
            // The quotation mark of Hebrew acronyms keeps the word together.
            if (punctuation)
                ++statistics->characters;
            if (state != kStatisticsHebrewWord)
                state = kStatisticsNoWord;
            break;
        // Kana and letters share one state, so a mixture of the two without a gap is a single
        // word.
        case VXWordBreakKana:
        case VXWordBreakLetter:
            countWordCharacter(kStatisticsLetterWord);
            break;
        case VXWordBreakDigit:
            countWordCharacter(kStatisticsNumberWord);
            break;
        case VXWordBreakHebrew:
            countWordCharacter(kStatisticsHebrewWord);
            break;
        case VXWordBreakGreek:
            countWordCharacter(kStatisticsGreekWord);
            break;
        case VXWordBreakCyrillic:
            countWordCharacter(kStatisticsCyrillicWord);
            break;
        case VXWordBreakArabicIndicDigit:
            countWordCharacter(kStatisticsArabicIndicNumberWord);
            break;
        // Each of these is a word by itself and ends the one before it, so "R&D" gives 3 words.
        // The ampersand counts as a character whatever the punctuation option says.
        case VXWordBreakAmpersand:
        case VXWordBreakIdeograph:
            ++statistics->characters;
            ++statistics->words;
            state = kStatisticsNoWord;
            break;
        // Other roles add nothing and do not end the current word.
        default:
            break;
        }
    }
};

} // namespace

// Copies the next slice and returns the offset where it ends. The buffer needs room for
// VXStatisticsSliceLength units plus the terminating 0.
uint64_t fillStatBufferAtOffsetBufferEndLimit(const pf::AttributedString* s, char16_t* buffer, uint64_t offset,
                                              uint64_t limit)
{
    uint64_t end = std::min(offset + VXStatisticsSliceLength, limit);
    // Nothing is left to read: the buffer becomes an empty string and the returned end equals the
    // offset.
    if (end <= offset) {
        buffer[0] = 0;
        return offset;
    }
    s->getCharactersRange(reinterpret_cast<QChar*>(buffer), pf::makeRange(offset, end - offset));
    // Only a slice that stops short of the limit can cut a pair: at the limit
    // the low half lies outside the range, and pulling back there would leave
    // an empty slice, whose terminating 0 the walk would read in place of
    // the high surrogate.
    if (end < limit && QChar::isHighSurrogate(buffer[end - offset - 1]))
        --end;
    // After stepping back, the 0 overwrites the copied high surrogate. The returned end is one
    // lower as well, so the next slice starts with the complete pair.
    buffer[end - offset] = 0;
    return end;
}

// Adds to the record without resetting it, so several ranges or texts can be summed. The walk only
// moves forward: every branch returns or adds an offset beyond the current one.
void collectGeneralStatisticsInRangeAutotitleConfigurationOptionsScanPageRanges(const pf::AttributedString* s,
                                                                                VXDocumentStatistics* statistics,
                                                                                pf::Range range,
                                                                                const VXAutotitleConfiguration* configuration,
                                                                                uint32_t options, bool scanPageRanges)
{
    // Clipped to the text; a range that starts at or behind the end counts nothing, not even a
    // paragraph.
    const uint64_t limit = std::min(pf::maxRange(range), s->length());
    std::array<char16_t, VXStatisticsSliceLength + 1> buffer;
    uint64_t sliceStart = range.location;
    // Start and end are equal at first, which marks the buffer as empty and makes the first pass
    // fill it.
    uint64_t sliceEnd = range.location;
    StatisticsWalk walk{statistics, options, statistics->characters};

    uint64_t offset = range.location;
    while (offset < limit) {
        // Runs at the first character and again at the first one after a page style break, so the
        // floating elements of each page range are counted once.
        if (scanPageRanges && !walk.pageRangeCounted) {
            collectGeneralStatisticsInPageRangeAtOptions(s, statistics, offset, options);
            walk.pageRangeCounted = true;
        }
        // A table or a long inline run can carry the offset beyond the slice. The new slice then
        // begins at that offset, and the skipped text is never copied.
        if (offset >= sliceEnd || offset < sliceStart) {
            sliceStart = offset;
            sliceEnd = fillStatBufferAtOffsetBufferEndLimit(s, buffer.data(), offset, limit);
        }
        const char16_t c = buffer[offset - sliceStart];
        // Placeholders are handled before the character database is asked, and continue keeps them
        // from being counted as characters of their own.
        switch (c) {
        case VXTableRowGroupCharacter:
            offset = collectGeneralStatisticsInTableStartingAtOptions(s, statistics, offset, options);
            continue;
        case VXAutotitleCharacter:
            offset = collectGeneralStatisticsInAutotitleStartingAtAutotitleConfigurationOptions(s, statistics, offset,
                                                                                              configuration, options);
            continue;
        case VXCitationCharacter:
            offset = collectGeneralStatisticsInCitationStartingAtOptions(s, statistics, offset, options);
            continue;
        case VXHyperlinkCharacter:
            offset = collectGeneralStatisticsInHyperlinkStartingAtOptions(s, statistics, offset, options);
            continue;
        case VXInlineElementCharacter:
            offset = collectGeneralStatisticsInInlineElementStartingAtOptions(s, statistics, offset, options);
            continue;
        case VXNoteCharacter:
            // With notes skipped, only the placeholder is stepped over, so neither the note nor
            // its text appears in any count.
            if (statisticsOption(options, VXStatisticsSkipNotes))
                offset += 1;
            else
                offset = collectGeneralStatisticsInNoteStartingAtOptions(s, statistics, offset, options);
            continue;
        // The date placeholder itself adds neither a character nor a word.
        case VXDateCharacter:
            offset += 1;
            continue;
        default:
            break;
        }
        // The names run against the values: the constant called Last is the lower bound and First
        // the upper.
        if (c >= VXLastCustomVariableCharacter && c <= VXFirstCustomVariableCharacter) {
            // A variable shows one word whatever it expands to.
            ++statistics->characters;
            ++statistics->words;
            offset += 1;
            continue;
        }
        uint32_t codePoint = c;
        uint64_t units = 1;
        // The low half is looked for only inside the slice, which suffices because a slice ends
        // between two halves only at the limit. A pair counts as one character; a lone half is
        // counted by its own value.
        if (QChar::isHighSurrogate(c) && offset + 1 < sliceEnd && QChar::isLowSurrogate(buffer[offset + 1 - sliceStart])) {
            codePoint = QChar::surrogateToUcs4(c, buffer[offset + 1 - sliceStart]);
            units = 2;
        }
        walk.countCharacter(codePoint);
        offset += units;
    }
    // Counts a final paragraph that no break has closed. If a break came last, count and mark are
    // equal and nothing is added twice.
    if (statistics->characters > walk.paragraphMark)
        ++statistics->paragraphs;
}

uint64_t collectGeneralStatisticsInNoteStartingAtOptions(const pf::AttributedString* s, VXDocumentStatistics* statistics,
                                                        uint64_t offset, uint32_t options)
{
    auto* note = pf::as<VXNote>(s->attributeAtIndex(kInlineNoteKey, offset, nullptr));
    if (!note)
        return offset + 1;
    ++statistics->noteCount;
    // A separate record allows the same numbers to be added twice, once to the document totals and
    // once to the note totals: a note of 12 characters raises both by 12. Its paragraphs and
    // autotitles are not carried over.
    VXDocumentStatistics inNote;
    statisticsCountNestedText(note->text(), &inNote, options);
    statistics->characters += inNote.characters;
    statistics->words += inNote.words;
    statistics->noteCharacters += inNote.characters;
    statistics->noteWords += inNote.words;
    statistics->tables += inNote.tables;
    statistics->images += inNote.images;
    statistics->citations += inNote.citations;
    statistics->hyperlinks += inNote.hyperlinks;
    return offset + 1;
}

// A table occupies one placeholder for each row group and counts as one table. With three row
// groups at offset 40, the walk continues at 43.
uint64_t collectGeneralStatisticsInTableStartingAtOptions(const pf::AttributedString* s, VXDocumentStatistics* statistics,
                                                         uint64_t offset, uint32_t options)
{
    const std::vector<pf::Ref<pf::Object>> rowGroups = tableRowsAtOffset(s, offset);
    if (rowGroups.empty())
        return offset + 1;
    ++statistics->tables;
    for (const pf::Ref<pf::Object>& object : rowGroups) {
        auto* rowGroup = pf::as<VXTableRowGroupInterface>(object);
        // Cell texts are counted with their paragraphs, unlike citations and hyperlinks. An object
        // that is not a row group has no cells counted but keeps its place in the returned offset.
        for (uint64_t i = 0; rowGroup && i < rowGroup->cellCount(); ++i)
            if (VXTableCellInterface* cell = rowGroup->cellAtIndex(i))
                statisticsCountNestedText(cell->contents(), statistics, options);
    }
    return offset + rowGroups.size();
}

// The title is counted as its format shows it, labels included. That needs the configuration, the
// autotitle's stream and the stream's main format; if one is missing, the autotitle still counts
// but its text does not. Nested texts are walked without a configuration, so this always applies
// to autotitles in cells, notes and text boxes.
uint64_t collectGeneralStatisticsInAutotitleStartingAtAutotitleConfigurationOptions(
    const pf::AttributedString* s, VXDocumentStatistics* statistics, uint64_t offset,
    const VXAutotitleConfiguration* configuration, uint32_t options)
{
    auto* autotitle = pf::as<VXAutotitleInterface>(s->attributeAtIndex(kInlineAutotitleKey, offset, nullptr));
    if (autotitle) {
        VXAutotitleStream* stream =
            configuration ? configuration->streamWithIdentification(autotitle->streamIdentification()) : nullptr;
        if (VXAutotitleFormat* format = stream ? stream->mainFormat() : nullptr) {
            const pf::Ref<pf::AttributedString> title = autotitle->attributedTitle();
            collectGeneralStatisticsTitleOptions(format, statistics, title ? title->string() : QString(), options);
        }
        ++statistics->autotitles;
    }
    // Reached even if no autotitle object was found, so the walk still advances.
    return statisticsRunEnd(getAutotitleRangeAtOffset(s, offset), offset);
}

uint64_t collectGeneralStatisticsInCitationStartingAtOptions(const pf::AttributedString* s,
                                                            VXDocumentStatistics* statistics, uint64_t offset,
                                                            uint32_t options)
{
    if (auto* citation = pf::as<VXExternalCitation>(s->attributeAtIndex(kInlineExternalCitationKey, offset, nullptr))) {
        // The reference returned by renderedString lives until the end of this statement, which
        // keeps the plain pointer valid during the call.
        statisticsCountInlineText(citation->renderedString().get(), statistics, options);
        ++statistics->citations;
    }
    return statisticsRunEnd(getCitationRangeAtOffset(s, offset), offset);
}

uint64_t collectGeneralStatisticsInHyperlinkStartingAtOptions(const pf::AttributedString* s,
                                                             VXDocumentStatistics* statistics, uint64_t offset,
                                                             uint32_t options)
{
    // A link without display text adds no words but still counts as a hyperlink.
    if (auto* link = pf::as<VXHyperlink>(s->attributeAtIndex(kHyperlinkKey, offset, nullptr))) {
        statisticsCountInlineText(link->displayText(), statistics, options);
        ++statistics->hyperlinks;
    }
    return statisticsRunEnd(getHyperlinkRangeAtOffset(s, offset), offset);
}

uint64_t collectGeneralStatisticsInInlineElementStartingAtOptions(const pf::AttributedString* s,
                                                                 VXDocumentStatistics* statistics, uint64_t offset,
                                                                 uint32_t options)
{
    statisticsCountGraphicObject(s->attributeAtIndex(kInlineElementObjectKey, offset, nullptr), statistics, options);
    return offset + 1;
}

// Reads the floating elements at exactly this offset, so it relies on the caller passing a
// position in the page range to be counted.
void collectGeneralStatisticsInPageRangeAtOptions(const pf::AttributedString* s, VXDocumentStatistics* statistics,
                                                  uint64_t offset, uint32_t options)
{
    // An attribute can only be read at an existing character.
    if (offset >= s->length())
        return;
    auto* container = pf::as<VXFloatingElementsContainer>(s->attributeAtIndex(kFloatingElementsKey, offset, nullptr));
    if (!container)
        return;
    for (const pf::Ref<VXFloatingElement>& element : container->allElements())
        statisticsCountGraphicObject(element->graphicObject(), statistics, options);
}

// Gives the text an element of the format stands for in the count. Numbers and variables become a
// single "0", so each counts as one digit and one word whatever it really shows.
QString plainStringForStats(const VXAutotitleFormatElement* element, const QString& title)
{
    switch (element->type()) {
    case VXAutotitleFormatElement::FreeText:
        return element->text();
    case VXAutotitleFormatElement::Tab:
        return QStringLiteral("\t");
    case VXAutotitleFormatElement::CurrentLevel:
    case VXAutotitleFormatElement::PreviousLevel:
    case VXAutotitleFormatElement::PageNumber:
    case VXAutotitleFormatElement::DocumentVariable:
        return QStringLiteral("0");
    case VXAutotitleFormatElement::Title:
        return title;
    case VXAutotitleFormatElement::LineBreak:
        return QStringLiteral("\n");
    // Other kinds of element contribute no text.
    default:
        return QString();
    }
}

// Joins the elements in format order and counts the result as text inside a paragraph. Free text
// "Chapter ", a level, a tab and the title "Intro" give "Chapter 0", a tab and "Intro", which is 3
// words. The title counts only where the format has a title element.
void collectGeneralStatisticsTitleOptions(const VXAutotitleFormat* format, VXDocumentStatistics* statistics,
                                          const QString& title, uint32_t options)
{
    // The title shows without its end-of-text mark.
    QString shownTitle = title;
    // The mark is a break to the walk, so leaving it in would end a word in the middle of the
    // joined text.
    if (!shownTitle.isEmpty() && VXUDB_IsEOT(shownTitle.back().unicode()))
        shownTitle.chop(1);
    QString shown;
    for (uint64_t i = 0; i < format->formatElements()->count(); ++i)
        if (auto* element = pf::as<VXAutotitleFormatElement>(format->formatElements()->objectAtIndex(i)))
            shown += plainStringForStats(element, shownTitle);
    // The new string is made from characters alone, so a placeholder left in the title has no
    // object behind it here; its handler finds none and moves on. The paragraph count is restored,
    // so a line break element adds no paragraph.
    statisticsCountInlineText(pf::AttributedString::create(shown).get(), statistics, options);
}
