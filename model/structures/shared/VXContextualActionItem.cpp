/*
 * Builds menu entries through static factories. The picture factory starts from the result of the
 * title, target and action factory, so both fill those three fields in one place. Separators are
 * made apart, with no title, target or action.
 */
#include "model/structures/shared/VXContextualActionItem.h"

pf::Ref<VXContextualActionItem> VXContextualActionItem::contextualActionItemWithTitleTargetAction(const QString& title,
                                                                                                 pf::Object* target,
                                                                                                 const QString& action)
{
    auto item = pf::make<VXContextualActionItem>();
    item->title_ = title;
    // Stored as a plain pointer, so the target has to outlive each use of target(); the
    // represented object, by contrast, is held by reference.
    item->target_ = target;
    item->action_ = action;
    return item;
}

pf::Ref<VXContextualActionItem> VXContextualActionItem::contextualActionItemWithTitleImageTargetActionRepresentedObject(
    const QString& title, const QString& imageName, pf::Object* target, const QString& action,
    pf::Ref<pf::Object> representedObject)
{
    auto item = contextualActionItemWithTitleTargetAction(title, target, action);
    item->imageName_ = imageName;
    item->image_ = dynamicImageNamed(imageName);
    item->representedObject_ = std::move(representedObject);
    return item;
}

pf::Ref<VXContextualActionItem> VXContextualActionItem::seperatorItem()
{
    auto item = pf::make<VXContextualActionItem>();
    item->separator_ = true;
    // A new item starts enabled, so a separator has to be switched off explicitly.
    item->enabled_ = false;
    return item;
}

QString VXContextualActionItem::description() const
{
    return separator_ ? QStringLiteral("<separator>") : title_;
}
