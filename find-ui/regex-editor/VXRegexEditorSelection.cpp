// The expression editor's selection: carets snapped to element boundaries,
// ranges widened to whole elements of one group, caret movement by
// elements, words and lines, the mouse, the keyboard and the input method.

#include "find-ui/regex-editor/VXRegexEditor.h"

#include "find/editing/VXRegexDisplayString.h"
#include "find/expressions/VXRegexLiteral.h"

#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include <algorithm>

namespace {

// Tokens that open an element editor of their own on a double click.
bool regexEditorTokenIsEditableSingle(int32_t type)
{
    return (type >= 5 && type <= 9) || type == 20 || (type >= 22 && type <= 25) || type == 28 ||
           (type >= 30 && type <= 35);
}
bool regexEditorTokenIsOpeningBracket(int32_t type) { return type == 1 || type == 3 || type == 10 || type == 12; }
// Each closing type here is its opening type plus one: 1 and 2, 3 and 4, 10 and 11, 12 and 13.
// mouseDown uses the split to decide which end of an element the click fell on.
bool regexEditorTokenIsClosingBracket(int32_t type) { return type == 2 || type == 4 || type == 11 || type == 13; }

// The smallest range that covers both, any gap between them included: {2,3} and {8,2} give start 2
// and end 10, so {2,8}. An empty range still counts by its location, so {0,0} with {5,1} gives
// {0,6}.
pf::Range regexEditorUnion(pf::Range a, pf::Range b)
{
    const uint64_t start = std::min(a.location, b.location);
    const uint64_t end = std::max(a.location + a.length, b.location + b.length);
    return pf::makeRange(start, end - start);
}

bool regexEditorPrintable(const QString& text)
{
    if (text.isEmpty())
        return false;
    // One unit out of bounds refuses the whole text. The private range refused here takes in
    // 0xF701, the unit the layout draws as a token, so a key press cannot type something that
    // would be laid out as a token picture.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0xF700 && c.unicode() <= 0xF8FF))
            return false;
    return true;
}

} // namespace

VXCharacterEdge VXRegexEditor::quantizeEdge(VXCharacterEdge edge) const
{
    const uint64_t offset = std::min(edge.offset, lastCaretOffset());
    pf::Ref<VXRegexPosition> position = positionForOffset(offset);
    // Going from display offset to position in the expression and back is what snaps: an offset
    // inside an element has no position of its own, so it comes back as one that has.
    const uint64_t snapped = regexDisplayOffsetForPosition(*regex_, position.get(), true);
    if (snapped == edge.offset)
        return edge;
    // The side follows the direction of the snap. Moved back from 7 to 5, the caret is the leading
    // edge of unit 5; moved on from 7 to 9, it is the trailing edge of unit 8, which matters where
    // the two units read in different directions or stand on different lines.
    return VXCharacterEdgeMake(snapped, snapped < edge.offset);
}

void VXRegexEditor::selectionChanged()
{
    // A composition lives only while the selection stays inside it.
    if (hasMarkedText() && !(selection_.location >= markedRange_.location &&
                             selection_.location + selection_.length <= markedRange_.location + markedRange_.length)) {
        // Both ends of the marked range count as inside: with {4,3} marked, a caret at 7 keeps the
        // composition and one at 8 ends it.
        discardInputMethodComposition();
        markedRange_ = pf::makeRange(pf::NotFound, 0);
    }
    setNeedsDisplay();
    // The block is a counter, so blocked stretches can nest. It holds back only the delegate; the
    // composition check and the redraw above run regardless.
    if (blockSelectionChangeNotifications_ == 0 && delegate_)
        delegate_->regexEditorSelectionHasChanged(this, selection_);
}

void VXRegexEditor::setOriginalSelectionAnchore(VXCharacterEdge edge)
{
    const VXCharacterEdge snapped = quantizeEdge(edge);
    anchor_ = end_ = snapped;
    selection_ = pf::makeRange(snapped.offset, 0);
    selectionChanged();
}

void VXRegexEditor::setSelectionRange(pf::Range range)
{
    const uint64_t last = lastCaretOffset();
    // The location is clamped first so that the unsigned subtraction on the next line cannot wrap.
    // With the last caret offset at 10, {8,5} becomes {8,2} and {12,3} becomes {10,0}. Nothing is
    // widened to element boundaries here; callers that need that do it beforehand.
    range.location = std::min(range.location, last);
    range.length = std::min(range.length, last - range.location);
    anchor_ = VXCharacterEdgeMake(range.location, true);
    // The high end always becomes the moving end, so a later extension starts there. It is a
    // trailing edge, belonging to the last selected unit, except for an empty range, where it must
    // equal the anchor.
    end_ = VXCharacterEdgeMake(range.location + range.length, range.length == 0);
    selection_ = range;
    selectionChanged();
}

