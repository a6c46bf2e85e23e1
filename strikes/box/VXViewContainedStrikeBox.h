#pragma once
// A box of text shown by an interface view (a field, a preview) rather than
// on a page: a strike box that knows the view it lives in, so that its
// owner can reach the view from the box it hit.

#include "strikes/box/VXStrikeBox.h"

class VXViewContainedStrikeBox : public VXStrikeBox {
public:
    // The view is not owned.
    static pf::Ref<VXViewContainedStrikeBox> initWithBoxViewStrikesFlags(const pf::Rect& box, pf::Object* view,
                                                                         pf::Ref<VXStrike> strikes, uint8_t flags)
    {
        return pf::make<VXViewContainedStrikeBox>(box, view, std::move(strikes), flags);
    }
    VXViewContainedStrikeBox(const pf::Rect& box, pf::Object* view, pf::Ref<VXStrike> strikes, uint8_t flags)
        : VXStrikeBox(box, std::move(strikes), flags), view_(view)
    {
    }

    pf::Object* view() const { return view_; }
    void setView(pf::Object* view) { view_ = view; }

    const char* className() const override { return "VXViewContainedStrikeBox"; }

private:
    pf::Object* view_;
};
