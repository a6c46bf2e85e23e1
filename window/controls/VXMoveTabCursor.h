#pragma once
// The pointer shown over a ruler element that can be moved: the image
// "tab_cursor_move" with its hot spot at (7, 8), made once and kept for the
// life of the program.

#include "pf/GraphicsContext.h"
#include "pf/ui/View.h"

struct VXMoveTabCursor {
    static constexpr double kScale = 2;   // device pixels a point, sharp on dense screens
    std::unique_ptr<pf::GraphicsContext> bitmap;
    pf::Point hotSpot{7, 8};

    static const VXMoveTabCursor& moveTabCursor();
    // Shows the pointer over the view.
    void setOnView(pf::ui::View& view) const;
};