void VXRegexEditor::extendOriginalSelectionTo(VXCharacterEdge edge)
{
    edge.offset = std::min(edge.offset, lastCaretOffset());
    // end_ keeps the edge as asked for, while selection_ is widened to whole elements. The two can
    // therefore differ, and the anchor stays put, which lets a drag shrink the selection again or
    // cross to the anchor's other side.
    end_ = edge;
    const uint64_t low = std::min(anchor_.offset, end_.offset);
    const uint64_t high = std::max(anchor_.offset, end_.offset);
    if (high > low)
        selection_ = quantizeDisplayRange(*regex_, pf::makeRange(low, high - low));
    else
        selection_ = pf::makeRange(anchor_.offset, 0);
    selectionChanged();
}

VXCharacterEdge VXRegexEditor::stepEdge(VXCharacterEdge from, bool forward) const
{
    // One unit at a time until the offset is one an element boundary has:
    // inside a token run or a set, the move reaches the element's far end.
    const uint64_t last = lastCaretOffset();
    uint64_t offset = std::min(from.offset, last);
    // The loop also stops at either end of the text, so a step from there returns the same offset.
    // Where only 3 and 7 are boundaries, a forward step from 3 tries 4, 5 and 6 and stops at 7 as
    // a trailing edge; a backward step from 7 arrives at 3 as a leading edge.
    while (forward ? offset < last : offset > 0) {
        offset = forward ? offset + 1 : offset - 1;
        if (quantizeEdge(VXCharacterEdgeMake(offset, !forward)).offset == offset)
            break;
    }
    return VXCharacterEdgeMake(offset, !forward);
}

// Answers where a move begins, and may rewrite anchor_ and end_ on the way. A caret or an
// extending move starts at end_. A plain move over a selection first sets both to the bounds of
// selection_, which widening may have pushed beyond them, and starts at the far end in the
// direction of the move.
VXCharacterEdge VXRegexEditor::movementStart(bool forward, bool extend)
{
    if (anchor_.offset == end_.offset || extend)
        return end_;
    const uint64_t low = selection_.location;
    const uint64_t high = selection_.location + selection_.length;
    if (forward) {
        anchor_ = VXCharacterEdgeMake(low, true);
        end_ = VXCharacterEdgeMake(high, false);
    } else {
        anchor_ = VXCharacterEdgeMake(high, false);
        end_ = VXCharacterEdgeMake(low, true);
    }
    return end_;
}

void VXRegexEditor::finishMove(VXCharacterEdge edge, bool extend)
{
    if (!extend) {
        setOriginalSelectionAnchore(edge);
        return;
    }
    // The direction is read against the old end_, so it must be taken before
    // extendOriginalSelectionTo overwrites it. The widened range below is a trial of what that
    // call would select.
    const bool forward = edge.offset > end_.offset;
    const uint64_t low = std::min(anchor_.offset, edge.offset);
    const uint64_t high = std::max(anchor_.offset, edge.offset);
    const pf::Range widened = high > low ? quantizeDisplayRange(*regex_, pf::makeRange(low, high - low))
                                         : pf::makeRange(anchor_.offset, 0);
    if (widened == selection_ && selection_.length > 0 && edge.offset != end_.offset) {
        // The move stayed inside what the selection already covers: jump
        // past the widened span so that every press changes something.
        const uint64_t far = forward ? selection_.location + selection_.length : selection_.location;
        // With {3,4} selected as one element, the anchor at 3 and end_ at 5, a move to 6 widens to
        // the same {3,4}; far is 7, so the edge becomes the first boundary after 7. When far is
        // the anchor itself the move is heading back towards it, and the edge is kept rather than
        // thrown past the anchor.
        edge = (far == anchor_.offset) ? edge : stepEdge(VXCharacterEdgeMake(far, !forward), forward);
    }
    extendOriginalSelectionTo(edge);
}

