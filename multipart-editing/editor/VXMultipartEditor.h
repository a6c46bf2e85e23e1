#pragma once
// The document-level editor of a pane. It owns one text editor for each kind
// of text part (main text, headers and footers, notes, table cells) and two
// table editors (cells selected as cells, a table selected as an object),
// keeps one of them current, binds it to the part being edited (through the
// model's header/footer copy, the note's text, a cell or table adapter) and
// answers as their owner what they ask about the document around them.

#include "multipart-editing/adapters/VXAutotitleInlineEditorAdapterDelegate.h"
#include "multipart-editing/editor/VXMultipartEditorOwner.h"
#include "multipart-editing/tablecell/VXTableCellEditorOwner.h"
#include "object-editing/editors/VXFloatingElementEditorOwner.h"
#include "object-editing/editors/VXInlineElementEditorOwner.h"
#include "table-editing/editor/VXTableEditorImpOwner.h"
#include "table-editing/editor/VXTableEditorMaking.h"
#include "text-editing/attributes/VXAttributesEditorOwner.h"
#include "text-editing/navigation/VXNavigationHistory.h"
#include "text-editing/typing/VXTextEditorOwner.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "structures/shared/VXContextualActionItem.h"
#include "text/commands/VXCommand.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

// Beyond the granularities of a movement inside one text: to the start
// (left, up) or the end (right, down) of the current table cell's text,
// never out of the cell; Control+Home and Control+End in a cell.
enum : int32_t { VXMoveByTableCell = 5 };
// The outline level command of a paragraph break typed at a heading.
enum : int32_t { kAutotitleLevelForParagraphBreak = 9 };

class VXArrowMovementsHelper;
class VXAttributesEditor;
class VXAutotitleInlineEditorAdapter;
class VXCellSpec;
class VXCitationEditorAdapter;
class VXDocumentInlineElementModel;
class VXEditableTable;
class VXEditingState;
class VXFloatingElementEditor;
class VXHyperlinkEditorAdapter;
class VXInlineElementEditor;
class VXNewTableCellEditorAdapter;
class VXObjectEditor;
class VXRenderedInlineEditorAdapter;
class VXTableCellEditor;
class VXTableEditor;
class VXTableEditorPresentation;
class VXTextBoxEditorAdapter;
class VXTextEditor;
class VXStyle;
class VXEditUIProvider;
class VXNewTableRowGroupRendering;
class VXPasteboard;
class VXAnnotation;
class VXNote;
class VXReference;
class VXXRefMap;
struct VXDocumentStatistics;
class VXPlatformUndoManager;
class VXTarsinDocumentModel;
namespace pf {
class GraphicsContext;
}

