#pragma once
// A piece of the program's own rich text (a formatted citation, an index
// preview) laid out and drawn by the program's layout and rendering engines,
// the text hanging from the top. Inside a scroll view it takes the scroll
// view's width and at least its height, and lays the text out again when
// that changes. A delegate may give it a context menu, make it a drag source
// or take its double clicks.

#include "strikes/box/VXViewContainedStrikeBox.h"

#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"
#include "pf/ui/Menu.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/View.h"

#include <memory>

class VXStaticTextView;

class VXStaticTextViewDelegate {
public:
    virtual ~VXStaticTextViewDelegate() = default;
    virtual std::unique_ptr<pf::ui::Menu> contextualMenuForStaticTextView(VXStaticTextView&) { return nullptr; }
    // What a drag from the view carries; none starts no drag.
    virtual std::unique_ptr<pf::ui::MemoryPasteboard> pasteboardWriterForStaticTextView(VXStaticTextView&)
    {
        return nullptr;
    }
    // Answers whether it took the double click.
    virtual bool handleDoubleClickForStaticTextView(VXStaticTextView&) { return false; }
};

class VXStaticTextView : public pf::ui::View {
public:
    explicit VXStaticTextView(const pf::Rect& frame);
    ~VXStaticTextView() override;

    // Keeps a copy; a text whose first character has no paragraph style
    // gets the system paragraph style, left to right, throughout. Lays the
    // text out and scrolls to its top.
    void setTarsinAttributedString(const pf::AttributedString* text);
    const pf::MutableAttributedString* attributedString() const { return attributedString_.get(); }
    VXViewContainedStrikeBox* strikeBox() const { return strikeBox_.get(); }
    double horizontalMargin() const { return horizontalMargin_; }
    void setHorizontalMargin(double margin) { horizontalMargin_ = margin; }
    double verticalMargin() const { return verticalMargin_; }
    void setVerticalMargin(double margin) { verticalMargin_ = margin; }
    void setDelegate(VXStaticTextViewDelegate* delegate) { delegate_ = delegate; }
    VXStaticTextViewDelegate* delegate() const { return delegate_; }

    void flowText();
    void positionStrikeBox();
    // Inside a scroll view: takes its content size.
    void adjustFrame();
    // Follows the enclosing scroll view's size from now on; call once the
    // view is the scroll view's document.
    void observeEnclosingScrollView();
    void enclosingScrollFrameChanged();
    pf::ui::ScrollView* enclosingScrollView() const;

    std::unique_ptr<pf::ui::Menu> menuForEvent();
    std::unique_ptr<pf::GraphicsContext> createDragImage() const { return drawIntoImage(); }
    pf::ui::DragOperation draggingSourceOperationMask() const { return pf::ui::DragOperation::Copy; }

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void rightMouseDown(const pf::ui::MouseEvent& event) override;

private:
    void scrollToTop();

    pf::Ref<pf::MutableAttributedString> attributedString_;
    pf::Ref<VXViewContainedStrikeBox> strikeBox_;
    double horizontalMargin_ = 2;
    double verticalMargin_ = 2;
    VXStaticTextViewDelegate* delegate_ = nullptr;
    pf::ui::ScrollView* observedScrollView_ = nullptr;
    pf::Size observedContentSize_{};
};
