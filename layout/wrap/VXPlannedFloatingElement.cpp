/*
 * Pairs a floating element of the model with its cross-reference information and builds its
 * rendering on request. The kind of object is settled at construction, and the image queries go
 * through that answer, so a text box yields empty strings. Rendering needs a registered maker and
 * takes two steps: first the object itself, then the frame that places it.
 */
#include "layout/wrap/VXPlannedFloatingElement.h"

#include "layout/wrap/VXPlannedWrappableInlineImage.h"
#include "layout/wrap/VXWrapRenderingMaker.h"

#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"

// A missing element leaves the image flag false, which also keeps inlineImageModel from following
// a null pointer; its static_cast relies on the dynamic_cast made here.
VXPlannedFloatingElement::VXPlannedFloatingElement(const pf::Ref<VXFloatingElement>& element,
                                                   const pf::Ref<pf::Object>& kimboaInfo)
    : elementModel_(element), kimboaInfo_(kimboaInfo),
      isInlineImage_(element && dynamic_cast<VXInlineImage*>(element->graphicObject()))
{
}

VXInlineImage* VXPlannedFloatingElement::inlineImageModel() const
{
    return isInlineImage_ ? static_cast<VXInlineImage*>(elementModel_->graphicObject()) : nullptr;
}

pf::Ref<pf::Object> VXPlannedFloatingElement::copyRendering() const
{
    VXWrapRenderingMaker* maker = VXWrapRenderingMaker::registeredMaker();
    if (!maker || !elementModel_)
        return nullptr;
    pf::Ref<pf::Object> rendering;
    if (VXInlineImage* image = inlineImageModel())
        rendering = maker->newInlineImageRenderingWithInlineImageKimboaInfo(image, nullptr);
    else if (auto* textBox = dynamic_cast<VXTextBox*>(elementModel_->graphicObject()))
        rendering = maker->newTextBoxRenderingWithTextBox(textBox);
    if (!rendering)
        return nullptr;
    return maker->newFloatingElementRenderingWithGraphicObjectRenderingIdentificationOrigin(
        rendering.get(), elementModel_->identification(), elementModel_->origin());
}

QString VXPlannedFloatingElement::xRefTargetID() const
{
    VXInlineImage* image = inlineImageModel();
    return image ? image->xRefTargetID() : QString();
}

QString VXPlannedFloatingElement::imageTitle() const
{
    VXInlineImage* image = inlineImageModel();
    return image ? image->imageTitle() : QString();
}

bool VXPlannedFloatingElement::setKimboaInfo(pf::Ref<pf::Object> kimboaInfo)
{
    // Compared with isEqual and not just by address, so an equal but separate object is not
    // stored.
    if (!VXKimboaInfoDiffers(kimboaInfo_.get(), kimboaInfo.get()))
        return false;
    kimboaInfo_ = kimboaInfo;
    return true;
}
