/*
 * Asks for one number or one string in a small modal window that both classes build with
 * makePanel. A run prepares the field, blocks in runModalForWindow and reads the field afterwards
 * if finishedOK_ was set. The ok methods are the gate: they set that flag and stop the session
 * when the entry is accepted, and return with the panel still open when it is refused. The window
 * is kept between runs of one instance, so a run begins by resetting the flag and the field.
 */
#include "controls/panels/VXModalGetterPanels.h"

#include "attributes/interface/VXLocalization.h"
#include "pf/String.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TextField.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include <QLocale>

namespace {

constexpr double PanelWidth = 320;
constexpr double PanelHeight = 120;

// A panel of a caption, a field and OK and Cancel, right to left mirrored.
std::unique_ptr<pf::ui::Window> makePanel(pf::ui::TextField** field, VXLabelView** caption, std::function<void()> ok,
                                          std::function<void()> cancel)
{
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    auto place = [rtl](double x, double y, double w, double h) {
        // Right to left, the OK button at x 220, 80 wide, moves to 320 - 220 - 80 = 20.
        return pf::makeRect(rtl ? PanelWidth - x - w : x, y, w, h);
    };
    // The pointers given back through field and caption belong to this window's views and last no
    // longer than the window.
    auto window = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, PanelWidth, PanelHeight), pf::ui::Window::Titled);
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, PanelWidth, PanelHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window->setContentView(std::move(background));
    *caption = static_cast<VXLabelView*>(
        content->addSubview(std::make_unique<VXLabelView>(place(20, 88, 280, 18), QString(), 12, false)));
    *field = static_cast<pf::ui::TextField*>(content->addSubview(std::make_unique<pf::ui::TextField>(place(20, 56, 280, 24))));
    (*field)->action = ok;
    content->addSubview(VXMakePanelButton(place(220, 14, 80, 24), VXLocalizedString("OK"), true, ok));
    content->addSubview(VXMakePanelButton(place(130, 14, 80, 24), VXLocalizedString("Cancel"), false, cancel));
    VXAnswerReturnAndEscape(*window, ok, cancel);
    return window;
}

} // namespace

VXModalNumberGetterPanel::VXModalNumberGetterPanel() : beep([] { pf::ui::Application::beep(); }) {}

VXModalNumberGetterPanel::~VXModalNumberGetterPanel() = default;

void VXModalNumberGetterPanel::loadPanel()
{
    // The callbacks capture this, so an instance must stay where it is once its panel is built.
    if (!panel_)
        panel_ = makePanel(&field_, &caption_, [this] { ok(); }, [this] { cancel(); });
}

std::optional<double> VXModalNumberGetterPanel::runPanelInitialNumberPanelTitleFieldCaptionMinValueMaxValue(
    double initialNumber, const QString& panelTitle, const QString& fieldCaption, double minValue, double maxValue)
{
    finishedOK_ = false;
    loadPanel();
    // A null title or caption leaves the one of the previous run in place; an empty string
    // replaces it.
    if (!panelTitle.isNull())
        panel_->setTitle(panelTitle);
    if (!fieldCaption.isNull()) {
        // The label gets its text at construction, so a new caption means a new view in the old
        // one's frame, which is read before the old view is removed.
        auto replaced = std::make_unique<VXLabelView>(caption_->frame(), fieldCaption, 12, false);
        auto old = caption_->removeFromSuperview();
        caption_ = static_cast<VXLabelView*>(panel_->contentView()->addSubview(std::move(replaced)));
    }
    minValue_ = minValue;
    maxValue_ = maxValue;
    field_->setFloatValue(float(initialNumber));
    VXCentreWindowOnMainScreen(*panel_);
    field_->selectText();
    pf::ui::Application::shared()->runModalForWindow(*panel_);
    if (!finishedOK_)
        return std::nullopt;
    return field_->floatValue();
}

void VXModalNumberGetterPanel::ok()
{
    // Equal limits, such as the 0 and 0 of runPanelInitialNumber, switch the check off.
    if (minValue_ != maxValue_) {
        const float value = field_->floatValue();
        // Written this way round, "nan" is refused too (put back to the minimum).
        if (!(value >= minValue_ && value <= maxValue_)) {
            // With limits 1 and 100, an entry of 250 becomes 100 and one of 0 becomes 1; nan is
            // not greater than the maximum, so it becomes 1 as well.
            const bool tooLarge = value > maxValue_;
            field_->setFloatValue(float(tooLarge ? maxValue_ : minValue_));
            if (beep)
                beep();
            // Said under the field after the value is put back: a key typed
            // there takes it away.
            field_->showRefusal(
                tooLarge ? pf::stringWithFormat(VXLocalizedString("Too large: at most %@."), QLocale().toString(maxValue_))
                         : pf::stringWithFormat(VXLocalizedString("Too small: at least %@."), QLocale().toString(minValue_)));
            return;
        }
    }
    finishedOK_ = true;
    pf::ui::Application::shared()->stopModal();
}

void VXModalNumberGetterPanel::cancel()
{
    finishedOK_ = false;
    pf::ui::Application::shared()->stopModal();
}

VXModalStringGetterPanel::VXModalStringGetterPanel() = default;

VXModalStringGetterPanel::~VXModalStringGetterPanel() = default;

void VXModalStringGetterPanel::loadPanel()
{
    // makePanel needs somewhere to store the caption; this panel leaves the caption blank and
    // drops the pointer.
    VXLabelView* caption = nullptr;
    if (!panel_)
        panel_ = makePanel(&field_, &caption, [this] { ok(); }, [this] { cancel(); });
}

std::optional<QString> VXModalStringGetterPanel::runPanelInitialStringPanelTitleParentWindow(
    const QString& initialString, const QString& panelTitle, pf::ui::Window* parentWindow)
{
    finishedOK_ = false;
    loadPanel();
    if (!panelTitle.isNull())
        panel_->setTitle(panelTitle);
    field_->setStringValue(initialString);
    VXCentreWindowOnMainScreen(*panel_);
    field_->selectText();
    pf::ui::Application::shared()->runModalForWindow(*panel_);
    // Done after a cancel as well as after OK.
    if (parentWindow)
        parentWindow->makeKeyAndShow();
    if (!finishedOK_)
        return std::nullopt;
    return field_->stringValue();
}

// No delegate is set on this temporary panel, so OK accepts whatever string is in the field, an
// empty one included.
std::optional<QString> VXModalStringGetterPanel::getNameInitialStringPanelTitleParentWindow(
    const QString& initialString, const QString& panelTitle, pf::ui::Window* parentWindow)
{
    VXModalStringGetterPanel panel;
    return panel.runPanelInitialStringPanelTitleParentWindow(initialString, panelTitle, parentWindow);
}

void VXModalStringGetterPanel::ok()
{
    if (delegate_ && !delegate_->stringGetterPanelApproveString(*this, field_->stringValue()))
        return;
    finishedOK_ = true;
    pf::ui::Application::shared()->stopModal();
}

void VXModalStringGetterPanel::cancel()
{
    finishedOK_ = false;
    pf::ui::Application::shared()->stopModal();
}
