#pragma once
// The view in which the user builds a find or replace expression. It shows
// the expression tree's display string (literal text as itself, every other
// node as token pictures, see find/editing/VXRegexDisplayString.h) and edits
// it like text: each edit asks the current tree for a new one and swaps it
// in, keeping the old one for undo. Offsets are display-string offsets in
// UTF-16 units; the string ends with the end-of-text unit U+0003, so the
// last caret offset is the length less one. A selection always covers whole
// elements of one group.

#include "find-ui/regex-editor/VXRegexEditorDelegate.h"
#include "find-ui/regex-editor/VXRegexEditorLayout.h"

#include "find/editing/VXRegexPosition.h"
#include "foundation/records/VXTextRecords.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/AttributedString.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pf {
class TextLabel;
}

// The pasteboard types of copied fragments; the plain text is the desktop's,
// so that other programs read a copied expression as text.
inline const QString kVXRegexXMLType = QStringLiteral("VXRegexXMLType");
inline const QString kVXRegexGroupOffsetType = QStringLiteral("VXRegexGroupOffsetType");
inline const QString kVXRegexPlainStringType = pf::ui::PasteboardTypeString;

class VXRegexEditor : public pf::ui::View, public VXUndoManagerOwner {
public:
    explicit VXRegexEditor(const pf::Rect& frame);
    ~VXRegexEditor() override;

    // ---- content and configuration ----
    const pf::Ref<VXRegexGroup>& regex() const { return regex_; }
    // Nothing when equal; else the caret goes to 0 and the change is
    // undoable but not reported to the delegate.
    void setRegex(const pf::Ref<VXRegexGroup>& regex);
    void clearUndoStack() { undoManager_->reset(); }
    VXUndoManager* undoManager() const { return undoManager_.get(); }
    void setDelegate(VXRegexEditorDelegate* delegate) { delegate_ = delegate; }
    VXRegexEditorDelegate* delegate() const { return delegate_; }
    // What the make-element editors need of the document, as the delegate
    // answers; none without a delegate.
    VXAutotitleConfiguration* autotitleConfiguration();
    VXNoteStreamContainer* noteStreamContainer();
    void setSingleLine(bool singleLine);
    bool singleLine() const { return singleLine_; }
    // The direction of a text without a strong character (the interface's
    // at first); any other takes its first strong character's.
    void setDefaultRightToLeft(bool rightToLeft);
    bool paragraphRightToLeft() const { return layout().rightToLeft(); }
    void setFontSize(double size);
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Drops the display string and the layout.
    void invalidateRendering();
    const pf::AttributedString& attributedStringRepresentation() const;
    uint64_t length() const { return attributedStringRepresentation().length(); }
    // The token type at the offset, -1 for anything but a token.
    int32_t regexInlineTypeAtOffset(uint64_t offset) const;
    const VXRegexEditorLayout& layout() const;
    // Where the layout's top left stands, measured from the view's top left
    // (y downwards, as the layout counts).
    pf::Point layoutOrigin() const;
    // A rectangle of the layout in the view's own coordinates (y upwards).
    pf::Rect viewRectForLayoutRect(const pf::Rect& rect) const;

