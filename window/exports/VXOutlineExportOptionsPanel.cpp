/*
 * Asks for the options of an outline export in a small modal window and hands the answer to a
 * completion. presentSheetWithOverWindow makes a panel, whose constructor fills the window from
 * the user defaults, then runs it by the runner or by the application's modal loop. Both buttons,
 * the keys and the close box end in dismissSheetWithResult, which records the result and ends the
 * modal run. Only then are the choices stored, on Export alone, and the completion called.
 */
#include "window/exports/VXOutlineExportOptionsPanel.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXSimpleColorView.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/UserDefaults.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/Window.h"

namespace {

constexpr double kOutlineSheetWidth = 380;
constexpr double kOutlineSheetHeight = 130;

// One runner for the whole program, made at the first use. Setting an empty one brings the modal
// run back.
VXOutlineExportOptionsPanel::Runner& outlineSheetRunner()
{
    static VXOutlineExportOptionsPanel::Runner runner;
    return runner;
}

} // namespace

VXOutlineExportOptionsPanel::VXOutlineExportOptionsPanel() { loadWindow(); }

VXOutlineExportOptionsPanel::~VXOutlineExportOptionsPanel() = default;

void VXOutlineExportOptionsPanel::setRunner(Runner runner) { outlineSheetRunner() = std::move(runner); }

void VXOutlineExportOptionsPanel::presentSheetWithOverWindow(pf::ui::Window* parent, const Completion& completion)
{
    // The panel lives on the stack until the completion returns, so a runner must finish its work
    // before it returns and must not keep the reference.
    VXOutlineExportOptionsPanel panel;
    if (outlineSheetRunner()) {
        outlineSheetRunner()(panel);
    } else {
        if (parent)
            panel.window_->setParentWindow(parent);
        VXCentreWindowOnMainScreen(*panel.window_);
        panel.window_->makeKeyAndShowModally();
        pf::ui::Application::shared()->runModalForWindow(*panel.window_);
        panel.window_->orderOut();
    }
    // The result starts as 0, so a run that ends without either action counts as cancelled.
    const bool exported = panel.result_ == 1;
    if (exported)
        panel.saveLastOptions();
    // The completion is called after Cancel too, with the boxes as they were left, so the two
    // choices count only when the first argument is true. After Export the defaults are already
    // written when it runs.
    if (completion)
        completion(exported, panel.includeRemarks(), panel.saveExportedOutline());
}

void VXOutlineExportOptionsPanel::loadWindow()
{
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors x alone for right-to-left interfaces: the Export button at 270, 90 wide, moves to
    // 380 - 270 - 90 = 20.
    auto place = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? kOutlineSheetWidth - x - w : x, y, w, h);
    };
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kOutlineSheetWidth, kOutlineSheetHeight),
                                               pf::ui::Window::Titled, VXLocalizedString("Export Outline"));
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kOutlineSheetWidth, kOutlineSheetHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    includeRemarksCheckbox_ = static_cast<VXCheckboxButton*>(content->addSubview(std::make_unique<VXCheckboxButton>(
        place(20, kOutlineSheetHeight - 40, 340, 22), VXLocalizedString("Include each heading's remark"))));
    saveExportedOutlineCheckbox_ = static_cast<VXCheckboxButton*>(content->addSubview(std::make_unique<VXCheckboxButton>(
        place(20, kOutlineSheetHeight - 68, 340, 22), VXLocalizedString("Save the outline to a file"))));
    // The last choices; never chosen, both start off.
    const pf::UserDefaults* defaults = pf::UserDefaults::standard();
    includeRemarksCheckbox_->setOn(defaults->boolForKey(VXOutlineExportIncludeRemarksKey));
    saveExportedOutlineCheckbox_->setOn(defaults->boolForKey(VXOutlineExportSaveExportedOutlineKey));

    content->addSubview(VXMakePanelButton(place(170, 16, 90, 24), VXLocalizedString("Cancel"), false,
                                          [this] { cancelButtonAction(); }));
    content->addSubview(VXMakePanelButton(place(270, 16, 90, 24), VXLocalizedString("Export"), true,
                                          [this] { exportButtonAction(); }));
    VXAnswerReturnAndEscape(*window_, [this] { exportButtonAction(); }, [this] { cancelButtonAction(); });
    // Closing the window counts as Cancel. The answer is false because the dismissal has already
    // hidden the window, and the panel still owns it and reads its check boxes afterwards.
    window_->shouldClose = [this] {
        cancelButtonAction();
        return false;
    };
}

bool VXOutlineExportOptionsPanel::includeRemarks() const { return includeRemarksCheckbox_->isOn(); }

bool VXOutlineExportOptionsPanel::saveExportedOutline() const { return saveExportedOutlineCheckbox_->isOn(); }

void VXOutlineExportOptionsPanel::saveLastOptions() const
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    defaults->setBoolForKey(includeRemarks(), VXOutlineExportIncludeRemarksKey);
    defaults->setBoolForKey(saveExportedOutline(), VXOutlineExportSaveExportedOutlineKey);
}

void VXOutlineExportOptionsPanel::dismissSheetWithResult(int result)
{
    // Set before the modal run is stopped, since the presenting method reads it as soon as that
    // run returns.
    result_ = result;
    window_->orderOut();
    // With a runner set, this sheet started no modal run; one that is going on belongs to
    // something else and must not be stopped here.
    if (!outlineSheetRunner() && pf::ui::Application::shared() && pf::ui::Application::shared()->isRunningModal())
        pf::ui::Application::shared()->stopModal();
}
