#pragma once
// The controls that show the character attributes of a front client's
// selection and turn each change the user makes into one attribute change
// sent back to that client. The controller never edits text itself and never
// redraws after sending: the client applies the change (one undo step) and
// has the controller adjust again.
//
// What the controls show is a function of the last snapshot, the enabling
// and whether the client takes mixed values (then the null object stands
// for a mixed or any value, both ways).

#include "text-editing/attributes/VXEditUIProvider.h"

#include "attributes/styles/character/VXAppliedCharacterAttributes.h"
#include "pf/Array.h"
#include "pf/ui/View.h"

#include <cstdint>
#include <memory>
#include <vector>

class VXCaseTypePopup;
class VXCharacterDirectionPopup;
class VXCheckboxButton;
class VXFacePopup;
class VXFamilyPopup;
class VXFillAttributesPickerButton;
class VXLineTypePopup;
class VXParagraphStepper;
class VXPopover;
class VXPopoverButton;
class VXScriptPopup;
class VXSizePopup;
class VXStrokeAttributesRelativePickerButton;
class VXSupersubTypePopup;

namespace pf::ui {
class PopUpButton;
class Slider;
class TextField;
} // namespace pf::ui

class VXCharacterAttributesUIController {
public:
    // The controls of the surface, owned by it; an outlet left empty is
    // skipped.
    // The secondary font's controls stand in the script options popover.
    struct Outlets {
        VXFamilyPopup* main_font = nullptr;
        VXFacePopup* main_face = nullptr;
        VXSizePopup* main_size = nullptr;
        VXScriptPopup* second_script = nullptr;
        VXFamilyPopup* second_font = nullptr;
        VXFacePopup* second_face = nullptr;
        pf::ui::Slider* second_sizeSlider = nullptr;
        pf::ui::TextField* second_sizeField = nullptr;
        pf::ui::TextField* second_realSize = nullptr;
        VXCheckboxButton* second_size_any = nullptr;
        VXLineTypePopup* appear_line = nullptr;
        VXFillAttributesPickerButton* background_attributes_picker = nullptr;
        VXFillAttributesPickerButton* fill_attributes_picker = nullptr;
        VXStrokeAttributesRelativePickerButton* stroke_attributes_picker = nullptr;
        VXStrokeAttributesRelativePickerButton* line_stroke_attributes_picker = nullptr;
        VXCharacterDirectionPopup* appear_direction = nullptr;
        VXSupersubTypePopup* appear_supersubType = nullptr;
        VXCheckboxButton* appear_ligatures = nullptr;
        VXCheckboxButton* appear_kashida = nullptr;
        pf::ui::TextField* appear_baselineField = nullptr;
        VXParagraphStepper* appear_baselineStepper = nullptr;
        VXCheckboxButton* appear_baseline_any = nullptr;
        pf::ui::TextField* appear_trackingField = nullptr;
        VXParagraphStepper* appear_trackingStepper = nullptr;
        VXCheckboxButton* appear_tracking_any = nullptr;
        VXCaseTypePopup* appear_caseType = nullptr;
        pf::ui::PopUpButton* opentype_popup = nullptr;
        VXPopoverButton* script_options_button = nullptr;
    };

    // The feature bit that clears every feature ("Clear All Features").
    static constexpr uint32_t ClearAllFeatures = 0xFFFFFFFF;
    static constexpr int32_t MinimumTracking = -1000;
    static constexpr int32_t MaximumTracking = 10000;
    static constexpr double MinimumBaselineShift = -2048;
    static constexpr double MaximumBaselineShift = 2048;
    // The secondary font's scale slider, in percent of the main size.
    static constexpr double MinimumScaleOnSlider = 50;
    static constexpr double MaximumScaleOnSlider = 200;

    VXCharacterAttributesUIController();
    virtual ~VXCharacterAttributesUIController();
    VXCharacterAttributesUIController(const VXCharacterAttributesUIController&) = delete;
    VXCharacterAttributesUIController& operator=(const VXCharacterAttributesUIController&) = delete;

    // The view of the controls, made and set up on the first request.
    pf::ui::View* surfaceView();
    const Outlets& outlets() { surfaceView(); return outlets_; }
    // Hands the view of the controls to a holder that shows it (a popover),
    // made first when needed. The outlets stay those of that view, valid
    // while the holder keeps it; the controller is not to be used after.
    std::unique_ptr<pf::ui::View> takeSurfaceView();

