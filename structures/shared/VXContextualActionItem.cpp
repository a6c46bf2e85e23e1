/*
 * Builds menu entries and carries out their work: the factories fill an item, validate() settles
 * whether it is enabled, and performAction() sends its command or action to the target, then posts
 * a notification. Separators and submenus start from a bare item and get no target. Both
 * validate() and performAction() cast the target to VXContextualActionTarget, so an object without
 * that interface counts as no target. performAction() does not validate, so a caller needing a
 * current enabled state runs validate() first.
 */
#include "structures/shared/VXContextualActionItem.h"

#include "pf/NotificationCenter.h"

// The target is kept as a plain pointer whose life the item does not extend, so it must still
// exist at each later validate() or performAction(), which cast through it.
pf::Ref<VXContextualActionItem> VXContextualActionItem::itemWith(const QString& title, pf::Object* target,
                                                                 std::optional<VXCommand> command,
                                                                 const QString& action)
{
    auto item = pf::make<VXContextualActionItem>();
    item->title_ = title;
    item->target_ = target;
    item->command_ = command;
    item->action_ = action;
    return item;
}

void VXContextualActionItem::setImageNamed(const QString& imageName)
{
    imageName_ = imageName;
    image_ = dynamicImageNamed(imageName);
}

pf::Ref<VXContextualActionItem> VXContextualActionItem::contextualActionItemWithTitleTargetAction(const QString& title,
                                                                                                 pf::Object* target,
                                                                                                 const QString& action)
{
    return itemWith(title, target, std::nullopt, action);
}

pf::Ref<VXContextualActionItem> VXContextualActionItem::contextualActionItemWithTitleImageTargetActionRepresentedObject(
    const QString& title, const QString& imageName, pf::Object* target, const QString& action,
    pf::Ref<pf::Object> representedObject)
{
    auto item = itemWith(title, target, std::nullopt, action);
    item->setImageNamed(imageName);
    item->representedObject_ = std::move(representedObject);
    return item;
}

pf::Ref<VXContextualActionItem> VXContextualActionItem::contextualActionItemWithTargetCommand(
    pf::Object* target, VXCommand command, pf::Ref<pf::Object> representedObject)
{
    auto item = itemWith(QString(), target, command, QString());
    item->representedObject_ = std::move(representedObject);
    return item;
}

pf::Ref<VXContextualActionItem> VXContextualActionItem::contextualActionItemWithTitleImageTargetCommandRepresentedObject(
    const QString& title, const QString& imageName, pf::Object* target, VXCommand command,
    pf::Ref<pf::Object> representedObject)
{
    auto item = itemWith(title, target, command, QString());
    item->setImageNamed(imageName);
    item->representedObject_ = std::move(representedObject);
    return item;
}

pf::Ref<VXContextualActionItem> VXContextualActionItem::seperatorItem()
{
    auto item = pf::make<VXContextualActionItem>();
    item->separator_ = true;
    // Set directly rather than through setEnabled(), so the explicit flag stays false; validate()
    // still leaves a separator disabled because it has no target.
    item->enabled_ = false;
    return item;
}

QString VXContextualActionItem::description() const
{
    return separator_ ? QStringLiteral("<separator>") : title_;
}

pf::Ref<VXContextualActionItem> VXContextualActionItem::contextualActionItemWithTitleSubitemsAutoenablesItems(
    const QString& title, pf::Ref<pf::Array> subitems, bool autoenablesItems)
{
    auto item = pf::make<VXContextualActionItem>();
    item->title_ = title;
    item->subitems_ = std::move(subitems);
    item->autoenablesItems_ = autoenablesItems;
    return item;
}

pf::Ref<VXContextualActionItem> VXContextualActionItem::contextualActionItemWithCommandSubitemsAutoenablesItems(
    VXCommand command, pf::Ref<pf::Array> subitems, bool autoenablesItems)
{
    auto item = contextualActionItemWithTitleSubitemsAutoenablesItems(QString(), std::move(subitems), autoenablesItems);
    item->command_ = command;
    return item;
}

void VXContextualActionItem::validate()
{
    auto* target = dynamic_cast<VXContextualActionTarget*>(target_);
    // A command, when present, is the only thing asked about; the action's name is not a fallback
    // if the target refuses it. Without a target the test ends at once.
    const bool performable = target && (command_ ? target->respondsToContextualCommand(*command_)
                                                 : !action_.isEmpty() && target->respondsToContextualAction(action_));
    // The target's rule is asked only about an item it can perform. It receives the item itself,
    // not a copy, and runs even when an explicit setting will override its answer.
    const bool enabled =
        performable && (!target->validatesContextualActionItems() || target->validateContextualActionItem(this));
    // A value from setEnabled() survives while the item still becomes valid: setEnabled(true) on
    // an item without a target stays true although the test above gave false.
    if (!enabledSetExplicitly_)
        enabled_ = enabled;
    valid_ = true;
}

void VXContextualActionItem::performAction()
{
    if (!enabled_)
        return;
    // The target may let go of the menu, and with it this item.
    pf::Ref<VXContextualActionItem> keep(this);
    if (auto* target = dynamic_cast<VXContextualActionTarget*>(target_)) {
        if (command_)
            target->performContextualCommandWithItem(*command_, this);
        else
            target->performContextualActionWithItem(action_, this);
    }
    // Posted even when there was no target or the target answered false, since the results of the
    // performing calls are not read.
    pf::NotificationCenter::defaultCenter().postNotification(VXContextualActionItemDidPerformAction, this);
}

namespace {

bool sameObjects(const pf::Object* a, const pf::Object* b) { return a == b || (a && b && a->isEqual(b)); }

} // namespace

bool VXContextualActionItem::isEqualToContextActionItem(const VXContextualActionItem* other) const
{
    if (!other || typeid(*other) != typeid(*this))
        return false;
    // Validity counts too: of two otherwise identical items, validating just one makes them
    // unequal. The represented object must be the very same object, while the submenus may be two
    // arrays that compare equal.
    return valid_ == other->valid_ && enabled_ == other->enabled_ && action_ == other->action_ &&
           command_ == other->command_ &&
           target_ == other->target_ && title_ == other->title_ && imageName_ == other->imageName_ &&
           state_ == other->state_ && separator_ == other->separator_ &&
           representedObject_.get() == other->representedObject_.get() &&
           sameObjects(subitems_.get(), other->subitems_.get()) && tag_ == other->tag_ &&
           keyEquivalent_ == other->keyEquivalent_ && keyEquivalentModifierMask_ == other->keyEquivalentModifierMask_;
}

bool VXContextualActionItem::isEqual(const pf::Object* other) const
{
    return isEqualToContextActionItem(dynamic_cast<const VXContextualActionItem*>(other));
}
