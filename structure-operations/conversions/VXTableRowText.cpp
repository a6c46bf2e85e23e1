/*
 * Converts between rows of cell texts and one running text in which a tab ends a cell and a
 * paragraph break ends a row. Going to text, separators inside a cell are first replaced, so the
 * ones left mark cell and row ends only. Going back, the text is cut after each paragraph and then
 * after each tab, and the closing unit of each piece becomes the end-of-text character.
 */
#include "structure-operations/conversions/VXTableRowText.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "text/vocabulary/VXTextView.h"
#include "unicode/database/VXUDB.h"
#include "foundation/strings/VXStringAdditions.h"

#include "pf/MutableAttributedString.h"

namespace {

void replaceEveryUnit(pf::MutableAttributedString* text, char16_t from, char16_t to)
{
    // One unit replaces one unit, so the length and the later positions hold while the text
    // changes; the search resumes at i + 1 and does not need to see the new unit.
    VXTextView view(*text);
    for (uint64_t i = view.firstIndexWhere(0, view.length(), [from](char16_t c) { return c == from; }); i < view.length();
         i = view.firstIndexWhere(i + 1, view.length(), [from](char16_t c) { return c == from; }))
        text->replaceCharactersInRangeWithString(pf::makeRange(i, 1), QString(QChar(to)));
}

} // namespace

pf::Ref<pf::AttributedString> tarsinAttributedStringWithRowArray(const pf::Array* rows)
{
    auto result = pf::MutableAttributedString::create();
    pf::Ref<pf::Dictionary> paragraphAttributes;
    if (rows) {
        for (const auto& rowObject : *rows) {
            auto* row = pf::as<pf::Array>(rowObject);
            if (!row || row->isEmpty())
                continue;
            for (uint64_t i = 0; i < row->count(); ++i) {
                auto* cell = pf::as<pf::AttributedString>(row->objectAtIndex(i));
                if (!cell)
                    continue;
                // Taken once, from the first cell that holds any text; empty cells before it are
                // passed over.
                if (!paragraphAttributes && cell->length() > 0)
                    paragraphAttributes = dictionaryByExtractingParagraphAttributes(cell->attributesAtIndex(0, nullptr));
                auto piece = cell->mutableCopy();
                // Both replacements must come before the end is written, or the cell's own closing
                // tab would turn into a space and the row's return into a line break.
                replaceEveryUnit(piece.get(), VXTabCharacter, u' ');
                replaceEveryUnit(piece.get(), VXParagraphSeparatorCharacter, VXLineBreakCharacter);
                const QString end(QChar(i + 1 == row->count() ? VXParagraphSeparatorCharacter : VXTabCharacter));
                // The last unit is overwritten whatever it is, so a cell that is not empty must
                // arrive with its end-of-text character. Cells "a" and "b" of one row, each with
                // that end, become "a", tab, "b", return.
                if (piece->length() > 0)
                    piece->replaceCharactersInRangeWithString(pf::makeRange(piece->length() - 1, 1), end);
                else
                    piece->replaceCharactersInRangeWithString(pf::makeRange(0, 0), end);
                result->appendAttributedString(piece.get());
            }
        }
    }
    if (result->length() == 0)
        return nullptr;
    // Attributes the cells brought along are cleared first, so that the single set added next is
    // the same over the whole text.
    removeParagraphAttributes(result.get());
    if (paragraphAttributes && !paragraphAttributes->isEmpty())
        result->addAttributesRange(paragraphAttributes.get(), pf::makeRange(0, result->length()));
    return result;
}

pf::Ref<pf::Array> breakTarsinStringIntoRowArray(const pf::AttributedString* text)
{
    if (!text || text->length() == 0)
        return nullptr;
    VXTextView view(*text);
    const uint64_t length = text->length();
    auto rows = pf::MutableArray::create();
    auto cellText = [&](uint64_t start, uint64_t end) {
        auto cell = text->attributedSubstringFromRange(pf::makeRange(start, end - start))->mutableCopy();
        const QString eot = eotString();
        // The last piece keeps what it holds, but a break that ends it is its
        // end too: appending the end after it would give the last cell an
        // empty paragraph more than the text had.
        const char16_t last = cell->length() ? cell->characterAtIndex(cell->length() - 1).unicode() : 0;
        const bool endsInBreak = last == VXTabCharacter || last == VXEndOfTextCharacter || VXUDBCharacterIsParagraphBreak(last);
        // For "a", tab, "b" the first piece is "a" and the tab, and the tab is overwritten; the
        // second is "b" alone at the text's end, so the end is appended.
        if (end < length || endsInBreak)
            cell->replaceCharactersInRangeWithString(pf::makeRange(cell->length() - 1, 1), eot);
        else
            cell->replaceCharactersInRangeWithString(pf::makeRange(cell->length(), 0), eot);
        return cell;
    };
    for (uint64_t start = 0; start < length;) {
        const uint64_t paragraphEnd = findParagraphEnd(view, start);
        auto row = pf::MutableArray::create();
        uint64_t cellStart = start;
        while (cellStart < paragraphEnd) {
            // With no tab left the search answers paragraphEnd, and the rest of the paragraph is
            // the last cell. A tab stays in the piece it closes, so a text ending in a tab gets no
            // empty cell after it.
            const uint64_t tab = view.firstIndexWhere(cellStart, paragraphEnd, [](char16_t c) { return c == VXTabCharacter; });
            const uint64_t cellEnd = tab < paragraphEnd ? tab + 1 : paragraphEnd;
            row->addObject(cellText(cellStart, cellEnd));
            cellStart = cellEnd;
        }
        rows->addObject(row);
        start = paragraphEnd;
    }
    return rows;
}
