#pragma once
// The list facet of an editor: raises, lowers and resets the list level of
// the selected paragraphs, overrides the current level's attributes and
// start number over the whole list, applies list styles (neighbouring lists
// with them), and copies and pastes list attributes. A blocker answers none
// or the neutral value and changes nothing.

#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/typing/VXAttributesEditor.h"

#include "pf/Array.h"
#include "pf/Geometry.h"

class VXAttributesEditorOwner;
class VXDocumentStyleEnvironment;
class VXListLevelAttributes;
class VXListLevelAttributesOverride;
class VXListStyle;
class VXString;

class VXListEditorImp : public VXAttributesEditor, public VXListAttributesUIClient, public VXListStyleUIClient {
public:
    VXListEditorImp(VXAttributesEditorOwner* owner, bool isBlocker);
    static pf::Ref<VXListEditorImp> editorWithOwner(VXAttributesEditorOwner* owner);
    static pf::Ref<VXListEditorImp> blockerEditorWithOwner(VXAttributesEditorOwner* owner);

    void setBlockStyles(bool block) { blockStyles_ = block; }
    // The list style a paragraph takes on entering a list while styles are blocked.
    void setPlaceholderListStyle(VXListStyle* style);

    // ---- VXAttributesEditor ----
    void copyRelevantAttributesToPasteboard(VXPasteboard* pasteboard, const QString& editorKey) override;
    bool canCopyRelevantAttributes(const QString& key) const override;
    bool tryToPasteRelevantAttributesFromPasteboard(VXPasteboard* pasteboard, const QString& editorKey) override;
    bool isBlocker() const override { return isBlocker_; }
    void registerWithManagers(const QString& key) override;
    void resignWithManagers(const QString& key) override;
    void statusAdjust(const QString& key) override;

    // ---- list palette ----
    VXDocumentStyleEnvironment* styleEnvironment() override;
    void startContinuesChanges();
    void finishContinuesChanges() { isInContinuesSequance_ = false; }
    void incrementListLevel() override { changeCurrentListLevel(1); }
    void decrementListLevel() override { changeCurrentListLevel(-1); }
    void resetListLevelToLevelZero() override { changeCurrentListLevel(0); }
    bool canChangeListLevel(int step) const override;
    // None outside a list; the start number and direction through the
    // out-arguments that are given.
    pf::Ref<VXListLevelAttributes> getCurrentListLevelAttributesAndStartAtIndexIsRTL(int64_t* startAt,
                                                                                   bool* isRTL) const override;
    bool getIsRTL() const override;
    // -1 outside a list.
    int64_t getStartAtIndex() const override;
    void setCurrentListLevelOverride(VXListLevelAttributesOverride* levelOverride) override;
    void setCurrentListStartAtIndex(int64_t startAt) override;
    bool isStyleEditorWindow() const override { return false; }

    // ---- list style manager ----
    pf::Ref<pf::Array> getSelectedListStyles(pf::Ref<pf::Array>* overridden) override;
    pf::Ref<pf::Array> getPrivateListStyles() override;
    void setCurrentListStyle(VXListStyle* style) override;
    // The list style of the paragraph at the selection when it carries
    // overrides to save.
    QString getSaveListStyleChangesStyleName() override;
    // The list style takes the paragraph's resolved level attributes.
    void saveListStyleChanges(const QString& newName) override;
    // From the paragraph's list style when it is in a list, else from the
    // base; "%@ copy" or the name, or the user's edit without one.
    pf::Ref<VXListStyle> createNewListStyleNewStyleName(VXListStyle* base, const QString& name) override;

    const char* className() const override { return "VXListEditorImp"; }

private:
    void changeCurrentListLevel(int step);
    // The list level of the paragraph at the selection (1 to 9), or 0.
    int levelAtSelection(VXString* string) const;
    // Applies one change over the list around the selection.
    template <class Change>
    void changeWholeList(Change change);
    void followUp();
    pf::Ref<pf::Dictionary> attributesAtSelection(bool willEdit) const;
    VXEditUIProvider* uiProvider() const;

    VXAttributesEditorOwner* owner_;
    bool isBlocker_;
    bool blockStyles_ = false;
    bool isInContinuesSequance_ = false;
    bool madeFirstChangeInContinuesSequance_ = false;
    pf::Ref<VXListStyle> placeholderListStyle_;
};
