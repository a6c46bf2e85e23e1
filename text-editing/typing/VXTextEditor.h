#pragma once
// The editor of one text stream: the attributed text of one text part,
// reached through the VXString its string-model provider hands it. Every
// keystroke and deletion passes through it. It owns the selection and the
// marked text of the stream, keeps the typing attributes (the null style),
// groups typing into undo steps and defers its follow-up work (facets,
// scrolling, status, spelling marks) to triggers that run once, in a fixed
// order, when the outermost enableEditorTriggers brings the level back to 0.
//
// Everything about the document around the text comes from the owner; the
// editor never reaches the document model itself. The string model is asked
// of the provider at every use, so the editor follows its owner's switches.

#include "text-editing/accessors/VXEdgedRange.h"
#include "text-editing/attributes/VXAttributesEditorOwner.h"
#include "text-editing/selection/VXMarkedText.h"
#include "text-editing/selection/VXSelection.h"
#include "text-editing/typing/VXAttributesEditor.h"
#include "text-editing/typing/VXTextEditorOwner.h"
#include "text-editing/typing/VXTypographerQuotesOptions.h"

#include "structures/shared/VXContextualActionItem.h"
#include "structure-operations/sorting/VXSortCommands.h"
#include "text/commands/VXCommand.h"
#include "text/editing/VXString.h"
#include "text/locations/VXDocumentTextRange.h"

#include "pf/Dictionary.h"
#include "pf/NotificationCenter.h"

#include <QString>

#include <cstdint>
#include <map>

class VXAutotitle;
class VXChangeAuthor;
class VXExternalCitation;
class VXGraphicObject;
class VXHyperlink;
class VXImageData;
class VXIndexMark;
class VXInlineDate;
class VXNote;
class VXNoteStream;
class VXParagraphDirection;
class VXStoryPoint;
class VXTableFormula;
class VXTableStyle;
class VXTableTemplate;
class VXEditorView;
class VXParagraphStyle;
class VXPasteboard;
class VXTextFrameAccessor;
class VXTextLanguage;

// Posted by the settings below, and by whatever else changes them, so that
// open editors read them again at their next keystroke.
// The context menu's action that moves the selected note to the item's stream.
inline const QString VXTarsinChangeNoteStreamAction = QStringLiteral("tarsinChangeNoteStream:");

inline const QString VXTextEditorSettingsDidChangeNotification = QStringLiteral("VXTextEditorSettingsDidChange");

