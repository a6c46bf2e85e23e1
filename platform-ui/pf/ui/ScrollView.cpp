/*
 * Scrolls a document view by moving its frame inside a clip view, with the offset kept from the
 * document's top left whatever sense the document has. Wheel, bars, paging and scrollPoint all end
 * in setOffset, which holds the offset in range, moves the document and brings the bars in line.
 * tile decides which bars show and how large the clip is, and runs again when the frame or the
 * document changes. While either method sets the bars, tiling_ keeps their signals from scrolling.
 */
#include "pf/ui/ScrollView.h"

#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace pf::ui {

namespace {

// The clip area: flipped, so that the document's top left is at its origin.
class ClipView : public View {
public:
    bool isFlipped() const override { return true; }
};

int barExtent(QWidget* widget) { return widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget); }

} // namespace

ScrollView::ScrollView(const Rect& frame) : View(frame)
{
    clip_ = addSubview(std::make_unique<ClipView>());
    vertical_ = new QScrollBar(Qt::Vertical, nativeWidget());
    horizontal_ = new QScrollBar(Qt::Horizontal, nativeWidget());
    QObject::connect(vertical_, &QScrollBar::valueChanged, [this](int value) {
        if (!tiling_)
            setOffset(offsetX_, value);
    });
    QObject::connect(horizontal_, &QScrollBar::valueChanged, [this](int value) {
        if (!tiling_)
            setOffset(value, offsetY_);
    });
    tile();
}

ScrollView::~ScrollView() = default;

View* ScrollView::setDocumentView(std::unique_ptr<View> view)
{
    if (document_)
        document_->removeFromSuperview();
    // The view is handed over to the clip and document_ only points to it; a null view leaves the
    // scroll view empty and returns null.
    document_ = view ? clip_->addSubview(std::move(view)) : nullptr;
    offsetX_ = offsetY_ = 0;
    tile();
    return document_;
}

void ScrollView::documentSizeDidChange() { tile(); }

Size ScrollView::documentSize() const { return document_ ? document_->frame().size : Size{0, 0}; }

Size ScrollView::contentSize() const { return clip_->frame().size; }

Size ScrollView::contentSizeForFrameSize(Size frameSize, bool verticalBar, bool horizontalBar) const
{
    const double extent = barExtent(nativeWidget());
    return {std::max(0.0, frameSize.width - (verticalBar ? extent : 0)),
            std::max(0.0, frameSize.height - (horizontalBar ? extent : 0))};
}

Rect ScrollView::documentVisibleRect() const
{
    const Size clip = contentSize();
    if (!document_ || document_->isFlipped())
        return makeRect(offsetX_, offsetY_, clip.width, clip.height);
    // An unflipped document's y runs from its bottom: height 1000, offset 100 and clip height 300
    // give 600, which scrollPoint turns back into 100.
    return makeRect(offsetX_, documentSize().height - offsetY_ - clip.height, clip.width, clip.height);
}

void ScrollView::scrollPoint(Point point)
{
    if (!document_)
        return;
    const double top = document_->isFlipped() ? point.y : documentSize().height - point.y - contentSize().height;
    setOffset(point.x, top);
}

void ScrollView::scrollRectToVisible(const Rect& rect)
{
    const Rect visible = documentVisibleRect();
    // Gives the new visible start along one axis: with 100 to 300 visible, a span from 280 to 330
    // gives 130, and one already inside leaves the start at 100.
    auto axis = [](double start, double length, double visibleStart, double visibleLength) {
        if (length >= visibleLength || start < visibleStart)
            return start;
        if (start + length > visibleStart + visibleLength)
            return start + length - visibleLength;
        return visibleStart;
    };
    scrollPoint({axis(rect.origin.x, rect.size.width, visible.origin.x, visible.size.width),
                 axis(rect.origin.y, rect.size.height, visible.origin.y, visible.size.height)});
}

// A clip 300 high pages by 290; the floor of 1 keeps a clip less than 11 high moving.
void ScrollView::pageUp() { setOffset(offsetX_, offsetY_ - std::max(1.0, contentSize().height - 10)); }

