/*
 * Builds the pull-down menu from a flat list of entries and turns a chosen item into a recorded
 * kind and identifier. Each command item carries a number and each recent search a string as its
 * represented object, and that type later tells them apart. Building and adjusting are two steps:
 * configureMenu lists the items anew, and adjustMenu must follow to title the save command and set
 * what is enabled. A change of the recent searches or of the save options runs both; a new stored
 * name needs only the second.
 */
#include "find-ui/strip/VXFindStripOptionsPopup.h"

#include "find-ui/strip/VXLabeledSeparatorMenuItem.h"

#include "libraries/findsets/VXFindActionManager.h"
#include "attributes/interface/VXLocalization.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "controls/drawing/VXUIDrawing.h"

#include <memory>
#include <vector>

namespace {

constexpr int kTitleImageWidth = 32;
constexpr int kTitleImageHeight = 20;

struct Entry {
    enum Kind { Command, SectionTitle, Recent } kind;
    QString title;
    int32_t command = 0;   // for commands
    QString identifier;    // for recent searches; empty for "No Recent Searches"
};

// The pull-down's title item, which stands for the button: the cogwheel.
std::unique_ptr<pf::ui::MenuItem> titleItem()
{
    auto item = std::make_unique<pf::ui::MenuItem>(QString());
    // When no image can be made, the item stays without one and the drawing is skipped.
    item->image = pf::GraphicsContext::createImage(kTitleImageWidth, kTitleImageHeight);
    if (item->image)
        VXUIDrawing::drawCogwheelPopupButtonImageInRect(item->image.get(),
                                                        pf::makeRect(0, 0, kTitleImageWidth, kTitleImageHeight));
    return item;
}

// Only describes the menu and does not touch it. Without save options the list starts at the
// section title.
std::vector<Entry> menuEntries(bool hasSaveOptions, VXFindActionManager* manager)
{
    std::vector<Entry> entries;
    if (hasSaveOptions) {
        entries.push_back({Entry::Command, VXLocalizedString("Load Find Action"), VXFindStripOptionsPopup::LoadFindAction, {}});
        // Titled by adjustMenu after the stored name.
        entries.push_back({Entry::Command, QString(), VXFindStripOptionsPopup::SaveFindAction, {}});
        entries.push_back(
            {Entry::Command, VXLocalizedString("Save Find Action As..."), VXFindStripOptionsPopup::SaveFindActionAs, {}});
    }
    entries.push_back({Entry::SectionTitle, VXLocalizedString("Recent Searches"), 0, {}});
    const QStringList recent = manager->recentFindActions();
    // The placeholder has an empty identifier, by which adjustMenu knows to disable it.
    if (recent.isEmpty())
        entries.push_back({Entry::Recent, VXLocalizedString("No Recent Searches"), 0, QString()});
    for (const QString& identifier : recent)
        entries.push_back({Entry::Recent, manager->recentFindActionNameWithID(identifier), 0, identifier});
    return entries;
}

// Gives null for an item with no represented object or one of another type, so the result also
// serves as a test for commands.
const pf::Number* commandOf(const pf::ui::MenuItem& item)
{
    return dynamic_cast<const pf::Number*>(item.representedObject.get());
}

const pf::String* recentOf(const pf::ui::MenuItem& item)
{
    return dynamic_cast<const pf::String*>(item.representedObject.get());
}

} // namespace

VXFindStripOptionsPopup::VXFindStripOptionsPopup(const pf::Rect& frame, VXFindActionManager* manager)
    : VXCogwheelPopupButton(frame), manager_(manager)
{
    auto menu = std::make_unique<pf::ui::Menu>();
    // The title item must be the first one, since configureMenu keeps index 0 and removes the
    // rest.
    menu->addItem(titleItem());
    setPopupMenu(std::move(menu));
    // The handler captures this popup, so the token is kept and the destructor removes the
    // observer; otherwise a later notification would call into a destroyed object.
    recentToken_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXFindActionManagerRecentFindActionsChagned, nullptr, [this](const pf::Notification&) { recentFindActionsChanged(); });
    configureMenu();
    adjustMenu();
}

