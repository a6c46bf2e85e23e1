/*
 * Holds a table's alternation value, an interval with a colour, and lets the user change it by
 * popover, menu or colour panel. Those changes meet in
 * setColorAlternationAttributesAndPropogateAction, which stores the value, brings the panel,
 * popover and button up to date, then sends the action. A change of interval keeps the colour and
 * a change of colour keeps the interval. A null value reads as interval 0 with no colour.
 */
#include "controls/buttons/VXColorAlternationAttributesPickerButton.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/panels/VXModalGetterPanels.h"
#include "controls/pickers/VXColorTableView.h"

#include "attributes/interface/VXLocalization.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <algorithm>
#include <cmath>

VXColorAlternationAttributesPickerButton::VXColorAlternationAttributesPickerButton(const pf::Rect& frame)
    : VXColorPickerButtonBase(frame)
{
    setMainTitle(VXLocalizedString("Color Alternation"));
    setNoneTitle(VXLocalizedString("No alternation"));
    promptInterval = [](uint64_t current) { return promptColorAlternationIntervalWithCurrentValue(current); };
}

void VXColorAlternationAttributesPickerButton::setColorAlternationAttributes(VXColorAlternationAttributes* attributes)
{
    // The pointer test also covers null set over null. Null over a held value passes both tests
    // and clears it.
    if (attributes == attributes_.get() || (attributes && attributes->isEqual(attributes_.get())))
        return;
    attributes_ = attributes;
    adjustToColorAlternationAttributes();
}

void VXColorAlternationAttributesPickerButton::setColorAlternationAttributesAndPropogateAction(
    VXColorAlternationAttributes* attributes)
{
    // The value is stored before the action goes out, so the owner reads the new one. The action
    // is sent even if the setter found an equal value and returned early.
    setColorAlternationAttributes(attributes);
    sendAction();
}

void VXColorAlternationAttributesPickerButton::adjustToColorAlternationAttributes()
{
    // This does nothing unless the colour panel belongs to this button. The popover's controller
    // is likewise updated only if it exists: calling popoverController() here would create one.
    adjustColorPanel();
    if (popoverController_)
        popoverController_->setColorAlternationAttributesValue(attributes_.get());
    setNeedsDisplay();
}

VXColorAlternationAttributesPopoverController* VXColorAlternationAttributesPickerButton::popoverController()
{
    if (!popoverController_) {
        popoverController_ = VXColorAlternationAttributesPopoverController::initWithTitleApplyBlock(
            mainTitle(), [this](VXColorAlternationAttributes* attributes) {
                setColorAlternationAttributesAndPropogateAction(attributes);
            });
        // A new controller starts from the value held now; later changes reach it through
        // adjustToColorAlternationAttributes.
        popoverController_->setColorAlternationAttributesValue(attributes_.get());
    }
    return popoverController_.get();
}

std::optional<QString> VXColorAlternationAttributesPickerButton::drawButtonLabelInContentRectBigStateDarkModeRtl(
    pf::GraphicsContext& context, const pf::Rect& contentRect, bool big, int state, bool darkMode, bool)
{
    // Interval 0 includes null attributes, so attributes_ can be dereferenced for the colour box
    // below.
    if (interval() == 0)
        return noneTitle();
    const pf::Rect r = pf::insetRect(contentRect, 0, 4);
    pf::TextLabel::Run attributes = VXInterfaceTextAttributes(big ? 13 : 11);
    const bool pressed = state == VXBlockButtonDrawStatePressed;
    VXSetTextColor(attributes, VXFColor_ButtonLabel(pressed, darkMode));
    const QString text = QString::number(interval());
    const pf::Size size = VXSizeOfString(text, attributes);
    // A big button's number stands one point lower (y grows upwards).
    const pf::Rect textRect =
        pf::makeRect(pf::minX(r), pf::midY(r) - size.height / 2 - (big ? 1 : 0), size.width + 1, size.height);
    VXDrawStringInRectTruncatingIfNeeded(context, text, textRect, attributes);
    const double boxX = pf::maxX(textRect) + 6;
    // The box takes what the number leaves: with r from 8 to 100 and a text 14 wide, the text ends
    // at 23 and the box runs from 29 to 100. The lower bound of 0 keeps the width from going
    // negative in a narrow button.
    const pf::Rect box = pf::makeRect(boxX, r.origin.y, std::max(0.0, pf::maxX(r) - boxX), r.size.height);
    VXColorTableView::drawColorBoxForColorColorBoxRectHighlightedSelectedDropIndicatorDarkModeFlippedNilMeansNone(
        &context, attributes_->color(), box, false, false, false, darkMode, false, true);
    // No text is answered because the label is already drawn; drawPicker would otherwise draw the
    // answer over it.
    return std::nullopt;
}

