#pragma once
// The embeddable rich-text field: a view that owns a small text of its own
// (with its own undo) and lets the user edit it with the text editor, the
// single-frame layout and the strike drawing that serve document text. The
// header and footer editor, the pane rows' title editors, the edit panels
// and the format editors stand on it.
//
// The field lays its whole text out into one box (a VXHooterViewStrikeBox)
// at every flow, and places the box either hanging from the top of a fixed
// frame, or (a field in a scroll view) sizing itself to the text: as wide
// as the scroll view's content and as tall as the text, or, on one line,
// as wide as the text and centred vertically. An enclosing format shows
// text around the field's own (an autotitle's number around its title)
// that the caret cannot enter.
//
// To the text editor the field is the owner and the single view that shows
// the text; to the layout it is the layout owner, the variable provider and
// the page information (page numbers show as "#").

#include "window/aspect/VXHyperlinkOpening.h"
#include "window/fields/VXHooterViewOwner.h"
#include "window/fields/VXHooterViewStrikeBox.h"
#include "window/trackers/VXTableTrackerOwner.h"
#include "window/views/VXCommandTable.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "document/flow/VXLayoutProcessOwner.h"
#include "document/flow/VXPageInfoProvider.h"
#include "document/flow/VXTextVariableProvider.h"
#include "object-editing/trackers/VXTracker.h"
#include "table-editing/editor/VXNewTableEditorAdapter.h"
#include "text-editing/accessors/VXDocumentPageContainer.h"
#include "text-editing/typing/VXTextEditorOwner.h"
#include "foundation/records/VXTextRecords.h"
#include "foundation/undo/VXUndoManager.h"
#include "text/commands/VXCommand.h"
#include "text/editing/VXString.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/AttributedString.h"
#include "pf/NotificationCenter.h"
#include "pf/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VXCharacterFont;
class VXDocumentTextRange;
class VXGraphicObject;
class VXGraphicObjectEditPopover;
class VXTableEditor;
class VXTableTracker;
class VXTextEditor;
class VXInlineImage;
class VXInsertTableSheet;
class VXHyperlink;
class VXInsertDateSheet;
class VXHooterViewObjectEditing;
class VXHooterViewTrackerFeedback;
class VXInlineElementEditor;
class VXObjectEditor;
class VXValuePopupBox;
class VXPasteboard;
class VXHooterViewAccessibility;
class VXHooterViewCellSelection;
class VXHooterViewCellText;
class VXHooterViewTextBoxText;
class VXTextBox;
class VXNewTableCell;
class VXCharacterStyle;
class VXPageEditorView;
class VXParagraphDirection;
class VXParagraphStyle;

namespace pf::ui {
class Pasteboard;
class ScrollView;
class Timer;
}

// What a field accepts and what it imposes on its text.
struct VXHooterViewFlags {
    // Off: the whole text carries the field's character style and nothing else.
    bool allowEditingCharacterAttributes = true;
    // The field's character style lies under the user's own attributes.
    bool partialCharacterAttributes = false;
    // Off: the whole text carries the field's paragraph style and direction.
    bool allowEditingParagraphAttributes = true;
    bool allowNormalInlines = true;
    // Only together with normal inlines.
    bool allowAutotitles = false;
    bool allowTables = false;
    bool allowCustomInlines = false;
    bool allowMultipleParagraphs = true;
    bool tabMovesToNextField = false;
    bool singleLine = false;

    // One line of text and badges (tags, named elements, format elements)
    // in the field's own style; Tab goes on to the next field.
    static VXHooterViewFlags badgeLine()
    {
        VXHooterViewFlags flags;
        flags.allowEditingCharacterAttributes = false;
        flags.allowEditingParagraphAttributes = false;
        flags.allowNormalInlines = false;
        flags.allowCustomInlines = true;
        flags.allowMultipleParagraphs = false;
        flags.tabMovesToNextField = true;
        flags.singleLine = true;
        return flags;
    }
};

