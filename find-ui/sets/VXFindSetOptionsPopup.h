#pragma once
// The cogwheel under the find-set window's set list: its menu offers the
// commands on the selected set (delete, delete with its actions, duplicate,
// export) and the import of sets from files. A choice is only recorded
// here and told to the delegate, the window, which carries it out.

#include "controls/bottombar/VXDocumentBottomBarButton.h"

#include <cstdint>

class VXFindSetOptionsPopup : public VXDocumentBottomBarButton {
public:
    // The commands lastActionType answers.
    enum : int32_t {
        DeleteFindSet = 0,
        DeleteFindSetAndActions = 1,
        DuplicateFindSet = 2,
        ExportFindSet = 3,
        ImportFindSet = 4,
    };

    explicit VXFindSetOptionsPopup(const pf::Rect& frame);

    int32_t lastActionType() const { return lastAction_; }
    bool actionsEnabled() const { return actionsEnabled_; }
    // The window enables the commands on a set while one is selected.
    void setActionsEnabled(bool enabled);
    void adjustMenu();
    // What a choice of the item does; the menu's items call it.
    void optionSelected(const pf::ui::MenuItem& item);
    // The base tells the delegate of every press, a dismissed menu too;
    // here only a chosen item does.
    void handlePopupItemSelection() override {}

private:
    void buildMenu();

    int32_t lastAction_ = DeleteFindSet;
    bool actionsEnabled_ = false;
};
