/*
 * Turns a press on a handle of the selected object into a resize, with one path for graphic
 * objects and another for a table selected as an object. The graphic path finds the current
 * editor, tests the handles in the view that shows the object, and waits for the mouse before it
 * builds a tracker. The table path goes through the sections the table is laid out in, tests the
 * handles of each and starts tracking at the first hit. In both, a false answer leaves the press
 * for the caller to handle in another way.
 */
#include "window/trackers/VXDocumentViewObjectHandles.h"

#include "window/trackers/VXDocumentViewTrackerOwners.h"
#include "window/trackers/VXWindowTrackingEvents.h"
#include "window/views/VXMouseWaiting.h"
#include "window/views/VXTextDocumentView.h"

#include "multipart-editing/controller/VXRenderingAccessor.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "object-editing/editors/VXFloatingElementEditor.h"
#include "object-editing/editors/VXInlineElementEditor.h"
#include "object-editing/graphics/VXGraphicObjectResizeTracker.h"
#include "object-editing/tables/VXTableEditorPresentation.h"
#include "object-editing/tables/VXTableObjectTracker.h"
#include "table-editing/editor/VXTableEditor.h"

namespace {

// The handle under a point of the view, with the handle's point minus the
// press (in the object's view); none off the handles.
VXGraphicObjectRectPart objectHandleAtViewPoint(const pf::ui::View& view, pf::Point point,
                                                VXGraphicObjectEditor* editor, pf::Point* delta)
{
    pf::Rect frame{};
    // No editor and an editor whose object is shown in no view come out the same: no handle.
    VXEditorView* shownIn = editor ? editor->getObjectFrameAndView(&frame) : nullptr;
    if (!shownIn)
        return VXGraphicObjectRectPartNone;
    const pf::Point inWindow = VXWindowTrackingEvents::windowPointOfViewPoint(view, point);
    const pf::Point inObjectView = shownIn->convertPointFromView(inWindow, nullptr);
    pf::Point found{};
    const VXGraphicObjectRectPart part =
        VXGraphicObjectResizeTracker::hitTestImageHandleWithPointRectDelta(inObjectView, frame, &found);
    // The hit test can name a part of the rectangle that is not a handle; it is turned into None
    // so that callers have one value to compare with.
    if (!VXGraphicObjectRectPartIsHandle(part))
        return VXGraphicObjectRectPartNone;
    // Written only on a hit. Callers that just want to know whether there is a handle pass null.
    if (delta)
        *delta = found;
    return part;
}

} // namespace

// An inline editor is preferred to a floating one. Both results point to the same editor, seen
// through two base types, because the resize tracker takes a counted object as well as the editing
// interface. `editorObject` is written on every path and must not be null.
VXGraphicObjectEditor* VXCurrentGraphicObjectEditor(VXMultipartEditor& editor, pf::Object** editorObject)
{
    if (VXInlineElementEditor* inlineEditor = editor.currentInlineEditor()) {
        *editorObject = inlineEditor;
        return inlineEditor;
    }
    if (editor.isEditingFloatingElement() && editor.floatingElementEditor()) {
        *editorObject = editor.floatingElementEditor();
        return editor.floatingElementEditor();
    }
    *editorObject = nullptr;
    return nullptr;
}

bool VXPointIsOnObjectHandle(const pf::ui::View& view, pf::Point point, VXGraphicObjectEditor* editor)
{
    return objectHandleAtViewPoint(view, point, editor, nullptr) != VXGraphicObjectRectPartNone;
}