class VXTextEditor : public pf::Object,
                     public VXSelectionOwner,
                     public VXMarkedTextOwner,
                     public VXElementLengthChangeNotificationClient,
                     public VXAttributesEditorOwner,
                     public VXContextualActionTarget,
                     public VXSortingEditor {
public:
    static pf::Ref<VXTextEditor> initWithOwner(VXTextEditorOwner* owner);
    explicit VXTextEditor(VXTextEditorOwner* owner);
    ~VXTextEditor() override;

    // ---- class settings (user defaults) ----
    static void registerDefaults();
    static bool typographerQuotesEnabled();
    static void setTypographerQuotesEnabled(bool enabled);
    static bool fixHebrewQuotes();
    // Stored options that cannot be read give the default options.
    static pf::Ref<VXTypographerQuotesOptions> defaultTypographeQuotesOptions();
    static void setDefaultTypographeQuotesOptions(const VXTypographerQuotesOptions* options);
    static int32_t defaultSpellAsYouTypeMode();
    static void setDefaultSpellAsYouTypeMode(int32_t mode);
    // Cached per editor until the settings change; none while typographer
    // quotes are off; 0 where spelling marks are not allowed.
    const VXTypographerQuotesOptions* typographerQuotesOptions();
    int32_t spellAsYouTypeMode();
    void userDefaultsChanged();

    // ---- configuration ----
    void setAttributeEditorForKey(pf::Ref<VXAttributesEditor> facet, const QString& key);
    VXAttributesEditor* attributesEditorForKey(const QString& key) const;
    void setStringModelProvider(VXStringModelProvider* provider) { stringModelProvider_ = provider; }
    void setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        VXStringModelProvider* provider, bool allowNormalInlines, bool allowCustomInlines, bool allowParagraphs,
        bool pageAndSectionAttributes);
    VXString* stringModel() const;
    void adaptToNewString(bool resetSelection);
    VXSelection* selection() const { return selection_.get(); }
    VXMarkedText* markedText() const { return markedText_.get(); }
    void setSelection(const VXSelection* selection);
    bool allowNormalInlines() const { return allowNormalInlines_; }
    bool allowParagraphs() const { return allowParagraphs_; }
    bool allowTableFormulas() const { return allowTableFormulas_; }
    void setAllowTableFormulas(bool allow) { allowTableFormulas_ = allow; }
    // Every editor but a table cell's leaves the table palette without a
    // client when its palettes are registered.
    bool disablesTablePalette() const { return disableTablePalette_; }
    void setDisablesTablePalette(bool disable) { disableTablePalette_ = disable; }
    bool allowSpellingMarks() const { return allowSpellingMarks_; }
    uint64_t checkpoint_autoText() const { return checkpointAutoText_; }
    void setCheckpoint_autoText(uint64_t offset) { checkpointAutoText_ = offset; }

    // ---- triggers ----
    void disableEditorTriggers();
    // A subclass's own triggers run after these once the level is 0 again.
    virtual void enableEditorTriggers();
    int64_t triggerNestingLevel() const { return triggerNestingLevel_; }
    void triggerPickupNullStyleFromCaret();
    void triggerStringModelChanged();
    void triggerScrollToSelection(int32_t behaviour);
    void triggerScrollToShowCharacterEdge(VXCharacterEdge edge);
    void triggerPaletteRegistration();
    virtual void triggerStatusAdjust();
    void triggerSpellingMarksUpdate();

    // ---- rendering and scrolling ----
    void refreshRenderingInRange(pf::Range range) { refreshRenderingInEdgedRange(VXEdgedRangeMake(range.location, range.length, true)); }
    void refreshRenderingInEdgedRange(VXEdgedRange range);
    void scrollToShowCharacterEdgeBehaviour(VXCharacterEdge edge, int32_t behaviour);
    pf::Rect selectionBoundsInView(const VXEditorView* view);
    // None, logged, while the editor is not working.
    pf::Ref<VXTextFrameAccessor> textFrameAccessorAtOffset(uint64_t offset);
    void renderingWillBegin();
    void renderingFinished();
    // ---- placing the selection at character edges: keys, the document
    // view's movements, the mouse (VXTextEditorCaretEdges.cpp) ----
    // The edge a movement starts from: a caret's own; with `useHint` the
    // selection's remembered end; else the logical end the movement goes
    // towards (right in left-to-right text, left in right-to-left text,
    // down: the higher offset).
    VXCharacterEdge getEndCharacterEdgeForHorizontalRightOrDownUseHint(bool horizontal, bool rightOrDown, bool useHint);
    // Directions 1 right, 2 left, 3 up, 4 down (0 counts as down).
    VXCharacterEdge getEndCharacterEdgeForDirectionUseHint(int32_t direction, bool useHint);
    VXCharacterEdge selectionEndEdgeForMovementInDirectionUseHint(int32_t direction, bool useHint);
    void markOffsetAsSelectionEnd(uint64_t offset);
    void setSelectionCharacterEdge(VXCharacterEdge edge);
    void extendSelectionToCharacterEdge(VXCharacterEdge edge);
    void setSelectionEndEdgeExtend(VXCharacterEdge edge, bool extend);
    bool characterEdgeInsideSelection(VXCharacterEdge edge) const;
    // The click count picks caret, word or paragraph; the typing
    // attributes come from the clicked character (at a paragraph's end,
    // from its last character).
    void userClickedEdgeClickCountClickForMenuModifierFlags(VXCharacterEdge edge, int64_t clickCount, bool clickForMenu,
                                                            uint64_t modifierFlags);
    void userDraggedToEdge(VXCharacterEdge edge);
    void userReleasedMouseButton();

    // ---- drops and the context menu (VXTextEditorDropsAndMenu.cpp) ----
    // A pasteboard let go at an edge: a citation dropped on a citation joins
    // its group at `citationGroupIndex`; anything else is pasted at the edge
    // and selected. Whether something went in.
    bool userDroppedPasteboardCharacterEdgeCitationDropCitationGroupIndex(VXPasteboard* pasteboard,
                                                                          VXCharacterEdge edge, bool citationDrop,
                                                                          uint64_t citationGroupIndex);
    // The editor's own menu items: spelling, the selected note, a story
    // point, looking the selection up, then the table's.
    void addItemsForContextualActions(pf::MutableArray* items);
    // The items of the table around a cell; none here.
    virtual void addTableContextActions(pf::MutableArray* items) { (void)items; }
    // The commands of those items that the editor performs itself.
    static bool isOwnMenuCommand(VXCommand command);
    bool performOwnMenuCommand(VXCommand command);

    // ---- what an input method composes (VXTextEditorMarkedText.cpp) ----
    bool hasMarkedText() const { return markedText_->hasRange(); }
    // (NotFound, 0) without marked text.
    pf::Range markedRange() const { return markedText_->range(); }
    // The composed text stays as typed.
    void unmarkText();
    // The composed characters go, leaving no tracked deletion; the caret
    // stands where they began.
    void abortMarkedText();
    // The input method's text replaces what it composed so far (or the
    // replacement range, or the selection); `selected` counts in the text.
    void setMarkedTextSelectedRangeReplacementRangeTextLanguage(const QString& text, pf::Range selected,
                                                               pf::Range replacement, VXTextLanguage* language);
    // Drawing into a page on screen: the marked text and the selection
    // behind a box of this editor's text, the caret over it, and the
    // selection's cursor zones. Nothing for other boxes, while not working,
    // or off screen (printing, export). The range is the document's name
    // of the box being drawn, when the drawing knows it.
    void drawBackgroundForObjectContextRenderOptionsDocumentTextRange(pf::Object* object, pf::GraphicsContext* context,
                                                                      uint32_t renderOptions,
                                                                      const VXDocumentTextRange* range);
    void drawForegroundForObjectContextRenderOptionsDocumentTextRange(pf::Object* object, pf::GraphicsContext* context,
                                                                      uint32_t renderOptions,
                                                                      const VXDocumentTextRange* range);
    void addViewFeatureZonesForObjectViewTranslation(pf::MutableArray* zones, pf::Object* object,
                                                     pf::Point translation);

    // ---- focus and working ----
    void startWorking();
    virtual void stopWorking(bool leaving);
    virtual void setIsFocused(bool focused);
    bool isWorking() const { return working_; }
    bool isFocused() const { return focused_; }
    void resignClients();

    // ---- null style (typing attributes) ----
    pf::MutableDictionary* mutableNullStyle();
    pf::MutableDictionary* nullStyle() { return mutableNullStyle(); }
    void setNullStyleFromIndex(uint64_t index);
    void setNullStyleLanguage(VXTextLanguage* language);
    void pickNullStyleFromCaret();

    // ---- selection access ----
    pf::Range selectedRange() const { return selection_->asNSRange(); }
    void setSelectedRange(pf::Range range);
    void setSelectionRange(pf::Range range) { selection_->adaptToRangePositionSmart(range, false); }
    bool hasSelection() const { return selection_->isRange(); }
    void selectAll();
    void selectEnd();
    uint64_t textLength() const;
    // The empty string for a range past the end of the text.
    QString getStringOfRange(pf::Range range) const;

    // ---- typing and deletion ----
    void insertAttributedCharactersAtSelectionRespectRangingAttributesSelectClearTypingSequanceBlockTrackChangesCheckSpellingIfOn(
        const pf::AttributedString* text, bool respectRangingAttributes, bool select, bool clearTypingSequance,
        bool blockTrackChanges, bool checkSpellingIfOn);
    void insertCharactersAtSelectionSelectClearTypingSequanceCheckSpellingIfOnTextLanguage(
        const QString& characters, bool select, bool clearTypingSequance, bool checkSpellingIfOn,
        VXTextLanguage* language);
    void replaceSelectionWithString(const QString& string);
    void insertStringAtSelection(const QString& string);
    void typeStringAtSelectionTextLanguage(const QString& string, VXTextLanguage* language);
    void typeCharacterAtSelectionTextLanguage(char16_t character, VXTextLanguage* language);
    // The character to insert; the string to insert and the two trigger
    // flags through the out-arguments.
    char16_t convertTypedCharacterStringToInsertIsSpellingTriggerParagraphTrigger(char16_t character,
                                                                                  QString* stringToInsert,
                                                                                  bool* isSpellingTrigger,
                                                                                  bool* paragraphTrigger);
    void typeStringInRangeTextLanguage(const QString& string, pf::Range range, VXTextLanguage* language);
    void insertBreak(char16_t breakCharacter);
    // The start of what was removed and the length that stays visible.
    pf::Range deleteTextAtSelectionForwardSmartAtomic(bool forward, bool smart, bool atomic);
    void deleteWordBackward();
    void deleteWordForward();

    // ---- commands ----
    void insertNewline();
    void insertTab();
    void insertBacktab();
    void deleteForwardSmart();   // delete:
    void deleteBackward();
    void deleteForward();

    // ---- typing sequence ----
    void willContinueTyping(bool force = false);
    void didType();
    void clearTypingSequance() { inTypingSequance_ = false; }
    bool inTypingSequance() const { return inTypingSequance_; }

    // ---- VXSelectionOwner, VXMarkedTextOwner ----
    void selectionOwnerSelectionRangeChanged() override;
    void selectionOwnerRefreshRenderingInRange(VXEdgedRange range) override { refreshRenderingInEdgedRange(range); }
    VXString* stringModelForSelection(VXSelection*) override { return stringModel(); }
    VXSpellChecker* spellCheckerForSelection(VXSelection*) override;
    VXTextFrameAccessor* textFrameAccessorForSelection(VXSelection* selection) override;
    void markedTextOwnerRefreshRenderingInRange(pf::Range range) override { refreshRenderingInRange(range); }

    // ---- length changes ----
    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) override;
    void setLengthChangeReferencePointRange(const VXDocumentTextRange* range);

    // ---- VXAttributesEditorOwner: the editor's own state, or the owner's ----
    VXString* stringModelForAttributesEditor(pf::Object* facet, bool willEdit) override;
    pf::Range selectionRangeForAttributesEditor(pf::Object*) override { return selectedRange(); }
    const pf::Dictionary* nullStyleDictionaryForAttributesEditor(pf::Object*) override { return mutableNullStyle(); }
    pf::MutableDictionary* nullStyleMutableDictionaryForAttributesEditor(pf::Object*) override { return mutableNullStyle(); }
    void synchNullStyleForAttributesEditor(pf::Object*) override { pickNullStyleFromCaret(); }
    void adjustStatusForAttributeEditor(pf::Object*) override { triggerStatusAdjust(); }
    void clearTypingSequanceForAttributesEditor(pf::Object*) override { clearTypingSequance(); }
    void scrollToSelectionForAttributesEditor(pf::Object*) override { triggerScrollToSelection(1); }
    void blockTriggersForAttributesEditor(pf::Object*) override { disableEditorTriggers(); }
    void unblockTriggersForAttributesEditor(pf::Object*) override { enableEditorTriggers(); }
    void leaveUndoManagerOpenForAttributesEditor(pf::Object* facet) override;
    const VXAutotitleConfiguration* autotitleConfigurationForEditor(pf::Object* facet) override;
    VXChangeAuthor* changeAuthorForEditor(pf::Object*) override { return changeAuthor(); }
    VXDocumentStyleEnvironment* styleEnvironmentForAttributesEditor(pf::Object* facet) override;
    VXEditUIProvider* editUIProviderForAttributesEditor(pf::Object* facet) override;
    bool editingEnabledForAttributesEditor(pf::Object* facet) override;
    bool markerEditingEnabledForAttributesEditor(pf::Object* facet) override;
    void showLockedStyleSetAlertForAttributesEditor(pf::Object* facet) override;
    bool applyParagraphStyleAsHeadingForAttributesEditor(pf::Object* style, pf::Object* facet) override;
    bool editStyleForAttributesEditor(VXStyle* style, pf::Object* facet) override;
    // None, logged, while the editor is not working.
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForAttributesEditor(pf::Object* facet) override;
    void beepForAttributesEditor(pf::Object* facet) override;
    QString hooterHeightKeyForEditor(pf::Object*) override
    {
        return owner_ ? owner_->hooterHeightKeyForTextEditor(this) : QString();
    }
    double hooterHeightOverrideValueForEditor(pf::Object*) override
    {
        return owner_ ? owner_->hooterHeightOverrideValueForTextEditor(this) : 0;
    }
    void setHooterHeightOverrideValueAutoHeightForEditor(double value, bool autoHeight, pf::Object*) override
    {
        if (owner_)
            owner_->setHooterHeightOverrideValueAutoHeightForTextEditor(value, autoHeight, this);
    }
    void checkAndAbortDangelingHooterEditor(pf::Object*) override
    {
        if (owner_)
            owner_->checkAndAbortDangelingHooterEditorForTextEditor(this);
    }
    void flushHooterChangesForAttributesEditor(pf::Object*) override
    {
        if (owner_)
            owner_->flushHooterChangesForTextEditor(this);
    }
    VXRenderedPageContainer* renderedPageContainerForAttributesEditor(pf::Object*) override
    {
        return owner_ ? owner_->renderedPageContainerForTextEditor(this) : nullptr;
    }

    // ---- pasteboard: copy, cut and paste by type ----
    // The selection as the system's rich text, RTF and plain text (plain
    // text only when asked); a caret clears the pasteboard.
    void copyToPasteboardPlainTextOnlyAppendSectionBreakAtEOT(VXPasteboard* pasteboard, bool plainTextOnly,
                                                              bool appendSectionBreakAtEOT);
    // A selected citation goes as a citation; anything else as text.
    void copyToPasteboard(VXPasteboard* pasteboard);
    // The selection is exactly one citation.
    bool selectionIsCitation() const;
    void cutToPasteboard(VXPasteboard* pasteboard);
    bool canCut();
    // What was deleted that no longer shows (see the deletion's answer).
    pf::Range clear();
    // The first type the pasteboard offers in the order of preference;
    // false, with the beep, when nothing could be pasted.
    // Virtual: an editor of a table cell takes copied cells itself.
    virtual bool pasteFromPasteboardSelect(VXPasteboard* pasteboard, bool select);
    bool pasteTarsinStringFromPasteboardKeySelect(VXPasteboard* pasteboard, const QString& key, bool select);
    bool pasteRTFFromPasteboardSelect(VXPasteboard* pasteboard, bool select);
    bool pasteRTFDataSelectSmart(const QByteArray& data, bool select, bool smart);
    bool pasteHTMLFromPasteboardSelect(VXPasteboard* pasteboard, bool select);
    bool pastePlainTextFromPasteboardSelect(VXPasteboard* pasteboard, bool select);
    // Normal inlines are allowed and the section is no bibliography.
    bool canInsertCitations();
    // The selected citation as ours and as its temporary text in braces.
    void copyCitationToPasteboard(VXPasteboard* pasteboard);
    // The citation a pasteboard holds, or none, with the texts around it.
    pf::Ref<VXExternalCitation> extractCitationFromPasteboardPrefixTextSuffixText(VXPasteboard* pasteboard,
                                                                                  QString* prefix, QString* suffix);
    // Reduces pasted text to what this editor's text part allows.
    virtual void filterMutableAttributedStringForPaste(pf::MutableAttributedString* text);
    QString convertTarsinStringToPlainTextContainesParagraphBreaks(const pf::AttributedString* text, bool breaks);

    // ---- sorting the selection ----
    bool canSort() const override { return selection_->isRange(); }
    // Paragraphs where the text has them, else words.
    int32_t preferredSortItemDelimiter() const override { return allowParagraphs_ ? 1 : 0; }
    // Sorts the selection's items as one replacement; fewer than two items
    // change nothing.
    void sortSelectionWithOptions(const VXSortingOptions* options) override;
    // VXSortItem values of the selection; none for an empty one.
    pf::Ref<pf::MutableArray> fetchSelectedSortItemsWithOptions(const VXSortingOptions* options);
    void applySortItemsOnSelection(const pf::Array* items);

    // ---- accessibility text services ----
    uint64_t accessibilityNumberOfCharacters() const { return textLength(); }
    QString accessibilitySelectedText() const;
    void setAccessibilitySelectedText(const QString& text) { replaceSelectionWithString(text); }
    pf::Range accessibilitySelectedTextRange() const { return selectedRange(); }
    void setAccessibilitySelectedTextRange(pf::Range range);
    QString accessibilityStringForRange(pf::Range range) const { return getStringOfRange(range); }
    pf::Range accessibilityRangeForIndex(uint64_t index) const;
    pf::Range accessibilityStyleRangeForIndex(uint64_t index) const;
    // 0 without a laid-out frame at the offset.
    uint64_t accessibilityLineForIndex(uint64_t index);
    uint64_t accessibilityInsertionPointLineNumber() { return accessibilityLineForIndex(selection_->anchore()); }
    pf::Range accessibilityRangeForLine(uint64_t line);
    pf::Rect accessibilityFrameForRangeInView(pf::Range range, const VXEditorView* view);

    // ---- inserting objects, notes, tables and sections ----
    // Each inserts over the selection as one step, with the typing
    // attributes, and does nothing where this text allows no such object.
    void insertExternalCitationAtSelectionAllowMergeWithGroup(const VXExternalCitation* citation, bool allowMerge);
    void inserDateAtSelection(const VXInlineDate* date);
    void insertStoryPointAtSelection(const VXStoryPoint* storyPoint);
    void insertTableFormulaAtSelection(const VXTableFormula* formula);
    // The mark's offset and length 1; (NotFound, 0) when not allowed.
    pf::Range insertIndexMarkAtSelection(const VXIndexMark* indexMark);
    void insertHyperlinkAtSelection(const VXHyperlink* hyperlink);
    void insertCustomInlineAtSelectionSelect(const pf::Ref<pf::Object>& inlineObject, bool select);
    void insertInlineGraphicObjectAtSelectionSelect(VXGraphicObject* object, bool select);
    void insertInlineImageAtSelectionWithImageDataSelect(const pf::Ref<VXImageData>& imageData, bool select);
    // Moves a selected note to the stream instead of inserting one.
    void insertNoteFromStreamInitialTextDirection(VXNoteStream* stream, const QString& initialText,
                                                  VXParagraphDirection* direction);
    // Where the table starts; NotFound when not allowed.
    uint64_t insertTableWithStyleTableTemplateDirectionContentRows(VXTableStyle* style,
                                                                   const VXTableTemplate* tableTemplate,
                                                                   VXParagraphDirection* direction,
                                                                   const pf::Array* contentRows);
    void makeTableFromSelectionWithStyleTemplate(VXTableStyle* style, const VXTableTemplate* tableTemplate);
    void makeSectionFromSelection();
    bool canAddAnnotation() const { return textLength() > 1; }
    void addAnnotation();
    // The autotitle selected exactly, or none.
    VXAutotitle* selectedAutotitle() const;
    // The one selected note character's note, else the note being edited.
    VXNote* selectedNote();
    void editSelectedNote();
    void gotoNoteReference();
    void editSelectedStoryPoint();
    void tarsinChangeNoteStream(VXContextualActionItem* sender);
    void changeSelectedNoteStreamToStream(VXNoteStream* stream);
    // One item per stream of the document for a selected note.
    void addNoteChangeItemsToArray(pf::MutableArray* items);
    bool validatesContextualActionItems() const override { return true; }
    bool validateContextualActionItem(VXContextualActionItem* item) override;

    // Offers the key to each facet in turn; true when one took it.
    bool performKeyEquivalent(const VXKeyEquivalentEvent& event);

    const char* className() const override { return "VXTextEditor"; }

    // ---- spelling marks and spell-as-you-type ----
    // The misspelled word touching the offset (at it, else before it);
    // location NotFound when none.
    pf::Range misspelledWordRangeForOffset(uint64_t offset);
    bool selectionIsSingleMissplelledWord();
    void addSpellingMarksForMisspelledWordRange(pf::Range range);
    void removeSpellingMarksForMisspelledWordRange(pf::Range range);
    void setSpellingMarksForOffset(uint64_t offset);
    void removeSpellingMarksForOffset(uint64_t offset);
    void updateSpellingMarksForMoveFromTo(uint64_t from, uint64_t to);
    // The offset at which the triggering character went in.
    void spellingTriggerAtOffsetIsParagraphTrigger(uint64_t offset, bool paragraphTrigger);
    void checkSpellingInRange(pf::Range range);
    void checkSpellingInSelection();
    // The spelling entries of the context menu: the guesses for a selected
    // misspelled word, a separator, "Ignore spelling" and "Learn spelling";
    // elsewhere "No Spelling Suggestions".
    pf::Ref<pf::MutableArray> spellingContextualItems();
    bool addSpellingContextualActions(pf::MutableArray* items);
    // Teaches the user's words the selected word.
    void learnSelectedWord();

    // The actions of those items, sent by the menu with the item chosen;
    // false for an action the editor does not perform.
    bool respondsToContextualCommand(VXCommand command) const override;
    bool performContextualCommandWithItem(VXCommand command, VXContextualActionItem* item) override;
    bool respondsToContextualAction(const QString& action) const override;
    bool performContextualActionWithItem(const QString& action, VXContextualActionItem* item) override;