class VXMultipartEditor : public pf::Object,
                          public VXTextEditorOwner,
                          public VXTrackChangesInfoProvider,
                          public VXNavigationHistoryOwner,
                          public VXElementLengthChangeNotificationClient,
                          public VXContextualActionTarget,
                          public VXTableEditorImpOwner,
                          public VXTableCellEditorOwner,
                          public VXAttributesEditorOwner,
                          public VXAutotitleInlineEditorAdapterDelegate,
                          public VXInlineElementEditorOwner,
                          public VXFloatingElementEditorOwner {
public:
    VXMultipartEditor(VXMultipartEditorOwner* owner, VXTarsinDocumentModel* documentEditor,
                      uint64_t configurationMask);
    ~VXMultipartEditor() override;
    static pf::Ref<VXMultipartEditor> initWithOwnerDocumentEditorConfigurationMask(VXMultipartEditorOwner* owner,
                                                                                   VXTarsinDocumentModel* documentEditor,
                                                                                   uint64_t configurationMask);

    void setOwner(VXMultipartEditorOwner* owner) { owner_ = owner; }
    uint64_t configurationMask() const { return configurationMask_; }
    void setConfigurationMask(uint64_t mask) { configurationMask_ = mask; }
    VXTarsinDocumentModel* documentEditor() const { return documentEditor_; }

    // ---- lifecycle ----
    // The owner replaced the whole text: back to the start of the main text.
    void reset();
    void stop() { stopCurrentEditor(false); }
    void disableTriggers();
    void enableTriggers();
    // Writes a pending header/footer or comment copy back into the model.
    void flushPendingChanges();

    // ---- the sub-editors ----
    VXTextEditor* currentEditor() const { return currentEditor_; }
    VXTextEditor* mainFlowEditor() const { return mainFlowEditor_.get(); }
    VXTextEditor* hooterEditor() const { return hooterEditor_.get(); }
    VXTextEditor* noteEditor() const { return noteEditor_.get(); }
    VXTableCellEditor* cellEditor() const { return tableCellEditor_.get(); }
    // Cells selected as cells; the table selected as one object.
    VXTableEditor* tableEditor() const { return tableEditor_.editor; }
    VXTableEditor* tableObjectEditor() const { return tableObjectEditor_.editor; }
    // While one of the table editors is current no text editor is:
    // currentEditor() is none and this answers it.
    VXTableEditor* currentTableEditor() const { return currentTableEditor_; }
    // An image or text box selected as an object, placed in its line or
    // wrapped; while one is current no text editor is.
    VXInlineElementEditor* inlineEditor() const { return inlineEditor_.get(); }
    VXInlineElementEditor* wrappableInlineEditor() const { return wrappableInlineEditor_.get(); }
    VXInlineElementEditor* currentInlineEditor() const { return currentInlineEditor_; }
    // A floating element selected on its page.
    VXFloatingElementEditor* floatingElementEditor() const { return floatingElementEditor_.get(); }
    bool isEditingFloatingElement() const { return floatingElementCurrent_; }
    // The editor of the object selected as a whole (a picture, equation or
    // text box, in the text or floating, or a table selected as an object);
    // none while text or cells are selected.
    VXObjectEditor* currentObjectEditor() const;
    bool hasCurrentEditor() const
    {
        return currentEditor_ || currentTableEditor_ || currentInlineEditor_ || floatingElementCurrent_;
    }
    VXNewTableCellEditorAdapter* tableCellEditorAdapter() const { return tableCellEditorAdapter_.get(); }
    VXTextEditor* textBoxEditor() const { return textBoxEditor_.get(); }
    VXTextBoxEditorAdapter* textBoxAdapter() const { return textBoxAdapter_.get(); }
    // Edits a comment's text in the model's copy of it.
    VXTextEditor* annotationEditor() const { return annotationEditor_.get(); }
    // The title of a numbered heading or caption.
    VXTextEditor* autotitleEditor() const { return autotitleEditor_.get(); }
    VXAutotitleInlineEditorAdapter* autotitleAdapter() const { return autotitleAdapter_.get(); }
    // The shown texts of citations and hyperlinks.
    VXTextEditor* citationEditor() const { return citationEditor_.get(); }
    VXCitationEditorAdapter* citationAdapter() const { return citationAdapter_.get(); }
    VXTextEditor* hyperlinkEditor() const { return hyperlinkEditor_.get(); }
    VXHyperlinkEditorAdapter* hyperlinkAdapter() const { return hyperlinkAdapter_.get(); }
    bool isEditingMainFlow() const { return currentEditor_ && currentEditor_ == mainFlowEditor_.get(); }
    bool isEditingTableCell() const;
    VXNote* currentNoteObject() const { return currentNoteObject_.get(); }
    void setCurrentNoteObject(VXNote* note);
    VXNotePointer currentNotePointer() const { return currentNotePointer_; }
    void setCurrentNotePointer(VXNotePointer pointer) { currentNotePointer_ = pointer; }

    // ---- switching the edited part ----
    // The entry of every command: the owner may take the range itself.
    bool selectDocumentTextRangeScroll(const VXDocumentTextRange* range, uint32_t scroll);
    // False when the switch was refused; the previous editor stays current.
    bool selectDocumentTextRangeScrollCachedAdaptorCanApplyChangesGraceful(const VXDocumentTextRange* range,
                                                                            uint32_t scroll,
                                                                            pf::Ref<pf::Object> cachedAdaptor,
                                                                            bool canApplyChanges, bool graceful);
    // Whether the range lies in another text than the current one.
    bool needToSwitchForDocumentTextRange(const VXDocumentTextRange* range);
    void stopCurrentEditor(bool graceful);
    // The text of the part (none: of the current part) to edit.
    pf::Ref<VXString> currentDocumentPartWrapperWithOverrideDocumentPart(const VXDocumentPart* part);
    // None while no editor is current.
    pf::Ref<VXDocumentTextRange> currentDocumentTextRange();
    // The range of the main text that stands for the current selection.
    pf::Range currentMainDocumentRange();
    void scrollToShowSelection(uint32_t scroll);

    // ---- arrow keys across the document's texts ----
    // The innermost text the location points into (a cell's text for a cell
    // location, the text around the table for a table location).
    pf::Ref<pf::AttributedString> currentAttributedStringAtLocation(const VXDocumentTextRange* location);
    // The current selection end as a location; none outside text.
    pf::Ref<VXDocumentTextRange> selectionEndLocationForMovementInDirectionPreferStoredLocation(int32_t direction,
                                                                                              bool preferStoredLocation);
    // Makes the other edge of the current selection its anchor; a location
    // that is neither edge changes nothing (logged).
    void markLocationAsSelectionEnd(const VXDocumentTextRange* location);
    // Inside the current text the selection end moves; elsewhere the
    // location is selected, switching the edited part.
    void setSelectionEndLocationExtend(const VXDocumentTextRange* location, bool extend);
    // From a cell into its neighbour in the direction, or out of the table
    // before or after it.
    VXTextLocationEdge textLocationEdgeForSteppingOutOfTableCellWithLocationInDirection(const VXDocumentTextRange* location,
                                                                                        int32_t direction);
    // None where the move cannot go (the caller beeps): out of a table by
    // cells, out of a table while extending from inside it, by the cell's
    // text (VXMoveByTableCell) from outside a cell. After a move
    // left or right by a character within its line, stepStart (when asked
    // for) is the location on the caret's side of the character crossed:
    // where two runs of opposite directions meet, one place has two
    // offsets, and an extension from a caret anchors at this one so that
    // it selects the character crossed.
    pf::Ref<VXDocumentTextRange> moveLocationInDirectionGranularityMaintainLocationFit(
        const VXDocumentTextRange* location, int32_t direction, int32_t granularity, bool maintainLocationFit,
        pf::Ref<VXDocumentTextRange>* stepStart = nullptr);
    // Shift and an arrow: the selection end moves to the location. After a
    // character step within a line (stepStart given) the selection is the
    // characters drawn between the anchor's place and the caret's, from the
    // first to the last in logical order, so that over text of both
    // directions it takes what the caret crossed.
    void extendSelectionFromStepStartToLocation(const VXDocumentTextRange* stepStart, const VXDocumentTextRange* location);

    // ---- the element selected, cells, Return and Tab, jumps, counts ----
    // The inline element, table or run a plain selection covers exactly, as
    // an inline location of its kind; none otherwise.
    pf::Ref<VXDocumentTextRange> selectedInlineLocation();
    // The run of row groups of the table at the offset of the part's text.
    pf::Range tableRangeForOffsetDocumentPart(uint64_t offset, const VXDocumentPart* part);
    pf::Ref<VXCellSpec> cellSpecFromDocumentTextRange(const VXDocumentTextRange* range);
    // A caret at the start of the cell.
    pf::Ref<VXDocumentTextRange> documentTextRangeFromCellSpecDocumentPart(const VXCellSpec* spec,
                                                                           const VXDocumentPart* part);
    // Selects the whole text of the next (a new row after the last) or the
    // previous cell (rolling over to the last).
    void switchToAdjacentCellForward(const VXDocumentTextRange* cell, bool forward);
    void navigateToXRefItem(pf::Object* item);
    void navigateToTarget(const QString& key);
    void navigateToReferenceToTarget(const QString& targetID);
    // Wraps from the last reference to the first.
    void navigateToNextReferenceForTargetWithReference(const VXReference* reference);
    // Fills the selection's characters, words and paragraphs.
    void collectStatisticsInSelectionOptions(VXDocumentStatistics* statistics, uint32_t options);

    // ---- the selection as a whole ----
    // None for an empty selection. A maximum (0: none) cuts before the
    // word it falls in, unless that is the first word.
    pf::Ref<pf::MutableAttributedString> selectionAsFlattenedAttributedStringTrimWhitespaceFlattenParagraphs(
        uint64_t maximumLength, bool trim, bool flattenParagraphs);
    QString selectionAsFlattenedStringTrimWhitespaceFlattenParagraphs(uint64_t maximumLength, bool trim,
                                                                     bool flattenParagraphs);
    // True when handled; a paragraph break (9) outside a heading is not.
    bool applyAutotitleLevelManipulationTypeStreamIdentification(int32_t type, const QString& stream);
    void acceptOrRejectSelectedRevisions(bool accept);
    bool hasSelectedRevisions();
    pf::Ref<pf::Array> selectedAutotitleStreams();
    // The selection's comments (those in notes only from inside a note), or
    // without a selection every comment of the document.
    void deleteAllOrSelectedAnnotations();
    // The owner replaced the text as a whole.
    void documentTextChanged();
    void invalidateAdapterCaches();
    VXNavigationHistory* navigationHistory() const { return navigationHistory_.get(); }
    void setNavigationHistory(pf::Ref<VXNavigationHistory> history);

    // ---- places kept across changes of length elsewhere ----
    // The range edited (a comment's whole range while one is edited), the
    // current note's placeholder and the navigation history.
    pf::Ref<pf::Array> atomicSnapshot();
    void setAtomicSnapshot(const pf::Array* snapshot);
    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) override;
    pf::Ref<VXDocumentTextRange> getLengthChangeReferencePointRange();
    void setLengthChangeReferencePointRangeForce(const VXDocumentTextRange* range, bool force);
    // The editor follows its element from `old` to `range`.
    void setReferenceLocationRangeOldRange(const VXDocumentTextRange* range, const VXDocumentTextRange* old);
    // Finds the current note again and rebinds its editor; a note gone is
    // logged.
    void updateCurrentNoteObject();
    void adjustToNewNoteObject(VXNote* note);

    // ---- the editing state of undo and redo ----
    pf::Ref<VXEditingState> getEditingState();
    // Back to the recorded part, copy and selection; a range that is gone
    // leaves the selection where it is (logged).
    void setEditingState(const VXEditingState* state);
    // Records on the undo manager the state of now, to be ensured when the
    // step is undone; with `doIt`, keeps `state` to restore at the next
    // enableTriggers.
    void ensureStateUndoManagerDoIt(pf::Ref<VXEditingState> state, VXPlatformUndoManager* undoManager, bool doIt);
    void takeSnapshot(VXPlatformUndoManager* undoManager);
    VXEditingState* pendingEditingState() const { return lastState_.get(); }

    // ---- what may be inserted here, and the insertions made through the
    // document (commands/VXMultipartEditorInsertion.cpp) ----
    bool canInsertInlines();
    bool canInsertNote();
    bool canInsertTable();
    bool canInsertImage();
    bool canInsertTextBox() { return canInsertInlines(); }
    bool canInsertDate() { return canInsertInlines(); }
    bool canInsertBookmark();
    bool canInsertReference() { return canInsertBookmark(); }
    bool canInsertHyperlink();
    bool canInsertIndexMark();
    bool canInsertStoryPoint() { return canInsertIndexMark(); }
    bool canInsertVariable();
    bool canInsertExternalCitation();
    bool canInsertAutotitleWithIsStructure(bool structure);
    bool canInsertAutotitleWithStreamIdentification(const QString& stream);
    bool canInsertStructureAutotitles() { return canInsertAutotitleWithIsStructure(true); }
    bool canInsertCaptionAutotitles() { return canInsertAutotitleWithIsStructure(false); }
    bool canMakeSectionFromSelection();
    // `breakString` is the break's text (U+2028 for a line break).
    bool canInsertBreak(const QString& breakString);
    // Named after the selection; the owner opens its panel.
    void insertBookmark();
    // A new story point named after the selected text (or "untitled story
    // point") at the selection, after a story point that is the whole
    // selection; selected and scrolled to. Its inline location, or none
    // where no story point can go.
    pf::Ref<VXDocumentTextRange> insertStoryPoint();
    // The owner's dialog edits the link first; a cancel inserts nothing.
    void insertHyperlink();

    // ---- entering and leaving notes, comments and inline objects from a
    // text editor (owner/VXMultipartEditorNoteServices.cpp) ----
    // The note whose text is edited, or none.
    VXNote* enclosingNoteForTextEditor(VXTextEditor*);
    // To the start of the note's text.
    void switchToEditNote(VXNote* note);
    // To the end of the note's text (after inserting a note, or to edit the
    // selected one).
    void switchToEditNoteForTextEditor(VXNote* note, VXTextEditor*);
    // Back to the main text, just after the edited note's reference.
    void gotoNoteReferenceForTextEditor(VXTextEditor*);
    // Into the comment's own text over the range.
    void switchToEditAnnotationRangeForEditor(VXAnnotation* annotation, pf::Range range, VXTextEditor*);
    // Into the inline object just selected, as a placed or a wrapped one.
    void switchToSelectedInlineForTextEditor(VXTextEditor*);

    // ---- the context menu of a pane (commands/VXMultipartEditorContextualActions.cpp) ----
    // Appends the items of a click: the selected element's, the current
    // editor's, the comment's, the clipboard's and what may be inserted.
    void addItemsForContextualActions(pf::MutableArray* items);
    // A pasteboard let go at `at` (a caret): the editor of that part takes
    // it there and selects what went in. When the pane's own selection was
    // dragged (`movesSelection`) it leaves its place first, in the same
    // undo step; dropped inside itself it stays and nothing changes.
    // Whether something went in.
    bool userDroppedPasteboardAtDocumentTextRange(VXPasteboard* pasteboard, const VXDocumentTextRange* at,
                                                  bool movesSelection, bool citationDrop = false,
                                                  uint64_t citationGroupIndex = 0);
    // The owner edits the selected element when it is of that kind.
    void editSelectedInlineObjectOfType(VXInlineLocationType type);
    void removeSelectedHyperlink();
    static pf::Ref<VXContextualActionItem> cpySpecialContextualAction();
    static pf::Ref<VXContextualActionItem> pasteSpecialContextualAction();
    static pf::Ref<VXContextualActionItem> tableFormulasContextualAction();
    pf::Ref<VXContextualActionItem> noteContextualAction(const VXDocumentTextRange& current);
    void addManagersContextualItems(pf::MutableArray* insertions);
    static pf::Ref<VXContextualActionItem> commentContextualAction();
    static pf::Ref<pf::Array> tableFormulaContextualActionItems();
    bool respondsToContextualCommand(VXCommand command) const override;
    bool performContextualCommandWithItem(VXCommand command, VXContextualActionItem* item) override;

    // ---- tables as a whole, and the cell being typed in
    //      (tables/VXMultipartEditorTableServices.cpp) ----
    // Rows or columns around the edited cell, the caret kept in that cell.
    void insertRowsColumnsWithDetails(const VXTableRowColumnAdditionDetails& details);
    // Runs the block on the table around the cell as one undoable change and
    // puts the caret back into the same cell (the table selected as an
    // object when the cell went away).
    void applyTableStructureModificationForTableWithCellAtLocationBlock(
        const VXDocumentTextRange* cellLocation, const std::function<void(VXEditableTable*)>& block);
    // The drawn row group of the table at the location; none when not drawn.
    VXNewTableRowGroupRendering* tableRowGroupRenderingForTableLocation(const VXDocumentTextRange* location);
    // Percent of the table's free horizontal space before it; 0 when not drawn.
    double relativeTablePositionForTableAtLocation(const VXDocumentTextRange* location);

    // ---- VXTableEditorImpOwner ----
    VXTrackChangesInfoProvider* trackChangesInfoProviderForTableEditor(VXTableEditorImp*) override { return this; }
    const VXAutotitleConfiguration* autotitleConfigurationForTableEditor(VXTableEditorImp*) override;
    void willPerformEditForTableEditor(VXTableEditorImp*) override;
    void adjustStatusForTableEditor(VXTableEditorImp*) override;
    VXTableUI* tablePaletteForTableEditor(VXTableEditorImp*) override;
    VXTableStyleUI* tableStylePaletteForTableEditor(VXTableEditorImp*) override;
    VXStyleEnvironment* styleEnvironmentForTableEditor(VXTableEditorImp*) override;
    // The pages redraw the table under the selection: its selected cells,
    // or the handles of the table selected as an object.
    void refreshSelectionForTableEditor(VXTableEditorImp* editor) override;
    // Deleted as text, with the paragraph break after it when the table
    // stands alone in its paragraph.
    pf::Range deleteTableForTableEditor(VXTableEditorImp* editor) override;
    bool editingEnabledForTableEditor(VXTableEditorImp*) override;
    void editTableObjectForEditor(VXTableEditorImp*) override;
    double relativeTablePositionForTableEditor(VXTableEditorImp* editor) override;
    void setRelativeTablePositionForTableEditor(double position, VXTableEditorImp* editor) override;
    // The table's cells and width as the pane draws them; none where the
    // text at a row group's offset is not drawn as a table.
    std::optional<std::vector<VXRenderedCellHeight>> renderedCellsForSpecsForTableEditor(
        const std::vector<pf::Ref<VXCellSpec>>& specs, VXTableEditorImp* editor) override;
    std::optional<double> renderedTableWidthForTableEditor(VXTableEditorImp* editor) override;
    VXTableRowColumnAdditionDetails promptForRowColumnAdditionDetailsForTableEditor(VXTableEditorImp*) override;
    // Return on a table selected as an object puts the caret into its first cell.
    bool tableEditorDoCommand(VXTableEditorImp* editor, VXCommand command) override;
    void beepForTableEditor(VXTableEditorImp*) override
    {
        if (owner_)
            owner_->beepForMultipartEditor(this);
    }
    void showLockedStyleSetAlertForTableEditor(VXTableEditorImp*) override
    {
        if (owner_)
            owner_->showLockedStyleSetAlertForMultipartEditor(this);
    }
    bool editStyleForTableEditor(VXStyle* style, VXTableEditorImp*) override
    {
        return owner_ && owner_->editStyleForMultipartEditor(style, this);
    }
    VXSpellChecker* spellCheckerForTableEditor(VXTableEditorImp*) override
    {
        return owner_ ? owner_->spellCheckerForMultipartEditor(this) : nullptr;
    }

    // ---- VXTableCellEditorOwner ----
    void willPerformEditForTableCellEditor(VXTableCellEditor*) override;
    bool pasteFromPasteboardForTableCellEditor(VXPasteboard* pasteboard, VXTableCellEditor*) override;
    bool canPerformTableCommandForTableCellEditor(int32_t command, VXTableCellEditor*) override;
    void performTableCommandForTableCellEditor(int32_t command, VXTableCellEditor*) override;
    void setTableGridSizeForTableCellEditor(VXGridSize size, VXTableCellEditor*) override;
    void editTableAttributesForTableCellEditor(VXTableCellEditor*) override;
    double relativeTablePositionForTableCellEditor(VXTableCellEditor*) override;
    void setRelativeTablePositionForTableCellEditor(double position, VXTableCellEditor*) override;
    void addTableConfigurationAttributesForTableCellEditor(const pf::Dictionary* attributes, VXTableCellEditor*) override;

    // ---- the attribute facets of the sub-editors
    //      (owner/VXMultipartEditorFacetServices.cpp) ----
    // Working facets with configuration bit 1, else blockers.
    pf::Ref<VXAttributesEditor> pageEditorImpWithOwner(VXAttributesEditorOwner* owner);
    pf::Ref<VXAttributesEditor> sectionEditorImpWithOwner(VXAttributesEditorOwner* owner);
    // The text a facet owned by this editor reads or changes, and its range
    // there: the text around an inline object for paragraphs, lists,
    // sections and pages; the main text at the page for a header's page.
    VXString* stringModelForAttributesEditor(pf::Object* facet, bool willEdit) override;
    pf::Range selectionRangeForAttributesEditor(pf::Object* facet) override;
    const pf::Dictionary* nullStyleDictionaryForAttributesEditor(pf::Object*) override { return nullptr; }
    pf::MutableDictionary* nullStyleMutableDictionaryForAttributesEditor(pf::Object*) override { return nullptr; }
    void synchNullStyleForAttributesEditor(pf::Object*) override {}
    void adjustStatusForAttributeEditor(pf::Object*) override;
    void clearTypingSequanceForAttributesEditor(pf::Object*) override;
    void scrollToSelectionForAttributesEditor(pf::Object*) override;
    void blockTriggersForAttributesEditor(pf::Object*) override { disableTriggers(); }
    void unblockTriggersForAttributesEditor(pf::Object*) override { enableTriggers(); }
    void leaveUndoManagerOpenForAttributesEditor(pf::Object*) override;
    const VXAutotitleConfiguration* autotitleConfigurationForEditor(pf::Object*) override;
    VXChangeAuthor* changeAuthorForEditor(pf::Object*) override { return changeAuthor(); }
    VXDocumentStyleEnvironment* styleEnvironmentForAttributesEditor(pf::Object*) override;
    VXEditUIProvider* editUIProviderForAttributesEditor(pf::Object*) override;
    bool editingEnabledForAttributesEditor(pf::Object*) override;
    bool markerEditingEnabledForAttributesEditor(pf::Object*) override;
    void showLockedStyleSetAlertForAttributesEditor(pf::Object*) override;
    bool editStyleForAttributesEditor(VXStyle* style, pf::Object*) override;
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForAttributesEditor(pf::Object*) override;
    void beepForAttributesEditor(pf::Object*) override;
    // A page change that removed the header or footer being edited sends
    // the caret to the start of the main text.
    void checkAndAbortDangelingHooterEditor(pf::Object* facet) override;
    void flushHooterChangesForAttributesEditor(pf::Object*) override;
    QString hooterHeightKeyForEditor(pf::Object* facet) override;
    double hooterHeightOverrideValueForEditor(pf::Object* facet) override;
    void setHooterHeightOverrideValueAutoHeightForEditor(double value, bool autoHeight, pf::Object* facet) override;

    // ---- drawing into the pages: the current editor's selection, caret
    // and marks (rendering/VXMultipartEditorDrawing.cpp) ----
    void drawBackgroundForObjectContextRenderOptionsDocumentTextRange(pf::Object* object, pf::GraphicsContext* context,
                                                                      uint32_t renderOptions,
                                                                      const VXDocumentTextRange* range);
    void drawForegroundForObjectContextRenderOptionsDocumentTextRange(pf::Object* object, pf::GraphicsContext* context,
                                                                      uint32_t renderOptions,
                                                                      const VXDocumentTextRange* range);
    void addViewFeatureZonesForObjectViewTranslation(pf::MutableArray* zones, pf::Object* object,
                                                     pf::Point translation);

    // ---- VXTextEditorOwner ----
    // The services passed on to the owner and the few decided here
    // (owner/VXMultipartEditorTextEditorServices.cpp).
    void willPerformEditForTextEditor(VXTextEditor*) override;
    VXUndoManager* undoManagerForTextEditor(VXTextEditor*) override;
    // The story point selected in the text opens in the owner's editor.
    void editSelectedStoryPointForTextEditor(VXTextEditor*) override;
    // Text typed into a comment is never a tracked change.
    VXTrackChangesInfoProvider* trackChangesInfoProviderForTextEditor(VXTextEditor* editor) override;
    const VXTrackChangesDisplayMode* trackChangesDisplayModeForTextEditor(VXTextEditor*) override;
    const VXAutotitleConfiguration* autotitleConfigurationForTextEditor(VXTextEditor*) override;
    // In the main text, a paragraph style that a structure stream's main
    // format gives its headings makes the paragraph a heading of that
    // stream; another style makes a heading a plain paragraph first.
    bool applyParagraphStyleAsHeadingForTextEditor(VXTextEditor* editor, pf::Object* style) override;
    // The main text's paragraph at the caret as a heading of the structure
    // stream: its leading words the title, the caret after the heading; an
    // empty paragraph gets an empty title, selected. One undo step.
    void makeParagraphHeadingOfStream(const QString& streamIdentification);
    // Whether the main text's paragraph at the caret is a structure heading.
    bool paragraphAtCaretIsStructureHeading();
    void adjustStatusForTextEditor(VXTextEditor*) override;
    VXEditUIProvider* editUIProviderForTextEditor(VXTextEditor*) override;
    // A style made from the text of any part goes to the pane to be shaped.
    bool editStyleForTextEditor(VXStyle* style, VXTextEditor*) override
    {
        return owner_ && owner_->editStyleForMultipartEditor(style, this);
    }
    void selectionChangedForTextEditor(VXTextEditor* editor) override;
    void selectionDidChangeForTextEditor(VXTextEditor* editor) override;
    bool editingEnabledForTextEditor(VXTextEditor*) override;
    bool markerEditingEnabledForTextEditor(VXTextEditor*) override;
    VXSpellChecker* spellCheckerForTextEditor(VXTextEditor*) override;
    VXSnippetExpander* snippetExpanderForTextEditor(VXTextEditor*) override;
    void lookupSelectedWordInDictionaryForTextEditor(VXTextEditor*) override;
    pf::Ref<VXDocumentTextRange> documentTextRangeForTextEditor(VXTextEditor*) override;
    VXDocumentStyleEnvironment* styleEnvironmentForTextEditor(VXTextEditor*) override;
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForTextEditor(VXTextEditor*) override;
    // (owner/VXMultipartEditorInsertionFilter.cpp) Text from outside loses
    // what the part it goes into cannot hold; its targets stay unique.
    void filterMutableAttributedStringForInsertionInTextEditor(pf::MutableAttributedString* text, VXTextEditor*) override;
    // The owner's client, told in document terms.
    VXElementLengthChangeNotificationClient* lengthChangeNotificationClientForTextEditor(VXTextEditor*) override;
    VXNoteStreamContainer* noteStreamContainerForTextEditor(VXTextEditor*) override;
    // The edited note moves to the stream, in one undo step; the same
    // stream changes nothing.
    void changeStreamForEditedNoteForTextEditor(VXNoteStream* stream, VXTextEditor*) override;
    // ---- VXTrackChangesInfoProvider ----
    // None while the author edits the text of an element they inserted
    // with changes tracked: that text is part of the insertion.
    VXChangeAuthor* changeAuthor() override;
    bool textEditorDoCommand(VXTextEditor* editor, VXCommand command) override;
    // ---- VXInlineElementEditorOwner (objects/VXMultipartEditorObjectServices.cpp) ----
    void adjustToEditorStatus(VXInlineElementEditor*) override;
    VXUndoManager* undoManager() override;
    void editInlineElementForEditor(VXInlineElementEditor*) override;
    void editInlineElementEquationForEditor(VXInlineElementEditor*) override;
    void insertImageForEditor(VXInlineElementEditor*) override;
    void inlineElementDeletedAtLocationForEditor(const VXDocumentTextRange* location,
                                                 VXInlineElementEditor* editor) override;
    void navigateToReferenceToTargetForInlineElementEditor(const QString& target, VXInlineElementEditor*) override;
    pf::Size limitingSizeForInlineObjectForInlineElementEditor(VXInlineElementEditor*) override;
    VXAttributesEditorOwner* attributesEditorOwnerForInlineElementEditor(VXInlineElementEditor*) override { return this; }
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocationForInlineElementEditor(
        const VXDocumentTextRange* location, VXInlineElementEditor*) override;
    // Return on an object placed in its line puts the caret after it.
    bool inlineElementEditorDoCommand(VXInlineElementEditor*, VXCommand command) override;
    // After an object became wrapped (placed in its line), its location is
    // selected again as the other kind.
    void switchToWrappableInlineForEditor(VXInlineElementEditor*);
    void switchToNormalInlineForEditor(VXInlineElementEditor*);
    // ---- VXFloatingElementEditorOwner (objects/VXMultipartEditorObjectServices.cpp) ----
    VXRenderedPageContainer* renderedPageContainerForFloatingElementEditor(VXFloatingElementEditor*) override;
    void adjustToEditorStatus(VXFloatingElementEditor*) override;
    // Removed from its page range, through the model (so with undo).
    void deleteFloatingElementForEditor(VXFloatingElementEditor* editor) override;
    VXFloatingElementDocumentModel* documentModelForFloatingElementEditor(VXFloatingElementEditor*) override;
    void editFloatingElementForEditor(VXFloatingElementEditor*) override;
    void editFloatingElementEquationForEditor(VXFloatingElementEditor*) override;
    void insertImageForEditor(VXFloatingElementEditor*) override;
    VXAttributesEditorOwner* attributesEditorOwnerForFloatingElementEditor(VXFloatingElementEditor*) override { return this; }
    // ---- VXAutotitleInlineEditorAdapterDelegate ----
    const VXAutotitleConfiguration* autotitleConfiguration() override;
    // ---- VXNavigationHistoryOwner ----
    VXUndoManager* undoManagerForNavigationHistory(VXNavigationHistory*) override;
    pf::Ref<VXNavigationHistoryLocationInfo> currentInfoForNavigationHistory(VXNavigationHistory* history) override;
    pf::Ref<VXDocumentTextRange> currentLocationForNavigationHistory(VXNavigationHistory*) override;
    uint64_t pageIndexWithLocationForNavigationHistory(const VXDocumentTextRange* location, VXNavigationHistory*) override;
    void navigateToLocationForNavigationHistory(const VXDocumentTextRange* location, VXNavigationHistory*) override;

    const char* className() const override { return "VXMultipartEditor"; }

