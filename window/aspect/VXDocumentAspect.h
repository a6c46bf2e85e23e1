#pragma once
// One editing pane of a document window: its view tree (a root view holding
// the scroll view with the paged document view), its view options, its
// focus, and its answers to the document view and the page views. The
// document creates one or two of them, is their owner and keeps the current
// one (whose document view last took the keyboard).

#include "window/aspect/VXDocumentAspectOwner.h"
#include "window/aspect/VXHyperlinkOpening.h"
#include "window/controls/VXMarginRulerViewDelegate.h"
#include "window/controls/VXParagraphUIOwner.h"
#include "window/controls/VXTabWell.h"
#include "window/document/VXTarsinDocumentWindowSide.h"
#include "window/views/VXDocumentViewPageContainer.h"
#include "window/views/VXDocumentViewOwner.h"
#include "window/views/VXCommandTable.h"
#include "window/fields/VXEquationPanelClient.h"

#include "multipart-editing/controller/VXEditorControllerOwner.h"
#include "multipart-editing/controller/VXRenderingAccessor.h"

#include "foundation/undo/VXIdleBeatManager.h"
#include "structure-operations/statistics/VXTextStatistics.h"
#include "palettes/autotitles/VXAutotitlePaletteClient.h"
#include "palettes/crossrefs/VXCrossReferencePaletteClient.h"
#include "palettes/statistics/VXStatisticsPaletteClient.h"
#include "palettes/markers/VXMarkerNavigationUIClient.h"
#include "palettes/notes/VXNoteManagerClient.h"
#include "text/commands/VXCommand.h"

#include "pf/ui/Timer.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VXAutotitleEditPopover;
class VXBookmarkEditPopover;
class VXTableFormulaEditPopover;
class VXEditIndexMarkPopover;
class VXStoryPointEditPopover;
class VXGhostInlinePickerPopover;
class VXGraphicObject;
class VXGraphicObjectEditPopover;
class VXTableAttributesPopover;
class VXHooterTextEditorDialog;
class VXHyperlink;
class VXHyperlinkEditPanel;
class VXImageData;
class VXInsertTableSheet;
class VXAspectConfiguration;
class VXChangeAuthor;
class VXSortingDialogRunner;
class VXSortingEditor;
class VXTableFormula;
class VXAutotitleConfigurationSheet;
class VXAutotitleStreamReassignmentSheet;
class VXCrossReferenceDialog;
class VXInsertIndexDialog;
class VXIndex;
class VXIndexRecord;
class VXDeletedStreamsDialog;
class VXStreamChangeSession;
class VXStreamWindow;
class VXTextEditor;

class VXDocumentAspect;
class VXDocumentSearch;
class VXEditorController;
class VXMarginRulerView;
class VXPageEditorView;
class VXPageView;
class VXTextDocumentView;
class VXTarsinDocumentModel;

namespace pf::ui {
class ScrollView;
class Window;
}

