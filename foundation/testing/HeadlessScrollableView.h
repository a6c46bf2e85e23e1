#pragma once
// A view inside a scroll view, without a window system: a document of a
// given size, a visible area that moves within it, and the view's place in
// the document. The visible area is kept inside the document, as a clip view
// keeps it.

#include "foundation/ui/VXInterfaceAdditions.h"

#include <algorithm>

class VXHeadlessScrollableView : public VXScrollableView {
public:
    VXHeadlessScrollableView(pf::Size documentSize, pf::Rect visible, pf::Point viewOriginInDocument = {})
        : documentSize_(documentSize), visible_(visible), viewOrigin_(viewOriginInDocument)
    {
    }

    std::optional<pf::Rect> documentVisibleRect() const override { return visible_; }
    pf::Rect convertRectToDocumentView(pf::Rect r) const override
    {
        return pf::offsetRect(r, viewOrigin_.x, viewOrigin_.y);
    }
    pf::Rect constrainBoundsRect(pf::Rect proposed) const override
    {
        proposed.origin.x = std::max(0.0, std::min(proposed.origin.x, documentSize_.width - proposed.size.width));
        proposed.origin.y = std::max(0.0, std::min(proposed.origin.y, documentSize_.height - proposed.size.height));
        return proposed;
    }
    void scrollClipViewToPoint(pf::Point origin) override
    {
        visible_.origin = origin;
        ++scrolls_;
    }
    void reflectScrolledClipView() override {}
    // The least movement that brings the rect into view.
    void scrollRectToVisible(pf::Rect r) override
    {
        pf::Rect t = convertRectToDocumentView(r);
        pf::Point o = visible_.origin;
        if (pf::maxX(t) > pf::maxX(visible_))
            o.x = pf::maxX(t) - visible_.size.width;
        if (t.origin.x < o.x)
            o.x = t.origin.x;
        if (pf::maxY(t) > pf::maxY(visible_))
            o.y = pf::maxY(t) - visible_.size.height;
        if (t.origin.y < o.y)
            o.y = t.origin.y;
        scrollClipViewToPoint(constrainBoundsRect(pf::Rect{o, visible_.size}).origin);
    }

    pf::Rect visible() const { return visible_; }
    int scrolls() const { return scrolls_; }

private:
    pf::Size documentSize_;
    pf::Rect visible_;
    pf::Point viewOrigin_;
    int scrolls_ = 0;
};
