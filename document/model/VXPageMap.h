#pragma once
// The page ranges of a document by text offset, with the paper size and the
// binding direction they are laid out for. Filled by each flow.

#include "VXParagraphEnums.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

class VXPageMap : public pf::Object {
public:
    static pf::Ref<VXPageMap> create() { return pf::make<VXPageMap>(); }

    void setPaperSizeBindingDirection(pf::Size paperSize, VXParagraphDirection* bindingDirection)
    {
        paperSize_ = paperSize;
        bindingDirection_ = bindingDirection;
    }
    pf::Size paperSize() const { return paperSize_; }
    VXParagraphDirection* bindingDirection() const { return bindingDirection_.get(); }

    const char* className() const override { return "VXPageMap"; }

private:
    pf::Size paperSize_;
    pf::Ref<VXParagraphDirection> bindingDirection_;
};
