#pragma once
// One entry of a context menu, described without a window system: its
// title, picture, the action it sends to its target, the object it stands
// for, its key equivalent and its state. The interface turns these into
// menu items; the model makes them (the note streams to insert, the
// autotitle streams to choose). An item names what it does by a command id
// where the command table knows it, by an action name otherwise.

#include "foundation/ui/VXInterfaceAdditions.h"
#include "text/commands/VXCommand.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <optional>

// Posted after an item performed its action, with the item as sender.
inline const QString VXContextualActionItemDidPerformAction = QStringLiteral("VXContextualActionItemDidPerformAction");

class VXContextualActionItem;

// What an item's target offers: the commands and the actions it performs
// and, optionally, whether one item is enabled now.
class VXContextualActionTarget {
public:
    virtual ~VXContextualActionTarget() = default;
    virtual bool respondsToContextualCommand(VXCommand command) const
    {
        (void)command;
        return false;
    }
    // True when the target performed it.
    virtual bool performContextualCommandWithItem(VXCommand command, VXContextualActionItem* item)
    {
        (void)command;
        (void)item;
        return false;
    }
    virtual bool respondsToContextualAction(const QString& action) const
    {
        (void)action;
        return false;
    }
    virtual bool performContextualActionWithItem(const QString& action, VXContextualActionItem* item)
    {
        (void)action;
        (void)item;
        return false;
    }
    // Targets without a rule of their own enable every item they perform.
    virtual bool validatesContextualActionItems() const { return false; }
    virtual bool validateContextualActionItem(VXContextualActionItem* item)
    {
        (void)item;
        return true;
    }
};

// The modifier bits of key equivalents.
inline constexpr uint64_t VXEventModifierFlagOption = 0x80000;
inline constexpr uint64_t VXEventModifierFlagCommand = 0x100000;

class VXContextualActionItem : public pf::Object {
public:
    // `action` names the operation the target performs ("configureNotes:").
    static pf::Ref<VXContextualActionItem> contextualActionItemWithTitleTargetAction(const QString& title,
                                                                                   pf::Object* target,
                                                                                   const QString& action);
    // The picture is the interface's image of that name (none headless).
    static pf::Ref<VXContextualActionItem> contextualActionItemWithTitleImageTargetActionRepresentedObject(
        const QString& title, const QString& imageName, pf::Object* target, const QString& action,
        pf::Ref<pf::Object> representedObject);
    // An item that gives its target a command. It has no title of its own:
    // the menu that shows it titles it, and gives it its key, from the
    // command's row of the window's command table.
    static pf::Ref<VXContextualActionItem> contextualActionItemWithTargetCommand(
        pf::Object* target, VXCommand command, pf::Ref<pf::Object> representedObject = nullptr);
    // One entry of a command that lists values (a table command, a
    // language): titled by the value it stands for.
    static pf::Ref<VXContextualActionItem> contextualActionItemWithTitleImageTargetCommandRepresentedObject(
        const QString& title, const QString& imageName, pf::Object* target, VXCommand command,
        pf::Ref<pf::Object> representedObject);
    static pf::Ref<VXContextualActionItem> seperatorItem();
    // A submenu: no action, the items below it.
    static pf::Ref<VXContextualActionItem> contextualActionItemWithTitleSubitemsAutoenablesItems(
        const QString& title, pf::Ref<pf::Array> subitems, bool autoenablesItems);
    // The submenu of a command that lists values, its entries below it;
    // titled, like an item that gives a command, by the command's row.
    static pf::Ref<VXContextualActionItem> contextualActionItemWithCommandSubitemsAutoenablesItems(
        VXCommand command, pf::Ref<pf::Array> subitems, bool autoenablesItems);

    // Works out the enabled state from the target, unless it was set
    // explicitly: an item whose target performs its action is enabled when
    // the target's rule (if any) says so; any other item is disabled.
    void validate();
    void invalidate() { valid_ = false; }
    bool isValid() const { return valid_; }
    // Sends the command or action to the target with the item, then posts
    // VXContextualActionItemDidPerformAction; a disabled item does nothing.
    void performAction();
    // Equal only to an item of the same class with the same fields (the
    // explicit-enabling flag, auto-enabling and indentation left out).
    bool isEqualToContextActionItem(const VXContextualActionItem* other) const;
    bool isEqual(const pf::Object* other) const override;

    bool isSeparatorItem() const { return separator_; }
    const QString& title() const { return title_; }
    VXInterfaceImage* image() const { return image_.get(); }
    const QString& imageName() const { return imageName_; }
    pf::Object* target() const { return target_; }
    // The action's name; empty for an item that gives a command.
    const QString& action() const { return action_; }
    const std::optional<VXCommand>& command() const { return command_; }
    pf::Object* representedObject() const { return representedObject_.get(); }
    void setRepresentedObject(pf::Ref<pf::Object> object) { representedObject_ = std::move(object); }
    const QString& keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(const QString& key) { keyEquivalent_ = key; }
    uint64_t keyEquivalentModifierMask() const { return keyEquivalentModifierMask_; }
    void setKeyEquivalentModifierMask(uint64_t mask) { keyEquivalentModifierMask_ = mask; }
    bool isEnabled() const { return enabled_; }
    // An explicit setting wins over validation.
    void setEnabled(bool enabled)
    {
        enabled_ = enabled;
        enabledSetExplicitly_ = true;
    }
    bool enabledSetExplicitly() const { return enabledSetExplicitly_; }
    int64_t tag() const { return tag_; }
    void setTag(int64_t tag) { tag_ = tag; }
    pf::Array* subitems() const { return subitems_.get(); }
    void setSubitems(pf::Ref<pf::Array> subitems) { subitems_ = std::move(subitems); }
    bool autoenablesItems() const { return autoenablesItems_; }
    void setAutoenablesItems(bool autoenables) { autoenablesItems_ = autoenables; }
    int64_t indentationLevel() const { return indentationLevel_; }
    void setIndentationLevel(int64_t level) { indentationLevel_ = level; }
    // 1 is on, 0 off.
    int32_t state() const { return state_; }
    void setState(int32_t state) { state_ = state; }

    const char* className() const override { return "VXContextualActionItem"; }
    QString description() const override;

private:
    // What every item that acts is made of: its title, target and what it
    // asks of the target, a command or an action's name.
    static pf::Ref<VXContextualActionItem> itemWith(const QString& title, pf::Object* target,
                                                    std::optional<VXCommand> command, const QString& action);
    void setImageNamed(const QString& imageName);

    QString title_;
    QString imageName_;
    pf::Ref<VXInterfaceImage> image_;
    pf::Object* target_ = nullptr;   // not owned
    QString action_;
    std::optional<VXCommand> command_;
    pf::Ref<pf::Object> representedObject_;
    QString keyEquivalent_;
    uint64_t keyEquivalentModifierMask_ = 0;
    int64_t indentationLevel_ = 0;
    int32_t state_ = 0;
    pf::Ref<pf::Array> subitems_;
    int64_t tag_ = 0;
    bool enabled_ = true;
    bool enabledSetExplicitly_ = false;
    bool valid_ = false;
    bool autoenablesItems_ = false;
    bool separator_ = false;
};
