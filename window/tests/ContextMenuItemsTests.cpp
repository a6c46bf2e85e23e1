// The items of an editor's context menu that have no target go up to the
// pane as commands: an item that gives a command by its id, and one that
// names it, are validated and performed by the id; a name the command table
// does not know is never taken.

#include "window/views/VXContextMenuItems.h"
#include "window/views/VXCommandTable.h"

#include "structures/shared/VXContextualActionItem.h"

#include "pf/ui/Menu.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

TEST(ContextMenuItems, ItemsWithoutATargetGoUpAsCommands)
{
    std::vector<VXCommand> asked, performed;
    const VXChainedActions chain{[&](VXCommand command) {
                                     asked.push_back(command);
                                     return command != VXCommand::Paste;
                                 },
                                 [&](VXCommand command) {
                                     performed.push_back(command);
                                     return true;
                                 }};
    auto items = pf::MutableArray::create();
    items->addObject(VXContextualActionItem::contextualActionItemWithTargetCommand(nullptr, VXCommand::Copy));
    items->addObject(VXContextualActionItem::contextualActionItemWithTargetCommand(nullptr, VXCommand::Paste));
    items->addObject(VXContextualActionItem::contextualActionItemWithTitleTargetAction(QStringLiteral("Cut"), nullptr,
                                                                                       QStringLiteral("cut:")));
    items->addObject(VXContextualActionItem::contextualActionItemWithTitleTargetAction(
        QStringLiteral("Unknown"), nullptr, QStringLiteral("noSuchCommand:")));
    pf::ui::Menu menu;
    VXAddContextualActionItemsToMenu(menu, items.get(), &chain);

    ASSERT_EQ(menu.items().size(), 4u);
    EXPECT_EQ(asked, (std::vector<VXCommand>{VXCommand::Copy, VXCommand::Paste, VXCommand::Cut}));
    // A command's item shows its row's title and key, whether the editor
    // named it by its id or its action; a name the table does not know keeps
    // the item's own title.
    struct Case {
        const char* title;
        const char* key;
        bool enabled;
        std::optional<VXCommand> performs;
    } cases[] = {
        {"&Copy", "Ctrl+C", true, VXCommand::Copy},
        {"&Paste", "Ctrl+V", false, VXCommand::Paste},
        {"Cu&t", "Ctrl+X", true, VXCommand::Cut},
        {"Unknown", "", false, std::nullopt},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        pf::ui::MenuItem& entry = *menu.items()[i];
        EXPECT_EQ(entry.title, QString::fromUtf8(cases[i].title));
        EXPECT_EQ(entry.keyEquivalent, QString::fromUtf8(cases[i].key)) << cases[i].title;
        EXPECT_EQ(entry.enabled, cases[i].enabled) << cases[i].title;
        EXPECT_EQ(bool(entry.action), cases[i].performs.has_value()) << cases[i].title;
        if (!entry.action)
            continue;
        performed.clear();
        entry.action(entry);
        EXPECT_EQ(performed, std::vector<VXCommand>{*cases[i].performs}) << cases[i].title;
    }

    // Without a pane to go to, nothing is taken.
    pf::ui::Menu alone;
    VXAddContextualActionItemsToMenu(alone, items.get());
    for (const auto& entry : alone.items())
        EXPECT_FALSE(entry->enabled) << entry->title.toStdString();
}

// The submenu of a row that lists values is titled by the row; each entry
// keeps the value's title and shows no key.
TEST(ContextMenuItems, AListsSubmenuIsTitledByItsRowAndItsEntriesByTheirValues)
{
    auto entries = pf::MutableArray::create();
    entries->addObject(VXContextualActionItem::contextualActionItemWithTitleImageTargetCommandRepresentedObject(
        QStringLiteral("Select Row"), QString(), nullptr, VXCommand::PerformTableCommand, nullptr));
    auto items = pf::MutableArray::create();
    items->addObject(VXContextualActionItem::contextualActionItemWithCommandSubitemsAutoenablesItems(
        VXCommand::PerformTableCommand, entries, true));
    const VXChainedActions chain{[](VXCommand) { return true; }, [](VXCommand) { return true; }};
    pf::ui::Menu menu;
    VXAddContextualActionItemsToMenu(menu, items.get(), &chain);

    ASSERT_EQ(menu.items().size(), 1u);
    const pf::ui::MenuItem& submenu = *menu.items()[0];
    EXPECT_EQ(submenu.title, VXCommandTitle(VXCommand::PerformTableCommand));
    ASSERT_TRUE(submenu.submenu);
    ASSERT_EQ(submenu.submenu->items().size(), 1u);
    EXPECT_EQ(submenu.submenu->items()[0]->title, QStringLiteral("Select Row"));
    EXPECT_TRUE(submenu.submenu->items()[0]->keyEquivalent.isEmpty());
    EXPECT_TRUE(submenu.enabled);
}

} // namespace
