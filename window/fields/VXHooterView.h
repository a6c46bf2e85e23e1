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

#include "window/fields/VXHooterViewStrikeBox.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "document/flow/VXLayoutProcessOwner.h"
#include "document/flow/VXPageInfoProvider.h"
#include "document/flow/VXTextVariableProvider.h"
#include "editing/objects/trackers/VXTracker.h"
#include "editing/text/accessors/VXDocumentPageContainer.h"
#include "editing/text/typing/VXTextEditor.h"
#include "editing/text/typing/VXTextEditorOwner.h"
#include "foundation/undo/VXUndoManager.h"
#include "model/text/editing/VXString.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/AttributedString.h"
#include "pf/ui/View.h"

#include <memory>
#include <vector>

class VXCharacterFont;
class VXHooterViewAccessibility;
class VXCharacterStyle;
class VXPageEditorView;
class VXParagraphDirection;
class VXParagraphStyle;

namespace pf::ui {
class ScrollView;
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
};

class VXHooterView : public pf::ui::View,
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
                     public VXExtraDrawingView {
public:
    explicit VXHooterView(const pf::Rect& frame);
    ~VXHooterView() override;

    // ---- configuration ----
    void setUsesFixedFrame(bool fixed) { usesFixedFrame_ = fixed; }
    bool usesFixedFrame() const { return usesFixedFrame_; }
    void setSingleLine(bool singleLine);
    bool singleLine() const { return flags_.singleLine; }
    void setClearsBackground(bool clears) { clearsBackground_ = clears; }
    bool clearsBackground() const { return clearsBackground_; }
    void setEnabled(bool enabled);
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

    // ---- flowing ----
    // Flows now, or at the outermost enable while triggers are disabled.
    void triggerTextFlow();
    void disableTriggers() { ++triggerNestingLevel_; }
    void enableTriggers();

    // ---- measurement ----
    // The height of the text laid out at exactly that width (margins not
    // subtracted); the field itself does not change. 0 without text.
    double textHeightForWidth(double width);
    // The height of the current box; 0 before the first flow.
    double textHeight() const;
    VXHooterViewStrikeBox* strikeBox() const { return strikeBox_.get(); }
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
    // Assistive technologies hear of it (VXHooterViewAccessibility.cpp).
    void selectionChangedForTextEditor(VXTextEditor* editor) override;
    // ---- VXTrackChangesInfoProvider: a field's edits are never tracked ----
    VXChangeAuthor* changeAuthor() override { return nullptr; }
    // ---- VXStringModelProvider ----
    VXString* provideStringModelForObject(pf::Object*) override { return text_.get(); }
    uint64_t stringModelGeneration() const override { return 0; }
    // ---- VXStringClient ----
    void vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage) override;
    // ---- VXUndoManagerOwner ----
    void snapshotEditingState(VXPlatformUndoManager*) override {}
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
    void drawBackgroundForObjectContextRenderOptions(pf::Object* container, pf::GraphicsContext* context,
                                                     uint32_t renderOptions) override;
    void drawForegroundForObjectContextRenderOptions(pf::Object* container, pf::GraphicsContext* context,
                                                     uint32_t renderOptions) override;
    // ---- VXExtraDrawingView: handlers draw over the text, in order ----
    void setExtraDrawingHandler(VXExtraDrawingHandler* handler) override;
    void removeExtraDrwingHandler(VXExtraDrawingHandler* handler) override;
    void refreshExtraDrawingInRect(pf::Rect rect) override { setNeedsDisplayInRect(rect); }

private:
    // Tells assistive technologies the text was laid out again.
    void accessibilityTextFlowed();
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

    pf::Ref<VXUndoManager> undoManager_;
    pf::Ref<VXHooterViewStrikeBox> strikeBox_;
    pf::Ref<VXString> text_;
    bool enabled_ = true;
    pf::Ref<VXTextEditor> editor_;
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
    // Last: it goes first, while the editor it reads is still there.
    std::unique_ptr<VXHooterViewAccessibility> accessibility_;
};
