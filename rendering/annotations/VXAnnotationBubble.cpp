/*
 * Measures, draws and hit-tests one bubble of the annotations pane, which shows either a comment
 * or a tracked change. The constructor measures the text to fix the frame's size; the text area
 * and the buttons are then derived from that frame, with the origin at the bubble's lower left
 * corner and y growing upwards. A comment's text becomes a strike: drawing may lay it out for a
 * single pass, while methods that hand out pointers into it first keep it in cache_strike_. A
 * tracked change has no strike, so its text queries come back empty and its description is drawn
 * as a plain label.
 */
#include "rendering/annotations/VXAnnotationBubble.h"

#include "rendering/annotations/VXAnnotationArtwork.h"
#include "strikes/clusters/VXVerticalStrikeCluster.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "paragraph/drawing/VXDrawingHelpers.h"
#include "paragraph/drawing/VXStringDrawing.h"
#include "strikes/features/VXViewFeatureZone.h"
#include "strikes/lines/VXLineStrike.h"

#include "document/flow/VXFlowLayout.h"
#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "attributes/colors/VXColor.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "paragraph/attributes/VXEffectiveParagraphAttributes.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"
#include "structure-operations/revisions/VXAnnotationLocation.h"

#include "pf/MutableAttributedString.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <typeinfo>

namespace {

constexpr double kTitleSize = 9;
constexpr double kCornerRadius = 5;
constexpr double kButtonSize = 13;
// Seconds from the start of 1970 to the start of 2001 (GMT): time stamps
// count from the latter.
constexpr qint64 kSecondsFrom1970To2001 = 978307200;

// Rounds to a whole number in single precision, halves away from zero.
double roundSingle(double value) { return double(std::round(float(value))); }

// In US English "dddd, MMMM d, yyyy" becomes "MMM d, yyyy". The weekday is taken out only where a
// space, or a comma and a space, follows it.
QString mediumDatePattern(const QLocale& locale)
{
    // The long pattern without the weekday and with the short month name.
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    pattern.remove(QStringLiteral("dddd, "));
    pattern.remove(QStringLiteral("dddd "));
    pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return pattern;
}

void strokeRect(pf::GraphicsContext* context, const pf::Rect& rect)
{
    context->beginPath();
    context->addRect(rect);
    context->strokePath();
}

} // namespace

pf::Ref<VXAnnotationBubble> VXAnnotationBubble::initWithLocationDrawUserNameDrawDate(
    pf::Ref<VXAnnotationLocation> location, bool drawUserName, bool drawDate)
{
    return pf::make<VXAnnotationBubble>(std::move(location), drawUserName, drawDate);
}

VXAnnotationBubble::VXAnnotationBubble(pf::Ref<VXAnnotationLocation> location, bool drawUserName, bool drawDate)
    : location_(std::move(location)), drawUserName_(drawUserName), drawDate_(drawDate)
{
    // Needs location_ in place, since the height depends on its text. The result has a size, but
    // its origin is zero.
    frame_ = calculateFrame();
}

VXAnnotationBubble::~VXAnnotationBubble() = default;

// A bubble without a location counts as a tracked change, so code on that branch has to test
// location_ before using it.
bool VXAnnotationBubble::isComment() const
{
    return location_ && location_->locationType() == VXAnnotationLocationTypeComment;
}

// Gives 0 when the location, its author or the author's color is missing, so the color lookups
// still get a number.
int VXAnnotationBubble::authorColorValue() const
{
    VXChangeAuthor* author = location_ ? location_->changeAuthor() : nullptr;
    VXAuthorColor* color = author ? author->color() : nullptr;
    return color ? int(color->value()) : 0;
}

// ---- geometry

double VXAnnotationBubble::textHeight()
{
    if (!isComment()) {
        const QString description = location_ ? location_->revisionDescription() : QString();
        // Two lines are kept for a description that wraps. A 9-point line of
        // the interface font may itself be taller than 11, so the test is
        // against one line of the same string rather than against 11.
        const double wrapped = heightInWidthSizeRtlBold(description, kTextFrameWidth, kTitleSize, false, true);
        const double oneLine = sizeWithSystemFontSizeRtlBold(description, kTitleSize, false, true).height;
        // The half point absorbs small differences between the two measurements. If one line
        // measures 11.2 and the wrapped text 22.4, then 22.4 exceeds 11.7 and two lines are kept;
        // a description of three or more lines also gets just two.
        return wrapped > oneLine + 0.5 ? 2 * kTitleLineHeight : kTitleLineHeight;
    }
    // Not kept, because the constructor comes through here before frame_ has its size: the strike
    // has been placed against the wrong height, and the text queries use a kept strike without
    // moving it again.
    pf::Ref<VXStrike> strike = annotationTextStrike(false);
    return strike ? strike->bounds().size.height : 0;
}

