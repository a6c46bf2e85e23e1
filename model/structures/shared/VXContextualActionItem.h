#pragma once
// One entry of a context menu, described without a window system: its
// title, picture, the action it sends to its target, the object it stands
// for, its key equivalent and its state. The interface turns these into
// menu items; the model makes them (the note streams to insert, the
// autotitle streams to choose).

#include "foundation/ui/VXInterfaceAdditions.h"

#include "pf/Object.h"

#include <QString>

#include <cstdint>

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
    static pf::Ref<VXContextualActionItem> seperatorItem();

    bool isSeparatorItem() const { return separator_; }
    const QString& title() const { return title_; }
    VXInterfaceImage* image() const { return image_.get(); }
    const QString& imageName() const { return imageName_; }
    pf::Object* target() const { return target_; }
    const QString& action() const { return action_; }
    pf::Object* representedObject() const { return representedObject_.get(); }
    void setRepresentedObject(pf::Ref<pf::Object> object) { representedObject_ = std::move(object); }
    const QString& keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(const QString& key) { keyEquivalent_ = key; }
    uint64_t keyEquivalentModifierMask() const { return keyEquivalentModifierMask_; }
    void setKeyEquivalentModifierMask(uint64_t mask) { keyEquivalentModifierMask_ = mask; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    int64_t indentationLevel() const { return indentationLevel_; }
    void setIndentationLevel(int64_t level) { indentationLevel_ = level; }
    // 1 is on, 0 off.
    int32_t state() const { return state_; }
    void setState(int32_t state) { state_ = state; }

    const char* className() const override { return "VXContextualActionItem"; }
    QString description() const override;

private:
    QString title_;
    QString imageName_;
    pf::Ref<VXInterfaceImage> image_;
    pf::Object* target_ = nullptr;   // not owned
    QString action_;
    pf::Ref<pf::Object> representedObject_;
    QString keyEquivalent_;
    uint64_t keyEquivalentModifierMask_ = 0;
    int64_t indentationLevel_ = 0;
    int32_t state_ = 0;
    bool enabled_ = true;
    bool separator_ = false;
};
