#pragma once
// The stroke weight pop-up, and its menus for the stroke pickers: weights in
// points or in percent of a reference size (the font size), "Hairline", the
// preset points and percentages, one extra weight (the last one given that
// no preset carries) and "Other..." that asks for any weight. Items stand
// for VXAbsorelativeFloat weights; the null object for a mixed selection.

#include "attributes/values/VXAbsorelativeFloat.h"

#include "pf/ui/PopUpButton.h"

#include <functional>
#include <memory>
#include <vector>

class VXStrokeWeightAbsorelativePopup : public pf::ui::PopUpButton {
public:
    using ItemAction = std::function<void(pf::ui::MenuItem&)>;
    using Items = std::vector<std::unique_ptr<pf::ui::MenuItem>>;

    // Starts with the extra weight 112 %, as when loaded from an interface.
    explicit VXStrokeWeightAbsorelativePopup(const pf::Rect& frame);

    // The marker "Other..." and "Enter Value..." stand for.
    static pf::Object* otherItemTag();
    // The any item and "None" (each with a separator) when allowed,
    // "Hairline", the points, the percentages, separated by kind.
    static Items defaultItemsWithAllowAnyValueAllowNoneValueAction(bool allowAnyValue, bool allowNoneValue,
                                                                   const ItemAction& action);
    // "%.2f pt" or "%.1f%%".
    static std::unique_ptr<pf::ui::MenuItem> menuItemForValueAction(const VXAbsorelativeFloat* weight,
                                                                   const ItemAction& action);
    static void buildMenuInMenuAllowAnyValueAllowNoneValueOtherValueAction(pf::ui::Menu& menu, bool allowAnyValue,
                                                                          bool allowNoneValue,
                                                                          const VXAbsorelativeFloat* otherValue,
                                                                          const ItemAction& action);
    // "Stroke Weight" with the default items marked on for one selected
    // weight, mixed for several; weights no item carries get items of their
    // own after a separator, then "Enter Value...".
    static std::unique_ptr<pf::ui::MenuItem> submenuItemForSelectedStrokeWeightsAllowAnyValueAllowNoneValueAction(
        const std::vector<pf::Object*>& selected, bool allowAnyValue, bool allowNoneValue, const ItemAction& action);
    // Asks in a new panel; none when cancelled.
    static pf::Ref<VXAbsorelativeFloat> getOtherValueThroughPanelWithInitialValueReferenceFontSizeConvertionFactor(
        const VXAbsorelativeFloat* initial, double referenceFontSize, double convertionFactor);

    bool allowsAnyValue() const { return allowsAnyValue_; }
    void setAllowsAnyValue(bool allow);
    bool allowsNoneValue() const { return allowsNoneValue_; }
    void setAllowsNoneValue(bool allow);
    VXAbsorelativeFloat* otherValue() const { return otherValue_.get(); }
    void buildMenu();
    // Selects the weight's item; a weight no item carries becomes the extra one.
    void setStrokeWeight(pf::Object* weight);
    // The chosen weight or the null object; for "Other..." the weight asked
    // for (shown), or none when that was cancelled (the current one shown again).
    pf::Ref<pf::Object> getStrokeWeightWithCurrentValueFontSizeConversionFactor(pf::Object* current, double fontSize,
                                                                               double conversionFactor);
    // Where another weight is asked for: the panel by default.
    std::function<pf::Ref<VXAbsorelativeFloat>(const VXAbsorelativeFloat* current, double fontSize,
                                                double conversionFactor)>
        askOtherValue;

private:
    bool allowsAnyValue_ = false;
    bool allowsNoneValue_ = false;
    pf::Ref<VXAbsorelativeFloat> otherValue_;
};