pf::Rect VXAnnotationBubble::calculateFrame()
{
    // The 5 is made up of 3 points below the text and 2 between the text and the title lines.
    // textContentRect and positionStrike use the same split, so the three must change together.
    const double wanted = kTitleLineHeight * titleLineCount() + textHeight() + 5;
    // Going through single precision drops a tiny excess: 48.0000000001 becomes 48 before the
    // rounding up and stays 48, while 47.2 grows to 48. Smaller results are raised to the minimum
    // height first.
    const double height = double(std::ceil(float(std::max(kMinimumHeight, wanted))));
    return {{0, 0}, {kWidth, height}};
}

// In the bubble's own coordinates, without the frame's origin. In a frame 60 high whose title
// lines take 22, the rectangle is 33 high and runs from y 3 to 36, which leaves 2 points below the
// titles at 38.
pf::Rect VXAnnotationBubble::textContentRect() const
{
    return {{kTextOriginX, 3},
            {frame_.size.width - 10, frame_.size.height - (kTitleLineHeight * titleLineCount() + 5)}};
}

// The inset counts from the frame's right edge to the button's left side, so 16 leaves 3 points
// beside a 13-point button. The fixed 16 in the height leaves the same 3 points above it.
pf::Rect VXAnnotationBubble::buttonRect(double rightInset) const
{
    return {{frame_.size.width - rightInset, frame_.size.height - 16}, {kButtonSize, kButtonSize}};
}

// Measured from the right edge, reject covers 16 to 3 and accept 33 to 20, so 4 points part the
// two buttons.
pf::Rect VXAnnotationBubble::rejectButtonRect() const { return buttonRect(16); }
pf::Rect VXAnnotationBubble::acceptButtonRect() const { return buttonRect(33); }

// ---- the comment's text

pf::Ref<VXStrike> VXAnnotationBubble::layoutCommentText() const
{
    pf::AttributedString* text = location_ ? location_->annotationText() : nullptr;
    if (!text || text->length() == 0)
        return nullptr;
    // The annotation styles go on a copy, so the comment's own text keeps its attributes.
    pf::Ref<pf::MutableAttributedString> styled = text->mutableCopy();
    const pf::Range all{0, styled->length()};
    // All three styles cover the whole range, so character, paragraph and list styles that the
    // comment brought along give way to the annotation ones.
    styled->addAttributeValueRange(kCharacterStyleKey,
                                   pf::Ref<pf::Object>(VXCharacterStyle::annotationCharacterStyle()), all);
    styled->addAttributeValueRange(xml_paragraph_style,
                                   pf::Ref<pf::Object>(VXParagraphStyle::annotationParagraphStyle()), all);
    styled->addAttributeValueRange(kListStyleKey, pf::Ref<pf::Object>(VXListStyle::annotationListStyle()), all);

    VXLineProviderParameters parameters;
    parameters.text = styled.get();
    parameters.layoutOwner = const_cast<VXAnnotationBubble*>(this);
    pf::Ref<VXSingleFrameLayoutEngine> engine =
        VXSingleFrameLayoutEngine::initWithFrameWidthLineProviderParametersPageInfoProvider(kTextFrameWidth,
                                                                                            parameters, nullptr);
    engine->runLayout(nullptr);
    pf::Ref<pf::MutableArray> lines = engine->detacheLines();
    std::vector<pf::Ref<VXStrike>> strikes;
    uint64_t length = 0;
    // Gathers the lines and their furthest logical end: lines ending at 12 and 30 give the cluster
    // the range {0, 30}. Elements that are not strikes are passed over.
    for (size_t i = 0; i < lines->count(); ++i)
        if (auto* line = dynamic_cast<VXStrike*>(lines->objectAtIndex(i))) {
            strikes.emplace_back(line);
            length = std::max(length, line->logicalEnd());
        }
    // Without a line there is nothing to stack; the callers read null as a bubble with no text to
    // show or query.
    if (strikes.empty())
        return nullptr;
    auto cluster = VXVerticalStrikeCluster::initWithStrikesNoCopyLogicalRange(std::move(strikes), {0, length});
    // Laid out first and measured second; textHeight and positionStrike then read the bounds of
    // the finished cluster.
    cluster->layout();
    cluster->calculateMeasures();
    return cluster;
}

