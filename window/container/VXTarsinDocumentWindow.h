#pragma once
// A document's window: the menu bar, the window container with the panes'
// split view, and the one or two panes the model's aspect count asks for.
// It owns the panes, keeps the current one and runs every operation that
// concerns all panes over them. The document that owns it tells it when the
// text was laid out again.

#include "window/aspect/VXDocumentAspectOwner.h"
#include "window/container/VXTarsinDocumentSplit.h"
#include "window/container/VXTarsinDocumentWindowOwner.h"
#include "window/controls/VXDocumentAuxHeaderDelegate.h"
#include "window/controls/VXParagraphUIOwner.h"
#include "window/controls/VXTrackChangesStripController.h"
#include "window/index/VXIndexPaneViewControllerOwner.h"
#include "window/index/VXQuickIndexPanelClient.h"
#include "window/outline/VXOutlinePaneViewControllerOwner.h"
#include "window/sheets/VXSpellingPanel.h"
#include "window/story/VXStoryPaneViewControllerOwner.h"
#include "window/styles/VXStyleWell.h"
#include "controls/zoom/VXDocumentZoomButtonDelegate.h"
#include "find-ui/strip/VXFindStripControllerOwner.h"

#include "find/document/VXFindAnswer.h"
#include "find/matching/VXMatchOptions.h"
#include "text/commands/VXCommand.h"

#include "pf/Array.h"
#include "pf/Geometry.h"
#include "pf/ui/Application.h"
#include "pf/ui/Menu.h"
#include "pf/ui/Window.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

enum class VXToolbarDisplayMode;
class VXAtomicElementLengthChangeNotificationClient;
class VXAtomicElementLengthChangeNotificationClientImp;
class VXAutotitleConfiguration;
class VXChangeAuthor;
class VXCharacterStyle;
class VXDocumentAspect;
class VXDocumentBottomBar;
class VXDocumentBottomBarButton;
class VXDocumentSearch;
class VXEditorController;
class VXElementLengthChangeNotificationClient;
class VXFindAction;
class VXFindStripController;
class VXIndexPaneViewController;
class VXLengthChangeClientArray;
class VXListAttributesUIClient;
class VXModalNumberGetterPanel;
class VXNavigationButton;
class VXNormalToolbar;
class VXNoteStreamContainer;
class VXOperationProgressNotifier;
class VXOutlinePaneViewController;
class VXParagraphAttributesUIClient;
class VXParagraphStyle;
class VXParagraphToolbarController;
class VXRegexGroup;
class VXSnippetExpander;
class VXSplitView;
class VXStoryPaneViewController;
class VXStyleEnvironment;
class VXStyleSet;
class VXStyleSetPopup;
class VXStyleWell;
class VXTrackChangesDisplayMode;
class VXTrackChangesStripController;
class VXZoomManager;
struct VXDocumentReplaceAllResult;
struct VXRegexWorkBudget;

namespace pf {
class Dictionary;
}

namespace pf::ui {
class MenuBar;
class Timer;
class View;
}

// The Edit menu's commands of the find strip.
enum class VXFindCommand { ShowFindPanel, FindNext, FindPrevious, UseSelectionForFind, ScrollToSelection };
class VXPlatformUndoManager;
class VXTarsinDocumentModel;

