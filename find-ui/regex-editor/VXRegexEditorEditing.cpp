// The edits of the expression editor: each one asks the current tree for a
// new tree by positions (find/editing/) and swaps it in through
// changeRegexNotify, which records the old tree for undo.

#include "find-ui/regex-editor/VXRegexEditor.h"

#include "find-ui/regex-editor/VXRegexElementEditorPanel.h"
#include "find-ui/regex-editor/VXRegexMakeElementEditor.h"

#include "find/editing/VXRegexDisplayString.h"
#include "find/editing/VXRegexEditing.h"
#include "find/expressions/VXRegexLiteral.h"
#include "find/replace/VXRegexReplaceNodes.h"
#include "find/xml/VXRegexXML.h"
#include "attributes/interface/VXLocalization.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "text/ranges/VXQuantizing.h"

#include "pf/Error.h"
#include "pf/Exception.h"

namespace {

// Tells deleteSelection which tokens must not be deleted as a single element, because that would
// take the group's contents along.
bool regexEditorTokenOpensGroup(int32_t type) { return type == 1 || type == 3; }

} // namespace

// A position belongs to the tree it was computed from. After changeRegexNotify has swapped the
// tree, it has to be computed again.
pf::Ref<VXRegexPosition> VXRegexEditor::positionForOffset(uint64_t offset) const
{
    return regexPositionForDisplayOffset(*regex_, offset, true);
}

// Undo calls this again with the replaced tree, which registers the step for redo. That step
// notifies the delegate even if the change itself was silent. The recorded tree is the old object
// and no copy, so an edit must build a new tree and leave regex_ unaltered. The selection is not
// restored here.
void VXRegexEditor::changeRegexNotify(const pf::Ref<VXRegexGroup>& regex, bool notify)
{
    VXPlatformUndoManager* undo = undoManager_->willChange();
    pf::Ref<VXRegexGroup> replaced = regex_;
    undo->registerUndo([this, replaced] { changeRegexNotify(replaced, true); });
    regex_ = regex;
    // The rendering is dropped before the delegate is called, so that an owner who asks the editor
    // for its text or layout in the callback does not get that of the old tree.
    invalidateRendering();
    if (notify && delegate_)
        delegate_->regexEditorRegexChanged(this, regex_);
}

void VXRegexEditor::deleteRange(pf::Range range)
{
    pf::Range positions;
    // The result comes in two parts: position leads to the group that contains the range, and
    // positions gives the run of its children that is affected.
    pf::Ref<VXRegexPosition> position = regexPositionRangeForDisplayRange(*regex_, range, &positions);
    changeRegexNotify(regexByDeletingInPositionRange(*regex_, position.get(), positions), true);
}

void VXRegexEditor::replaceRangeWithString(pf::Range range, const QString& string)
{
    // Replacing is a deletion followed by an insertion, each a change with its own undo
    // registration and its own call to the delegate. An empty string stops after the deletion.
    if (range.length != 0)
        deleteRange(range);
    if (string.isEmpty())
        return;
    // This is looked up after the deletion, in the new tree; a position taken earlier would refer
    // to the old one.
    pf::Ref<VXRegexPosition> position = positionForOffset(range.location);
    changeRegexNotify(regexByInsertingRegexInPosition(*regex_, VXRegexLiteral::literalWithString(string),
                                                      position.get()),
                      true);
}

void VXRegexEditor::typeTextAtSelection(const QString& text)
{
    // The selection goes before willType, which continues a typing sequence only when nothing is
    // selected.
    if (hasSelection())
        deleteSelection(false);
    willType();
    // The caret is read after the deletion, which may have moved it. Each UTF-16 unit typed
    // advances it by one: typing two units at 4 leaves it at 6.
    const uint64_t caret = selection_.location;
    replaceRangeWithString(pf::makeRange(caret, 0), text);
    setOriginalSelectionAnchore(VXCharacterEdgeMake(caret + uint64_t(text.size()), true));
    didType();
}