    // ---- editing ----
    void changeRegexNotify(const pf::Ref<VXRegexGroup>& regex, bool notify);
    void deleteRange(pf::Range range);
    void replaceRangeWithString(pf::Range range, const QString& string);
    void typeTextAtSelection(const QString& text);
    void insertElementAtSelection(const pf::Ref<VXRegex>& element);
    void insertElementsAtSelectionSelect(const VXRegexGroup::Elements& elements, bool select);
    void deleteSelection(bool forward);
    void groupSelection();
    void ungroupSelection();
    // Opens the element editor of the node at the selection's start (the
    // runner below); the node it answers takes the old one's place, and the
    // selection follows the change of length either way.
    void editElementAtSelection();
    // Shows an element's editor with its title (none for a make element,
    // whose panel has its own) and answers the changed node, or none when
    // the user cancels. The editor starts with the element panels over its
    // window; without a runner nothing is edited.
    using ElementEditorRunner = std::function<pf::Ref<VXRegex>(const pf::Ref<VXRegex>& node, const QString& title)>;
    void setElementEditorRunner(ElementEditorRunner runner) { elementEditorRunner_ = std::move(runner); }
    // The panels: each node's element editor in a modal window, a make
    // element's own panel with what the delegate offers.
    ElementEditorRunner panelElementEditorRunner();
    // The title of the editor of a node's kind; empty for nodes without one.
    static QString elementEditorTitle(const VXRegex& node);
    // The selected elements as a new group, with the number of capturing
    // groups before them; none without a range selection.
    pf::Ref<VXRegexGroup> extractSelectedRegex(int64_t* groupOffset) const;
    bool copySelectionToPasteboard(pf::ui::Pasteboard& pasteboard) const;
    bool pasteFromPasteboardSelect(const pf::ui::Pasteboard& pasteboard, bool select);
    // The edit menu's commands; false where the platform would beep.
    bool copy();
    bool cut();
    bool paste();
    void selectAll();
    void undo();
    void redo();
    // The element that starts at the offset (or ends there).
    pf::Range getElementRangeWithOffsetAtBeginingOrEnd(uint64_t offset, bool offsetIsAtEnd) const;

    // ---- selection ----
    bool hasSelection() const { return selection_.length > 0; }
    pf::Range selectedRange() const { return selection_; }
    VXCharacterEdge selectionAnchor() const { return anchor_; }
    VXCharacterEdge selectionEnd() const { return end_; }
    VXCharacterEdge quantizeEdge(VXCharacterEdge edge) const;
    void setOriginalSelectionAnchore(VXCharacterEdge edge);
    void setSelectionRange(pf::Range range);
    void extendOriginalSelectionTo(VXCharacterEdge edge);
    void moveSelectionRight(bool extend);
    void moveSelectionLeft(bool extend);
    void moveSelectionUp(bool extend);
    void moveSelectionDown(bool extend);
    void moveSelectionRightOneWord(bool extend);
    void moveSelectionLeftOneWord(bool extend);
    void moveSelectionToDocumentBegining(bool extend);
    void moveSelectionToDocumentEnd(bool extend);

    // The special characters and texts the insert menus put in: a break,
    // a custom character or a variable as a special-character token (the
    // text's first unit), a text as literal text.
    void tarsinInsertBreak(const QString& represented);
    void tarsinInsertCustomCharacter(const QString& represented) { tarsinInsertBreak(represented); }
    void tarsinInsertVariable(const QString& represented) { tarsinInsertBreak(represented); }
    void tarsinInsertSpacialCharacter(const QString& represented);
    void insertTabIgnoringFieldEditor();

    // ---- the character-attribute filter ----
    // The formatting a match must have (find) or the replacement gets
    // (replace): every character attribute key, the null object where the
    // filter says nothing.
    const pf::MutableDictionary* characterAttributes() const { return characterAttributes_.get(); }
    // For owners loading a filter: undoable, not told to the delegate.
    void setCharacterAttributes(const pf::Dictionary* attributes);
    void setCharacterAttributesNotify(const pf::Dictionary* attributes, bool notify);
    // What the formatting tools set: a character style or variation clears
    // every other attribute in the same step.
    void setCharacterAttributeForKey(const pf::Ref<pf::Object>& value, const QString& key);
    void clearAllAttributes(bool undoable);
    void clearFormatting();
    bool hasFormatting() const;
    void setSupportsAttributes(bool supports) { supportsAttributes_ = supports; }
    bool supportsAttributes() const { return supportsAttributes_; }

