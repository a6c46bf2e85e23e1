/*
 * Supplies the small panels with push buttons, Return and Escape handling and centring. The
 * buttons and the window keep the callbacks they are given, so whatever those capture must live as
 * long as they can be called. No state is kept here between calls.
 */
#include "controls/panels/VXPanelParts.h"

#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/drawing/VXUIDrawing.h"

#include "pf/ui/Application.h"
#include "pf/ui/Events.h"
#include "pf/ui/Appearance.h"

#include <algorithm>

std::unique_ptr<VXBlockBasedButton> VXMakePanelButton(const pf::Rect& frame, const QString& title, bool isDefault,
                                                      std::function<void()> action)
{
    auto button = std::make_unique<VXBlockBasedButton>(frame);
    button->setDrawBlock([title, isDefault](int state, const pf::Rect& rect, pf::GraphicsContext& context) {
        // False tells the button that this block did not draw the disabled state.
        if (state == VXBlockButtonDrawStateDisabled)
            return false;
        VXUIDrawing::drawButtonLikeFrameInRectCornerRadiusHilightToggleState(
            &context, rect, 5, state == VXBlockButtonDrawStatePressed, isDefault);
        pf::TextLabel::Run run = VXInterfaceTextAttributes(13);
        const double level = pf::ui::Appearance::isDark() ? 0.9 : 0.0;
        run.rgba[0] = run.rgba[1] = run.rgba[2] = level;
        const pf::Size size = VXSizeOfString(title, run);
        // In a frame from x 0 to 120, a title 40 wide starts at 60 - 20 = 40; the extra point of
        // width leaves some slack before truncation sets in.
        VXDrawStringInRectTruncatingIfNeeded(
            context, title, pf::makeRect(pf::midX(rect) - size.width / 2, rect.origin.y, size.width + 1, rect.size.height),
            run);
        return true;
    });
    button->setAction([action](VXBlockBasedButton&) { action(); });
    // Read by its title; a sign alone ("+") leaves the name to the tooltip.
    if (std::any_of(title.cbegin(), title.cend(), [](QChar c) { return c.isLetter(); }))
        button->setAccessibleName(title);
    return button;
}

void VXAnswerReturnAndEscape(pf::ui::Window& window, std::function<void()> onReturn, std::function<void()> onEscape)
{
    window.keyEquivalent = [onReturn = std::move(onReturn), onEscape = std::move(onEscape)](const pf::ui::KeyEvent& key) {
        const bool isReturn = key.key == pf::ui::Key::Return || key.key == pf::ui::Key::Enter;
        const std::function<void()>* answer = isReturn ? &onReturn : key.key == pf::ui::Key::Escape ? &onEscape : nullptr;
        // A key with no callback, or with an empty one, is reported as not handled.
        if (!answer || !*answer)
            return false;
        (*answer)();
        return true;
    };
}

void VXCentreWindowOnMainScreen(pf::ui::Window& window)
{
    const pf::Rect screen = pf::ui::Application::mainScreen().visibleFrame;
    const pf::Rect r = window.contentRect();
    // A window 400 wide on a visible frame from 0 to 1920 gets x 960 - 200 = 760; its size stays
    // the same.
    window.setContentRect(pf::makeRect(pf::midX(screen) - r.size.width / 2, pf::midY(screen) - r.size.height / 2,
                                       r.size.width, r.size.height));
}
