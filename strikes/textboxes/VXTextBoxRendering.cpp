/*
 * Shows a text box by laying out its copied text once, on first need, and keeping the resulting
 * strike. `madeStrike` does that work, and drawing, hit tests, selections and range questions go
 * through it; a few line and spelling methods instead use the strike only if it already exists.
 * The strike is centred across the frame and hangs from the top, with y growing upwards, so text
 * that is too long runs below the bottom padding. That is what `overflows` tests and what the
 * on-screen mark shows.
 */
#include "strikes/textboxes/VXTextBoxRendering.h"

#include "strikes/textboxes/VXTextBoxTextLayout.h"

#include "foundation/logging/VXLog.h"
#include "structures/objects/VXTextBox.h"
#include "text/locations/VXTextLocation.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <algorithm>
#include <cmath>

namespace {

// A bit of the render options: the delegate is asked to draw behind and over the text only when
// the caller sets it.
constexpr uint32_t kTextBoxDelegateDraws = 0x2;
// Between the frame's inner edge and the overflow mark.
constexpr double kOverflowMarkInset = 2;

// Null becomes an empty string, so renderings made by the factories hold a text that `madeStrike`
// can ask for its length. The copy also keeps later edits of a mutable text out of a rendering
// already made.
pf::Ref<pf::AttributedString> copyOfText(const pf::AttributedString* text)
{
    if (!text)
        return pf::AttributedString::create();
    // An immutable string is its own copy; a mutable one copies into an immutable one.
    pf::Ref<pf::Object> copy = text->copy();
    return pf::Ref<pf::AttributedString>(dynamic_cast<pf::AttributedString*>(copy.get()));
}

} // namespace

// A padding that is NaN or infinite is taken as 0, because it would otherwise spread into the
// width, the strike's place and the overflow test.
VXTextBoxRendering::VXTextBoxRendering(const Frame& frame, pf::Ref<pf::AttributedString> text, double padding)
    : VXGraphicObjectRendering(frame), text_(std::move(text)), padding_(std::isfinite(padding) ? padding : 0)
{
}

pf::Ref<VXTextBoxRendering> VXTextBoxRendering::initWithTextBox(const VXTextBox* textBox)
{
    // A missing box still gives a rendering, with a default frame and no text, so callers need not
    // handle null.
    if (!textBox) {
        VXLog_imp(1, "VXTextBoxRendering: no text box to render");
        return pf::make<VXTextBoxRendering>(Frame{}, pf::AttributedString::create(), 0);
    }
    return pf::make<VXTextBoxRendering>(frameOfGraphicObject(textBox), copyOfText(textBox->text()),
                                        textBox->padding());
}

pf::Ref<VXTextBoxRendering> VXTextBoxRendering::initWithTextBoxFrameSize(const VXTextBox* textBox, pf::Size frameSize)
{
    // The given size replaces the box's own, while everything else in the frame is kept. A null
    // box is accepted without a log entry and gives an empty rendering of that size.
    Frame frame = textBox ? frameOfGraphicObject(textBox) : Frame{};
    frame.size = frameSize;
    return pf::make<VXTextBoxRendering>(frame, copyOfText(textBox ? textBox->text() : nullptr),
                                        textBox ? textBox->padding() : 0);
}

// The space kept free on each side of the text. With padding 4 and an outline 2 wide it is 4 + 1 =
// 5, as only half of the line's width is counted.
double VXTextBoxRendering::bleedAndPadding() const
{
    return padding_ + (hasOutline() ? frameLineWidth() / 2 : 0);
}

