/*
 * Answers the questions of assistive technology about the text being edited, and tells it what
 * changed. Two kinds of offsets meet here: those of the text, with its placeholders, and those of
 * the shown text, where placeholders give way to what the laid-out lines show. The methods named
 * accessibility... work in text offsets; the shorter-named ones convert through the map from
 * shownText() and build on them. That map is kept until a change or a new flow drops it. Removed
 * text can no longer be read when a change is told, so a copy around the selection is kept
 * beforehand.
 */
#include "window/accessibility/VXEditorAccessibility.h"

#include "text-editing/arrows/VXArrowMovementsHelper.h"
#include "text-editing/typing/VXTextEditor.h"
#include "strikes/glyphruns/VXCGStrike.h"
#include "strikes/lines/VXLineStrike.h"
#include "strikes/lines/VXInlineTextSegmentGlypher.h"
#include "strikes/lines/VXStringGlyphGlypher.h"
#include "strikes/tables/VXTableLineStrike.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "foundation/logging/VXLog.h"

#include "pf/ui/View.h"

#include <algorithm>
#include <climits>

namespace {

// One diagnostic line per answer, built only while diagnostic logging is on.
template <class... A> void trace(const char* format, const A&... args)
{
    // A relaxed load is enough, because the flag guards no other data. Callers have worked out the
    // arguments by now; only the formatting is spared.
    if (VXDiagnosticLoggingOn.load(std::memory_order_relaxed))
        VXLog_imp(3, format, args...);
}

QString rangeText(pf::Range range) { return pf::stringFromRange(range); }

// How much text either side of the selection is kept between changes, and
// the most of a selection kept: a change beyond is told by its damage.
constexpr uint64_t RememberedMargin = 2048;
// With a margin on both sides, at most 2048 + 65536 + 2048 = 69632 characters are kept.
constexpr uint64_t RememberedSelectionLimit = 1 << 16;

// Characters of the text that stand for something shown otherwise: the
// placeholders of inline objects, breaks and marks of the private use area,
// and U+FFFC.
bool isPlaceholder(QChar c)
{
    // Testing single UTF-16 units is enough: the area lies below U+10000, and the halves of
    // surrogate pairs lie below U+E000.
    const char16_t u = c.unicode();
    return (u >= 0xE000 && u <= 0xF8FF) || u == VXInlineElementCharacter;
}

// Objects that stand in the text as one character and read as an embedded
// object.
bool isObjectPlaceholder(QChar c)
{
    return c == QChar(VXTableRowGroupCharacter) || c == QChar(VXInlineElementCharacter)
           || c == QChar(VXCustomInlineCharacter);
}

// The characters of a run that the page shows as text of their own.
QString shownCharactersOf(const QString& characters)
{
    QString shown;
    shown.reserve(characters.size());
    for (QChar c : characters)
        if (c.unicode() != 0 && c.unicode() != 0x0003 && !isPlaceholder(c))
            shown += c;
    return shown;
}

// Declared ahead because a line's text is gathered from its glyphers, and a glypher may hold a
// line of its own.
QString shownTextOfLine(const VXLineStrike& line);

// What a glyph run's glypher shows in place of its characters: an inline
// element's text shaped in place (a heading's number and title, a field's
// result), a short text of its own (a note's mark, a number), or nothing
// (std::nullopt: the run shows its characters).
std::optional<QString> shownTextOfGlypher(VXGlypher* glypher)
{
    if (const auto* note = dynamic_cast<const VXNoteSymbolGlypher*>(glypher))
        return note->symbol();
    if (auto* segment = dynamic_cast<VXInlineTextSegmentGlypher*>(glypher)) {
        VXLineStrike* inner = segment->strike();
        // A missing inner line gives an empty text, not std::nullopt, so the run counts as showing
        // nothing instead of falling back to its characters.
        return inner ? shownTextOfLine(*inner) : QString();
    }
    if (const auto* text = dynamic_cast<const VXStringGlyphGlypher*>(glypher)) {
        const VXLineStrike* inner = text->strike();
        return inner ? shownTextOfLine(*inner) : QString();
    }
    return std::nullopt;
}

// Each character of the strike's logical range as the page shows it, by
// offset from start: a run that shows its characters gives each its own; a
// run that shows another text gives it to its first character and nothing
// to the rest. Characters no run speaks for stay unset.
void collectShown(const VXStrike& strike, uint64_t start, std::vector<std::optional<QString>>& shown)
{
    if (const auto* run = dynamic_cast<const VXCGStrike*>(&strike)) {
        // Offsets count from the start of the line being gathered. A run that begins beyond the
        // line's length is ignored.
        const uint64_t at = start + run->logicalOffset();
        const uint64_t length = run->logicalLength();
        if (at >= shown.size())
            return;
        // A run of three characters at offset 10 that shows "1.2 Title" puts that text at 10 and
        // empty texts at 11 and 12. Empty means shown as nothing, which differs from unset, where
        // no run has spoken.
        if (std::optional<QString> text = shownTextOfGlypher(run->glypher())) {
            shown[at] = *text;
            for (uint64_t i = 1; i < length && at + i < shown.size(); ++i)
                shown[at + i] = QString();
            return;
        }
        const QString characters = run->characters();
        // Taken one character at a time, so that one which shows nothing leaves an empty entry and
        // the others keep their offsets.
        for (qsizetype i = 0; i < characters.size() && at + uint64_t(i) < shown.size(); ++i)
            shown[at + uint64_t(i)] = shownCharactersOf(characters.mid(i, 1));
        return;
    }
    // Lines inside a line (a table's cells, a text box) show texts of their
    // own, counted from their own starts.
    if (dynamic_cast<const VXLineStrike*>(&strike))
        return;
    // Only containers that are not lines get here, since the test above has returned for lines. A
    // child's offset counts from its container, so the container's own is added on the way down.
    if (const auto* container = dynamic_cast<const VXContainerStrike*>(&strike)) {
        const VXChildrenInUse children = container->children();
        for (const pf::Ref<VXStrike>& child : children)
            if (child)
                collectShown(*child, start + container->logicalOffset(), shown);
    }
}

QString withoutPlaceholders(const QString& text)
{
    if (std::none_of(text.cbegin(), text.cend(), isPlaceholder))
        return text;
    QString kept;
    for (QChar c : text)
        if (!isPlaceholder(c))
            kept += c;
    return kept;
}

// The whole text a line shows, in logical order.
QString shownTextOfLine(const VXLineStrike& line)
{
    // One entry for each character of the line. The words are gathered from offset 0, so the index
    // is the offset within the line, and entries left unset add nothing to the text.
    std::vector<std::optional<QString>> shown(size_t(line.logicalLength()));
    const VXChildrenInUse words = line.children();
    for (const pf::Ref<VXStrike>& word : words)
        if (word)
            collectShown(*word, 0, shown);
    QString text;
    for (const std::optional<QString>& piece : shown)
        if (piece)
            text += *piece;
    return text;
}

} // namespace

