#pragma once
// The paragraph facet of an editor: serves the paragraph palette and ruler
// (attributes, tab stops, text height, view scale) and the paragraph style
// manager, applies paragraph attributes and styles over the paragraphs the
// selection touches, and copies and pastes paragraph attributes. A ruler
// drag between startContinuesChanges and finishContinuesChanges undoes as
// one step. A blocker answers none or the neutral value and changes nothing.

#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/typing/VXAttributesEditor.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"

class VXAttributesEditorOwner;
class VXString;

class VXParagraphEditorImp : public VXAttributesEditor,
                             public VXParagraphAttributesUIClient,
                             public VXParagraphStyleUIClient {
public:
    VXParagraphEditorImp(VXAttributesEditorOwner* owner, bool isBlocker);
    static pf::Ref<VXParagraphEditorImp> editorWithOwner(VXAttributesEditorOwner* owner);
    static pf::Ref<VXParagraphEditorImp> blockerEditorWithOwner(VXAttributesEditorOwner* owner);

    void setBlockStyles(bool block) { blockStyles_ = block; }
    void setIgnoredStyleName(VXParagraphStyle* style, const QString& name);
    void setCanEditParagraphStyles(bool can) { canEditParagraphStyles_ = can; }

    // ---- VXAttributesEditor ----
    void statusAdjust(const QString& key) override;
    void registerWithManagers(const QString& key) override;
    void resignWithManagers(const QString& key) override;
    void stringModelChanged(const QString& key) override;
    void selectionChanged(const QString& key) override;
    void copyRelevantAttributesToPasteboard(VXPasteboard* pasteboard, const QString& editorKey) override;
    bool canCopyRelevantAttributes(const QString&) const override { return !isBlocker_; }
    bool tryToPasteRelevantAttributesFromPasteboard(VXPasteboard* pasteboard, const QString& editorKey) override;
    bool isBlocker() const override { return isBlocker_; }

    // ---- paragraph palette and ruler ----
    void startContinuesChanges() override;
    void finishContinuesChanges() override { isInContinuesSequance_ = false; }
    pf::Ref<pf::Dictionary> paragraphAttributes() override;
    pf::Ref<pf::Array> otherSelectedParagraphsAttributes() override;
    void setCurrentParagraphAttribute(const QString& key, const pf::Ref<pf::Object>& value) override;
    pf::Ref<VXTextFrameAccessor> getParagraphTextFrameAccessor() override;
    double getCurrentViewScale() override;
    double getAverageTextHeight() override;
    uint64_t getSelectedTab() override { return isBlocker_ ? 0 : selectedTab_; }
    void setSelectedTab(uint64_t tab) override;
    const VXAutotitleConfiguration* autotitleConfiguration() override;
    bool editingEnabled() override;

    // ---- paragraph style manager ----
    VXDocumentStyleEnvironment* styleEnvironment() override;
    bool canHaveNullParagraphStyle() override { return !isBlocker_ && ignoredStyle_ && !blockStyles_; }
    QString nullParagraphStyleName() override { return canHaveNullParagraphStyle() ? ignoredStyleName_ : QString(); }
    pf::Ref<pf::Array> getSelectedParagraphStyles(pf::Ref<pf::Array>* overridden) override;
    pf::Ref<pf::Array> getPrivateParagraphStyles() override;
    QString getSaveParagraphStyleChangesStyleName() override;
    void saveParagraphStyleChanges(const QString& newName) override;
    pf::Ref<VXParagraphStyle> createNewParagraphStyle(const QString& name) override;
    bool canEditParagraphStyles() override { return !isBlocker_ && !blockStyles_ && canEditParagraphStyles_; }
    void setCurrentParagraphStyleSmartCharacterStyleApplication(pf::Object* style, bool smart) override;
    void showLockedStyleSetAlert() override;

    const char* className() const override { return "VXParagraphEditorImp"; }

private:
    // The attributes of the text at the selection's location.
    pf::Ref<pf::Dictionary> attributesAtSelection();
    // The selected paragraphs, or the caret's paragraph.
    pf::Range paragraphRange(VXString* string) const;
    void applyParagraphAttributeAtSelection(const QString& key, const pf::Ref<pf::Object>& value, bool smart);
    bool usesIgnoredStyle();
    pf::Ref<pf::Array> withoutIgnoredStyle(const pf::Array* styles, bool remove) const;

    VXAttributesEditorOwner* owner_;
    bool isBlocker_;
    bool blockStyles_ = false;
    uint64_t selectedTab_ = 0;
    bool isInContinuesSequance_ = false;
    bool madeFirstChangeInContinuesSequance_ = false;
    pf::Ref<VXParagraphStyle> ignoredStyle_;
    QString ignoredStyleName_;
    bool canEditParagraphStyles_ = true;
};
