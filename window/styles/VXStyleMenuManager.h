#pragma once
// What the character and paragraph style managers share: the Style submenu
// of their kind, built from the styles of the front client's set (the
// program's default set without a client) and the client's private styles,
// followed by the save, create and edit commands; its check marks, titles
// and enabling follow the client's selection. The menu is rebuilt and
// adjusted lazily, when a notifying menu updates (before a menu shows or a
// key equivalent is looked for), and only when something changed since.
//
// Each document window has a menu bar of its own, so the manager's menu is
// the model that the windows' Style menus copy their items from
// (`copyItemsInto`). Choosing an item hands the style to the front client,
// which is the focused editor: the change is one step of its undo.

#include "controls/menus/VXNotifyingMenu.h"
#include "structures/shared/VXContextualActionItem.h"

#include "attributes/styles/VXStyleKind.h"

#include "pf/Array.h"
#include "pf/NotificationCenter.h"
#include "pf/ui/Menu.h"

#include <QString>

#include <memory>
#include <vector>

class VXDocumentStyleEnvironment;
class VXStyle;
class VXStyleSet;

class VXStyleMenuManager : public VXNotifyingMenuClient {
public:
    // The command items carry these tags in every Style menu.
    static constexpr int kSaveChangesTag = 131;
    static constexpr int kCreateNewTag = 132;
    static constexpr int kEditTag = 133;

    // The texts and keys of a kind's menu. Keys are in the desktop's form:
    // the command key is Control here, the option key Alt and the control
    // key Meta.
    struct KindMenu {
        VXStyleKind kind;
        const char* saveTitle;       // before it is adjusted
        const char* createTitle;
        const char* editTitle;
        const char* saveKey;         // Command, Control and Shift with a letter
        const char* editKey;         // Command, Option and Shift with it
        const char* styleKeyPrefix;  // the modifiers of the styles' own keys
        const char* missingItemLog;  // a selected style without an item
    };

    explicit VXStyleMenuManager(const KindMenu& kind);
    ~VXStyleMenuManager() override;
    VXStyleMenuManager(const VXStyleMenuManager&) = delete;
    VXStyleMenuManager& operator=(const VXStyleMenuManager&) = delete;

    // The client's set; without a usable client the store's default set,
    // or none while nothing uses the store yet.
    VXStyleSet* currentStyleSet();
    // The menu's items made anew from the current set and client.
    std::vector<std::unique_ptr<pf::ui::MenuItem>> applyStyleItems();
    // States, titles and enabling after the client's selection.
    void adjustApplyItems(const std::vector<std::unique_ptr<pf::ui::MenuItem>>& items);
    // Rebuilds and adjusts the menu as the flags ask, then clears them.
    void notifyingMenuClientUpdate() override;
    // Brings the menu up to date and puts copies of its items into another
    // menu, in place of what it held.
    void copyItemsInto(pf::ui::Menu& menu);
    // The same items in the submenu of the command that lists them (Apply
    // Character Style), for the text's context menu.
    pf::Ref<VXContextualActionItem> contextualActionItemListing(VXCommand command);

    pf::ui::Menu& styleMenu() { return menu_; }
    bool needsToRebuildMenu() const { return needToRebuildMenu_; }
    bool needsToAdjustMenu() const { return needToAdjustMenu_; }
    // The menu was last adjusted for a client rather than disabled.
    bool menuActive() const { return menuActive_; }

protected:
    void setNeedToRebuildMenu() { needToRebuildMenu_ = true; }
    void setNeedToAdjustMenu() { needToAdjustMenu_ = true; }

    // ---- the front client, as each kind asks it ----
    // A front client that is not a blocker.
    virtual bool hasUsableClient() = 0;
    virtual bool clientEditingEnabled() = 0;
    virtual bool clientCanEditStyles() = 0;
    virtual bool clientCanHaveNullStyle() = 0;
    virtual QString clientNullStyleName() = 0;
    virtual VXDocumentStyleEnvironment* clientStyleEnvironment() = 0;
    virtual pf::Ref<pf::Array> clientPrivateStyles() = 0;
    // The styles at the selection, one entry per style, the null object for
    // text without one; the overridden ones through the out-argument.
    virtual pf::Ref<pf::Array> clientSelectedStyles(pf::Ref<pf::Array>* overridden) = 0;
    // Empty when there is nothing to save into.
    virtual QString clientSaveChangesStyleName() = 0;
    // Whether this kind has an editor to open.
    virtual bool hasStyleEditor() const = 0;
    // The style's own key, a letter or nothing.
    virtual QString styleShortcut(const VXStyle* style) const = 0;

    // ---- what the items do ----
    // The style, or the null object for the client's null style.
    virtual void applyStyle(pf::Object* style) = 0;
    virtual void saveStyleChanges() = 0;
    virtual void createNewStyle() = 0;
    virtual void editStyle() = 0;

private:
    std::unique_ptr<pf::ui::MenuItem> makeStyleItem(VXStyle* style, VXStyleSet* set, bool withKey);
    std::unique_ptr<pf::ui::MenuItem> makeCommandItem(const char* title, const char* key, int tag,
                                                      void (VXStyleMenuManager::*perform)());
    void styleSetChanged() { needToRebuildMenu_ = true; }

    KindMenu kind_;
    pf::ui::Menu menu_;
    bool needToRebuildMenu_ = true;
    bool needToAdjustMenu_ = false;
    bool menuActive_ = false;
    std::vector<pf::NotificationCenter::Token> observers_;
};
