#pragma once
// The strip of palette tabs along a heap's trailing edge: one tab per
// palette from the top down, the selected one joined to the heap's surface,
// a free slot where a dragged tab would land and the dragged tab drawn
// over the others where the drag puts it. A click selects a palette; a
// press that moves more than 2 points drags its tab (VXTPaletteTabDragSession).

#include "pf/ui/View.h"

#include <cstdint>

class VXTPaletteHeap;

namespace pf::ui {
class TrackingLoop;
}

class VXTPaletteTabStrip : public pf::ui::View {
public:
    explicit VXTPaletteTabStrip(VXTPaletteHeap* heap);

    void setHeap(VXTPaletteHeap* heap) { heap_ = heap; }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;

    // One tab's background: joined to the surface unless dragged; filled in
    // the selected or the plain tab colour. The strip's own sense: a
    // mirrored strip joins the surface on its right.
    static void drawTabBackground(pf::GraphicsContext& context, const pf::Rect& rect, bool selected, bool dragged,
                                  bool dark, bool mirrored);

private:
    void drawTab(pf::GraphicsContext& context, int64_t index, const pf::Rect& rect, bool dark) const;
    void dragTab(int64_t index, const pf::ui::MouseEvent& press, const pf::ui::MouseEvent& firstMove,
                 pf::ui::TrackingLoop& loop);

    VXTPaletteHeap* heap_;
};
