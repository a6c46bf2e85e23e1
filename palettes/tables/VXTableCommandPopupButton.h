#pragma once
// The cogwheel button of the table controls: its menu lists the table
// commands, and it remembers the one chosen. The button's action is sent
// when the menu closes, chosen or not: the command is then 0.

#include "controls/buttons/VXCogwheelPopupButton.h"

#include <cstdint>
#include <functional>

class VXTableCommandPopupButton : public VXCogwheelPopupButton {
public:
    explicit VXTableCommandPopupButton(const pf::Rect& frame);

    int32_t lastTableCommand() const { return lastTableCommand_; }
    void setLastTableCommand(int32_t command) { lastTableCommand_ = command; }
    // What a chosen item does: remembers its command.
    void performTableCommand(const pf::ui::MenuItem& item);
    // Each command's item is on when the block answers yes for it; the
    // title item and the separators are off.
    void adjustWithValidationBlock(const std::function<bool(int32_t)>& validation);
    void mouseDown(const pf::ui::MouseEvent& event) override;

private:
    int32_t lastTableCommand_ = 0;
};
