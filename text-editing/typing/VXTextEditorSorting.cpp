// Sorting the selection (cut into items by the options' delimiter, sorted
// by the engine, put back as one replacement) and the text questions of the
// platform's accessibility interface.

#include "text-editing/typing/VXTextEditor.h"
#include "structure-operations/sorting/VXSortingOptions.h"

#include "text-editing/accessors/VXTextFrameAccessor.h"

#include "structure-operations/sorting/VXSortingEngine.h"

#include "structure-operations/maintenance/VXRangingAttributeRepair.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "strikes/base/VXStrikeContainer.h"
#include "strikes/lines/VXLineStrike.h"
#include "unicode/database/VXUDB.h"

namespace {

// Decides where a word item's content can start. Characters with any other role count as the
// separator text between two word items.
bool isWordStart(char16_t c)
{
    switch (VXUDBGetCharacterWordBreakRole(c)) {
    case 8: case 12: case 13: case 14: case 15: case 17: return true;
    default: return false;
    }
}

} // namespace

// ---- sorting ----

pf::Ref<pf::MutableArray> VXTextEditor::fetchSelectedSortItemsWithOptions(const VXSortingOptions* options)
{
    VXString* string = stringModel();
    const pf::Range selection = selectedRange();
    // Rejecting a selection that runs past the text keeps the all.at() calls below in bounds. The
    // caller takes null as nothing to sort.
    if (!string || !options || selection.length == 0 || pf::maxRange(selection) > string->length())
        return nullptr;
    const QString all = string->getString();
    const uint64_t c = pf::maxRange(selection);
    const int32_t type = options->sortItemDelimterType();
    const QString custom = options->values().customSortItemDelimiter;
    auto items = pf::MutableArray::create();
    // Each pass cuts one item: [b, h) is its content, [h, g) its trailing delimiter, and g is
    // where the next item starts. Both ends begin at c, so an item with no delimiter after it
    // takes the rest of the selection. With "b", a tab and "a" selected at 0 to 3, the tab type
    // first gives h = 1 and g = 2, then b = 2 finds no tab and h = g = 3.
    for (uint64_t b = selection.location; b < c;) {
        uint64_t h = c, g = c;
        auto delimitedBy = [&](const QString& delimiter) {
            // An empty delimiter counts as not found, since indexOf() would match it at b itself
            // and cut the text into single characters. The whole selection then becomes one item,
            // and sortSelectionWithOptions() leaves it alone. A match at or after c is ignored,
            // and one that crosses c is cut off there.
            const qsizetype at = delimiter.isEmpty() ? -1 : all.indexOf(delimiter, qsizetype(b));
            if (at >= 0 && uint64_t(at) < c) {
                h = uint64_t(at);
                g = std::min<uint64_t>(c, h + uint64_t(delimiter.size()));
            }
        };
        switch (type) {
        // The content is the word at b and the trailing text is everything up to the next word
        // start. If the selection opens with separators, the first item has no content and holds
        // only those separators.
        case VXSortItemWord: {
            uint64_t o = b;
            if (o < c && isWordStart(all.at(qsizetype(o)).unicode()))
                o = std::min<uint64_t>(c, pf::maxRange(string->getWordRangeAtOffset(o)));
            h = o;
            while (o < c && !isWordStart(all.at(qsizetype(o)).unicode()))
                ++o;
            g = o;
            break;
        }
        case VXSortItemSection: {
            g = std::min<uint64_t>(c, pf::maxRange(string->extendRangeToSectionBounderies(pf::makeRange(b, 0))));
            // A closing section break goes into the trailing text, so it is no part of the content
            // being sorted.
            h = g > b && VXUDB_IsSectionBreak(all.at(qsizetype(g - 1)).unicode()) ? g - 1 : g;
            break;
        }
        case VXSortItemTabDelimited: delimitedBy(QStringLiteral("\t")); break;
        case VXSortItemCustomDelimited: delimitedBy(custom); break;
        case VXSortItemCommaDelimited: {
            const qsizetype at = all.indexOf(QLatin1Char(','), qsizetype(b));
            if (at >= 0 && uint64_t(at) < c) {
                h = uint64_t(at);
                g = h + 1;
                // Role 3 characters after the comma join the trailing text, so the next item's
                // content does not start with them.
                while (g < c && VXUDBGetCharacterWordBreakRole(all.at(qsizetype(g)).unicode()) == 3)
                    ++g;
            }
            break;
        }
        // Also takes every type without a case of its own, so an unknown type sorts by paragraph.
        // A last paragraph selected without its break gets no trailing text.
        default: {
            g = std::min<uint64_t>(c, pf::maxRange(string->getParagraphRangeAtOffset(b)));
            // A table belongs to the item of the paragraph before it.
            while (g < c && all.at(qsizetype(g)) == QChar(VXTableRowGroupCharacter))
                g = std::min<uint64_t>(c, pf::maxRange(string->getParagraphRangeAtOffset(g)));
            h = g > b && VXUDBCharacterIsParagraphBreak(all.at(qsizetype(g - 1)).unicode()) ? g - 1 : g;
            break;
        }
        }
        // Without this a pass that found no end beyond b would repeat forever.
        if (g <= b)
            g = std::min<uint64_t>(c, b + 1);   // every item takes at least one character
        // The content must not reach past g, where the next item begins, or text would be in two
        // items.
        h = std::min(h, g);
        pf::Ref<pf::AttributedString> content = h > b ? string->attributedSubstringFromRange(pf::makeRange(b, h - b)) : nullptr;
        pf::Ref<pf::AttributedString> trailing = g > h ? string->attributedSubstringFromRange(pf::makeRange(h, g - h)) : nullptr;
        // Made from the content alone, so the delimiter does not appear in the plain text.
        const QString plain = content ? convertTarsinStringToPlainTextContainesParagraphBreaks(content.get(), false) : QString();
        items->addObject(VXSortItem::textSortItemWithPlainTextContentTextTrailingText(plain, content, trailing));
        b = g;
    }
    return items;
}

