#pragma once
// What the document asks of its window and of the editors in it. The
// window (its panes, side panes and expression editors) answers; until a
// window is given the document has no panes and no focused editor, which is
// how converters and tests use it.

#include "pf/Array.h"

#include <QString>

#include <cstdint>

class VXAtomicElementLengthChangeNotificationClient;
class VXFindAction;
class VXElementLengthChangeNotificationClient;
class VXPlatformUndoManager;
class VXTarsinDocumentModel;

namespace pf::ui {
class Window;
}

// The focused editor that receives the commands the document does not
// handle itself: a pane's current text editor, a side pane's controller or
// an expression editor.
class VXForwardedEditor {
public:
    virtual ~VXForwardedEditor() = default;
    virtual bool respondsToAction(const QString& action) const = 0;
    // Answers whether the action ran.
    virtual bool performAction(const QString& action) = 0;
    // Optional parts: an editor that does not take part in the front
    // document's registration with the shared panels leaves them as they are.
    virtual bool takesPartInRegistration() const { return false; }
    virtual void registerWithManagers() {}
    virtual void resignFromManagers() {}
    virtual void setIsFocused(bool) {}
};

class VXTarsinDocumentWindowSide {
public:
    virtual ~VXTarsinDocumentWindowSide() = default;
    // The window of the document's panes; none while it has no window.
    virtual pf::ui::Window* textEditorWindow() = 0;
    // What has the keyboard focus in the window, when it is an editor the
    // document forwards to; none otherwise.
    virtual VXForwardedEditor* currentEditor() = 0;
    // Writes what is being typed in fields and side panes into the document.
    virtual void flushChanges() = 0;
    // Before a revert: every pane selects the start of the document, scrolls
    // to it and takes the focus.
    virtual void selectDocumentStartInEveryPane() = 0;
    // Before a find-set run: every pane selects the empty range at the start
    // of the text, without taking the focus.
    virtual void parkSelectionAtTextStartInEveryPane() {}
    // Each pane's current selection (VXDocumentTextRange), in pane order,
    // which a save writes into the document; none without panes.
    virtual pf::Ref<pf::Array> selectionInEveryPane() { return nullptr; }
    // The current pane's selection (VXDocumentTextRange); none without
    // panes.
    virtual pf::Ref<pf::Object> currentPaneSelection() { return nullptr; }
    // Writes what a save keeps of the window (its frame, side pane and
    // split) into the model; nothing without a window.
    virtual void storeWindowStateInModel(VXTarsinDocumentModel&) {}
    // Shows the find strip expanded with the action in it.
    virtual void loadFindActionInFindStrip(const VXFindAction*, const QString& /*findActionID*/,
                                           const QString& /*findSetID*/)
    {
    }
    // The current pane joins or leaves the shared panels' front client.
    virtual void registerCurrentPaneWithManagers() {}
    virtual void resignCurrentPaneFromManagers() {}
    // Whether the window is in full screen; the window view options of that
    // mode are the ones in force.
    virtual bool inFullScreenMode() { return false; }
    // The page count of the primary pane (the template sheet's preview).
    virtual uint64_t primaryPaneViewCount() = 0;
    // Closes every pane (the document closes).
    virtual void closePanes() {}
    // Every pane's pages in the light appearance whatever the desktop's is
    // (true), or in the desktop's (false).
    virtual void setDocumentViewsUseLightAppearance(bool) {}
    // The document's file is another (saved under a new name, or the first
    // save of an untitled document): the window's title names it.
    virtual void fileDidChange() {}

    // ---- the model's changes, passed on to the panes ----
    // The text was laid out again: every pane shows the new pages.
    virtual void textWasRenderedInEveryPane() {}
    // The model replaced its text as a whole.
    virtual void documentTextChangedInEveryPane() {}
    // An undo or redo begins: the panes' compositions end where they are.
    virtual void resetMarkedTextInEveryPane() {}
    // The model read a document anew (a revert): every pane edits its text.
    virtual void didLoadDocumentDictionaryInEveryPane() {}
    // A spelling check put new marks into the text: every pane draws them
    // afresh instead of the marks it drew before.
    virtual void spellingMarksChangedInEveryPane() {}
    // An undo group opens: every pane's editor records where it is.
    virtual void snapshotEditingStateInEveryPane(VXPlatformUndoManager*) {}
    // The model enters (true) or leaves a nested change: the panes' editors
    // hold their follow-up work until it is whole.
    virtual void setTriggersDisabledInEveryPane(bool) {}
    // The flow begins or ended: the panes' current editors stop and resume
    // drawing their selections.
    virtual void renderingWillBeginInEveryPane() {}
    virtual void renderingDidFinishInEveryPane() {}
    // The reaction to one kind of model change, once per burst of changes.
    virtual void reactToModelChange(int32_t kind) { (void)kind; }
    // Who hears of the length changes of the model's own edits: the panes'
    // editors (none without panes). The atomic one keeps the places every
    // editor holds and gives them back once the whole change is made. Both
    // stay valid until asked again.
    virtual VXElementLengthChangeNotificationClient* lengthChangeClientOfPanes() { return nullptr; }
    virtual VXAtomicElementLengthChangeNotificationClient* atomicLengthChangeClientOfPanes() { return nullptr; }
};