// Only the view is connected here. The text is followed once the host tells of a flow, an editor
// or a selection.
VXEditorAccessibility::VXEditorAccessibility(pf::ui::View& view, VXEditorAccessibilityHost& host)
    : view_(view), host_(host)
{
    view_.setAccessibleText(this);
}

// Both the string and the view hold a pointer to this object, so both must let go of it before it
// is gone.
VXEditorAccessibility::~VXEditorAccessibility()
{
    if (followed_)
        followed_->unregisterClient(this);
    view_.setAccessibleText(nullptr);
}

// This and the other accessibility... answers pass on what the editor or the host says, in text
// offsets. While there is no editor they give zero, an empty text, an empty range or an empty
// rectangle.
uint64_t VXEditorAccessibility::accessibilityNumberOfCharacters()
{
    VXTextEditor* e = editor();
    const uint64_t result = e ? e->accessibilityNumberOfCharacters() : 0;
    trace("accessibilityNumberOfCharacters result = %lu", result);
    return result;
}

uint64_t VXEditorAccessibility::accessibilityInsertionPointLineNumber()
{
    VXTextEditor* e = editor();
    const uint64_t result = e ? e->accessibilityInsertionPointLineNumber() : 0;
    trace("accessibilityInsertionPointLineNumber result = %lu", result);
    return result;
}

QString VXEditorAccessibility::accessibilitySelectedText()
{
    VXTextEditor* e = editor();
    const QString result = e ? e->accessibilitySelectedText() : QString();
    trace("accessibilitySelectedText result = %@", result);
    return result;
}

void VXEditorAccessibility::setAccessibilitySelectedText(const QString& text)
{
    trace("setAccessibilitySelectedText:%@", text);
    if (VXTextEditor* e = editor())
        e->setAccessibilitySelectedText(text);
}

pf::Range VXEditorAccessibility::accessibilitySelectedTextRange()
{
    VXTextEditor* e = editor();
    const pf::Range result = e ? e->accessibilitySelectedTextRange() : pf::makeRange(0, 0);
    trace("accessibilitySelectedTextRange result = %@", rangeText(result));
    return result;
}

void VXEditorAccessibility::setAccessibilitySelectedTextRange(pf::Range range)
{
    trace("setAccessibilitySelectedTextRange:%@", rangeText(range));
    if (VXTextEditor* e = editor())
        e->setAccessibilitySelectedTextRange(range);
}