VXFindStripOptionsPopup::~VXFindStripOptionsPopup() { pf::NotificationCenter::defaultCenter().removeObserver(recentToken_); }

VXFindActionManager* VXFindStripOptionsPopup::manager() const
{
    return manager_ ? manager_ : VXFindActionManager::sharedManager();
}

void VXFindStripOptionsPopup::setHasSaveOptions(bool hasSaveOptions)
{
    // Set before the menu is rebuilt, because configureMenu reads it to choose the entries.
    hasSaveOptions_ = hasSaveOptions;
    configureMenu();
    adjustMenu();
}

void VXFindStripOptionsPopup::setSaveFindActionName(const QString& name)
{
    saveFindActionName_ = name;
    adjustMenu();
}

void VXFindStripOptionsPopup::recentFindActionsChanged()
{
    configureMenu();
    adjustMenu();
}

void VXFindStripOptionsPopup::configureMenu()
{
    pf::ui::Menu* menu = popupMenu();
    // Removes from the end and stops at the title item. With save options and no recent searches
    // there are 7 items: title, three commands, separator, section title and placeholder; indexes
    // 6 down to 1 go.
    while (menu->items().size() > 1)
        menu->removeItemAtIndex(menu->items().size() - 1);
    const auto choose = [this](pf::ui::MenuItem& item) { optionSelected(item); };
    for (const Entry& entry : menuEntries(hasSaveOptions_, manager())) {
        if (entry.kind == Entry::SectionTitle) {
            // The line parts the section from the commands above it; without commands there is
            // nothing to part.
            if (hasSaveOptions_)
                menu->addSeparator();
            menu->addItem(VXLabeledSeparatorMenuItem(entry.title));
            continue;
        }
        pf::ui::MenuItem* item = menu->addItemWithTitle(entry.title, choose);
        // The object's type marks the kind of item: optionSelected and adjustMenu look for a
        // number or a string, not at titles or positions.
        if (entry.kind == Entry::Command)
            item->representedObject = pf::Number::withInt(entry.command);
        else
            item->representedObject = pf::String::make(entry.identifier);
    }
}

void VXFindStripOptionsPopup::adjustMenu()
{
    for (const auto& item : popupMenu()->items()) {
        if (item->isSeparator)
            continue;
        if (const pf::Number* command = commandOf(*item); command && command->intValue() == SaveFindAction) {
            // Plain Save needs a stored action to write to. With the name "Dates" the item reads
            // Save "Dates"; with none it keeps the general title and is disabled.
            const bool named = !saveFindActionName_.isEmpty();
            item->title = named ? VXLocalizedStringWithFormat("Save \"%@\"", saveFindActionName_)
                                : VXLocalizedString("Save Find Action");
            item->enabled = named;
        } else if (VXIsLabeledSeparatorMenuItem(*item)) {
            // Tested before the last branch, which would enable a section title because it carries
            // no represented object.
            item->enabled = false;
        } else if (const pf::String* identifier = recentOf(*item)) {
            item->enabled = !identifier->value().isEmpty();
        } else {
            item->enabled = true;
        }
    }
}

void VXFindStripOptionsPopup::optionSelected(const pf::ui::MenuItem& item)
{
    // Cleared first, so that after a command no identifier of an earlier recent search is left.
    lastSelectedRecentFindActionID_.clear();
    if (const pf::String* identifier = recentOf(item)) {
        lastAction_ = RecentSearch;
        lastSelectedRecentFindActionID_ = identifier->value();
    } else if (const pf::Number* command = commandOf(item)) {
        lastAction_ = command->intValue();
    }
    // Called last, because the receiver reads the kind and the identifier back from this popup.
    if (optionAction_)
        optionAction_(*this);
}
