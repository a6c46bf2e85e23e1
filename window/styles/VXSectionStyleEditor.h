#pragma once
// The modal editor of one section style: its name and the column layout the
// section inspector edits (columns, gutter and its line, background, space
// above, line numbering), on a private copy of the style that goes into the
// style only on Save. It has no sample of its own: while it runs it is the
// section palette's client as well as the target of its embedded section
// controls, which show its columns left to right. What the style does not
// hold (where a section starts, the column order) is dropped. A style of a
// locked set shows but does not change.

#include "window/styles/VXWindowedStyleEditor.h"

#include "text-editing/attributes/VXEditUIProvider.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXStyleSet.h"

#include <functional>
#include <memory>

class VXSectionAttributesUIController;

class VXSectionStyleEditor : public VXWindowedStyleEditor, public VXSectionAttributesUIClient {
public:
    // The style is edited within the set (not retained); the owner is told
    // when the editor closes (none: nobody is).
    VXSectionStyleEditor(VXSectionStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner);
    ~VXSectionStyleEditor() override;
    // Makes the style-set session open this editor for section styles.
    static void registerWithStyleSetEditor();

    VXStyle* originalStyle() const override { return original_.get(); }
    void editStyle(VXStyle* style) override;
    void adjustToCurrentStyle() override;

    // ---- VXSectionAttributesUIClient ----
    pf::Ref<VXEffectiveSectionAttributes> getCurrentSectionAttributes() override;
    // A section override value goes into the working copy, refused for a
    // locked set; any other key is dropped.
    void setCurrentSectionAttribute(const QString& key, const pf::Ref<pf::Object>& value) override;
    VXColumnOrder* defaultColumnOrder() override;
    // A style has no start number of its own: that belongs to a section.
    bool canEditLineNumberingAttributes() override { return true; }

    // ---- for the tests ----
    VXSectionStyle* workingCopy() const { return working_.get(); }
    VXSectionAttributesUIController* attributeWidgets() const { return attributeWidgets_.get(); }
    // Runs once the window is up, inside the modal loop (tests drive it).
    std::function<void(VXSectionStyleEditor&)> didShow;

    const char* className() const override { return "VXSectionStyleEditor"; }

protected:
    VXStyle* workingStyle() const override { return working_.get(); }
    void loadWindow() override;
    void registerWithPalettes() override;
    bool hasDidShow() const override { return bool(didShow); }
    void runDidShow() override { didShow(*this); }

private:
    pf::Ref<VXSectionStyle> original_;
    pf::Ref<VXSectionStyle> working_;
    std::unique_ptr<VXSectionAttributesUIController> attributeWidgets_;
};