// A kept strike is returned whatever keep says. Otherwise the text is laid out anew, and with keep
// false the caller's reference is the one to hold on to while the strike is in use. Null means a
// tracked change or a comment without text.
pf::Ref<VXStrike> VXAnnotationBubble::annotationTextStrike(bool keep)
{
    if (cache_strike_)
        return cache_strike_;
    if (!isComment())
        return nullptr;
    pf::Ref<VXStrike> strike = layoutCommentText();
    if (!strike)
        return nullptr;
    positionStrike(strike.get());
    if (keep)
        cache_strike_ = strike;
    return strike;
}

// The bare pointer stays valid because cache_strike_ holds the strike. With keep false the
// temporary reference would be the last one, and the strike could be gone before the caller used
// it.
VXStrike* VXAnnotationBubble::keptStrike() const
{
    return const_cast<VXAnnotationBubble*>(this)->annotationTextStrike(true).get();
}

void VXAnnotationBubble::positionStrike(VXStrike* strike) const
{
    if (!strike)
        return;
    const double height = strike->bounds().size.height;
    // Puts the top of the text 2 points below the title lines, so spare room in a bubble of
    // minimum height falls at the bottom. In a frame 60 high with 22 of titles, a text 20 high
    // starts at y 16 and ends at 36.
    strike->translateTo(kTextOriginX, frame_.size.height - (height + kTitleLineHeight * titleLineCount() + 2));
}

// A tracked change reports 0 even though it draws a description, because that description is a
// label and not text that can be selected.
uint64_t VXAnnotationBubble::logicalLength() const
{
    pf::AttributedString* text = isComment() ? location_->annotationText() : nullptr;
    return text ? text->length() : 0;
}

// ---- drawing

const VXAnnotationBubble::DateFormatter& VXAnnotationBubble::dateFormatter()
{
    // Built at the first call; later calls return the same instance.
    static const DateFormatter formatter;
    return formatter;
}

QString VXAnnotationBubble::DateFormatter::stringFromTimeStamp(double secondsSince2001) const
{
    // Time stamp 0 gives 978307200000 milliseconds, midnight GMT at the start of 2001, and 0.5
    // gives 500 more. Rounding keeps a fraction that binary cannot hold exactly from falling to
    // the millisecond below.
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(
        qint64(std::llround((secondsSince2001 + double(kSecondsFrom1970To2001)) * 1000)), Qt::UTC);
    const QLocale locale;
    // Converted before the date and the time are split, since the day can change too: 23:30 GMT is
    // already the next day in a zone one hour ahead.
    const QDateTime local = time.toLocalTime();
    return locale.toString(local.date(), mediumDatePattern(locale)) + QLatin1Char(' ')
           + locale.toString(local.time(), QLocale::ShortFormat);
}

void VXAnnotationBubble::renderInRectContextRenderOptionsRenderingDelegate(const pf::Rect& rect,
                                                                         pf::GraphicsContext* context,
                                                                         uint32_t renderOptions,
                                                                         VXRenderingDelegate* delegate)
{
    // A rectangle with nothing inside its outline (a pane of no width, a
    // damaged frame) draws nothing.
    const bool drawable = std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && rect.size.width > 2
                          && rect.size.height > 3 && std::isfinite(rect.size.width) && std::isfinite(rect.size.height);
    // The limits of 2 and 3 belong to the insets used below: r loses 1 point of height, and an
    // inset of 1 takes 2 more from both directions. A height of 4 still leaves 1 point, a height
    // of 3 nothing.
    if (!context || !drawable)
        return;
    context->saveGState();
    // From here on the bubble's lower left corner is the origin. The titles and the outline are
    // placed from rect, but the text and the buttons from frame_, so they line up only when rect
    // has the frame's size.
    context->translate(rect.origin.x, rect.origin.y);
    // Leaves out the lowest 1-point strip: a rectangle 40 high gives an r that runs from y 1 to
    // 40.
    const pf::Rect r{{0, 1}, {rect.size.width, rect.size.height - 1}};
    // Both bits are needed for the gradient; with fills but no screen bit the bubble still gets
    // its outline further down.
    const bool onScreen = (renderOptions & VXAnnotationRenderFills) && (renderOptions & VXAnnotationRenderOnScreen);
    if (onScreen)
        drawBackground(context, r, renderOptions);
    if (renderOptions & VXAnnotationRenderMarkup)
        drawTitleLines(context, rect.size.height, renderOptions);
    // This inner pair confines the clip to the text. Without it the buttons and the outline, which
    // lie outside the text rectangle, would be cut away.
    context->saveGState();
    context->clipToRect(textContentRect());
    drawText(context, renderOptions, delegate);
    context->restoreGState();
    // Comes last so that the buttons lie over the end of a long name or date in the title lines.
    if (renderOptions & VXAnnotationRenderFills)
        drawDecorations(context, r, renderOptions);
    context->restoreGState();
}

