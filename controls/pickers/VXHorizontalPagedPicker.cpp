/*
 * Shows a delegate's items in a grid, one page at a time, with an arrow at each side and a strip
 * of page dots below. The delegate must be set before reload, which asks it for the item count and
 * size and works out the grid that hit testing and drawing share. Clicks go to the arrows, then
 * the dots, then the items; the first two turn the page through
 * setVisiblePageIndexAnimateIncrement, and a single click on an item selects it and tells the
 * delegate. During a slide visiblePageIndex_ still names the outgoing page. Coordinates grow
 * upwards, so the first row has the largest y.
 */
#include "controls/pickers/VXHorizontalPagedPicker.h"

#include "controls/buttons/VXButtonTracking.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXControlDrawing.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "pf/ui/Appearance.h"

#include <algorithm>
#include <cmath>

namespace {

// The interface colour role of the dots and arrows, and its flags.
constexpr int32_t PagingRole = 34;
constexpr uint32_t HilightFlag = 8;

constexpr double SlideSeconds = 0.25;
constexpr double FrameSeconds = 1.0 / 60;

// Division rounded up: 7 items at 3 a page make 3 pages. A zero divisor gives 0.
uint64_t ceilDiv(uint64_t a, uint64_t b) { return b == 0 ? 0 : (a + b - 1) / b; }

} // namespace

// A page sliding in over the one sliding out.
struct VXHorizontalPagedPicker::Animation {
    // Becomes visiblePageIndex_ once the slide is over.
    uint64_t incomingPage = 0;
    // +1: the outgoing page leaves to the left and the incoming one comes
    // from the right; -1 the other way.
    double direction = 1;
    // Runs from 0 to 1, as a share of SlideSeconds.
    double progress = 0;
    QElapsedTimer clock;
    std::unique_ptr<pf::ui::Timer> timer;
};

VXHorizontalPagedPicker::VXHorizontalPagedPicker(const pf::Rect& frame) : View(frame)
{
    // Leaves 40 on the leading and trailing sides, where the arrows are centred.
    contentInset_ = VXInsetMake(0, 0, 40, 40);
}

// Defined here because the unique_ptr to Animation needs the complete type to delete it.
VXHorizontalPagedPicker::~VXHorizontalPagedPicker() = default;

pf::Rect VXHorizontalPagedPicker::contentFrame() const { return VXNSRectInset(bounds(), contentInset_); }

void VXHorizontalPagedPicker::setContentInset(VXInset inset)
{
    // Only a redraw follows: item size, counts and gaps stay those of the last reload, so reload
    // must run again to fit the grid to the new inset.
    contentInset_ = inset;
    setNeedsDisplay();
}

void VXHorizontalPagedPicker::setContentCornerRadius(double radius)
{
    contentCornerRadius_ = radius;
    setNeedsDisplay();
}

// Derives the whole layout from the content size. With 200 by 100 of content and 3 items of 50 by
// 40, 4 columns and 2 rows would fit; 3 items need one row, and then 3 columns. That gives one
// page, with a column gap of (200 - 150) / 4 = 12 and a row gap of (100 - 40) / 2 = 30.
void VXHorizontalPagedPicker::reload()
{
    if (!delegate_)
        return;
    const pf::Size content = contentFrame().size;
    const double W = content.width, H = content.height;
    itemCount_ = delegate_->itemCountForHorizontalPagedPicker(*this);
    pf::Size item = delegate_->itemSizeForHorizontalPagedPicker(*this);
    // An item too large for the content is scaled down with its proportions kept, first to the
    // height, then to the width.
    if (item.height > H && item.height > 0)
        item = {item.width * H / item.height, H};
    if (item.width > W && item.width > 0)
        item = {W, item.height * W / item.width};
    itemSize_ = item;

    uint64_t columns = item.width > 0 ? uint64_t(std::max(1.0, std::floor(W / item.width))) : 1;
    uint64_t rows = item.height > 0 ? uint64_t(std::max(1.0, std::floor(H / item.height))) : 1;
    // A page that would hold more than all items shrinks to them.
    if (columns * rows > itemCount_ && itemCount_ > 0) {
        rows = std::min(rows, ceilDiv(itemCount_, columns));
        if (rows == 1 && itemCount_ < columns)
            columns = itemCount_;
        // Evens out a partly filled grid: 4 items in 3 columns and 2 rows become 2 by 2.
        columns = std::min(columns, ceilDiv(itemCount_, rows));
        if (columns == 1 && itemCount_ < rows)
            rows = itemCount_;
    }
    columnsPerPage_ = columns;
    rowsPerPage_ = rows;
    // Never 0, since page and item indexes are divided by it.
    itemsPerPage_ = std::max<uint64_t>(1, columns * rows);
    pageCount_ = ceilDiv(itemCount_, itemsPerPage_);
    // Fewer items than before may leave the selection or the page past the end; both are pulled
    // back to the last one, or to 0 when there is nothing.
    selectedItemIndex_ = std::min(selectedItemIndex_, itemCount_ ? itemCount_ - 1 : 0);
    visiblePageIndex_ = std::min(visiblePageIndex_, pageCount_ ? pageCount_ - 1 : 0);
    // Gaps are whole numbers and also run along the outer edges, hence one more gap than there are
    // rows. What the rounding leaves over is split evenly when pageRect centres the page.
    rowGap_ = uint64_t(std::max(0.0, std::floor((H - double(rows) * item.height) / double(rows + 1))));
    columnGap_ = uint64_t(std::max(0.0, std::floor((W - double(columns) * item.width) / double(columns + 1))));
    setNeedsDisplay();
}

