#pragma once
// A small editable view that shows one paragraph of sample text in a
// character style (with its variation), a paragraph style and a paragraph
// direction, as the style editors preview the style they edit. It is an
// editor of its own: one attributed string laid out in one frame, the
// shared selection and marked-text controllers driven as their owner, and
// no undo, spelling or document.
//
// The view is not flipped. The text lies in the bounds less 10 points left
// and right and 4 points top and bottom (the text bounds), its first line at
// the top of them. Every character carries the same four attributes, set
// over the whole string after each change; the string always ends with the
// end-of-text character, which the caret never passes.

#include "object-editing/trackers/VXTracker.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/selection/VXMarkedText.h"
#include "text-editing/selection/VXSelection.h"
#include "document/flow/VXTextVariableProvider.h"
#include "strikes/base/VXStrikeContainer.h"

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/ui/View.h"
#include "window/views/VXCommandTable.h"

#include <QString>

#include <cstdint>
#include <vector>

class VXCharacterStyle;
class VXPageEditorView;
class VXParagraphDirection;
class VXParagraphStyle;
class VXPlatformPasteboard;
class VXString;
class VXVerticalStrikeCluster;

class VXTarsinPreviewView : public pf::ui::View,
                            public VXCommandResponder,
                            public VXSelectionOwner,
                            public VXMarkedTextOwner,
                            public VXStrikeContainer,
                            public VXParagraphAttributesUIClient,
                            public VXTextVariableProvider,
                            public VXExtraDrawingView {
public:
    // Render options of the text: strikes, markup and backgrounds on screen.
    static constexpr uint32_t BaseRenderOptions = 0x47;
    static constexpr uint32_t RenderDark = 0x400;
    static constexpr uint32_t RenderFocused = 0x800;
    static constexpr uint32_t SelectionForegroundRenderOptions = 0x40;

    explicit VXTarsinPreviewView(const pf::Rect& frame);
    ~VXTarsinPreviewView() override;

    // What a style editor does once its window has loaded the view.
    void awakeFromNib();

    // ---- content
    // The text shown, without its end-of-text character.
    QString getText() const;
    void setText(const QString& text);
    const pf::AttributedString* attributedText() const { return text_.get(); }
    VXCharacterStyle* characterStyle() const { return characterStyle_.get(); }
    int32_t characterStyleVariation() const { return characterStyleVariation_; }
    void setCharacterStyleVariation(VXCharacterStyle* style, int32_t variation);
    VXParagraphStyle* paragraphStyle() const { return paragraphStyle_.get(); }
    // The style is shared with the one who set it: a new alignment changes it.
    void setParagraphStyle(VXParagraphStyle* style);
    VXParagraphDirection* paragraphDirection() const { return paragraphDirection_.get(); }
    uint32_t direction() const;
    void setDirection(uint32_t value);
    uint32_t alignment() const;
    void setAlignment(uint32_t value);
    bool shouldTabToNextField() const { return shouldTabToNextField_; }
    void setShouldTabToNextField(bool on) { shouldTabToNextField_ = on; }
    double horizontalMargin() const { return horizontalMargin_; }
    double verticalMargin() const { return verticalMargin_; }

    // ---- geometry and layout
    pf::Rect getTextBounds() const;
    pf::Point pixelToLocalPixel(pf::Point point) const;
    // Lays the text out anew (a resize alone does not).
    void flowText();
    // flowText and a full redraw.
    void recalcText();
    VXVerticalStrikeCluster* strike() const { return strike_.get(); }
    // Counts the layouts: each flowText gives a later number. The only sure
    // sign of a new layout, since a new strike may take the old one's place
    // in memory.
    uint64_t layoutGeneration() const { return layoutGeneration_; }

    VXSelection* selectionController() const { return selection_.get(); }
    VXMarkedText* markedText() const { return markedText_.get(); }
    bool hasFocus() const { return hasFocus_; }
    void setIsFocused(bool focused);

    // ---- the text as the selection reads it
    QString getString() const;
    uint64_t length() const;
    char16_t getCharacterAtIndex(uint64_t index) const;
    QString substringWithRange(pf::Range range) const;
    pf::Range getParagraphRangeAtOffset(uint64_t offset) const;
    pf::Range getWordRangeAtOffset(uint64_t offset) const;
    VXCharacterEdge quantizeCharacterEdgeDontTrailParagraphEnd(VXCharacterEdge edge, bool dontTrailParagraphEnd) const;

    // ---- editing
    void insertTextInRange(const QString& string, pf::Range range);
    void insertTextAtSelection(const QString& string);
    void insertNewline();
    void insertTab();
    void deleteSelectionOrBackward();
    void deleteForward();
    void selectAll();
    // The menu commands by their selector names ("copy:", "paste:", …).
    bool validateMenuItem(const QString& selector) const;
    bool validateCommand(VXCommand command) const;
    // Performs a command of the key bindings; false when it is not one of ours.
    bool doCommandBySelector(const QString& selector);
    VXCommandContext commandContext() const override { return VXCommandContextPreviewView; }
    bool performCommand(VXCommand command) override;
    void copy(VXPlatformPasteboard* pasteboard);
    void cut(VXPlatformPasteboard* pasteboard);
    void clear();
    void paste(VXPlatformPasteboard* pasteboard);

    // ---- input methods
    bool hasMarkedText() const override;
    pf::Range markedRange() const;
    pf::Range selectedRange() const;
    void setMarkedTextSelectedRangeReplacementRange(const QString& string, pf::Range selected, pf::Range replacement);
    void insertTextReplacementRange(const QString& string, pf::Range replacement);
    // The first rectangle of the range in screen coordinates.
    pf::Rect firstRectForCharacterRange(pf::Range range) const;
    // The text of the proposed range where it meets the text; empty when
    // it does not.
    QString attributedSubstringForProposedRange(pf::Range range, pf::Range* actualRange) const;

    // ---- pf::ui::View
    bool acceptsFirstResponder() const override { return true; }
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void windowDidChangeMainStatus() override;
    void keyDown(const pf::ui::KeyEvent& event) override;
    bool performKeyEquivalent(const pf::ui::KeyEvent& event) override;
    void insertText(const QString& text) override;
    void setMarkedText(const QString& text, pf::Range selectedRange) override;
    void unmarkText() override;
    pf::Rect firstRectForMarkedText() const override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void mouseDragged(const pf::ui::MouseEvent& event) override;
    void mouseUp(const pf::ui::MouseEvent& event) override;
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

    // ---- VXSelectionOwner
    void selectionOwnerSelectionRangeChanged() override {}
    void selectionOwnerRefreshRenderingInRange(VXEdgedRange range) override;
    VXString* stringModelForSelection(VXSelection* selection) override;
    VXSpellChecker* spellCheckerForSelection(VXSelection*) override { return nullptr; }
    VXTextFrameAccessor* textFrameAccessorForSelection(VXSelection* selection) override;

    // ---- VXMarkedTextOwner
    void markedTextOwnerRefreshRenderingInRange(pf::Range range) override;

    // ---- VXStrikeContainer
    VXAffineTransform contentTransform() const override;
    VXCharacterEdge hitTestContainerPoint(pf::Point point) const override;
    std::optional<std::vector<pf::Rect>> getSelectionRectsForRangeLeadingEdgeUnifyHeight(
        pf::Range range, bool leadingEdge, bool unifyHeight) const override;
    pf::Rect refreshRectForRange(pf::Range range) const override;
    pf::Point getGlyphOriginAtOffset(uint64_t offset) const override;
    VXCharacterEdge hitTestContainerAdjustForClick(pf::Point point, bool adjustForClick) const override;
    uint64_t logicalOffset() const override { return 0; }
    uint64_t logicalLength() const override { return length(); }
    pf::Range logicalRange() const override { return pf::makeRange(0, length()); }
    pf::Point getOrigin() const override { return {horizontalMargin_, verticalMargin_}; }
    pf::Size getBounds() const override { return getTextBounds().size; }
    VXStrike* strikeAtOffset(uint64_t offset) const override;
    VXLineStrike* lineStrikeAtOffsetOffsetCorrectionLengthCorrection(uint64_t offset, int64_t* offsetCorrection,
                                                                     int64_t* lengthCorrection) const override;
    uint64_t lineIndexForOffset(uint64_t offset) const override;
    VXLineStrike* lineStrikeForLineIndex(uint64_t index) const override;
    void renderInRectContextRenderOptionsRenderingDelegate(const pf::Rect&, pf::GraphicsContext*, uint32_t,
                                                           VXRenderingDelegate*) override
    {
    }
    bool pointDescentAscentForTextLocation(pf::Point*, double*, double*, VXTextLocation) const override
    {
        return false;
    }
    void setDrawingAttchment(VXStrikeContainerDrawingAttachment*) override {}

    // ---- VXParagraphAttributesUIClient (the paragraph palette and ruler)
    // The sample has no styles of its own to offer.
    VXStyleEnvironment* styleEnvironment() override { return nullptr; }
    void startContinuesChanges() override {}
    void finishContinuesChanges() override {}
    pf::Ref<pf::Dictionary> paragraphAttributes() override;
    void setCurrentParagraphAttribute(const QString& key, const pf::Ref<pf::Object>& value) override;
    pf::Ref<VXTextFrameAccessor> getParagraphTextFrameAccessor() override;
    double getCurrentViewScale() override { return 1; }
    double getAverageTextHeight() override { return 12; }
    uint64_t getSelectedTab() override { return 0; }
    void setSelectedTab(uint64_t) override {}
    const VXAutotitleConfiguration* autotitleConfiguration() override { return nullptr; }
    bool editingEnabled() override { return true; }
    VXParagraphAttributesUIClient* getParagraphAttributesEditor() { return this; }
    double getViewZoomPercent() const { return 100; }

    // ---- VXTextVariableProvider
    QDateTime creationDate() const override;
    QDateTime openingDate() const override;
    QString getVariableStringWithIndex(uint64_t index) const override;
    uint64_t changeCount() const override { return 0; }

    // ---- VXExtraDrawingView (handlers are not owned, drawn in order)
    void setExtraDrawingHandler(VXExtraDrawingHandler* handler) override;
    void removeExtraDrwingHandler(VXExtraDrawingHandler* handler) override;
    void refreshExtraDrawingInRect(pf::Rect rect) override;

private:
    void insertKeyText(const QString& text) override { insertText(text); }
    void passKeyOn(const pf::ui::KeyEvent& event) override;
    // Puts the four attributes over the whole text.
    void synchTextWithCurrentAttributes();
    void replaceRangeWithString(pf::Range range, const QString& string);
    void deleteSelectedRange();
    // Ends a marking that no longer lies wholly inside the selection.
    void verifyMarkedText();
    pf::Range clampedToEditable(pf::Range range) const;

    pf::Ref<VXCharacterStyle> characterStyle_;
    int32_t characterStyleVariation_ = 0;
    pf::Ref<VXParagraphStyle> paragraphStyle_;
    pf::Ref<VXParagraphDirection> paragraphDirection_;
    pf::Ref<pf::MutableAttributedString> text_;
    // The text as the selection reads it: a wrapper without undo.
    pf::Ref<VXString> stringModel_;
    pf::Ref<VXSelection> selection_;
    pf::Ref<VXMarkedText> markedText_;
    pf::Ref<VXVerticalStrikeCluster> strike_;
    uint64_t layoutGeneration_ = 0;
    pf::Ref<VXPageEditorView> editorView_;
    pf::Ref<VXTextFrameAccessorImp> accessor_;
    bool hasFocus_ = false;
    bool shouldTabToNextField_ = true;
    std::vector<VXExtraDrawingHandler*> extraDrawingHandlers_;
    double horizontalMargin_ = 10;
    double verticalMargin_ = 4;
};