void VXAnnotationBubble::drawBackground(pf::GraphicsContext* context, const pf::Rect& r, uint32_t renderOptions)
{
    const int author = authorColorValue();
    if (!isComment()) {
        MYCGContextDrawGradientInRect(context, VXFColor_AuthorColorWithValueAndType(author, 3, renderOptions),
                                      VXFColor_AuthorColorWithValueAndType(author, 4, renderOptions), false, r);
        // Black at 0.1 takes a pure white to 0.9. The overlay for a selected comment is fainter,
        // at 0.03, and takes it to 0.97.
        if (selected_) {
            context->setFillColor(0, 0, 0, 0.1);
            context->fillRect(r);
        }
        return;
    }
    // A comment takes its author's colors only when the option asks for them, whereas a tracked
    // change has them in either case.
    const bool authorColors = renderOptions & VXAnnotationRenderAuthorColors;
    const VXFColor top = authorColors ? VXFColor_AuthorColorWithValueAndType(author, 3, renderOptions)
                                      : VXFColor_AnnotationBubbleBackgroundColorGradientTop(renderOptions);
    const VXFColor bottom = authorColors ? VXFColor_AuthorColorWithValueAndType(author, 4, renderOptions)
                                         : VXFColor_AnnotationBubbleBackgroundColorGradientBottom(renderOptions);
    // The inset and the radius match the selected outline in drawDecorations, whose 2-point line
    // is centered on this edge.
    MYCGContextDrawGradientInRoundRect(context, top, bottom, false, kCornerRadius, pf::insetRect(r, 1, 1));
    if (selected_) {
        context->setFillColor(0, 0, 0, 0.03);
        context->beginPath();
        VXContextSetPathToRoundRect(context, kCornerRadius, r);
        context->fillPath();
    }
}

void VXAnnotationBubble::drawTitleLines(pf::GraphicsContext* context, double height, uint32_t renderOptions)
{
    const bool dark = renderOptions & VXAnnotationRenderDark;
    if (drawUserName_) {
        VXChangeAuthor* author = location_ ? location_->changeAuthor() : nullptr;
        drawAtPointSizeContextExtendLeftRtlBoldColorPointIsBaselineDarkMode(
            author ? author->name() : QString(), {kTextOriginX, height - kTitleLineHeight}, kTitleSize, context,
            VXPointLabelStyle{.bold = isComment(), .pointIsBaseline = true, .darkMode = dark});
    }
    if (drawDate_) {
        // Baselines count down from the top, so the date moves up into the first line when no name
        // is drawn. If a title line took 11 in a height of 60, the date would sit at 38 below a
        // name and at 49 without one.
        const double baseline = height - kTitleLineHeight * (drawUserName_ ? 2 : 1);
        drawAtPointSizeContextExtendLeftRtlBoldColorPointIsBaselineDarkMode(
            dateFormatter().stringFromTimeStamp(location_ ? location_->timeStamp() : 0), {kTextOriginX, baseline}, kTitleSize,
            context, VXPointLabelStyle{.pointIsBaseline = true, .darkMode = dark});
    }
}