VXCharacterEdge VXRegexEditor::visualStep(VXCharacterEdge from, bool rightwards) const
{
    // Box by box across the line as it is drawn until the caret stands at
    // an element boundary; at the line's visual end, on in reading order.
    const VXRegexEditorLayout& lines = layout();
    VXCharacterEdge edge = from;
    // The same variable is input and output: visualNeighbour takes the edge by value and writes
    // the result only when it finds a box, so a failed call leaves it unchanged.
    while (lines.visualNeighbour(edge, rightwards, &edge)) {
        if (quantizeEdge(edge).offset == edge.offset)
            return edge;
    }
    // The fallback restarts from the original edge, not from the last box tried. Rightwards means
    // forward in a left-to-right paragraph and backward in a right-to-left one, which is what the
    // comparison yields.
    return stepEdge(from, rightwards != lines.rightToLeft());
}

void VXRegexEditor::extendVisuallyTo(VXCharacterEdge edge)
{
    // Where runs of both directions meet on one line, the selection is what
    // is drawn between the anchor's caret and the new one; elsewhere that is
    // the text between their offsets, widened as every extension is.
    const VXRegexEditorLayout& lines = layout();
    const uint64_t last = lastCaretOffset();
    const pf::Rect from = lines.caretRectForEdge(anchor_);
    const pf::Rect to = lines.caretRectForEdge(edge);
    const uint64_t line = lines.lineIndexForOffset(std::min(edge.offset, last));
    // The drawn span between two carets has a meaning only within one line, so across lines the
    // selection goes by offsets.
    if (from.origin.y != to.origin.y) {
        finishMove(edge, true);
        return;
    }
    const double low = std::min(from.origin.x, to.origin.x);
    const double high = std::max(from.origin.x, to.origin.x);
    uint64_t first = pf::NotFound;
    uint64_t end = 0;
    for (uint64_t offset : lines.visualOrderOfLine(line)) {
        const pf::Rect& box = lines.boxAtOffset(offset);
        // A box is taken when its centre lies strictly between the carets, so small rounding at
        // its sides does not matter. With boxes 10 wide and carets at 10 and 30, the centres 15
        // and 25 are in, 5 and 35 are out.
        const double centre = box.origin.x + box.size.width / 2;
        if (offset >= last || centre <= low || centre >= high)
            continue;
        first = std::min(first, offset);
        end = std::max(end, offset + 1);
    }
    const uint64_t logicalLow = std::min(anchor_.offset, edge.offset);
    const uint64_t logicalHigh = std::max(anchor_.offset, edge.offset);
    // If the drawn span equals the text between the offsets, or holds no box, finishMove does the
    // work and adds its jump past spans already selected. Only a real difference between the two
    // orders reaches the lines below.
    if (first == pf::NotFound || (first == logicalLow && end == logicalHigh)) {
        finishMove(edge, true);
        return;
    }
    end_ = VXCharacterEdgeMake(std::min(edge.offset, last), edge.leadingEdge);
    // The selection is one range from the lowest to the highest offset drawn in the span. In mixed
    // text it need not lie between anchor_ and end_, so neither can be worked out from selection_
    // afterwards.
    selection_ = quantizeDisplayRange(*regex_, pf::makeRange(first, end - first));
    selectionChanged();
}

void VXRegexEditor::moveSelectionRight(bool extend)
{
    const bool forward = !layout().rightToLeft();
    if (!extend && hasSelection()) {
        // With a selection, the arrow only collapses it to the right-hand end by paragraph
        // direction: the high offset in left-to-right text, the low one in right-to-left. No step
        // is taken.
        setOriginalSelectionAnchore(movementStart(forward, false));
        return;
    }
    const VXCharacterEdge edge = visualStep(movementStart(forward, extend), true);
    extend ? extendVisuallyTo(edge) : finishMove(edge, false);
}

void VXRegexEditor::moveSelectionLeft(bool extend)
{
    const bool forward = layout().rightToLeft();
    if (!extend && hasSelection()) {
        setOriginalSelectionAnchore(movementStart(forward, false));
        return;
    }
    const VXCharacterEdge edge = visualStep(movementStart(forward, extend), false);
    extend ? extendVisuallyTo(edge) : finishMove(edge, false);
}

VXCharacterEdge VXRegexEditor::wordStep(VXCharacterEdge from, bool forward) const
{
    // To the far end of the word the move starts in, or past one element
    // where it starts at a word's end.
    if (forward) {
        const pf::Range word = regexWordRangeAtDisplayOffset(*regex_, from.offset);
        const uint64_t end = word.location + word.length;
        return end > from.offset ? VXCharacterEdgeMake(end, false) : stepEdge(from, true);
    }
    if (from.offset == 0)
        return from;
    // The unit before the caret is looked up, because a caret at the start of a word would
    // otherwise find the word ahead of it. The return above for offset 0 keeps this subtraction
    // from wrapping.
    const pf::Range word = regexWordRangeAtDisplayOffset(*regex_, from.offset - 1);
    return word.location < from.offset ? VXCharacterEdgeMake(word.location, true) : stepEdge(from, false);
}

