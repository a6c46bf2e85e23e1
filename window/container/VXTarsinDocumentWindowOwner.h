#pragma once
// What a document's window asks of the document that owns it.

#include <QString>

class VXDocumentAspect;
class VXStyleSet;
class VXTarsinDocumentModel;

// What the window asks of its document.
class VXTarsinDocumentWindowOwner {
public:
    virtual ~VXTarsinDocumentWindowOwner() = default;
    virtual VXTarsinDocumentModel* documentModelForWindow() = 0;
    virtual QString displayNameForWindow() = 0;
    // The person closes the window; false keeps it open.
    virtual bool windowShouldClose() { return true; }
    virtual void windowDidClose() {}
    virtual bool confirmOpeningAddress(const QString& /*address*/, const QString& /*scheme*/) { return false; }
    // The document's undo and redo commands.
    // Whether the document lets the toolbar item act now (an editing
    // block keeps the items that change the text off).
    virtual bool validateToolbarItemForWindow(const QString& /*identifier*/) { return true; }
    // Tracking changes on, or off (asking first about the changes there are).
    virtual void toggleTrackChangesForWindow() {}
    virtual void undoForWindow() {}
    virtual void redoForWindow() {}
    // In full screen the toolbar was shown or hidden: the palettes' column
    // moves to match.
    virtual void adjustToFullScreenToolbar(bool /*toolbarVisible*/) {}
    // The width of the palettes' column in full screen, 0 while no palettes
    // show there.
    virtual double paletteSpacerWidthForFullScreen() { return 0; }
    // The current pane's counts may be stale: whoever shows them asks again.
    virtual void adjustStatisticsForWindow(VXDocumentAspect&) {}
    // The person picked another style set in the bottom bar.
    virtual void setStyleSetForWindow(VXStyleSet*) {}
    // The window went into full screen or came out of it, or became main in
    // either state: the palettes take their full-screen column or come back
    // to their places.
    virtual void palettesFollowFullScreen(bool /*fullScreen*/, bool /*toolbarVisible*/) {}
    // The window in full screen went to another screen, or its screen
    // changed size: the palettes' column follows it there.
    virtual void fullScreenWindowDidChangeScreen() {}
    // A sheet of the window (a dialog or alert above it) shows, and closed.
    virtual void windowWillBeginSheet() {}
    virtual void windowDidEndSheet() {}
};
