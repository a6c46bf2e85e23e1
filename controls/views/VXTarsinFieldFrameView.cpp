/*
 * Wraps a field in a bordered frame with optional buttons on either side of it. Embedding swaps
 * the frame view into the field's place and moves the field into a scroll view; from then on a
 * switched button or a new frame size leads to positionAuxilaryElements, which shares out the
 * width. That method also records how much each side takes, and drawRect relies on those figures
 * for the outline and the separators. Positions are worked out from the leading edge and mirrored
 * for a right-to-left interface.
 */
#include "controls/views/VXTarsinFieldFrameView.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXControlDrawing.h"
#include "controls/images/VXControlImage.h"

#include "foundation/records/VXGeometryFunctions.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "pf/ui/Appearance.h"

namespace {

// Interface colour roles of the field's ground and rim, and the dark flag.
constexpr int32_t FrameFillRole = 28;
constexpr int32_t FrameRimRole = 27;
constexpr uint32_t FrameDarkFlag = 2;

} // namespace

VXTarsinFieldFrameView* VXTarsinFieldFrameView::frameViewByEmbeddingContentView(pf::ui::View* contentView)
{
    pf::ui::View* superview = contentView ? contentView->superview() : nullptr;
    if (!superview)
        return nullptr;
    const pf::Rect frame = contentView->frame();
    // The superview and the frame are read before this, since the view leaves its place here. The
    // local pointer owns the content until the scroll view takes it over.
    std::unique_ptr<pf::ui::View> content = contentView->removeFromSuperview();
    auto* frameView =
        static_cast<VXTarsinFieldFrameView*>(superview->addSubview(std::make_unique<VXTarsinFieldFrameView>(frame)));
    // One point is left on each side for the rim. The lower limit of 0 keeps a tiny field from
    // giving a negative size: a width of 1 gives 0, not -1.
    auto scroll = std::make_unique<pf::ui::ScrollView>(
        pf::makeRect(1, 1, std::max(0.0, frame.size.width - 2), std::max(0.0, frame.size.height - 2)));
    frameView->scrollView_ = static_cast<pf::ui::ScrollView*>(frameView->addSubview(std::move(scroll)));
    frameView->scrollView_->setDocumentView(std::move(content));
    frameView->positionAuxilaryElements();
    return frameView;
}

void VXTarsinFieldFrameView::setHasPopupButton(bool has)
{
    // Nothing happens when the state is already right, so insertMenu can ask each time without
    // losing the items added earlier.
    if ((popupButton_ != nullptr) == has)
        return;
    if (has) {
        auto button = std::make_unique<VXFlatPopupButton>(pf::makeRect(0, 0, 20, 20));
        button->setImage(VXControlImage::named(QStringLiteral("popup_arrow_single")));
        auto menu = std::make_unique<pf::ui::Menu>();
        menu->addItemWithTitle(QString());
        button->setPopupMenu(std::move(menu));
        popupButton_ = static_cast<VXFlatPopupButton*>(addSubview(std::move(button)));
    } else {
        // The removed button is not kept, so it goes away with the menu given to it. A pointer got
        // from insertMenu must not be used after this, and switching on again starts with a new
        // menu.
        popupButton_->removeFromSuperview();
        popupButton_ = nullptr;
    }
    positionAuxilaryElements();
}

void VXTarsinFieldFrameView::setHasAuxiliaryButton(bool has)
{
    if ((auxiliaryButton_ != nullptr) == has)
        return;
    if (has) {
        auxiliaryButton_ =
            static_cast<VXIconButton*>(addSubview(std::make_unique<VXIconButton>(pf::makeRect(0, 0, 20, 20))));
    } else {
        auxiliaryButton_->removeFromSuperview();
        auxiliaryButton_ = nullptr;
    }
    positionAuxilaryElements();
}

pf::ui::Menu* VXTarsinFieldFrameView::insertMenu()
{
    // Switches the popup on if needed, so there is a button to ask for its menu.
    setHasPopupButton(true);
    return popupButton_->popupMenu();
}

