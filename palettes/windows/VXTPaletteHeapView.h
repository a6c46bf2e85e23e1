#pragma once
// The view of one heap: the selected palette's surface below a title bar
// with the palette's title and, on the window's top heap, a close box; the
// tab strip along the trailing edge. A press in the title bar drags the
// window (the heaps from this one down when it is not the top one); the
// close box hides the window.
//
// A palette of several surfaces shows one title tab per surface; a click
// on another one shows that surface. The menu button opens the heap menu:
// palettes to take over from other heaps, palettes to put into windows of
// their own, and the tab display mode and size of all heaps.
//
// A heap view follows its heap from window to window: the windows find it
// by its heap (viewForHeap) and take it over, so a press under way in it
// survives its heap moving to another window.

#include "pf/ui/View.h"

#include <cstdint>
#include <memory>

class VXTPalette;
class VXTPaletteHeap;
class VXTPaletteTabStrip;

namespace pf::ui {
class Menu;
class TrackingLoop;
}

class VXTPaletteHeapView : public pf::ui::View {
public:
    explicit VXTPaletteHeapView(VXTPaletteHeap* heap);
    ~VXTPaletteHeapView() override;

    VXTPaletteHeap* heap() const { return heap_; }
    // The view that shows the heap, wherever it is; none before it is made
    // and after it went.
    static VXTPaletteHeapView* viewForHeap(const VXTPaletteHeap* heap);

    // Puts the strip, the surface and the frame's size after the heap.
    void sync();

    pf::Rect surfaceAndTabRect() const;
    pf::Rect fullTitleRect() const;
    pf::Rect closeBoxRect() const;
    pf::Rect menuButtonRect() const;
    // Title tab i of the selected palette's n surfaces (the whole title
    // strip for one), and the one under a point (-1 for none).
    pf::Rect titleTabRect(int64_t index, int64_t count) const;
    int64_t hitTestTitleTab(pf::Point point) const;
    // Made anew for every click on the menu button.
    std::unique_ptr<pf::ui::Menu> heapMenu();

    bool isFlipped() const override { return false; }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;

private:
    bool isTopmostInGroup() const;
    bool trackCloseBox(pf::ui::TrackingLoop& loop);
    void dragByTitleBar(const pf::ui::MouseEvent& press, pf::ui::TrackingLoop& loop);
    void showSurface(pf::ui::View* surface);
    int64_t surfaceCount() const;
    // Whether the press is let go within 2 points of where it began.
    static bool isClick(const pf::ui::MouseEvent& press, pf::ui::TrackingLoop& loop);
    void addPaletteFromOtherHeap(VXTPalette* palette);
    void removePaletteIntoOwnWindow(VXTPalette* palette);

    VXTPaletteHeap* heap_;
    VXTPaletteTabStrip* strip_ = nullptr;
    pf::ui::View* surface_ = nullptr;   // the palette's, lent while shown
    bool closeBoxPressed_ = false;
    int64_t pressedTitleTab_ = -1;
};
