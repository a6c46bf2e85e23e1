/*
 * Shows a small floating window over a page's background image for changing its opacity and its
 * positioning. The image stays with the owner: adjust reads it into the controls, and each action
 * asks for it again, derives a changed copy and passes that back. The field and the slider share
 * one route, sendOpacity, which works in percent while the image stores a share from 0 to 1. The
 * window is built on first showing and afterwards only hidden, so the control pointers stay good.
 */
#include "palettes/page-panels/VXPageBackgroundImageInspector.h"

#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/popups/VXBackgroundImagePositioningPopup.h"
#include "controls/views/VXLabelView.h"
#include "controls/windows/VXTarsinBorderlessWindow.h"

#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Slider.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <cmath>

namespace {

constexpr double kBiiInset = 12;
// The controls are at most 22 high, which leaves 8 points between one row and the next.
constexpr double kBiiRow = 30;

// The window's surface: a press beside the controls drags the window, and
// the controls keep the places they were given.
class BiiSurface : public VXTarsinBorderlessWindowFrameView {
public:
    using VXTarsinBorderlessWindowFrameView::VXTarsinBorderlessWindowFrameView;
    // Calls VXSimpleColorView directly, passing over the frame view's own handling of a new size.
    void frameDidChange() override { VXSimpleColorView::frameDidChange(); }
};

} // namespace

VXPageBackgroundImageInspector::VXPageBackgroundImageInspector(VXPageBackgroundImageInspectorOwner& owner) : owner_(owner) {}

VXPageBackgroundImageInspector::~VXPageBackgroundImageInspector() = default;

// Centres the window across the image and sets it 10 points above the image's origin. With an
// image at x = 100, y = 50 and 400 wide, a window 200 wide goes to x = 100 + 200 - 100 = 200, y =
// 60.
pf::Point VXPageBackgroundImageInspector::windowOriginForImageRect(const pf::Rect& imageRectOnScreen, pf::Size windowSize)
{
    return {imageRectOnScreen.origin.x + imageRectOnScreen.size.width / 2 - windowSize.width / 2,
            imageRectOnScreen.origin.y + 10};
}

// The place is worked out anew on each call, so a window the user dragged away returns to the
// image. The controls are filled before the window appears, so it does not come up with the values
// of an earlier image.
void VXPageBackgroundImageInspector::showWindowForImageRect(const pf::Rect& imageRectOnScreen)
{
    if (!window_)
        loadWindow();
    adjust();
    pf::Rect frame = window_->contentRect();
    frame.origin = windowOriginForImageRect(imageRectOnScreen, frame.size);
    window_->setContentRect(frame);
    window_->show();
}

void VXPageBackgroundImageInspector::hideWindow()
{
    if (window_)
        window_->orderOut();
}

bool VXPageBackgroundImageInspector::isShown() const { return window_ && window_->isVisible(); }

void VXPageBackgroundImageInspector::loadWindow()
{
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, Width, Height),
                                               pf::ui::Window::Floating | pf::ui::Window::KeepsKeyboard,
                                               VXLocalizedString("Background Image Inspector"));
    auto* surface = static_cast<BiiSurface*>(window_->setContentView(std::make_unique<BiiSurface>(pf::makeRect(0, 0, Width, Height))));
    surface->setBackgroundColorType(11);
    // Closing only hides the window; false stops it from being closed for good, and the next
    // showing reuses it.
    window_->shouldClose = [this] {
        window_->orderOut();
        return false;
    };
    // Escape drops what the field holds unsent, then closes the window.
    VXAnswerReturnAndEscape(*window_, nullptr, [this] {
        adjust();
        window_->orderOut();
    });

    // The direction is read once, while the window is built, so a later change of it does not move
    // the controls of an existing window.
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Rows from the top; right to left the columns are mirrored.
    auto place = [rtl](int row, double x, double width, double height) {
        const double y = Height - kBiiInset - row * kBiiRow - height;
        return pf::makeRect(rtl ? Width - x - width : x, y, width, height);
    };
    surface->addSubview(std::make_unique<VXLabelView>(place(0, kBiiInset, 60, 20), VXLocalizedString("Opacity:"), 11, false));
    opacityField_ = static_cast<pf::ui::TextField*>(surface->addSubview(std::make_unique<pf::ui::TextField>(place(0, 76, 44, 22))));
    opacityField_->setAccessibleName(VXLocalizedString("Image opacity"));
    opacityField_->setRightToLeft(rtl);
    // Return ends the editing too: one call, so one change per entry.
    opacityField_->didEndEditing = [this] { opacityField(); };
    surface->addSubview(std::make_unique<VXLabelView>(place(0, 123, 20, 20), QStringLiteral("%"), 11, false));
    opacitySlider_ = static_cast<pf::ui::Slider*>(
        surface->addSubview(std::make_unique<pf::ui::Slider>(place(1, kBiiInset, Width - 2 * kBiiInset, 22))));
    // The slider works in whole-image percent like the field, so its value goes to sendOpacity
    // without a range check.
    opacitySlider_->setMinValueMaxValue(0, 100);
    opacitySlider_->setAccessibleName(VXLocalizedString("Image opacity slider"));
    opacitySlider_->action = [this] { opacitySlider(); };
    positioning_ = static_cast<VXBackgroundImagePositioningPopup*>(
        surface->addSubview(std::make_unique<VXBackgroundImagePositioningPopup>(place(2, kBiiInset, 128, 22))));
    positioning_->setAccessibleName(VXLocalizedString("Image position"));
    positioning_->action = [this](pf::ui::PopUpButton&) { positioningPopup(); };
}