void VXRegexEditor::insertElementAtSelection(const pf::Ref<VXRegex>& element)
{
    if (hasSelection())
        deleteSelection(false);
    const uint64_t caret = selection_.location;
    pf::Ref<VXRegexPosition> position = positionForOffset(caret);
    changeRegexNotify(regexByInsertingRegexInPosition(*regex_, element, position.get()), true);
    // The caret moves by the element's own display length, since an element can take more than one
    // unit.
    setOriginalSelectionAnchore(VXCharacterEdgeMake(caret + regexDisplayLength(*element, false), false));
}

void VXRegexEditor::insertElementsAtSelectionSelect(const VXRegexGroup::Elements& elements, bool select)
{
    if (hasSelection())
        deleteSelection(false);
    const uint64_t caret = selection_.location;
    // This is measured after the selection is gone. Taken earlier, the difference below would be
    // too small by the deleted units.
    const uint64_t before = regexDisplayLength(*regex_, true);
    pf::Ref<VXRegexPosition> position = positionForOffset(caret);
    changeRegexNotify(regexByInsertingRegexElementsInPosition(*regex_, elements, position.get()), true);
    // The display length of the whole tree before and after tells how much was added: 10 before
    // and 14 after make 4 units, which are then selected or passed by the caret.
    const uint64_t inserted = regexDisplayLength(*regex_, true) - before;
    if (select)
        setSelectionRange(pf::makeRange(caret, inserted));
    else
        setOriginalSelectionAnchore(VXCharacterEdgeMake(caret + inserted, true));
}

// Finds the display range of the element that ends or starts at the offset, by moving one sibling
// back or forward and turning both positions into offsets. An empty range means there is nothing
// to delete. For an element from 4 to 9, both offset 9 with offsetIsAtEnd and offset 4 without it
// give location 4, length 5.
pf::Range VXRegexEditor::getElementRangeWithOffsetAtBeginingOrEnd(uint64_t offset, bool offsetIsAtEnd) const
{
    pf::Ref<VXRegexPosition> position = positionForOffset(offset);
    // An empty path has no last index to move.
    if (position->count() == 0)
        return pf::makeRange(offset, 0);
    // At the first position of a group there is no element before, at its
    // last none after: the caret stands at a bracket and deletes nothing.
    const uint64_t last = position->positionAtIndex(position->count() - 1);
    if (offsetIsAtEnd && last == 0)
        return pf::makeRange(offset, 0);
    pf::Ref<VXRegexPosition> other = position->regexPositionByAdvancingLastPositionBy(offsetIsAtEnd ? -1 : 1);
    try {
        const uint64_t a = regexDisplayOffsetForPosition(*regex_, position.get(), true);
        const uint64_t b = regexDisplayOffsetForPosition(*regex_, other.get(), true);
        return a < b ? pf::makeRange(a, b - a) : pf::makeRange(b, a - b);
    } catch (const pf::Exception&) {
        // Stepping past a group's last child can give a position that has no place in the tree;
        // the exception then counts as no element.
        return pf::makeRange(offset, 0);
    }
}

void VXRegexEditor::deleteSelection(bool forward)
{
    // Deleting a selection skips willType and didType, so it does not join a run of single
    // deletions.
    if (hasSelection()) {
        const uint64_t start = selection_.location;
        deleteRange(selection_);
        setOriginalSelectionAnchore(VXCharacterEdgeMake(start, true));
        return;
    }
    const uint64_t caret = selection_.location;
    pf::Range element = pf::makeRange(caret, 0);
    // Forward deletion needs more than one display unit from the caret on: with a length of 8 it
    // works at 6 but does nothing at 7.
    if (forward && caret + 1 < length())
        element = getElementRangeWithOffsetAtBeginingOrEnd(caret, false);
    else if (!forward && caret > 0)
        element = getElementRangeWithOffsetAtBeginingOrEnd(caret, true);
    if (element.length == 0)
        return;
    if (regexEditorTokenOpensGroup(regexInlineTypeAtOffset(element.location))) {
        // A whole group goes by its brackets only: its contents stay, selected.
        setSelectionRange(element);
        // ungroupSelection works on selection_, so the group's range has to be selected first.
        // This path returns before willType and stays out of the typing sequence.
        ungroupSelection();
        return;
    }
    // Single deletions are bracketed like typed text, so repeated ones can share an undo step.
    // didType has to come after the caret is set, because it records where the caret stands.
    willType();
    deleteRange(element);
    setOriginalSelectionAnchore(VXCharacterEdgeMake(element.location, true));
    didType();
}

