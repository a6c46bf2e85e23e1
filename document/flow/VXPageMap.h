#pragma once
// The page ranges of the main text, keyed by text offset, with the paper
// size and binding they are planned on. A flow hands it the damage of the
// text first, so that ranges behind a change move with it. Layout's map
// derives from this one; a document without layout keeps only the paper.

#include "attributes/enums/VXParagraphEnums.h"
#include "foundation/records/VXTextRecords.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

class VXOffsetMappedArray;
class VXPageRange;

class VXPageMap : public pf::Object {
public:
    // The registered layout's map, or this plain one.
    static pf::Ref<VXPageMap> create();

    virtual void setPaperSizeBindingDirection(pf::Size paperSize, VXParagraphDirection* bindingDirection)
    {
        paperSize_ = paperSize;
        bindingDirection_ = bindingDirection;
    }
    pf::Size paperSize() const { return paperSize_; }
    VXParagraphDirection* bindingDirection() const { return bindingDirection_.get(); }

    virtual void applyDemage(VXTextModelDemage demage) { (void)demage; }
    // Whether a page range holds a floating element placed on a page the
    // range no longer has.
    virtual bool hasOutOfRangeFloaters() const;

    // The page ranges (VXPageRange) keyed by their start offsets, in text
    // order; none in a map that plans no page.
    virtual VXOffsetMappedArray* pageRanges() const { return nullptr; }
    // The range that starts exactly at the offset, or none.
    VXPageRange* pageRangeForOffset(uint64_t offset) const;
    // The number string of the page whose text holds the offset, as the
    // running (or last) flow planned it; empty in a map that plans no page,
    // or when no page holds the offset.
    virtual QString pageNumberStringForOffset(uint64_t offset) const
    {
        (void)offset;
        return QString();
    }

    const char* className() const override { return "VXPageMap"; }

private:
    pf::Size paperSize_;
    pf::Ref<VXParagraphDirection> bindingDirection_;
};
