#pragma once
// The section facet of an editor: reads the effective section attributes at
// the selection and applies section attributes and styles over the whole
// sections the selection touches (a caret stands for its section). It takes
// no part in copying and pasting attributes. A blocker answers none or the
// neutral value and changes nothing.

#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/typing/VXAttributesEditor.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"

class VXAttributesEditorOwner;
class VXColumnOrder;
class VXDocumentStyleEnvironment;
class VXEffectiveSectionAttributes;
class VXSectionStyle;

class VXSectionEditorImp : public VXAttributesEditor, public VXSectionAttributesUIClient, public VXSectionStyleUIClient {
public:
    VXSectionEditorImp(VXAttributesEditorOwner* owner, bool isBlocker);
    static pf::Ref<VXSectionEditorImp> editorWithOwner(VXAttributesEditorOwner* owner);
    static pf::Ref<VXSectionEditorImp> blockerEditorWithOwner(VXAttributesEditorOwner* owner);

    bool isBlocker() const override { return isBlocker_; }
    void stringModelChanged(const QString& key) override;
    void registerWithManagers(const QString& key) override;
    void resignWithManagers(const QString& key) override;
    void statusAdjust(const QString& key) override;

    pf::Ref<VXEffectiveSectionAttributes> getCurrentSectionAttributes() override;
    void setCurrentSectionAttribute(const QString& key, const pf::Ref<pf::Object>& value) override;
    void setSectionTag(const pf::Ref<pf::Object>& tag);
    pf::Object* getSectionTag();
    // Right to left when the paragraph at the selection runs right to left.
    VXColumnOrder* defaultColumnOrder() override;
    bool canModifyStartAt() override { return true; }
    bool canEditLineNumberingAttributes() override { return true; }
    void setCurrentSectionStyle(VXSectionStyle* style) override;
    VXDocumentStyleEnvironment* styleEnvironment() override;
    // Never none: empty arrays where there is nothing.
    pf::Ref<pf::Array> getSelectedSectionStyles(pf::Ref<pf::Array>* overridden) override;
    pf::Ref<pf::Array> getPrivateSectionStyles() override;
    QString getSaveSectionStyleChangesStyleName() override;
    void saveSectionStyleChanges(const QString& newName) override;
    pf::Ref<VXSectionStyle> createNewSectionStyle(const QString& name) override;

    const char* className() const override { return "VXSectionEditorImp"; }

private:
    const pf::Dictionary* attributesAtSelection();
    VXEditUIProvider* uiProvider();

    VXAttributesEditorOwner* owner_;
    bool isBlocker_;
};
