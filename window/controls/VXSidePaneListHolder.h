#pragma once
// The list area of a side pane (outline, index, story): a holder that keeps
// its one subview at its own size, and what stands in it instead of an
// empty list, a grey caption in its middle. The view that does not show is
// parked by the pane, so the list keeps its state while the caption shows.

#include "pf/ui/View.h"

#include <QString>

#include <memory>

class VXSidePaneEmptyCaptionView : public pf::ui::View {
public:
    explicit VXSidePaneEmptyCaptionView(const pf::Rect& frame) : View(frame) {}
    // Nothing is drawn while it is empty.
    QString caption;
    void drawRect(pf::GraphicsContext& context, const pf::Rect&) override;
};

class VXSidePaneListHolder : public pf::ui::View {
public:
    explicit VXSidePaneListHolder(const pf::Rect& frame) : View(frame) {}
    void frameDidChange() override;
    // Shows the parked view, `wanted`, at the holder's size and parks the
    // one shown until now in its place.
    void showParked(pf::ui::View* wanted, std::unique_ptr<pf::ui::View>& parked);
};
