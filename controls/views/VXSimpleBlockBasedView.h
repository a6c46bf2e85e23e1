#pragma once
// Small views many windows share: a view whose drawing, drag contents and
// context menu are blocks; a background that acts on a plain click; and a
// progress spinner that can be hidden without leaving the layout.

#include "controls/views/VXSpinnerView.h"

#include "pf/ui/Menu.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/View.h"

#include <functional>
#include <memory>

class VXSimpleBlockBasedView : public pf::ui::View {
public:
    using DrawBlock = std::function<void(VXSimpleBlockBasedView&, const pf::Rect& bounds, pf::GraphicsContext&)>;
    // What a drag from the view carries; none starts no drag.
    using DragPasteboardBlock = std::function<std::unique_ptr<pf::ui::MemoryPasteboard>(VXSimpleBlockBasedView&)>;
    using MenuBlock = std::function<std::unique_ptr<pf::ui::Menu>(VXSimpleBlockBasedView&)>;

    static std::unique_ptr<VXSimpleBlockBasedView> blockBasedViewWithBlock(DrawBlock block);
    using View::View;

    DrawBlock drawBlock;
    DragPasteboardBlock dragPasteboardBlock;
    MenuBlock menuBlock;
    void cleanup();

    // The menu block's menu, or none.
    std::unique_ptr<pf::ui::Menu> menuForEvent();
    // An image of the view as it draws itself.
    std::unique_ptr<pf::GraphicsContext> createDragImage() const { return drawIntoImage(); }
    // What the drag hands out: copies only.
    pf::ui::DragOperation draggingSourceOperationMask() const { return pf::ui::DragOperation::Copy; }

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void rightMouseDown(const pf::ui::MouseEvent& event) override;
};

// A control without a look of its own that sends its action on a click
// (a press released without leaving it).
class VXBackgroundControlView : public pf::ui::View {
public:
    using View::View;
    std::function<void(VXBackgroundControlView&)> action;
    void mouseDown(const pf::ui::MouseEvent& event) override;
};

// A spinner that keeps its place when hidden: it draws nothing then and is
// not opaque.
class VXHiddenableProgressIndicator : public VXSpinnerView {
public:
    using VXSpinnerView::VXSpinnerView;
    bool vxIsVisible() const { return !vxIsHidden_; }
    void setVXIsVisible(bool visible);
    bool isOpaque() const { return !vxIsHidden_; }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    bool vxIsHidden_ = false;
};
