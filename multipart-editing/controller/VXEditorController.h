#pragma once
// The editing side of one pane of a document window. It makes and owns the
// pane's multipart editor, answers as its owner from the document model or
// by asking the pane, and turns the pane's document-level commands (find and
// replace, moving through comments and references, leaving a header or
// footer, the outline and bookmark maps, saving and restoring the selection)
// into model calls and selections.

#include "multipart-editing/controller/VXEditorControllerOwner.h"
#include "multipart-editing/controller/VXRenderingAccessor.h"
#include "multipart-editing/editor/VXMultipartEditorOwner.h"

#include "find/document/VXDocumentReplaceAll.h"
#include "find/document/VXFindAnswer.h"
#include "find/matching/VXMatchOptions.h"

#include "pf/Dictionary.h"

#include <functional>

class VXDocumentSearch;
class VXEditUIProvider;
class VXIndex;
class VXMultipartEditor;
class VXRegex;
class VXRegexGroup;
class VXTarsinDocumentModel;

class VXEditorController : public pf::Object, public VXMultipartEditorOwner {
public:
    VXEditorController(VXEditorControllerOwner* owner, VXTarsinDocumentModel* documentModel);
    ~VXEditorController() override;
    static pf::Ref<VXEditorController> initWithOwnerDocumentModel(VXEditorControllerOwner* owner,
                                                                  VXTarsinDocumentModel* documentModel);

    VXMultipartEditor* editor() const { return editor_.get(); }
    VXTarsinDocumentModel* documentModel() const { return documentModel_; }
    VXEditorControllerOwner* owner() const { return owner_; }
    void setOwner(VXEditorControllerOwner* owner) { owner_ = owner; }
    VXRenderingAccessor* renderingAccessor() const { return renderingAccessor_; }
    void setRenderingAccessor(VXRenderingAccessor* accessor) { renderingAccessor_ = accessor; }
    // The find bookkeeping (what the last search was) is the document's:
    // every pane of one document shares one. Without one set, the
    // controller makes its own on the first search.
    VXDocumentSearch* documentSearch();
    void setDocumentSearch(VXDocumentSearch* search);

    pf::Ref<VXDocumentTextRange> currentDocumentTextRange();
    bool selectDocumentTextRangeScrollMakeFirstResponder(const VXDocumentTextRange* range, uint32_t scroll,
                                                         bool makeFirstResponder);