// Moves to the item's page without a slide and does not call the delegate, unlike a click on an
// item.
void VXHorizontalPagedPicker::setSelectedItemIndex(uint64_t index)
{
    selectedItemIndex_ = index;
    // No selection (or one past the items) keeps the page shown.
    if (index < itemCount_)
        setVisiblePageIndexAnimateIncrement(index / itemsPerPage_, false, false);
    setNeedsDisplay();
}

pf::Size VXHorizontalPagedPicker::pageSize() const
{
    return {double(columnsPerPage_) * itemSize_.width + double(columnsPerPage_ + 1) * double(columnGap_),
            double(rowsPerPage_) * itemSize_.height + double(rowsPerPage_ + 1) * double(rowGap_)};
}

pf::Rect VXHorizontalPagedPicker::pageRect() const
{
    const pf::Rect content = contentFrame();
    const pf::Size size = pageSize();
    return pf::makeRect(pf::midX(content) - size.width / 2, pf::midY(content) - size.height / 2, size.width,
                        size.height);
}

pf::Rect VXHorizontalPagedPicker::pageDotsAreaRect() const
{
    const pf::Rect b = bounds();
    const pf::Rect strip = pf::makeRect(b.origin.x, b.origin.y, b.size.width, contentInset_.bottom);
    return VXNSRectInset(strip, VXInsetMake(0, 0, contentInset_.leading, contentInset_.trailing));
}

pf::Rect VXHorizontalPagedPicker::scrollButtonRectForLeft(bool left) const
{
    const pf::Rect b = bounds();
    // Left and right are physical sides here: the left arrow uses the leading inset in either
    // reading direction.
    const double cx = left ? b.origin.x + contentInset_.leading / 2 : pf::maxX(b) - contentInset_.trailing / 2;
    const double cy = pf::midY(b);
    return pf::makeRect(std::round(cx - scrollButtonSize_.width / 2), std::round(cy - scrollButtonSize_.height / 2),
                        scrollButtonSize_.width, scrollButtonSize_.height);
}

// Fits the dots into the width in three steps: narrow the spacing from 8 down to 2, shrink the
// dots from 10 down to 6, then show fewer dots than pages. 10 pages in 140 need only spacing 4,
// for a total of 136. 20 pages in 200 reach spacing 2 and dot size 9, still 218 wide, so 17 dots
// are shown, 185 wide.
VXPageDotMetrics VXHorizontalPagedPicker::dotMetricsForPageCountInWidth(uint64_t pages, uint64_t width)
{
    const int64_t n = int64_t(pages), A = int64_t(width);
    int64_t dot = 10, spacing = 8;
    if (n > 1 && 18 * n - 8 > A)
        spacing = std::max<int64_t>(2, int64_t(std::floor(double(A - 10 * n) / double(n - 1))));
    int64_t total = 10 * n + (n - 1) * spacing;
    if (n > 0 && total > A) {
        dot = std::max<int64_t>(6, int64_t(std::floor(double(A - (n - 1)) / double(n))));
        total = n * dot + (n - 1) * spacing;
    }
    const int64_t step = dot + spacing;
    int64_t visible = n;
    if (total > A) {
        visible = std::max<int64_t>(1, int64_t(std::floor(double(A - dot) / double(step))));
        total = visible * dot + (visible - 1) * spacing;
    }
    // With no pages the total comes out as -8, so it is raised to 0 before the unsigned
    // conversion.
    return {uint64_t(dot), uint64_t(spacing), uint64_t(step), uint64_t(std::max<int64_t>(0, total)),
            uint64_t(std::max<int64_t>(0, visible))};
}