std::vector<pf::Range> VXEditorAccessibility::accessibilitySelectedTextRanges()
{
    VXTextEditor* e = editor();
    const pf::Range range = e ? e->accessibilitySelectedTextRange() : pf::makeRange(0, 0);
    trace("accessibilitySelectedTextRanges result = (%@)", rangeText(range));
    // There is one selection at most, but the list is never empty: without an editor it holds the
    // range (0, 0).
    return {range};
}

QString VXEditorAccessibility::accessibilityStringForRange(pf::Range range)
{
    VXTextEditor* e = editor();
    QString result;
    if (e) {
        // Cut to the text: a client may ask past its end.
        const uint64_t length = e->accessibilityNumberOfCharacters();
        const uint64_t from = std::min(range.location, length);
        // The length is cut before it is added, so a huge one cannot overflow. In a text of 10
        // characters, the range (8, 5) becomes 8 to 8 + min(5, 2) = 10.
        const uint64_t to = std::min(length, from + std::min(range.length, length - from));
        if (to > from)
            result = e->accessibilityStringForRange(pf::makeRange(from, to - from));
    }
    trace("accessibilityStringForRange:%@ result = %@", rangeText(range), result);
    return result;
}

pf::Range VXEditorAccessibility::accessibilityRangeForLine(uint64_t line)
{
    VXTextEditor* e = editor();
    const pf::Range result = e ? e->accessibilityRangeForLine(line) : pf::makeRange(0, 0);
    trace("accessibilityRangeForLine:%lu result = %@", line, rangeText(result));
    return result;
}

pf::Range VXEditorAccessibility::accessibilityRangeForIndex(uint64_t index)
{
    VXTextEditor* e = editor();
    const pf::Range result = e ? e->accessibilityRangeForIndex(index) : pf::makeRange(0, 0);
    trace("accessibilityRangeForIndex:%lu result = %@", index, rangeText(result));
    return result;
}

pf::Range VXEditorAccessibility::accessibilityStyleRangeForIndex(uint64_t index)
{
    VXTextEditor* e = editor();
    const pf::Range result = e ? e->accessibilityStyleRangeForIndex(index) : pf::makeRange(0, 0);
    trace("accessibilityStyleRangeForIndex:%lu result = %@", index, rangeText(result));
    return result;
}

uint64_t VXEditorAccessibility::accessibilityLineForIndex(uint64_t index)
{
    VXTextEditor* e = editor();
    const uint64_t result = e ? e->accessibilityLineForIndex(index) : 0;
    trace("accessibilityLineForIndex:%lu result = %lu", index, result);
    return result;
}

pf::Range VXEditorAccessibility::accessibilityVisibleCharacterRange()
{
    // The whole text counts as visible, however far the page is scrolled.
    VXTextEditor* e = editor();
    const pf::Range result = pf::makeRange(0, e ? e->accessibilityNumberOfCharacters() : 0);
    trace("accessibilityVisibleCharacterRange result = %@", rangeText(result));
    return result;
}

pf::Range VXEditorAccessibility::accessibilitySharedCharacterRange()
{
    VXTextEditor* e = editor();
    const pf::Range result = pf::makeRange(0, e ? e->accessibilityNumberOfCharacters() : 0);
    trace("accessibilitySharedCharacterRange result = %@", rangeText(result));
    return result;
}

pf::Rect VXEditorAccessibility::accessibilityFrameForRange(pf::Range range)
{
    VXTextEditor* e = editor();
    // Where text lies is a matter of layout, which the editor is not asked about; the host answers
    // for it, here and for points below.
    const pf::Rect result = e ? host_.accessibilityFrameForRangeOfEditor(*e, range) : pf::ZeroRect;
    trace("accessibilityFrameForRange:%@ result = %@", rangeText(range), pf::stringFromRect(result));
    return result;
}

pf::Range VXEditorAccessibility::accessibilityRangeForPosition(pf::Point point)
{
    VXTextEditor* e = editor();
    const pf::Range result = e ? host_.accessibilityRangeForPointOfEditor(*e, point) : pf::makeRange(0, 0);
    trace("accessibilityRangeForPosition:%@ result = %@", pf::stringFromPoint(point), rangeText(result));
    return result;
}