    // ---- find and replace ----
    // Selects the match found (scrolling to it). Not found and stopped
    // leave the selection; the budget is the matcher's for this search.
    VXFindAnswer findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationBackwards(
        const VXRegex& regex, const pf::Dictionary* attributes, VXMatchOptions options, VXMatchLocation matchLocation,
        bool backwards, VXRegexWorkBudget budget = {});
    // Replaces the match found last when it is still the selection, and
    // selects the replacement; false when nothing was replaced.
    [[nodiscard]] bool replaceWithRegexAttributes(const VXRegexGroup& replaceRegex, const pf::Dictionary* attributes);
    // The number of replacements (inside the selection with its bit), and
    // whether a search stopped before the end.
    VXDocumentReplaceAllResult replaceAllRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
        const VXRegex& findRegex, const pf::Dictionary* searchAttributes, VXMatchOptions options,
        VXMatchLocation matchLocation, const VXRegexGroup& replaceRegex, const pf::Dictionary* replaceAttributes);
    // The block answers the range every pane should select (or none) from
    // the pane's identifier and its current range.
    using SelectionTransform =
        std::function<pf::Ref<VXDocumentTextRange>(const QString& paneIdentifier, const VXDocumentTextRange* current)>;
    void applySelectionTransformBlock(const SelectionTransform& block);

    // ---- comments, references, headers and footers ----
    void gotoNextAnnotation(bool backwards);
    bool acceptAnnotation();
    // Selects the next cross-reference of the kind (0 any, 1 broken, 2
    // unsettled) and gives the pane the focus; the beep when there is none.
    bool findReferenceBackwards(int32_t referenceType, bool backwards);
    bool acceptHooter();
    void rejectHooter();
    void insertIndexForDocumentIndex(const VXIndex* index);

    // ---- the outline and bookmark maps ----
    void navigateToAutotitleWithMapIndexPositionAtTopFocus(uint64_t mapIndex, bool positionAtTop, bool focus);
    void navigateToBookmarkWithMapIndexFocus(uint64_t mapIndex, bool focus);
    bool moveAutotitleMapRangeToMapLocation(pf::Range mapRange, uint64_t mapLocation);
    // A new, untitled heading of the stream in a paragraph of its own just
    // before the autotitle at the map location (at the end of the text for
    // the autotitle count), selected. Answers its identification, 0 when
    // the document cannot take it (the beep).
    uint64_t insertAutotitleWithStreamIdentificationBeforeMapLocation(const QString& streamIdentification,
                                                                      uint64_t mapLocation);
    bool deleteAutotitleMapRange(pf::Range mapRange);

    // ---- the selection kept with the window's state ----
    pf::Ref<pf::Dictionary> currentSelectionAsEncodableDictionary();
    void setCurrentSelectionAsEncodableDictionary(const pf::Dictionary* dictionary);

    // ---- VXMultipartEditorOwner ----
    bool multipartEditorWillSwitchToDocumentTextRange(VXMultipartEditor*, const VXDocumentTextRange* range) override;
    bool validateDocumentTextRangeForMultipartEditor(const VXDocumentTextRange* range, VXMultipartEditor*) override;
    void editorChangedForMultipartEditor(VXMultipartEditor*) override;
    void willStopCurrentEditorForMultipartEditor(VXMultipartEditor*) override;
    bool shouldFocusEditorAfterSwitchForMultipartEditor(VXMultipartEditor*) override;
    void wrapAtomicModificationForMultipartEditor(VXMultipartEditor*, const std::function<void()>& block) override;
    VXUndoManager* undoManagerForMultipartEditor(VXMultipartEditor*) override;
    VXDocumentStyleEnvironment* styleEnvironmentForMultipartEditor(VXMultipartEditor*) override;
    VXChangeAuthor* changeAuthorForMultipartEditor(VXMultipartEditor*) override;
    VXRenderedPageContainer* renderedPageContainerForMultipartEditor(VXMultipartEditor*) override
    {
        return owner_ ? owner_->renderedPageContainerForEditorController(this) : nullptr;
    }
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocationForMultipartEditor(
        const VXDocumentTextRange* range, VXMultipartEditor*) override;
    VXXRefMap* xrefMapForMultipartEditor(VXMultipartEditor*) override;
    // Return in a plain paragraph with automatic outline levels: the new
    // paragraph takes the level the outline around it asks for.
    bool doCommandForMultipartEditor(VXCommand command, VXMultipartEditor*) override;
    void beepForMultipartEditor(VXMultipartEditor*) override { beep(); }
    void adjustToStatusForMultipartEditor(VXMultipartEditor*) override;
    void selectionChangedForMultipartEditor(VXMultipartEditor*) override;
    void selectionDidChangeForMultipartEditor(VXMultipartEditor*) override;
    void willPerformEditForMultipartEditor(VXMultipartEditor*) override;
    bool editingEnabledForMultipartEditor(VXMultipartEditor*) override;
    bool markerEditingEnabledForMultipartEditor(VXMultipartEditor*) override { return true; }
    const VXAutotitleConfiguration* autotitleConfigurationForMultipartEditor(VXMultipartEditor*) override;
    const VXTrackChangesDisplayMode* trackChangesDisplayModeForMultipartEditor(VXMultipartEditor*) override;
    VXSpellChecker* spellCheckerForMultipartEditor(VXMultipartEditor*) override;
    VXEditUIProvider* editUIProviderForMultipartEditor(VXMultipartEditor*) override;
    VXSnippetExpander* snippetExpanderForMultipartEditor(VXMultipartEditor*) override;
    void editObjectAtLocationForMultipartEditor(const VXDocumentTextRange* location, VXMultipartEditor*) override;
    void editEquationAtLocationForMultipartEditor(const VXDocumentTextRange* location, VXMultipartEditor*) override
    {
        if (owner_)
            owner_->editEquationAtLocationForEditorController(location, this);
    }
    pf::Ref<pf::Object> editInlineObjectSurroundingAttributesForMultipartEditor(pf::Object* object,
                                                                               const pf::Dictionary* surrounding,
                                                                               VXMultipartEditor*) override
    {
        return owner_ ? owner_->editInlineObjectSurroundingAttributesForEditorController(object, surrounding, this) : nullptr;
    }
    bool editStyleForMultipartEditor(VXStyle* style, VXMultipartEditor*) override
    {
        return owner_ && owner_->editNewStyleForEditorController(style, this);
    }
    VXTableRowColumnAdditionDetails promptForRowColumnAdditionDetailsForMultipartEditor(VXMultipartEditor*) override;
    void editTableAttributesForMultipartEditor(VXMultipartEditor*) override;
    // Asked by the sub-editors' owner services.
    void lookupSelectedWordInDictionaryForMultipartEditor(VXMultipartEditor*) override;
    // The largest size an inline object may take where the caret is.
    pf::Size limitingSizeForInlineObjectForMultipartEditor(VXMultipartEditor*) override;

    const char* className() const override { return "VXEditorController"; }

private:
    void notifyOwner(int32_t type);
    void beep() const;
    // 0 for a page not planned.
    double contentHeightOfPageAtIndex(uint64_t index) const;

    pf::Ref<VXMultipartEditor> editor_;
    VXTarsinDocumentModel* documentModel_;   // not owned: the document outlives its panes
    VXEditorControllerOwner* owner_;         // not owned: the pane
    VXRenderingAccessor* renderingAccessor_ = nullptr;
    pf::Ref<VXDocumentSearch> documentSearch_;
};