pf::Rect VXTarsinFieldFrameView::leadingToActual(const pf::Rect& rect) const
{
    // Callers lay out as if left to right and pass the result through here. The separators in
    // drawRect do not come this way and are mirrored there.
    return pf::ui::Appearance::interfaceIsRTL() ? VXFlipRectHorizontallyInBounds(rect, bounds()) : rect;
}

void VXTarsinFieldFrameView::positionAuxilaryElements()
{
    const double W = bounds().size.width, H = bounds().size.height;
    const double inner = std::max(0.0, H - 2);
    // Measured from the leading edge; mirrored right to left.
    double start = 1, end = W - 1;
    // Cleared first, so that a button taken away leaves no width behind for drawRect.
    leadingAuxWidth_ = trailingAuxWidth_ = 0;
    if (popupButton_) {
        popupButton_->setFrame(leadingToActual(pf::makeRect(1, 1, popupWidth_, inner)));
        // With the default width of 16 the popup covers 1 to 17 and the text starts at 18, one
        // point further on.
        start = 1 + popupWidth_ + 1;
        leadingAuxWidth_ = popupWidth_;
    }
    if (auxiliaryButton_) {
        auxiliaryButton_->setFrame(leadingToActual(pf::makeRect(W - 1 - auxiliaryButtonWidth_, 1, auxiliaryButtonWidth_, inner)));
        // In a frame 200 wide with the default width of 24, the button covers 175 to 199 and the
        // text ends at 174. The point between them belongs to the separator, which drawRect
        // centres at 174.5; that is why the recorded width is 25, not 24.
        end = W - 1 - auxiliaryButtonWidth_ - 1;
        trailingAuxWidth_ = auxiliaryButtonWidth_ + 1;
    }
    // A frame view made without embedding has no scroll view, but its buttons are placed all the
    // same.
    if (!scrollView_)
        return;
    const pf::Rect before = scrollView_->frame();
    scrollView_->setFrame(leadingToActual(pf::makeRect(start, 1, std::max(0.0, end - start), inner)));
    const pf::Rect after = scrollView_->frame();
    const bool moved = before.origin.x != after.origin.x || before.origin.y != after.origin.y
                       || before.size.width != after.size.width || before.size.height != after.size.height;
    // Told only for a real move or resize, as the listener may lay text out again. A listener that
    // leads back here without changing the frame is not called a second time.
    if (moved && scrollViewFrameDidChange)
        scrollViewFrameDidChange();
}

void VXTarsinFieldFrameView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const bool dark = pf::ui::Appearance::isDark();
    const pf::Rect b = bounds();
    const pf::Rect inset = pf::makeRect(0.5, 0.5, b.size.width - 1, b.size.height - 1);
    pf::BezierPath outline;
    if (trailingAuxWidth_ > 0)
        outline = bezierPathWithPartiallyRoundedRect(inset, rtl ? 3 : 4, 6);
    else
        outline.appendRect(inset);
    const VXFColor rim = VXFColor_InterfaceColor(FrameRimRole, dark ? FrameDarkFlag : 0);
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(FrameFillRole, dark ? FrameDarkFlag : 0));
    outline.fill(context);
    VXFColorSetStrokeIn(&context, rim);
    outline.stroke(context);
    context.setLineWidth(1);
    if (leadingAuxWidth_ > 0) {
        const double x = rtl ? pf::maxX(b) - leadingAuxWidth_ - 0.5 : b.origin.x + leadingAuxWidth_ + 0.5;
        context.strokeLineSegment({x, b.origin.y}, {x, pf::maxY(b)});
    }
    if (trailingAuxWidth_ != 0) {
        const double x = rtl ? b.origin.x + trailingAuxWidth_ + 0.5 : pf::maxX(b) - trailingAuxWidth_ - 0.5;
        context.strokeLineSegment({x, b.origin.y}, {x, pf::maxY(b)});
    }
}
