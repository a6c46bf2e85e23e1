#pragma once
// What the paged document view asks of the pane that owns it: the planned
// pages and how they changed, the pane's editor, and what the view's events
// (keys, clicks, the wheel, context menus) ask of the pane.

#include "window/pages/VXPageViewOwner.h"

#include "document/flow/VXPagesChange.h"

#include "text/commands/VXCommand.h"
#include "pf/Geometry.h"

#include <cstdint>
#include <optional>

class VXDocumentTextRange;
class VXEditorController;
class VXMarginRulerView;
class VXMultipartEditor;
class VXTextDocumentView;

namespace pf {
class Array;
}

namespace pf::ui {
class Menu;
}

class VXDocumentViewOwner : public VXPageViewOwner {
public:
    virtual const pf::Array* plannedPagesForTextDocumentView(VXTextDocumentView& view) = 0;
    // The flow the planned pages came from (0: the owner does not count
    // them), and how they changed since an earlier flow, where the owner
    // can tell. A view told so holds none of the pages it shows: the flow's
    // array may then take its kept pages over from the old one.
    virtual uint64_t plannedPagesFlowForTextDocumentView(VXTextDocumentView&) { return 0; }
    virtual std::optional<VXPagesChange> plannedPagesChangeForTextDocumentView(VXTextDocumentView&, uint64_t /*since*/)
    {
        return std::nullopt;
    }
    // Pages of right-to-left documents fill their slots from the right.
    virtual bool documentBindingRTL() { return false; }

    // ---- editing: the pane's editor and what the view's events ask of it ----
    // None while the pane has no editor.
    virtual VXEditorController* editorControllerForDocumentView(VXTextDocumentView&) { return nullptr; }
    virtual VXMultipartEditor* multipartEditorForDocumentView(VXTextDocumentView&) { return nullptr; }
    // The view took or gave up the keyboard.
    virtual void textViewBecameFirstResponder(VXTextDocumentView&) {}
    virtual void textViewResignedFirstResponder(VXTextDocumentView&) {}
    virtual bool canUndoForDocumentView(VXTextDocumentView&) { return false; }
    virtual bool canRedoForDocumentView(VXTextDocumentView&) { return false; }
    virtual void undoForDocumentView(VXTextDocumentView&) {}
    virtual void redoForDocumentView(VXTextDocumentView&) {}
    // Escape that nothing in the view took.
    virtual void cancelOperationForDocumentView(VXTextDocumentView&) {}
    // The commands a context menu item sends up to the pane without a
    // target of its own (Copy): whether the pane takes one now, and
    // performing it (true when it did).
    virtual bool validateChainedCommandForDocumentView(VXCommand command, VXTextDocumentView&)
    {
        (void)command;
        return false;
    }
    virtual bool performChainedCommandForDocumentView(VXCommand command, VXTextDocumentView&)
    {
        (void)command;
        return false;
    }
    // The items a selected object puts before the editor's in the
    // context menu (an autotitle's); true when it added any.
    virtual bool addSelectedObjectItemsToContextMenuForDocumentView(pf::ui::Menu& menu, VXTextDocumentView&)
    {
        (void)menu;
        return false;
    }
    // A function key typed: its number.
    virtual void functionKeyForDocumentView(uint32_t number, VXTextDocumentView&) { (void)number; }
    virtual bool editingEnabledForDocumentView(VXTextDocumentView&) { return true; }
    // A click on an inline object; true when the pane acted on it.
    virtual bool handleInlineClickClickCountModifiers(const VXDocumentTextRange* location, uint64_t clickCount,
                                                      uint64_t modifiers)
    {
        (void)location;
        (void)clickCount;
        (void)modifiers;
        return false;
    }
    virtual double actualZoomPercentForDocumentView(VXTextDocumentView&) { return 100; }
    // The wheel turned with Control held at a point of the view (deltaY
    // positive away from the person); true when the pane zoomed.
    virtual bool documentViewZoomByWheelAtPoint(VXTextDocumentView&, double deltaY, pf::Point point)
    {
        (void)deltaY;
        (void)point;
        return false;
    }
    // Only the current pane shows the object overlays.
    virtual bool documentViewShouldDisplayEditingOverlays(VXTextDocumentView&) { return true; }
    // The ruler above the pages, where a tracker that moves a vertical line
    // shows it; none while the ruler is hidden.
    virtual VXMarginRulerView* marginRulerForDocumentView(VXTextDocumentView&) { return nullptr; }
};