protected:
    // The word holding the caret shows no mark; a word gets its mark once
    // the caret leaves it.
    virtual void updateSpellingMarksAroundSelection();
    virtual void updateSpellingMarksBeforeLeavingEditor();
    virtual void willChangeSelection();
    virtual void didChangeSelection();

private:
    bool marksAreWorked(const char* operation);
    void rerenderMarksOfParagraphAt(uint64_t offset);
    void checkParagraphAt(uint64_t offset, bool digInInlines);
    void runPendingTriggers();
    void forEachFacet(void (VXAttributesEditor::*operation)(const QString&));
    VXUndoManager* undoManager() const;
    VXChangeAuthor* changeAuthor() const;
    bool hideDeletions() const;
    void tellLengthChange(pf::Range replaced, int64_t delta);
    void _setSelectedRange(pf::Range range);
    pf::Ref<VXParagraphStyle> nextStyleForBreakAtSelection(char16_t character) const;
    pf::Ref<pf::Dictionary> characterAttributesAtIndex(uint64_t index) const;
    // Inserts pasted rich text: filtered, with the smart-paste spaces asked.
    bool insertPastedTextSelect(pf::MutableAttributedString* text, bool select);
    bool pasteCitationFromPasteboard(VXPasteboard* pasteboard);
    bool pasteLinkFromPasteboard(VXPasteboard* pasteboard);
    bool pasteObjectFromPasteboardSelect(VXPasteboard* pasteboard, bool select);
    bool pasteImageFromPasteboardSelect(VXPasteboard* pasteboard, bool select);
    // The text with the typing attributes under it and the object's run.
    pf::Ref<pf::MutableAttributedString> nullStyledText(const pf::AttributedString* run);
    void insertObjectText(const pf::AttributedString* text, bool select);
    pf::Dictionary* attributesAtOffset(uint64_t offset) const;
    void addSmartPasteSpaces(pf::MutableAttributedString* text, bool spaceBefore, bool spaceAfter);

    VXTextEditorOwner* owner_;
    std::map<QString, pf::Ref<VXAttributesEditor>> attributeEditors_;
    VXStringModelProvider* stringModelProvider_ = nullptr;
    bool allowNormalInlines_ = false;
    bool allowCustomInlines_ = false;
    bool allowParagraphs_ = false;
    bool pageAndSectionAttributes_ = false;
    bool allowTableFormulas_ = false;
    bool disableTablePalette_ = true;
    bool allowSpellingMarks_ = false;
    pf::Ref<pf::MutableDictionary> nullStyle_;
    uint64_t nullStyleGenerationID_ = 0;
    pf::Ref<VXSelection> selection_;
    pf::Ref<VXMarkedText> markedText_;
    bool working_ = false;
    bool focused_ = false;
    int64_t triggerNestingLevel_ = 0;
    bool spellingMarksUpdate_ = false, scrollToShowSelection_ = false, palettesRegistration_ = false,
         statusAdjust_ = false, scrollToShowCharacterEdge_ = false, pickupNullStyleFromCaret_ = false,
         triggerStringModelChanged_ = false;
    int32_t scrollToShowBehaviour_ = 0;
    VXCharacterEdge lastCharacterEdgeToScrollTo_{};
    bool inTypingSequance_ = false;
    bool willStartTyping_ = false;
    uint64_t caretOffset_ = 0;
    uint64_t selectionLowerOffsetBeforeMove_ = 0;
    pf::Ref<VXTypographerQuotesOptions> typographerQuotesOptions_;
    bool typographerQuotesValid_ = false;
    int32_t spellAsYouTypeMode_ = 0;
    bool spellAsYouTypeModeValid_ = false;
    uint64_t checkpointAutoText_ = pf::NotFound;
    pf::NotificationCenter::Token settingsObserver_{};
    pf::Ref<VXTextFrameAccessor> selectionAccessor_;
};