private:
    void bindTextEditor(VXTextEditor* editor, pf::Ref<VXString> text);
    // `atomic` is set when the choice made or dropped one of the model's
    // copies (a comment's).
    bool chooseEditorForRange(const VXDocumentTextRange* range, const pf::Ref<pf::Object>& cachedAdaptor, bool* atomic);
    bool chooseTableEditor(const VXDocumentTextRange* range, bool objectMode);
    void installFacets();
    void setSectionAndPageFacets(VXTextEditor* editor, bool sectionWorks, bool pageWorks);
    void setSectionAndPageFacetsOfObjectEditor(VXInlineElementEditor* editor, bool works);
    // The section and page facets of the cell, text-box, citation and link
    // editors follow the part entered.
    void setFacetsForEnteredPart(VXTextEditor* editor, const VXDocumentPart* part);
    // After an undo or redo: a table editor whose table was replaced takes
    // the table found at its place again.
    void retakeReplacedTable();
    // The table of the edited cell selected as a cell selection, the table
    // editor current; false when that failed.
    bool selectTableOfCurrentCell(const VXDocumentTextRange* cell);
    // The table editor the owner questions of the table editors name.
    VXTableEditor* tableEditorNamed(const VXTableEditorImp* editor) const;
    // What the pages show of the table editor's selection, over the text
    // frames of the part that holds its table.
    pf::Ref<VXTableEditorPresentation> makeTablePresentation(VXTableEditor* editor);
    // The presentation of the current table editor; none while no table
    // editor is current.
    VXTableEditorPresentation* currentTablePresentation() const;
    void setTablePositionWithEditableTable(const VXDocumentTextRange* location, double position, VXEditableTable* table);
    bool chooseEditorForInline(const VXDocumentTextRange* range, const pf::Ref<pf::Object>& cachedAdaptor, bool* atomic);
    // The sub-editors in the order triggers are suspended and resumed.
    std::array<VXTextEditor*, 9> allEditors() const;
    pf::Ref<VXDocumentPart> currentPart();
    // The adapter of the citation or hyperlink editor when one is current.
    VXRenderedInlineEditorAdapter* currentRenderedInlineAdapter() const;
    bool returnOnSelectedElement();