// The pane is its editor controller's owner and rendering accessor, its
// document view's owner, and the focused editor the document forwards
// commands to while it is the current pane.
class VXDocumentAspect : public VXDocumentViewOwner,
                         public VXEditorControllerOwner,
                         public VXRenderingAccessor,
                         public VXForwardedEditor,
                         public VXIdleBeatManagerClient,
                         public VXMarginRulerViewDelegate,
                         public VXTabWellDelegate,
                         public VXParagraphUIOwner,
                         public VXStatisticsPaletteClient,
                         public VXMarkerNavigationUIClient,
                         public VXNoteManagerClient,
                         public VXAutotitlePaletteClient,
                         public VXCrossReferencePaletteClient,
                         public VXEquationPanelClient {
public:
    VXDocumentAspect(uint64_t aspectIndex, VXTarsinDocumentModel* documentModel, VXDocumentAspectOwner* owner);
    ~VXDocumentAspect() override;
    VXDocumentAspect(const VXDocumentAspect&) = delete;
    VXDocumentAspect& operator=(const VXDocumentAspect&) = delete;

    uint64_t aspectIndex() const { return aspectIndex_; }
    VXDocumentAspectOwner* owner() const { return owner_; }
    // The pane's views, made on the first call; the document puts them in
    // its split view and owns them from then on.
    std::unique_ptr<pf::ui::View> takeRootView();
    pf::ui::View* rootView() const { return rootView_; }
    VXTextDocumentView* documentView() const { return documentView_; }
    pf::ui::ScrollView* documentViewContainer() const { return scrollView_; }

    // Restores the pane when the document opens or the pane is added.
    void loadUIAndViewSettings();
    // After every flow.
    void textWasRendered();
    // Without `redraw` the view draws again only what the options changed
    // (after a flow, whose pages the view redraws itself).
    void syncDocumentViewToViewOptions(bool redraw = true);
    VXAspectConfiguration* aspectConfiguration() const;
    void setAspectConfiguration(pf::Ref<VXAspectConfiguration> configuration);
    // The zoom shown: the nominal one, or for the fitting zooms the scale
    // the pages came out at.
    double actualZoomPercent() const;
    void setNominalZoomValue(double value);
    void setSpreadMode(int32_t value);
    // "Page: <page style> <number> (<index> of <count>)" for the page in
    // sight, a "+" after the style when the page overrides it; empty
    // without pages.
    QString pageIndicatorString() const;

    // ---- go to page (VXDocumentAspectGoToPage.cpp) ----
    // The page index go to page offers: the page in sight before the first
    // go to page, then the one last chosen while the document still has it,
    // else the last page. The answer is kept as the one last chosen.
    uint64_t lastGotoPage();
    // The page (limited to the last one) is kept as the one last chosen and
    // scrolled to, the caret put in its first line of main text.
    void gotoPageIndex(uint64_t pageIndex);
    static constexpr uint64_t kNoGoToPage = 0x7FFFFFFFFFFFFFFF;
    // The document view moves a page, or to the document's first or last page.
    void scrollPageUp();
    void scrollPageDown();
    void scrollToBeginningOfDocument();
    void scrollToEndOfDocument();

    // ---- notes (VXDocumentAspectNotes.cpp) ----
    // The note manager's client while the pane is current: its notes go in
    // at the selection of the main text, each insertion one undo step.
    void insertNoteForStream(VXNoteStream* stream) override;
    // "Configure Notes...": the note-streams window over a change session
    // of the document's streams, opened once the menu has closed, on the
    // stream of the note at the caret. OK applies the session (one undo
    // step); Cancel changes nothing.
    void configureNotes() override;
    bool canConfigureNotes() override { return documentModel_ != nullptr; }
    void runNoteStreamsWindow();
    // Applies the session unless editing is blocked (a beep, no change).
    // Notes left in deleted streams go where the person says (the
    // deleted-streams dialog), or nothing is applied when they cancel.
    void applyStreamChangeSession(VXStreamChangeSession* session);
    // Where the two windows run: modally over the document's window unless
    // set; tests answer for the person. The stream window's answer is true
    // for OK; the dialog's is 1 for OK.
    using NoteStreamsWindowRunner = std::function<bool(VXStreamWindow&, pf::ui::Window* parent)>;
    static void setNoteStreamsWindowRunner(NoteStreamsWindowRunner runner);
    using DeletedStreamsDialogRunner = std::function<int(VXDeletedStreamsDialog&, pf::ui::Window* parent)>;
    static void setDeletedStreamsDialogRunner(DeletedStreamsDialogRunner runner);
    bool canInsertNotes() override;
    VXNoteStreamContainer* noteStreamContainerForNoteManager(VXNoteManager* manager) override;
    void insertTextAsNoteInStreamWithID(const QString& text, const QString& streamIdentification) override;

    // ---- counts (VXDocumentAspectStatistics.cpp) ----
    // The document's counts with the selection's and the lines of the laid
    // out pages. A count less than a second old with the same options is
    // answered again; the first request starts the refresh timer.
    void collectDocumentStatistics(VXDocumentStatistics* statistics, uint32_t options);
    // The same for the statistics palette, which the current pane serves:
    // it registers on becoming current and is told after every change.
    void collectDocumentStatisticsOptions(VXDocumentStatistics* statistics, uint64_t options) override
    {
        collectDocumentStatistics(statistics, uint32_t(options));
    }
    // ---- marked text (VXDocumentAspectMarkers.cpp) ----
    // The markers palette's Previous and Next, served by the current pane:
    // the marked stretch after (before) the selection in its text part,
    // else the first (last) one of the main text; a beep when there is none.
    void findMarkedTextOfTypeBackward(VXMarkerType* marker, bool backward) override;
    bool canFindMarkedTextOfTypeBackward(VXMarkerType* marker, bool backward) override;

    // ---- autotitles (VXDocumentAspectAutotitles.cpp) ----
    // The autotitle palette's client while the pane is current: the
    // document's streams, inserted at the selection or moving a selected
    // autotitle to another stream, paragraph levels, and the edit popover;
    // each change one undo step.
    const VXAutotitleConfiguration* autotitleConfiguration() override;
    bool canEditAutotitleConfiguration() override;
    bool canInsertStructureAutotitles() override;
    bool canInsertCaptionAutotitles() override;
    bool canBatchInsertAutotitles() override;
    void batchInsertAutotitlesForStream(const QString& streamIdentification) override;
    void insertAutotitleForStreamIdentification(const QString& streamIdentification) override;
    void applyAutotitleLevelManipulationType(int32_t type) override;
    void applyAutotitleLevelManipulationTypeStreamIdentification(int32_t type,
                                                                 const QString& streamIdentification) override;
    uint32_t autoindentStatus() override;
    QStringList selectedAutotitleStreams() override;
    void applyContinuationOverridesOnSetup() override;
    // Control+1 to Control+4 and body text: the paragraph at the caret
    // becomes a heading of the structure stream at that level of the tree
    // (its leading text the title), or, for level 0, a plain paragraph: a
    // heading in the set's default paragraph style, another paragraph in
    // its "Body Text" style (else the default). One undo step; false (and
    // nothing changed) without such a stream.
    bool canApplyHeadingLevel(int level);
    bool applyHeadingLevel(int level);
    // ---- the configuration sheet (VXDocumentAspectAutotitleConfiguration.cpp) ----
    // Opens the sheet once the menu or palette has closed, on the stream of
    // the selected autotitle (or the given stream and its main or mention
    // format); after OK its configuration is applied.
    void editAutotitleConfiguration() override;
    void configureFormattingForStreamWithIDMention(const QString& streamIdentification, bool mention) override;
    void runAutotitleConfigurationSheet(const QString& streamIdentification, const QString& formatKey);
    // The configuration becomes the document's in one undo step, its
    // autotitles following their streams; those of streams it lacks go
    // where the person says in the reassignment sheet (Cancel there changes
    // nothing). False when nothing changed.
    bool applyAutotitleConfiguration(VXAutotitleConfiguration* configuration);
    // Where the two sheets run: modally over the document's window unless
    // set; tests answer for the person (true, or 1, for OK).
    using AutotitleConfigurationSheetRunner = std::function<bool(VXAutotitleConfigurationSheet&, pf::ui::Window* parent)>;
    static void setAutotitleConfigurationSheetRunner(AutotitleConfigurationSheetRunner runner);
    using AutotitleReassignmentSheetRunner = std::function<int(VXAutotitleStreamReassignmentSheet&, pf::ui::Window* parent)>;
    static void setAutotitleReassignmentSheetRunner(AutotitleReassignmentSheetRunner runner);

    // ---- cross-references (VXDocumentAspectCrossReferences.cpp) ----
    // Insert ▸ Cross-Reference…: the dialog lists the main text's headings,
    // captions and bookmarks; the reference chosen goes in at the caret, a
    // heading without a target identifier getting the one proposed, all in
    // one undo step.
    bool validateInsertCrossReference();
    bool performInsertCrossReference();
    // A double click or Return on a reference opens the dialog on it; OK
    // puts the reference it makes in its place, in one undo step.
    bool editReferenceAtLocation(const VXDocumentTextRange* location);
    // The cross-reference palette's client: its inserts are the pane's
    // commands; finding selects the next or previous reference of the kind
    // from the selection, in the main text, its tables and its notes in
    // reading order, or beeps.
    bool canInsertCrossReferences() override { return validateInsertCrossReference(); }
    void insertBookmarkForCrossReferencePalette() override;
    void insertReferenceForCrossReferencePalette() override { performInsertCrossReference(); }
    void findNextReference(uint32_t kind) override { findReferenceKindBackward(kind, false); }
    void findPreviousReference(uint32_t kind) override { findReferenceKindBackward(kind, true); }
    bool findReferenceKindBackward(uint32_t kind, bool backward);
    using CrossReferenceDialogRunner = std::function<bool(VXCrossReferenceDialog&, pf::ui::Window* parent)>;
    static void setCrossReferenceDialogRunner(CrossReferenceDialogRunner runner);
    // ---- citations (VXDocumentAspectCitations.cpp) ----
    // The bibliography window over the person's reference library: the
    // reference chosen goes in at the caret as a citation, in one undo step;
    // a row of the document's citations selects its citation.
    bool validateShowBibliographyPalette();
    bool performShowBibliographyPalette();
    // The inspector for the citation at the caret (any when none is there).
    bool validateInspectCitation();
    bool performInspectCitation();
    // The edit panel for the citation at the caret, or at the location; the
    // edited citation replaces it in one undo step.
    bool validateEditCitation();
    bool performEditCitation();
    void editCitationAtLocation(const VXDocumentTextRange* location);
    // The citation style of the document, chosen among the system's CSL
    // styles, in one undo step; the citations are formatted again.
    bool validateEditBibliographyStyle();
    bool performEditBibliographyStyle();

    // ---- inserting an index (VXDocumentAspectIndexInsertion.cpp) ----
    // Insert ▸ Index…: the dialog asks which of the document's indexes; the
    // index generated goes in at the caret of the main text, one undo step.
    bool validateInsertIndex();
    bool performInsertIndex();
    // Where the dialog runs: modally over the window unless set; a test
    // answers the index chosen (none: cancelled).
    using InsertIndexDialogRunner = std::function<pf::Ref<VXIndex>(VXInsertIndexDialog&, pf::ui::Window* parent)>;
    static void setInsertIndexDialogRunner(InsertIndexDialogRunner runner);

    // ---- contents, text boxes, sections and tables made from the text
    // (VXDocumentAspectInsertions.cpp) ----
    // Insert ▸ Table of Contents: the contents of the document's headings,
    // put in at the caret of the main text over what is selected; an alert
    // says so when no heading goes into contents.
    bool validateInsertTableOfContents();
    bool performInsertTableOfContents();
    // Insert ▸ Text Box: a box of 200 × 120 points holding "Enter your text
    // here", selected to be typed over; in the main text it floats centred
    // on the page shown, elsewhere it goes in at the caret.
    bool validateInsertTextBox();
    bool performInsertTextBox();
    // Insert ▸ Section from Selection: the selected paragraphs of the main
    // text become a section of their own.
    bool validateMakeSectionFromSelection();
    bool performMakeSectionFromSelection();
    // Insert ▸ Convert Text to Table: the selected lines become a table's
    // rows, their tabs its cells, in the document's default table style.
    bool validateTextToTable();
    bool performTextToTable();
    pf::Ref<VXAutotitle> selectedAutoTitleForAutotitlePalette() override;
    pf::Ref<VXDocumentTextRange> selectedAutoTitleLocationForAutotitlePalette() override;
    void editSelectedAutotitleForAutotitlePalette() override;
    void jumpToXRefReferenceForAutotitlePalette(const QString& targetID) override;
    // The popover over the autotitle at the location (in the main text);
    // when it closes with a changed autotitle or marker, the autotitle is
    // replaced (a deleted one removed) in one undo step.
    void editAutotitleAtLocation(const VXDocumentTextRange* location);
    VXAutotitleEditPopover* autotitleEditPopover() const { return autotitleEditPopover_.get(); }
    // The popover over the bookmark at the location; when it closes (not
    // by Escape) with a changed bookmark, the bookmark is replaced, or
    // removed by Delete, in one undo step, and a target ID another target
    // uses is told in the uniqueness warning.
    void editBookmarkAtLocation(const VXDocumentTextRange* location);
    VXBookmarkEditPopover* bookmarkEditPopover() const { return bookmarkEditPopover_.get(); }
    // The popover over the table formula at the location; confirmed with
    // other code, the formula is replaced in one undo step and the table's
    // formulas are computed again.
    void editTableFormulaAtLocation(const VXDocumentTextRange* location);
    VXTableFormulaEditPopover* tableFormulaEditPopover() const { return tableFormulaEditPopover_.get(); }
    // The popover over the index mark at the location; closed but by
    // Escape, the mark it gives replaces the mark (none removes it) in one
    // undo step.
    void editIndexMarkAtLocation(const VXDocumentTextRange* location);
    VXEditIndexMarkPopover* indexMarkPopover() const { return indexMarkPopover_.get(); }
    // The popover over the story point at the location: each committed
    // field replaces the point in the text, one undo step each; Delete
    // removes it.
    void editStoryPointAtLocation(const VXDocumentTextRange* location);
    VXStoryPointEditPopover* storyPointEditPopover() const { return storyPointEditPopover_.get(); }
    // The text's Index commands (a mark for the selected word's record, the
    // index pane's selection or the first record, and opened; a new record
    // in the index pane, and marked): each only where a mark can go.
    bool validateIndexCommand(VXCommand command);
    bool performIndexCommand(VXCommand command);
    // A mark for the record before the selection, one undo step; opened in
    // its popover when asked. None where a mark cannot go.
    pf::Ref<VXDocumentTextRange> insertIndexMarkForIndexRecord(VXIndexRecord* record, bool openForEditing);
    // The selected words matched against record names are at most this long.
    static constexpr uint64_t kIndexMarkNameLimit = 1024;
    // A click on a page's indicator of hidden objects: the picker of the
    // objects there; the one picked is selected, an index mark or a story
    // point then opens its popover.
    void popupGhostInlineIndicatorForLocationAtPointForPageView(const VXDocumentTextRange* location, pf::Point point,
                                                                VXPageView& pageView) override;
    VXGhostInlinePickerPopover* ghostInlinePicker() const { return ghostInlinePicker_.get(); }

    // The lines of every laid-out page.
    uint64_t countLines() const;
    // The refresh timer's work: answers served from the last count make it
    // stale, and the owner is told so that the reader asks again; with no
    // reader since, nothing happens, so an idle document is not recounted.
    void statsTimerFired();
    static constexpr double kStatisticsLifetime = 1;
    static constexpr double kStatisticsTimerInterval = 0.5;
    // Seconds on a steady clock; tests put their own clock here.
    static double (*statisticsClock)();

    // What the pane shows: the selection, and the edge of the visible part
    // nearer to it when it is in sight (else the top middle).
    VXDocumentAspectViewState viewState() const;
    void setViewState(const VXDocumentAspectViewState& state);
    // Taken from the primary pane before a second one is added: a selection
    // where a second pane cannot start (a header or footer, inside a
    // comment) becomes the nearest place in the main text.
    VXDocumentAspectViewState validViewStateForSplit() const;
    // The window's cancel: out of a note back to its reference; false
    // elsewhere.
    bool escape();
    // Out of a comment being edited, to its anchor.
    void abortEditingAnnotation();
    // The model loaded a document anew (a revert): the editor takes its text.
    void didLoadDocumentDictionary();
    // The pointer's zones are rebuilt at the first idle beat 0.1 s after the
    // last request (scrolling, selection changes and flows ask).
    void softTriggerCursorUpdate();
    void idleBeat() override;
    // The same at a given time (seconds), for tests.
    void idleBeatAtTime(double now);
    void softTriggerCursorUpdateAtTime(double now) { lastCursorUpdateTriggerTime_ = now; }
    bool cursorUpdatePending() const { return lastCursorUpdateTriggerTime_ != 0; }

    void focus();
    // Only the current pane shows the object overlay.
    void becomeCurrentAspect();
    void resignCurrentAspect();
    bool documentIsFocused() const;

    // ---- editing ----
    VXEditorController* editorController() const { return editorController_.get(); }
    VXMultipartEditor* multipartEditor() const;
    // The sub-editor that has the selection now; none before the first.
    VXTextEditor* currentTextEditor() const;
    // After an editor change (bit 0 of the options: a full adjustment).
    void adjustStatusWithOptions(uint32_t options);
    bool editingEnabled() override;
    // The model replaced its text as a whole.
    void documentTextChanged();
    // What is being composed with an input method stays as typed and is
    // composed no longer (an undo begins).
    void resetMarkedText();
    // A check of the whole text changed its marks: the lines of the main
    // text take the new marks, and the pages are drawn again.
    void renderSpellingMarksAgain();
    // The spelling panel's cycle. The next misspelled word after the
    // selection, selected and given back; empty when none is left (the
    // next search then starts from the top).
    QString selectNextMisspelledWord();
    // The guesses for the selected misspelled word; nothing for another
    // selection.
    std::optional<QStringList> guessesForSelectedWord();
    // Puts the correction in place of the word the panel found, while it
    // is still the selection; false (a beep) once the selection moved.
    bool correctSpelling(const QString& correction);
    // The word passes in this document from now on (saved with it).
    void ignoreSpelling(const QString& word);
    // The user's dictionary takes the word, in the selection's language
    // when the word is the selection; false when it cannot be learned.
    bool learnSpelling(const QString& word);
    // Writes pending header, footer and comment copies into the model.
    void flushChanges();
    void disableTriggers();
    void enableTriggers();
    // The text range shown selected, put into sight.
    void scrollRangeToVisible(const VXDocumentTextRange* range);
    // The selection a document was opened (or read again) with, put into
    // sight once the pages under it are laid out; dropped when the person
    // moved the caret first or the flow ended without reaching it.
    void showRestoredSelectionOnceLaidOut();
    // Forgets the owner and the document view's owner; nothing is called
    // back afterwards.
    void close();
    // Answers for the editing engine that need the document view itself
    // (selection bounds in it); none before the views are made.
    VXPageEditorView* documentEditorView() const { return documentEditorView_.get(); }

    // Following a link: a single click opens it after a short wait, which a
    // second click cancels.
    void followHyperlink(const QString& address);
    void cancelFollowingHyperlink();
    bool doFollowHyperlink(const QString& address);
    VXHyperlinkOpener& hyperlinkOpener() { return hyperlinkOpener_; }
    static constexpr double kHyperlinkFollowDelay = 0.25;

    // Whether the pane's editor takes the command now; performs it when
    // asked. None without an editor. Copy, cut and paste use the general
    // pasteboard.
    bool validateEditCommand(VXCommand command);
    bool performEditCommand(VXCommand command);
    // What performAction does once the name is a command.
    bool performPaneCommand(VXCommand command);
    // The sorting side of the editor that has the selection (text or a
    // table's cells); none when there is none.
    VXSortingEditor* sortingEditor() const;
    // The advanced sort asks the dialog for its options; repeating needs
    // options stored by an advanced sort.
    bool validateSortCommand(VXSortCommand command) const;
    bool performSortCommand(VXSortCommand command, VXSortingDialogRunner* dialog);
    // A table command (VXTableCommands.h) for the cell being edited or the
    // cells selected; none outside a table.
    bool validateTableCommand(int32_t command);
    bool performTableCommand(int32_t command);
    // Insert Date…: asks in the insert date sheet, then inserts the inline
    // date over the selection of the text being edited.
    bool validateInsertDate();
    bool performInsertDate();
    // Insert Hyperlink…: a link over the selection (its text the selected
    // text), as the link edit panel gives it back.
    bool validateInsertHyperlink();
    bool performInsertHyperlink();
    // Insert ▸ Bookmark: a bookmark at the selection (its target ID made
    // from the selected text), then its popover.
    bool validateInsertBookmark();
    bool performInsertBookmark();
    // Insert ▸ Story Point: a story point at the selection, in one undo
    // step (the story pane's plus button does the same).
    bool validateInsertStoryPoint();
    bool performInsertStoryPoint();
    // The new point's inline location, or none.
    pf::Ref<VXDocumentTextRange> insertStoryPointAtSelection();
    // Add Comment: a comment over the selection (the word at the caret
    // when none) of the main text or a note, its words then typed in the
    // comments pane.
    bool validateAddComment();
    bool performAddComment();
    // Insert ▸ Picture… and the context menu's Insert Image…: a picture
    // file chosen in the file dialog, inserted at the caret; one that does
    // not read or decode within the bounds is refused in one line.
    bool validateInsertPicture();
    bool performInsertPicture();
    // Insert ▸ Equation…: the equation panel, for a new equation from the
    // selected text (or a sample) at the selection's font size; and the
    // panel's answers, put in at the selection or over the edited equation.
    bool validateInsertEquation();
    bool performInsertEquation();
    void editEquationAtLocation(const VXDocumentTextRange* location);
    void insertEquationForEquationPanel(VXInlineImage* equation) override;
    void setEquationForEquationPanel(VXInlineImage* equation) override;
    bool insertPictureFromFile(const QString& path);
    // The extensions the dialog offers (GIF and WebP go in as PNG).
    static const QStringList& pictureFileExtensions();
    // Paste when the clipboard holds another program's picture alone (PNG,
    // JPEG or TIFF): read and refused as a picture file is.
    static bool clipboardHoldsOnlyAPicture();
    bool pastePictureFromClipboard();
    // Insert Table…: asks in the insert-table sheet, which opens on the
    // document's default table options; the choice becomes the new defaults
    // and the table is inserted at the selection of the text being edited,
    // the caret put where the table starts. `didShow` runs once the sheet is
    // up (tests).
    bool validateInsertTable();
    bool performInsertTable(std::function<void(VXInsertTableSheet&)> didShow = {});
    // Header… and Footer…: the header (footer) of the page at the caret in
    // the header and footer dialog; saved, it is written back as the page
    // range's own for that kind of page, as an edit on the page would be.
    // `didShow` runs once the dialog is up (tests).
    bool validateEditHooter(bool isHeader);
    bool performEditHooter(bool isHeader, std::function<void(VXHooterTextEditorDialog&)> didShow = {});
    // A character of the Insert menu at the selection: a special character
    // or space, one typed as its key would (Return, Tab), a break, or a
    // variable's placeholder. Refused where the text cannot take it.
    bool validateInsertCharacter(VXInsertCharacterKind kind, char16_t character);
    bool performInsertCharacter(VXInsertCharacterKind kind, char16_t character);
    // A formula of the Table menu at the selection: only in the text of a
    // table's cell.
    bool validateInsertTableFormula();
    bool performInsertTableFormula(const VXTableFormula* formula);

    // ---- the focused editor the document forwards to ----
    bool respondsToAction(const QString& action) const override;
    bool performAction(const QString& action) override;
    // "createSnippetFromSelection:" hands the selected text, flattened to
    // plain characters and trimmed, to the handler the application sets;
    // without a handler or a selection there is nothing to do.
    using SnippetFromTextHandler = std::function<void(const QString& text)>;
    static void setSnippetFromTextHandler(SnippetFromTextHandler handler);
    bool canCreateSnippetFromSelection() const;
    bool createSnippetFromSelection();
    // The text as plain characters: paragraph and line breaks become line
    // feeds, object and working characters go.
    static QString flattenedSnippetText(const QString& text);
    void setIsFocused(bool focused) override;

    // ---- the editor controller's owner ----
    void beNotifiedOfChangeOfTypeObjectEditorController(int32_t type, pf::Object* object,
                                                        VXEditorController* controller) override;
    void makeFirstResponderForEditorController(VXEditorController*) override;
    QString identifierForEditorController(VXEditorController*) override;
    bool editorControllerWillSwitchToDocumentTextRange(VXEditorController*, const VXDocumentTextRange* range) override;
    bool shouldFocusEditorAfterSwitchForEditorController(VXEditorController*) override;
    bool editingEnabledForEditorController(VXEditorController*) override { return editingEnabled(); }
    // The checker of the document the pane shows (its model's owner).
    VXSpellChecker* spellCheckerForEditorController(VXEditorController*) override;
    // The application's palettes.
    VXEditUIProvider* editUIProviderForEditorController(VXEditorController*) override;
    VXSnippetExpander* snippetExpanderForEditorController(VXEditorController*) override;
    // Asks in the add rows or columns dialog.
    VXTableRowColumnAdditionDetails promptForRowColumnAdditionDetailsForEditorController(VXEditorController*) override;
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocationForEditorController(
        const VXDocumentTextRange* location, VXEditorController*) override;
    VXRenderedPageContainer* renderedPageContainerForEditorController(VXEditorController*) override;
    // The overlay's edit button, a double click or Return on a selected
    // picture, equation or text box opens its edit popover.
    void editObjectAtLocationForEditorController(const VXDocumentTextRange* location, VXEditorController*) override;
    void editEquationAtLocationForEditorController(const VXDocumentTextRange* location, VXEditorController*) override
    {
        editEquationAtLocation(location);
    }
    // A new link goes through the link edit panel before it goes in.
    pf::Ref<pf::Object> editInlineObjectSurroundingAttributesForEditorController(pf::Object* object,
                                                                                const pf::Dictionary* surrounding,
                                                                                VXEditorController*) override;

    // ---- links (VXDocumentAspectHyperlinks.cpp) ----
    // Runs a fresh link edit panel over the link, given the attributes of
    // its place; the edited link, none after Cancel. The display text's
    // changes are tracked as the document's, with the author of the
    // insertion the link stands in counted out.
    pf::Ref<VXHyperlink> editHyperlinkSurroundingAttributes(const VXHyperlink* link, const pf::Dictionary* surrounding);
    // Edits the link at the location and puts the result in its place.
    void editHyperlinkAtLocation(const VXDocumentTextRange* location);
    // The cross-reference dialog, for a new reference at the caret or for
    // the reference at `edited`.
    bool runCrossReferenceDialog(const VXDocumentTextRange* edited);
    // Called once a link edit panel is up, inside its modal run (tests).
    std::function<void(VXHyperlinkEditPanel&)> hyperlinkPanelDidShow;

    // "Edit Table Attributes" of a cell's menu: the table's popover beside the caret.
    void editTableAttributesForEditorController(VXEditorController*) override;
    VXTableAttributesPopover* tableAttributesPopover() const { return tableAttributesPopover_.get(); }
    // The style's editor in create mode, with nobody to tell: the text's
    // editor adds the style itself when it is created.
    bool editNewStyleForEditorController(VXStyle* style, VXEditorController*) override;

    // ---- the object edit popover (VXDocumentAspectObjectPopovers.cpp) ----
    // Opens the popover of the picture, equation or text box at the
    // location, placed in its line or floating on its page; every change
    // made in it is written back as one change of the document.
    void editInlineElementInLocation(const VXDocumentTextRange* location);
    void editFloatingElementInLocation(const VXDocumentTextRange* location);
    VXGraphicObjectEditPopover* objectEditPopover() const { return objectEditPopover_.get(); }
    // The popover follows its object after scrolling and status changes.
    void adjustObjectEditPopover();

    // ---- the rendering accessor: the pane's pages ----
    VXTextShowingPage* renderedPageAtDocumentLocation(const VXDocumentTextRange* location) override;
    pf::Range textRangeOfPageAtIndex(uint64_t index) override;
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocation(
        const VXDocumentTextRange* location) override;

    // ---- the document view's and the page views' owner ----
    VXTarsinDocumentModel* documentModel() override { return documentModel_; }
    const pf::Array* plannedPagesForTextDocumentView(VXTextDocumentView& view) override;
    uint64_t plannedPagesFlowForTextDocumentView(VXTextDocumentView& view) override;
    std::optional<VXPagesChange> plannedPagesChangeForTextDocumentView(VXTextDocumentView& view, uint64_t since) override;
    bool documentBindingRTL() override;
    VXFColor screenBackgroundColor() override;
    bool pageViewShouldDrawFocused(VXPageView&) override { return documentIsFocused(); }
    pf::Ref<VXDocumentTextRange> currentDocumentTextRangeForPageView(VXPageView&) override;
    // The bubbles: a change's bubble selects the change (scrolled into
    // sight) and takes the keyboard; accept and reject first write back
    // what the editor holds.
    void selectAnnotationLocation(const VXAnnotationLocation* location) override;
    void acceptAnnotationLocation(const VXAnnotationLocation* location) override;
    void rejectAnnotationLocation(const VXAnnotationLocation* location) override;
    // The comment being edited, as it stands now.
    pf::Ref<pf::AttributedString> getOverridingAnnotation(uint64_t* annotationID) override;
    // Made once both the editor and the model exist; none before (logged).
    VXRenderingDelegate* renderingDelegate() override;
    VXEditorController* editorControllerForDocumentView(VXTextDocumentView&) override { return editorController(); }
    VXMultipartEditor* multipartEditorForDocumentView(VXTextDocumentView&) override { return multipartEditor(); }
    void textViewBecameFirstResponder(VXTextDocumentView&) override;
    void textViewResignedFirstResponder(VXTextDocumentView&) override;
    bool canUndoForDocumentView(VXTextDocumentView&) override;
    bool canRedoForDocumentView(VXTextDocumentView&) override;
    void undoForDocumentView(VXTextDocumentView&) override;
    void redoForDocumentView(VXTextDocumentView&) override;
    void cancelOperationForDocumentView(VXTextDocumentView&) override;
    bool validateChainedCommandForDocumentView(VXCommand command, VXTextDocumentView&) override;
    bool performChainedCommandForDocumentView(VXCommand command, VXTextDocumentView&) override;
    bool editingEnabledForDocumentView(VXTextDocumentView&) override { return editingEnabled(); }
    // The modifier bits of an inline click: Option (the Alt key) is tested
    // before Command (the Control key).
    static constexpr uint64_t kInlineClickOptionModifier = 0x80000;
    static constexpr uint64_t kInlineClickCommandModifier = 0x100000;
    // Mostly double clicks: into a note, along a reference or a bookmark; a
    // single click follows a link.
    bool handleInlineClickClickCountModifiers(const VXDocumentTextRange* location, uint64_t clickCount,
                                              uint64_t modifiers) override;
    // A selected autotitle's items (edit, stream, formatting, jump), while
    // the pane is the autotitle palette's client.
    bool addSelectedObjectItemsToContextMenuForDocumentView(pf::ui::Menu& menu, VXTextDocumentView&) override;
    // The function key's number chooses the character style variation.
    void functionKeyForDocumentView(uint32_t number, VXTextDocumentView&) override;
    double actualZoomPercentForDocumentView(VXTextDocumentView&) override { return actualZoomPercent(); }
    // A notch of the wheel (30 points) steps one zoom preset, the place
    // under the pointer kept under it.
    static constexpr double kWheelZoomNotch = 30;
    bool documentViewZoomByWheelAtPoint(VXTextDocumentView& view, double deltaY, pf::Point point) override;
    bool documentViewShouldDisplayEditingOverlays(VXTextDocumentView&) override;
    VXMarginRulerView* marginRulerForDocumentView(VXTextDocumentView&) override;
    // The header or footer edited in place: the overlay shows on the
    // current pane while it may edit; its height goes to the model, accept
    // and reject to the editor controller.
    bool pageShouldDisplayHooterEditingUI(VXPageView&) override;
    void setHooterOverrideHeightAutoHeight(double height, bool autoHeight) override;
    void acceptHooter() override;
    void rejectHooter() override;
    // The strip's insert commands go where the Insert menu's do.
    void performHooterInsertAction(const QString& action, const QString& argument) override;

    // ---- the margin ruler above the pages ----
    static constexpr double kRulerHeight = 32;
    static constexpr double kTabWellInset = 4;
    bool rulerVisible() const;
    void setRulerVisible(bool visible);
    VXMarginRulerView* marginRuler() const { return marginRuler_; }
    // Re-reads the paragraph at the caret, and follows whether editing is on.
    void adjustMarginRuler();
    VXParagraphUIOwner* paragraphUIOwnerForMarginRuler(VXMarginRulerView&) override { return this; }
    void marginRulerWantsFocus(VXMarginRulerView&) override { focus(); }
    // The tab well at the ruler's left end picks the type a click makes.
    VXTabWell* tabWell() const { return tabWell_; }
    int32_t defaultTabTypeForMarginRuler(VXMarginRulerView&) override;
    void setDefaultTabForMarginRuler(int32_t typeValue, VXMarginRulerView&) override;
    void populateRulerWithTabOfType(int32_t typeValue) override;
    VXParagraphAttributesUIClient* getParagraphAttributesEditor() override;
    VXListAttributesUIClient* getListAttributesEditor() override;
    double getViewZoomPercent() override { return actualZoomPercent(); }
    // The guide is drawn over the scroll view, in the pane's root view.
    pf::ui::View* getRulerOverlayTargetAndRect(pf::Rect* rect) override;

private:
    // Inserts the picture at the caret; without one, or where none can go,
    // shows the refusal's line.
    bool insertPicture(const pf::Ref<VXImageData>& picture, const QString& refusal);
    void buildViews();
    // The root view leaves the ruler's height above the pages, or none.
    void setRootViewRuler(pf::ui::View* ruler);
    void documentViewScrolled();
    void makeEditorController();
    // The current editor copies, cuts or pastes through the pasteboard.
    bool performPasteboardCommand(VXCommand command);
    void showObjectEditPopover(const pf::Ref<VXGraphicObject>& object, const VXDocumentTextRange* location, bool floating);
    void applyInlineObjectEdit(VXGraphicObjectEditPopover& popover);
    void applyFloatingObjectEdit(VXGraphicObjectEditPopover& popover);
    // The object's new location after moving between its line and its page; none when it could not move.
    pf::Ref<VXDocumentTextRange> convertGraphicElementFloating(const VXDocumentTextRange* location, bool floating);
    // Closes the popover; it is freed after the current event, since its
    // own controls and blocks may be running.
    void retireObjectEditPopover();
    void retireTableAttributesPopover();
    void applyAutotitleEdit(VXAutotitleEditPopover& popover, const VXDocumentTextRange* location,
                            const VXAutotitle* old, const VXMarkerType* oldMarker);
    // One undo step; false (a beep) when another autotitle stands there now.
    bool replaceEditedAutotitle(const VXDocumentTextRange* location, const VXAutotitle* old, VXAutotitle* edited,
                                VXMarkerType* marker);

    // Next Misspelling, and the selection where the last search found
    // nothing (the next one starts from the top).
    bool nextMisspelling();
    pf::Ref<VXDocumentTextRange> lastFailedSpellingScanRange_;
    // The word the last search found: the only selection a correction
    // from the spelling panel replaces.
    pf::Ref<VXDocumentTextRange> lastMisspelledWordRange_;
    // The question before Delete All Comments, in the selection's wording
    // when there is one; true when the person chose to delete.
    bool confirmDeletingComments();

public:
    // Selects the tracked change after (or before) the selection, in the
    // order the bubbles stand on the pages and round the document's end,
    // of the author given or of anyone; an exactly selected change is
    // passed over. False, with the selection kept, when there is no other.
    bool jupmToNextRevisionOfAuthor(VXChangeAuthor* author, bool forward);

private:

    uint64_t aspectIndex_;
    VXTarsinDocumentModel* documentModel_;
    VXDocumentAspectOwner* owner_;
    std::unique_ptr<pf::ui::View> ownedRootView_;
    pf::ui::View* rootView_ = nullptr;
    pf::ui::ScrollView* scrollView_ = nullptr;
    VXTextDocumentView* documentView_ = nullptr;
    // Made with the views; in the root view only while shown.
    VXMarginRulerView* marginRuler_ = nullptr;
    std::unique_ptr<VXMarginRulerView> keptMarginRuler_;
    // A subview of the ruler.
    VXTabWell* tabWell_ = nullptr;
    std::unique_ptr<VXDocumentViewPageContainer> pageContainer_;
    pf::Ref<VXEditorController> editorController_;
    std::shared_ptr<VXRenderingDelegate> renderingDelegate_;
    VXHyperlinkOpener hyperlinkOpener_;
    std::unique_ptr<pf::ui::Timer> followTimer_;
    // The document view as the editing engine sees it.
    pf::Ref<VXPageEditorView> documentEditorView_;
    double lastCursorUpdateTriggerTime_ = 0;
    // The wheel's turn with Control not yet a whole notch.
    double wheelZoomDelta_ = 0;
    VXDocumentStatistics statisticsCache_;
    // When the cache was counted; 0 makes the next request count.
    double statisticsTimestamp_ = 0;
    uint32_t statisticsOptions_ = 0;
    uint64_t statisticsCacheHits_ = 0;
    std::unique_ptr<pf::ui::Timer> statisticsTimer_;
    // The selection loadUIAndViewSettings put back, until it is in sight.
    pf::Ref<VXDocumentTextRange> restoredSelectionToShow_;
    // The page index last chosen with go to page; kNoGoToPage before any.
    uint64_t lastGoToPage_ = kNoGoToPage;
    // Work put off until after the current event asks whether the pane
    // still exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<VXGraphicObjectEditPopover> objectEditPopover_;
    // The equation the equation panel edits, and where it stood.
    pf::Ref<VXDocumentTextRange> editedEquationLocation_;
    pf::Ref<pf::Object> editedEquation_;
    std::vector<std::unique_ptr<VXGraphicObjectEditPopover>> retiredObjectEditPopovers_;
    std::unique_ptr<VXTableAttributesPopover> tableAttributesPopover_;
    std::vector<std::unique_ptr<VXTableAttributesPopover>> retiredTableAttributesPopovers_;
    pf::Ref<VXAutotitleEditPopover> autotitleEditPopover_;
    pf::Ref<VXBookmarkEditPopover> bookmarkEditPopover_;
    pf::Ref<VXTableFormulaEditPopover> tableFormulaEditPopover_;
    pf::Ref<VXEditIndexMarkPopover> indexMarkPopover_;
    pf::Ref<VXStoryPointEditPopover> storyPointEditPopover_;
    pf::Ref<VXGhostInlinePickerPopover> ghostInlinePicker_;
    // Where an inline popover points: the selection's paragraph, else a
    // spot in the visible part.
    pf::Rect inlinePopoverAnchor();
};