void VXRegexEditor::moveSelectionRightOneWord(bool extend)
{
    const bool forward = !layout().rightToLeft();
    finishMove(wordStep(movementStart(forward, extend), forward), extend);
}

void VXRegexEditor::moveSelectionLeftOneWord(bool extend)
{
    const bool forward = layout().rightToLeft();
    finishMove(wordStep(movementStart(forward, extend), forward), extend);
}

void VXRegexEditor::moveVertically(bool down, bool extend)
{
    if (!extend && hasSelection()) {
        setOriginalSelectionAnchore(movementStart(down, false));
        return;
    }
    const VXCharacterEdge from = movementStart(down, extend);
    const VXRegexEditorLayout& lines = layout();
    const pf::Rect caret = lines.caretRectForEdge(from);
    const uint64_t line = lines.lineIndexForOffset(std::min(from.offset, lastCaretOffset()));
    // The hit test aims at the middle of the neighbouring line. For a caret 20 high at y 40, down
    // tests y 70 and up tests y 30. The x is that of the present caret each time; no column is
    // remembered between moves.
    VXCharacterEdge target;
    if (!down && line == 0)
        target = VXCharacterEdgeMake(0, true);
    else if (down && line + 1 >= lines.lineCount())
        target = VXCharacterEdgeMake(lastCaretOffset(), true);
    else
        target = lines.hitTest(pf::Point{caret.origin.x, caret.origin.y + (down ? 1.5 : -0.5) * caret.size.height});
    // If the target falls inside an element, a downward move goes on to the boundary after the
    // snapped one, since snapping back could return the caret to the line it is leaving.
    const VXCharacterEdge snapped = quantizeEdge(target);
    finishMove(snapped.offset == target.offset ? target : (down ? stepEdge(snapped, true) : snapped), extend);
}

void VXRegexEditor::moveSelectionUp(bool extend) { moveVertically(false, extend); }
void VXRegexEditor::moveSelectionDown(bool extend) { moveVertically(true, extend); }

void VXRegexEditor::moveSelectionToDocumentBegining(bool extend)
{
    if (extend)
        extendOriginalSelectionTo(VXCharacterEdgeMake(0, true));
    else
        setOriginalSelectionAnchore(VXCharacterEdgeMake(0, true));
}

void VXRegexEditor::moveSelectionToDocumentEnd(bool extend)
{
    if (extend)
        extendOriginalSelectionTo(VXCharacterEdgeMake(lastCaretOffset(), true));
    else
        setOriginalSelectionAnchore(VXCharacterEdgeMake(lastCaretOffset(), true));
}

// ---- the mouse ----

void VXRegexEditor::mouseDown(const pf::ui::MouseEvent& event)
{
    // The states are 0 for no tracking, 1 for dragging out a selection from a click, 2 for
    // dragging by words, 3 for an element chosen by double click and not yet dragged, and 4 for a
    // press inside the selection that may become a drag.
    trackingState_ = 0;
    if (!enabled_)
        return;
    if (!isFirstResponder())
        makeFirstResponder();
    const VXCharacterEdge edge = hitTestView(event.location);
    if (event.clickCount == 1 && !(event.modifiers & pf::ui::ModifierShift) && hasSelection() &&
        edge.offset > selection_.location && edge.offset < selection_.location + selection_.length) {
        // A press inside the selection drags it once the mouse moves; a
        // release without moving puts the caret there.
        trackingState_ = 4;
        return;
    }
    if (event.clickCount == 1) {
        trackingState_ = 1;
        if (event.modifiers & pf::ui::ModifierShift)
            extendOriginalSelectionTo(edge);
        else
            setOriginalSelectionAnchore(edge);
        return;
    }
    // A third or later click keeps the selection the double click made and leaves the state at 0,
    // so dragging after it changes nothing.
    if (event.clickCount != 2)
        return;
    const VXCharacterEdge snapped = quantizeEdge(edge);
    const uint64_t real = VXCharacterEdgeGetRealOffset(snapped);
    const int32_t type = regexInlineTypeAtOffset(real);
    pf::Range chosen;
    if (regexEditorTokenIsEditableSingle(type))
        chosen = pf::makeRange(real, 1);
    else if (regexEditorTokenIsOpeningBracket(type))
        chosen = getElementRangeWithOffsetAtBeginingOrEnd(real, false);
    else if (regexEditorTokenIsClosingBracket(type))
        chosen = getElementRangeWithOffsetAtBeginingOrEnd(real + 1, true);
    // An empty result means no element was found at the click, and the double click then selects a
    // word instead.
    if (chosen.length > 0) {
        anchorWordRange_ = chosen;
        setSelectionRange(chosen);
        trackingState_ = 3;
        return;
    }
    // The word is looked up at the anchor, which a plain first click has already placed, and not
    // at this event's own edge. It is kept in anchorWordRange_ for the drag that may follow.
    anchorWordRange_ = regexWordRangeAtDisplayOffset(*regex_, anchor_.offset);
    setSelectionRange(anchorWordRange_);
    trackingState_ = 2;
}

