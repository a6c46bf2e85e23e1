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
    items->addObject(VXContextualActionItem::contextualActionItemWithTitleTargetCommand(QStringLiteral("Copy"), nullptr,
                                                                                        VXCommand::Copy));
    items->addObject(VXContextualActionItem::contextualActionItemWithTitleTargetCommand(QStringLiteral("Paste"), nullptr,
                                                                                        VXCommand::Paste));
    items->addObject(VXContextualActionItem::contextualActionItemWithTitleTargetAction(QStringLiteral("Cut"), nullptr,
                                                                                       QStringLiteral("cut:")));
    items->addObject(VXContextualActionItem::contextualActionItemWithTitleTargetAction(
        QStringLiteral("Unknown"), nullptr, QStringLiteral("noSuchCommand:")));
    pf::ui::Menu menu;
    VXAddContextualActionItemsToMenu(menu, items.get(), &chain);

    ASSERT_EQ(menu.items().size(), 4u);
    EXPECT_EQ(asked, (std::vector<VXCommand>{VXCommand::Copy, VXCommand::Paste, VXCommand::Cut}));
    struct Case {
        const char* title;
        bool enabled;
        std::optional<VXCommand> performs;
    } cases[] = {
        {"Copy", true, VXCommand::Copy},
        {"Paste", false, VXCommand::Paste},
        {"Cut", true, VXCommand::Cut},
        {"Unknown", false, std::nullopt},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        pf::ui::MenuItem& entry = *menu.items()[i];
        EXPECT_EQ(entry.title, QString::fromUtf8(cases[i].title));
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

} // namespace
