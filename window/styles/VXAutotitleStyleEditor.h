#pragma once
// The modal editor of one autotitle style of a style set: its name and,
// in the autotitle configuration editor, its streams, their numbering and
// their formats, edited on a configuration laid over a private copy of the
// style. Nothing reaches the style until Save; a style of a locked set
// shows but does not change.

#include "window/styles/VXWindowedStyleEditor.h"

#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/styles/set/VXStyleSet.h"

#include "pf/NotificationCenter.h"

#include <functional>
#include <memory>

class VXAutotitleConfiguration;
class VXAutotitleConfigurationSheet;

class VXAutotitleStyleEditor : public VXWindowedStyleEditor {
public:
    // The style is edited within the set (not retained); the owner is told
    // when the editor closes (none: nobody is).
    VXAutotitleStyleEditor(VXAutotitleStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner);
    ~VXAutotitleStyleEditor() override;
    // Makes the style-set session open this editor for autotitle styles.
    static void registerWithStyleSetEditor();

    VXStyle* originalStyle() const override { return original_.get(); }
    void editStyle(VXStyle* style) override;
    void adjustToCurrentStyle() override;
    // The configuration's changes go into the copy, then into the style.
    void saveChanges() override;

    // ---- for the tests ----
    VXAutotitleStyle* workingCopy() const { return working_.get(); }
    VXAutotitleConfigurationSheet* configurationEditor() const { return editor_.get(); }
    // Runs once the window is up, inside the modal loop (tests drive it).
    std::function<void(VXAutotitleStyleEditor&)> didShow;

    const char* className() const override { return "VXAutotitleStyleEditor"; }

protected:
    VXStyle* workingStyle() const override { return working_.get(); }
    void loadWindow() override;
    void registerWithPalettes() override {}
    bool hasDidShow() const override { return bool(didShow); }
    void runDidShow() override { didShow(*this); }

private:
    void observeConfiguration();
    void configurationChanged();

    pf::Ref<VXAutotitleStyle> original_;
    pf::Ref<VXAutotitleStyle> working_;
    std::unique_ptr<VXAutotitleConfigurationSheet> editor_;
    pf::NotificationCenter::Token observer_ = 0;
    bool reverting_ = false;
};
