/*
 * Asks for a number and its kind in a modal panel that is built on the first question and refilled
 * on later ones. The question method stores the reference size, sets up the controls and then
 * blocks in the modal loop. The loop ends through ok() or cancel(), which record the outcome in
 * finishedOK_ before stopping it, and the answer is then read from the controls. Meanwhile the
 * popup's action rewrites the number, using lastIsAbsolute_ to tell a real switch from choosing
 * the same kind again.
 */
#include "controls/panels/VXAbsorelativeGetterPanel.h"

#include "controls/panels/VXPalettesEnabling.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/interface/VXLocalization.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TextField.h"

#include <cmath>

namespace {

constexpr double AbsorelativePanelWidth = 320;
constexpr double AbsorelativePanelHeight = 120;

} // namespace

// The beep is a replaceable function, and ok() tolerates an empty one.
VXAbsorelativeGetterPanel::VXAbsorelativeGetterPanel() : beep([] { pf::ui::Application::beep(); }) {}

VXAbsorelativeGetterPanel::~VXAbsorelativeGetterPanel() = default;

void VXAbsorelativeGetterPanel::loadPanel()
{
    if (panel_)
        return;
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a frame for right-to-left interfaces: the popup at x 180, 120 wide, moves to 320 -
    // 180 - 120 = 20, and the field at x 20, 150 wide, moves to 150.
    const auto place = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? AbsorelativePanelWidth - x - w : x, y, w, h);
    };
    panel_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, AbsorelativePanelWidth, AbsorelativePanelHeight),
                                              pf::ui::Window::Titled);
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, AbsorelativePanelWidth, AbsorelativePanelHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = panel_->setContentView(std::move(background));
    caption_ = static_cast<VXLabelView*>(
        content->addSubview(std::make_unique<VXLabelView>(place(20, 88, 280, 18), QString(), 12, false)));
    field_ = static_cast<pf::ui::TextField*>(content->addSubview(std::make_unique<pf::ui::TextField>(place(20, 56, 150, 24))));
    field_->action = [this] { ok(); };
    popup_ = static_cast<pf::ui::PopUpButton*>(content->addSubview(std::make_unique<pf::ui::PopUpButton>(place(180, 56, 120, 24))));
    // Two blank entries hold the places of the kinds, index 0 absolute and index 1 relative. Their
    // titles are set for each question, and the rest of the code relies on this order.
    popup_->menu().addItemWithTitle(QString());
    popup_->menu().addItemWithTitle(QString());
    popup_->action = [this](pf::ui::PopUpButton&) { absoluteRelativePopupAction(); };
    content->addSubview(VXMakePanelButton(place(220, 14, 80, 24), VXLocalizedString("OK"), true, [this] { ok(); }));
    content->addSubview(VXMakePanelButton(place(130, 14, 80, 24), VXLocalizedString("Cancel"), false, [this] { cancel(); }));
    VXAnswerReturnAndEscape(*panel_, [this] { ok(); }, [this] { cancel(); });
}

pf::Ref<VXAbsorelativeFloat>
VXAbsorelativeGetterPanel::getAbsorelativeFloatWithInitialValuePanelTitleCaptionAbsoluteRelativeReferenceFontSizeConvertionFactor(
    const VXAbsorelativeFloat* initial, const QString& panelTitle, const QString& caption, const QString& absoluteTitle,
    const QString& relativeTitle, double referenceFontSize, double convertionFactor)
{
    // Cleared before the loop starts, so that an earlier confirmed answer cannot count for this
    // question.
    finishedOK_ = false;
    loadPanel();
    referenceFontSize_ = referenceFontSize;
    convertionFactor_ = convertionFactor;
    panel_->setTitle(panelTitle);
    // The caption is changed by putting a new label in place of the old one. The old label's frame
    // has to be read before it is removed, and caption_ must then point at the new label for the
    // next question.
    auto replaced = std::make_unique<VXLabelView>(caption_->frame(), caption, 12, false);
    auto old = caption_->removeFromSuperview();
    caption_ = static_cast<VXLabelView*>(panel_->contentView()->addSubview(std::move(replaced)));
    popup_->itemAtIndex(0)->title = absoluteTitle;
    popup_->itemAtIndex(1)->title = relativeTitle;
    // Kept equal to the popup's selection, because the popup action compares against it to decide
    // whether to convert.
    lastIsAbsolute_ = initial ? initial->isAbsolute() : false;
    popup_->selectItemAtIndex(lastIsAbsolute_ ? 0 : 1);
    field_->setFloatValue(float(initial ? initial->value() : 100));
    VXCentreWindowOnMainScreen(*panel_);
    field_->selectText();

    // The palettes stay disabled for the whole modal run and are enabled again before the outcome
    // is looked at, so a cancel restores them too.
    VXSetPalettesEnabled(false);
    pf::ui::Application::shared()->runModalForWindow(*panel_);
    panel_->orderOut();
    VXSetPalettesEnabled(true);
    if (!finishedOK_)
        return nullptr;
    // The number has already passed the checks in ok(), as finishedOK_ is not set without them.
    return VXAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(field_->floatValue(),
                                                                     popup_->indexOfSelectedItem() == 0);
}

void VXAbsorelativeGetterPanel::ok()
{
    const float value = field_->floatValue();
    // Zero is accepted. NaN fails the finite test but is not below zero, so it gets the "Type a
    // number." message, as positive infinity does; negative infinity gets the negative one. The
    // modal loop is not stopped here, so the question remains open.
    if (!std::isfinite(value) || value < 0) {
        field_->setFloatValue(0);
        if (beep)
            beep();
        field_->showRefusal(value < 0 ? VXLocalizedString("The value cannot be negative.")
                                      : VXLocalizedString("Type a number."));
        return;
    }
    finishedOK_ = true;
    pf::ui::Application::shared()->stopModal();
}

void VXAbsorelativeGetterPanel::cancel()
{
    finishedOK_ = false;
    pf::ui::Application::shared()->stopModal();
}

void VXAbsorelativeGetterPanel::absoluteRelativePopupAction()
{
    const bool absolute = popup_->indexOfSelectedItem() == 0;
    if (absolute == lastIsAbsolute_)
        return;
    lastIsAbsolute_ = absolute;
    // The comparison below is written as a negation so that a NaN reference is caught along with
    // zero and negative ones. The kind has already been recorded by then, so it follows the popup
    // even when the number stays.
    const double reference = referenceFontSize_ * convertionFactor_;
    // Without a reference size there is nothing to convert by: the number stays.
    if (!(reference > 0) || !std::isfinite(reference))
        return;
    const double v = field_->floatValue();
    // With a font size of 12 and a factor of 1 the reference is 12: 50 percent becomes 50 / 100 *
    // 12 = 6, and switching back gives 6 / 12 * 100 = 50.
    field_->setFloatValue(float(absolute ? v / 100 * reference : v / reference * 100));
}