class VXTarsinDocumentWindow : public VXDocumentAspectOwner,
                               public VXTarsinDocumentSplitDelegate,
                               public VXDocumentZoomButtonDelegate,
                               public VXDocumentAuxHeaderDelegate,
                               public VXTrackChangesStripOwner,
                               public VXOutlinePaneViewControllerOwner,
                               public VXIndexPaneViewControllerOwner,
                               public VXStoryPaneViewControllerOwner,
                               public VXFindStripControllerOwner,
                               public VXStyleWellDelegate,
                               public VXParagraphUIOwner,
                               public VXQuickIndexPanelClient,
                               public VXSpellingPanelClient {
public:
    static constexpr double kMinimumPaneWidth = 80;

    VXTarsinDocumentWindow(VXTarsinDocumentWindowOwner* owner, const pf::Rect& contentRect);
    ~VXTarsinDocumentWindow() override;

    pf::ui::Window& window() { return *window_; }
    pf::ui::MenuBar* menuBar() const { return menuBar_; }
    VXTarsinDocumentSplit* documentSplit() const { return split_; }
    VXSplitView* aspectContainer() const { return aspectContainer_; }
    VXDocumentBottomBar* bottomBar() const { return bottomBar_; }
    // The document's toolbar, made with the window. While shown it stands
    // in the menu bar's row, at its trailing end; the window's view options
    // decide that.
    VXNormalToolbar* documentToolbar() const { return toolbar_.get() ? toolbar_.get() : shownToolbar_; }
    bool toolbarShown() const { return shownToolbar_ != nullptr; }
    void setToolbarShown(bool shown);
    static constexpr double kToolbarHeight = 38;
    // The toolbar's direction and alignment buttons over the current pane's
    // paragraph (VXTarsinDocumentWindowToolbar.cpp).
    VXParagraphToolbarController* paragraphToolbarController() const { return paragraphToolbarController_.get(); }
    // The track-changes item shows whether tracking is on.
    void adjustTrackChangesToolbarItem();
    // Every item on or off as its command is now.
    void validateToolbarItems();
    // The menus of the toolbar's pull-down items ("show", "export", "sort",
    // "break", "autotitle", "note"), made by whoever builds the menu bar; the items are
    // made again with them. An item whose menu is none is left out.
    using ToolbarMenuMaker = std::function<std::unique_ptr<pf::ui::Menu>(const QString& identifier)>;
    void setToolbarItemMenuMaker(ToolbarMenuMaker maker);
    // The commands of the items that act beyond the pane ("print", "save",
    // "toggle-palettes"): whoever builds the menu bar runs and validates
    // them as its menu items do.
    struct ToolbarCommandRunner {
        std::function<bool(VXCommand)> validate;
        std::function<void(VXCommand)> perform;
    };
    void setToolbarCommandRunner(ToolbarCommandRunner runner);
    // The items a toolbar can show, in the order its context menu lists
    // them, and those it shows unless the person chose others.
    static const QStringList& toolbarAllowedItemIdentifiers();
    static QStringList toolbarDefaultItemIdentifiers();
    // The person's choice from the settings (unknown and repeated names
    // dropped), else the default set.
    static QStringList toolbarItemIdentifiers();
    static QString toolbarItemsChangedNotification() { return QStringLiteral("VXToolbarItemsChangedNotification"); }
    // Stores the choice (the default set removes it); every window makes
    // its items again.
    void setToolbarItemIdentifiers(const QStringList& identifiers);
    // What the image items show, from the settings (pictures only unless
    // the person chose otherwise); storing it makes every window's items
    // again.
    static VXToolbarDisplayMode toolbarDisplayMode();
    void setToolbarDisplayMode(VXToolbarDisplayMode mode);
    bool trackingOn();

    // Panes to match the model's aspect count; rendered says whether the
    // text is laid out already.
    void configureAspects(bool rendered);
    std::vector<VXDocumentAspect*> allAspects() const;
    void scanAspects(const std::function<void(VXDocumentAspect&)>& block) const;
    VXDocumentAspect* currentAspect() const { return currentAspect_; }
    // After every flow of the document's text.
    void textWasRendered();
    // Whether the side pane shows the outline's tab.
    bool outlinePaneShown() const;
    // The panes' reaction to one kind of model change.
    void reactToModelChange(int32_t kind);
    // What the document passes on to every pane.
    void flushChangesInEveryPane();
    // Before the document is read again (Revert): every pane leaves the
    // part it edits for the start of the main text, scrolls there, and the
    // current pane takes the keyboard.
    void selectDocumentStartInEveryPane();
    // Before a find-set run: every pane selects the empty range at the start
    // of the main text; the focus stays where it is.
    void parkSelectionAtTextStartInEveryPane();
    // Each pane's current selection (VXDocumentTextRange), in pane order;
    // a pane without an editor answers the start of the main text.
    pf::Ref<pf::Array> selectionInEveryPane() const;
    // The current pane's selection; none when no pane has an editor.
    pf::Ref<VXDocumentTextRange> currentPaneSelection() const;
    void documentTextChangedInEveryPane();
    void didLoadDocumentDictionaryInEveryPane();
    void resetMarkedTextInEveryPane();
    void spellingMarksChangedInEveryPane();
    void snapshotEditingStateInEveryPane(VXPlatformUndoManager* undoManager);
    void setTriggersDisabledInEveryPane(bool disabled);
    void renderingWillBeginInEveryPane();
    void renderingDidFinishInEveryPane();
    // The primary pane's editor, or both panes' editors as one client.
    VXElementLengthChangeNotificationClient* lengthChangeClientOfPanes();
    // Every pane's editor's places, handed back to each once the change is whole.
    VXAtomicElementLengthChangeNotificationClient* atomicLengthChangeClientOfPanes();
    void syncViewOptions();
    void updateTitle();
    void show();
    // After menus were added to the menu bar.
    void menusDidChange() { layOutContent(); }

    // Two pane widths made to fit their total, neither below the minimum.
    static void limitSplitWithTotal(double total, double& widthA, double& widthB);

    // ---- split mode (VXTarsinDocumentWindowSplitMode.cpp) ----
    // One pane or two; the split view mode is 0 for one pane, 1 for two
    // stacked, 2 for two side by side. Both are the model's, saved with it.
    bool splitModeOn() const;
    void setSplitModeOn(bool on);
    int32_t splitViewMode() const;
    void setSplitViewMode(int32_t mode);
    void toggleSplitMode();
    // The keyboard goes to the other pane, which shows its selection.
    void switchToNextAspect();
    // F6 and Shift+F6: the keyboard goes round the page's panes and the
    // palettes shown, from the one that has it (a palette's window when
    // `from` is one). A page takes it at its selection, a palette at its
    // first field.
    void switchToPane(const pf::ui::Window* from, bool forward);
    // Escape in the toolbar or the bottom bar: the current page takes the
    // keyboard at its selection, as it was.
    void giveKeyboardBackToPage();
    // The document window that was main last (palettes hand F6 on to it).
    static VXTarsinDocumentWindow* lastMainWindow();
    void forgetAsLastMainWindow();

    // ---- side panes and window fitting (VXTarsinDocumentWindowSidePanes.cpp) ----
    // The header's tabs: "outline", "story", "index".
    VXDocumentAuxHeader* auxHeader() const { return auxHeader_; }
    // The pane of the "outline" tab.
    VXOutlinePaneViewController* outlinePane() const { return outlinePane_.get(); }
    // The pane of the "index" tab.
    VXIndexPaneViewController* indexPane() const { return indexPane_.get(); }
    // The pane of the "story" tab.
    VXStoryPaneViewController* storyPane() const { return storyPane_.get(); }
    // Hides the side pane when it shows that tab already, else shows the
    // side pane at that tab.
    void toggleSidePaneItem(const QString& name);
    void toggleSidePane();
    void toggleAnnotationsPane();
    // Widens the window to the pages' width at a fixed zoom; never narrower.
    void fitWindow();
    // The frame the window takes to show its pages whole: the content size
    // wanted plus the window's chrome, within the minimum and the available
    // size, centred across the available width and at its top.
    static pf::Rect standardFrame(const pf::Rect& defaultFrame, pf::Size contentWanted, pf::Size chrome,
                                  pf::Size minimumSize);
    // The window widened to the standard width; moved to the standard x when
    // it would pass the right edge of the visible frame.
    static pf::Rect fittedWindowFrame(const pf::Rect& window, const pf::Rect& visible, const pf::Rect& standard);
    pf::Rect windowWillUseStandardFrame(const pf::Rect& defaultFrame);

    // ---- the window's state kept with the document (VXTarsinDocumentWindowStoredState.cpp) ----
    // Writes into the model what a save keeps of the window: its frame, the
    // side pane's visibility, width and tab, the index the index pane shows,
    // each pane's share of the split and the pane that has the keyboard.
    void storeWindowState(VXTarsinDocumentModel& model) const;
    // Sets the window up as the model says it was saved. What is missing,
    // stale or out of reach (a tab that is not there, a frame off every
    // screen, a share or a width out of range) leaves that part as a new
    // window has it. A document read again into its open window (a revert,
    // or another program's change) keeps the window's frame where it is.
    void applyStoredWindowState(bool reloading = false);
    // After a document was read again: the stored state as above, and every
    // pane's own (selection, zoom) with it.
    void reapplyStoredWindowState();
    // The frame as the model keeps it: the content rectangle in screen
    // points, "x y width height".
    static QString frameString(const pf::Rect& frame);
    // The stored frame put within reach: none when it cannot be read, is
    // smaller than the minimum or shows less than a corner of it on any
    // screen; else it is made no larger than the screen showing most of it
    // and moved into that screen's visible frame.
    static std::optional<pf::Rect> restorableFrame(const QString& stored, const std::vector<pf::ui::Screen>& screens,
                                                   pf::Size minimum);
    // A pane's stored share of the split, or 0.5 (even) when it is not
    // strictly between 0 and 1.
    static double restorableShare(double stored);
    // The side pane's stored width, or the default when it is not a width
    // a window can have.
    static int64_t restorableSidePaneWidth(int64_t stored);

    // ---- the track-changes strip (VXTarsinDocumentWindowTrackChanges.cpp) ----
    VXTrackChangesStripController* trackChangesStrip() const { return trackChangesStrip_.get(); }
    // Shown while tracking is on or paused, its controls as the document is.
    void adjustTrackChangesStrip();
    int32_t trackChangesMode() override;
    void setTrackChangesMode(int32_t mode) override;
    void setTrackChangesDisplayMode(const VXTrackChangesDisplayMode* mode) override;
    const VXTrackChangesDisplayMode* trackChangesDisplayMode() override;
    pf::Array* changeAuthorsList(bool ensure) override;
    void setMarkupVisibleForAuthor(VXChangeAuthor* author) override;
    bool jupmToNextRevisionOfAuthor(VXChangeAuthor* author, bool forward) override;
    void setAnnotationsPaneVisible(bool visible) override;
    bool annotationsPaneVisible() override;

    // ---- the find strip (VXTarsinDocumentWindowFindStrip.cpp) ----
    VXFindStripController* findStrip() const { return findStrip_.get(); }
    // Find: the strip shows and its find field takes the keyboard, the
    // text there selected.
    void showFindPanel();
    void findNext();
    void findPrevious();
    void useSelectionForFind();
    // The find strip shown expanded with a stored action in it.
    void loadFindActionInFindStrip(const VXFindAction* action, const QString& findActionID, const QString& findSetID);
    void performFindCommand(VXFindCommand command);
    // Find Next and Find Previous need a search.
    bool validateFindCommand(VXFindCommand command) const;
    void splitWillShowFindStrip(VXTarsinDocumentSplit&) override;
    VXStyleSet* styleSet() override;
    VXFindAnswer findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationBackwards(
        const VXRegexGroup& regex, const pf::Dictionary* attributes, VXMatchOptions options, VXMatchLocation location,
        bool backwards, VXRegexWorkBudget budget) override;
    bool replaceWithRegexAttributes(const VXRegexGroup& regex, const pf::Dictionary* attributes) override;
    VXDocumentReplaceAllResult replaceAllRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributesProgressNotifier(
        const VXRegexGroup& findRegex, const pf::Dictionary* searchAttributes, VXMatchOptions options,
        VXMatchLocation location, const VXRegexGroup& replaceRegex, const pf::Dictionary* replaceAttributes,
        VXOperationProgressNotifier* progress) override;
    VXStyleEnvironment* styleEnvironment() override;
    void findStripDidClose(VXFindStripController&) override;
    void findStripWantsToPassFocus(VXFindStripController&) override;
    VXAutotitleConfiguration* autotitleConfigurationForFindStripController(VXFindStripController&) override;
    VXNoteStreamContainer* noteStreamContainerForFindStripController(VXFindStripController&) override;
    QString selectionAsStringForFindStripController(VXFindStripController&) override;

    // ---- full screen (VXTarsinDocumentWindowFullScreen.cpp) ----
    bool inFullScreenMode() const;
    void switchToFullScreen();
    // Escape: the current pane's own cancel first, else out of full screen.
    void cancel();
    // The palettes' column at the container's edge: wanted in full screen
    // while the palettes show there, as wide as the owner says.
    void adjustPaletteSpacer(bool fullScreen);
    // The palette manager takes or leaves its full-screen column for this
    // window, as the window is in full screen or not.
    void palettesFollowFullScreen();

    // ---- view options (VXTarsinDocumentWindowViewOptions.cpp) ----
    // The model's window view options of the normal window or of full screen.
    uint32_t windowViewOptionsForFullScreen(bool fullScreen) const;
    // The toolbar, the bottom bar and the rulers as the options of the
    // window's mode say; the container takes the mode's look.
    void adjustToWindowViewOptions();
    void adjustToWindowViewOptionsForFullScreen(bool fullScreen);
    // Every pane's margin ruler shown or hidden; two stacked panes show
    // only the upper pane's.
    void adjustToRulerVisibility(bool visible);
    // Side by side, only the current pane's ruler is focused; otherwise all.
    void adjustRulerFocus();

    // ---- the panes' owner ----
    void aspectDidBecameCurrent(VXDocumentAspect& aspect) override;
    bool documentAspectIsCurrent(const VXDocumentAspect& aspect) override { return &aspect == currentAspect_; }
    QString documentDisplayNameForDocumentAspect(VXDocumentAspect&) override;
    bool confirmOpeningAddressForDocumentAspect(VXDocumentAspect&, const QString& address,
                                                const QString& scheme) override;
    VXDocumentSearch* documentSearchForDocumentAspect(VXDocumentAspect&) override;
    // Story points kept out of the text, or index records: the marks strip
    // beside the pages shows them. Kept until the story points or indexes
    // change.
    bool sideMarksVisibleForDocumentAspect(VXDocumentAspect&) override;
    bool documentAspectWillSwitchToDocumentTextRange(VXDocumentAspect& aspect,
                                                     const VXDocumentTextRange* range) override;
    void documentAspectWillPerformAction(VXDocumentAspect& aspect) override;
    VXIndexPaneViewController* indexPaneControllerForDocumentAspect(VXDocumentAspect&, bool show) override;
    void undoForDocumentAspect(VXDocumentAspect&) override;
    void redoForDocumentAspect(VXDocumentAspect&) override;
    void cancelForDocumentAspect(VXDocumentAspect&) override { cancel(); }

    // ---- go to page (VXTarsinDocumentWindowGoToPage.cpp) ----
    // Asks for a page number in a panel, the current pane's last page
    // offered, and sends the current pane there; a cancel does nothing.
    // `willRun` gets the panel just before it runs (tests drive it).
    void gotoPage(const std::function<void(VXModalNumberGetterPanel&)>& willRun = {});
    // The page index of a number entered there: the first page for anything
    // below 2, else the number's page.
    static uint64_t pageIndexForEnteredPageNumber(double number);

    // ---- the bottom bar ----
    // The zoom button shows the current pane's configuration.
    void adjustZoomButton();
    // The page status shows the current pane's page indicator.
    void updatePageIndicator();
    // "doc_bottom_split_toggle_<vertical|horizontal>_<on|off>".
    void adjustToggleSplitButton();
    void updatePageIndicatorForDocumentAspect(VXDocumentAspect& aspect) override;
    // The menus' items follow the current pane's selection.
    void selectionDidChangeForDocumentAspect(VXDocumentAspect& aspect) override;
    void bottomBarButtonAction(VXDocumentBottomBarButton& button) override;
    // The page up, page down, first and last page buttons: enabled while the
    // window is the main window.
    void setBottomBarButtonEnabled(bool enabled);
    void windowDidChangeMainStatus(bool main);
    // The percentage a fitting zoom of the current pane came out at.
    double getActualZoomValueForZoomManager(VXZoomManager&) override;

    // ---- status (VXTarsinDocumentWindowStatus.cpp) ----
    // The controls in step with the current pane and the editing block.
    void adjustStatus();
    // Editing is off while blocked (a find over a set of documents runs);
    // blocks nest.
    void blockEditing();
    void unblockEditing();
    bool editingEnabled() const { return editingBlockNesting_ == 0; }
    bool editingEnabledForDocumentAspect(VXDocumentAspect&) override { return editingEnabled(); }
    void adjustStatusForDocumentAspect(VXDocumentAspect& aspect) override;
    void adjustStatisticsForDocumentAspect(VXDocumentAspect& aspect) override;
    // Back and forward are offered as the current pane's navigation history
    // allows.
    void adjustNavigationButton();
    // The back part of the button moves back, the forward part forward;
    // a press elsewhere does nothing.
    void navigationButtonAction(VXNavigationButton& button);
    void navigateBack();
    void navigateForward();
    // A history changed: the button follows only the current pane's.
    void navigationHistoryChanged(const pf::Object* history);

    // ---- the style well (VXTarsinDocumentWindowStyleWell.cpp) ----
    VXStyleWell* styleWell() const;
    // The well shows the styles at the current pane's selection.
    void updateCharacterStyleIndicator();
    void updateParagraphStyleIndicator();
    // The style a click on the well's line edits: the first selected one
    // (none with nothing selected, or without a pane).
    VXCharacterStyle* styleWellCharacterStyle() const;
    VXParagraphStyle* styleWellParagraphStyle() const;
    // Run the modal editor of that style, through the style managers the
    // editors report to.
    void styleWellEditCharacterStyle(VXStyleWell& well) override;
    void styleWellEditParagraphStyle(VXStyleWell& well) override;
    // The bottom bar's style-set pop-up shows the document's set, and takes
    // part in editing's state.
    VXStyleSetPopup* styleSetPopup() const;
    void updateStyleSetPopup();
    // A set picked in the pop-up goes to the document once the pop-up's
    // menu has closed (the document may ask how to match its styles); the
    // pop-up shows the document's set again meanwhile.
    void styleSetPopupAction();

    // ---- the window container's delegate ----
    uint64_t minDocViewWidthForDocumentSplit(VXTarsinDocumentSplit&) override;
    uint64_t minAuxViewWidthForDocumentSplit(VXTarsinDocumentSplit&) override;
    void splitDidChangeAuxVisibility(VXTarsinDocumentSplit&) override;

    // ---- the side-pane header's delegate ----
    void selectedItemChangedForDocumentAuxHeader(VXDocumentAuxHeader&) override;
    void selectedItemWillChangeForDocumentAuxHeader(VXDocumentAuxHeader&) override;

    // ---- VXOutlinePaneViewControllerOwner ----
    VXEditorController* editorControllerForOutlinePaneViewController(VXOutlinePaneViewController&) override;
    VXTarsinDocumentModel* documentModelForOutlinePaneViewController(VXOutlinePaneViewController&) override;
    void minWidthChangedForOutlinePaneViewController(VXOutlinePaneViewController&) override;

    // ---- VXIndexPaneViewControllerOwner ----
    VXTarsinDocumentModel* documentModelForIndexPaneViewController(VXIndexPaneViewController&) override;
    // At the current pane's caret, when its editor can take a mark.
    void insertIndexMarkForIndexRecords(const pf::Array* records) override;
    VXPlatformUndoManager* undoManagerForIndexPaneViewController(VXIndexPaneViewController&) override;
    void insertIndexForIndexPaneViewController(VXIndexPaneViewController& pane) override;
    // (VXTarsinDocumentWindowIndexRecords.cpp)
    void exportIndexRecordsForIndexPaneViewController(VXIndexPaneViewController& pane, VXIndex* index) override;
    void importIndexRecordsForIndexPaneViewController(VXIndexPaneViewController& pane, VXIndex* index) override;
    // Answers the save (true) or open panel of the index records in place
    // of the person, with the path chosen or an empty one (none: the
    // desktop's panels ask).
    using IndexRecordPanelRunner = std::function<QString(bool save, const QString& proposedName)>;
    static IndexRecordPanelRunner& indexRecordPanelRunner();
    void minWidthChangedForIndexPaneController(VXIndexPaneViewController&) override;
    // The selection as plain text, at most 32 characters, trimmed.
    QString suggestedRecordNameForIndexPaneController(VXIndexPaneViewController&) override;

    // ---- the quick index panel (VXTarsinDocumentWindowQuickIndex.cpp) ----
    // Shows the shared panel for this window's document.
    void showQuickIndexPanel();
    QString selectionStringForQuickIndexPanel() override;
    VXTarsinDocumentModel* documentModelForQuickIndexPanel() override;
    bool insertIndexMarkForQuickIndexPanel(const VXIndexMark* mark) override;
    void selectMainTextRangeForQuickIndexPanel(pf::Range range) override;
    VXFindAnswer findNextForQuickIndexPanel(const VXRegex& regex, VXMatchOptions options) override;
    VXIndex* currentIndexForQuickIndexPanel() override;
    void indexRecordsChangedForQuickIndexPanel() override;
    VXSnippetExpander* snippetExpanderForIndexPaneController(VXIndexPaneViewController&) override;
    void showQuickIndexPanelForIndexPaneController(VXIndexPaneViewController&, VXIndexRecord*) override { showQuickIndexPanel(); }
    // ---- the spelling panel (VXTarsinDocumentWindowSpelling.cpp): the current pane's words ----
    void showSpellingPanel();
    QString selectNextMisspelledWordForSpellingPanel() override;
    std::optional<QStringList> guessesForSpellingPanel() override;
    bool correctSpellingForSpellingPanel(const QString& correction) override;
    void ignoreSpellingForSpellingPanel(const QString& word) override;
    bool learnSpellingForSpellingPanel(const QString& word) override;
    // ---- VXStoryPaneViewControllerOwner ----
    VXTarsinDocumentModel* documentModelForStoryPaneViewController(VXStoryPaneViewController&) override;
    void minWidthChangedForStoryPaneViewController(VXStoryPaneViewController&) override;
    VXEditorController* editorControllerForStoryPaneViewController(VXStoryPaneViewController&) override;

    // ---- VXParagraphUIOwner: the current pane's ----
    VXParagraphAttributesUIClient* getParagraphAttributesEditor() override;
    VXListAttributesUIClient* getListAttributesEditor() override;
    double getViewZoomPercent() override;

private:
    void layOutContent();
    // The toolbar's items, in the order the person chose.
    void makeToolbarItems();
    void makeToolbarItem(const QString& identifier);
    // The row's context menu: each item to show or hide, and the defaults.
    std::unique_ptr<pf::ui::Menu> makeToolbarContextMenu();
    // The button at the row's end that offers the items it has no room
    // for, and that button's menu as it opens.
    void makeToolbarOverflowButton();
    void fillToolbarOverflowMenu(pf::ui::Menu& menu);
    // The side pane: the header over the area of the selected tab's pane.
    std::unique_ptr<pf::ui::View> makeSidePane();
    void adjustIndexPaneDirection();
    // The outline's rows, its saved display state once there are rows, and
    // the caret's rows selected.
    void reloadOutlinePane();
    // The saved display state, once the first rows of the document are read.
    void applyStoredOutlineStateOnce();
    // The pane the model says had the keyboard becomes the current one.
    void takeStoredCurrentAspect(const VXTarsinDocumentModel& model);
    // After the side pane or its tab changed: an outline that missed flows
    // while hidden catches up.
    void reloadOutlinePaneIfShownAndStale();
    // Work for the main loop's next turn, dropped when the window has gone.
    void performLaterWhileOpen(std::function<void()> work);
    void windowWillChangeFullScreen(bool entering);
    void windowDidChangeFullScreen(bool entered);
    void windowDidChangeScreen();
    // A palette window shown or hidden, or the tabs' mode or size changed:
    // in full screen the panes make room for the palettes' column, or take
    // it back.
    void paletteArrangementDidChange();
    std::unique_ptr<VXDocumentAspect> makeAspect(uint64_t index, bool rendered);
    void placeDivider();
    void adjustBottomBar();
    // The story pane follows the document's binding direction and, once the
    // document's text is laid out, shows the list the document was saved with.
    void adjustStoryPane();
    // The window's view options show the margin ruler above each pane.
    bool rulerWanted() const;

    VXTarsinDocumentWindowOwner* owner_;
    int32_t editingBlockNesting_ = 0;
    std::unique_ptr<pf::ui::Window> window_;
    // Goes before the window's views, which it points at.
    std::unique_ptr<VXOutlinePaneViewController> outlinePane_;
    std::unique_ptr<VXIndexPaneViewController> indexPane_;
    // Whether the outline shows the display state the document was read with.
    bool outlineStateApplied_ = false;
    // The document was read again: its stored panes, split, side pane and
    // selections come back once its new text has been laid out.
    bool storedStateToReapply_ = false;
    // While a long text flows in steps, the shown outline's reload waits
    // for this and takes every step meanwhile at once.
    std::unique_ptr<pf::ui::Timer> outlineReloadTimer_;
    // Goes before the window's views, which it points at.
    pf::Ref<VXStoryPaneViewController> storyPane_;
    // Whether the story pane shows the list the document was read with.
    bool storyStateApplied_ = false;
    pf::ui::MenuBar* menuBar_ = nullptr;
    VXTarsinDocumentSplit* split_ = nullptr;
    VXSplitView* aspectContainer_ = nullptr;
    VXDocumentBottomBar* bottomBar_ = nullptr;
    // Kept here while hidden, in the content view while shown.
    std::unique_ptr<VXNormalToolbar> toolbar_;
    VXNormalToolbar* shownToolbar_ = nullptr;
    VXDocumentAuxHeader* auxHeader_ = nullptr;
    // After the toolbar and the window, whose views hold its buttons.
    std::unique_ptr<VXParagraphToolbarController> paragraphToolbarController_;
    ToolbarMenuMaker toolbarMenuMaker_;
    ToolbarCommandRunner toolbarCommandRunner_;
    // What each picture item does when pressed, for the overflow's menu.
    std::vector<std::pair<QString, std::function<void()>>> toolbarItemActions_;
    // Paste follows the clipboard, which other programs change too.
    std::unique_ptr<pf::ui::Timer> clipboardWatchTimer_;
    int seenClipboardChangeCount_ = -1;
    std::unique_ptr<VXTrackChangesStripController> trackChangesStrip_;
    // After the window: it goes first, while the views it points at stand.
    std::unique_ptr<VXFindStripController> findStrip_;
    std::unique_ptr<VXDocumentAspect> primaryAspect_;
    std::unique_ptr<VXDocumentAspect> secondaryAspect_;
    VXDocumentAspect* currentAspect_ = nullptr;
    pf::Ref<VXDocumentSearch> documentSearch_;
    bool sideMarksVisible_ = false;
    bool sideMarksVisibleValid_ = false;
    pf::Ref<pf::MutableArray> paneEditors_;
    std::unique_ptr<VXLengthChangeClientArray> paneEditorsClient_;
    pf::Ref<VXAtomicElementLengthChangeNotificationClientImp> atomicClient_;
    // What each pane showed when the window began to enter or leave full
    // screen: shown again once the window has its new size.
    std::vector<VXDocumentAspectViewState> viewStatesAcrossFullScreen_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    uint64_t navigationObserver_ = 0;
    // Every window takes the person's new choice of toolbar items.
    uint64_t toolbarItemsObserver_ = 0;
    std::vector<uint64_t> paletteObservers_;
};