void VXAnnotationBubble::drawText(pf::GraphicsContext* context, uint32_t renderOptions,
                                  VXRenderingDelegate* delegate)
{
    if (!isComment()) {
        if (!(renderOptions & VXAnnotationRenderMarkup) || !location_)
            return;
        // The label is plain black unless the dark option is set, which converts the ink before
        // the color object is made.
        VXFColor ink = VXFColorBlack();
        if (renderOptions & VXAnnotationRenderDark)
            ink = VXFColorConvertToDarkMode(ink, true);
        pf::Ref<VXColor> color = VXColor::colorWithFColor(ink);
        drawInRectSizeContextRtlBoldColorAlign(location_->revisionDescription(), textContentRect(), kTitleSize,
                                               context, false, true, color.get(), VXParagraphAlignmentStart);
        return;
    }
    // A kept strike is reused; without one the layout serves this pass alone, so bubbles that are
    // merely drawn do not hold on to their text layout.
    pf::Ref<VXStrike> strike = annotationTextStrike(false);
    if (!strike)
        return;
    // Repeated for a kept strike, whose place was worked out from the frame height at the time it
    // was laid out.
    positionStrike(strike.get());
    const pf::Rect area = textContentRect();
    // The order makes the layers: the strike's background, the delegate's background, the text,
    // then the delegate's foreground. If the delegate's background came after drawStrike, it would
    // cover the letters. The delegate's two calls depend on their own option bit and not on the
    // markup bit.
    if (renderOptions & VXAnnotationRenderMarkup)
        strike->drawStrikeBackground(context, area, renderOptions, delegate);
    if ((renderOptions & VXAnnotationRenderDelegateDraws) && delegate)
        delegate->drawBackgroundForObjectContextRenderOptions(this, context, renderOptions);
    if (renderOptions & VXAnnotationRenderMarkup)
        strike->drawStrike(context, area, renderOptions, delegate);
    if ((renderOptions & VXAnnotationRenderDelegateDraws) && delegate)
        delegate->drawForegroundForObjectContextRenderOptions(this, context, renderOptions);
}

void VXAnnotationBubble::drawDecorations(pf::GraphicsContext* context, const pf::Rect& r, uint32_t renderOptions)
{
    const int author = authorColorValue();
    // The buttons show only on screen and under the mouse. A comment gets the reject mark alone,
    // since there is no change in it to accept.
    if ((renderOptions & VXAnnotationRenderOnScreen) && mouseOver_) {
        drawTitleButtonInContextRectImageHilightedAuthorColorRenderOptions(
            context, rejectButtonRect(), kAnnotationBubbleRejectImage, rejectHilight_, author, renderOptions);
        if (!isComment())
            drawTitleButtonInContextRectImageHilightedAuthorColorRenderOptions(
                context, acceptButtonRect(), kAnnotationBubbleAcceptImage, acceptHilight_, author, renderOptions);
    }
    if (!isComment()) {
        VXFColorSetStrokeIn(context, VXFColor_AuthorColorWithValueAndType(author, 7, renderOptions));
        strokeRect(context, pf::insetRect(r, 0.5, 0.5));
    } else {
        const VXFColor outline = (renderOptions & VXAnnotationRenderAuthorColors)
                                     ? VXFColor_AuthorColorWithValueAndType(author, 7, renderOptions)
                                     : VXFColor_AnnotationBubbleFrameColor(renderOptions);
        VXFColorSetStrokeIn(context, outline);
        if (selected_) {
            // Centered 1 point inside r, the 2-point line reaches exactly to the edge of r and not
            // beyond it.
            context->setLineWidth(2);
            context->beginPath();
            VXContextSetPathToRoundRect(context, kCornerRadius, pf::insetRect(r, 1, 1));
            context->strokePath();
        } else {
            // The half-point inset makes a 1-point line cover whole units: the left side runs at x
            // 0.5 and covers 0 to 1, the bottom runs at y 1.5 and covers 1 to 2.
            context->setLineWidth(1);
            strokeRect(context, pf::insetRect(r, 0.5, 0.5));
        }
    }
    // Drawn after the outline, so whatever the attachment paints lies on top of the bubble.
    if (attachment_)
        attachment_->drawStrikeBoxAttachmentRenderOptions(this, renderOptions);
}

void VXAnnotationBubble::drawTitleButtonInContextRectImageHilightedAuthorColorRenderOptions(
    pf::GraphicsContext* context, const pf::Rect& rect, const QString& image, bool hilighted, int authorColor,
    uint32_t renderOptions)
{
    VXFColor fill;
    // Tracked changes use the author's color in either case, and highlighting picks another shade
    // of it. Comments use the neutral close button colors unless author colors are asked for.
    if (!isComment() || (renderOptions & VXAnnotationRenderAuthorColors))
        fill = VXFColor_AuthorColorWithValueAndType(authorColor, hilighted ? 6 : 5, renderOptions);
    else
        fill = hilighted ? VXFColor_AnnotationBubbleCloseButtonHilightedColor(renderOptions)
                         : VXFColor_AnnotationBubbleCloseButtonNormalColor(renderOptions);
    VXFColorSetFillIn(context, fill);
    // The smaller side sets the circle, so it stays inside a rectangle that is not square. A
    // 13-point button gives a radius of 6.5.
    const double radius = std::min(rect.size.width, rect.size.height) / 2;
    context->beginPath();
    context->addArc({pf::midX(rect), pf::midY(rect)}, radius, 0, 2 * M_PI, false);
    context->closePath();
    context->fillPath();
    // The mark keeps its 9 points whatever the button's size; in a 13-point button that leaves 2
    // points on each side.
    const pf::Rect square{{pf::midX(rect) - 4.5, pf::midY(rect) - 4.5}, {9, 9}};
    VXDrawAnnotationArtworkInRect(context, image, square, 1.0);
}

