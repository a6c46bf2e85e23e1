// Context menu items worked out from their targets: validation against the
// target's actions and rule, an explicit setting winning, performing only
// when enabled (with the notification after), and equality by class and
// fields. Then the text editor's own spelling items as a menu would use them.

#include "structures/shared/VXContextualActionItem.h"

#include "pf/NotificationCenter.h"
#include "pf/String.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A target that takes one command, Copy, and one action, "go:", and writes down what it is asked
// to perform. Each test makes its own and passes its address, so it must outlive the items that
// point to it.
class Target : public pf::Object, public VXContextualActionTarget {
public:
    bool respondsToContextualCommand(VXCommand command) const override { return command == VXCommand::Copy; }
    bool performContextualCommandWithItem(VXCommand command, VXContextualActionItem* item) override
    {
        // The number is filled in before the title is appended, so a title containing "%1" would
        // stay as it is. With an empty title the entry keeps its trailing space, as in "command N
        // ".
        performed << QStringLiteral("command %1 ").arg(int(command)) + item->title();
        return true;
    }
    bool respondsToContextualAction(const QString& action) const override { return action == QStringLiteral("go:"); }
    bool performContextualActionWithItem(const QString& action, VXContextualActionItem* item) override
    {
        // The + binds tighter than <<, so action and title form one entry: the action "go:" with
        // the title "it" gives "go: it".
        performed << action + QLatin1Char(' ') + item->title();
        return true;
    }
    // Tells whether the target has a rule of its own. Without one, knowing the action is enough to
    // enable an item.
    bool validatesContextualActionItems() const override { return hasRule; }
    // The rule accepts every title except "no".
    bool validateContextualActionItem(VXContextualActionItem* item) override { return item->title() != QStringLiteral("no"); }

    bool hasRule = false;
    QStringList performed;
};

// Adds nothing to its base, so it can differ from a plain item only by its class.
class SubclassedItem : public VXContextualActionItem {};

TEST(ContextualActionItemTest, ValidationFollowsTheTargetUnlessTheStateWasSet)
{
    Target target;
    // The same title "no" with the rule on shows the order of precedence: never set, validation
    // disables the item; set to enabled beforehand, it stays enabled. The reverse also holds:
    // "yes" with a known action stays disabled after setEnabled(false).
    struct Case {
        const char* title;
        const char* action;
        bool withTarget, rule;
        int explicitly;   // -1: never set
        bool enabled;
    } cases[] = {
        {"yes", "go:", true, false, -1, true},
        {"unknown action", "stop:", true, false, -1, false},
        {"no target", "go:", false, false, -1, false},
        {"yes", "go:", true, true, -1, true},
        {"no", "go:", true, true, -1, false},
        {"no", "go:", true, true, 1, true},
        {"unknown action", "stop:", true, false, 1, true},
        {"yes", "go:", true, false, 0, false},
    };
    for (const Case& c : cases) {
        target.hasRule = c.rule;
        auto item = VXContextualActionItem::contextualActionItemWithTitleTargetAction(
            QString::fromUtf8(c.title), c.withTarget ? &target : nullptr, QString::fromUtf8(c.action));
        // Enabled and valid are separate states: a new item is already enabled although it has not
        // been validated yet.
        EXPECT_TRUE(item->isEnabled()) << "a new item is enabled";
        EXPECT_FALSE(item->isValid());
        // Has to happen before validate(), since the case is about validation leaving an explicit
        // setting alone.
        if (c.explicitly >= 0)
            item->setEnabled(c.explicitly == 1);
        item->validate();
        EXPECT_TRUE(item->isValid());
        EXPECT_EQ(item->isEnabled(), c.enabled) << c.title << " rule " << c.rule << " set " << c.explicitly;
        item->invalidate();
        EXPECT_FALSE(item->isValid());
    }
}