pf::Rect VXHorizontalPagedPicker::dotsRect(const VXPageDotMetrics& m) const
{
    const pf::Rect area = pageDotsAreaRect();
    // Both terms are whole numbers, the half width through integer division, so the dots start on
    // a whole coordinate.
    const double left = std::floor(pf::midX(area)) - double(m.totalWidth / 2);
    const double y = pf::midY(area) - double(m.dotSize) / 2;
    return pf::makeRect(left, y, double(m.totalWidth), double(m.dotSize));
}

// Returns the page for a click on the dots, or NotFound. The target reaches half a spacing beyond
// the dots, so a point just before the first one gives a negative step and is clamped to dot 0.
uint64_t VXHorizontalPagedPicker::hitTestPageDots(pf::Point point) const
{
    if (pageCount_ < 2)
        return NotFound;
    const VXPageDotMetrics m = dotMetricsForPageCountInWidth(pageCount_, uint64_t(pageDotsAreaRect().size.width));
    const pf::Rect dots = dotsRect(m);
    const double grow = double(m.spacing) / 2;
    const pf::Rect grown = pf::makeRect(dots.origin.x - grow, dots.origin.y - grow, dots.size.width + 2 * grow,
                                        dots.size.height + 2 * grow);
    if (!pf::rectContainsPoint(grown, point) || m.visibleDots == 0)
        return NotFound;
    const double from = rightToLeft_ ? pf::maxX(dots) - point.x : point.x - dots.origin.x;
    const uint64_t d = uint64_t(std::clamp(std::floor(from / double(m.step)), 0.0, double(m.visibleDots - 1)));
    if (m.visibleDots >= pageCount_)
        return d;
    if (d == m.visibleDots - 1)
        return pageCount_ - 1;
    // When dots stand for several pages, the middle of the dot's share is taken. With 20 pages on
    // 17 dots, dot 5 gives 5 + 0.59, rounded to page 6, and drawPageDots marks dot 5 for page 6.
    // The last dot is handled above so that it reaches the last page.
    const double perDot = double(pageCount_) / double(m.visibleDots);
    return std::min(pageCount_ - 1, uint64_t(std::round(std::floor(double(d) * perDot) + perDot / 2)));
}

uint64_t VXHorizontalPagedPicker::hitTestItem(pf::Point point) const
{
    const pf::Rect page = pageRect();
    if (!pf::rectContainsPoint(page, point))
        return NotFound;
    // Each cell takes half the gap on either side, so a click between two items goes to the nearer
    // one. With items 50 wide and gaps of 12, x = 70 from the page's left gives (70 - 6) / 62,
    // column 1, whose item starts at 74. The outermost strips are clamped to the first and last
    // cells.
    const double halfColumnGap = double(columnGap_ / 2), halfRowGap = double(rowGap_ / 2);
    const double dx = rightToLeft_ ? pf::maxX(page) - halfColumnGap - point.x : point.x - (page.origin.x + halfColumnGap);
    const double dy = pf::maxY(page) - halfRowGap - point.y;
    const uint64_t column =
        std::min(uint64_t(std::max(0.0, dx) / (double(columnGap_) + itemSize_.width)), columnsPerPage_ - 1);
    const uint64_t row = std::min(uint64_t(std::max(0.0, dy) / (double(rowGap_) + itemSize_.height)), rowsPerPage_ - 1);
    const uint64_t item = column + row * columnsPerPage_ + visiblePageIndex_ * itemsPerPage_;
    // The last page may have empty cells, which count as no item.
    return item < itemCount_ ? item : NotFound;
}

// Writes the side only on a hit; the pointer may be null.
bool VXHorizontalPagedPicker::hitTestScrollButtonLeft(pf::Point point, bool* left) const
{
    for (bool l : {true, false}) {
        if (pf::rectContainsPoint(scrollButtonRectForLeft(l), point)) {
            if (left)
                *left = l;
            return true;
        }
    }
    return false;
}

void VXHorizontalPagedPicker::setVisiblePageIndexAnimateIncrement(uint64_t page, bool animate, bool increment)
{
    // A request made during a slide is dropped, not queued.
    if (animation_ || page == visiblePageIndex_)
        return;
    if (!animate) {
        visiblePageIndex_ = page;
        setNeedsDisplay();
        return;
    }
    // The timer of the previous slide can go now, as this does not run from its callback.
    spentTimer_.reset();
    animation_ = std::make_unique<Animation>();
    animation_->incomingPage = page;
    // Moving forward brings the new page from the right, or from the left in a right-to-left
    // layout.
    animation_->direction = increment != rightToLeft_ ? 1 : -1;
    animation_->clock.start();
    animation_->timer = pf::ui::Timer::scheduled(FrameSeconds, true, [this] { stepAnimation(); });
    setNeedsDisplay();
}

