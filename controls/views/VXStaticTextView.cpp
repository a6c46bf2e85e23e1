/*
 * Copies an attributed string, has the layout engine set it at the view's width, and draws the
 * resulting strike box. A new text goes through flowText, which builds the box, and
 * positionStrikeBox, which fits the frame's height and then places the box in it. Within a scroll
 * view, observeEnclosingScrollView hooks the bounds callback, and a new content size runs the same
 * path again. The margins are read only while laying out and placing, so a new margin needs
 * another flowText to show.
 */
#include "controls/views/VXStaticTextView.h"

#include "controls/buttons/VXButtonTracking.h"

#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "strikes/clusters/VXVerticalStrikeCluster.h"
#include "pf/ui/Appearance.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <algorithm>

namespace {

// Strike markup and backgrounds, on screen.
constexpr uint32_t StaticTextRenderOptions = 69;

} // namespace

VXStaticTextView::VXStaticTextView(const pf::Rect& frame)
    : View(frame), attributedString_(pf::MutableAttributedString::create(QString()))
{
}

VXStaticTextView::~VXStaticTextView()
{
    // The callback captures this view; left in place it would run on a destroyed object at the
    // scroll view's next bounds change.
    if (observedScrollView_)
        observedScrollView_->boundsDidChange = nullptr;
}

void VXStaticTextView::setTarsinAttributedString(const pf::AttributedString* text)
{
    // A null text becomes an empty string, so the layout can take the pointer without a check.
    attributedString_ = text ? text->mutableCopy() : pf::MutableAttributedString::create(QString());
    // An empty text has no first character to ask: it stays as it is.
    const uint64_t length = attributedString_->length();
    if (length > 0) {
        const pf::Dictionary* first = attributedString_->attributesAtIndex(0, nullptr);
        // Only the first character is tested, but the defaults then go over the whole length, and
        // the direction is set along with the style, never alone.
        if (!first || !first->objectForKey(xml_paragraph_style)) {
            attributedString_->addAttributeValueRange(
                xml_paragraph_style, pf::Ref<pf::Object>(VXParagraphStyle::systemParagraphStyle()), {0, length});
            attributedString_->addAttributeValueRange(
                xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), {0, length});
        }
    }
    flowText();
    scrollToTop();
}

void VXStaticTextView::flowText()
{
    // The margin is taken off both sides: a view 200 wide with the default margin of 2 lays its
    // text out at 196. A change of the view's width therefore needs a new layout, not just a
    // redraw.
    const double frameWidth = bounds().size.width - 2 * horizontalMargin_;
    pf::Ref<pf::Array> inlines;
    double frameHeight = 0;
    VXFrameTextLayout layout;
    layout.text = attributedString_.get();
    layout.frameWidth = frameWidth;
    layout.doAutotitlesInTables = true;
    // The engine answers through these two pointers as well as by its result: the height sizes the
    // strike box below, and the inlines are handed to that box.
    layout.wrappableInlines = &inlines;
    layout.frameHeight = &frameHeight;
    pf::Ref<VXVerticalStrikeCluster> strikes = VXSingleFrameLayoutEngine::
        layoutTextInFrameWidthAutotitleMapLayoutOwnerVariableProviderPageInfoProviderNoteStateDoAutotitlesInTablesWrappableInlinesFrameHeightExpandStoryPointsInline(
            layout);
    // The box does not reach the view through it: the view is no model object.
    strikeBox_ = VXViewContainedStrikeBox::initWithBoxViewStrikesFlags(pf::makeRect(0, 0, frameWidth, frameHeight),
                                                                        nullptr, pf::Ref<VXStrike>(strikes), 0);
    strikeBox_->setWrappableInlines(inlines);
    positionStrikeBox();
    setNeedsDisplay();
}