// The laid-out line that shows the index, in text offsets, as the arrow
// keys find it.
pf::Range VXEditorAccessibility::textLineRangeForIndex(uint64_t index)
{
    VXTextEditor* e = editor();
    pf::Ref<VXTextFrameAccessorProvider> frames = e ? host_.accessibilityFramesOfEditor(*e) : nullptr;
    // An empty range at the index means that no line was found. lineRangeForIndex relies on this.
    if (!frames)
        return pf::makeRange(index, 0);
    pf::Ref<VXArrowMovementsHelper> lines = VXArrowMovementsHelper::create();
    lines->setTextFrameAccessorProvider(frames);
    int64_t origin = 0, offsetCorrection = 0, lengthCorrection = 0;
    const VXLineStrike* line =
        lines->getLineAtOffsetContainerOffsetOffsetCorrectionLengthCorrection(index, &origin, &offsetCorrection,
                                                                              &lengthCorrection);
    if (!line)
        return pf::makeRange(index, 0);
    const int64_t first = int64_t(line->logicalOffset()) + origin;
    // The line's offset counts from its container, so the container's origin is added. With offset
    // 40, origin 100, length 20 and both corrections 1, the line starts at 140 - 1 = 139 and ends
    // at 139 + 20 + 1 = 160. At the very start of the text the offset correction is left out.
    const int64_t start = std::max<int64_t>(0, first == 0 ? 0 : first - offsetCorrection);
    const int64_t end = std::max(start, start + int64_t(line->logicalLength()) + lengthCorrection);
    return pf::makeRange(uint64_t(start), uint64_t(end - start));
}

// The map is built on demand and kept while the text's length stays the same. A change that keeps
// the length is not noticed here, so whoever learns of one must reset shown_. The reference
// returned holds only until the next reset or rebuild.
const VXShownTextMap& VXEditorAccessibility::shownText()
{
    VXTextEditor* e = editor();
    const uint64_t length = e ? e->accessibilityNumberOfCharacters() : 0;
    if (shown_ && shown_->textLength() == length)
        return *shown_;
    std::vector<VXShownPiece> pieces;
    const QString text = length > 0 ? e->accessibilityStringForRange(pf::makeRange(0, length)) : QString();
    pf::Ref<VXTextFrameAccessorProvider> frames = e ? host_.accessibilityFramesOfEditor(*e) : nullptr;
    pf::Ref<VXArrowMovementsHelper> lines;
    if (frames) {
        lines = VXArrowMovementsHelper::create();
        lines->setTextFrameAccessorProvider(frames);
    }
    // What the line asked last shows, by offset of the text.
    std::vector<std::optional<QString>> shown;
    uint64_t shownStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only placeholders need an entry in the map; ordinary characters are passed over.
        if (!isPlaceholder(text[i]))
            continue;
        // Placeholders that follow one another share one piece, and what they show is joined.
        VXShownPiece piece;
        piece.location = uint64_t(i);
        for (; i < text.size() && isPlaceholder(text[i]); ++i) {
            const uint64_t offset = uint64_t(i);
            // A line is asked for only when the offset lies outside the one asked last, so several
            // placeholders on a line cost one search. At first the list is empty, which makes the
            // first placeholder ask.
            if (lines && (offset < shownStart || offset - shownStart >= shown.size())) {
                shown.clear();
                int64_t origin = 0, offsetCorrection = 0, lengthCorrection = 0;
                const VXLineStrike* line = lines->getLineAtOffsetContainerOffsetOffsetCorrectionLengthCorrection(
                    offset, &origin, &offsetCorrection, &lengthCorrection);
                // A table's line shows its cells' texts, not the main text's.
                if (line && !dynamic_cast<const VXTableLineStrike*>(line)) {
                    shownStart = uint64_t(std::max<int64_t>(0, int64_t(line->logicalOffset()) + origin));
                    shown.assign(size_t(line->logicalLength()), std::nullopt);
                    const VXChildrenInUse words = line->children();
                    for (const pf::Ref<VXStrike>& word : words)
                        if (word)
                            collectShown(*word, 0, shown);
                }
            }
            // False when there are no frames, no line was found or the line is a table's. The
            // placeholder then counts as not seen.
            const bool onLine = offset >= shownStart && offset - shownStart < shown.size();
            const std::optional<QString> seen = onLine ? shown[size_t(offset - shownStart)] : std::nullopt;
            // An object that shows no text of its own still leaves one U+FFFC, so a reader can
            // tell that something stands there. Other placeholders that show nothing add nothing.
            if (isObjectPlaceholder(text[i]) && (!seen || seen->isEmpty()))
                piece.shown += QChar(VXInlineElementCharacter);
            else if (seen)
                piece.shown += *seen;
        }
        piece.length = uint64_t(i) - piece.location;
        pieces.push_back(std::move(piece));
        // The inner loop stopped one past the run, and the outer loop steps on once more. For
        // placeholders at 5 and 6 it stopped at 7; going back to 6 lets the outer loop go on at 7.
        --i;
    }
    shown_.emplace(std::move(pieces), length);
    // elements() compares this number to learn whether its list still fits the map.
    ++shownGeneration_;
    return *shown_;
}