void VXHorizontalPagedPicker::stepAnimation()
{
    // Progress follows the clock rather than the number of ticks, so late ticks skip ahead instead
    // of lengthening the slide: 125 ms is always halfway.
    animation_->progress = std::min(1.0, double(animation_->clock.elapsed()) / 1000.0 / SlideSeconds);
    if (animation_->progress >= 1) {
        visiblePageIndex_ = animation_->incomingPage;
        // The timer runs this very work: it is stopped now and taken down
        // later, outside it.
        animation_->timer->invalidate();
        spentTimer_ = std::move(animation_->timer);
        animation_.reset();
    }
    setNeedsDisplay();
}

void VXHorizontalPagedPicker::movePickerWithMoveLeft(bool left)
{
    if (pageCount_ == 0)
        return;
    // The left arrow goes back in a left-to-right layout and forward in a right-to-left one. Pages
    // wrap round: with 3 pages, forward from page 2 leads to 0 and still slides as a forward move.
    const bool forward = left == rightToLeft_;
    const uint64_t page = forward ? (visiblePageIndex_ + 1) % pageCount_
                                  : (visiblePageIndex_ == 0 ? pageCount_ - 1 : visiblePageIndex_ - 1);
    setVisiblePageIndexAnimateIncrement(page, true, forward);
}

void VXHorizontalPagedPicker::setClickHilightLeft(bool hilight, bool left)
{
    if (clickHilight_ == hilight && clickHilightLeft_ == left)
        return;
    clickHilight_ = hilight;
    clickHilightLeft_ = left;
    setNeedsDisplay();
}

void VXHorizontalPagedPicker::mouseDown(const pf::ui::MouseEvent& event)
{
    const pf::Point p = event.location;
    bool left = false;
    if (pageCount_ >= 2 && hitTestScrollButtonLeft(p, &left)) {
        const pf::Rect button = scrollButtonRectForLeft(left);
        // The arrow is highlighted as the press tracking reports, and the page turns only if the
        // tracking ends with true.
        const bool inside = VXTrackPress(
            *this, [button](pf::Point q) { return pf::rectContainsPoint(button, q); },
            [this, left](bool pressed) { setClickHilightLeft(pressed, left); });
        if (inside)
            movePickerWithMoveLeft(left);
        return;
    }
    if (const uint64_t page = hitTestPageDots(p); page != NotFound) {
        setVisiblePageIndexAnimateIncrement(page, true, page > visiblePageIndex_);
        return;
    }
    const uint64_t item = hitTestItem(p);
    if (item == NotFound || !delegate_)
        return;
    // A double click leaves the selection alone, since its first click has already set it.
    if (event.clickCount >= 2) {
        delegate_->doubleClickForHorizontalPagedPicker(*this);
        return;
    }
    // Set before the delegate is told, so that it can read the new selection.
    selectedItemIndex_ = item;
    setNeedsDisplay();
    delegate_->selectionChangedForHorizontalPagedPicker(*this);
}

// Takes the position within the page, not the item index, and mirrors the columns for right to
// left. In a page 198 wide with items of 50 and gaps of 12, position 0 starts at 12, or at 136
// when mirrored.
pf::Rect VXHorizontalPagedPicker::itemFrame(uint64_t i, const pf::Rect& B) const
{
    const double cg = double(columnGap_), rg = double(rowGap_), w = itemSize_.width, h = itemSize_.height;
    const double column = double(i % columnsPerPage_), row = double(i / columnsPerPage_);
    const double x = rightToLeft_ ? B.origin.x + B.size.width - cg - (cg + w) * column - w
                                  : B.origin.x + cg + (cg + w) * column;
    const double y = B.origin.y + B.size.height - rg - (rg + h) * row - h;
    return pf::makeRect(x, y, w, h);
}

void VXHorizontalPagedPicker::drawPage(pf::GraphicsContext& context, uint64_t page, const pf::Rect& pageFrame,
                                       bool dark)
{
    // The delegate is not checked here; drawRect returns early without one.
    delegate_->drawPickerPageBackgroundInRect(context, pageFrame);
    for (uint64_t i = 0; i < itemsPerPage_; ++i) {
        const uint64_t item = page * itemsPerPage_ + i;
        if (item >= itemCount_)
            break;
        delegate_->drawItemAtIndexInFrameDarkModeSelected(context, item, itemFrame(i, pageFrame), dark,
                                                          item == selectedItemIndex_);
    }
}

