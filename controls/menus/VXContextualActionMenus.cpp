/*
 * Translates between action items and menu entries in both directions. One way, an array of action
 * items is walked, and an item's entry gets an action that runs the item, while subitems are
 * handled by recursion into a submenu. The other way, a finished menu is handed to a target
 * object, and subitems are made whose tag is the index of their entry in that menu. Choosing such
 * a subitem leads through the target back to the entry's own action, so the kept menu must not be
 * reordered afterwards.
 */
#include "controls/menus/VXContextualActionMenus.h"

#include "controls/images/VXControlImage.h"

#include <QStringList>

namespace {

// Runs the kept menu's items. Subitems point at it without holding it, so
// the item over them keeps it as its represented object.
class VXMenuItemsActionTarget : public pf::Object, public VXContextualActionTarget {
public:
    explicit VXMenuItemsActionTarget(std::unique_ptr<pf::ui::Menu> menu) : menu_(std::move(menu)) {}
    const char* className() const override { return "VXMenuItemsActionTarget"; }
    static const QString& action()
    {
        static const QString name = QStringLiteral("performMenuItem:");
        return name;
    }
    bool respondsToContextualAction(const QString& name) const override { return name == action(); }
    bool performContextualActionWithItem(const QString& name, VXContextualActionItem* item) override
    {
        // The entry is looked up and tested at the moment of choice, so one that was disabled or
        // lost its action after the subitems were made is refused with false.
        pf::ui::MenuItem* entry = item && name == action() ? entryAtTag(item->tag()) : nullptr;
        if (!entry || !entry->enabled || !entry->action)
            return false;
        entry->action(*entry);
        return true;
    }
    pf::ui::Menu& menu() { return *menu_; }

private:
    pf::ui::MenuItem* entryAtTag(int64_t index) const
    {
        const auto& items = menu_->items();
        // A negative tag or one past the end gives null, which the caller treats as nothing to
        // run.
        return index >= 0 && size_t(index) < items.size() ? items[size_t(index)].get() : nullptr;
    }
    std::unique_ptr<pf::ui::Menu> menu_;
};

int32_t contextualStateOf(pf::ui::ItemState state)
{
    switch (state) {
    case pf::ui::ItemState::On:
        return 1;
    case pf::ui::ItemState::Mixed:
        return -1;
    default:
        return 0;
    }
}

} // namespace

QString VXDesktopKeyEquivalent(const QString& key, uint64_t mask)
{
    if (key.isEmpty())
        return QString();
    QStringList parts;
    if (mask & VXKeyModifierCommand)
        parts << QStringLiteral("Ctrl");
    if (mask & VXKeyModifierControl)
        parts << QStringLiteral("Meta");
    if (mask & VXKeyModifierOption)
        parts << QStringLiteral("Alt");
    if (mask & VXKeyModifierShift)
        parts << QStringLiteral("Shift");
    // The key comes last, after the modifiers: "n" with the command and option bits gives
    // "Ctrl+Alt+N".
    parts << key.toUpper();
    return parts.join(QLatin1Char('+'));
}

void VXAddContextualActionItems(pf::ui::Menu& menu, const pf::Array* items)
{
    if (!items)
        return;
    for (size_t i = 0; i < items->count(); ++i) {
        auto* item = dynamic_cast<VXContextualActionItem*>(items->objectAtIndex(i));
        if (!item)
            continue;
        // Must come before the title, state and enabling are read, so that whatever validation
        // changes on the item reaches the entry.
        item->validate();
        if (item->isSeparatorItem()) {
            menu.addSeparator();
            continue;
        }
        auto entry = std::make_unique<pf::ui::MenuItem>(item->title());
        entry->keyEquivalent = VXDesktopKeyEquivalent(item->keyEquivalent(), item->keyEquivalentModifierMask());
        entry->tag = int(item->tag());
        if (auto image = VXControlImage::named(item->imageName()))
            entry->image = image->bitmapAtScale(1);
        if (item->representedObject())
            entry->representedObject = pf::Ref<pf::Object>(item->representedObject());
        entry->state = item->state() == 1 ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
        // An entry with a submenu gets no action and keeps its default enabling. An empty array
        // still makes a submenu, just without entries.
        if (item->subitems()) {
            entry->submenu = std::make_unique<pf::ui::Menu>(item->title());
            VXAddContextualActionItems(*entry->submenu, item->subitems());
        } else {
            // The lambda holds a reference, so the item outlives the array it came from for as
            // long as the entry keeps its action.
            pf::Ref<VXContextualActionItem> held(item);
            entry->action = [held](pf::ui::MenuItem&) { held->performAction(); };
            entry->enabled = item->isEnabled();
        }
        menu.addItem(std::move(entry));
    }
}

pf::Ref<VXContextualActionItem> VXContextualActionItemWithMenu(VXCommand command, std::unique_ptr<pf::ui::Menu> menu)
{
    if (!menu)
        return nullptr;
    auto target = pf::make<VXMenuItemsActionTarget>(std::move(menu));
    auto subitems = pf::MutableArray::create();
    const auto& entries = target->menu().items();
    for (size_t i = 0; i < entries.size(); ++i) {
        // Separators get no tag but still advance the index, so tags match positions in the kept
        // menu: for A, separator, B the tags are 0 and 2, and tag 2 finds B.
        const pf::ui::MenuItem& entry = *entries[i];
        if (entry.isSeparator) {
            subitems->addObject(VXContextualActionItem::seperatorItem());
            continue;
        }
        pf::Ref<VXContextualActionItem> item = VXContextualActionItem::contextualActionItemWithTitleImageTargetActionRepresentedObject(
            entry.title, QString(), target.get(), VXMenuItemsActionTarget::action(), entry.representedObject);
        item->setTag(int64_t(i));
        item->setState(contextualStateOf(entry.state));
        // An entry without an action, such as one that merely opens a submenu, is shown disabled,
        // matching the test made when an item is performed.
        item->setEnabled(entry.enabled && bool(entry.action));
        subitems->addObject(item);
    }
    pf::Ref<VXContextualActionItem> holder =
        VXContextualActionItem::contextualActionItemWithCommandSubitemsAutoenablesItems(command, subitems, false);
    holder->setRepresentedObject(target);
    return holder;
}
