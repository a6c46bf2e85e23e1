/*
 * Keeps one menu of a style kind's items as a model and brings it up to date only when asked.
 * Notifications and chosen items merely raise one of two flags; the next update makes the items
 * anew if the rebuild flag is up, then adjusts marks, titles and enabling, and clears both flags.
 * Other menus receive copies whose actions still call back into this manager, so it has to outlive
 * them. The derived manager answers for the front client and carries out the commands.
 */
#include "window/styles/VXStyleMenuManager.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "libraries/stylesets/VXStyleSetManager.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"

#include "pf/Null.h"
#include "pf/ui/Application.h"
#include "controls/menus/VXContextualActionMenus.h"

#include <algorithm>

namespace {

// A null pointer is not the marker: separators and most commands represent nothing, while the
// client's null style represents the null object.
bool styleMenuIsNullMarker(const pf::Object* object) { return object && pf::isNull(object); }

// Anything but a style gives an empty string, which is why the first pass of adjustApplyItems
// leaves the null marker's title alone.
QString styleMenuTitleOf(const pf::Object* represented, const VXStyleSet* set)
{
    auto* style = dynamic_cast<const VXStyle*>(represented);
    return style ? style->uiName(set) : QString();
}

} // namespace

// The struct is copied, but its texts are plain pointers: the strings have to live as long as the
// manager, as literals do.
VXStyleMenuManager::VXStyleMenuManager(const KindMenu& kind) : kind_(kind)
{
    auto& center = pf::NotificationCenter::defaultCenter();
    observers_.push_back(center.addObserver(VXStyleSetManager::changedStyleContainmentNotificationName(kind.kind), nullptr,
                                            [this](const pf::Notification&) { styleSetChanged(); }));
    // Styles saved in place (renamed, their shortcut changed) keep their
    // places in the lists: only this says that their items are stale.
    observers_.push_back(center.addObserver(VXStylesHasBeenModifiedNotification, nullptr,
                                            [this](const pf::Notification&) { styleSetChanged(); }));
}

VXStyleMenuManager::~VXStyleMenuManager()
{
    // The observers' lambdas hold `this`: a token left registered would let a later notification
    // write into a destroyed manager.
    for (auto token : observers_)
        pf::NotificationCenter::defaultCenter().removeObserver(token);
}

VXStyleSet* VXStyleMenuManager::currentStyleSet()
{
    // Each missing link (no usable client, no environment, no set) falls through to the store
    // below instead of returning none.
    if (hasUsableClient())
        if (VXDocumentStyleEnvironment* environment = clientStyleEnvironment())
            if (VXStyleSet* set = environment->styleSet())
                return set;
    // Only a store in use gives its default set: a menu built before any
    // editor took the focus must not make it read the library.
    VXStyleSetManager* store = VXStyleSetManager::existingManager();
    return store ? store->getDefaultStyleSet() : nullptr;
}

std::unique_ptr<pf::ui::MenuItem> VXStyleMenuManager::makeStyleItem(VXStyle* style, VXStyleSet* set, bool withKey)
{
    // The action captures no style but reads it from the item that was chosen, so a copy made by
    // copyItemsInto applies the style it carries itself.
    auto item = std::make_unique<pf::ui::MenuItem>(style->uiName(set), [this](pf::ui::MenuItem& chosen) {
        // Not every editor reports the selection's new style: the marks
        // are set again at the next update all the same.
        needToAdjustMenu_ = true;
        // A reference of its own keeps the style alive through applyStyle, even if the item that
        // held it is removed meanwhile.
        const pf::Ref<pf::Object> style = chosen.representedObject;
        applyStyle(style.get());
    });
    item->representedObject = pf::Ref<pf::Object>(style);
    // A letter stands for its key, whatever its case: Shift is never implied.
    const QString key = withKey ? styleShortcut(style) : QString();
    // With the prefix "Ctrl+" a shortcut "b" gives "Ctrl+B"; a style without a shortcut leaves the
    // item without a key.
    if (!key.isEmpty())
        item->keyEquivalent = QString::fromLatin1(kind_.styleKeyPrefix) + key.toUpper();
    return item;
}

