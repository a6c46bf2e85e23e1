#pragma once
// A document the program has open in a window: the document (read from any
// kind of file it accepts, saved as a package), its text laid out, and its
// window with the panes. It answers what the document asks of its window.

#include "window/container/VXTarsinDocumentWindowOwner.h"
#include "window/document/VXTarsinDocumentWindowSide.h"

#include "libraries/stylesets/VXStyleSetDocument.h"
#include "palettes/framework/VXTPaletteManager.h"

#include "pf/Error.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class VXTarsinDocument;
struct VXKeptCopy;
class VXTarsinDocumentModel;
class VXTarsinDocumentWindow;

namespace pf::ui {
class Timer;
}

class VXOpenedDocument : public VXTarsinDocumentWindowOwner,
                         public VXTPaletteFullScreenOwnerView,
                         public VXTarsinDocumentWindowSide,
                         public VXStyleSetDocument {
public:
    // The pages laid out before the window shows, and each time the main
    // loop has nothing else to do after it, until the text is laid out to
    // its end.
    static constexpr uint64_t kPagesBeforeTheWindow = 4;
    static constexpr uint64_t kPagesWhenIdle = 6;
    static constexpr double kMillisecondsWhenIdle = 30;

    // Reads the document and lays out its first pages; none with the
    // reason in the error, after one alert that names the file and the
    // reason. The rest of a long text is laid out a few pages at a time
    // whenever the main loop is idle (keys and clicks go first), while the
    // person reads and types: the pages, their count and the scroller
    // follow as they arrive.
    static std::unique_ptr<VXOpenedDocument> openAtPath(const QString& path, pf::Ref<pf::Error>* outError);
    // An empty untitled document in the default styles and page setup.
    static std::unique_ptr<VXOpenedDocument> newUntitled();
    // A copy kept of unsaved changes, opened as the document it was (see
    // VXTarsinDocument::openKeptCopy); none, with the reason, when it does
    // not read.
    static std::unique_ptr<VXOpenedDocument> openKeptCopy(const VXKeptCopy& copy, pf::Ref<pf::Error>* outError);
    ~VXOpenedDocument() override;

    VXTarsinDocument* document() const { return document_.get(); }
    VXTarsinDocumentModel* model() const;
    // The file the document saves to; empty while untitled (an import).
    QString path() const;
    // The file it was opened from.
    QString openedPath() const { return openedPath_; }
    VXTarsinDocumentWindow* window() const { return window_.get(); }

    // Makes the window with its panes and shows it.
    void makeWindowAndShow();
    // Lays the text out again and shows the new pages.
    void reflow();
    // Whether pages of the text are still to come.
    bool layingOutTheRest() const { return layingOutTheRest_; }
    // The next few pages of the rest.
    void layOutMorePages();
    [[nodiscard]] bool revert(pf::Ref<pf::Error>* outError);
    // Pastes the text where the current pane's caret is, as Paste does
    // with plain text (an undoable step); false without a text editor.
    bool pasteText(const QString& text);

    // Sent when the person closed the window.
    std::function<void(VXOpenedDocument&)> didClose;
    std::function<bool(const QString& address, const QString& scheme)> confirmAddress;

    // ---- the window's owner ----
    VXTarsinDocumentModel* documentModelForWindow() override { return model(); }
    bool validateToolbarItemForWindow(const QString& identifier) override;
    void toggleTrackChangesForWindow() override;
    QString displayNameForWindow() override;
    // Unsaved changes are saved or given up first, or the window stays.
    bool windowShouldClose() override;
    void windowDidClose() override;
    bool confirmOpeningAddress(const QString& address, const QString& scheme) override;

    // The palettes' full-screen column follows the toolbar.
    void adjustToFullScreenToolbar(bool toolbarVisible) override;
    // The palettes' group with the padding either side of it.
    double paletteSpacerWidthForFullScreen() override;
    void undoForWindow() override;
    void redoForWindow() override;
    void setStyleSetForWindow(VXStyleSet* styleSet) override;
    // While a sheet is up the document's commands are off and its pane
    // leaves the shared palettes and managers; after it they come back.
    void palettesFollowFullScreen(bool fullScreen, bool toolbarVisible) override;
    // The column stands again at the top right of the screen the window now
    // covers.
    void fullScreenWindowDidChangeScreen() override;
    // Where the palettes' full-screen column stands: the window's content.
    pf::Rect paletteAreaOnScreen() const override;
    void windowWillBeginSheet() override;
    void windowDidEndSheet() override;

    // ---- the style sets ----
    // Joins the shared style-set store (once), which then lists the
    // document's own set and may give it another; documents opened while
    // the store is in use join it at once.
    void joinStyleSets();
    VXStyleSet* styleSet() const override;
    void setStyleSetMatchingMethod(VXStyleSet* styleSet, int32_t matchingMethod) override;

    // ---- what the document asks of its window ----
    pf::ui::Window* textEditorWindow() override;
    bool inFullScreenMode() override;
    // The current pane.
    VXForwardedEditor* currentEditor() override;
    void registerCurrentPaneWithManagers() override;
    void resignCurrentPaneFromManagers() override;
    void flushChanges() override;
    void selectDocumentStartInEveryPane() override;
    void parkSelectionAtTextStartInEveryPane() override;
    pf::Ref<pf::Array> selectionInEveryPane() override;
    pf::Ref<pf::Object> currentPaneSelection() override;
    void storeWindowStateInModel(VXTarsinDocumentModel& model) override;
    void loadFindActionInFindStrip(const VXFindAction* action, const QString& findActionID,
                                   const QString& findSetID) override;
    uint64_t primaryPaneViewCount() override;
    void closePanes() override;
    void fileDidChange() override;
    void textWasRenderedInEveryPane() override;
    void documentTextChangedInEveryPane() override;
    void resetMarkedTextInEveryPane() override;
    void spellingMarksChangedInEveryPane() override;
    void didLoadDocumentDictionaryInEveryPane() override;
    void snapshotEditingStateInEveryPane(VXPlatformUndoManager* undoManager) override;
    void setTriggersDisabledInEveryPane(bool disabled) override;
    void renderingWillBeginInEveryPane() override;
    void renderingDidFinishInEveryPane() override;
    void reactToModelChange(int32_t kind) override;
    VXElementLengthChangeNotificationClient* lengthChangeClientOfPanes() override;
    VXAtomicElementLengthChangeNotificationClient* atomicLengthChangeClientOfPanes() override;

private:
    VXOpenedDocument() = default;
    static std::unique_ptr<VXOpenedDocument> withDocument(pf::Ref<VXTarsinDocument> document, const QString& openedPath);
    void stopLayingOutTheRest();
    // Whether the current pane's caret lies after the pages laid out so far.
    bool caretBeyondThePages() const;

    pf::Ref<VXTarsinDocument> document_;
    std::unique_ptr<VXTarsinDocumentWindow> window_;
    QString openedPath_;
    bool layingOutTheRest_ = false;
    bool joinedStyleSets_ = false;
    // Sheets up above the window (an alert may come above a dialog).
    int sheetsUp_ = 0;
    uint64_t pagesWhenIdle_ = kPagesWhenIdle;
    std::unique_ptr<pf::ui::Timer> restTimer_;
};
