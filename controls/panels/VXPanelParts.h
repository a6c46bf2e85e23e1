#pragma once
// What the small panels share: their push buttons and their place on the
// main screen.

#include "controls/buttons/VXBlockBasedButton.h"

#include "pf/ui/Window.h"

#include <QString>

#include <functional>
#include <memory>

// A framed button with its title centred; the default one is drawn marked.
std::unique_ptr<VXBlockBasedButton> VXMakePanelButton(const pf::Rect& frame, const QString& title, bool isDefault,
                                                      std::function<void()> action);

// Return and Enter press the panel's default button and Escape its cancel
// button, as in the desktop's dialogs, when the key reaches the window (a
// field that answers Return itself keeps it); either may be empty.
void VXAnswerReturnAndEscape(pf::ui::Window& window, std::function<void()> onReturn, std::function<void()> onEscape);

// Centres the window on the main screen's visible frame.
void VXCentreWindowOnMainScreen(pf::ui::Window& window);