std::unique_ptr<pf::ui::MenuItem> VXStyleMenuManager::makeCommandItem(const char* title, const char* key, int tag,
                                                                      void (VXStyleMenuManager::*perform)())
{
    // Saving may rename a style and creating adds one: the menu is made
    // again at the next update. Creating and editing may run an editor's
    // modal loop, which starts once the menu has closed, so that no menu
    // made again meanwhile takes the item from under its action.
    const bool later = perform != &VXStyleMenuManager::saveStyleChanges;
    auto item = std::make_unique<pf::ui::MenuItem>(VXLocalizedString(title), [this, perform, later](pf::ui::MenuItem&) {
        needToRebuildMenu_ = true;
        // The member pointer names a virtual method, so the derived manager's override runs. A
        // deferred call holds `this` until the application performs it.
        if (later)
            pf::ui::Application::shared()->performLater([this, perform] { (this->*perform)(); });
        else
            (this->*perform)();
    });
    item->keyEquivalent = QString::fromLatin1(key);
    item->tag = tag;
    return item;
}

std::vector<std::unique_ptr<pf::ui::MenuItem>> VXStyleMenuManager::applyStyleItems()
{
    // The items come unmarked and with their unadjusted titles: adjustApplyItems has to run on
    // them before they are shown.
    std::vector<std::unique_ptr<pf::ui::MenuItem>> items;
    VXStyleSet* set = currentStyleSet();
    const bool usable = hasUsableClient();
    if (usable && clientCanHaveNullStyle()) {
        auto none = std::make_unique<pf::ui::MenuItem>(clientNullStyleName(), [this](pf::ui::MenuItem&) {
            needToAdjustMenu_ = true;
            applyStyle(pf::Null::null());
        });
        none->representedObject = pf::Ref<pf::Object>(pf::Null::null());
        items.push_back(std::move(none));
        items.push_back(pf::ui::MenuItem::separator());
    }
    const VXStyleSetStyleArray* styles = set ? set->styleArrayForKind(kind_.kind) : nullptr;
    // Without a set there are no styles to list, yet the commands at the end are still made.
    for (size_t i = 0; styles && i < styles->count(); ++i) {
        VXStyle* style = styles->styleAtIndex(i);
        // A style named "-" stands for a separator between groups of styles.
        if (style->styleName() == QStringLiteral("-"))
            items.push_back(pf::ui::MenuItem::separator());
        else
            items.push_back(makeStyleItem(style, set, true));
    }
    const pf::Ref<pf::Array> own = usable ? clientPrivateStyles() : nullptr;
    if (own && own->count()) {
        items.push_back(pf::ui::MenuItem::separator());
        // Private styles are listed without their keys, so a style key in this menu belongs to a
        // style of the set.
        for (size_t i = 0; i < own->count(); ++i)
            if (auto* style = dynamic_cast<VXStyle*>(own->objectAtIndex(i)))
                items.push_back(makeStyleItem(style, set, false));
    }
    items.push_back(pf::ui::MenuItem::separator());
    items.push_back(makeCommandItem(kind_.saveTitle, kind_.saveKey, kSaveChangesTag, &VXStyleMenuManager::saveStyleChanges));
    items.push_back(makeCommandItem(kind_.createTitle, "", kCreateNewTag, &VXStyleMenuManager::createNewStyle));
    items.push_back(makeCommandItem(kind_.editTitle, kind_.editKey, kEditTag, &VXStyleMenuManager::editStyle));
    return items;
}