void VXRegexEditor::groupSelection()
{
    if (!hasSelection())
        return;
    const pf::Range old = selection_;
    pf::Range positions;
    pf::Ref<VXRegexPosition> position = regexPositionRangeForDisplayRange(*regex_, old, &positions);
    changeRegexNotify(regexByGroupingInPositionRange(*regex_, position.get(), positions), true);
    // Grouping adds units to the display, so the old range may no longer fall on element
    // boundaries; it is fitted to the new tree before it is selected.
    setSelectionRange(quantizeDisplayRange(*regex_, old));
}

void VXRegexEditor::ungroupSelection()
{
    if (!hasSelection())
        return;
    const pf::Range old = selection_;
    // The length has to be read before the change. If the display shrinks from 20 to 18 units, a
    // selection of 6 becomes one of 4 at the same start and covers the former contents.
    const uint64_t before = length();
    pf::Range positions;
    pf::Ref<VXRegexPosition> position = regexPositionRangeForDisplayRange(*regex_, old, &positions);
    changeRegexNotify(regexByUngroupingInPositionRange(*regex_, position.get(), positions), true);
    setSelectionRange(pf::makeRange(old.location, old.length + length() - before));
}

QString VXRegexEditor::elementEditorTitle(const VXRegex& node)
{
    static const QHash<QString, QString> titles = {
        {QStringLiteral("VXRegexGroup"), QStringLiteral("Group")},
        {QStringLiteral("VXRegexAnyCharacter"), QStringLiteral("Any Character")},
        {QStringLiteral("VXRegexDigit"), QStringLiteral("Digit")},
        {QStringLiteral("VXRegexWhitespace"), QStringLiteral("Whitespace")},
        {QStringLiteral("VXRegexLetter"), QStringLiteral("Letter")},
        {QStringLiteral("VXRegexAlphanumeric"), QStringLiteral("Alphanumeric")},
        {QStringLiteral("VXRegexCharacterRange"), QStringLiteral("Character Range")},
        {QStringLiteral("VXRegexCharacterSet"), QStringLiteral("Character Set")},
        {QStringLiteral("VXRegexBackreference"), QStringLiteral("Backreference")},
        {QStringLiteral("VXRegexSpecialCharacter"), QStringLiteral("Special character")},
        {QStringLiteral("VXRegexCitation"), QStringLiteral("Citation")},
        {QStringLiteral("VXRegexHyperlink"), QStringLiteral("Hyperlink")},
        {QStringLiteral("VXRegexAutotitle"), QStringLiteral("Auto-title")},
        {QStringLiteral("VXRegexBookmark"), QStringLiteral("Bookmark")},
        {QStringLiteral("VXRegexReference"), QStringLiteral("Reference")},
        {QStringLiteral("VXRegexTableFormula"), QStringLiteral("Formula")},
    };
    // A class that is not in the table gives an empty title, which editElementAtSelection takes to
    // mean that the element has no editor, unless it is a make element.
    const QString title = titles.value(QString::fromLatin1(node.className()));
    // "Group" goes to the panel as it is; the others in the user's language.
    if (title.isEmpty() || title == QLatin1String("Group"))
        return title;
    return VXLocalizedString(title);
}

