#pragma once
// A page's header or footer as layout sets it: the box it stands in (the
// content width and the height its lines need, or the height the page gives
// it), its lines from the top, the renderings of the objects wrapped in it,
// and whether it is the footer. Rendering draws it into the page's top or
// bottom margin area.

#include "pf/Array.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>

class VXHooterColumn : public pf::Object {
public:
    static pf::Ref<VXHooterColumn> initWithBoxStrikesWrappableInlinesFlags(pf::Rect box, pf::Ref<pf::Array> strikes,
                                                                          pf::Ref<pf::Array> wrappableInlines,
                                                                          uint32_t flags)
    {
        return pf::make<VXHooterColumn>(box, std::move(strikes), std::move(wrappableInlines), flags);
    }

    pf::Rect box() const { return box_; }
    // The page gives the box its own height; the lines keep theirs.
    void setBoxHeight(double height) { box_.size.height = height; }
    double laidOutHeight() const { return laidOutHeight_; }
    // The lines, top to bottom (never none).
    pf::Array* strikes() const { return strikes_.get(); }
    pf::Array* wrappableInlines() const { return wrappableInlines_.get(); }
    uint32_t flags() const { return flags_; }
    bool isFooter() const { return isFooter_; }
    void setIsFooter(bool isFooter) { isFooter_ = isFooter; }

    const char* className() const override { return "VXHooterColumn"; }

    // Use initWithBoxStrikesWrappableInlinesFlags; public only for pf::make.
    VXHooterColumn(pf::Rect box, pf::Ref<pf::Array> strikes, pf::Ref<pf::Array> wrappableInlines, uint32_t flags)
        : box_(box), laidOutHeight_(box.size.height), strikes_(strikes ? std::move(strikes) : pf::Array::create()),
          wrappableInlines_(std::move(wrappableInlines)), flags_(flags)
    {
    }

private:
    pf::Rect box_;
    double laidOutHeight_;
    pf::Ref<pf::Array> strikes_;
    pf::Ref<pf::Array> wrappableInlines_;
    uint32_t flags_;
    bool isFooter_ = false;
};