void VXStyleMenuManager::adjustApplyItems(const std::vector<std::unique_ptr<pf::ui::MenuItem>>& items)
{
    VXStyleSet* set = currentStyleSet();
    const bool usable = hasUsableClient();
    const bool enabled = usable && clientEditingEnabled();
    const bool editable = usable && clientCanEditStyles();
    // The passes depend on their order: this one wipes the marks and "+" titles of the last
    // selection, the next marks the present one, and the last overrules the title and enabling of
    // the commands.
    for (const auto& item : items) {
        item->state = pf::ui::ItemState::Off;
        if (item->representedObject && !styleMenuIsNullMarker(item->representedObject.get()))
            item->title = styleMenuTitleOf(item->representedObject.get(), set);
        item->enabled = enabled;
    }
    pf::Ref<pf::Object> toEdit;
    if (usable) {
        pf::Ref<pf::Array> overridden;
        const pf::Ref<pf::Array> selected = clientSelectedStyles(&overridden);
        const size_t count = selected ? selected->count() : 0;
        for (size_t i = 0; i < count; ++i) {
            pf::Object* entry = selected->objectAtIndex(i);
            // The tag test keeps the commands out of the search: the Edit item may still represent
            // a style equal to the entry.
            auto found = std::find_if(items.begin(), items.end(), [entry](const auto& item) {
                return !item->isSeparator && item->tag == 0 && pf::isEqual(item->representedObject.get(), entry);
            });
            if (found == items.end()) {
                // A selected style without an item is only logged. It still counts in `count`, so
                // of two selected styles the one that has an item shows as mixed.
                VXLog_imp(1, kind_.missingItemLog, "adjustApplyItems", pf::describe(entry));
                continue;
            }
            if (overridden && overridden->indexOfObject(entry) != pf::NotFound)
                (*found)->title = VXLocalizedStringWithFormat("%@+", styleMenuTitleOf(entry, set));
            (*found)->state = count == 1 ? pf::ui::ItemState::On : pf::ui::ItemState::Mixed;
        }
        // With several styles selected, Edit takes the first. If that is the null object, the cast
        // in the last pass fails and Edit is disabled.
        if (editable && count)
            toEdit = pf::Ref<pf::Object>(selected->objectAtIndex(0));
    }
    for (const auto& item : items) {
        switch (item->tag) {
        case kSaveChangesTag: {
            const QString name = editable ? clientSaveChangesStyleName() : QString();
            if (!name.isEmpty()) {
                item->title = VXLocalizedStringWithFormat("Save Changes to \"%@\"", name);
            } else {
                item->title = VXLocalizedString("Save Changes to Style");
                item->enabled = false;
            }
            break;
        }
        case kCreateNewTag:
            item->enabled = editable;
            break;
        case kEditTag: {
            auto* style = dynamic_cast<VXStyle*>(toEdit.get());
            if (style && hasStyleEditor()) {
                item->title = VXLocalizedStringWithFormat("Edit \"%@\"...", style->styleName());
                item->representedObject = toEdit;
            } else {
                item->title = VXLocalizedString(kind_.editTitle);
                // Lets go of the style held since an earlier adjustment.
                item->representedObject = nullptr;
                item->enabled = false;
            }
            break;
        }
        default:
            break;
        }
    }
}

void VXStyleMenuManager::notifyingMenuClientUpdate()
{
    if (needToRebuildMenu_) {
        menu_.removeAllItems();
        for (auto& item : applyStyleItems())
            menu_.addItem(std::move(item));
        // New items carry no marks yet, so a rebuild is followed by an adjustment.
        needToAdjustMenu_ = true;
    } else if (!needToAdjustMenu_) {
        return;
    }
    adjustApplyItems(menu_.items());
    // Records what the items now show; the client may change before the next update.
    menuActive_ = hasUsableClient();
    needToRebuildMenu_ = false;
    needToAdjustMenu_ = false;
}

void VXStyleMenuManager::copyItemsInto(pf::ui::Menu& menu)
{
    notifyingMenuClientUpdate();
    menu.removeAllItems();
    for (const auto& item : menu_.items()) {
        if (item->isSeparator) {
            menu.addSeparator();
            continue;
        }
        // The copied action still points to this manager, but it is handed the copy when chosen.
        // Tag and represented object therefore have to be copied along.
        auto copy = std::make_unique<pf::ui::MenuItem>(item->title, item->action);
        copy->keyEquivalent = item->keyEquivalent;
        copy->enabled = item->enabled;
        copy->state = item->state;
        copy->tag = item->tag;
        copy->representedObject = item->representedObject;
        copy->image = item->image;
        menu.addItem(std::move(copy));
    }
}

pf::Ref<VXContextualActionItem> VXStyleMenuManager::contextualActionItemListing(VXCommand command)
{
    // The submenu is a snapshot of the moment: copyItemsInto updates the model first, and the
    // copies do not follow later changes.
    auto menu = std::make_unique<pf::ui::Menu>();
    copyItemsInto(*menu);
    return VXContextualActionItemWithMenu(command, std::move(menu));
}