void VXTextEditor::applySortItemsOnSelection(const pf::Array* items)
{
    VXString* string = stringModel();
    if (!string || !items)
        return;
    auto text = pf::MutableAttributedString::create();
    // Joins the pieces in the order of the array, each content followed by the trailing text its
    // item holds. Missing and empty pieces are skipped.
    for (size_t i = 0; i < items->count(); ++i) {
        auto* item = static_cast<VXSortItem*>(items->objectAtIndex(i));
        if (item->contentText() && item->contentText()->length() > 0)
            text->appendAttributedString(item->contentText());
        if (item->trailingText() && item->trailingText()->length() > 0)
            text->appendAttributedString(item->trailingText());
    }
    // With nothing to insert, the selection stays as it is instead of being replaced by empty
    // text.
    if (text->length() == 0)
        return;
    // The repair needs the joined text, because the pieces were cut at item bounds and now have
    // new neighbours. It comes before the insertion so that the document receives repaired
    // attributes.
    if (allowParagraphs_)
        fixRangingAttributesInRangeDoPagesAndSections(text.get(), pf::makeRange(0, text->length()),
                                                      pageAndSectionAttributes_);
    insertAttributedCharactersAtSelectionRespectRangingAttributesSelectClearTypingSequanceBlockTrackChangesCheckSpellingIfOn(
        text.get(), true, true, true, false, false);
}

void VXTextEditor::sortSelectionWithOptions(const VXSortingOptions* options)
{
    pf::Ref<pf::MutableArray> items = fetchSelectedSortItemsWithOptions(options);
    // A single item has no order to change, so the text is not replaced with itself.
    if (!items || items->count() < 2)
        return;
    // The sorted array is a temporary that lives until the end of this statement, long enough for
    // the call that reads it.
    applySortItemsOnSelection(VXSortingEngine::sharedEngine().sortItemsWithOptions(items.get(), options).get());
}

// ---- accessibility ----

QString VXTextEditor::accessibilitySelectedText() const
{
    return selection_->isRange() ? getStringOfRange(selectedRange()) : QString();
}