namespace {

// A text of an object read as one line: what the page shows of its
// characters, its paragraphs joined by spaces, without the end mark.
QString readableText(const pf::AttributedString* text)
{
    if (!text)
        return QString();
    QString read;
    const QString characters = text->string();
    for (QChar c : characters) {
        // Control characters and breaks become spaces, and simplified() below joins and trims
        // them: "One", a paragraph end, "Two" and a last end read as "One Two".
        if (c.unicode() < 0x20 || c == QChar(VXLineBreakCharacter) || c == QChar(0x2029))
            read += u' ';
        else if (c.unicode() >= 0x20 && !isPlaceholder(c))
            read += c;
    }
    return read.simplified();
}

} // namespace

// Walks the text once and makes an element of each table, note, link and picture. Ranges are
// gathered in text offsets and turned into shown ones at the end of each turn. A placeholder whose
// attribute holds no object of the expected kind is passed over.
std::vector<pf::ui::AccessibleElement> VXAccessibleElementsOfText(const pf::AttributedString& text,
                                                                  const VXShownTextMap& shown)
{
    using Kind = pf::ui::AccessibleElement::Kind;
    std::vector<pf::ui::AccessibleElement> elements;
    const uint64_t length = text.length();
    const QString characters = text.string();
    for (uint64_t i = 0; i < length; ++i) {
        const QChar c = characters[qsizetype(i)];
        pf::ui::AccessibleElement element;
        pf::Range range = pf::makeRange(i, 1);
        if (c == QChar(VXTableRowGroupCharacter)) {
            auto* group = dynamic_cast<VXNewTableRowGroup*>(text.attributeAtIndex(kInlineTableRowGroupKey, i, nullptr));
            if (!group)
                continue;
            // The row groups of one table share its definition.
            element.kind = Kind::Table;
            element.rows = group->tableRowCount();
            element.columns = uint64_t(std::max<int64_t>(0, group->gridSize().width));
            const VXNewTableDefinition* definition = group->tableDefinition();
            // Starts at the first group itself, so its cells are read by the same loop as those of
            // the groups after it. A group with another definition ends the table, which keeps two
            // adjoining tables apart.
            uint64_t end = i;
            while (end < length && characters[qsizetype(end)] == QChar(VXTableRowGroupCharacter)) {
                auto* next = dynamic_cast<VXNewTableRowGroup*>(text.attributeAtIndex(kInlineTableRowGroupKey, end, nullptr));
                if (!next || next->tableDefinition() != definition)
                    break;
                for (uint64_t k = 0; k < next->cellCount(); ++k) {
                    const VXNewTableCell* cell = next->cellAtIndex(k);
                    if (!cell)
                        continue;
                    const VXGridRect rect = cell->gridRect();
                    pf::ui::AccessibleCell read;
                    // A cell counts its rows from its own group. In a group with a row offset of
                    // 10, a cell at row 2 is row 12 of the table.
                    read.row = next->rowOffset() + uint64_t(std::max<int64_t>(0, rect.origin.y));
                    read.column = uint64_t(std::max<int64_t>(0, rect.origin.x));
                    // A cell covers at least its own place, even if its stored size is zero or
                    // less.
                    read.rowSpan = uint64_t(std::max<int64_t>(1, rect.size.height));
                    read.columnSpan = uint64_t(std::max<int64_t>(1, rect.size.width));
                    read.text = readableText(cell->contents());
                    element.cells.push_back(std::move(read));
                }
                ++end;
            }
            // Cells were added group by group, in each group's own order; readers get them row by
            // row, and by column within a row.
            std::sort(element.cells.begin(), element.cells.end(), [](const auto& a, const auto& b) {
                return a.row != b.row ? a.row < b.row : a.column < b.column;
            });
            range = pf::makeRange(i, end - i);
        } else if (c == QChar(VXNoteCharacter)) {
            auto* note = dynamic_cast<VXNoteInterface*>(text.attributeAtIndex(kInlineNoteKey, i, nullptr));
            if (!note)
                continue;
            element.kind = Kind::Note;
            element.name = readableText(note->skankyGetMutableAttributedString());
        } else if (c == QChar(VXHyperlinkCharacter)) {
            pf::Range run;
            auto* link = dynamic_cast<VXHyperlink*>(text.attributeAtIndex(kHyperlinkKey, i, &run));
            if (!link)
                continue;
            // A link's characters carry the same link (or one equal to it).
            uint64_t end = i + 1;
            // The attribute may hold another object for the same link, so the identification is
            // compared when the pointers differ. A different link directly after this one becomes
            // an element of its own.
            while (end < length && characters[qsizetype(end)] == QChar(VXHyperlinkCharacter)) {
                auto* next = dynamic_cast<VXHyperlink*>(text.attributeAtIndex(kHyperlinkKey, end, nullptr));
                if (!next || (next != link && next->identification() != link->identification()))
                    break;
                ++end;
            }
            element.kind = Kind::Link;
            element.name = readableText(link->displayText());
            element.description = link->urlString();
            range = pf::makeRange(i, end - i);
        } else if (c == QChar(VXInlineElementCharacter)) {
            auto* image = dynamic_cast<VXInlineImage*>(text.attributeAtIndex(kInlineElementObjectKey, i, nullptr));
            if (!image)
                continue;
            element.kind = Kind::Picture;
            const QString equation = image->equationString();
            // An equation's text comes before the title, and the fixed word is last, so no picture
            // is left without a name.
            element.name = !equation.isEmpty() ? equation
                           : !image->imageTitle().isEmpty() ? image->imageTitle()
                                                            : QStringLiteral("Picture");
        } else {
            continue;
        }
        // From here on the element speaks in shown offsets, while the local range stays in text
        // offsets for the step at the end.
        element.range = shown.shownRange(range);
        if (element.kind == Kind::Note) {
            // The mark the page shows for the note.
            element.description = shown.shownString(element.range, [&](pf::Range r) {
                return text.substringWithRange(r);
            });
        }
        // Goes to the element's last character, and the loop steps past it. A table of three
        // groups at 4 leaves i at 6, so the walk goes on at 7. The range holds at least one
        // character, so the walk cannot stand still.
        i = pf::maxRange(range) - 1;
        elements.push_back(std::move(element));
    }
    return elements;
}

