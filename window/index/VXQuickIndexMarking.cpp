/*
 * Marks a word in two passes: it first collects all the matches without touching the text, then
 * builds one replacement stretch with the marks in it and swaps that in as a single edit. Since
 * the text stays unchanged during the search, the collected offsets remain valid until the
 * replacement. The same list of matches gives the count and the shifted position of the last word
 * for the result.
 */
#include "window/index/VXQuickIndexMarking.h"

#include "find/expressions/VXRegexGroup.h"
#include "find/expressions/VXRegexLiteral.h"
#include "find/matching/VXRegexSearch.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "structures/indexes/VXIndexMark.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"

#include <vector>

namespace {

// Whether the character before the offset is a mark of the record.
bool markOfRecordBefore(const pf::AttributedString* text, uint64_t offset, const QString& recordID)
{
    // Offset 0 has no character before it, and offset - 1 would wrap round in the unsigned type.
    if (offset == 0 || text->characterAtIndex(offset - 1) != QChar(VXIndexMarkCharacter))
        return false;
    // The cast gives null when the attribute is missing or of another type, which counts as
    // unmarked. A mark of a different record does not block a new one.
    const auto* mark = dynamic_cast<const VXIndexMark*>(text->attributeAtIndex(kInlineIndexMarkKey, offset - 1, nullptr));
    return mark && mark->recordID() == recordID;
}

} // namespace

VXQuickIndexMarkAllResult VXMarkAllOccurrencesOfWord(VXTarsinDocumentModel* model, const QString& word,
                                                     VXMatchOptions options, const VXIndexMark* mark,
                                                     VXRegexWorkBudget budget)
{
    VXQuickIndexMarkAllResult result;
    pf::MutableAttributedString* text = model ? model->mainTextString() : nullptr;
    if (!text || !mark || word.isEmpty())
        return result;
    const pf::Ref<VXRegexGroup> regex = VXRegexGroup::groupWithElements({VXRegexLiteral::literalWithString(word)});
    // Drops every other option bit, whatever the caller passed.
    options &= VXMatchIgnoreCase | VXMatchWholeWords;

    // First every match, each search under its own budget.
    std::vector<pf::Range> matches;
    const QString plain = text->string();   // once: each search reads it
    const uint64_t length = text->length();
    const pf::Range whole = pf::makeRange(0, length);
    uint64_t from = 0;
    while (from < length) {
        const VXRegexSearchResult found =
            VXRegexSearchInString(*regex, plain, text, from, whole, options, false, budget);
        // Leaves only the loop: matches collected so far are still marked below, and the result
        // carries both the count and the reason.
        if (found.status == VXRegexSearchResult::Stopped || found.status == VXRegexSearchResult::Failed) {
            result.stopped = true;
            result.reason = found.reason.isEmpty() ? kVXRegexStoppedMessage : found.reason;
            break;
        }
        if (!found.found())
            break;
        const pf::Range match = found.wholeMatch();
        // An empty match marks nothing: the next start is tried.
        if (match.length > 0 && !markOfRecordBefore(text, match.location, mark->recordID()))
            matches.push_back(match);
        // Goes on after the match, so matches never overlap. The step of at least 1 keeps an empty
        // match from being found at the same place forever.
        from = match.location + std::max<uint64_t>(match.length, 1);
    }
    if (matches.empty())
        return result;

    // Then one new stretch from the first match to the end of the last,
    // built front to back, put in as one change.
    const uint64_t first = matches.front().location;
    const uint64_t end = matches.back().location + matches.back().length;
    pf::Ref<pf::MutableAttributedString> stretch = pf::MutableAttributedString::create();
    // Marking "cat cat" gives matches at 0 and 4, so first is 0 and end is 7. The loop appends
    // mark, "cat ", mark, and the line after it adds the final "cat".
    uint64_t at = first;
    for (const pf::Range& match : matches) {
        if (match.location > at)
            stretch->appendAttributedString(text->attributedSubstringFromRange(pf::makeRange(at, match.location - at)).get());
        // The mark takes the style of the word it stands before.
        stretch->appendAttributedString(
            mark->indexMarkByMakingUnique()->modelString(text->attributesAtIndex(match.location, nullptr)).get());
        at = match.location;
    }
    stretch->appendAttributedString(text->attributedSubstringFromRange(pf::makeRange(at, end - at)).get());

    model->willPerformEdit();
    model->wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
        model->replaceTextInRangeWithAttributedString(
            VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(first), end - first))
                .get(),
            stretch.get());
    });
    result.marked = matches.size();
    // Each mark put in pushes the last word one character on: with two marks, a last match at 4 is
    // now at 6.
    result.lastMatch = pf::makeRange(matches.back().location + matches.size(), matches.back().length);
    return result;
}
