#pragma once
// The cogwheel pull-down of a find strip row: in the expanded strip the
// commands that load a stored find action and save the strip's contents
// (under its stored name or a new one), and in both strips the recent
// searches of the find-action store, kept current as searches are recorded.
// A choice is recorded here (its kind and, for a recent search, its
// identifier) and then told to the owner, which carries it out.

#include "controls/buttons/VXCogwheelPopupButton.h"

#include "pf/NotificationCenter.h"

#include <QString>

#include <cstdint>
#include <functional>

class VXFindActionManager;

class VXFindStripOptionsPopup : public VXCogwheelPopupButton {
public:
    // The kinds of choice lastActionType answers.
    enum : int32_t { LoadFindAction = 0, SaveFindAction = 1, SaveFindActionAs = 2, RecentSearch = 3 };
    using OptionAction = std::function<void(VXFindStripOptionsPopup& sender)>;

    // The recent searches come from the manager, the shared one when none is given.
    explicit VXFindStripOptionsPopup(const pf::Rect& frame, VXFindActionManager* manager = nullptr);
    ~VXFindStripOptionsPopup() override;
    VXFindStripOptionsPopup(const VXFindStripOptionsPopup&) = delete;
    VXFindStripOptionsPopup& operator=(const VXFindStripOptionsPopup&) = delete;

    bool hasSaveOptions() const { return hasSaveOptions_; }
    void setHasSaveOptions(bool hasSaveOptions);
    // The name of the stored action the strip holds; empty for none.
    QString saveFindActionName() const { return saveFindActionName_; }
    void setSaveFindActionName(const QString& name);

    int32_t lastActionType() const { return lastAction_; }
    // The recent search of the last choice; empty when it was a command.
    QString lastSelectedRecentFindActionID() const { return lastSelectedRecentFindActionID_; }
    // Sent after an item was chosen (not when the menu is dismissed).
    void setOptionAction(OptionAction action) { optionAction_ = std::move(action); }

    // Lists the items again after the title item, then titles and enables them.
    void configureMenu();
    void adjustMenu();
    // What a choice of the item does; the menu's items call it.
    void optionSelected(const pf::ui::MenuItem& item);

private:
    void recentFindActionsChanged();
    VXFindActionManager* manager() const;

    int32_t lastAction_ = LoadFindAction;
    QString saveFindActionName_;
    QString lastSelectedRecentFindActionID_;
    bool hasSaveOptions_ = false;
    VXFindActionManager* manager_ = nullptr;
    OptionAction optionAction_;
    pf::NotificationCenter::Token recentToken_ = 0;
};