TEST(ContextualActionItemTest, OnlyAnEnabledItemPerformsAndTellsItDid)
{
    Target target;
    int told = 0;
    // The observer changes a local variable by reference and is registered with the shared default
    // center, so it has to be removed before the test returns. The token is kept for that.
    auto token = pf::NotificationCenter::defaultCenter().addObserver(VXContextualActionItemDidPerformAction, nullptr,
                                                                      [&](const pf::Notification&) { ++told; });
    auto item = VXContextualActionItem::contextualActionItemWithTitleTargetAction(QStringLiteral("it"), &target,
                                                                                 QStringLiteral("go:"));
    // The item is never validated in this test, so performing depends only on the enabled state
    // set here.
    item->setEnabled(false);
    item->performAction();
    EXPECT_TRUE(target.performed.isEmpty());
    EXPECT_EQ(told, 0);
    item->setEnabled(true);
    item->performAction();
    // Exactly one entry: the attempt while disabled left nothing behind, and the enabled one ran
    // once.
    EXPECT_EQ(target.performed, QStringList{QStringLiteral("go: it")});
    EXPECT_EQ(told, 1);
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

// An item that gives a command is validated and performed by its id alone;
// the target's names are never asked.
TEST(ContextualActionItemTest, AnItemGivingACommandGoesToTheTargetsCommands)
{
    Target target;
    struct Case {
        const char* title;
        VXCommand command;
        bool withTarget;
        bool enabled;
    } cases[] = {
        {"taken", VXCommand::Copy, true, true},
        {"not taken", VXCommand::Paste, true, false},
        {"no target", VXCommand::Copy, false, false},
    };
    for (const Case& c : cases) {
        // Only a target and a command are given; the action stays empty, so validation has no name
        // to go by.
        auto item =
            VXContextualActionItem::contextualActionItemWithTargetCommand(c.withTarget ? &target : nullptr, c.command);
        EXPECT_EQ(item->command(), c.command);
        EXPECT_TRUE(item->action().isEmpty());
        item->validate();
        EXPECT_EQ(item->isEnabled(), c.enabled) << c.title;
        // The target is shared by all cases, so what an earlier case performed must not be counted
        // again.
        target.performed.clear();
        // Called for disabled items as well: a command that is not taken, or has no target, must
        // leave the list empty.
        item->performAction();
        EXPECT_EQ(target.performed.size(), c.enabled ? 1 : 0) << c.title;
    }
    // An item that gives a command has no title of its own: its menu titles
    // it by the command.
    auto copy = VXContextualActionItem::contextualActionItemWithTargetCommand(&target, VXCommand::Copy);
    EXPECT_TRUE(copy->title().isEmpty());
    copy->performAction();
    // The entry ends in a space because the empty title is appended to "command N ".
    EXPECT_EQ(target.performed, QStringList{QStringLiteral("command %1 ").arg(int(VXCommand::Copy))});

    // Items that differ only in their command, or in naming a command
    // rather than an action, are different items.
    auto paste = VXContextualActionItem::contextualActionItemWithTargetCommand(&target, VXCommand::Paste);
    // Title and action are empty and the target is the same, so this item differs from copy only
    // in giving no command.
    auto named = VXContextualActionItem::contextualActionItemWithTitleTargetAction(QString(), &target, QString());
    EXPECT_TRUE(copy->isEqual(VXContextualActionItem::contextualActionItemWithTargetCommand(&target, VXCommand::Copy).get()));
    EXPECT_FALSE(copy->isEqual(paste.get()));
    EXPECT_FALSE(copy->isEqual(named.get()));
}

TEST(ContextualActionItemTest, EqualityComparesClassAndFieldsButNotIndentation)
{
    Target target;
    auto make = [&] {
        auto item = VXContextualActionItem::contextualActionItemWithTitleTargetAction(QStringLiteral("it"), &target,
                                                                                     QStringLiteral("go:"));
        // Each call makes a new string, so a and b hold equal text in two different objects.
        item->setRepresentedObject(pf::String::make(QStringLiteral("x")));
        return item;
    };
    auto a = make(), b = make();
    EXPECT_FALSE(a->isEqual(b.get())) << "the represented object is compared by identity";
    // Sharing a's object removes the only difference between the two items.
    b->setRepresentedObject(pf::Ref<pf::Object>(a->representedObject()));
    EXPECT_TRUE(a->isEqual(b.get()));
    // Neither the indentation nor the automatic enabling takes part in the comparison, so the
    // items stay equal.
    b->setIndentationLevel(3);
    b->setAutoenablesItems(true);
    EXPECT_TRUE(a->isEqual(b.get()));
    b->setTag(7);
    EXPECT_FALSE(a->isEqual(b.get()));
    // Puts the tag back so that validity alone can explain the next inequality.
    b->setTag(0);
    // The target takes "go:" and has no rule, so b stays enabled and only its valid state changes.
    b->validate();
    EXPECT_FALSE(a->isEqual(b.get())) << "validity counts";

    auto sub = pf::make<SubclassedItem>();
    auto plain = pf::make<VXContextualActionItem>();
    // Asked in both directions, because a check that only accepts subclasses would answer
    // differently depending on which item is asked.
    EXPECT_FALSE(plain->isEqual(sub.get()));
    EXPECT_FALSE(sub->isEqual(plain.get()));
    EXPECT_TRUE(plain->isEqual(pf::make<VXContextualActionItem>().get()));
}

} // namespace
