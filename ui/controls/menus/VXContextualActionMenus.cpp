/*
 * Turns a tree of contextual action items into a desktop menu. Each item is validated, then copied
 * into a menu entry, and items with subitems recurse into a submenu. Shortcuts are rewritten as
 * text on the way.
 */
#include "ui/controls/menus/VXContextualActionMenus.h"

#include "ui/controls/images/VXControlImage.h"

#include <QStringList>

QString VXDesktopKeyEquivalent(const QString& key, uint64_t mask)
{
    // Modifiers without a key give no shortcut at all.
    if (key.isEmpty())
        return QString();
    QStringList parts;
    // Command becomes Ctrl and Control becomes Meta, so the two stay distinct: key "s" with
    // Command and Shift gives "Ctrl+Shift+S".
    if (mask & VXKeyModifierCommand)
        parts << QStringLiteral("Ctrl");
    if (mask & VXKeyModifierControl)
        parts << QStringLiteral("Meta");
    if (mask & VXKeyModifierOption)
        parts << QStringLiteral("Alt");
    if (mask & VXKeyModifierShift)
        parts << QStringLiteral("Shift");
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
        // Validation comes before any property is read, so the entry shows what validation has
        // set.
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
        // Only state 1 shows as on; every other value, a mixed one included, shows as off.
        entry->state = item->state() == 1 ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
        // A parent entry gets neither an action nor the item's enabled flag.
        if (item->subitems()) {
            entry->submenu = std::make_unique<pf::ui::Menu>(item->title());
            VXAddContextualActionItems(*entry->submenu, item->subitems());
        } else {
            // The action holds a reference, so the item lives as long as the entry that may still
            // perform it.
            pf::Ref<VXContextualActionItem> held(item);
            entry->action = [held](pf::ui::MenuItem&) { held->performAction(); };
            entry->enabled = item->isEnabled();
        }
        menu.addItem(std::move(entry));
    }
}
