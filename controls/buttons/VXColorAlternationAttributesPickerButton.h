#pragma once
// The picker button of a table's row colour alternation: the interval and a
// box of the colour, or "No alternation". Its menu holds the intervals
// before the colours. The action is sent whenever the user changes it.

#include "controls/buttons/VXColorPickerButtonBase.h"
#include "controls/pickers/VXColorAlternationAttributesPopoverController.h"

#include "attributes/values/VXColorAlternationAttributes.h"

class VXColorAlternationAttributesPickerButton : public VXColorPickerButtonBase {
public:
    static constexpr uint64_t MaximumInterval = 1000;

    explicit VXColorAlternationAttributesPickerButton(const pf::Rect& frame);

    VXColorAlternationAttributes* colorAlternationAttributes() const { return attributes_.get(); }
    // Shows the value; an equal one changes nothing. Sends no action.
    void setColorAlternationAttributes(VXColorAlternationAttributes* attributes);
    void setColorAlternationAttributesAndPropogateAction(VXColorAlternationAttributes* attributes);
    // Made on first use, gone when the popover closes.
    VXColorAlternationAttributesPopoverController* popoverController();
    // Where another interval is asked for; a test answers in its place.
    std::function<std::optional<uint64_t>(uint64_t current)> promptInterval;

    std::optional<QString> drawButtonLabelInContentRectBigStateDarkModeRtl(pf::GraphicsContext& context,
                                                                           const pf::Rect& contentRect, bool big,
                                                                           int state, bool darkMode, bool rtl) override;
    VXColorPickerControllerBase* pickerPopoverController() override { return popoverController(); }
    void disposePickerPopover() override { popoverController_ = nullptr; }
    void setEffectiveColor(VXColor* color) override;
    VXColor* effectiveColor() const override { return attributes_ ? attributes_->color() : nullptr; }
    void addPrefixItemsToMenu(pf::ui::Menu& menu) override;

    void adjustToColorAlternationAttributes();
    void applyInterval(uint64_t interval);
    void applyIntervalAction(pf::ui::MenuItem& item);

    // The marker the "Enter Value" item stands for.
    static pf::Object* enterValueItemTag();
    // "Alternation Interval" with the presets 0, 1, 3, 4 and 5 (the selected
    // one on, or an item of its own after them), then "Enter Value".
    static std::unique_ptr<pf::ui::MenuItem> submenuItemForSelectedIntervalAction(
        uint64_t selected, const std::function<void(pf::ui::MenuItem&)>& action);
    // Asks for an interval; none when cancelled, else clamped to 0…1000.
    static std::optional<uint64_t> promptColorAlternationIntervalWithCurrentValue(uint64_t current);
    // The answer of the panel made an interval.
    static std::optional<uint64_t> intervalFromEnteredNumber(std::optional<double> entered);

private:
    uint64_t interval() const { return attributes_ ? attributes_->interval() : 0; }

    pf::Ref<VXColorAlternationAttributes> attributes_;
    pf::Ref<VXColorAlternationAttributesPopoverController> popoverController_;
};