VXStrike* VXTextBoxRendering::madeStrike() const
{
    if (strikeMade_)
        return strike_.get();
    // Set before the early returns, so a failed attempt is remembered as well. An empty text or a
    // missing layout answers null from then on, the log entry appears once, and a layout
    // registered later is not picked up by this rendering.
    strikeMade_ = true;
    if (text_->length() == 0)
        return nullptr;
    const VXTextBoxTextLayout* layout = VXTextBoxTextLayout::slot().current();
    if (!layout) {
        VXLog_imp(1, "VXTextBoxRendering: no text layout is registered; the text box shows no text");
        return nullptr;
    }
    // A box narrower than its padding still sets its text, a word a line;
    // so does a frame whose size or outline is no number.
    double width = frameSize().width - 2 * bleedAndPadding();
    // Written as a negated comparison because NaN fails every comparison, so `width < 1` would let
    // it through. A frame 10 wide with 6 on each side gives -2 and is set at 1 without a log
    // entry; only NaN is reported.
    if (!(width >= 1)) {
        if (std::isnan(width))
            VXLog_imp(1, "VXTextBoxRendering: frame width %f with padding %f is no width; the text is set at width 1",
                      frameSize().width, bleedAndPadding());
        width = 1;
    }
    strike_ = layout->layoutTextInFrameWidth(text_.get(), width);
    if (strike_) {
        // Centred across the frame, hanging from the top padding.
        const pf::Size size = strike_->advance();
        // In a frame of 100 by 50 with 5 kept free, a strike of 60 by 20 lands at x (100 - 60) / 2
        // = 20 and y 50 - 5 - 20 = 25. A strike 60 high would land at y -15.
        strike_->translateTo((frameSize().width - size.width) / 2, frameSize().height - bleedAndPadding() - size.height);
    }
    return strike_.get();
}

VXStrike* VXTextBoxRendering::strike()
{
    return madeStrike();
}

bool VXTextBoxRendering::overflows()
{
    VXStrike* laidOut = madeStrike();
    // The text overflows once its lower edge falls below the bottom padding: with 5 kept free, y
    // 25 fits and y -15 does not. Text that ends exactly at the padding still fits. Asking this
    // lays out the text if that has not been done.
    return laidOut && bleedAndPadding() > laidOut->origin().y;
}

void VXTextBoxRendering::renderInRectContextRenderOptionsRenderingDelegate(const pf::Rect&, pf::GraphicsContext* context,
                                                                           uint32_t renderOptions,
                                                                           VXRenderingDelegate* delegate)
{
    // The rectangle is ignored, and drawing starts at the zero origin.
    drawInContextOriginRenderOptionsRenderingDelegate(context, pf::ZeroPoint, renderOptions, delegate);
}

void VXTextBoxRendering::drawGraphicObjectContentInContextRectRenderOptionsRenderingDelegate(
    pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions, VXRenderingDelegate* delegate)
{
    if (!context)
        return;
    // From here on the origin is the rectangle's corner and nothing outside it shows. Both
    // settings are still in force when this method returns, since the save and restore below
    // enclose only the text, so the caller has to restore the context if it draws on.
    context->translate(rect.origin.x, rect.origin.y);
    context->clipToRect({pf::ZeroPoint, rect.size});
    VXStrike* laidOut = madeStrike();
    // Without a strike nothing more happens: no delegate call, no attachment and no overflow mark.
    if (!laidOut)
        return;
    const pf::Rect local{pf::ZeroPoint, rect.size};
    context->saveGState();
    // The order is the stacking order: the strike's background, the delegate's background, the
    // text, then the delegate's foreground on top.
    if (renderOptions & VXRenderOptionStrikeMarkup)
        laidOut->drawStrikeBackground(context, local, renderOptions, delegate);
    const bool delegateDraws = delegate && (renderOptions & kTextBoxDelegateDraws);
    if (delegateDraws)
        delegate->drawBackgroundForObjectContextRenderOptions(this, context, renderOptions);
    laidOut->drawStrike(context, local, renderOptions, delegate);
    if (delegateDraws)
        delegate->drawForegroundForObjectContextRenderOptions(this, context, renderOptions);
    // This returns to the moved and clipped state, which the overflow mark relies on for its
    // coordinates.
    context->restoreGState();

    if ((renderOptions & VXRenderOptionStrikeMarkup) && attachment_)
        attachment_->drawStrikeBoxAttachmentRenderOptions(this, renderOptions);
    // Only a view shows that text is hidden: print and PDF show the box as it is.
    if ((renderOptions & VXRenderOptionOnScreen) && overflows())
        drawOverflowMark(context, rect);
}

