#pragma once
// A floating element as a page's plan holds it: the element of the model
// and, for an image, what a cross-reference to it shows once laid out.

#include "paragraph/chunks/VXWrapableInlineElement.h"

#include "structures/objects/VXFloatingElement.h"

#include "pf/Object.h"

#include <QString>

class VXInlineImage;

class VXPlannedFloatingElement : public pf::Object, public VXXRefTargetRendering {
public:
    static pf::Ref<VXPlannedFloatingElement> initWithFloatingElementKimboaInfo(const pf::Ref<VXFloatingElement>& element,
                                                                              const pf::Ref<pf::Object>& kimboaInfo)
    {
        return pf::make<VXPlannedFloatingElement>(element, kimboaInfo);
    }

    VXFloatingElement* elementModel() const { return elementModel_.get(); }
    bool isInlineImage() const { return isInlineImage_; }
    // The element's image, or none for a text box.
    VXInlineImage* inlineImageModel() const;
    // A new rendering placed at the element's origin; none for an object
    // that is neither image nor text box, or without a renderer.
    pf::Ref<pf::Object> copyRendering() const;

    int32_t xRefItemType() const override { return 7; }
    QString xRefTargetID() const override;
    QString imageTitle() const override;
    pf::Object* kimboaInfo() const override { return kimboaInfo_.get(); }
    // YES when it replaced a different value, NO when the two were equal.
    bool setKimboaInfo(pf::Ref<pf::Object> kimboaInfo) override;

    const char* className() const override { return "VXPlannedFloatingElement"; }

    VXPlannedFloatingElement(const pf::Ref<VXFloatingElement>& element, const pf::Ref<pf::Object>& kimboaInfo);

private:
    pf::Ref<VXFloatingElement> elementModel_;
    pf::Ref<pf::Object> kimboaInfo_;
    bool isInlineImage_;
};