void VXPageBackgroundImageInspector::adjust()
{
    if (!window_)
        return;
    VXPageBackgroundImage* image = owner_.backgroundImageForInspector(*this);
    // Without an image the controls show 100 and are disabled. The display is rounded: an alpha of
    // 0.456 appears as 46 in both the field and the slider, while the image keeps 0.456.
    const double percent = std::round((image ? image->alpha() : 1.0) * 100);
    opacityField_->setEditable(image);
    opacityField_->setStringValue(QString::number(percent));
    opacitySlider_->setEnabled(image);
    opacitySlider_->setDoubleValue(percent);
    positioning_->setEnabled(image);
    // The popup always gets a positioning: the image's own, or the one with value 4 when there is
    // no image or it has none.
    positioning_->setBackgroundImagePositioning(
        image && image->positioning() ? image->positioning() : VXBackgroundImagePositioning::backgroundImagePositioningWithValue(4));
}

// ---- the actions ----

void VXPageBackgroundImageInspector::sendOpacity(double percent)
{
    VXPageBackgroundImage* image = owner_.backgroundImageForInspector(*this);
    if (!image)
        return;
    // Compares what would be shown, not the exact values. Leaving the field at 46 for an alpha of
    // 0.456 is no change, so the image is not rewritten to 0.46. A slider let go at 46.3 counts as
    // 46 too, and adjust moves it back.
    if (std::round(image->alpha() * 100) == std::round(percent)) {
        adjust();
        return;
    }
    // The copy is held by a temporary that ends with this statement, so an owner that keeps the
    // image must take its own reference during the call.
    owner_.setBackgroundImageForInspector(image->imageBySettingAlpha(percent / 100).get(), *this);
}

void VXPageBackgroundImageInspector::opacityField()
{
    if (!window_)
        return;
    bool ok = false;
    const QString text = opacityField_->stringValue().trimmed();
    // A percent sign is optional: "50 %" and "50" both give 50. The number is read in the C
    // locale, so "50,5" is refused, as is an empty field.
    const double percent = QString(text).remove(QLatin1Char('%')).trimmed().toDouble(&ok);
    // An opacity is a share of the image: anything else keeps the old one,
    // the reason under the field.
    if (!ok || !(percent >= 0) || percent > 100) {
        VXInterfaceServices::shared().beep();
        adjust();
        // Comes after adjust has put the old percentage back, so the message quotes the copy of
        // the text taken earlier; the field no longer holds it.
        opacityField_->showRefusal(ok ? VXLocalizedString("The opacity lies between 0% and 100%.")
                                      : pf::stringWithFormat(VXLocalizedString("\u201c%@\u201d is not a number."), text));
        return;
    }
    sendOpacity(percent);
}

void VXPageBackgroundImageInspector::opacitySlider()
{
    if (window_)
        sendOpacity(opacitySlider_->doubleValue());
}

void VXPageBackgroundImageInspector::positioningPopup()
{
    // Before the window exists both pointers are null and nothing is sent. The same holds when the
    // owner has no image or the popup has no choice. Choosing the current positioning again does
    // send a copy, unlike an unchanged opacity.
    VXPageBackgroundImage* image = window_ ? owner_.backgroundImageForInspector(*this) : nullptr;
    VXBackgroundImagePositioning* positioning = positioning_ ? positioning_->backgroundImagePositioning() : nullptr;
    if (image && positioning)
        owner_.setBackgroundImageForInspector(image->imageBySettingPositioning(positioning).get(), *this);
}
