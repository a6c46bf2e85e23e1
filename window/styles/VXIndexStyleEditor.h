#pragma once
// The modal editor of one index style: the index display attributes panel
// (grouping, layout, locators, cross-references, with its preview of a
// sample index) over a private copy of the style that goes into the style
// only on Save, and a direction button that runs the preview right to left
// (remembered on Save). A style of a locked set shows but does not change:
// each change shows the alert.

#include "window/styles/VXIndexDisplayAttributesPanel.h"
#include "window/styles/VXWindowedStyleEditor.h"

#include "attributes/styles/index/VXIndexStyle.h"
#include "attributes/styles/set/VXStyleSet.h"

#include <functional>

class VXDirectionButton;

inline const QString VXIndexStyleEditorParagraphDirectionKey = QStringLiteral("VXIndexStyleEditorParagraphDirection");

class VXIndexStyleEditor : public VXWindowedStyleEditor, public VXIndexDisplayAttributesPanelOwner {
public:
    VXIndexStyleEditor(VXIndexStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner);
    ~VXIndexStyleEditor() override;
    // Makes the style-set session open this editor for index styles.
    static void registerWithStyleSetEditor();

    VXStyle* originalStyle() const override { return original_.get(); }
    void editStyle(VXStyle* style) override;
    void adjustToCurrentStyle() override;
    void setPreviewRightToLeft(bool rtl);

    // ---- VXIndexDisplayAttributesPanelOwner, answered from the working copy ----
    pf::Ref<pf::Object> indexDisplayAttributeForKey(const QString& key) override;
    void setIndexDisplayAttributeForKey(const pf::Ref<pf::Object>& value, const QString& key) override;
    pf::Ref<pf::Dictionary> allIndexDisplayAttributes() override;
    VXParagraphDirection* baseDirectionForIndexDisplayAttributes() override;
    VXStyleSet* styleSetForIndexDisplayAttributes() override { return styleSet_; }

    // ---- for the tests ----
    VXIndexStyle* workingCopy() const { return working_.get(); }
    VXIndexDisplayAttributesPanel& panel() { return panel_; }
    std::function<void(VXIndexStyleEditor&)> didShow;

    const char* className() const override { return "VXIndexStyleEditor"; }

protected:
    VXStyle* workingStyle() const override { return working_.get(); }
    void loadWindow() override;
    void registerWithPalettes() override {}
    void storeSampleSettings() override;
    bool hasDidShow() const override { return bool(didShow); }
    void runDidShow() override { didShow(*this); }

private:
    pf::Ref<VXIndexStyle> original_;
    pf::Ref<VXIndexStyle> working_;
    bool isRTL_ = false;
    VXIndexDisplayAttributesPanel panel_;
    VXDirectionButton* directionButton_ = nullptr;
};
