#pragma once
// The section facet of an editor: reads the effective section attributes at
// the selection and applies section attributes and styles over the whole
// sections the selection touches (a caret stands for its section). It takes
// no part in copying and pasting attributes. A blocker answers none or the
// neutral value and changes nothing.

#include "editing/text/typing/VXAttributesEditor.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"

class VXAttributesEditorOwner;
class VXColumnOrder;
class VXDocumentStyleEnvironment;
class VXEffectiveSectionAttributes;
class VXSectionStyle;

class VXSectionEditorImp : public VXAttributesEditor {
public:
    VXSectionEditorImp(VXAttributesEditorOwner* owner, bool isBlocker);
    static pf::Ref<VXSectionEditorImp> editorWithOwner(VXAttributesEditorOwner* owner);
    static pf::Ref<VXSectionEditorImp> blockerEditorWithOwner(VXAttributesEditorOwner* owner);

    bool isBlocker() const override { return isBlocker_; }

    pf::Ref<VXEffectiveSectionAttributes> getCurrentSectionAttributes();
    void setCurrentSectionAttribute(const QString& key, const pf::Ref<pf::Object>& value);
    void setSectionTag(const pf::Ref<pf::Object>& tag);
    pf::Object* getSectionTag();
    bool canModifyStartAt() const { return true; }
    bool canEditLineNumberingAttributes() const { return true; }
    // Right to left when the paragraph at the selection runs right to left.
    VXColumnOrder* defaultColumnOrder();
    void setCurrentSectionStyle(VXSectionStyle* style);
    VXDocumentStyleEnvironment* styleEnvironment();
    // Never none: empty arrays where there is nothing.
    pf::Ref<pf::Array> getSelectedSectionStyles(pf::Ref<pf::Array>* overridden);
    pf::Ref<pf::Array> getPrivateSectionStyles();

    const char* className() const override { return "VXSectionEditorImp"; }

private:
    const pf::Dictionary* attributesAtSelection();

    VXAttributesEditorOwner* owner_;
    bool isBlocker_;
};