void VXRegexEditor::mouseDragged(const pf::ui::MouseEvent& event)
{
    const VXCharacterEdge edge = hitTestView(event.location);
    if (trackingState_ == 4) {
        trackingState_ = 0;
        initiateDrag();
        return;
    }
    if (trackingState_ == 1) {
        extendOriginalSelectionTo(edge);
        return;
    }
    // Moving after a double click on an element turns it into a word drag, so mouseUp no longer
    // opens the element's editor.
    if (trackingState_ == 3)
        trackingState_ = 2;
    if (trackingState_ == 2) {
        const pf::Range word = regexWordRangeAtDisplayOffset(*regex_, std::min(edge.offset, lastCaretOffset()));
        // Joining with the word first chosen keeps that word selected whichever way the mouse
        // goes. It also means that setSelectionRange resetting anchor_ on each event does no harm
        // to the drag.
        const pf::Range joined = regexEditorUnion(word, anchorWordRange_);
        setSelectionRange(joined.length > 0 ? quantizeDisplayRange(*regex_, joined) : joined);
    }
}

void VXRegexEditor::mouseUp(const pf::ui::MouseEvent& event)
{
    if (trackingState_ == 4)
        setOriginalSelectionAnchore(hitTestView(event.location));
    // A double click on a token that did not turn into a drag edits it.
    const bool edit = trackingState_ == 3;
    // The state is cleared before the editor opens, with the answer saved in edit, so nothing that
    // runs during editing finds a drag still under way.
    trackingState_ = 0;
    if (edit)
        editElementAtSelection();
}

// ---- the keyboard ----

void VXRegexEditor::keyDown(const pf::ui::KeyEvent& event)
{
    const bool shift = event.modifiers & pf::ui::ModifierShift;
    const bool word = event.modifiers & (pf::ui::ModifierOption | pf::ui::ModifierControl);
    switch (event.key) {
    case pf::ui::Key::Left:
        word ? moveSelectionLeftOneWord(shift) : moveSelectionLeft(shift);
        return;
    case pf::ui::Key::Right:
        word ? moveSelectionRightOneWord(shift) : moveSelectionRight(shift);
        return;
    case pf::ui::Key::Up:
        moveSelectionUp(shift);
        return;
    case pf::ui::Key::Down:
        moveSelectionDown(shift);
        return;
    case pf::ui::Key::Home:
        // Home and End are logical, as in the page: the text's start and
        // end whichever way it reads.
        moveSelectionToDocumentBegining(shift);
        return;
    case pf::ui::Key::End:
        moveSelectionToDocumentEnd(shift);
        return;
    case pf::ui::Key::Backspace:
        deleteSelection(false);
        return;
    case pf::ui::Key::Delete:
        deleteSelection(true);
        return;
    case pf::ui::Key::Tab:
        if (delegate_ && delegate_->regexEditorInsertTab(this))
            return;
        selectNextKeyView();
        return;
    case pf::ui::Key::Return:
    case pf::ui::Key::Enter:
        if (delegate_ && delegate_->regexEditorInsertNewline(this))
            return;
        View::keyDown(event);
        return;
    case pf::ui::Key::Function:
        // F1 to F8 choose the filter's style variation; they type nothing.
        if (event.functionKey >= 1 && event.functionKey <= 8) {
            // The function key's number less one is the variation's value: F1 gives 0 and F8 gives
            // 7.
            setCharacterAttributeForKey(pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(
                                            event.functionKey - 1)),
                                        kCharacterStyleVariationKey);
            return;
        }
        break;
    default:
        break;
    }
    // Option alone does not stop typing, so characters made with it are inserted; Control and
    // Command do, and such keys go on to the base class.
    if (!(event.modifiers & (pf::ui::ModifierControl | pf::ui::ModifierCommand)) &&
        regexEditorPrintable(event.characters)) {
        insertText(event.characters);
        return;
    }
    View::keyDown(event);
}