// Expects the table's offset in shown offsets, like the elements' ranges. Nothing changes when no
// table lies there or the selected area is empty.
void VXMarkSelectedCells(std::vector<pf::ui::AccessibleElement>& elements, uint64_t shownTableOffset, VXGridRect cells)
{
    using Kind = pf::ui::AccessibleElement::Kind;
    const auto table = std::find_if(elements.begin(), elements.end(), [&](const pf::ui::AccessibleElement& e) {
        return e.kind == Kind::Table && shownTableOffset >= e.range.location && shownTableOffset < pf::maxRange(e.range);
    });
    if (table == elements.end() || cells.size.width <= 0 || cells.size.height <= 0)
        return;
    // Both stretches exclude their ends. A cell at row 2 spanning two rows meets a selection of
    // row 3 alone, as 2 < 4 and 4 > 3; a cell at row 4 does not, as 4 < 4 fails.
    const auto meets = [](int64_t from, uint64_t span, int64_t start, int64_t length) {
        return int64_t(from) < start + length && int64_t(from + span) > start;
    };
    // Every cell of the table is set, not just those that meet the selection, so marks left from
    // before are cleared.
    for (pf::ui::AccessibleCell& cell : table->cells)
        cell.selected = meets(int64_t(cell.row), cell.rowSpan, cells.origin.y, cells.size.height)
                        && meets(int64_t(cell.column), cell.columnSpan, cells.origin.x, cells.size.width);
}

std::vector<pf::ui::AccessibleElement> VXEditorAccessibility::elements()
{
    // Has to come before the generations are compared, since asking for the map may rebuild it and
    // raise the number.
    const VXShownTextMap& shown = shownText();
    if (elementsGeneration_ != shownGeneration_) {
        VXTextEditor* e = editor();
        VXString* string = e ? e->stringModel() : nullptr;
        const pf::AttributedString* text = string ? string->attributedString() : nullptr;
        // When the model's length differs from the map's, offsets of one do not fit the other, and
        // the list stays empty until the map is built anew.
        elements_ = text && text->length() == shown.textLength() ? VXAccessibleElementsOfText(*text, shown)
                                                                 : std::vector<pf::ui::AccessibleElement>();
        elementsGeneration_ = shownGeneration_;
    }
    const std::optional<VXAccessibleCellSelection> selection = host_.accessibilityCellSelection();
    if (!selection)
        return elements_;
    // The marks go on a copy. The cell selection can change without a new map, and marks in the
    // kept list would outlast it.
    std::vector<pf::ui::AccessibleElement> marked = elements_;
    VXMarkSelectedCells(marked, shown.shownRange(pf::makeRange(selection->tableOffset, 0)).location, selection->cells);
    return marked;
}

uint64_t VXEditorAccessibility::characterCount() { return shownText().shownLength(); }

QString VXEditorAccessibility::stringForRange(pf::Range range)
{
    // The map works in shown offsets and asks for stretches of the text through this callback,
    // which cuts them to the text's length.
    return shownText().shownString(range, [this](pf::Range text) { return accessibilityStringForRange(text); });
}

pf::Range VXEditorAccessibility::selectedRange()
{
    // Selected cells select their table's characters in the text.
    if (const std::optional<VXAccessibleCellSelection> cells = host_.accessibilityCellSelection()) {
        // The selection names its table by text offset, while elements carry shown ranges. If no
        // table is found there, the editor's own selection is the answer.
        const uint64_t at = shownText().shownRange(pf::makeRange(cells->tableOffset, 0)).location;
        for (const pf::ui::AccessibleElement& element : elements())
            if (element.kind == pf::ui::AccessibleElement::Kind::Table && at >= element.range.location
                && at < pf::maxRange(element.range))
                return element.range;
    }
    return shownText().shownRange(accessibilitySelectedTextRange());
}

