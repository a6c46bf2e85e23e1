#pragma once
// The sheet that sets one document index's name and display attributes:
// an index style of the document's style set plus the index's own
// overrides of any of the style's attributes. Changes in the panel become
// overrides (the style chooser marks the style as changed); Save Style
// puts the overrides into the style, New Style makes a style of them,
// Delete Style takes the style out of the set. The sheet works on copies:
// the index changes only when the caller takes attributes() and name()
// after Save, though changes of the style set made by the three style
// buttons stay. An index whose style is not (or no longer) in the set is
// shown, and saved, with the set's default index style.

#include "window/styles/VXIndexDisplayAttributesPanel.h"

#include "attributes/styles/index/VXIndexStyle.h"
#include "attributes/styles/set/VXStyleSet.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <functional>
#include <memory>
#include <optional>

class VXBlockBasedButton;
class VXIndex;

class VXIndexAttributesEditor : public VXIndexDisplayAttributesPanelOwner {
public:
    static constexpr double kWidth = VXIndexDisplayAttributesPanel::kWidth + 40;
    static constexpr double kHeight = VXIndexDisplayAttributesPanel::kHeight + 150;

    VXIndexAttributesEditor(const pf::Dictionary* attributes, const pf::AttributedString* name, VXStyleSet* styleSet,
                            VXParagraphDirection* baseDirection);
    ~VXIndexAttributesEditor() override;

    // Runs the sheet modally over the parent; true for Save.
    bool runSheetForWindow(pf::ui::Window* parent);
    void save();
    void cancel();

    pf::Ref<pf::Dictionary> attributes() const { return attributes_; }
    pf::Ref<pf::AttributedString> name() const { return name_; }
    VXIndexStyle* currentStyle() const;
    bool hasOverrides() const { return attributes_->count() > 1; }

    // ---- the style buttons and chooser ----
    void applyIndexStyle(VXIndexStyle* style);
    void saveStyle();
    // The name asked for unless given (tests give it).
    void newStyle(std::optional<QString> name = std::nullopt);
    void deleteStyle();

    // ---- VXIndexDisplayAttributesPanelOwner ----
    pf::Ref<pf::Object> indexDisplayAttributeForKey(const QString& key) override;
    void setIndexDisplayAttributeForKey(const pf::Ref<pf::Object>& value, const QString& key) override;
    pf::Ref<pf::Dictionary> allIndexDisplayAttributes() override { return attributes_; }
    VXParagraphDirection* baseDirectionForIndexDisplayAttributes() override { return baseDirection_.get(); }
    VXStyleSet* styleSetForIndexDisplayAttributes() override { return styleSet_.get(); }

    pf::ui::Window* window() const { return window_.get(); }
    VXIndexDisplayAttributesPanel& panel() { return panel_; }
    pf::ui::PopUpButton* stylePopup() const { return stylePopup_; }
    // Runs once the sheet is up, inside its modal loop (tests drive it).
    std::function<void(VXIndexAttributesEditor&)> didShow;

private:
    void wrapAttributeModification(const std::function<void(pf::MutableDictionary*)>& change);
    // Puts the set's default index style in place of one the set lacks.
    void settleStyle();
    void adjust();
    void finish(bool ok);

    pf::Ref<pf::Dictionary> attributes_;
    pf::Ref<pf::AttributedString> name_;
    pf::Ref<VXStyleSet> styleSet_;
    pf::Ref<VXParagraphDirection> baseDirection_;
    VXIndexDisplayAttributesPanel panel_;
    bool ok_ = false;
    bool running_ = false;
    std::unique_ptr<pf::ui::Window> window_;
    pf::ui::TextField* nameField_ = nullptr;
    pf::ui::PopUpButton* stylePopup_ = nullptr;
    VXBlockBasedButton* saveStyleButton_ = nullptr;
    VXBlockBasedButton* deleteStyleButton_ = nullptr;
};

// Runs the sheet over the parent on the index's attributes and name, in the
// style set; on Save the index takes what the sheet holds (each only when
// it changed). True for Save.
bool VXEditIndexAttributes(VXIndex* index, VXStyleSet* styleSet, VXParagraphDirection* baseDirection, pf::ui::Window* parent);