    // ---- drag and drop ----
    // Drags the selection (a press inside it that moves).
    pf::ui::DragOperation initiateDrag();
    pf::ui::DragOperation draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    pf::ui::DragOperation draggingUpdated(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    void draggingExited() override;
    bool performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    bool dropSpotIndicatorOn() const { return dropSpotIndicatorOn_; }
    VXCharacterEdge dropSpotIndicatorCharacterEdge() const { return dropSpotIndicatorEdge_; }

    // ---- input method ----
    bool hasMarkedText() const override { return markedRange_.location != pf::NotFound; }
    pf::Range markedRange() const { return markedRange_; }

    // ---- the view ----
    bool acceptsFirstResponder() const override { return enabled_; }
    void frameDidChange() override { invalidateRendering(); }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void mouseDragged(const pf::ui::MouseEvent& event) override;
    void mouseUp(const pf::ui::MouseEvent& event) override;
    void keyDown(const pf::ui::KeyEvent& event) override;
    bool performKeyEquivalent(const pf::ui::KeyEvent& event) override;
    // Its editing keys are its own, not the Edit menu's: they act on the
    // field, never on the document behind it.
    bool takesKeyEquivalentBeforeMenus(const pf::ui::KeyEvent& event) const override;
    void insertText(const QString& text) override;
    void setMarkedText(const QString& text, pf::Range selectedRange) override;
    void unmarkText() override;
    pf::Rect firstRectForMarkedText() const override;

    // VXUndoManagerOwner
    void snapshotEditingState(VXPlatformUndoManager* undoManager) override;

private:
    struct SelectionSnapshot {
        VXCharacterEdge anchor;
        VXCharacterEdge end;
        pf::Range selection;
    };
    void ensureState(const SelectionSnapshot& snapshot, VXPlatformUndoManager* undoManager);
    SelectionSnapshot snapshot() const { return {anchor_, end_, selection_}; }
    void selectionChanged();
    void setOneCharacterAttribute(const pf::Ref<pf::Object>& value, const QString& key);
    void attributesChanged(bool notify);
    void willType();
    void didType();
    uint64_t lastCaretOffset() const { return length() - 1; }
    pf::Ref<VXRegexPosition> positionForOffset(uint64_t offset) const;
    // The edge to move from and the snapped result of a move.
    VXCharacterEdge movementStart(bool rightOrDown, bool extend);
    VXCharacterEdge stepEdge(VXCharacterEdge from, bool forward) const;
    // One caret place left or right as the line is drawn.
    VXCharacterEdge visualStep(VXCharacterEdge from, bool rightwards) const;
    void extendVisuallyTo(VXCharacterEdge edge);
    VXCharacterEdge wordStep(VXCharacterEdge from, bool forward) const;
    void finishMove(VXCharacterEdge edge, bool extend);
    void moveVertically(bool down, bool extend);
    VXCharacterEdge hitTestView(pf::Point point) const;
    std::vector<double> runWidths(const QString& run, bool rightToLeft) const;
    // A run of literal text in one direction, set as it is drawn.
    static pf::TextLabel runLabel(const QString& run, bool rightToLeft, double fontSize);
    void drawLine(pf::GraphicsContext& context, uint64_t line) const;
    void drawMark(pf::GraphicsContext& context, uint64_t offset) const;

    VXRegexEditorDelegate* delegate_ = nullptr;
    pf::Ref<VXRegexGroup> regex_;
    pf::Ref<VXUndoManager> undoManager_;
    mutable pf::Ref<pf::MutableAttributedString> cachedDisplay_;
    mutable std::unique_ptr<VXRegexEditorLayout> cachedLayout_;
    double horizontalMargin_ = 3.0;
    double verticalMargin_ = 2.0;
    double lineSpacing_ = 20.0;
    double fontSize_ = 12.0;
    bool singleLine_ = false;
    bool defaultRightToLeft_ = false;
    bool enabled_ = true;
    VXCharacterEdge anchor_{0, true};
    VXCharacterEdge end_{0, true};
    pf::Range selection_{0, 0};
    pf::Range markedRange_{pf::NotFound, 0};
    int32_t trackingState_ = 0;
    pf::Range anchorWordRange_{0, 0};
    bool insideTypingSequence_ = false;
    bool firstTypingInSequence_ = false;
    uint64_t typingSequenceCaretOffset_ = 0;
    int64_t blockSelectionChangeNotifications_ = 0;
    ElementEditorRunner elementEditorRunner_;
    bool dragContainsGoodStuff_ = false;
    bool dropSpotIndicatorOn_ = false;
    VXCharacterEdge dropSpotIndicatorEdge_{0, true};
    bool draggingFromSelf_ = false;
    pf::Ref<pf::MutableDictionary> characterAttributes_;
    bool supportsAttributes_ = true;
};