    VXCharacterAttributesUIClient* targetEditor() const { return targetEditor_; }
    // Forgets the last snapshot; follows the client's take on mixed values.
    void setTargetEditor(VXCharacterAttributesUIClient* client);
    VXAppliedCharacterAttributes* lastAttributes() const { return lastAttributes_.get(); }
    void clearLastAttributes() { lastAttributes_ = nullptr; }
    // Keeps the snapshot (none disables the controls) and shows it; with
    // the applied attributes of the selection's further runs, a value that
    // differs in one of them shows mixed (no item chosen, an empty field, a
    // dash in a check box).
    void adjustToAppliedAttributes(VXAppliedCharacterAttributes* attributes, pf::Array* otherRuns = nullptr);
    // Whether the runs are those the controls show beside the snapshot.
    bool showsOtherRuns(const pf::Array* otherRuns) const;
    void adjustToLastAttributes();
    void adjustForAllowNilAttributes();
    void adjustOpenTypeFeatures(uint32_t features);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool allowNilAttributes() const { return allowNilAttributes_; }
    // The size the size popup shows; 0 while it is mixed.
    double lastSize() const { return lastSize_; }
    // The main size of the snapshot when it has one, else 12.
    double referenceFontSize() const;

    // ---- the controls' actions ----
    void main_font();
    void main_face();
    void main_size();
    void second_script();
    void second_font();
    void second_face();
    // The field moves the slider to its value; the slider writes its value
    // into the field. Either sends the scale once.
    void second_sizeField();
    void second_sizeSlider();
    void second_size_any();
    void appear_line();
    void background_attributes_picker_action();
    void fill_attributes_picker_action();
    void stroke_attributes_picker_action();
    // A stroke given to text without a line underlines it first.
    void line_stroke_attributes_picker_action();
    void appear_direction();
    void appear_supersubType();
    void appear_ligatures();
    void appear_kashida();
    void appear_baselineField();
    void appear_baselineStepper();
    void appear_baseline_any();
    void appear_trackingField();
    void appear_trackingStepper();
    void appear_tracking_any();
    void appear_caseType();
    // Shows the secondary font's controls in a popover by the button; a
    // second press while it is shown does nothing.
    void script_options_button();
    void disposeScriptOptionsPopover();
    VXPopover* scriptOptionsPopover() const { return script_options_popover_.get(); }
    // The OpenType menu's item for the feature bit.
    void setOpentypeFeatureAction(uint32_t bit);

protected:
    // Called once the controls exist, for a subclass that adjusts at once.
    virtual void awakeFromNib();

private:
    void loadControls();
    void setupOpentypeMenu();
    void adjustToNothing();
    void adjustMixedValues();
    void adjustSecondaryFont(VXAppliedCharacterAttributes* attributes);
    void adjustFieldWithAny(pf::ui::TextField* field, VXParagraphStepper* stepper, VXCheckboxButton* any,
                            pf::Object* value, bool integer);
    void sendSecondaryScale(bool moveSlider);
    void sendStroke(VXStrokeAttributesRelativePickerButton* picker, const QString& typeKey, const QString& weightKey,
                    const QString& colorKey);
    // Sets one attribute over the client's selection.
    void send(const QString& key, const pf::Ref<pf::Object>& value);

    std::unique_ptr<pf::ui::View> surface_;
    // The view of the controls, also once it has been handed over.
    pf::ui::View* loaded_ = nullptr;
    Outlets outlets_;
    // The script options popover's controls, here while it is not shown.
    std::unique_ptr<pf::ui::View> script_options_popover_view_;
    pf::ui::View* scriptOptionsContent_ = nullptr;
    std::unique_ptr<VXPopover> script_options_popover_;
    // Popovers gone from the screen, kept until no call of theirs is running.
    std::vector<std::unique_ptr<VXPopover>> retiredPopovers_;
    VXCharacterAttributesUIClient* targetEditor_ = nullptr;
    pf::Ref<VXAppliedCharacterAttributes> lastAttributes_;
    pf::Ref<pf::Array> lastOtherRuns_;
    double lastSize_ = 0;
    bool enabled_ = true;
    bool allowNilAttributes_ = false;
};