void VXTextBoxRendering::drawOverflowMark(pf::GraphicsContext* context, const pf::Rect& rect)
{
    // The mark stands in the lower right corner. With an outline 2 wide the inset is 2 + 1 = 3
    // from both edges. Padding is not counted, so the mark can stand in the padded margin.
    const double inset = kOverflowMarkInset + (hasOutline() ? frameLineWidth() / 2 : 0);
    VXDrawTextBoxOverflowMark(context, {rect.size.width - VXTextBoxOverflowMarkSize.width - inset, inset});
}

// A plain shift by half the outline's width in both directions, and no shift without an outline.
VXAffineTransform VXTextBoxRendering::contentTransform() const
{
    VXAffineTransform transform;
    if (hasOutline()) {
        transform.tx += frameLineWidth() / 2;
        transform.ty += frameLineWidth() / 2;
    }
    return transform;
}

uint64_t VXTextBoxRendering::logicalOffset() const
{
    // This and the range methods below lay out the text if needed. Without a strike they answer 0
    // or an empty range, which cannot be told from a real offset of 0.
    VXStrike* laidOut = madeStrike();
    return laidOut ? laidOut->logicalOffset() : 0;
}

uint64_t VXTextBoxRendering::logicalLength() const
{
    VXStrike* laidOut = madeStrike();
    return laidOut ? laidOut->logicalLength() : 0;
}

pf::Range VXTextBoxRendering::logicalRange() const
{
    VXStrike* laidOut = madeStrike();
    return laidOut ? laidOut->logicalRange() : pf::Range{};
}

VXStrike* VXTextBoxRendering::strikeAtOffset(uint64_t offset) const
{
    VXStrike* laidOut = madeStrike();
    return laidOut ? laidOut->strikeAtOffset(offset) : nullptr;
}

VXLineStrike* VXTextBoxRendering::lineStrikeAtOffsetOffsetCorrectionLengthCorrection(uint64_t offset,
                                                                                    int64_t* offsetCorrection,
                                                                                    int64_t* lengthCorrection) const
{
    // The corrections are cleared before anything else, so they are 0 even when no line is found.
    // Either pointer may be null.
    if (offsetCorrection)
        *offsetCorrection = 0;
    if (lengthCorrection)
        *lengthCorrection = 0;
    VXStrike* laidOut = madeStrike();
    return laidOut ? laidOut->lineStrikeAtOffset(offset) : nullptr;
}

uint64_t VXTextBoxRendering::lineIndexForOffset(uint64_t offset) const
{
    // Unlike the offset methods this never starts a layout. Before the strike has been made the
    // answer is 0, the same as for the first line.
    return strikeMade_ && strike_ ? strike_->lineIndexForOffset(offset) : 0;
}

VXLineStrike* VXTextBoxRendering::lineStrikeForLineIndex(uint64_t index) const
{
    return strikeMade_ && strike_ ? strike_->lineStrikeForLineIndex(index) : nullptr;
}

void VXTextBoxRendering::clearSpellingMarksRendering()
{
    // A strike that was never made has no marks to clear, so no layout is started for it.
    if (strikeMade_ && strike_)
        strike_->clearSpellingMarksRendering();
}

void VXTextBoxRendering::setupPDFAnchorsAndLinksWithContextScaleTranslationRenderingDelegate(
    pf::GraphicsContext* context, double scale, pf::Point translation, VXRenderingDelegate* delegate)
{
    VXStrike* laidOut = madeStrike();
    if (!laidOut || !context)
        return;
    // The strike stands in the content space, inside the outline.
    const VXAffineTransform content = contentTransform();
    // The shift is multiplied by the scale because the translation is already in scaled units: an
    // outline 4 wide shifts by 2, which at scale 2 adds 4 to each coordinate.
    laidOut->setupPDFAnchorsAndLinks(context, {translation.x + content.tx * scale, translation.y + content.ty * scale},
                                     delegate);
}