void VXTextEditor::setAccessibilitySelectedTextRange(pf::Range range)
{
    // Both ends are held at or before the position in front of the last character, so the
    // selection never includes that character. With a text length of 10, the range {8, 5} gives
    // from = 8 and to = 9, so {8, 1} is selected. In an empty text both ends are 0.
    const uint64_t last = textLength() > 0 ? textLength() - 1 : 0;
    const uint64_t from = std::min(range.location, last);
    const uint64_t to = std::min(range.location + range.length, last);
    setSelectedRange(pf::makeRange(from, to - from));
}

pf::Range VXTextEditor::accessibilityRangeForIndex(uint64_t index) const
{
    VXString* string = stringModel();
    // The unit that starts at the index: a surrogate pair or an inline
    // object counts as one character.
    return string && index < string->length() ? string->getQuantizedRangeForOffsetForward(index, true)
                                              : pf::makeRange(index, 0);
}

pf::Range VXTextEditor::accessibilityStyleRangeForIndex(uint64_t index) const
{
    VXString* string = stringModel();
    // An index at or past the end has no attributes to read, so it gets an empty range at that
    // index.
    if (!string || index >= string->length())
        return pf::makeRange(index, 0);
    pf::Range longest{};
    string->attributedString()->attributesAtIndexLongestEffectiveRangeInRange(index, &longest,
                                                                              pf::makeRange(0, string->length()));
    return longest;
}

// The number comes from the container of the frame that holds the index. 0 is also the answer when
// there is no such frame or container.
uint64_t VXTextEditor::accessibilityLineForIndex(uint64_t index)
{
    pf::Ref<VXTextFrameAccessor> frame = textFrameAccessorAtOffset(index);
    VXStrikeContainer* container = frame ? frame->strikeContainer() : nullptr;
    return container ? container->lineIndexForOffset(index) : 0;
}

pf::Range VXTextEditor::accessibilityRangeForLine(uint64_t line)
{
    // The line number is looked up in the frame that holds the selection's anchor, so the same
    // number can mean other text once the selection moves to another frame. An unknown line gives
    // {0, 0}.
    pf::Ref<VXTextFrameAccessor> frame = textFrameAccessorAtOffset(selection_->anchore());
    VXStrikeContainer* container = frame ? frame->strikeContainer() : nullptr;
    VXLineStrike* strike = container ? container->lineStrikeForLineIndex(line) : nullptr;
    return strike ? pf::makeRange(strike->logicalOffset(), strike->logicalLength()) : pf::makeRange(0, 0);
}

pf::Rect VXTextEditor::accessibilityFrameForRangeInView(pf::Range range, const VXEditorView* view)
{
    pf::Rect result = pf::ZeroRect;
    // The union has to start from the first mapped rectangle; starting from ZeroRect could stretch
    // the result to the view's origin.
    bool any = false;
    // The range may run through several frames, so each pass handles the part in one frame and
    // then jumps to that frame's end. If a frame is missing, the rectangles gathered so far are
    // returned.
    for (uint64_t offset = range.location; offset < pf::maxRange(range);) {
        pf::Ref<VXTextFrameAccessor> frame = textFrameAccessorAtOffset(offset);
        if (!frame)
            break;
        const pf::Range rest = pf::makeRange(offset, pf::maxRange(range) - offset);
        std::optional<std::vector<pf::Rect>> rects =
            frame->strikeContainer()->getSelectionRectsForRangeLeadingEdgeUnifyHeight(rest, true, true);
        // A frame that gives no rectangles adds nothing, and the walk goes on with the next frame.
        for (const pf::Rect& r : rects ? *rects : std::vector<pf::Rect>{}) {
            const pf::Rect mapped = frame->transRectToView(r, view);
            result = any ? pf::rectUnion(result, mapped) : mapped;
            any = true;
        }
        const uint64_t end = pf::maxRange(frame->logicalRange());
        // A frame that ends at or before the offset would keep the loop in place forever.
        if (end <= offset)
            break;
        offset = end;
    }
    return result;
}
