/*
 * Carries paragraph attributes between the current editor and two toolbar buttons. adjust is the
 * reading direction: it fetches the attributes and pushes values and enabled state into the
 * buttons. The button actions are the writing direction: they take the value from the button and
 * hand it to the editor. The editor is asked from the owner on each call and not kept, so a change
 * of edited text needs only another adjust.
 */
#include "window/controls/VXParagraphToolbarController.h"

#include "text-editing/attributes/VXEditUIProvider.h"
#include "attributes/enums/VXEnum.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "controls/buttons/VXDirectionButton.h"
#include "controls/buttons/VXParagraphAlignmentButton.h"

#include "pf/Dictionary.h"

namespace {

// A null object or one of another class gives 0, so callers can pass a missing attribute straight
// in.
int32_t paragraphToolbarEnumValue(const pf::Object* object)
{
    auto* value = dynamic_cast<const VXEnum*>(object);
    return value ? value->value() : 0;
}

} // namespace

VXParagraphToolbarController::VXParagraphToolbarController(VXDirectionButton* directionButton,
                                                           VXParagraphAlignmentButton* alignmentButton,
                                                           VXParagraphUIOwner* owner)
    : directionButton_(directionButton), alignmentButton_(alignmentButton), owner_(owner)
{
    // The actions capture this, so the buttons must not fire them once the controller is gone. The
    // constructor does not call adjust, so the buttons show the paragraph only after the first
    // call from outside.
    if (directionButton_)
        directionButton_->setAction([this](VXBlockBasedButton&) { directionButtonAction(); });
    if (alignmentButton_)
        alignmentButton_->setAction([this](VXParagraphAlignmentButton&) { alignmentButtonAction(); });
}

void VXParagraphToolbarController::adjust()
{
    VXParagraphAttributesUIClient* client = owner_ ? owner_->getParagraphAttributesEditor() : nullptr;
    pf::Ref<pf::Dictionary> attributes = client ? client->paragraphAttributes() : nullptr;
    const bool enabled = attributes && enabled_;
    // The button shows the direction the paragraph keeps, not the one its
    // style would give it.
    auto* direction = attributes ? pf::as<VXParagraphDirection>(attributes->objectForKey(xml_direction)) : nullptr;
    if (directionButton_) {
        directionButton_->setEnabled(enabled);
        directionButton_->setDirection(direction ? direction : VXParagraphDirection::leftToRight());
    }
    // Alignment, unlike direction, goes through resolveParagraphAttribute and not a plain lookup
    // in the dictionary. With no paragraph both values passed are 0.
    if (alignmentButton_) {
        alignmentButton_->setEnabled(enabled);
        alignmentButton_->setParagraphDirection(paragraphToolbarEnumValue(direction));
        alignmentButton_->setParagraphAlignment(
            paragraphToolbarEnumValue(attributes ? resolveParagraphAttribute(attributes.get(), xml_alignment) : nullptr));
    }
}

void VXParagraphToolbarController::setEnabled(bool enabled)
{
    // Setting the same state again does not refresh the buttons; call adjust for that.
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    adjust();
}

void VXParagraphToolbarController::directionButtonAction()
{
    VXParagraphAttributesUIClient* client = owner_ ? owner_->getParagraphAttributesEditor() : nullptr;
    // A button without a direction writes nothing, which leaves the paragraph's attribute as it
    // is.
    if (client && directionButton_ && directionButton_->direction())
        client->setCurrentParagraphAttribute(xml_direction, pf::Ref<pf::Object>(directionButton_->direction()));
}

void VXParagraphToolbarController::alignmentButtonAction()
{
    VXParagraphAttributesUIClient* client = owner_ ? owner_->getParagraphAttributesEditor() : nullptr;
    if (client && alignmentButton_)
        client->setCurrentParagraphAttribute(
            xml_alignment,
            pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(alignmentButton_->paragraphAlignment())));
}