public:
    // With an autotitle of the main text or a note selected as a whole,
    // the editor of its title takes the selection, the whole title
    // selected, so that what is typed next replaces the title and keeps the
    // autotitle. False (nothing changed) for any other selection and for a
    // format that shows no title.
    bool enterSelectedAutotitleTitle();
private:
    VXXRefMap* xrefMap();
    pf::Ref<VXArrowMovementsHelper> arrowHelperForLocation(const VXDocumentTextRange* location);
    pf::Ref<VXDocumentTextRange> moveTextLocation(const VXDocumentTextRange* location, int32_t direction,
                                                  int32_t granularity, bool maintainLocationFit,
                                                  pf::Ref<VXDocumentTextRange>* stepStart);

    VXMultipartEditorOwner* owner_;
    uint64_t configurationMask_;
    VXTarsinDocumentModel* documentEditor_;
    VXTextEditor* currentEditor_ = nullptr;
    pf::Ref<VXTextEditor> mainFlowEditor_;
    pf::Ref<VXTextEditor> hooterEditor_;
    pf::Ref<VXTextEditor> noteEditor_;
    pf::Ref<VXNote> currentNoteObject_;
    pf::Ref<VXTableCellEditor> tableCellEditor_;
    VXMadeTableEditor tableEditor_;
    VXMadeTableEditor tableObjectEditor_;
    // What the pages show of each table editor's selection: the tint of the
    // selected cells, the handles of the table selected as an object and
    // their pointer zones.
    pf::Ref<VXTableEditorPresentation> tablePresentation_;
    pf::Ref<VXTableEditorPresentation> tableObjectPresentation_;
    VXTableEditor* currentTableEditor_ = nullptr;
    pf::Ref<VXNewTableCellEditorAdapter> tableCellEditorAdapter_;
    pf::Ref<VXTextEditor> textBoxEditor_;
    pf::Ref<VXTextBoxEditorAdapter> textBoxAdapter_;
    pf::Ref<VXTextEditor> annotationEditor_;
    pf::Ref<VXInlineElementEditor> inlineEditor_;
    pf::Ref<VXInlineElementEditor> wrappableInlineEditor_;
    pf::Ref<VXDocumentInlineElementModel> inlineAdaptor_;
    VXInlineElementEditor* currentInlineEditor_ = nullptr;
    pf::Ref<VXFloatingElementEditor> floatingElementEditor_;
    bool floatingElementCurrent_ = false;
    pf::Ref<VXLengthChangeRelay> lengthChangeRelay_;
    // The text around a selected object, kept while a facet works on it.
    pf::Ref<VXString> facetWrapper_;
    pf::Ref<VXTextEditor> autotitleEditor_;
    pf::Ref<VXAutotitleInlineEditorAdapter> autotitleAdapter_;
    pf::Ref<VXTextEditor> citationEditor_;
    pf::Ref<VXCitationEditorAdapter> citationAdapter_;
    pf::Ref<VXTextEditor> hyperlinkEditor_;
    pf::Ref<VXHyperlinkEditorAdapter> hyperlinkAdapter_;
    // The text the hooter or note editor edits, kept while it is current.
    pf::Ref<VXString> partWrapper_;
    VXNotePointer currentNotePointer_;
    bool switching_ = false;
    pf::Ref<VXEditingState> lastState_;
    pf::Ref<VXNavigationHistory> navigationHistory_;
    // Where this editor's states are recorded; they go with the editor.
    pf::Ref<VXPlatformUndoManager> registeredUndoManager_;
};