std::optional<std::vector<pf::Rect>> VXTextBoxRendering::getSelectionRectsForRangeLeadingEdgeUnifyHeight(
    pf::Range range, bool leadingEdge, bool unifyHeight) const
{
    VXStrike* laidOut = madeStrike();
    // No strike gives no value, which differs from a strike that answers with an empty list.
    // `selectionRects` turns both into an empty list for callers that do not care.
    if (!laidOut)
        return std::nullopt;
    return laidOut->getSelectionRegion(range, leadingEdge, unifyHeight);
}

std::vector<pf::Rect> VXTextBoxRendering::selectionRects(pf::Range range, bool leadingEdge, bool unifyHeight) const
{
    return getSelectionRectsForRangeLeadingEdgeUnifyHeight(range, leadingEdge, unifyHeight)
        .value_or(std::vector<pf::Rect>{});
}

pf::Rect VXTextBoxRendering::refreshRectForRange(pf::Range range) const
{
    VXStrike* laidOut = madeStrike();
    return laidOut ? laidOut->refreshRectForRange(range) : pf::ZeroRect;
}

pf::Point VXTextBoxRendering::getGlyphOriginAtOffset(uint64_t offset) const
{
    // The place is read from the selection of one character, without unified height, and is the
    // zero point when that selection is empty.
    const std::vector<pf::Rect> rects = selectionRects({offset, 1}, true, false);
    return rects.empty() ? pf::ZeroPoint : rects.front().origin;
}

VXCharacterEdge VXTextBoxRendering::hitTestContainerPoint(pf::Point point) const
{
    return hitTestContainerAdjustForClick(point, true);
}

VXCharacterEdge VXTextBoxRendering::hitTestContainerAdjustForClick(pf::Point point, bool adjustForClick) const
{
    VXStrike* laidOut = madeStrike();
    return laidOut ? laidOut->hitTestStrike(point, adjustForClick) : VXCharacterEdge{};
}

bool VXTextBoxRendering::pointDescentAscentForTextLocation(pf::Point* point, double* descent, double* ascent,
                                                           VXTextLocation location) const
{
    // Refused locations leave the three output values untouched, so callers must look at the
    // result before using them.
    if (!VXTextLocationIsPlainLocation(location) || VXTextLocationNotFound(location))
        return false;
    const pf::Range caret{location.rootOffset, 0};
    // The caret is an empty range measured twice. The unified rectangle gives the full height at
    // the caret, and the other one gives the baseline through its lower edge.
    const std::vector<pf::Rect> unified = selectionRects(caret, true, true);
    if (unified.empty())
        return false;
    const std::vector<pf::Rect> baseline = selectionRects(caret, true, false);
    const pf::Rect u = unified.front();
    // Without a second rectangle the unified one stands in, which makes the descent 0 and the
    // ascent the whole height.
    const pf::Rect b = baseline.empty() ? u : baseline.front();
    if (point)
        *point = u.origin;
    // With the unified rectangle at y 10 and 14 high, and the other at y 13, the descent is 3 and
    // the ascent 24 - 13 = 11. The two always add up to the unified height.
    if (descent)
        *descent = b.origin.y - u.origin.y;
    if (ascent)
        *ascent = pf::maxY(u) - b.origin.y;
    return true;
}

void VXDrawTextBoxOverflowMark(pf::GraphicsContext* context, pf::Point origin)
{
    if (!context)
        return;
    // A red square with a white plus: more text lies below the box's edge.
    const double w = VXTextBoxOverflowMarkSize.width, h = VXTextBoxOverflowMarkSize.height;
    context->saveGState();
    // The square is filled first because the white bars must lie on top of it.
    context->setFillColor(0.85, 0.1, 0.1, 1);
    context->fillRect({origin, VXTextBoxOverflowMarkSize});
    context->setFillColor(1, 1, 1, 1);
    // Each bar is 1 thick, moved back by 0.5 to sit on the middle, and stops 2 short of the edges.
    // On a mark 10 wide this bar would run from 2 to 8.
    context->fillRect({{origin.x + 2, origin.y + h / 2 - 0.5}, {w - 4, 1}});
    context->fillRect({{origin.x + w / 2 - 0.5, origin.y + 2}, {1, h - 4}});
    context->restoreGState();
}
