/*
 * Scans a text from front to back and turns delimited passages into citations in place, going down
 * into notes and table cells when asked. Each pass of the main loop takes whichever comes first,
 * an opening delimiter, a note placeholder or a table placeholder, hands it to its helper and goes
 * on behind it. Notes and cells are converted by calling the same function on their own text, and
 * a changed one is put back as a new object on its placeholder. The helpers share one changed
 * flag, which decides whether the ranging attributes are repaired at the end.
 */
#include "structure-operations/editing/VXTextToCitations.h"

#include "structure-operations/maintenance/VXRangingAttributeRepair.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/citations/VXTemporaryCitationSyntax.h"
#include "structures/notes/VXNote.h"
#include "attributes/enums/VXIndexEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include <algorithm>

namespace {

struct Delimiters {
    QString opening;
    QString closing;
};

// Delimited text that runs over a paragraph's end or holds an object (a
// note, a table, another citation: the placeholders of the private use
// area) is not made a citation: the conversion would swallow what it holds.
bool canBeCitationText(QStringView text)
{
    // Empty text passes this test; whether it can become a citation is left to
    // stringToCitationPrefixTextSuffixText.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == 0x2029 || u == 0x2028 || u == 0x0003 || (u >= 0xE000 && u <= 0xF8FF))
            return false;
    }
    return true;
}

// The delimited text at `open` made a citation in place; where the text
// goes on afterwards (just after the opening delimiter when nothing was
// made of it).
uint64_t convertDelimitedTextAt(pf::MutableAttributedString* text, const Delimiters& delimiters, qsizetype open,
                                bool* changed)
{
    // For "{Smith, 2001}" at offset 0 with one-character delimiters, start is 1, close is 12 and
    // after is 13: characters 1 to 11 are parsed, and all 13 are replaced.
    const QString characters = text->string();
    const qsizetype start = open + delimiters.opening.size();
    const qsizetype close = characters.indexOf(delimiters.closing, start);
    if (close < 0)
        return uint64_t(start);
    const uint64_t after = uint64_t(close + delimiters.closing.size());
    // Going on just behind the opening delimiter lets a later one inside the refused stretch have
    // its turn: in "{a", a line break and "{b}", the first brace is passed over and "b" is still
    // tried. Notes and tables in that stretch are found the same way.
    if (uint64_t(start) >= text->length() || !canBeCitationText(QStringView(characters).mid(start, close - start)))
        return uint64_t(start);
    pf::Dictionary* attributes = text->attributesAtIndex(uint64_t(start), nullptr);
    pf::Ref<VXExternalCitation> citation = stringToCitationPrefixTextSuffixText(
        characters.mid(start, close - start), dictionaryByExtractingCharacterAttributes(attributes).get(), nullptr,
        nullptr);
    if (!citation)
        return after;
    // The run is built before the text is changed, because attributes is a plain pointer obtained
    // from that text.
    pf::Ref<pf::AttributedString> run = citation->modelString(attributes);
    text->replaceCharactersInRangeWithAttributedString({uint64_t(open), after - uint64_t(open)}, run.get());
    *changed = true;
    // Counted by the new run's length, not the old end, so the scan neither skips text behind the
    // citation nor reads the citation's own characters as delimited text.
    return uint64_t(open) + run->length();
}

void convertNoteAt(pf::MutableAttributedString* text, uint64_t at, const VXCitationDelimiterType* type,
                   bool* changed)
{
    auto* note = pf::as<VXNote>(text->attributeAtIndex(kInlineNoteKey, at, nullptr));
    if (!note || !note->text())
        return;
    pf::Ref<pf::MutableAttributedString> copy = note->text()->mutableCopy();
    // Works on a copy, so a note without citations keeps its object. Passing false for notes ends
    // the descent into notes here, while tables inside the note are converted whatever the outer
    // call asked for.
    if (!convertTextToCitationsWithDelimiterTypeDigInNotesDigInTables(copy.get(), type, false, true))
        return;
    // The new note keeps the stream and runtime ID of the old one; only its text differs.
    pf::Ref<VXNote> converted = VXNote::initWithTextStreamRuntimeID(copy.get(), note->stream().get(), note->runtimeID());
    if (!converted)
        return;
    text->addAttributeValueRange(kInlineNoteKey, converted, {at, 1});
    *changed = true;
}

void convertTableAt(pf::MutableAttributedString* text, uint64_t at, const VXCitationDelimiterType* type,
                    bool digInNotes, bool* changed)
{
    auto* rowGroup = pf::as<VXTableRowGroupInterface>(text->attributeAtIndex(kInlineTableRowGroupKey, at, nullptr));
    if (!rowGroup)
        return;
    pf::Ref<pf::Object> converted = rowGroup->tableRowGroupByModifyingCellContentsInRangeWithBlock(
        {0, rowGroup->cellCount()}, [type, digInNotes](uint64_t, pf::MutableAttributedString* cell) {
            // Cells are converted without tables but with the caller's choice for notes. The
            // recursion is bounded: a note switches notes off for everything below it, and a cell
            // switches tables off until a note is entered.
            return convertTextToCitationsWithDelimiterTypeDigInNotesDigInTables(cell, type, digInNotes, false);
        });
    if (!converted)
        return;
    text->addAttributeValueRange(kInlineTableRowGroupKey, converted, {at, 1});
    *changed = true;
}

} // namespace

bool convertTextToCitationsWithDelimiterTypeDigInNotesDigInTables(pf::MutableAttributedString* text,
                                                                  const VXCitationDelimiterType* type,
                                                                  bool digInNotes, bool digInTables)
{
    if (!text || !type || text->length() == 0)
        return false;
    const Delimiters delimiters{type->openingDelimiter(), type->closingDelimiter()};
    // An empty opening delimiter would match at every offset and give back the same position, so
    // the loop below would not advance.
    if (delimiters.opening.isEmpty() || delimiters.closing.isEmpty())
        return false;
    bool changed = false;
    uint64_t p = 0;
    while (p < text->length()) {
        // The text is read afresh after each change: a conversion shortens it.
        const QString characters = text->string();
        const qsizetype from = qsizetype(p);
        // The text's length stands for "not found", so that std::min picks the nearest real match
        // and equals it only when nothing is left.
        const qsizetype none = characters.size();
        const qsizetype note = digInNotes ? characters.indexOf(QChar(VXNoteCharacter), from) : -1;
        const qsizetype table = digInTables ? characters.indexOf(QChar(VXTableRowGroupCharacter), from) : -1;
        const qsizetype open = characters.indexOf(delimiters.opening, from);
        const qsizetype n = note < 0 ? none : note, t = table < 0 ? none : table, o = open < 0 ? none : open;
        const qsizetype first = std::min({n, t, o});
        if (first == none)
            break;
        if (first == o) {
            p = convertDelimitedTextAt(text, delimiters, o, &changed);
        } else if (first == n) {
            convertNoteAt(text, uint64_t(n), type, &changed);
            // Only the attribute on the placeholder changes, not the text's length, so the next
            // character is one further on.
            p = uint64_t(n) + 1;
        } else {
            convertTableAt(text, uint64_t(t), type, digInNotes, &changed);
            p = uint64_t(t) + 1;
        }
    }
    // One repair over the whole text is enough for all conversions. A note's or cell's text has
    // had its own repair in the nested call.
    if (changed)
        fixRangingAttributesInRangeDoPagesAndSections(text, {0, text->length()}, true);
    return changed;
}
