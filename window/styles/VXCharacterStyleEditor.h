#pragma once
// The modal editor of one character style: its name, the main font's size
// and whether its face is bold in each of its eight variations (the list
// marks the ones the style defines), on a private copy of the style that
// goes into the style only on Save. A style of a locked set shows but does not
// change. The owner hears when the editor closes and may let it step to the
// style before or after it.

#include "window/styles/VXModalStyleEditor.h"

#include "ui/controls/buttons/VXBlockBasedButton.h"
#include "ui/controls/buttons/VXCheckboxButton.h"
#include "ui/controls/popups/VXSizePopup.h"
#include "ui/controls/tables/VXTableView.h"

#include "model/attributes/styles/character/VXCharacterStyle.h"
#include "model/attributes/styles/set/VXStyleSet.h"

#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <functional>
#include <memory>

class VXCharacterVariationListSource;

class VXCharacterStyleEditor : public VXModalStyleEditor {
public:
    // The style is edited within the set (not retained); the owner is told
    // when the editor closes (none: nobody is).
    VXCharacterStyleEditor(VXCharacterStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner);
    ~VXCharacterStyleEditor() override;
    // Makes the style-set session open this editor for character styles.
    static void registerWithStyleSetEditor();

    VXStyle* originalStyle() const override { return original_.get(); }
    void editStyle(VXStyle* style) override;
    void saveChanges() override;
    bool didMakeChanges() const override { return madeChanges_; }
    bool runEditingSession(bool create) override;

    // The window's actions.
    void styleName();
    void sizePopup();
    void boldCheckbox();
    // Shows another variation (none selected: the last one), after dropping
    // from every variation the values equal to the base's.
    void variationTable(int64_t row);
    void resetVariations();
    void resetOneVariation();
    int currentVariation() const { return currentVariation_; }
    void saveButton();
    void cancelButton();
    void previousStyle();
    void nextStyle();

    bool styleBelongsToLockedSet() const;
    void adjustToCurrentStyle();
    // Stores the value in the working copy, refused for a locked set.
    void setCurrentCharacterAttribute(const QString& key, pf::Object* value);

    VXCharacterStyle* workingCopy() const { return working_.get(); }
    pf::ui::Window* window() const { return window_.get(); }
    pf::ui::TextField* nameField() const { return nameField_; }
    VXSizePopup* sizePopupButton() const { return sizePopup_; }
    VXCheckboxButton* boldButton() const { return boldBox_; }
    VXTableView* variationList() const { return variationTable_; }
    VXBlockBasedButton* resetVariationsButton() const { return resetAllButton_; }
    VXBlockBasedButton* resetOneVariationButton() const { return resetOneButton_; }
    bool saveEnabled() const;
    bool createShown() const;
    bool jumpButtonsShown() const;
    // Runs once the window is up, inside the modal loop (tests drive it).
    std::function<void(VXCharacterStyleEditor&)> didShow;
    std::function<void()> beep;

    const char* className() const override { return "VXCharacterStyleEditor"; }

private:
    void loadWindow();
    bool boldInWorkingCopy() const;

    pf::Ref<VXCharacterStyle> original_;
    pf::Ref<VXCharacterStyle> working_;
    VXStyleSet* styleSet_;
    VXStyleEditorOwner* owner_;
    int currentVariation_ = 0;
    bool madeChanges_ = false;
    bool finishedOK_ = false;
    std::unique_ptr<pf::ui::Window> window_;
    pf::ui::TextField* nameField_ = nullptr;
    VXSizePopup* sizePopup_ = nullptr;
    VXCheckboxButton* boldBox_ = nullptr;
    std::unique_ptr<VXCharacterVariationListSource> variationSource_;
    VXTableView* variationTable_ = nullptr;
    VXBlockBasedButton* resetAllButton_ = nullptr;
    VXBlockBasedButton* resetOneButton_ = nullptr;
    VXBlockBasedButton* saveButton_ = nullptr;
    VXBlockBasedButton* createButton_ = nullptr;
    VXBlockBasedButton* previousButton_ = nullptr;
    VXBlockBasedButton* nextButton_ = nullptr;
};