// Works out the line from the bubble to its place on the page, in view coordinates. As
// drawConnectionsInContext passes them, P and s are the page's rectangle and scaling, F and b
// those of the bubble page, and m is the page's left margin. The result is empty without a
// location and otherwise has three points, or four when the place has a descent height.
std::vector<pf::Point> VXAnnotationBubble::connectionPoints(pf::Rect P, double s, pf::Rect F, double b, double m,
                                                            bool compactViewMode) const
{
    if (!location_)
        return {};
    const double x = location_->locationInPage().x;
    const double y = roundSingle(location_->locationInPage().y);
    const double d = isComment() ? 0 : location_->descentHeight();
    std::vector<pf::Point> points;
    // Starts just inside the right edge of the bubble page, at a fixed drop below the bubble's
    // top. frame_ is in unscaled bubble page units, hence the factor b before the origin is added.
    points.push_back({pf::maxX(F) - 1, (pf::maxY(frame_) - kConnectionDrop) * b + F.origin.y});
    // The bend already lies at the height of the place, so the next stretch is horizontal. In the
    // compact mode it sits 10 units right of the bubble, otherwise in the middle of the left
    // margin: with P at x 100, s 2 and m 20 it is at 120.
    if (compactViewMode)
        points.push_back({F.origin.x + (pf::maxX(frame_) + 10) * b, P.origin.y + s * y});
    else
        points.push_back({P.origin.x + s * m / 2, P.origin.y + s * y});
    // With P at (100, 50), s 2 and a place at (30, 40.4), y is first rounded to 40 and the point
    // is (160, 130).
    points.push_back({P.origin.x + s * x, P.origin.y + s * y});
    // A tracked change adds an upright stroke at its place: a descent height of 12 in the same
    // example leads on to (160, 154). Comments have d at 0 and end at the point before.
    if (d > 0)
        points.push_back({P.origin.x + s * x, P.origin.y + s * (y + d)});
    return points;
}