void VXColorAlternationAttributesPickerButton::setEffectiveColor(VXColor* color)
{
    // A colour alone alternates nothing: it comes with an interval of 1.
    const uint64_t current = interval();
    setColorAlternationAttributesAndPropogateAction(
        VXColorAlternationAttributes::colorAlternationAttributesWithIntervalColor(current ? current : 1, color).get());
}

void VXColorAlternationAttributesPickerButton::addPrefixItemsToMenu(pf::ui::Menu& menu)
{
    menu.addItem(submenuItemForSelectedIntervalAction(interval(),
                                                      [this](pf::ui::MenuItem& item) { applyIntervalAction(item); }));
}

void VXColorAlternationAttributesPickerButton::applyInterval(uint64_t interval)
{
    // The temporary reference keeps the new value alive until the statement ends, by which time
    // the setter has taken its own in attributes_.
    setColorAlternationAttributesAndPropogateAction(
        VXColorAlternationAttributes::colorAlternationAttributesWithIntervalColor(interval, effectiveColor()).get());
}

void VXColorAlternationAttributesPickerButton::applyIntervalAction(pf::ui::MenuItem& item)
{
    // Stays empty when the prompt is cancelled or the item carries neither the tag nor a number,
    // and then nothing changes and no action is sent.
    std::optional<uint64_t> chosen;
    // The tag is recognised by address, not by its text, so the menu and this test must both use
    // the one object from enterValueItemTag.
    if (item.representedObject.get() == enterValueItemTag()) {
        if (promptInterval)
            chosen = promptInterval(interval());
    } else if (auto* number = dynamic_cast<pf::Number*>(item.representedObject.get())) {
        // A negative number becomes 0 first, since converting it straight to an unsigned integer
        // is undefined.
        chosen = uint64_t(std::max(0.0, number->doubleValue()));
    }
    if (chosen)
        applyInterval(*chosen);
}

pf::Object* VXColorAlternationAttributesPickerButton::enterValueItemTag()
{
    // The static reference keeps the tag alive and its address the same for the whole run.
    static const pf::Ref<pf::String> tag =
        pf::String::make(QStringLiteral("VXColorAlternationAttributesPickerButton-enter-value-item-tag"));
    return tag.get();
}

std::unique_ptr<pf::ui::MenuItem> VXColorAlternationAttributesPickerButton::submenuItemForSelectedIntervalAction(
    uint64_t selected, const std::function<void(pf::ui::MenuItem&)>& action)
{
    auto menu = std::make_unique<pf::ui::Menu>();
    const auto add = [&](uint64_t interval) {
        pf::ui::MenuItem* item = menu->addItemWithTitle(QString::number(interval), action);
        item->representedObject = pf::Number::withUnsignedLongLong(interval);
        item->state = interval == selected ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
        return item;
    };
    bool matched = false;
    for (uint64_t preset : {0, 1, 3, 4, 5}) {
        add(preset);
        matched = matched || preset == selected;
    }
    menu->addSeparator();
    // A selected 3 just marks its preset. A selected 2 gives 0, 1, 3, 4 and 5 unmarked, the
    // separator, then a marked 2 before the entry item.
    if (!matched)
        add(selected);
    menu->addItemWithTitle(VXLocalizedString("Enter Value"), action)->representedObject = enterValueItemTag();
    auto item = std::make_unique<pf::ui::MenuItem>(VXLocalizedString("Alternation Interval"));
    item->submenu = std::move(menu);
    return item;
}

std::optional<uint64_t> VXColorAlternationAttributesPickerButton::promptColorAlternationIntervalWithCurrentValue(
    uint64_t current)
{
    VXModalNumberGetterPanel panel;
    return intervalFromEnteredNumber(panel.runPanelInitialNumberPanelTitleFieldCaptionMinValueMaxValue(
        double(current), VXLocalizedString("Enter Alternation Interval"), VXLocalizedString("Interval:"), 0,
        double(MaximumInterval)));
}

std::optional<uint64_t> VXColorAlternationAttributesPickerButton::intervalFromEnteredNumber(std::optional<double> entered)
{
    // NaN and infinity count as a cancelled prompt, so they leave the interval as it was.
    if (!entered || !std::isfinite(*entered))
        return std::nullopt;
    const double whole = std::trunc(*entered);
    // The fraction is dropped and the range applied before the conversion, which keeps the cast
    // defined: 2.7 gives 2, -3 gives 0 and 5000 gives 1000.
    return uint64_t(std::clamp(whole, 0.0, double(MaximumInterval)));
}
