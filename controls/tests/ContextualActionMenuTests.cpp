/*
 * Builds a menu from a mixed list of objects with VXAddContextualActionItems, checks the entries,
 * then fires their actions by hand. NoteTarget is behind all the action items: its answer for an
 * action name decides whether the entry is enabled, and its performed list records which calls got
 * through.
 */
#include "controls/menus/VXContextualActionMenus.h"

#include "pf/Array.h"
#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

// Takes "insertNote:" only, and counts what it performed.
struct NoteTarget : pf::Object, VXContextualActionTarget {
    bool respondsToContextualAction(const QString& action) const override { return action == "insertNote:"; }
    bool performContextualActionWithItem(const QString& action, VXContextualActionItem*) override
    {
        performed << action;
        return true;
    }
    QStringList performed;
};

pf::Ref<pf::Array> arrayOf(std::initializer_list<pf::Ref<pf::Object>> objects)
{
    auto array = pf::MutableArray::create();
    for (const auto& o : objects)
        array->addObject(o);
    return array;
}

} // namespace

TEST(ContextualActionMenus, ActionItemsBecomeMenuItemsAndSubmenusValidatedFirst)
{
    NoteTarget target;
    auto note = VXContextualActionItem::contextualActionItemWithTitleTargetAction("Insert Note", &target, "insertNote:");
    note->setKeyEquivalent("n");
    note->setKeyEquivalentModifierMask(VXKeyModifierCommand | VXKeyModifierOption);
    note->setState(1);
    note->setTag(7);
    auto foreign = VXContextualActionItem::contextualActionItemWithTitleTargetAction("Other", &target, "other:");
    auto inner = VXContextualActionItem::contextualActionItemWithTitleTargetAction("Inner Note", &target, "insertNote:");
    auto nested = VXContextualActionItem::contextualActionItemWithTitleSubitemsAutoenablesItems(
        "More", arrayOf({inner, VXContextualActionItem::seperatorItem()}), false);
    // Five objects go in and four entries come out. The string is dropped without leaving a gap,
    // so note is entry 0, the separator 1, foreign 2 and nested 3.
    const auto items = arrayOf({note, VXContextualActionItem::seperatorItem(), pf::String::make("not an item"),
                                foreign, nested});

    pf::ui::Menu menu;
    VXAddContextualActionItems(menu, items.get());
    const auto& entries = menu.items();
    // Stops the test on a wrong count, because the checks below index up to entries[3].
    ASSERT_EQ(entries.size(), 4u) << "the object that is no action item was not skipped";
    EXPECT_EQ(entries[0]->title, "Insert Note");
    // Command is shown as Ctrl and Option as Alt, and the key "n" is put in upper case.
    EXPECT_EQ(entries[0]->keyEquivalent, "Ctrl+Alt+N");
    EXPECT_EQ(entries[0]->state, pf::ui::ItemState::On);
    EXPECT_EQ(entries[0]->tag, 7);
    EXPECT_TRUE(entries[0]->enabled);
    EXPECT_TRUE(entries[1]->isSeparator);
    EXPECT_FALSE(entries[2]->enabled) << "an action its target does not take is enabled";
    ASSERT_TRUE(entries[3]->submenu);
    EXPECT_FALSE(entries[3]->action) << "an item with subitems has an action";
    ASSERT_EQ(entries[3]->submenu->items().size(), 2u);
    EXPECT_TRUE(entries[3]->submenu->items()[1]->isSeparator);

    entries[0]->action(*entries[0]);
    entries[3]->submenu->items()[0]->action(*entries[3]->submenu->items()[0]);
    // Calling the action directly bypasses the disabled state of the entry. The target must still
    // not be asked to perform "other:", so performed stays at the two notes.
    entries[2]->action(*entries[2]);
    EXPECT_EQ(target.performed, (QStringList{"insertNote:", "insertNote:"}));
}