bool VXHandleGraphicObjectHandlePress(VXTextDocumentView& view, const pf::ui::MouseEvent& press,
                                      VXMultipartEditor& editor, bool& mouseWentUp)
{
    pf::Object* editorObject = nullptr;
    VXGraphicObjectEditor* objectEditor = VXCurrentGraphicObjectEditor(editor, &editorObject);
    pf::Point delta{};
    const VXGraphicObjectRectPart part = objectHandleAtViewPoint(view, press.location, objectEditor, &delta);
    // Tested before the wait, so a press off the handles returns without waiting for the mouse.
    // Beyond this point objectEditor is not null, since a null editor gives no handle.
    if (part == VXGraphicObjectRectPartNone || mouseWentUp)
        return false;
    if (VXWaitMouseMovedMouseWentUp(view, press, &mouseWentUp))
        return false;
    // Shift frees the proportions of an object that keeps them.
    const bool constrain =
        objectEditor->shouldConstrainProportions() && !(press.modifiers & pf::ui::ModifierShift);
    // The owner has to outlive the tracker, which is given its address; locals are destroyed in
    // reverse order, so it stays above.
    VXDocumentViewGraphicTrackerOwner owner(view);
    auto tracker = pf::make<VXGraphicObjectResizeTracker>(&owner, pf::Ref<pf::Object>(editorObject), objectEditor,
                                                          part, delta, constrain, objectEditor->isFloatingImageEditor());
    VXObjectOverlayBlock hidden(view);
    VXWindowTrackingEvents events(view);
    VXTrackingLoop(&events, &events)
        .runTrackerWithMouseDown(tracker.get(), VXWindowTrackingEvents::trackingEventForMouseEvent(view, press));
    return true;
}

bool VXHandleTableObjectHandlePress(pf::ui::View& view, const pf::ui::MouseEvent& press, VXMultipartEditor& editor,
                                    VXRenderingAccessor* renderingAccessor)
{
    pf::Ref<VXDocumentTextRange> current = editor.currentDocumentTextRange();
    VXTableEditor* tableEditor = editor.tableObjectEditor();
    if (!current || current->inlineType() != kILT_TableObject || !tableEditor || !tableEditor->tableRange()
        || !renderingAccessor)
        return false;
    // Asked for at the place outside the table, because the loop below queries the provider by
    // offsets of the table's own range in the surrounding text, not by places in a cell.
    pf::Ref<VXTextFrameAccessorProvider> provider =
        renderingAccessor->textFrameAccessorProviderForLocation(current->locationBySteppingOutOfTable().get());
    if (!provider)
        return false;
    // The lambda holds its own reference to the provider, which keeps it alive for as long as the
    // presentation keeps the lambda.
    auto presentation = pf::make<VXTableEditorPresentation>(tableEditor, [provider] { return provider; });
    // The section under the press: each text frame that shows row groups of
    // the table has one.
    const pf::Range table = tableEditor->tableRange()->fineRange();
    const pf::Point inWindow = VXWindowTrackingEvents::windowPointOfViewPoint(view, press.location);
    VXTextFrameAccessorImp* lastFrame = nullptr;
    for (uint64_t offset = table.location; offset < table.location + table.length; ++offset) {
        pf::Ref<VXTextFrameAccessorImp> frame = provider->textFrameAccessorAtOffset(offset);
        // Neighbouring offsets often share a frame, and a section needs only one test. For a table
        // at 40 with length 5, with 40 to 42 in one frame and 43 to 44 in the next, the handles
        // are tested at 40 and at 43. Only the last frame is remembered, which is enough as long
        // as the offsets of a frame are adjacent.
        if (!frame || frame.get() == lastFrame)
            continue;
        lastFrame = frame.get();
        pf::Ref<VXTableSectionInfo> info = presentation->infoForTableSectionInTextFrameAccessor(frame.get());
        if (!info || !info->view())
            continue;
        // The press is converted anew for each section, as the sections of a table that runs over
        // pages may lie in different views.
        const VXTableObjectHitTestResult hit = VXTableObjectTracker::hitTestTableObjectHandleWithPointTableSectionInfo(
            info->view()->convertPointFromView(inWindow, nullptr), info.get());
        if (hit.handleType == VXTableObjectHandleNone)
            continue;
        auto tracker = VXTableObjectTracker::initWithTableSectionInfoHitTestResultEditor(info, hit, presentation.get());
        VXObjectOverlayBlock hidden(view);
        VXWindowTrackingEvents events(view);
        VXTrackingLoop(&events, &events)
            .runTrackerWithMouseDown(tracker.get(), VXWindowTrackingEvents::trackingEventForMouseEvent(view, press));
        return true;
    }
    // Also reached when no offset of the table has a frame, so a table that is not laid out does
    // not take the press.
    return false;
}