void VXAnnotationBubble::drawConnectionsInContext(pf::GraphicsContext* context, pf::Rect pageRectInView,
                                                  double pageScaling, pf::Rect bubblePageFrameInView,
                                                  double bubblePageScaling, double pageLeftMargin,
                                                  bool compactViewMode, uint32_t renderOptions)
{
    if (!context)
        return;
    const std::vector<pf::Point> points = connectionPoints(pageRectInView, pageScaling, bubblePageFrameInView,
                                                           bubblePageScaling, pageLeftMargin, compactViewMode);
    if (points.empty())
        return;
    for (const pf::Point& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;   // a damaged place on the page: no line rather than a broken drawing
    // Saved only after the last early return, so the save is matched by the restore at the end.
    context->saveGState();
    const bool authorTint = !isComment() || (renderOptions & VXAnnotationRenderAuthorColors);
    VXFColorSetStrokeIn(context, authorTint ? VXFColor_AuthorColorWithValueAndType(authorColorValue(), 2, renderOptions)
                                            : VXFColor_AnnotationBubbleFrameColor(renderOptions));
    context->setLineWidth(selected_ ? 2 : 0.5);
    context->beginPath();
    // Rounding down and adding a half sends 120.0 and 120.9 alike to 120.5. It is done to the
    // finished view coordinates, after the scaling.
    for (size_t i = 0; i < points.size(); ++i) {
        // On pixel centres, so that thin lines stay crisp.
        const pf::Point p{std::floor(points[i].x) + 0.5, std::floor(points[i].y) + 0.5};
        if (i == 0)
            context->moveTo(p);
        else
            context->lineTo(p);
    }
    context->strokePath();
    context->restoreGState();
}

// ---- elements

VXAnnotationsPaneElementType VXAnnotationBubble::hitTestPoint(pf::Point point) const
{
    // The point is in the same coordinates as frame_, while the button rectangles count from the
    // bubble's corner, hence the subtraction below.
    if (!pf::rectContainsPoint(frame_, point))
        return VXAnnotationsPaneElementNone;
    const pf::Point local{point.x - frame_.origin.x, point.y - frame_.origin.y};
    // The buttons lie inside the frame, so they have to be tested before the bubble itself is
    // given as the answer.
    if (pf::rectContainsPoint(rejectButtonRect(), local))
        return VXAnnotationsPaneElementReject;
    if (pf::rectContainsPoint(acceptButtonRect(), local))
        return VXAnnotationsPaneElementAccept;
    return VXAnnotationsPaneElementBubble;
}

// Answers in the coordinates of frame_, so the buttons are moved by its origin, the reverse of the
// step in hitTestPoint. Other element types give the zero rectangle.
pf::Rect VXAnnotationBubble::rectForElementType(VXAnnotationsPaneElementType type) const
{
    switch (type) {
    case VXAnnotationsPaneElementBubble: return frame_;
    case VXAnnotationsPaneElementReject: return pf::offsetRect(rejectButtonRect(), frame_.origin.x, frame_.origin.y);
    case VXAnnotationsPaneElementAccept: return pf::offsetRect(acceptButtonRect(), frame_.origin.x, frame_.origin.y);
    default: return pf::ZeroRect;
    }
}

// Returns the button's area whether or not the flag changed, and the zero rectangle for elements
// that have no highlight.
pf::Rect VXAnnotationBubble::setHilightForElementType(bool hilight, VXAnnotationsPaneElementType type)
{
    if (type == VXAnnotationsPaneElementReject)
        rejectHilight_ = hilight;
    else if (type == VXAnnotationsPaneElementAccept)
        acceptHilight_ = hilight;
    else
        return pf::ZeroRect;
    return rectForElementType(type);
}

bool VXAnnotationBubble::hilightForElementType(VXAnnotationsPaneElementType type) const
{
    if (type == VXAnnotationsPaneElementReject)
        return rejectHilight_;
    if (type == VXAnnotationsPaneElementAccept)
        return acceptHilight_;
    return false;
}

// The result tells whether the state flipped: a second call with the same value returns false.
bool VXAnnotationBubble::setSelected(bool selected)
{
    const bool changed = selected_ != selected;
    selected_ = selected;
    return changed;
}

bool VXAnnotationBubble::setBubbleMouseOver(bool mouseOver)
{
    const bool changed = mouseOver_ != mouseOver;
    mouseOver_ = mouseOver;
    return changed;
}

// Bubbles are equal when frame, position included, and location agree; selection, highlights and
// mouse state do not count. When a location is missing, they are equal only if both lack one.
bool VXAnnotationBubble::isEqualToAnnotationBubble(const VXAnnotationBubble* other) const
{
    if (!other || frame_ != other->frame_)
        return false;
    if (!location_ || !other->location_)
        return location_ == other->location_;
    return location_->isEqualToAnnotaionLocation(other->location_.get());
}

bool VXAnnotationBubble::isEqual(const pf::Object* other) const
{
    auto* bubble = dynamic_cast<const VXAnnotationBubble*>(other);
    // The exact class is compared, so a bubble never equals an instance of a derived class and the
    // answer is the same from either side.
    return bubble && typeid(*bubble) == typeid(*this) && isEqualToAnnotationBubble(bubble);
}

QString VXAnnotationBubble::description() const
{
    // The location's text goes in last, so a percent sign with a digit in it is not taken for one
    // of the markers.
    return QStringLiteral("<VXAnnotationBubble frame (%1 %2 %3 %4) %5>")
        .arg(frame_.origin.x)
        .arg(frame_.origin.y)
        .arg(frame_.size.width)
        .arg(frame_.size.height)
        .arg(location_ ? location_->description() : QStringLiteral("no location"));
}

// ---- strike container

VXAffineTransform VXAnnotationBubble::contentTransform() const
{
    VXAffineTransform transform;
    // A pure shift by the frame's origin, the same one that hitTestContainerAdjustForClick
    // subtracts from its point.
    transform.tx = frame_.origin.x;
    transform.ty = frame_.origin.y;
    return transform;
}

// Takes a point already counted from the bubble's corner and passes it on as it is, unlike the
// next method, which expects the coordinates of frame_. Without a strike the edge is a default
// one.
VXCharacterEdge VXAnnotationBubble::hitTestContainerPoint(pf::Point point) const
{
    VXStrike* strike = keptStrike();
    return strike ? strike->hitTestStrike(point, true) : VXCharacterEdge{};
}

VXCharacterEdge VXAnnotationBubble::hitTestContainerAdjustForClick(pf::Point point, bool adjustForClick) const
{
    VXStrike* strike = keptStrike();
    if (!strike)
        return {};
    return strike->hitTestStrike({point.x - frame_.origin.x, point.y - frame_.origin.y}, adjustForClick);
}

std::optional<std::vector<pf::Rect>> VXAnnotationBubble::getSelectionRectsForRangeLeadingEdgeUnifyHeight(
    pf::Range range, bool leadingEdge, bool unifyHeight) const
{
    VXStrike* strike = keptStrike();
    // No value means that there is no text at all, which a caller can tell apart from an empty
    // list for a range without rectangles. The rectangles are passed on without the frame's
    // origin.
    if (!strike)
        return std::nullopt;
    return strike->getSelectionRegion(range, leadingEdge, unifyHeight);
}

pf::Rect VXAnnotationBubble::refreshRectForRange(pf::Range range) const
{
    VXStrike* strike = keptStrike();
    return strike ? strike->refreshRectForRange(range) : pf::ZeroRect;
}

pf::Point VXAnnotationBubble::getGlyphOriginAtOffset(uint64_t offset) const
{
    // Asks for the leading edge of a single character and takes the first rectangle; a missing
    // strike and an empty list both end as the zero point.
    const auto rects = getSelectionRectsForRangeLeadingEdgeUnifyHeight({offset, 1}, true, false);
    return rects && !rects->empty() ? rects->front().origin : pf::ZeroPoint;
}

// The result belongs to the kept strike, so it must not outlive the bubble's hold on that strike.
VXStrike* VXAnnotationBubble::strikeAtOffset(uint64_t offset) const
{
    VXStrike* strike = keptStrike();
    return strike ? strike->strikeAtOffset(offset) : nullptr;
}

VXLineStrike* VXAnnotationBubble::lineStrikeAtOffsetOffsetCorrectionLengthCorrection(uint64_t offset,
                                                                                    int64_t* offsetCorrection,
                                                                                    int64_t* lengthCorrection) const
{
    // Both corrections are zero because the strike was laid out from a copy of the whole text, so
    // its offsets are the comment's own. Either pointer may be null.
    if (offsetCorrection)
        *offsetCorrection = 0;
    if (lengthCorrection)
        *lengthCorrection = 0;
    VXStrike* strike = keptStrike();
    return strike ? strike->lineStrikeAtOffset(offset) : nullptr;
}

uint64_t VXAnnotationBubble::lineIndexForOffset(uint64_t offset) const
{
    // Nothing needs to be kept here, since only a number leaves the method.
    pf::Ref<VXStrike> strike = const_cast<VXAnnotationBubble*>(this)->annotationTextStrike(false);
    return strike ? strike->lineIndexForOffset(offset) : VXStrikeNotFound;
}

VXLineStrike* VXAnnotationBubble::lineStrikeForLineIndex(uint64_t index) const
{
    // Not kept: the line lives on in the kept strike only, so keep when there is one.
    VXStrike* strike = cache_strike_ ? cache_strike_.get() : keptStrike();
    return strike ? strike->lineStrikeForLineIndex(index) : nullptr;
}

// ---- zones

void VXAnnotationBubble::addViewFeatureZonesViewTranslationRenderingDelegate(pf::MutableArray* zones,
                                                                            pf::Point translation,
                                                                            VXRenderingDelegate* delegate)
{
    if (!zones)
        return;
    // The bubble's own corner in the view: a translation of (10, 20) and a frame at (5, 100) give
    // (15, 120), and the text rectangle then starts at y 123.
    const pf::Point t{translation.x + frame_.origin.x, translation.y + frame_.origin.y};
    if (!isComment()) {
        // The whole bubble becomes one tooltip area with the bubble as its owner;
        // viewStringForToolTipPointUserData supplies the full description, which the two lines of
        // the label may cut short.
        zones->addObject(VXTooltipRect::tooltipRectWithRectTooltipOwner({t, frame_.size}, this));
        return;
    }
    // The delegate's zones enter the array ahead of the text cursor's.
    if (delegate)
        delegate->addViewFeatureZonesForObjectViewTranslation(zones, this, t);
    zones->addObject(VXCursorRect::cursorRectWithCursorTypeRect(VXCursorIBeam,
                                                                pf::offsetRect(textContentRect(), t.x, t.y)));
}

// The point is ignored, as the text is the same all over the bubble. A comment gives an empty
// string.
QString VXAnnotationBubble::viewStringForToolTipPointUserData(pf::Point, void*) const
{
    return isComment() || !location_ ? QString() : location_->revisionDescription();
}