void VXStaticTextView::positionStrikeBox()
{
    // In a scroll view the frame is at least as high as the visible area, so a short text can
    // still hang from the top. A text 50 high with margins of 2 needs 54; in an area 300 high the
    // frame becomes 300 and the box's origin lies at 300 - 50 - 2 = 248.
    const double boxHeight = strikeBox_->box().size.height;
    double height = 2 * verticalMargin_ + boxHeight;
    if (pf::ui::ScrollView* scroll = enclosingScrollView())
        height = std::max(height, scroll->contentSize().height);
    const pf::Rect f = frame();
    // The scroll view is told only when the height really changed, and after the new frame is set.
    // The width is left to adjustFrame.
    if (height != f.size.height) {
        setFrame(pf::makeRect(f.origin.x, f.origin.y, f.size.width, height));
        if (pf::ui::ScrollView* scroll = enclosingScrollView())
            scroll->documentSizeDidChange();
    }
    // Hangs from the top (y grows upwards).
    strikeBox_->setBoxOrigin({horizontalMargin_, height - boxHeight - verticalMargin_});
}

pf::ui::ScrollView* VXStaticTextView::enclosingScrollView() const
{
    for (pf::ui::View* view = superview(); view; view = view->superview())
        if (auto* scroll = dynamic_cast<pf::ui::ScrollView*>(view))
            return scroll;
    return nullptr;
}

void VXStaticTextView::adjustFrame()
{
    if (pf::ui::ScrollView* scroll = enclosingScrollView()) {
        const pf::Size size = scroll->contentSize();
        setFrame(pf::makeRect(frame().origin.x, frame().origin.y, size.width, size.height));
    }
}

void VXStaticTextView::observeEnclosingScrollView()
{
    pf::ui::ScrollView* scroll = enclosingScrollView();
    // A second call for the same scroll view does not hook it again. The size noted here is what
    // the callback compares with, so the first mere scroll causes no layout.
    if (scroll && scroll != observedScrollView_) {
        observedScrollView_ = scroll;
        observedContentSize_ = scroll->contentSize();
        // Scrolling tells too: only a new size lays the text out again.
        scroll->boundsDidChange = [this] {
            const pf::Size size = observedScrollView_->contentSize();
            if (size.width == observedContentSize_.width && size.height == observedContentSize_.height)
                return;
            observedContentSize_ = size;
            enclosingScrollFrameChanged();
        };
    }
    // Done on every call, hooked or not. It sets the frame only; the text keeps its old layout
    // until the next flowText.
    adjustFrame();
}

void VXStaticTextView::enclosingScrollFrameChanged()
{
    // The order matters: the layout reads the width that adjustFrame sets, and the scroll to the
    // top needs the final height that flowText leaves.
    adjustFrame();
    flowText();
    scrollToTop();
}

void VXStaticTextView::scrollToTop()
{
    // The top is at the greatest y, so a one-point square there is brought into view: in a view
    // 300 high it starts at 299.
    if (pf::ui::ScrollView* scroll = enclosingScrollView())
        scroll->scrollRectToVisible(pf::makeRect(0, bounds().size.height - 1, 1, 1));
}

void VXStaticTextView::drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect)
{
    // There is no box before the first layout.
    if (!strikeBox_)
        return;
    context.saveGState();
    const uint32_t options =
        StaticTextRenderOptions | (pf::ui::Appearance::isDark() ? uint32_t(VXRenderOptionDarkAppearance) : 0u);
    strikeBox_->renderInRectContextRenderOptionsRenderingDelegate(dirtyRect, &context, options, nullptr);
    context.restoreGState();
}

std::unique_ptr<pf::ui::Menu> VXStaticTextView::menuForEvent()
{
    return delegate_ ? delegate_->contextualMenuForStaticTextView(*this) : nullptr;
}

void VXStaticTextView::rightMouseDown(const pf::ui::MouseEvent& event)
{
    if (std::unique_ptr<pf::ui::Menu> menu = menuForEvent())
        menu->popUp(*this, event.location);
}

void VXStaticTextView::mouseDown(const pf::ui::MouseEvent& event)
{
    if (!delegate_)
        return;
    // A double click that the delegate does not take goes on below and may still start a drag.
    if (event.clickCount == 2 && delegate_->handleDoubleClickForStaticTextView(*this))
        return;
    std::unique_ptr<pf::ui::MemoryPasteboard> contents = delegate_->pasteboardWriterForStaticTextView(*this);
    // The contents are asked for before the wait for a movement, so the delegate is called for a
    // plain click too, and a view with nothing to carry never waits.
    if (!contents || !VXWaitMouseMoved(*this))
        return;
    const auto image = createDragImage();
    beginDragging(*contents, image.get(), pf::ZeroPoint);
}
