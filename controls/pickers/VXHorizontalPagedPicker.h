#pragma once
// Equally sized items shown as a grid one page at a time: pages slide
// sideways, page dots below and two scroll buttons at the sides move
// between them. The delegate supplies and draws the items; the picker lays them
// out, pages, hit-tests and selects.

#include "foundation/records/VXInsetRecords.h"
#include "pf/ui/Timer.h"
#include "pf/ui/View.h"

#include <QElapsedTimer>

#include <cstdint>
#include <memory>

class VXHorizontalPagedPicker;

class VXHorizontalPagedPickerDelegate {
public:
    virtual ~VXHorizontalPagedPickerDelegate() = default;
    virtual uint64_t itemCountForHorizontalPagedPicker(VXHorizontalPagedPicker& picker) = 0;
    virtual pf::Size itemSizeForHorizontalPagedPicker(VXHorizontalPagedPicker& picker) = 0;
    // The frame is in the picker's coordinates.
    virtual void drawItemAtIndexInFrameDarkModeSelected(pf::GraphicsContext& context, uint64_t index,
                                                        const pf::Rect& frame, bool dark, bool selected) = 0;
    virtual void selectionChangedForHorizontalPagedPicker(VXHorizontalPagedPicker&) {}
    virtual void doubleClickForHorizontalPagedPicker(VXHorizontalPagedPicker&) {}
    // The optional drawings answer whether they drew; the picker draws its
    // own scroll buttons when the delegate does not.
    virtual bool drawPickerPageBackgroundInRect(pf::GraphicsContext&, const pf::Rect&) { return false; }
    virtual bool drawPickerContentBackgroundInRectDarkMode(pf::GraphicsContext&, const pf::Rect&, bool) { return false; }
    virtual bool drawPickerBackgroundInRect(pf::GraphicsContext&, const pf::Rect&) { return false; }
    virtual bool drawPickerScrollButtonInRectDarkModeLeftEnabledHilight(pf::GraphicsContext&, const pf::Rect&, bool,
                                                                        bool, bool, bool)
    {
        return false;
    }
};

// How the page dots fit a width: all whole points.
struct VXPageDotMetrics {
    uint64_t dotSize = 0;
    uint64_t spacing = 0;
    uint64_t step = 0;
    uint64_t totalWidth = 0;
    uint64_t visibleDots = 0;
};

class VXHorizontalPagedPicker : public pf::ui::View {
public:
    static constexpr uint64_t NotFound = UINT64_MAX;

    explicit VXHorizontalPagedPicker(const pf::Rect& frame);
    ~VXHorizontalPagedPicker() override;

    VXHorizontalPagedPickerDelegate* delegate() const { return delegate_; }
    void setDelegate(VXHorizontalPagedPickerDelegate* delegate) { delegate_ = delegate; }
    bool rightToLeft() const { return rightToLeft_; }
    void setRightToLeft(bool rtl) { rightToLeft_ = rtl; }
    uint64_t selectedItemIndex() const { return selectedItemIndex_; }
    // Selects the item and shows its page at once; NotFound selects none
    // and keeps the page.
    void setSelectedItemIndex(uint64_t index);
    double contentCornerRadius() const { return contentCornerRadius_; }
    void setContentCornerRadius(double radius);
    VXInset contentInset() const { return contentInset_; }
    void setContentInset(VXInset inset);
    pf::Size scrollButtonSize() const { return scrollButtonSize_; }
    void setScrollButtonSize(pf::Size size) { scrollButtonSize_ = size; }
    pf::Rect contentFrame() const;

    // Asks the delegate again and lays out (after a change of items, insets
    // or size).
    void reload();
    void refresh() { setNeedsDisplay(); }

    uint64_t itemCount() const { return itemCount_; }
    pf::Size itemSize() const { return itemSize_; }
    uint64_t rowsPerPage() const { return rowsPerPage_; }
    uint64_t columnsPerPage() const { return columnsPerPage_; }
    uint64_t rowGap() const { return rowGap_; }
    uint64_t columnGap() const { return columnGap_; }
    uint64_t itemsPerPage() const { return itemsPerPage_; }
    uint64_t pageCount() const { return pageCount_; }
    uint64_t visiblePageIndex() const { return visiblePageIndex_; }
    bool isAnimating() const { return animation_ != nullptr; }

    pf::Size pageSize() const;
    pf::Rect pageRect() const;
    pf::Rect pageDotsAreaRect() const;
    pf::Rect scrollButtonRectForLeft(bool left) const;
    static VXPageDotMetrics dotMetricsForPageCountInWidth(uint64_t pages, uint64_t width);
    uint64_t hitTestPageDots(pf::Point point) const;
    uint64_t hitTestItem(pf::Point point) const;
    bool hitTestScrollButtonLeft(pf::Point point, bool* left) const;
    // Shows the page, sliding it in when animated from the side that
    // increment (moving forward) says; ignored while a slide runs.
    void setVisiblePageIndexAnimateIncrement(uint64_t page, bool animate, bool increment);
    // What the left or right scroll button does: back or forward by one
    // page, wrapping, in the picker's direction.
    void movePickerWithMoveLeft(bool left);

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;

private:
    struct Animation;
    void setClickHilightLeft(bool hilight, bool left);
    pf::Rect dotsRect(const VXPageDotMetrics& metrics) const;
    pf::Rect itemFrame(uint64_t indexOnPage, const pf::Rect& page) const;
    void drawPage(pf::GraphicsContext& context, uint64_t page, const pf::Rect& pageFrame, bool dark);
    void drawPageDots(pf::GraphicsContext& context, bool dark) const;
    void drawScrollButton(pf::GraphicsContext& context, bool left, bool dark);
    void stepAnimation();

    VXHorizontalPagedPickerDelegate* delegate_ = nullptr;
    uint64_t itemCount_ = 0;
    pf::Size itemSize_{0, 0};
    uint64_t rowsPerPage_ = 1;
    uint64_t columnsPerPage_ = 1;
    uint64_t rowGap_ = 0;
    uint64_t columnGap_ = 0;
    uint64_t itemsPerPage_ = 1;
    uint64_t pageCount_ = 0;
    uint64_t selectedItemIndex_ = 0;
    uint64_t visiblePageIndex_ = 0;
    bool rightToLeft_ = false;
    double contentCornerRadius_ = 0;
    VXInset contentInset_;
    pf::Size scrollButtonSize_{20, 20};
    bool clickHilight_ = false;
    bool clickHilightLeft_ = false;
    std::unique_ptr<Animation> animation_;
    std::unique_ptr<pf::ui::Timer> spentTimer_;
};