class VXHooterView : public pf::ui::View,
                     public VXCommandResponder,
                     public VXStrikeContainerEncloser,
                     public VXTextEditorOwner,
                     public VXTrackChangesInfoProvider,
                     public VXStringModelProvider,
                     public VXStringClient,
                     public VXUndoManagerOwner,
                     public VXLayoutProcessOwner,
                     public VXTextVariableProvider,
                     public VXPageInfoProvider,
                     public VXRenderingDelegate,
                     public VXExtraDrawingView,
                     public VXTableTextHost,
                     public VXTableTrackerOwner {
public:
    explicit VXHooterView(const pf::Rect& frame);
    ~VXHooterView() override;

    // ---- configuration ----
    // Not owned; none: a plain editable field.
    void setOwner(VXHooterViewOwner* owner) { owner_ = owner; }
    VXHooterViewOwner* owner() const { return owner_; }
    void setUsesFixedFrame(bool fixed) { usesFixedFrame_ = fixed; }
    bool usesFixedFrame() const { return usesFixedFrame_; }
    void setSingleLine(bool singleLine);
    bool singleLine() const { return flags_.singleLine; }
    void setClearsBackground(bool clears) { clearsBackground_ = clears; }
    bool clearsBackground() const { return clearsBackground_; }
    // Disabling ends the focus first; a disabled field is dimmed, ignores
    // clicks and refuses editing. Virtual: a framed field passes the state
    // on to its buttons, whoever holds it.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Reflows.
    void setHorizontalMarginVerticalMargin(double horizontal, double vertical);
    double horizontalMargin() const { return horizontalMargin_; }
    double verticalMargin() const { return verticalMargin_; }
    // Stored only: the owner asks for the flow (refreshRendering).
    void setEnclosingFormat(const pf::AttributedString* format);
    void setEnclosingFormatOffset(uint64_t offset) { enclosingFormatOffset_ = offset; }
    void setForcedFont(VXCharacterFont* font);
    // A size of 0 or less imposes nothing.
    void setForcedFontSize(double size) { forcedFontSize_ = size; }
    void refreshRendering() { triggerTextFlow(); }

    // ---- flags (VXHooterViewText.cpp) ----
    // Sets every flag, applies them to the editor and the text, reflows.
    void setFlags(VXHooterViewFlags flags);
    const VXHooterViewFlags& flags() const { return flags_; }
    // The editor's attribute facets and the imposed styles, by the flags.
    void adjustToFlags();
    void adjustTextToFlags();
    void setCharacterStyle(VXCharacterStyle* style);
    void setParagraphStyle(VXParagraphStyle* style);
    void setParagraphDirection(VXParagraphDirection* direction);

    // ---- the text ----
    VXString* text() const { return text_.get(); }
    // Replaces the text without undo: a fresh undo history starts.
    void setText(const pf::AttributedString* text);
    // Replaces the text as one step of undo.
    void applyText(const pf::AttributedString* text);
    // The text without what the field imposes: only what the user could
    // change.
    pf::Ref<pf::MutableAttributedString> getText() const;
    // Empties the text; a fresh undo history starts.
    void clearText();
    // Text about to go in (pasted, dropped) takes the imposed styles.
    void filterMutableAttributedStringForInsertionInTextEditor(pf::MutableAttributedString* text,
                                                               VXTextEditor*) override;
    VXTextEditor* editor() const { return editor_.get(); }
    VXUndoManager* getUndoManager() const { return undoManager_.get(); }
    VXCharacterStyle* characterStyle() const { return characterStyle_.get(); }
    VXParagraphStyle* paragraphStyle() const { return paragraphStyle_.get(); }
    VXParagraphDirection* paragraphDirection() const { return paragraphDirection_; }

    // ---- change triggers (VXHooterViewTriggers.cpp) ----
    // A bracket of changes: each reaction asked for inside it (flow, status
    // adjustment, the owner's change notice) runs once when the outermost
    // bracket closes, in that order. Undo and redo, and a change of styles
    // anywhere, are brackets of their own.
    void disableTriggers();
    void enableTriggers();
    void wrapChangesBlock(const std::function<void(VXTextEditor*)>& block);
    void triggerTextFlow();
    void triggerStatusAdjust();
    void triggerChangeNotification();
    int64_t triggerNestingLevel() const { return triggerNestingLevel_; }

    // ---- what the field asks its owner, sent to itself first so that a
    // subclass may answer instead (VXHooterViewTriggers.cpp) ----
    virtual VXDocumentStyleEnvironment* hooterViewStyleEnvironment();
    virtual VXDocumentStyleEnvironment* hooterViewUnarchiverEnvironment();
    virtual bool hooterViewDoCommandBySelector(const QString& selector);
    virtual bool hooterViewPerformKeyEquivalent(const pf::ui::KeyEvent& event);
    virtual void hooterViewTextDidChange();
    virtual void hooterViewDidGetFocus();
    virtual void hooterViewDidLoseFocus();
    virtual void hooterViewAdjustUI();
    virtual VXTrackChangesInfoProvider* hooterViewTrackChangesInfoProvider();
    virtual const VXAutotitleConfiguration* autotitleConfiguration();
    virtual VXSnippetExpander* snippetExpander();

    // ---- focus ----
    // A disabled field takes no focus.
    bool acceptsFirstResponder() const override { return enabled_; }
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    // The editor draws its selection as focused only while the window is.
    void windowDidChangeMainStatus() override;

    // ---- keyboard and text input (VXHooterViewKeyboard.cpp) ----
    void keyDown(const pf::ui::KeyEvent& event) override;
    bool performKeyEquivalent(const pf::ui::KeyEvent& event) override;
    void insertText(const QString& text) override;
    // A replacement range of pf::NotFound types at the selection.
    void insertTextReplacementRange(const QString& text, pf::Range replacement);
    void setMarkedText(const QString& text, pf::Range selected) override;
    void setMarkedTextSelectedRangeReplacementRange(const QString& text, pf::Range selected, pf::Range replacement);
    void unmarkText() override;
    pf::Rect firstRectForMarkedText() const override;
    bool hasMarkedText() const override;
    pf::Range markedRange() const;
    pf::Range selectedRange() const;
    // The text of the range clipped to the field's text; empty when nothing
    // of it is left.
    QString substringForProposedRange(pf::Range range, pf::Range* actualRange) const;
    // Drops an input method's composition that the selection left.
    void validateMarkedText();
    void resetMarkedText();
    // The commands of the key bindings and the Edit menu ("moveLeft:",
    // "insertNewline:", "copy:", "undo:" ...); false when the field knows
    // none such.
    bool doCommandBySelector(const QString& selector);
    // Whether a menu item of that command may be chosen now.
    bool validateAction(const QString& action) const;
    // The commands of the table, as the keys and the Edit menu send them.
    VXCommandContext commandContext() const override { return VXCommandContextField; }
    bool performCommand(VXCommand command) override;
    bool validateCommand(VXCommand command) const;
    // Direction 1 right, 2 left, 3 up, 4 down; granularity 0 character,
    // 1 word, 2 line, 3 paragraph, 4 the whole text. Beeps where there is
    // nowhere to go.
    void moveSelectionEndInDirectionGranularityExtend(int32_t direction, int32_t granularity, bool extend);
    void selectAll();
    // Takes the focus, then selects all.
    void selectText();
    void undo();
    void redo();
    // The desktop's clipboard (the general pasteboard).
    void copy();
    void cut();
    void paste();
    // A paste larger than this is refused: a field holds short texts, and a
    // pasted book would freeze the window laying it out at every key.
    static constexpr uint64_t MaximumPasteLength = 1u << 20;

    // ---- insert actions (VXHooterViewInsertActions.cpp) ----
    // What the Insert menu and the palettes offer a field, through the
    // field's own editor, each one step of undo. An action the flags forbid
    // (validateAction says no) changes nothing and beeps.
    // The characters (a menu item's represented string) over the selection,
    // as typed, with no text language.
    void tarsinInsertSpacialCharacter(const QString& characters);
    void tarsinInsertCustomCharacter(const QString& characters) { tarsinInsertSpacialCharacter(characters); }
    void tarsinInsertVariable(const QString& characters) { tarsinInsertSpacialCharacter(characters); }
    // Dates, pictures and text boxes are inline objects: only in a field
    // that takes them, and not into a table cell's or a text box's text.
    bool canInsertInlineObjects() const { return enabled_ && flags_.allowNormalInlines && !cellText_ && !boxText_; }
    // Asks in the insert date sheet (`didShow` runs once it is up: tests),
    // then inserts what it chose.
    void tarsinInsertDate(const std::function<void(VXInsertDateSheet&)>& didShow = {});
    // A date of type 0 goes in as plain text, today's date in the format;
    // types 1 and 2 (the document's creation and opening dates) as an inline
    // date; any other type inserts nothing.
    void insertDateOfTypeWithFormat(int32_t dateType, const QString& format);
    // Asks for one picture file, then inserts it.
    void tarsinInsertImage();
    // False (nothing inserted) when the file is no picture we read.
    bool insertImageAtURL(const QString& path);
    // A text box of 200 by 120 points holding the placeholder text, selected.
    void tarsinInsertTextBox();
    static constexpr double NewTextBoxWidth = 200;
    static constexpr double NewTextBoxHeight = 120;
    // Paragraph direction and list levels: only where the field's paragraph
    // attributes are the user's, in the field's own text.
    bool canEditParagraphAttributes() const
    {
        return enabled_ && flags_.allowEditingParagraphAttributes && !cellText_ && !boxText_;
    }
    void tarsinSetDirectionLTR();
    void tarsinSetDirectionRTL();
    void tarsinListResetLevel();
    void tarsinListDecrementLevel();
    void tarsinListIncrementLevel();
    // A style chosen in a palette or menu, over the selected paragraphs or
    // characters: applied smartly (keeping what the user set over the old
    // style) unless Option is held without Command in the event's
    // modifiers. Where the field imposes its styles, only a beep.
    void setTarsinParagraphStyle(VXParagraphStyle* style, uint32_t modifiers = 0);
    void setTarsinCharacterStyle(VXCharacterStyle* style, uint32_t modifiers = 0);
    // A mention of a stream of the owner's autotitle configuration, in the
    // stream's mention format, over the selection (a paragraph break that
    // ends it stays), then the caret after it. Only in a field that takes
    // autotitles (the owner's configuration reaches no other); an unknown
    // stream beeps.
    bool canInsertAutotitle() const { return canInsertInlineObjects() && flags_.allowAutotitles; }
    void insertAutotitleForStreamIdentification(const QString& streamIdentification);

    // ---- tables, links, equations and the object popover
    // (VXHooterViewInsertObjects.cpp) ----
    // A table goes only into a field that takes tables and inline objects,
    // in a table style of the owner's style set.
    bool canInsertTable();
    // Asks in the insert table sheet (`didShow` runs once it is up: tests),
    // offering the set's default table style, its first template and the
    // selection's direction; inserts what it chose, the caret at the table.
    void tarsinInsertTable(const std::function<void(VXInsertTableSheet&)>& didShow = {});
    // How a link is asked for and edited: the link edit panel, given the
    // link and the character attributes of the text around it; answers the
    // edited link, or none after Cancel. Where none is set the field
    // inserts and edits no links.
    using HyperlinkEditor =
        std::function<pf::Ref<VXHyperlink>(const VXHyperlink& link, const pf::Dictionary* characterAttributes)>;
    HyperlinkEditor hyperlinkEditor;
    bool canInsertHyperlinks() const;
    // A link over the selection (its text the selected text, else a space),
    // as the link editor returns it.
    void tarsinInsertHyperlink();
    pf::Ref<VXHyperlink> editHyperlinkSurroundingAttributes(const VXHyperlink* link, const pf::Dictionary* surrounding);
    // Each one step of undo over the field's own text; the range of the
    // link after the edit, none (NotFound) when there was nothing to do.
    pf::Range insertHyperlinkAtLocation(const VXHyperlink* link, const VXDocumentTextRange* location);
    pf::Range replaceHyperlinkAtLocationWithHyperlink(const VXDocumentTextRange* location, const VXHyperlink* link);
    // The link's display text stays in its place.
    pf::Range removeHyperlinkAtLocation(const VXDocumentTextRange* location);
    // Runs the link editor over the link at the location and puts back
    // what it returns.
    void editHyperlinkAtLocation(const VXDocumentTextRange* location);
    // How the equation panel opens to insert a new equation, given the
    // equation to start from and the font size at the selection; it answers
    // through insertEquationForEquationPanel. Where none is set the field
    // inserts no equations.
    using EquationPanelOpener = std::function<void(VXHooterView& client, const QString& equation, double fontSize)>;
    EquationPanelOpener equationPanelForInsert;
    bool canInsertEquation() const { return canInsertInlineObjects() && bool(equationPanelForInsert); }
    // Opens the panel on the selected text, or on a sample when none is
    // selected.
    void tarsinInsertEquation();
    static constexpr const char* SampleEquation = "x+y=z";
    // The panel's answers: a new equation over the selection, selected; an
    // edited one in place of the selected picture.
    void insertEquationForEquationPanel(VXInlineImage* equation);
    void setEquationForEquationPanel(VXInlineImage* equation);
    // The edit popover of the picture or text box at the location (an
    // inline element or a wrappable inline), shown over the field; any
    // other object gets none. Each change made in it is one step of undo.
    void editInlineElementInLocation(const VXDocumentTextRange* location);
    // One step of undo; false where the location holds no graphic object.
    bool replaceInlineGraphicObjectAtLocationWithGraphicObject(const VXDocumentTextRange* location,
                                                               const VXGraphicObject* object);
    VXGraphicObjectEditPopover* objectEditPopover() const { return objectEditPopover_.get(); }
    // The open popover follows its object after a change or a flow.
    void adjustObjectEditPopover();
    // The union of the selection rectangles of the range, in the field.
    pf::Rect rectForFineRange(pf::Range range) const;

    // ---- mouse, links and cursor (VXHooterViewMouse.cpp) ----
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void mouseMoved(const pf::ui::MouseEvent& event) override;
    void mouseEntered(const pf::ui::MouseEvent& event) override { mouseMoved(event); }
    void mouseExited(const pf::ui::MouseEvent& event) override;
    // The edge of the field's text under a point of the view.
    VXCharacterEdge characterEdgeAtPoint(pf::Point point) const;
    // A single click on a link follows it after this long, unless a second
    // click makes it a double click.
    static constexpr int FollowHyperlinkDelayMilliseconds = 250;
    // How a followed link is opened: the window's one link policy (web and
    // mail addresses go to the desktop, any other kind asks first).
    VXHyperlinkOpener& hyperlinkOpener() { return hyperlinkOpener_; }
    void cancelFollowingHyperlink();
    bool isFollowingHyperlink() const;
    // Starts a drag of the selected text (a press inside it that moved or
    // held); the drag's own loop runs through beginDragging.
    std::function<void(const pf::ui::Pasteboard& contents)> startDrag;

    // ---- drag and drop (VXHooterViewDragging.cpp) ----
    // Text of every kind, pictures, text boxes and tables (the three
    // objects only in a field that takes inline objects); never citations.
    static QStringList draggedTypes();
    pf::ui::DragOperation draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    pf::ui::DragOperation draggingUpdated(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    void draggingExited() override;
    bool performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    // Where a drop would land in the field's own text; none outside a drag
    // or over a table cell.
    std::optional<VXCharacterEdge> dropSpot() const { return dropSpot_; }
    // The table cell (its fine offset the edge) a drop would land in, its
    // text taking the drop; none elsewhere.
    const VXDocumentTextRange* dropCell() const { return dropCell_.get(); }
    // The text box (a text-box location, its fine offset the edge) a drop
    // would land in, the box's text taking it; none elsewhere.
    const VXDocumentTextRange* dropTextBox() const { return dropBox_.get(); }
    // What the drag now over the field carries (kVXDragContent flags of
    // the pages' drop rules), citations masked out; 0 outside a drag.
    int32_t dragContentFlags() const { return dragContentFlags_; }

    // ---- the object overlay (VXHooterViewOverlay.cpp) ----
    // The bar of the current object editor's overlay actions, centred 20
    // points below the object, at every status adjustment; none while
    // blocked (calls nest) or while no object is edited as a whole.
    void adjustObjectOverlay();
    // The bar centred on a point of the field; no actions: no bar. The bar
    // is built again only when the actions change.
    void setObjectOverlayActionsAtPoint(pf::Ref<pf::Array> actions, pf::Point point);
    void blockObjectOverlay();
    void unblockObjectOverlay();
    pf::ui::View* objectOverlayView() const { return objectOverlayView_; }
    const pf::Array* objectOverlayActions() const { return objectOverlayActions_.get(); }
    // The editor of the object edited as a whole: the picture or text box
    // the selection covers exactly (VXHooterViewObjectEditing), else none.
    virtual VXObjectEditor* currentObjectEditor();
    VXInlineElementEditor* selectedInlineObjectEditor();

    // ---- trackers and the value box (VXHooterViewTrackerFeedback.cpp) ----
    // What a tracker following a drag in the field reports to: its value in
    // the value box below the tracking point, a vertical edge's line on the
    // owner's margin ruler.
    VXTrackerOwner* trackerOwner();
    // At most one box: a new one closes the one before.
    void setValuePopupBox(std::unique_ptr<VXValuePopupBox> box);
    VXValuePopupBox* valuePopupBox() const { return valuePopupBox_.get(); }
    void killValuePopupBox();

    // ---- tables under the mouse (VXHooterViewTables.cpp) ----
    // Gives the grid line `index` of the table (its whole run of row groups)
    // the value, in the resize mode, no wider than `maxTableWidth`, as one
    // step of undo of its own. False, the text untouched, where the range no
    // longer holds that table.
    bool resizeTableDimentionAtRange(const VXDocumentTextRange* tableRange, double value, bool horizontal,
                                     uint64_t index, int32_t resizeMode, double maxTableWidth);
    // The table whose row groups stand at the location (in a cell or on
    // the table itself); none elsewhere.
    pf::Ref<VXDocumentTextRange> rangeOfTableAtLocation(const VXDocumentTextRange* location) const;
    // ---- the caret in a table cell (VXHooterViewCells.cpp) ----
    // A cell's text is edited by an editor of its own over the cell's
    // contents; the field's editor rests meanwhile. The editor that takes
    // the keys now: the cell's while the selection is in a cell.
    VXTextEditor* currentEditor() const;
    VXTextEditor* cellEditor() const { return cellEditor_.get(); }
    // The cell being edited with the selection in its text; none while the
    // selection is in the field's own text or a text box's.
    pf::Ref<VXDocumentTextRange> currentCellRange() const;
    // Puts the selection into the cell a table-cell location names (its fine
    // range counts in the cell's text, clamped to it); false, nothing
    // changed, where the field's text has no such cell.
    bool selectTableCellRange(const VXDocumentTextRange* location);
    // Back to the field's own text, with that selection.
    void leaveTableCell(pf::Range selection);
    // The text a location lies in: a cell's stored contents for a location
    // in a cell, else the field's text.
    pf::Ref<pf::AttributedString> attributedStringAtRange(const VXDocumentTextRange* location) const;
    // A cell's contents as they are drawn (its resolved attributes applied).
    pf::Ref<pf::AttributedString> resolvedAttributedStringAtRange(const VXDocumentTextRange* location) const;
    VXNewTableCell* tableCellAtLocation(const VXDocumentTextRange* location) const;
    // Replaces the location's fine range in the cell's stored contents, or
    // at a text-box location in the box's text, as part of the field's undo
    // (undo puts the old text back the same way); the field's length does
    // not change. A table with formulas computes them again. False, nothing
    // changed, for a location in no cell or box of the text, or a range
    // outside its text. A location in any other kind of inline object
    // raises the internal-inconsistency exception "unsupported location",
    // nothing changed.
    bool replaceTextInRangeWithAttributedString(const VXDocumentTextRange* location, const pf::AttributedString* text);
    // Tab and Shift-Tab in a cell: the next or previous cell, its text
    // selected; past the last cell the table grows by a row.
    bool switchToAdjacentCellForward(bool forward);
    // ---- the caret in a text box (VXHooterViewTextBoxes.cpp) ----
    // A box's text is edited by an editor of its own while the field's
    // editor rests at the box's place; currentEditor() is that editor then.
    VXTextEditor* textBoxEditor() const { return boxEditor_.get(); }
    // The location of the box's text standing at the offset of the field's
    // text, with that range in the box's text.
    static pf::Ref<VXDocumentTextRange> textBoxLocationAtOffset(uint64_t boxOffset, pf::Range range);
    // The box a text-box location names; none elsewhere.
    VXTextBox* textBoxAtLocation(const VXDocumentTextRange* location) const;
    // The box being edited with the selection in its text; none elsewhere.
    pf::Ref<VXDocumentTextRange> currentTextBoxRange() const;
    // Puts the selection into the box's text (clamped to it); false,
    // nothing changed, where the location names no box of the field.
    bool selectTextBoxRange(const VXDocumentTextRange* location);
    // Back to the field's own text, with that selection.
    void leaveTextBox(pf::Range selection);
    // ---- cells selected as cells (VXHooterViewCellSelection.cpp) ----
    // A drag from one cell of a table across others selects the cells
    // between, as cells: the table editor holds them while neither text
    // editor works. Delete empties their texts, copy and cut take them to
    // the clipboard; typing does nothing; a click elsewhere or a move of
    // the caret ends the selection.
    bool hasCellSelection() const;
    // None without a cell selection.
    VXTableEditor* cellSelectionEditor() const;
    // The table at the offset with no cell selected yet, the field's own
    // caret resting at the table's place; false where no table stands.
    bool selectTableCells(uint64_t tableOffset);
    // ---- VXTableTrackerOwner ----
    pf::Ref<VXCellSpec> findTableCellAtWindowPointExtraDataTableRange(pf::Point windowPoint, pf::Object* extraData,
                                                                      pf::Range tableRange) override;
    void tableTrackerSwitchToCellEditorTableOffsetCellIndexExtraData(VXTableTracker* tracker, bool cellEditor,
                                                                     uint64_t tableOffset, uint64_t cellIndex,
                                                                     pf::Object* extraData) override;

    // ---- VXTableTextHost: the table's text is the field's own ----
    pf::Ref<pf::AttributedString> tableHostStringForDocumentPart(const VXDocumentPart* part) override;
    void tableHostDisableTriggers() override { disableTriggers(); }
    void tableHostEnableTriggers() override { enableTriggers(); }
    void tableHostReplaceTableRowsInRangeWithTableRows(const VXDocumentTextRange* range,
                                                       const VXTableRowGroupArray& rowGroups) override;

    // ---- measurement ----
    // The height of the text laid out at exactly that width (margins not
    // subtracted); the field itself does not change. 0 without text.
    double textHeightForWidth(double width);
    // The height of the current box; 0 before the first flow.
    double textHeight() const;
    VXHooterViewStrikeBox* strikeBox() const { return strikeBox_.get(); }
    // Counts the layouts: each new box gives a later number. The only sure
    // sign of a new layout, since a new box may take the old one's place in
    // memory.
    uint64_t layoutGeneration() const { return layoutGeneration_; }
    // The text laid out for a field: the whole string into one box, its
    // prefix and suffix hidden from offsets. Width 0 (or a single line)
    // does not wrap.
    static pf::Ref<VXHooterViewStrikeBox> renderAttributedString(const pf::AttributedString* text, bool singleLine,
                                                                 uint64_t prefixLength, uint64_t suffixLength,
                                                                 double frameWidth, VXLayoutProcessOwner* owner,
                                                                 VXTextVariableProvider* variables,
                                                                 VXPageInfoProvider* pageInfo);

    // ---- View ----
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void frameDidChange() override;
    // The rectangle a focus ring goes round: the bounds of a fixed-frame
    // field, none for any other.
    pf::Rect focusRingMaskBounds() const;

    // ---- VXStrikeContainerEncloser ----
    VXEditorView* encloserView() const override;
    VXStrikeContainer* enclosedStrikeContainer() const override { return strikeBox_.get(); }

    // ---- VXTextEditorOwner ----
    void willPerformEditForTextEditor(VXTextEditor*) override {}
    VXUndoManager* undoManagerForTextEditor(VXTextEditor*) override { return undoManager_.get(); }
    VXTrackChangesInfoProvider* trackChangesInfoProviderForTextEditor(VXTextEditor*) override { return this; }
    pf::Ref<VXDocumentTextRange> documentTextRangeForTextEditor(VXTextEditor* editor) override;
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForTextEditor(VXTextEditor* editor) override;
    VXDocumentStyleEnvironment* styleEnvironmentForTextEditor(VXTextEditor*) override { return hooterViewStyleEnvironment(); }
    VXSnippetExpander* snippetExpanderForTextEditor(VXTextEditor*) override { return snippetExpander(); }
    const VXAutotitleConfiguration* autotitleConfigurationForTextEditor(VXTextEditor*) override
    {
        return autotitleConfiguration();
    }
    void adjustStatusForTextEditor(VXTextEditor*) override { triggerStatusAdjust(); }
    void selectionChangedForTextEditor(VXTextEditor*) override;
    bool editingEnabledForTextEditor(VXTextEditor*) override { return enabled_; }
    bool textEditorDoCommand(VXTextEditor*, VXCommand command) override;
    pf::Size limitingSizeForInlineObjectForTextEditor(VXTextEditor*) override;
    void beepForTextEditor(VXTextEditor*) override;
    // While the field has the keyboard its text is what the palettes and
    // the style menus work on, as a document's text is.
    VXEditUIProvider* editUIProviderForTextEditor(VXTextEditor*) override;
    void showLockedStyleSetAlertForTextEditor(VXTextEditor*) override;
    // A style made from the field's text: its editor runs in create mode
    // over the owner's style set.
    bool editStyleForTextEditor(VXStyle* style, VXTextEditor*) override;
    // ---- VXTrackChangesInfoProvider: the owner's, else never tracked ----
    VXChangeAuthor* changeAuthor() override;
    // ---- VXStringModelProvider ----
    VXString* provideStringModelForObject(pf::Object*) override { return text_.get(); }
    uint64_t stringModelGeneration() const override { return 0; }
    // ---- VXStringClient ----
    void vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage) override;
    // ---- VXUndoManagerOwner ----
    // Undo gives the selection back with the text.
    void snapshotEditingState(VXPlatformUndoManager* undoManager) override;
    // ---- VXLayoutProcessOwner ----
    uint64_t lastFlowPageCount() const override { return 1; }
    VXAutotitleMap* autotitleMap() const override { return nullptr; }
    VXNoteStreamContainer* noteStreamContainer() const override { return nullptr; }
    // ---- VXTextVariableProvider, VXPageInfoProvider ----
    QDateTime creationDate() const override;
    QDateTime openingDate() const override;
    QString getVariableStringWithIndex(uint64_t index) const override;
    uint64_t changeCount() const override { return 0; }
    QString pageNumberString() const override;
    QString totalPageNumberString() const override;
    // ---- VXRenderingDelegate: the editor draws the selection and caret ----
    std::optional<int> authorColorForChangeAuthorID(uint64_t authorID) override;
    void drawBackgroundForObjectContextRenderOptions(pf::Object* container, pf::GraphicsContext* context,
                                                     uint32_t renderOptions) override;
    void drawForegroundForObjectContextRenderOptions(pf::Object* container, pf::GraphicsContext* context,
                                                     uint32_t renderOptions) override;
    // Which cell of which table is being drawn, for the tint of selected
    // cells.
    void willRenderContainerWithRangeContainerOffsetCorrection(pf::Range range, int64_t correction) override;
    void willRenderTableAtOffset(uint64_t offset) override;
    void didRenderTable() override;
    void willRenderTableCellOfIndex(uint64_t index) override;
    // ---- VXExtraDrawingView: handlers draw over the text, in order ----
    void setExtraDrawingHandler(VXExtraDrawingHandler* handler) override;
    void removeExtraDrwingHandler(VXExtraDrawingHandler* handler) override;
    void refreshExtraDrawingInRect(pf::Rect rect) override { setNeedsDisplayInRect(rect); }

protected:
    // Edits the owner makes (setText, applyText, clearText, the flags'
    // styles) are no change of the user's: the owner hears nothing of them.
    struct SilentChanges {
        explicit SilentChanges(VXHooterView& field) : field_(field) { ++field_.silentChangeLevel_; }
        ~SilentChanges() { --field_.silentChangeLevel_; }
        VXHooterView& field_;
    };

private:
    void runPendingReactions();
    void ensureEditorWorks();
    void observeNotifications();
    void stylesChanged();
    bool performFieldCommand(VXCommand command);
    bool performNamedFieldCommand(const QString& selector);
    void insertKeyText(const QString& text) override { insertText(text); }
    void passKeyOn(const pf::ui::KeyEvent& event) override;
    bool performInsertCommand(VXCommand command);
    bool validateInsertAction(const QString& action, bool* known) const;
    void setParagraphDirectionOfSelection(bool rightToLeft);
    void changeListLevel(int32_t change);
    pf::Range replaceHyperlinkRange(pf::Range range, const pf::AttributedString* replacement, bool tracked);
    void showObjectEditPopover(std::unique_ptr<VXGraphicObjectEditPopover> popover, const VXDocumentTextRange* location,
                               VXGraphicObject* object);
    void applyObjectEdit(VXGraphicObjectEditPopover& popover);
    void retireObjectEditPopover();
    void insertNewlineCommand();
    bool tabToNextField();
    bool pasteboardTextFits(VXPasteboard* pasteboard) const;
    void handleTextClick(const pf::ui::MouseEvent& event, VXCharacterEdge edge);
    // Follows a press until the button goes up, extending the editor's
    // selection to the edge under the mouse (points without one are passed
    // over).
    void followEditorDrag(VXTextEditor& editor, const std::function<std::optional<VXCharacterEdge>(pf::Point)>& edgeAt);
    bool handleHyperlinkClick(const pf::ui::MouseEvent& event, VXCharacterEdge edge);
    bool dragSelectedText(const pf::ui::MouseEvent& press);
    void followHyperlink(const QString& address);
    void setDropSpot(std::optional<VXCharacterEdge> spot);
    std::optional<pf::Rect> dropSpotRect() const;
    void invalidateDropSpotIndicator();
    int32_t dragContentFlagsOfPasteboard(const pf::ui::Pasteboard& pasteboard) const;
    pf::ui::DragOperation dragOperationForSource() const;
    bool dropRefusedAtPoint(pf::Point location, VXCharacterEdge edge);
    // A drop in a cell's text or a box's.
    bool dropRefusedInNestedText(const VXDocumentTextRange* nested) const;
    bool dropIntoNestedText(pf::Ref<VXDocumentTextRange> nested, VXPasteboard* contents);
    void setDropCell(pf::Ref<VXDocumentTextRange> cell);
    void setDropTextBox(pf::Ref<VXDocumentTextRange> box);
    // The editor whose selection the field's own drag carries.
    VXTextEditor* dragSourceEditor() const;
    // The field's own drag carries the selection of a cell's or a box's text.
    bool dragFromNestedText() const;
    pf::Range clearDraggedSelection(pf::Range* moved);
    void buildObjectOverlayView();
    void removeObjectOverlayView();
    // Tell assistive technologies the text was laid out again, the
    // selection moved or another editor took the keys
    // (VXHooterViewAccessibility.cpp).
    void accessibilityTextFlowed();
    void accessibilitySelectionChanged();
    // The caret went into a cell's text or back into the field's.
    void accessibilityEditorChanged();
    void flowText();
    void layOutAndPlace();
    pf::Ref<pf::MutableAttributedString> resolveStringForLayout() const;
    void insertEnclosingFormat(pf::MutableAttributedString* layout) const;
    double availableWidth() const;
    void positionStrikeBox();
    pf::Size calcFrameSizeWithStrikeSize(pf::Size strikeSize) const;
    pf::ui::ScrollView* enclosingScrollView() const;
    uint32_t renderOptions() const;
    pf::Ref<pf::Dictionary> freshTextAttributes() const;
    pf::Ref<pf::MutableAttributedString> storedFormOf(const pf::AttributedString* text) const;
    void imposeStylesOn(pf::MutableAttributedString* text, pf::Range range) const;

    VXHooterViewOwner* owner_ = nullptr;   // not owned
    int64_t silentChangeLevel_ = 0;
    bool statusAdjustPending_ = false;
    bool changeNotificationPending_ = false;
    std::vector<pf::NotificationCenter::Token> observers_;
    QString overridingSelector_;
    int64_t inhibitMarkedTextValidation_ = 0;
    VXHyperlinkOpener hyperlinkOpener_;
    // The link waiting to be followed, none when none waits.
    std::unique_ptr<pf::ui::Timer> hyperlinkTimer_;
    bool draggingSelection_ = false;
    std::optional<VXCharacterEdge> dropSpot_;
    pf::Ref<VXDocumentTextRange> dropCell_;
    pf::Ref<VXDocumentTextRange> dropBox_;
    // The editor whose selection the field's own drag carries: the field's,
    // the edited box's or the edited cell's; none without such a drag.
    VXTextEditor* dragSource_ = nullptr;
    int32_t dragContentFlags_ = 0;
    // The field's own drag copies rather than moves.
    bool dragCopiesSelection_ = false;
    pf::ui::View* objectOverlayView_ = nullptr;   // a subview, when shown
    std::unique_ptr<pf::ui::View> retiredObjectOverlay_;
    pf::Ref<pf::Array> objectOverlayActions_;
    pf::Point objectOverlayPoint_{};
    int64_t objectOverlayBlockLevel_ = 0;
    std::unique_ptr<VXValuePopupBox> valuePopupBox_;
    std::unique_ptr<VXHooterViewTrackerFeedback> trackerFeedback_;
    std::unique_ptr<VXHooterViewObjectEditing> objectEditing_;
    VXHooterViewObjectEditing& objectEditing();
    bool selectInlineObjectAtPoint(const pf::ui::MouseEvent& event);
    bool handleTableClick(const pf::ui::MouseEvent& event);
    bool handleTableCellClick(const pf::ui::MouseEvent& event, const VXDocumentTextRange* location,
                              const VXDocumentTextRange* table);
    bool trackTableEdge(const pf::ui::MouseEvent& press, const VXDocumentTextRange* location,
                        const VXDocumentTextRange* table, const VXTableHitTestResult& hit);
    void openTableEdgeValuePopup(const pf::ui::MouseEvent& press, const VXDocumentTextRange* location,
                                 const VXDocumentTextRange* table);
    bool selectionInTable(const VXDocumentTextRange* table) const;
    // A first press inside the selection of the cell being edited.
    bool pressInCellSelection(const pf::ui::MouseEvent& event, const VXDocumentTextRange* location) const;
    bool trackTableCellPress(const pf::ui::MouseEvent& event, const VXDocumentTextRange* location,
                             const VXDocumentTextRange* table, bool mouseWentUp);
    void moveSelectionEndInCell(int32_t direction, int32_t granularity, bool extend);
    // The cell next to the edited one in a direction of the table's grid,
    // its caret at the start (or at the end going back); none at the
    // table's edge.
    pf::Ref<VXDocumentTextRange> adjacentCellInDirection(int32_t direction) const;
    void leaveTableCellIfGone();
    void recomputeTableFormulasAfterCellChange(uint64_t tableOffset, VXNewTableCell* cell);
    // ---- alike for a cell's text and a box's (VXHooterViewNestedEditing.cpp)
    // The caret is in the nested text the location names (a cell's or a
    // box's).
    bool editingNestedTextAt(const VXDocumentTextRange* location) const;
    // The editor of the kind of nested text the location names.
    VXTextEditor& nestedEditorFor(const VXDocumentTextRange* location) const;
    bool selectNestedTextRange(const VXDocumentTextRange* location);
    // Going into another nested text: the field's editor stops and rests at
    // the offset, the nested editor stops when it has a text open.
    void restFieldEditorAt(uint64_t offset, VXTextEditor& nested, bool nestedOpen);
    // The nested editor, woken, selects `wanted` clamped to its text;
    // `entered` when it has just taken a new text.
    void showNestedSelection(VXTextEditor& nested, pf::Range wanted, bool entered);
    // The field's editor takes the keys again, with that selection.
    void returnToFieldText(pf::Range selection);
    void wakeEditorIfFocused(VXTextEditor* editor);
    // What a kind of nested text adds to a replacement in it.
    struct NestedWrite {
        const char* whose;             // "the cell's", for the log
        uint64_t standIn;              // its character in the field's text
        std::function<void()> written; // after the change, before the layout
    };
    // The replacement of the location's fine range in `target`, the nested
    // text's stored contents, as a step of the field's undo.
    bool replaceNestedContents(const VXDocumentTextRange* location, pf::MutableAttributedString* target,
                               const pf::AttributedString* text, const NestedWrite& write);
    bool moveWithinNestedText(VXTextEditor& nested, VXString* string, pf::Range selected, VXCharacterEdge end,
                              int32_t direction, int32_t granularity, bool extend);
    bool replaceTextInTextBox(const VXDocumentTextRange* location, const pf::AttributedString* text);
    void leaveTextBoxIfGone();
    void moveSelectionEndInTextBox(int32_t direction, int32_t granularity, bool extend);
    std::optional<VXCharacterEdge> textBoxEdgeAtPoint(pf::Point point, uint64_t boxOffset) const;
    bool handleTextBoxClick(const pf::ui::MouseEvent& event);
    void endCellSelection();
    // True when the command was taken by the selected cells.
    bool performCellSelectionCommand(const QString& selector);
    void copyCells();
    void cutCells();
    void leaveCellSelectionIfStale();
    pf::Ref<VXDocumentTextRange> renderedCellLocation(pf::Object* object) const;
    std::unique_ptr<VXHooterViewCellSelection> cellSelection_;
    bool renderingTable_ = false;
    uint64_t renderedTableOffset_ = 0;
    uint64_t renderedCellIndex_ = 0;
    int64_t renderedOffsetCorrection_ = 0;
    pf::Ref<VXUndoManager> undoManager_;
    pf::Ref<VXHooterViewStrikeBox> strikeBox_;
    uint64_t layoutGeneration_ = 0;
    pf::Ref<VXString> text_;
    bool enabled_ = true;
    pf::Ref<VXTextEditor> editor_;
    // The editor of a cell's text and the cell it edits (none outside cells).
    pf::Ref<VXTextEditor> cellEditor_;
    pf::Ref<VXHooterViewCellText> cellText_;
    // The editor of a text box's text and the box it edits (none outside
    // boxes).
    pf::Ref<VXTextEditor> boxEditor_;
    pf::Ref<VXHooterViewTextBoxText> boxText_;
    pf::Ref<VXPageEditorView> editorView_;
    int64_t triggerNestingLevel_ = 0;
    bool textFlowPending_ = false;
    std::vector<VXExtraDrawingHandler*> extraDrawingHandlers_;   // not owned
    bool usesFixedFrame_ = false;
    VXHooterViewFlags flags_;
    bool clearsBackground_ = true;
    double horizontalMargin_ = 3.0;
    double verticalMargin_ = 2.0;
    pf::Ref<VXParagraphStyle> paragraphStyle_;
    VXParagraphDirection* paragraphDirection_ = nullptr;   // a shared value
    pf::Ref<VXCharacterStyle> characterStyle_;
    pf::Ref<pf::AttributedString> enclosingFormat_;
    uint64_t enclosingFormatOffset_ = 0;
    pf::Ref<VXCharacterFont> forcedFont_;
    double forcedFontSize_ = 0;
    // The open object popover; closed ones wait here until their own
    // callbacks have returned.
    std::unique_ptr<VXGraphicObjectEditPopover> objectEditPopover_;
    std::vector<std::unique_ptr<VXGraphicObjectEditPopover>> retiredObjectEditPopovers_;
    std::shared_ptr<bool> popoversAlive_ = std::make_shared<bool>(true);
    // Last: it goes first, while the editor it reads is still there.
    std::unique_ptr<VXHooterViewAccessibility> accessibility_;
};
