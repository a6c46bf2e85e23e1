/*
 * Holds tags as badges by parsing the field's text into a tag set and writing that set back as
 * text. lastTagSet_ is what edits are measured against: without a comma, a text change goes on to
 * the base class only when the complete tags differ from it. The paths that report a change store
 * the new set first, so a listener asking for lastTagSet() sees the new value.
 */
#include "window/fields/VXTagSetEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "window/views/VXCommandTable.h"

#include "controls/tags/VXTagRendering.h"
#include "controls/tags/VXTagSetEditorString.h"

#include "foundation/records/VXGeometryFunctions.h"
#include "libraries/tags/VXTagManager.h"

#include "pf/MutableAttributedString.h"

VXHooterViewFlags VXTagSetEditor::defaultFlags() { return VXHooterViewFlags::badgeLine(); }

VXTagSetEditor::VXTagSetEditor(const pf::Rect& frame) : VXHooterView(frame)
{
    VXTagRendering::registerAsTagGlypher();
    setFlags(defaultFlags());
    // The callback holds a bare this, so the token is kept for the destructor to remove the
    // observer.
    tagListObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXTagManager::tagListChangedNotificationName(), nullptr, [this](const pf::Notification&) { tagInfoChanged(); });
}

VXTagSetEditor::~VXTagSetEditor() { pf::NotificationCenter::defaultCenter().removeObserver(tagListObserver_); }

void VXTagSetEditor::setTagSet(const VXTagSet* tagSet)
{
    lastTagSet_ = tagSet ? VXTagSet::initWithTags(tagSet->tags()) : nullptr;
    setText(VXTagSetConvertToTagSetEditorStringAndReferenceOffset(tagSet, nullptr).get());
}

pf::Ref<VXTagSet> VXTagSetEditor::tagSet() const
{
    return VXTagSetWithTagSetEditorStringReferenceOffset(getText().get(), nullptr);
}

pf::Ref<VXTagSet> VXTagSetEditor::rebuildKeepingCaret(const pf::AttributedString* text, bool onlyWhenChanged,
                                                      bool* changed)
{
    // offset changes meaning on the way: a position in the old text goes in, parsing turns it into
    // a reference to the caret's tag, and the second conversion makes that a position in the
    // rebuilt text. A selection shrinks to a caret.
    uint64_t offset = selectedRange().location;
    pf::Ref<VXTagSet> parsed = VXTagSetWithTagSetEditorStringReferenceOffset(text, &offset);
    pf::Ref<pf::AttributedString> rebuilt = VXTagSetConvertToTagSetEditorStringAndReferenceOffset(parsed.get(), &offset);
    *changed = rebuilt->string() != text->string();
    if (onlyWhenChanged && !*changed)
        return parsed;
    setText(rebuilt.get());
    editor()->setSelectedRange(pf::makeRange(offset, 0));
    return parsed;
}

bool VXTagSetEditor::packTags()
{
    bool changed = false;
    pf::Ref<VXTagSet> parsed = rebuildKeepingCaret(getText().get(), true, &changed);
    if (changed)
        lastTagSet_ = parsed;
    return changed;
}

void VXTagSetEditor::hooterViewTextDidChange()
{
    pf::Ref<pf::MutableAttributedString> text = getText();
    if (text->string().contains(u',')) {
        bool changed = false;
        lastTagSet_ = rebuildKeepingCaret(text.get(), false, &changed);
        VXHooterView::hooterViewTextDidChange();
        return;
    }
    // With badges red and blue, typing "gre" still yields {red, blue}, equal to lastTagSet_, so
    // nothing is reported; deleting blue yields {red}, which is.
    pf::Ref<VXTagSet> complete = VXTagSetOfCompleteTagsInEditorString(text.get());
    if (VXObjectsOrNilsEqual(complete.get(), lastTagSet_.get()))
        return;
    lastTagSet_ = complete;
    VXHooterView::hooterViewTextDidChange();
}

bool VXTagSetEditor::hooterViewDoCommandBySelector(const QString& selector)
{
    const std::optional<VXCommand> command = VXCommandNamed(selector);
    // The order of the test matters: packTags rewrites the text, so it may run for Return only.
    // Return with nothing to pack goes on to the base class.
    if (command == VXCommand::InsertNewline && packTags()) {
        VXHooterView::hooterViewTextDidChange();
        return true;
    }
    return VXHooterView::hooterViewDoCommandBySelector(selector);
}

void VXTagSetEditor::hooterViewDidLoseFocus()
{
    packTags();
    VXHooterView::hooterViewDidLoseFocus();
}