void VXEditorAccessibility::setSelectedRange(pf::Range range)
{
    // While cells are selected the text's editor is not the one that edits:
    // the page's keys leave the cells.
    if (host_.accessibilityCellSelection())
        return;
    // A caret covers no characters, so it is converted as a single offset; a selection is
    // converted as a whole range.
    const VXShownTextMap& shown = shownText();
    setAccessibilitySelectedTextRange(range.length > 0 ? shown.textRange(range)
                                                       : pf::makeRange(shown.textOffset(range.location, false), 0));
}

pf::Rect VXEditorAccessibility::frameForRange(pf::Range range)
{
    return accessibilityFrameForRange(shownText().textRange(range));
}

pf::Range VXEditorAccessibility::rangeForPoint(pf::Point point)
{
    const pf::Range found = accessibilityRangeForPosition(point);
    return shownText().shownRange(found);
}

pf::Range VXEditorAccessibility::lineRangeForIndex(uint64_t index)
{
    const VXShownTextMap& shown = shownText();
    const pf::Range line = textLineRangeForIndex(shown.textOffset(index, false));
    const pf::Range result = shown.shownRange(line);
    // When no line was found, the caller's own index is returned. It is already a shown offset and
    // must not be converted again.
    return line.length == 0 ? pf::makeRange(index, 0) : result;
}

// ---- what the host tells ----

void VXEditorAccessibility::textFlowed()
{
    // Nothing is kept here: a flow may run between a change and the telling
    // of its damage, and what is kept must be the text before it. What the
    // lines show may be new (a heading renumbered).
    shown_.reset();
    // The value counts as changed only when the editor now has another string. After an ordinary
    // edit the damage tells the change, and a second message would repeat it.
    if (followEditorText())
        pf::ui::postAccessibleValueChanged(view_);
}

void VXEditorAccessibility::editorChanged()
{
    // Reset here as well, because followEditorText leaves everything as it is when the new editor
    // has the same string.
    shown_.reset();
    followEditorText();
    pf::ui::postAccessibleValueChanged(view_);
    pf::ui::postAccessibleSelectionChanged(view_);
}

void VXEditorAccessibility::selectionChanged()
{
    followEditorText();
    // The next edit usually happens at the selection, so the text around it is copied now, while
    // it is still unchanged.
    rememberTextAroundSelection();
    pf::ui::postAccessibleSelectionChanged(view_);
}

void VXEditorAccessibility::rememberTextAroundSelection()
{
    VXTextEditor* e = editor();
    // Inside a modification the text is already part changed: what was
    // kept before it stays until its damage is told.
    if (!followed_ || !e || followed_->modificationNestingLevel() > 0 || !pf::ui::accessibilityIsActive())
        return;
    const uint64_t length = followed_->length();
    const pf::Range selected = e->selectedRange();
    // For a selection of 10 characters at 5000 in a text of 20000, this keeps 5000 - 2048 = 2952
    // up to 5010 + 2048 = 7058. Near the start or end of the text the margin is cut short.
    const uint64_t from = std::min(length, selected.location > RememberedMargin ? selected.location - RememberedMargin : 0);
    const uint64_t selectionEnd = selected.location + std::min(selected.length, RememberedSelectionLimit);
    const uint64_t to = std::min(length, selectionEnd + RememberedMargin);
    kept_.range = pf::makeRange(from, to > from ? to - from : 0);
    kept_.text = followed_->substringWithRange(kept_.range);
    // Kept so that a later change can be checked against it: the length plus the damage's delta
    // must give the new length.
    kept_.wholeLength = length;
}

// Returns true only when the string followed is another than before, which includes going to or
// from none.
bool VXEditorAccessibility::followEditorText()
{
    VXTextEditor* e = editor();
    VXString* string = e ? e->stringModel() : nullptr;
    if (string == followed_.get())
        return false;
    // The old string must drop this client before the reference to it is replaced, or it would go
    // on reporting changes of a text no longer edited.
    if (followed_)
        followed_->unregisterClient(this);
    followed_ = pf::Ref<VXString>(string);
    if (followed_)
        followed_->registerClient(this);
    // The kept text and the map hold offsets of the old string, which mean nothing in the new one.
    kept_ = VXKeptText{};
    shown_.reset();
    rememberTextAroundSelection();
    return true;
}

