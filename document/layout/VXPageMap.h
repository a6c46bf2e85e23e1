#pragma once
// The page ranges of the main text, keyed by text offset, with the paper
// size and binding they are planned on. A flow hands it the damage of the
// text first, so that ranges behind a change move with it.

#include "VXTextRecords.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

class VXParagraphDirection;

class VXPageMap : public pf::Object {
public:
    virtual void setPaperSizeBindingDirection(pf::Size paperSize, VXParagraphDirection* bindingDirection) = 0;
    virtual void applyDemage(VXTextModelDemage demage) = 0;
    // Whether a page range holds a floating element placed on a page the
    // range no longer has.
    virtual bool hasOutOfRangeFloaters() const = 0;

    const char* className() const override { return "VXPageMap"; }
};