// The returned function holds a bare pointer to this editor and must not be called after the
// editor is gone. Window, autotitle streams and note streams are asked for at each call, so they
// are those of the moment of editing.
VXRegexEditor::ElementEditorRunner VXRegexEditor::panelElementEditorRunner()
{
    return [this](const pf::Ref<VXRegex>& node, const QString& title) -> pf::Ref<VXRegex> {
        if (dynamic_cast<const VXRegexMakeNode*>(node.get()))
            return VXRegexMakeElementEditor::editMakeElement(node, autotitleConfiguration(), noteStreamContainer());
        const VXRegexElementEditor::Session session = VXRegexElementEditorPanel::sessionWithParentWindow(window());
        return VXRegexElementEditor::runnerWithSession(session)(node, title);
    };
}

void VXRegexEditor::editElementAtSelection()
{
    const pf::Range old = selection_;
    const uint64_t before = length();
    // The element edited is the one at the start of the selection, whatever the selection's
    // length.
    pf::Ref<VXRegexPosition> position = positionForOffset(old.location);
    pf::Ref<VXRegex> node;
    try {
        node = regexAtPosition(*regex_, position.get());
    } catch (const pf::Exception&) {
        return;   // the caret at a group's end: no node there
    }
    const QString title = elementEditorTitle(*node);
    // The make elements' panels have titles of their own.
    const bool makeElement = dynamic_cast<const VXRegexMakeNode*>(node.get()) != nullptr;
    if ((!title.isEmpty() || makeElement) && elementEditorRunner_) {
        // A runner that returns nothing leaves the tree as it is: no undo step and no call to the
        // delegate.
        if (pf::Ref<VXRegex> changed = elementEditorRunner_(node, title))
            changeRegexNotify(regexByReplacingRegexInPositionWithRegex(*regex_, position.get(), changed), true);
    }
    setSelectionRange(pf::makeRange(old.location, old.length + length() - before));
}

// Without a selection the result is null and groupOffset is left untouched, so callers should give
// it a value beforehand. Otherwise it receives the count of groups up to the fragment's first
// element, which a paste hands to the delegate.
pf::Ref<VXRegexGroup> VXRegexEditor::extractSelectedRegex(int64_t* groupOffset) const
{
    if (!hasSelection())
        return nullptr;
    pf::Range positions;
    pf::Ref<VXRegexPosition> position = regexPositionRangeForDisplayRange(*regex_, selection_, &positions);
    pf::Ref<VXRegex> extracted = regexByExtractingInPositionRange(*regex_, position.get(), positions);
    if (groupOffset) {
        pf::Ref<VXRegexPosition> first = position->regexPositionByAddingPosition(positions.location);
        *groupOffset = countGroupIndexUpToPosition(*regex_, first.get());
    }
    return pf::Ref<VXRegexGroup>(dynamic_cast<VXRegexGroup*>(extracted.get()));
}

bool VXRegexEditor::copySelectionToPasteboard(pf::ui::Pasteboard& pasteboard) const
{
    int64_t groupOffset = 0;
    pf::Ref<VXRegexGroup> fragment = extractSelectedRegex(&groupOffset);
    // This comes before clearContents, so copying with nothing selected keeps what the pasteboard
    // held.
    if (!fragment)
        return false;
    pasteboard.clearContents();
    pasteboard.setDataForType(VXRegexXMLDataWithRegex(fragment.get()), kVXRegexXMLType);
    pasteboard.setStringForType(QString::number(groupOffset), kVXRegexGroupOffsetType);
    // The plain string serves receivers that do not read the XML. The group offset travels beside
    // the XML, as it describes the place of origin and not the fragment.
    pasteboard.setStringForType(fragment->plainTextRepresentation(true), kVXRegexPlainStringType);
    return true;
}