void VXEditorAccessibility::vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage)
{
    // Cosmetic damage leaves both the map and the kept text as they are.
    if (string != followed_.get() || demage.isCosmetic)
        return;
    // With nobody listening no comparison is made, but the map must still go, since the change may
    // have kept the length.
    if (!pf::ui::accessibilityIsActive()) {
        shown_.reset();
        return;
    }
    const VXAccessibleTextChange change =
        VXAccessibleTextChangeFromDamage(kept_, *string->attributedString(), demage);
    // The change's start stands where it showed before the change; the
    // placeholders of what came and went are told as nothing until the
    // lines show them.
    const uint64_t position = shown_ ? shown_->shownOffset(change.position) : change.position;
    shown_.reset();
    pf::ui::postAccessibleTextChanged(view_, position, withoutPlaceholders(change.removed),
                                      withoutPlaceholders(change.inserted));
    // Comes last, as the comparison above needs the text kept from before the change.
    rememberTextAroundSelection();
}

// Damage may cover more than what changed, so equal characters are taken off both ends. Say "the
// cat sat" becomes "the cart sat", with damage from 4 to 7 and a delta of 1. The new stretch ends
// at 8, "ca" is equal at the start and "t" at the end, which leaves "r" inserted at 6 and nothing
// removed.
VXAccessibleTextChange VXAccessibleTextChangeFromDamage(const VXKeptText& kept, const pf::AttributedString& now,
                                                        VXTextModelDemage demage)
{
    const uint64_t length = now.length();
    const uint64_t start = std::min(demage.start, length);
    const uint64_t oldEnd = std::max(start, demage.end);
    // The damage's end is an offset of the old text, and adding the delta gives the same place in
    // the new one. It is held between the start and the text's end, so the lengths below cannot go
    // negative.
    const uint64_t newEnd = uint64_t(std::clamp<int64_t>(int64_t(oldEnd) + demage.delta, int64_t(start), int64_t(length)));
    // The kept text is used only if its whole length and the delta add up to the new length.
    // Otherwise the kept stretch counts as empty, and neither loop below compares anything.
    const bool keptBefore = int64_t(kept.wholeLength) + demage.delta == int64_t(length)
                            && uint64_t(kept.text.size()) == kept.range.length;
    const uint64_t keptFrom = keptBefore ? kept.range.location : 0;
    const uint64_t keptTo = keptBefore ? pf::maxRange(kept.range) : 0;
    // Valid only from keptFrom up to but not including keptTo; the loops check this before they
    // call it.
    auto oldAt = [&](uint64_t offset) { return kept.text[qsizetype(offset - keptFrom)]; };
    auto newAt = [&](uint64_t offset) { return now.characterAtIndex(offset); };

    uint64_t same = 0;   // characters equal at the start
    if (start >= keptFrom)
        while (start + same < oldEnd && start + same < keptTo && start + same < newEnd
               && oldAt(start + same) == newAt(start + same))
            ++same;
    uint64_t sameAtEnd = 0;   // and at the end
    // Stops at what the first loop has already counted, so no character is taken twice. When "aa"
    // becomes "aaa", both old characters are equal at the start, none is left for the end, and one
    // "a" is inserted at 2.
    if (oldEnd <= keptTo)
        while (oldEnd - sameAtEnd > start + same && oldEnd - sameAtEnd - 1 >= keptFrom
               && newEnd - sameAtEnd > start + same && oldAt(oldEnd - sameAtEnd - 1) == newAt(newEnd - sameAtEnd - 1))
            ++sameAtEnd;
    uint64_t from = start + same;
    uint64_t removed = oldEnd - sameAtEnd - from;
    uint64_t added = newEnd - sameAtEnd - from;
    bool keptIsOld = keptBefore;
    if (removed == 0 && added == 0 && oldEnd > start) {
        // All the same as kept, yet damaged: what was kept was the new text.
        keptIsOld = false;
        from = start;
        // The whole damaged stretch is then told as replaced. Its old characters are unknown, so
        // spaces stand for them below.
        removed = oldEnd - start;
        added = newEnd - start;
    }
    VXAccessibleTextChange change;
    change.position = from;
    if (added > 0)
        change.inserted = now.substringWithRange(pf::makeRange(from, added));
    // The removed characters are told as they were only if all of them lie in the kept stretch.
    // Otherwise as many spaces take their place, so the count is still right for a listener that
    // keeps track of lengths.
    const bool removedKept = keptIsOld && from >= keptFrom && from + removed <= keptTo;
    change.removed = removedKept ? kept.text.mid(qsizetype(from - keptFrom), qsizetype(removed))
                                 : QString(qsizetype(std::min<uint64_t>(removed, INT_MAX)), u' ');
    return change;
}

void VXEditorAccessibility::vxStringClientDidChangeUnderlyingString(VXString* string)
{
    if (string != followed_.get())
        return;
    // No damage comes with this call, so no place of change can be told: the map goes and the
    // whole value counts as new.
    shown_.reset();
    pf::ui::postAccessibleValueChanged(view_);
}
