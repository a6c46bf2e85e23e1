/*
 * Puts a message with one checkbox before the user in a modal session and reports the checkbox
 * state if the primary button ended it. The static entry copies its arguments into a panel on the
 * stack; runPanel creates the window once and has adjust rebuild its content for each run. The
 * button, key and checkbox callbacks capture this and write finishedOK_ and optionValue, which are
 * read once runModalForWindow returns.
 */
#include "controls/panels/VXModalBooleanOptionGetterPanel.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"

namespace {

constexpr double OptionPanelWidth = 420;
constexpr double OptionPanelHeight = 150;

// The panel's icon, fitted into its frame.
class PanelIconView : public pf::ui::View {
public:
    PanelIconView(const pf::Rect& frame, std::shared_ptr<const VXControlImage> icon)
        : View(frame), icon_(std::move(icon))
    {
    }
    void drawRect(pf::GraphicsContext& context, const pf::Rect&) override
    {
        // Without an icon the view draws nothing, but its place in the layout stays reserved.
        if (icon_)
            icon_->drawInRectFittingType(context, bounds(), 0, 1);
    }

private:
    std::shared_ptr<const VXControlImage> icon_;
};

} // namespace

VXModalBooleanOptionGetterPanel::VXModalBooleanOptionGetterPanel() = default;

VXModalBooleanOptionGetterPanel::~VXModalBooleanOptionGetterPanel() = default;

std::optional<bool> VXModalBooleanOptionGetterPanel::runWithTitle(const QString& title, const QString& message,
                                                                  std::shared_ptr<const VXControlImage> icon,
                                                                  const QString& primaryButtonTitle,
                                                                  const QString& cancelButtonTitle,
                                                                  const QString& optionTitle, bool optionValue)
{
    VXModalBooleanOptionGetterPanel panel;
    panel.title = title;
    panel.message = message;
    panel.icon = std::move(icon);
    panel.primaryButtonTitle = primaryButtonTitle;
    panel.cancelButtonTitle = cancelButtonTitle;
    panel.optionTitle = optionTitle;
    panel.optionValue = optionValue;
    // A cancel has to come back as none: optionValue may already hold a changed checkbox state by
    // then.
    if (!panel.runPanel())
        return std::nullopt;
    return panel.optionValue;
}

void VXModalBooleanOptionGetterPanel::loadPanel()
{
    if (panel_)
        return;
    panel_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, OptionPanelWidth, OptionPanelHeight), pf::ui::Window::Titled);
}

// The content view is replaced as a whole, so checkbox_ is set anew here, and a pointer to an
// earlier checkbox must not be kept across runs.
void VXModalBooleanOptionGetterPanel::adjust()
{
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const auto place = [rtl](double x, double y, double w, double h) {
        // Mirrors a frame for right to left: the icon at x 20, 48 wide, moves to 420 - 20 - 48 =
        // 352.
        return pf::makeRect(rtl ? OptionPanelWidth - x - w : x, y, w, h);
    };
    panel_->setTitle(title);
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, OptionPanelWidth, OptionPanelHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = panel_->setContentView(std::move(background));
    content->addSubview(std::make_unique<PanelIconView>(place(20, 82, 48, 48), icon));
    content->addSubview(std::make_unique<VXLabelView>(place(84, 84, 316, 46), message, 13, false));
    auto checkbox = std::make_unique<VXCheckboxButton>(place(84, 52, 316, 22), optionTitle);
    checkbox->setOn(optionValue);
    checkbox->setAction([this](VXBlockBasedButton&) { checkboxAction(); });
    checkbox_ = static_cast<VXCheckboxButton*>(content->addSubview(std::move(checkbox)));
    content->addSubview(VXMakePanelButton(place(280, 14, 120, 24), primaryButtonTitle, true, [this] { primaryButtonAction(); }));
    content->addSubview(VXMakePanelButton(place(150, 14, 120, 24), cancelButtonTitle, false, [this] { cancelAction(); }));
    VXAnswerReturnAndEscape(*panel_, [this] { primaryButtonAction(); }, [this] { cancelAction(); });
}

bool VXModalBooleanOptionGetterPanel::runPanel()
{
    // Cleared for each run, so that a session ended by anything but the primary button counts as
    // cancelled.
    finishedOK_ = false;
    loadPanel();
    adjust();
    VXCentreWindowOnMainScreen(*panel_);
    pf::ui::Application::shared()->runModalForWindow(*panel_);
    panel_->orderOut();
    return finishedOK_;
}

void VXModalBooleanOptionGetterPanel::primaryButtonAction()
{
    finishedOK_ = true;
    pf::ui::Application::shared()->stopModal();
}

void VXModalBooleanOptionGetterPanel::cancelAction()
{
    finishedOK_ = false;
    pf::ui::Application::shared()->stopModal();
}

// Follows the clicks, so optionValue is current when the primary button ends the run; without a
// checkbox it becomes false.
void VXModalBooleanOptionGetterPanel::checkboxAction() { optionValue = checkbox_ && checkbox_->isOn(); }
