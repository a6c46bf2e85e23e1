#pragma once
// The stretch of text beside which a revision bar stands in the margin:
// strong for insertions and deletions, weak for attribute changes.

#include "text/locations/VXTextLocation.h"

#include "pf/Object.h"

class VXRevisionMarkRange : public pf::Object {
public:
    VXRevisionMarkRange(VXTextLocationRange range, bool strong) : range_(range), strong_(strong) {}
    static pf::Ref<VXRevisionMarkRange> revisionMarkRangeWithTextLocationRangeStrong(VXTextLocationRange range, bool strong)
    {
        return pf::make<VXRevisionMarkRange>(range, strong);
    }
    VXTextLocationRange textLocationRange() const { return range_; }
    bool strong() const { return strong_; }
    const char* className() const override { return "VXRevisionMarkRange"; }

private:
    VXTextLocationRange range_;
    bool strong_;
};

// The coloured underlay of one comment: its range in the text and the colour
// value (0 to 5) of its author.
class VXAnnotationMarkupRange : public pf::Object {
public:
    VXAnnotationMarkupRange() = default;
    pf::Range range() const { return range_; }
    void setRange(pf::Range range) { range_ = range; }
    int32_t authorColorValue() const { return authorColorValue_; }
    void setAuthorColorValue(int32_t value) { authorColorValue_ = value; }
    const char* className() const override { return "VXAnnotationMarkupRange"; }

private:
    pf::Range range_{0, 0};
    int32_t authorColorValue_ = 0;
};