void ScrollView::pageDown() { setOffset(offsetX_, offsetY_ + std::max(1.0, contentSize().height - 10)); }

void ScrollView::setBackgroundColor(double red, double green, double blue, double alpha)
{
    background_[0] = red;
    background_[1] = green;
    background_[2] = blue;
    background_[3] = alpha;
    setNeedsDisplay();
}

void ScrollView::frameDidChange() { tile(); }

void ScrollView::scrollWheel(const WheelEvent& event) { setOffset(offsetX_ - event.deltaX, offsetY_ - event.deltaY); }

void ScrollView::drawRect(GraphicsContext& context, const Rect&)
{
    context.setFillColor(background_[0], background_[1], background_[2], background_[3]);
    context.fillRect(bounds());
}

void ScrollView::setOffset(double x, double y)
{
    const Size document = documentSize();
    const Size clip = contentSize();
    // Whole points, so that what the document draws falls on whole pixels.
    x = std::round(std::clamp(x, 0.0, std::max(0.0, document.width - clip.width)));
    // A document smaller than the clip gets an upper limit of 0, so it stays at the top left.
    y = std::round(std::clamp(y, 0.0, std::max(0.0, document.height - clip.height)));
    const bool moved = x != offsetX_ || y != offsetY_;
    offsetX_ = x;
    offsetY_ = y;
    // The clip is flipped, so an offset of 120 puts the document's top at -120, above the clip's
    // upper edge.
    if (document_)
        document_->setFrame(makeRect(-x, -y, document.width, document.height));
    tiling_ = true;
    vertical_->setValue(int(y));
    horizontal_->setValue(int(x));
    tiling_ = false;
    if (moved && boundsDidChange)
        boundsDidChange();
}

void ScrollView::tile()
{
    const Size size = frame().size;
    const Size document = documentSize();
    const double extent = barExtent(nativeWidget());
    // A bar is needed when the document does not fit, counting the room
    // the other bar takes.
    bool needsVertical = document.height > size.height;
    bool needsHorizontal = document.width > size.width - (needsVertical ? extent : 0);
    // Asked again because the horizontal bar takes height: in a 100 by 100 frame with bars of 15,
    // a document 110 wide and 90 high fits by height at first, but not in the 85 left.
    needsVertical = document.height > size.height - (needsHorizontal ? extent : 0);
    const double clipWidth = std::max(0.0, size.width - (needsVertical ? extent : 0));
    const double clipHeight = std::max(0.0, size.height - (needsHorizontal ? extent : 0));
    const Size oldClip = clip_->frame().size;
    // The clip's frame in this view's sense: at the top left.
    clip_->setFrame(isFlipped() ? makeRect(0, 0, clipWidth, clipHeight)
                                : makeRect(0, size.height - clipHeight, clipWidth, clipHeight));
    tiling_ = true;
    vertical_->setVisible(needsVertical);
    horizontal_->setVisible(needsHorizontal);
    vertical_->setGeometry(int(clipWidth), 0, int(extent), int(clipHeight));
    horizontal_->setGeometry(0, int(clipHeight), int(clipWidth), int(extent));
    vertical_->setRange(0, int(std::max(0.0, document.height - clipHeight)));
    vertical_->setPageStep(int(clipHeight));
    vertical_->setSingleStep(30);
    horizontal_->setRange(0, int(std::max(0.0, document.width - clipWidth)));
    horizontal_->setPageStep(int(clipWidth));
    horizontal_->setSingleStep(30);
    tiling_ = false;
    const double oldX = offsetX_, oldY = offsetY_;
    setOffset(offsetX_, offsetY_);
    const bool resized = oldClip.width != clipWidth || oldClip.height != clipHeight;
    // setOffset has already sent boundsDidChange if the offset moved, so this covers a change of
    // size alone. With a document 1000 high at offset 700, a clip growing from 300 to 400 pulls
    // the offset back to 600, and that move is the one notice sent.
    if (resized && oldX == offsetX_ && oldY == offsetY_ && boundsDidChange)
        boundsDidChange();
}

} // namespace pf::ui
