#pragma once
// The strip of palette tabs along a heap's trailing edge: one tab per
// palette from the top down, the selected one joined to the heap's surface,
// a free slot where a dragged tab would land and the dragged tab drawn
// over the others where the drag puts it. A click selects a palette; a
// press that moves more than 2 points drags its tab (VXTPaletteTabDragSession).

#include "pf/ui/View.h"

#include <QString>

#include <cstdint>
#include <memory>

class VXTPalette;
class VXTPaletteHeap;

namespace pf::ui {
class Timer;
class TrackingLoop;
}

class VXTPaletteTabStrip : public pf::ui::View {
public:
    explicit VXTPaletteTabStrip(VXTPaletteHeap* heap);
    ~VXTPaletteTabStrip() override;

    void setHeap(VXTPaletteHeap* heap) { heap_ = heap; }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    // The tool tip names the palette of the tab under the mouse.
    void mouseMoved(const pf::ui::MouseEvent& event) override;
    // After a change of the heap: a tab let go keeps its dragged look for
    // the heap's delay while it slides into place.
    void heapDidChange();
    VXTPalette* lingeringDraggedPalette() const { return lingering_; }

    // One tab's background: joined to the surface unless dragged; filled in
    // the selected or the plain tab colour. The strip's own sense: a
    // mirrored strip joins the surface on its right.
    static void drawTabBackground(pf::GraphicsContext& context, const pf::Rect& rect, bool selected, bool dragged,
                                  bool dark, bool mirrored);

    // The font size and letter spacing a tab title is drawn with: tightened
    // in steps of 4 thousandths of the size down to 80, then a point smaller
    // at a time down to 7; what is wider still is clipped.
    struct TitleFit {
        double fontSize = 0;
        double letterSpacing = 0;
    };
    static TitleFit fitTitle(const QString& title, double width, double fontSize);

private:
    void drawTab(pf::GraphicsContext& context, int64_t index, const pf::Rect& rect, bool dark) const;
    void dragTab(int64_t index, const pf::ui::MouseEvent& press, const pf::ui::MouseEvent& firstMove,
                 pf::ui::TrackingLoop& loop);

    VXTPaletteHeap* heap_;
    VXTPalette* dragged_ = nullptr;     // as last seen
    VXTPalette* lingering_ = nullptr;   // let go, still looking dragged
    std::unique_ptr<pf::ui::Timer> lingerTimer_;
};