bool VXRegexEditor::pasteFromPasteboardSelect(const pf::ui::Pasteboard& pasteboard, bool select)
{
    const QString type = pasteboard.availableTypeFromArray({kVXRegexXMLType, kVXRegexPlainStringType});
    pf::Ref<VXRegexGroup> group;
    if (type == kVXRegexXMLType) {
        pf::Ref<pf::Error> error;
        group = VXRegexWithXMLData(pasteboard.dataForType(kVXRegexXMLType), &error);
        // The delegate may put another group in place of the pasted one or refuse it by returning
        // none. Offset text that is not a number reads as 0. Plain text, below, does not pass
        // through this filter.
        if (group && delegate_)
            group = delegate_->regexEditorFilterPastedRegexGroupOffset(
                this, group, pasteboard.stringForType(kVXRegexGroupOffsetType).toLongLong());
    } else if (type == kVXRegexPlainStringType) {
        const QString text = stringByConvertingNewlinesAndStrippingGarbage(pasteboard.stringForType(kVXRegexPlainStringType));
        if (!text.isEmpty())
            group = VXRegexGroup::groupWithLiteralString(text);
    } else {
        return false;
    }
    if (!group)
        return false;
    // The selection is replaced only here, once a group is certain; unreadable, empty or refused
    // content returns earlier and leaves the expression unchanged.
    insertElementsAtSelectionSelect(group->elements(), select);
    return true;
}

bool VXRegexEditor::copy() { return copySelectionToPasteboard(pf::ui::Pasteboard::general()); }

bool VXRegexEditor::cut()
{
    // copy fails when nothing is selected. Going on regardless would make deleteSelection remove
    // the element before the caret.
    if (!copy())
        return false;
    deleteSelection(false);
    return true;
}

// Pasting leaves the caret after the new elements, whereas a drop selects them.
bool VXRegexEditor::paste() { return pasteFromPasteboardSelect(pf::ui::Pasteboard::general(), false); }

void VXRegexEditor::selectAll() { setSelectionRange(pf::makeRange(0, lastCaretOffset())); }

void VXRegexEditor::undo()
{
    if (undoManager_->undoManager()->canUndo())
        undoManager_->undo();
}

void VXRegexEditor::redo()
{
    if (undoManager_->undoManager()->canRedo())
        undoManager_->redo();
}

void VXRegexEditor::snapshotEditingState(VXPlatformUndoManager* undoManager)
{
    const SelectionSnapshot state = snapshot();
    // The step restores the selection through ensureState, which takes a snapshot of its own
    // first; undo and redo thus alternate between the two states.
    undoManager->registerUndo([this, state, undoManager] { ensureState(state, undoManager); });
}

void VXRegexEditor::ensureState(const SelectionSnapshot& state, VXPlatformUndoManager* undoManager)
{
    // The current state has to be recorded before the fields below are overwritten, or redo would
    // return to the state just restored.
    snapshotEditingState(undoManager);
    anchor_ = state.anchor;
    end_ = state.end;
    selection_ = state.selection;
    // An input method's composition belongs to the state being left, so it is discarded and its
    // range reset before selectionChanged reports the new selection.
    if (hasMarkedText()) {
        discardInputMethodComposition();
        markedRange_ = pf::makeRange(pf::NotFound, 0);
    }
    selectionChanged();
}

// Call this before the edit and didType after it. A sequence goes on only if the caret is still
// where the last edit left it: after typing one unit at 4 the recorded offset is 5, so typing at 5
// continues, while typing at 2 starts a new sequence.
void VXRegexEditor::willType()
{
    if (insideTypingSequence_ && !hasSelection() && selection_.location == typingSequenceCaretOffset_) {
        undoManager_->leaveOpen();
        firstTypingInSequence_ = false;
    } else {
        firstTypingInSequence_ = true;
    }
}

void VXRegexEditor::didType()
{
    // The first edit of a sequence leaves the undo group open after its change; the following ones
    // did so in willType, before theirs.
    if (firstTypingInSequence_)
        undoManager_->leaveOpen();
    insideTypingSequence_ = true;
    // This is the offset that the next willType compares with, so the caret must already be in its
    // final place.
    typingSequenceCaretOffset_ = selection_.location;
}