void VXHorizontalPagedPicker::drawPageDots(pf::GraphicsContext& context, bool dark) const
{
    if (pageCount_ < 2)
        return;
    const VXPageDotMetrics m = dotMetricsForPageCountInWidth(pageCount_, uint64_t(pageDotsAreaRect().size.width));
    const pf::Rect dots = dotsRect(m);
    uint64_t marked = visiblePageIndex_;
    // With fewer dots than pages, the page is scaled down to the dot that stands for it.
    if (m.visibleDots < pageCount_)
        marked = uint64_t(std::floor(double(visiblePageIndex_) / (double(pageCount_) / double(m.visibleDots))));
    const VXFColor color = VXFColor_InterfaceColor(PagingRole, dark ? VXInterfaceColorDark : 0);
    VXFColorSetFillIn(&context, color);
    VXFColorSetStrokeIn(&context, color);
    context.setLineWidth(1);
    const double size = double(m.dotSize);
    for (uint64_t i = 0; i < m.visibleDots; ++i) {
        const double x = rightToLeft_ ? pf::maxX(dots) - double(i * m.step) - size : dots.origin.x + double(i * m.step);
        context.beginPath();
        if (i == marked) {
            context.addArc({x + size / 2, dots.origin.y + size / 2}, size / 2, 0, 2 * M_PI, false);
            context.fillPath();
        } else {
            // The radius is half a unit smaller than the filled dot's, so the outer edge of the 1
            // wide line matches it.
            context.addArc({x + size / 2, dots.origin.y + size / 2}, (size - 1) / 2, 0, 2 * M_PI, false);
            context.strokePath();
        }
    }
}

void VXHorizontalPagedPicker::drawScrollButton(pf::GraphicsContext& context, bool left, bool dark)
{
    const pf::Rect r = scrollButtonRectForLeft(left);
    const bool enabled = pageCount_ >= 2;
    const bool hilight = clickHilight_ && clickHilightLeft_ == left;
    // The delegate is asked first, even for a disabled arrow, and returns true if it drew the
    // button itself. Otherwise a disabled arrow is left out.
    if (delegate_->drawPickerScrollButtonInRectDarkModeLeftEnabledHilight(context, r, dark, left, enabled, hilight))
        return;
    if (!enabled)
        return;
    VXFColorSetStrokeIn(&context, VXFColor_InterfaceColor(PagingRole, (dark ? VXInterfaceColorDark : 0) | (hilight ? HilightFlag : 0)));
    context.setLineWidth(2);
    context.beginPath();
    // The triangle is inset by 1, half the line width, on each side.
    const double tipX = left ? r.origin.x + 1 : pf::maxX(r) - 1;
    const double baseX = left ? pf::maxX(r) - 1 : r.origin.x + 1;
    context.moveTo({baseX, pf::maxY(r) - 1});
    context.lineTo({tipX, pf::midY(r)});
    context.lineTo({baseX, r.origin.y + 1});
    context.closePath();
    context.strokePath();
}

void VXHorizontalPagedPicker::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    if (!delegate_)
        return;
    const bool dark = pf::ui::Appearance::isDark();
    context.saveGState();
    delegate_->drawPickerBackgroundInRect(context, bounds());
    drawScrollButton(context, true, dark);
    drawScrollButton(context, false, dark);
    drawPageDots(context, dark);
    context.restoreGState();

    const pf::Rect content = contentFrame();
    // The clip covers only the content, so pages sliding past its edge do not paint over the
    // arrows. It has to come after the arrows and dots are drawn, and the restore at the end
    // removes it.
    context.saveGState();
    context.beginPath();
    VXAddRoundedRectPath(&context, contentCornerRadius_, content);
    context.clipToPath();
    delegate_->drawPickerContentBackgroundInRectDarkMode(context, content, dark);
    const pf::Rect page = pageRect();
    if (!animation_) {
        drawPage(context, visiblePageIndex_, page, dark);
    } else {
        // The two pages stay one content width apart. With a width of 200, direction 1 and a
        // quarter of the slide done, the outgoing page is 50 to the left and the incoming one 150
        // to the right of its final place.
        const double shift = content.size.width * animation_->direction;
        const double t = animation_->progress;
        drawPage(context, visiblePageIndex_, pf::makeRect(page.origin.x - shift * t, page.origin.y, page.size.width,
                                                          page.size.height), dark);
        drawPage(context, animation_->incomingPage,
                 pf::makeRect(page.origin.x + shift * (1 - t), page.origin.y, page.size.width, page.size.height), dark);
    }
    context.restoreGState();
}
