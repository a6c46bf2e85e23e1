/*
 * Ties an inline element editor to the one object character selected in the field.
 * selectedObjectEditor keeps a single editor and rebuilds it when the selection moves to an object
 * at another offset; the model behind it looks the object up in the field's text and writes
 * through the field's text editor. handlePress takes that editor, tests the press against the
 * object's handles and runs a resize tracker. The owner methods answer the editor's and the
 * tracker's questions, mostly by asking the field.
 */
#include "window/fields/VXHooterViewObjectEditing.h"

#include "window/fields/VXHooterView.h"
#include "window/trackers/VXWindowTrackingEvents.h"
#include "window/views/VXMouseWaiting.h"

#include "object-editing/graphics/VXGraphicObjectResizeTracker.h"
#include "object-editing/trackers/VXTrackingLoop.h"
#include "text-editing/accessors/VXEditorView.h"
#include "text-editing/typing/VXTextEditor.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

namespace {

// The object on the field's character, through the field's own editor: a
// change replaces the character as a paste over it would, with undo.
class FieldInlineObjectModel : public VXInlineElementEditorModel {
public:
    FieldInlineObjectModel(VXHooterView& field, uint64_t offset) : field_(field), offset_(offset) {}

    // Looked up at each call, because an edit may have replaced the object or shortened the text.
    // Null comes back past the text's end or where the character carries no graphic object.
    pf::Ref<VXGraphicObject> modelObject() override
    {
        const pf::AttributedString* text = field_.text()->attributedString();
        if (offset_ >= text->length())
            return nullptr;
        return pf::Ref<VXGraphicObject>(pf::as<VXGraphicObject>(text->attributeAtIndex(kInlineElementObjectKey, offset_, nullptr)));
    }
    void applyModelObject(pf::Ref<VXGraphicObject> object) override
    {
        // Once the object is gone from the offset, the insertion below would overwrite whatever
        // character stands there now.
        if (!object || !modelObject())
            return;
        field_.wrapChangesBlock([&](VXTextEditor* editor) {
            editor->setSelectedRange(pf::makeRange(offset_, 1));
            editor->insertInlineGraphicObjectAtSelectionSelect(object.get(), true);
        });
    }
    void deleteInlineElement() override
    {
        field_.wrapChangesBlock([&](VXTextEditor* editor) {
            editor->setSelectedRange(pf::makeRange(offset_, 1));
            editor->deleteBackward();
        });
    }
    const char* className() const override { return "FieldInlineObjectModel"; }

private:
    VXHooterView& field_;
    uint64_t offset_;
};

} // namespace

VXHooterViewObjectEditing::~VXHooterViewObjectEditing() = default;

VXInlineElementEditor* VXHooterViewObjectEditing::selectedObjectEditor()
{
    VXTextEditor* text = field_.editor();
    const pf::Range selected = text ? text->selectedRange() : pf::Range{};
    const pf::AttributedString* string = field_.text()->attributedString();
    // A selection of length 1 at 7 passes if character 7 carries a graphic object; lengths 0 and 2
    // fail. A field without a text editor gets an empty range above and so fails here too.
    if (selected.length != 1 || selected.location >= string->length()
        || !pf::as<VXGraphicObject>(string->attributeAtIndex(kInlineElementObjectKey, selected.location, nullptr))) {
        editor_ = nullptr;
        return nullptr;
    }
    // An object replaced at the same offset, as a resize does, keeps its editor: the model finds
    // the new object by itself. A new offset needs a new editor, since the model's offset is fixed
    // when it is made.
    if (!editor_ || offset_ != selected.location) {
        offset_ = selected.location;
        pf::Ref<VXDocumentTextRange> location = field_.documentTextRangeForTextEditor(text)
                                                    ->locationBySettingRangeLength(0)
                                                    ->locationBySettingFineOffset(offset_)
                                                    ->locationByMakingInline(kILT_InlineElement);
        editor_ = VXInlineElementEditor::initWithOwner(this);
        editor_->setLocationStringModel(location, pf::make<FieldInlineObjectModel>(field_, offset_));
    }
    return editor_.get();
}

bool VXHooterViewObjectEditing::handlePress(const pf::ui::MouseEvent& press)
{
    VXInlineElementEditor* editor = selectedObjectEditor();
    pf::Rect frame{};
    VXEditorView* shownIn = editor ? editor->getObjectFrameAndView(&frame) : nullptr;
    if (!shownIn)
        return false;
    // The frame is in the coordinates of the view that shows the object, so the press goes from
    // the field to the window and from there into that view before the two are compared.
    const pf::Point inWindow = VXWindowTrackingEvents::windowPointOfViewPoint(field_, press.location);
    pf::Point delta{};
    const VXGraphicObjectRectPart part = VXGraphicObjectResizeTracker::hitTestImageHandleWithPointRectDelta(
        shownIn->convertPointFromView(inWindow, nullptr), frame, &delta);
    if (!VXGraphicObjectRectPartIsHandle(part))
        return false;
    bool mouseWentUp = false;
    if (VXWaitMouseMovedMouseWentUp(field_, press, &mouseWentUp) || mouseWentUp)
        return false;
    // Shift frees the proportions of an object that keeps them.
    const bool constrain = editor->shouldConstrainProportions() && !(press.modifiers & pf::ui::ModifierShift);
    // selectedObjectEditor may clear or replace editor_ while the drag runs; this reference keeps
    // the editor alive until the drag is over.
    pf::Ref<VXInlineElementEditor> held(editor);
    auto tracker = pf::make<VXGraphicObjectResizeTracker>(this, pf::Ref<pf::Object>(held), editor, part, delta,
                                                          constrain, false);
    // Blocking is counted, so each block needs its unblock or the action bar stays hidden. The
    // unblock after the loop also places the bar anew, under the object's changed frame.
    field_.blockObjectOverlay();
    VXWindowTrackingEvents events(field_);
    VXTrackingLoop(&events, &events)
        .runTrackerWithMouseDown(tracker.get(), VXWindowTrackingEvents::trackingEventForMouseEvent(field_, press));
    field_.unblockObjectOverlay();
    return true;
}

void VXHooterViewObjectEditing::adjustToEditorStatus(VXInlineElementEditor*) { field_.triggerStatusAdjust(); }

VXUndoManager* VXHooterViewObjectEditing::undoManager() { return field_.getUndoManager(); }

pf::Size VXHooterViewObjectEditing::limitingSizeForInlineObjectForInlineElementEditor(VXInlineElementEditor*)
{
    return field_.limitingSizeForInlineObjectForTextEditor(field_.editor());
}

pf::Ref<VXTextFrameAccessorProvider> VXHooterViewObjectEditing::textFrameAccessorProviderForLocationForInlineElementEditor(
    const VXDocumentTextRange*, VXInlineElementEditor*)
{
    return field_.textFrameAccessorProviderForTextEditor(field_.editor());
}

VXEditorView* VXHooterViewObjectEditing::graphicObjectTrackerView() { return field_.encloserView(); }

VXTextShowingPage* VXHooterViewObjectEditing::pageRenderingAtPointForGraphicObjectTracker(pf::Point, uint64_t* pageIndex)
{
    // Set even though no page is returned, so that the caller does not read an unset index.
    if (pageIndex)
        *pageIndex = 0;
    return nullptr;
}
