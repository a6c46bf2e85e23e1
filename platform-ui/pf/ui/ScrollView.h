#pragma once
// A view that shows part of a larger document view and scrolls it: the
// visible part is clipped to the scroll view's content area, scroll bars
// appear along the right and bottom edges when the document is larger than
// that area, and the wheel scrolls. Positions are given in the document
// view's own coordinates, in its sense (flipped or not).

#include "pf/ui/View.h"

#include <functional>
#include <memory>

class QScrollBar;

namespace pf::ui {

class ScrollView : public View {
public:
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;

    View* setDocumentView(std::unique_ptr<View> view);
    View* documentView() const { return document_; }
    // Call after the document view's frame changed size.
    void documentSizeDidChange();

    // The part of the document view shown, in its coordinates.
    Rect documentVisibleRect() const;
    // The size of the area the document shows in (without the scroll bars).
    Size contentSize() const;
    // The area a frame of the size leaves for the document beside the bars
    // given.
    Size contentSizeForFrameSize(Size frameSize, bool verticalBar, bool horizontalBar) const;
    // Scrolls so that the point (document coordinates) is the visible part's
    // origin in the document's sense (its top left when flipped), as far as
    // the document reaches.
    void scrollPoint(Point point);
    // Scrolls the least that shows the rectangle (its origin first when it
    // is larger than the visible part).
    void scrollRectToVisible(const Rect& rect);
    // One screen up or down, less a little so that a line stays in sight.
    void pageUp();
    void pageDown();

    void setBackgroundColor(double red, double green, double blue, double alpha);
    // Sent after the visible part moved or changed size.
    std::function<void()> boundsDidChange;

    void frameDidChange() override;
    void scrollWheel(const WheelEvent& event) override;
    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;

private:
    void tile();
    void setOffset(double x, double y);
    Size documentSize() const;

    View* clip_ = nullptr;
    View* document_ = nullptr;
    QScrollBar* vertical_ = nullptr;
    QScrollBar* horizontal_ = nullptr;
    // From the document's top left to the visible part's top left.
    double offsetX_ = 0;
    double offsetY_ = 0;
    double background_[4] = {1, 1, 1, 1};
    bool tiling_ = false;
};

} // namespace pf::ui
