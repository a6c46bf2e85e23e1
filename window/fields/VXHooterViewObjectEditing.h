#pragma once
// A picture or text box of a rich-text field selected as a whole (the
// selection is its one character): an inline element editor over it, which
// the field's overlay asks for its actions and whose handles a press
// drags to resize the object, one step of undo for the whole drag. The
// field's own text editor keeps the keyboard: typing over the selection
// replaces the object as it replaces any selected character.

#include "object-editing/editors/VXInlineElementEditor.h"
#include "object-editing/graphics/VXGraphicObjectEditor.h"

#include "pf/ui/Events.h"

class VXHooterView;

class VXHooterViewObjectEditing : public VXInlineElementEditorOwner, public VXGraphicObjectTrackerOwner {
public:
    explicit VXHooterViewObjectEditing(VXHooterView& field) : field_(field) {}
    ~VXHooterViewObjectEditing() override;
    VXHooterViewObjectEditing(const VXHooterViewObjectEditing&) = delete;
    VXHooterViewObjectEditing& operator=(const VXHooterViewObjectEditing&) = delete;

    // The editor of the object the selection covers exactly; none while
    // the selection is anything else.
    VXInlineElementEditor* selectedObjectEditor();
    // A press on a handle of the selected object, followed to the release;
    // false (nothing done) off the handles or when the button went up
    // before the press moved or was held.
    bool handlePress(const pf::ui::MouseEvent& press);

    // ---- VXInlineElementEditorOwner ----
    void adjustToEditorStatus(VXInlineElementEditor*) override;
    VXUndoManager* undoManager() override;
    pf::Size limitingSizeForInlineObjectForInlineElementEditor(VXInlineElementEditor*) override;
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocationForInlineElementEditor(
        const VXDocumentTextRange* location, VXInlineElementEditor*) override;

    // ---- VXGraphicObjectTrackerOwner: a field shows no pages, no guides ----
    VXEditorView* graphicObjectTrackerView() override;
    VXTextShowingPage* pageRenderingAtPointForGraphicObjectTracker(pf::Point, uint64_t* pageIndex) override;
    pf::Ref<pf::Array> possibleTrackingGuideLocationsForPageIndexExcludingFloaterWithID(
        uint64_t, const std::optional<QString>&) override
    {
        return nullptr;
    }
    void setTrackingGuideLocationsForPageIndexPlusOne(pf::Ref<pf::Array>, uint64_t) override {}

private:
    VXHooterView& field_;
    pf::Ref<VXInlineElementEditor> editor_;
    uint64_t offset_ = 0;
};
