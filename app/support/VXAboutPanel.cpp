/*
 * Builds one small window at the first show() and uses it again for later ones. A click on the
 * version line flips a flag, and one routine then sets the line's text and position, both at the
 * first layout and after a flip. The window's content view owns the labels; the panel keeps a
 * plain pointer to the version line.
 */
#include "app/support/VXAboutPanel.h"

#include "app/support/VXTarsinVersion.h"

#include "controls/buttons/VXLinkButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "pf/ui/Application.h"
#include "pf/ui/Window.h"

namespace {

constexpr double kPanelWidth = 360;
constexpr double kPanelHeight = 220;

const QString kCredits = QStringLiteral(
    "A word processor for long, structured, multilingual documents, with its own typesetting of every script "
    "from left to right and from right to left.\n\nBuilt with Qt, Cairo, FreeType and fontconfig.");

} // namespace

VXAboutPanel& VXAboutPanel::sharedPanel()
{
    // Never destroyed: its window must not outlive the application, which is
    // gone before the program's statics are.
    static VXAboutPanel* panel = new VXAboutPanel();
    return *panel;
}

VXAboutPanel::~VXAboutPanel() = default;

QString VXAboutPanel::versionText() const
{
    return showsBuild_ ? QStringLiteral("Build %1 (Release)").arg(VXTarsinBuildNumber)
                       : QStringLiteral("Version %1").arg(VXTarsinVersionString);
}

void VXAboutPanel::setShowsBuild(bool showsBuild)
{
    if (showsBuild == showsBuild_)
        return;
    showsBuild_ = showsBuild;
    adjustVersionField();
}

void VXAboutPanel::adjustVersionField()
{
    // Before the first show() there is no line to adjust. The flag is kept all the same, and
    // makePanel() applies it by calling this method.
    if (!versionLabel_)
        return;
    versionLabel_->setTitle(versionText());
    // Centred under the name, whatever its width.
    pf::Rect frame = versionLabel_->frame();
    frame.origin.x = (kPanelWidth - frame.size.width) / 2;
    versionLabel_->setFrame(frame);
}

void VXAboutPanel::makePanel()
{
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kPanelWidth, kPanelHeight),
                                               pf::ui::Window::Titled | pf::ui::Window::Closable,
                                               QStringLiteral("About Tarsin"));
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kPanelWidth, kPanelHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    content->addSubview(std::make_unique<VXLabelView>(pf::makeRect(20, 170, kPanelWidth - 40, 30), QStringLiteral("Tarsin"),
                                                      22, true));
    auto version = std::make_unique<VXLinkButton>(pf::makeRect(20, 146, 100, 18));
    version->setAction([this](VXBlockBasedButton&) { toggleBuildDisplay(); });
    // The view moves into the content view, which leaves the local pointer empty, so the pointer
    // to keep has to come from what addSubview() returns.
    versionLabel_ = static_cast<VXLinkButton*>(content->addSubview(std::move(version)));
    content->addSubview(std::make_unique<VXLabelView>(pf::makeRect(20, 20, kPanelWidth - 40, 110), kCredits, 12, false));
    adjustVersionField();
    // Escape closes it, as its close box does.
    VXAnswerReturnAndEscape(*window_, nullptr, [this] { window_->close(); });
}

void VXAboutPanel::show()
{
    if (!window_)
        makePanel();
    // Worked out at each show(), so a panel that was moved comes back to the centre. In a visible
    // area 1920 wide that starts at 0, its left edge is (1920 - 360) / 2 = 780.
    const pf::Rect screen = pf::ui::Application::mainScreen().visibleFrame;
    window_->setContentRect(pf::makeRect(screen.origin.x + (screen.size.width - kPanelWidth) / 2,
                                         screen.origin.y + (screen.size.height - kPanelHeight) / 2, kPanelWidth, kPanelHeight));
    window_->makeKeyAndShow();
}
