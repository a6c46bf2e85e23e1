/*
 * Lays out the colour popover and fills the colour part of picker menus. rootView builds the views
 * and wires the table's picks to applyPickedColor and the button to a notification; subclasses
 * supply the shown colour and what a pick does. The popover's table and the menu take their
 * colours from the same list, VXColorTableView::tableColors, so both offer the same choice.
 */
#include "ui/controls/pickers/VXColorPickerControllerBase.h"

#include "ui/controls/buttons/VXBlockBasedButton.h"
#include "ui/controls/colors/VXInterfaceColors.h"
#include "ui/controls/drawing/VXInterfaceStringDrawing.h"
#include "ui/controls/drawing/VXUIDrawing.h"
#include "ui/controls/views/VXLabelView.h"

#include "model/attributes/interface/VXLocalization.h"
#include "pf/NotificationCenter.h"
#include "pf/Null.h"
#include "pf/ui/Appearance.h"

namespace {

constexpr double PickerMargin = 10;
constexpr double PickerTitleHeight = 16;
constexpr double PickerButtonHeight = 22;
constexpr double PickerButtonWidth = 130;

// The block keeps its own copy of the title, as it runs long after this call. It returns true for
// every state, so the button never falls back to its normal look, and only the pressed state is
// drawn differently.
std::unique_ptr<VXBlockBasedButton> makeTextButton(const pf::Rect& frame, const QString& title)
{
    auto button = std::make_unique<VXBlockBasedButton>(frame);
    button->setDrawBlock([title](int state, const pf::Rect& rect, pf::GraphicsContext& context) {
        const bool pressed = state == VXBlockButtonDrawStatePressed;
        VXUIDrawing::drawButtonLikeFrameInRectCornerRadiusHilight(&context, rect, 5, pressed);
        pf::TextLabel::Run attributes = VXInterfaceTextAttributes(11);
        // Dark mode is asked for at each drawing, not when the button is made.
        VXSetTextColor(attributes, VXFColor_ButtonLabel(pressed, pf::ui::Appearance::isDark()));
        const pf::Size size = VXSizeOfString(title, attributes);
        // The extra point of width is slack, so that a title measured at exactly its own width is
        // not truncated.
        const pf::Rect text = pf::makeRect(pf::midX(rect) - size.width / 2, pf::midY(rect) - size.height / 2,
                                           size.width + 1, size.height);
        VXDrawStringInRectTruncatingIfNeeded(context, title, text, attributes);
        return true;
    });
    return button;
}

} // namespace

QString VXColorPickerControllerBase::showColorPanelNotificationName()
{
    return QStringLiteral("VXColorPickerControllerShowColorPanelNotification");
}

std::unique_ptr<pf::ui::View> VXColorPickerControllerBase::rootView()
{
    auto table = std::make_unique<VXColorTableView>(pf::Point{PickerMargin, PickerMargin + PickerButtonHeight + 8});
    const pf::Size tableSize = table->frame().size;
    const double width = tableSize.width + 2 * PickerMargin;
    // Summed from the bottom up: with a table of 180 by 48 the root is 200 by 120, the button
    // takes y 10 to 32, the table 40 to 88 and the title 94 to 110.
    const double height = PickerMargin + PickerButtonHeight + 8 + tableSize.height + 6 + PickerTitleHeight + PickerMargin;
    auto root = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, width, height));

    root->addSubview(std::make_unique<VXLabelView>(
        pf::makeRect(PickerMargin, height - PickerMargin - PickerTitleHeight, width - 2 * PickerMargin, PickerTitleHeight), title_, 12, true));
    // The block captures the controller by plain pointer, as does the button's action below, so
    // the controller has to outlive the view.
    table->setColorPickedBlock([this](VXColor* color) { applyPickedColor(color); });
    // The root owns the table from here on; table_ only borrows it, and the next call points it at
    // a newer one.
    table_ = static_cast<VXColorTableView*>(root->addSubview(std::move(table)));
    auto button = makeTextButton(pf::makeRect((width - PickerButtonWidth) / 2, PickerMargin, PickerButtonWidth, PickerButtonHeight),
                                 VXLocalizedString("Show Colour Panel"));
    button->setAction([this](VXBlockBasedButton&) { showColorPanel(); });
    root->addSubview(std::move(button));
    addControlsToRootView(*root);
    // Comes last, since it needs table_ to be set; a new table starts with no mark.
    adjustShownColor();
    return root;
}

void VXColorPickerControllerBase::showColorPanel()
{
    pf::NotificationCenter::defaultCenter().postNotification(showColorPanelNotificationName(), this);
}

void VXColorPickerControllerBase::adjustShownColor()
{
    // Before the first rootView there is no table, and a value set that early is marked when the
    // view is made.
    if (table_)
        table_->setSelectedColor(shownColor());
}

void VXColorPickerControllerBase::addColorMenuToMenuSelectedColorsAllowAnyValueColorImageSize(
    pf::ui::Menu& menu, const std::vector<pf::Ref<pf::Object>>& selectedColors, bool allowAnyValue,
    pf::Size colorImageSize, std::function<void(pf::ui::MenuItem&)> showColorPanelAction,
    std::function<void(pf::ui::MenuItem&)> applyColorAction)
{
    menu.addItemWithTitle(VXLocalizedString("Show Colour Panel"), std::move(showColorPanelAction));
    menu.addSeparator();
    const bool dark = pf::ui::Appearance::isDark();
    // Goes by the number of entries, not of distinct colours: two equal ones still give a mixed
    // mark.
    const pf::ui::ItemState marked = selectedColors.size() > 1 ? pf::ui::ItemState::Mixed : pf::ui::ItemState::On;
    const auto isSelected = [&selectedColors](const pf::Object* color) {
        for (const auto& selected : selectedColors) {
            const auto* a = dynamic_cast<const VXColor*>(selected.get());
            const auto* b = dynamic_cast<const VXColor*>(color);
            // Identity matches the shared null object of "any"; colours match by value, so a
            // document's own colour object finds its equal in the table.
            if (selected.get() == color || (a && b && a->isEqualToColor(b)))
                return true;
        }
        return false;
    };
    std::vector<pf::Ref<pf::Object>> colors;
    if (allowAnyValue)
        colors.emplace_back(pf::Null::null());
    for (const auto& color : VXColorTableView::tableColors())
        colors.emplace_back(color);
    for (const auto& color : colors) {
        // Has to be known before the cast below, as the null object is not a VXColor.
        const bool any = color.get() == pf::Null::null();
        auto* item = menu.addItemWithTitle(any ? VXLocalizedString("<any colour>")
                                               : static_cast<VXColor*>(color.get())->stringDescription(),
                                           applyColorAction);
        // All colour items share one action, which can tell them apart by this object.
        item->representedObject = color;
        item->state = isSelected(color.get()) ? marked : pf::ui::ItemState::Off;
        std::shared_ptr<pf::GraphicsContext> image =
            pf::GraphicsContext::createImage(int(colorImageSize.width), int(colorImageSize.height));
        if (image) {
            // The box leaves a margin in the image: 16 by 12 gives a box of 14 by 8 at (1, 2).
            VXColorTableView::drawColorBoxForColorColorBoxRectHighlightedSelectedDropIndicatorDarkModeFlippedNilMeansNone(
                image.get(), color.get(), pf::makeRect(1, 2, colorImageSize.width - 2, colorImageSize.height - 4),
                false, false, false, dark, false, true);
            item->image = image;
        }
    }
}