namespace {

// The field's own editing keys: Control with A, C, X, V, Z (Shift+Z and Y
// redo), no Alt.
bool regexEditorEditingKey(const pf::ui::KeyEvent& event)
{
    if (!(event.modifiers & (pf::ui::ModifierCommand | pf::ui::ModifierControl)) ||
        (event.modifiers & pf::ui::ModifierOption))
        return false;
    const QString key = event.charactersIgnoringModifiers.toLower();
    // The length test is needed because contains looks for a substring: an empty key would match,
    // and so would a run such as "ac".
    return key.size() == 1 && QStringLiteral("acxvzy").contains(key);
}

} // namespace

bool VXRegexEditor::takesKeyEquivalentBeforeMenus(const pf::ui::KeyEvent& event) const
{
    return isFirstResponder() && regexEditorEditingKey(event);
}

bool VXRegexEditor::performKeyEquivalent(const pf::ui::KeyEvent& event)
{
    if (!isFirstResponder() || !regexEditorEditingKey(event))
        return false;
    const QString key = event.charactersIgnoringModifiers.toLower();
    const bool shift = event.modifiers & pf::ui::ModifierShift;
    bool done = true;
    if (key == QLatin1String("c"))
        done = copy();
    else if (key == QLatin1String("x"))
        done = cut();
    else if (key == QLatin1String("v"))
        done = paste();
    else if (key == QLatin1String("a"))
        selectAll();
    else if (key == QLatin1String("z"))
        shift ? redo() : undo();
    else if (key == QLatin1String("y"))
        redo();
    else
        return false;
    if (!done)
        VXInterfaceServices::shared().beep();
    // The key counts as handled even when the command failed and only beeped, so it is not offered
    // elsewhere as well.
    return true;
}

// ---- the input method ----

void VXRegexEditor::insertText(const QString& text)
{
    if (hasMarkedText()) {
        // The composition's final text takes the composition's place.
        setSelectionRange(markedRange_);
        // The marked range is cleared only after it has been selected. While it is still set,
        // selectionChanged sees the selection lying within it and does not discard the
        // composition.
        markedRange_ = pf::makeRange(pf::NotFound, 0);
    }
    if (!text.isEmpty())
        typeTextAtSelection(text);
}

void VXRegexEditor::setMarkedText(const QString& text, pf::Range selectedRange)
{
    if (hasMarkedText()) {
        // A copy is needed, because markedRange_ is cleared before the replacement. Otherwise a
        // selection change during it could fall outside the old range and discard the composition.
        const pf::Range marked = markedRange_;
        willType();
        markedRange_ = pf::makeRange(pf::NotFound, 0);
        replaceRangeWithString(marked, text);
        ++blockSelectionChangeNotifications_;
        // The input method counts selectedRange from the start of its own text. With the
        // composition at 10, four units of text and {2,1} asked for, the selection becomes {12,1}
        // and the marked range {10,4}.
        setSelectionRange(pf::makeRange(marked.location + selectedRange.location, selectedRange.length));
        --blockSelectionChangeNotifications_;
        markedRange_ = text.isEmpty() ? pf::makeRange(pf::NotFound, 0)
                                      : pf::makeRange(marked.location, uint64_t(text.size()));
        didType();
        return;
    }
    if (text.isEmpty())
        return;
    // The start is read before typing, since typing moves the selection.
    const uint64_t start = selection_.location;
    typeTextAtSelection(text);
    markedRange_ = pf::makeRange(start, uint64_t(text.size()));
}

// Only the range is forgotten; the composed text stays in the expression as ordinary text.
void VXRegexEditor::unmarkText() { markedRange_ = pf::makeRange(pf::NotFound, 0); }

pf::Rect VXRegexEditor::firstRectForMarkedText() const
{
    // Without a composition the selection's start serves instead. The result is the one-unit-wide
    // caret rectangle at that start, in view coordinates, and not the extent of the range.
    const pf::Range range = hasMarkedText() ? markedRange_ : selection_;
    return viewRectForLayoutRect(layout().caretRectForEdge(VXCharacterEdgeMake(range.location, true)));
}
