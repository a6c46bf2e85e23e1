// What a drop does at the place it lands, and the items the editor puts into
// the context menu of its text.

#include "text-editing/typing/VXTextEditor.h"

#include "text-editing/pasteboard/VXPasteboard.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/notes/VXNote.h"
#include "text/helpers/VXModelTextHelpers.h"

#include "pf/Array.h"

#include <QCoreApplication>

namespace {

// The English title doubles as the lookup key in the "VXTextEditor" context.
// QCoreApplication::translate returns it unchanged when no translation is found.
QString dropsAndMenuLocalized(const char* english)
{
    return QCoreApplication::translate("VXTextEditor", english);
}

// The menu titles a command's item by the command's row.
pf::Ref<VXContextualActionItem> dropsAndMenuItem(pf::Object* target, VXCommand command)
{
    return VXContextualActionItem::contextualActionItemWithTargetCommand(target, command);
}

} // namespace

// Returns whether the drop was taken. A citation dropped while citations can be inserted must land
// on another citation; anything else becomes a paste at the edge. A citation drop where
// canInsertCitations() is false takes the paste path too.
bool VXTextEditor::userDroppedPasteboardCharacterEdgeCitationDropCitationGroupIndex(VXPasteboard* pasteboard,
                                                                                    VXCharacterEdge edge,
                                                                                    bool citationDrop,
                                                                                    uint64_t citationGroupIndex)
{
    if (!pasteboard)
        return false;
    if (citationDrop && canInsertCitations()) {
        // Onto a citation: the dropped one joins its group, or nothing.
        VXString* string = stringModel();
        const pf::AttributedString* text = string ? string->attributedString() : nullptr;
        const uint64_t at = edge.offset;
        // An edge at the very end of the text has no character behind it, so the offset is
        // compared with the length before the attribute is read.
        auto* onto = text && at < text->length()
                         ? pf::as<VXExternalCitation>(text->attributeAtIndex(kInlineExternalCitationKey, at, nullptr))
                         : nullptr;
        pf::Ref<VXExternalCitation> dropped =
            onto ? extractCitationFromPasteboardPrefixTextSuffixText(pasteboard, nullptr, nullptr) : nullptr;
        // Leaves before the selection is touched: a citation dropped beside a citation, or a
        // pasteboard that yields none, changes nothing.
        if (!onto || !dropped)
            return false;
        // Selects the whole citation under the drop, so that the insertion below replaces it
        // instead of adding a second one next to it.
        _setSelectedRange(getCitationRangeAtOffset(text, at));
        pf::Ref<VXExternalCitation> merged = onto->citationByInsertingCitationAtIndex(dropped.get(), citationGroupIndex);
        if (!merged)
            return false;
        // Merging is switched off because the merged group already holds both the old citation and
        // the dropped one.
        insertExternalCitationAtSelectionAllowMergeWithGroup(merged.get(), false);
        // The insertion changed the text and left a caret, so the string is fetched again and the
        // group found anew around the old offset. The clamp keeps that offset within the text if
        // the new group is shorter.
        const pf::AttributedString* after = stringModel() ? stringModel()->attributedString() : nullptr;
        if (after)
            setSelectedRange(getCitationRangeAtOffset(after, std::min(at, after->length())));
        clearTypingSequance();
        triggerSpellingMarksUpdate();
        return true;
    }
    setSelectionCharacterEdge(edge);
    return pasteFromPasteboardSelect(pasteboard, true);
}

// Fills the menu from top to bottom: spelling, note items, story point, dictionary, table items.
// The order of the calls is the order the user sees.
void VXTextEditor::addItemsForContextualActions(pf::MutableArray* items)
{
    if (!items)
        return;
    auto separator = [&] { items->addObject(VXContextualActionItem::seperatorItem()); };
    addSpellingContextualActions(items);
    separator();

    // True when this editor shows the text of a note, not the text that refers to it.
    // selectedNote() falls back to that enclosing note, so noteSelected is then true as well, even
    // with a bare caret.
    const bool inNoteText = owner_ && owner_->enclosingNoteForTextEditor(this);
    const bool noteSelected = selectedNote() != nullptr;
    if (noteSelected) {
        items->addObject(inNoteText ? dropsAndMenuItem(this, VXCommand::GoToNoteReference)
                                    : dropsAndMenuItem(this, VXCommand::EditSelectedNote));
        // Collected in an array of its own first, so the submenu is left out when there is no
        // stream to offer.
        pf::Ref<pf::MutableArray> streams = pf::MutableArray::create();
        addNoteChangeItemsToArray(streams.get());
        if (streams->count() > 0)
            items->addObject(VXContextualActionItem::contextualActionItemWithTitleSubitemsAutoenablesItems(
                dropsAndMenuLocalized("Change Note Stream"), streams, false));
        // Handled further up, by the document's window.
        items->addObject(dropsAndMenuItem(nullptr, VXCommand::ConfigureNotes));
        separator();
    }

    VXString* string = stringModel();
    // A story point is recognised only when exactly one character is selected and that character
    // carries the attribute; a longer selection that contains one gets no item.
    const pf::Range selected = selectedRange();
    if (string && selected.length == 1 && selected.location < string->length() &&
        string->attributedString()->attributeAtIndex(kInlineStoryPointKey, selected.location, nullptr))
        items->addObject(dropsAndMenuItem(this, VXCommand::EditSelectedStoryPoint));

    // A selected note reference in the body text is no word to look up, so it gets no dictionary
    // item. Four characters selected inside a note's own text do: noteSelected is true there, but
    // so is inNoteText.
    if (!(noteSelected && !inNoteText) && selected.length > 0) {
        items->addObject(dropsAndMenuItem(this, VXCommand::LookUpInDictionary));
        separator();
    }
    addTableContextActions(items);
}

// Keep this list in step with the switch in performOwnMenuCommand. ConfigureNotes is absent
// because its item is made without this editor as target.
bool VXTextEditor::isOwnMenuCommand(VXCommand command)
{
    return command == VXCommand::GoToNoteReference || command == VXCommand::EditSelectedNote ||
           command == VXCommand::EditSelectedStoryPoint || command == VXCommand::LookUpInDictionary;
}

// True means the command belongs to this editor, not that something happened: without an owner the
// lookup does nothing and still reports true. False leaves the command to the caller.
bool VXTextEditor::performOwnMenuCommand(VXCommand command)
{
    switch (command) {
    case VXCommand::GoToNoteReference:
        gotoNoteReference();
        return true;
    case VXCommand::EditSelectedNote:
        editSelectedNote();
        return true;
    case VXCommand::EditSelectedStoryPoint:
        editSelectedStoryPoint();
        return true;
    case VXCommand::LookUpInDictionary:
        if (owner_)
            owner_->lookupSelectedWordInDictionaryForTextEditor(this);
        return true;
    default:
        return false;
    }
}
