#pragma once
// The common state of the popovers that edit one framed object of a
// document in place. The popover works on its own copy of the object and
// hands the whole copy to its opener after every change, through the apply
// block; the opener writes it back at once. There is no preview and no
// cancel.

#include "structures/objects/VXGraphicObject.h"
#include "text/locations/VXDocumentTextRange.h"
#include "controls/popovers/VXPopover.h"

#include "pf/Object.h"

#include <functional>

class VXGraphicObjectEditPopover : public VXPopoverController {
public:
    using ApplyBlock = std::function<void(VXGraphicObjectEditPopover&)>;

    // Stores a copy, so the opener's object never changes here.
    VXGraphicObject* graphicObject() const { return graphicObject_.get(); }
    void setGraphicObject(const VXGraphicObject* object)
    {
        graphicObject_ = object ? object->copyGraphicObject() : pf::Ref<VXGraphicObject>();
    }
    // Where the object sits; kept for the opener, which places the popover by it.
    VXDocumentTextRange* location() const { return location_.get(); }
    void setLocation(VXDocumentTextRange* location) { location_ = pf::Ref<VXDocumentTextRange>(location); }
    // The object is, or is to become, a floating element.
    bool floating() const { return floating_; }
    void setFloating(bool floating) { floating_ = floating; }
    // False where the placement may not change (headers and footers).
    bool isAllowedToFloat() const { return isAllowedToFloat_; }
    void setIsAllowedToFloat(bool allowed) { isAllowedToFloat_ = allowed; }
    const ApplyBlock& applyBlock() const { return applyBlock_; }
    void setApplyBlock(ApplyBlock block) { applyBlock_ = std::move(block); }

private:
    pf::Ref<VXGraphicObject> graphicObject_;
    pf::Ref<VXDocumentTextRange> location_;
    bool floating_ = false;
    bool isAllowedToFloat_ = false;
    ApplyBlock applyBlock_;
};
