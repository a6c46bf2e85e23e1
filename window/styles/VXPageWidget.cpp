/*
 * Draws a scaled picture of one page and turns mouse, keyboard and drop input into requests for
 * new margins, band heights, background colour or image. A request goes to the owner and leaves
 * the picture's own values alone; the owner is expected to call the two setters with what the
 * style then holds, page size first, and those calls move the lines. All geometry starts from
 * pageRectInView, with y growing upwards, and converts between page points and view units there.
 * Work that opens a panel or an alert is put off until the current press or drop has ended.
 */
#include "window/styles/VXPageWidget.h"

#include "window/styles/VXPageWidgetColorWell.h"
#include "window/styles/VXPageWidgetImageButton.h"

#include "palettes/page/VXSpreadPartAttributesUIController.h"
#include "controls/buttons/VXButtonTracking.h"
#include "controls/buttons/VXElementButton.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/images/VXControlImage.h"
#include "controls/drawing/VXControlDrawing.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/images/VXImageFileReading.h"

#include "attributes/colors/VXColor.h"
#include "attributes/colors/VXFColor.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "attributes/values/VXImageData.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/values/VXFloat.h"
#include "layout/pages/VXHooterHeightMeasure.h"
#include "layout/pages/VXNewPageModel.h"
#include "rendering/page/VXPageBackgroundImageDrawing.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/Window.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Room round the paper for the grips and the shadow.
constexpr double kPwPageInset = 14;
constexpr int32_t kPwMarginLineRole = 47;
constexpr int32_t kPwLabelTextRole = 1;
// The well's lower part that holds its caption.
constexpr double kPwCaptionHeight = 29;
const char* const kPwImageWellName = "page_widget_image_well";

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. The value is narrowed to float
// first, so a result such as 2.49999999999, which is 2.5 but for calculation error, also gives 3.
double pwRoundHalfAway(double value) { return double(std::round(float(value))); }

bool pwAnyNegative(const VXPageMargins& m)
{
    // The negated comparison counts a NaN margin as negative too.
    for (double value : {m.top, m.bottom, m.innerOrLeft, m.outerOrRight})
        if (!(value >= 0))
            return true;
    return false;
}

} // namespace

VXPageWidget::VXPageWidget(const pf::Rect& frame) : pf::ui::View(frame)
{
    for (VXPageWidgetBorder& border : borders_)
        border.setColorType(kPwMarginLineRole);
    // Dashed, so that a band's edge and the margin line beside it differ.
    for (VXPageWidgetBorder& edge : hooterEdges_) {
        edge.setColorType(kPwMarginLineRole);
        edge.setIsDashed(true);
    }
    // The view tree owns both button views; the members only point to them. They start hidden, as
    // there is no image yet.
    closeButtonView_ = static_cast<VXPageWidgetImageButton*>(
        addSubview(std::make_unique<VXPageWidgetImageButton>(*this, VXPageWidgetImageButton::Action::RemoveImage)));
    inspectorButtonView_ = static_cast<VXPageWidgetImageButton*>(
        addSubview(std::make_unique<VXPageWidgetImageButton>(*this, VXPageWidgetImageButton::Action::ShowInspector)));
    closeButtonView_->setHidden(true);
    inspectorButtonView_->setHidden(true);
    colorWell_ = static_cast<VXPageWidgetColorWell*>(addSubview(std::make_unique<VXPageWidgetColorWell>(pf::makeRect(0, 0, 0, 0))));
    // The well has already taken the new colour when this runs. The owner stores it or refuses it,
    // and then gives the well its colour back through setSpreadPartAttributesPageMargins.
    colorWell_->setAction([this](VXBlockBasedButton&) {
        if (owner_ && editable_)
            owner_->setBackgroundColorForPageWidget(colorWell_->color().get(), *this);
    });
    // The image well answers the pointer over it.
    setTracksMouseMoves(true);
    // This has to follow the creation of the colour well, which positionBorders moves along with
    // the lines.
    positionBorders();
    registerForDraggedTypes({pf::ui::PasteboardTypePNG, pf::ui::PasteboardTypeJPEG, pf::ui::PasteboardTypeTIFF,
                             pf::ui::PasteboardTypePDF, pf::ui::PasteboardTypeURL});
}

VXPageWidget::~VXPageWidget() = default;

void VXPageWidget::setPageSizeLandscapeInnerSideOnLeft(pf::Size paper, bool landscape, bool innerSideOnLeft)
{
    // The sides are sorted first, so the paper may come in either orientation: 595 by 842 with
    // landscape on becomes 842 by 595.
    const double shorter = std::min(paper.width, paper.height), longer = std::max(paper.width, paper.height);
    pageSize_ = landscape ? pf::Size{longer, shorter} : pf::Size{shorter, longer};
    innerSideOnLeft_ = innerSideOnLeft;
    // The margins held so far may not fit the new page, so they are limited before any line is
    // placed. The owner's next call replaces them with the style's own.
    margins_ = VXNewPageModel::limitPageMarginsPageSize(margins_, pageSize_);
    positionBorders();
}

void VXPageWidget::setSpreadPartAttributesPageMargins(VXSpreadPartAttributes* part, const VXPageMargins& margins)
{
    // Without a part the page has no bands, no colour and no image, and both band heights count as
    // automatic.
    hasHeader_ = part && part->hasHeader() && part->hasHeader()->boolValue();
    hasFooter_ = part && part->hasFooter() && part->hasFooter()->boolValue();
    // A negative stored height shows as 0.
    headerHeight_ = part && part->headerHeight() ? std::max(0.0, part->headerHeight()->floatValue()) : 0;
    footerHeight_ = part && part->footerHeight() ? std::max(0.0, part->footerHeight()->floatValue()) : 0;
    autoHeaderHeight_ = !part || VXBool::isYes(part->autoHeaderHeight());
    autoFooterHeight_ = !part || VXBool::isYes(part->autoFooterHeight());
    headerText_ = pf::Ref<pf::AttributedString>(part ? part->headerText() : nullptr);
    footerText_ = pf::Ref<pf::AttributedString>(part ? part->footerText() : nullptr);
    VXColor* color = part ? part->backgroundColor() : nullptr;
    // White is kept as no colour at all, and the drawing then fills the paper white. The well
    // still receives the colour object as it is.
    pageColor_ = color && !color->isWhite() ? std::optional<VXFColor>(color->fColor()) : std::nullopt;
    colorWell_->setColor(color);
    VXPageBackgroundImage* image = part ? part->backgroundImage() : nullptr;
    // An image object without data counts as no image, so the image well shows and the image
    // buttons go.
    backgroundImage_ = pf::Ref<VXPageBackgroundImage>(image && image->imageData() ? image : nullptr);
    // Limited against the page size already set, which is why the size has to be passed in before
    // this call.
    margins_ = VXNewPageModel::limitPageMarginsPageSize(margins, pageSize_);
    positionBorders();
    // The buttons hang below the image, whose place depends on the page rectangle and on the image
    // stored above.
    positionImageButtons();
    // An open inspector follows the image, and goes with it.
    if (inspector_ && backgroundImage_)
        inspector_->adjust();
    else if (inspector_)
        inspector_->hideWindow();
}

void VXPageWidget::setEditable(bool editable)
{
    editable_ = editable;
    colorWell_->setEnabled(editable);
    for (VXPageWidgetBorder& border : borders_)
        border.setEnabled(editable);
    // A band's edge can be used only while the band exists, so the switch for the header or footer
    // counts here as well.
    hooterEdges_[0].setEnabled(editable && hasHeader_);
    hooterEdges_[1].setEnabled(editable && hasFooter_);
    if (!editable)
        resetSelection();
    // A picture that cannot be edited takes no keyboard, nor do its buttons.
    firstResponderAcceptanceChanged();
    closeButtonView_->firstResponderAcceptanceChanged();
    inspectorButtonView_->firstResponderAcceptanceChanged();
    setNeedsDisplay();
}

void VXPageWidget::resetSelection()
{
    // Clears the line or edge, the image frame and the inspector together, so that none of them
    // still refers to a page that is no longer shown.
    selectBorder(NoBorder);
    setImageSelected(false);
    if (inspector_)
        inspector_->hideWindow();
}

void VXPageWidget::selectBorder(int which)
{
    // The four margin lines are numbered from 0 and the band edges have numbers of their own. A
    // band that is switched off cannot be selected; such a request, like an unknown number, clears
    // the selection.
    const bool isHooterEdge = (which == HeaderEdge && hasHeader_) || (which == FooterEdge && hasFooter_);
    selected_ = (which >= 0 && which < int(borders_.size())) || isHooterEdge ? which : NoBorder;
    for (int i = 0; i < int(borders_.size()); ++i)
        borders_[size_t(i)].setSelected(i == selected_);
    hooterEdges_[0].setSelected(selected_ == HeaderEdge);
    hooterEdges_[1].setSelected(selected_ == FooterEdge);
    setNeedsDisplay();
}

// ---- geometry ----

double VXPageWidget::scale() const
{
    const pf::Rect bounds = this->bounds();
    // The tighter direction decides. In a view of 350 by 370 the room is 322 by 342, so a page of
    // 600 by 800 gets the smaller of 0.537 and 0.4275.
    const double room = std::min((bounds.size.width - 2 * kPwPageInset) / pageSize_.width,
                                 (bounds.size.height - 2 * kPwPageInset) / pageSize_.height);
    // The lower bound keeps the scale positive in a view smaller than its insets; the scale would
    // otherwise turn zero or negative.
    return std::max(0.01, room);
}

pf::Rect VXPageWidget::pageRectInView() const
{
    const pf::Rect bounds = this->bounds();
    const double s = scale();
    // Whole units keep the paper's edges sharp: 600 points at 0.4275 are 256.5 and become 256. The
    // true scale then differs a little from scale() and between the two directions, so the other
    // methods divide this rectangle by the page size instead.
    const double width = std::floor(pageSize_.width * s), height = std::floor(pageSize_.height * s);
    return pf::makeRect(std::floor(bounds.origin.x + (bounds.size.width - width) / 2),
                        std::floor(bounds.origin.y + (bounds.size.height - height) / 2), width, height);
}

pf::Rect VXPageWidget::contentRectInView() const
{
    const pf::Rect page = pageRectInView();
    const double sx = page.size.width / pageSize_.width, sy = page.size.height / pageSize_.height;
    // Each edge is rounded by itself and the size is taken from the rounded edges, so all four
    // lines land on whole units. Rounding the width separately could put the right line one unit
    // off.
    const double x = std::round(page.origin.x + sx * leftMargin()), y = std::round(page.origin.y + sy * margins_.bottom);
    const double right = std::round(page.origin.x + sx * (pageSize_.width - rightMargin()));
    const double top = std::round(page.origin.y + sy * (pageSize_.height - margins_.top));
    // Margins that meet give an empty rectangle, never a negative size.
    return pf::makeRect(x, y, std::max(0.0, right - x), std::max(0.0, top - y));
}

void VXPageWidget::positionBorders()
{
    const pf::Rect page = pageRectInView();
    const pf::Rect c = contentRectInView();
    const double cx = c.origin.x, cy = c.origin.y, cw = c.size.width, ch = c.size.height;
    // The distances from the text area to the paper's edges; they are the lengths by which the
    // lines are prolonged.
    const double toRight = page.origin.x + page.size.width - (cx + cw), toLeft = cx - page.origin.x;
    const double toTop = page.origin.y + page.size.height - (cy + ch), toBottom = cy - page.origin.y;
    // The half-unit offsets below centre each line on the outermost row or column of the text
    // area. marginsForBorderAtPoint takes the same halves off again, so the two must change
    // together.
    auto& top = borders_[size_t(Border::Top)];
    auto& bottom = borders_[size_t(Border::Bottom)];
    auto& left = borders_[size_t(Border::Left)];
    auto& right = borders_[size_t(Border::Right)];
    // The lines run on to the outer edge of the page.
    top.setStartLengthPrefixLengthSuffixLength({cx + 0.5, cy + ch - 0.5}, cw - 1, innerSideOnLeft_ ? 0 : toLeft,
                                               innerSideOnLeft_ ? toRight : 0);
    bottom.setStartLengthPrefixLengthSuffixLength({cx + 0.5, cy + 0.5}, cw - 1, innerSideOnLeft_ ? 0 : toLeft,
                                                  innerSideOnLeft_ ? toRight : 0);
    // Both upright lines run up to the paper's top, but only the line on the outer side runs down
    // to the bottom. With the inner side on the left that is the right line; on an even facing
    // page it is the left one.
    left.setStartLengthPrefixLengthSuffixLength({cx + 0.5, cy + 0.5}, ch - 1, innerSideOnLeft_ ? 0 : toBottom, toTop);
    right.setStartLengthPrefixLengthSuffixLength({cx + cw - 0.5, cy + 0.5}, ch - 1, innerSideOnLeft_ ? toBottom : 0, toTop);
    // A band's edge meets the body text: the header's lower one, the footer's upper one.
    const pf::Rect header = hooterRectInView(true), footer = hooterRectInView(false);
    hooterEdges_[0].setStartLengthPrefixLengthSuffixLength({header.origin.x + 0.5, header.origin.y + 0.5},
                                                           std::max(0.0, header.size.width - 1), 0, 0);
    hooterEdges_[1].setStartLengthPrefixLengthSuffixLength(
        {footer.origin.x + 0.5, footer.origin.y + footer.size.height - 0.5}, std::max(0.0, footer.size.width - 1), 0, 0);
    // A header or footer may have been switched off since the last call, so its edge is disabled
    // here and a selection that pointed to it is dropped.
    hooterEdges_[0].setEnabled(editable_ && hasHeader_);
    hooterEdges_[1].setEnabled(editable_ && hasFooter_);
    if ((selected_ == HeaderEdge && !hasHeader_) || (selected_ == FooterEdge && !hasFooter_))
        selected_ = NoBorder;
    positionColorWell();
    setNeedsDisplay();
}

void VXPageWidget::positionColorWell()
{
    // In the paper's inner bottom corner, clear of its edge.
    const pf::Rect page = pageRectInView();
    const double inset = 4, size = VXPageWidgetColorWell::Size;
    // The inner side is the binding side, which is the right one on an even facing page, so the
    // well changes corners with it.
    const double x = innerSideOnLeft_ ? pf::minX(page) + inset : pf::maxX(page) - inset - size;
    colorWell_->setFrame(pf::makeRect(x, pf::minY(page) + inset, size, size));
}

double VXPageWidget::viewHooterHeight(bool header) const
{
    // A band that is off has no height, and the callers take 0 as nothing to draw or grab.
    if (!(header ? hasHeader_ : hasFooter_))
        return 0;
    const pf::Rect page = pageRectInView();
    const double sy = page.size.height / pageSize_.height;
    // Neither band takes more than a third of the text area in the picture, whatever the style
    // says: in an area 100 units high a header stops at 33. The stored height is not touched.
    const double third = std::floor(contentRectInView().size.height / 3);
    // A height the text sets alone shows as 12 points.
    const double points = header ? headerHeight_ : footerHeight_;
    // At half scale a height of 36 points shows as 18 units and a height of 0 as 6.
    return std::min(std::round(std::max(points, 12.0) * sy), third);
}

pf::Rect VXPageWidget::hooterRectInView(bool header) const
{
    const pf::Rect c = contentRectInView();
    const double height = viewHooterHeight(header);
    // A missing band is an empty strip on its margin line, so the code that places the edges needs
    // no special case.
    if (!(height > 0))
        return pf::makeRect(c.origin.x, header ? c.origin.y + c.size.height : c.origin.y, c.size.width, 0);
    // The header hangs from the top margin line, the footer stands on the bottom one.
    return pf::makeRect(c.origin.x, header ? c.origin.y + c.size.height - height : c.origin.y, c.size.width, height);
}

double VXPageWidget::fittingHooterHeight(bool header) const
{
    // Measured in page points on the full page width, not in the picture's units, so the result
    // can be stored in the style as it is.
    const double width = pageSize_.width - margins_.innerOrLeft - margins_.outerOrRight;
    const pf::AttributedString* text = header ? headerText_.get() : footerText_.get();
    // Narrowing to float before rounding up keeps a calculation error from costing a whole point:
    // 24.00000000001 gives 24 and not 25. Without text, or with margins that leave no width, the
    // height is 0.
    return text && width > 0 ? std::ceil(float(VXHooterHeightMeasure::heightOfTextAtWidth(text, width))) : 0;
}

std::pair<double, bool> VXPageWidget::hooterHeightForEdgeAtPoint(bool header, pf::Point point, bool maySnap) const
{
    const pf::Rect band = hooterRectInView(header);
    const double sy = pageRectInView().size.height / pageSize_.height;
    // The distance from the band's margin line to the pointer, with the half unit of the drawn
    // edge taken off. The margin line stays put while the band changes, so a drag always measures
    // from the same place. With the line at y 300 and a scale of 0.5, a pointer at 279.5 gives 20
    // units, which is 40 points.
    const double inView = header ? band.origin.y + band.size.height - (point.y + 0.5) : (point.y - 0.5) - band.origin.y;
    const double fitting = fittingHooterHeight(header);
    // The snap distance is compared in view units, so it feels the same at every scale. Within it
    // the height is the one the text needs and is marked automatic; elsewhere the height is fixed,
    // in whole points and at least 0.
    if (maySnap && std::abs(sy * fitting - inView) <= SnapDistance)
        return {fitting, true};
    return {std::max(0.0, pwRoundHalfAway(inView / sy)), false};
}

VXPageMargins VXPageWidget::marginsForBorderAtPoint(Border which, pf::Point point) const
{
    const pf::Rect page = pageRectInView();
    const double sx = page.size.width / pageSize_.width, sy = page.size.height / pageSize_.height;
    // From here on the pointer is measured from the paper's lower left corner. The half units undo
    // the offsets with which positionBorders placed the lines.
    double dx = point.x - page.origin.x, dy = point.y - page.origin.y;
    switch (which) {
    case Border::Top: dy += 0.5; break;
    case Border::Bottom: dy -= 0.5; break;
    case Border::Left: dx -= 0.5; break;
    case Border::Right: dx += 0.5; break;
    }
    dx /= sx;
    dy /= sy;
    auto atLeastZero = [](double value) { return std::max(0.0, pwRoundHalfAway(value)); };
    VXPageMargins m = margins_;
    // The margins are stored as inner and outer, while the user drags left and right; the
    // references map one onto the other, so the cases below need not care which page is shown.
    double& leftSide = innerSideOnLeft_ ? m.innerOrLeft : m.outerOrRight;
    double& rightSide = innerSideOnLeft_ ? m.outerOrRight : m.innerOrLeft;
    switch (which) {
    // The top and right margins are measured from the far edge. On a page 800 points high drawn
    // 400 units high, a top line dragged to 359.5 counts as 360 units, or 720 points, and gives a
    // margin of 80.
    case Border::Top: m.top = atLeastZero(pageSize_.height - dy); break;
    case Border::Bottom: m.bottom = atLeastZero(dy); break;
    case Border::Left: leftSide = atLeastZero(dx); break;
    case Border::Right: rightSide = atLeastZero(pageSize_.width - dx); break;
    }
    // A line cannot cross its opposite: the page model keeps the text its least room.
    return VXNewPageModel::limitPageMarginsPageSize(m, pageSize_);
}

void VXPageWidget::sendHooterHeight(bool header, double height, bool autoHeight)
{
    const double now = header ? headerHeight_ : footerHeight_;
    const bool nowAuto = header ? autoHeaderHeight_ : autoFooterHeight_;
    // A drag reports every movement of the pointer, so unchanged values are dropped here. The
    // members are not updated on purpose: if the owner refuses, the picture still shows what the
    // style holds.
    if (owner_ && (height != now || autoHeight != nowAuto))
        owner_->setHooterHeightForPageWidget(header, height, autoHeight, *this);
}

void VXPageWidget::send(VXPageMargins margins)
{
    // Nothing is sent while the pointer moves within the same whole point or pushes against a
    // limit.
    if (owner_ && !VXPageMarginsEqual(margins, margins_))
        owner_->setMarginsForPageWidget(margins, *this);
}

// ---- drawing ----

void VXPageWidget::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const pf::Rect page = pageRectInView();
    context.saveGState();
    VXFColorSetFillIn(&context, VXFColorMakeGray(0.55, 1));
    // The shadow is the paper's shape moved 3 units right and 3 down, painted first so that the
    // paper covers all but its edge.
    context.fillRect(pf::makeRect(page.origin.x + 3, page.origin.y - 3, page.size.width, page.size.height));
    VXFColorSetFillIn(&context, pageColor_ ? *pageColor_ : VXFColorWhite());
    context.fillRect(page);
    if (backgroundImage_) {
        // Placed and drawn as the pages do it, at the picture's scale.
        context.saveGState();
        context.translate(page.origin.x, page.origin.y);
        context.scale(page.size.width / pageSize_.width, page.size.height / pageSize_.height);
        VXPageBackgroundImageDrawing::drawImageInPageRect(backgroundImage_.get(),
                                                          pf::makeRect(0, 0, pageSize_.width, pageSize_.height), context);
        context.restoreGState();
    }
    const pf::Rect c = contentRectInView();
    // The bands stand inside the text area, as the pages lay them out.
    const double header = viewHooterHeight(true), footer = viewHooterHeight(false);
    VXFColorSetFillIn(&context, VXFColorMakeSRGB(0.86, 0.9, 0.97, 1));
    if (header > 0)
        context.fillRect(hooterRectInView(true));
    if (footer > 0)
        context.fillRect(hooterRectInView(false));
    // Lines of grey for the text between them.
    VXFColorSetFillIn(&context, VXFColorMakeGray(0.88, 1));
    // The lines stand for text and are 6 units apart, starting below the header and stopping above
    // the footer. In an area from y 50 to 150 without bands they run from 144 down to 54, which
    // makes 16.
    for (double y = c.origin.y + c.size.height - header - 6; y > c.origin.y + footer + 2; y -= 6)
        context.fillRect(pf::makeRect(c.origin.x + 3, y, std::max(0.0, c.size.width - 6), 2));
    if (hasHeader_)
        hooterEdges_[0].drawInContextDarkMode(&context, false);
    if (hasFooter_)
        hooterEdges_[1].drawInContextDarkMode(&context, false);
    // The selected line is left out here and drawn after the others, so that its grip is not
    // covered where two lines cross.
    for (int i = 0; i < int(borders_.size()); ++i)
        if (i != selected_)
            borders_[size_t(i)].drawInContextDarkMode(&context, false);
    if (selected_ >= 0 && selected_ < int(borders_.size()))
        borders_[size_t(selected_)].drawInContextDarkMode(&context, false);
    drawImageWell(context);
    drawImageSelection(context);
    if (dropIndicator_) {
        // A dark blue veil: the drop would give the page its image.
        VXFColorSetFillIn(&context, VXFColorMakeSRGB(0, 0, 0.5, 0.1));
        context.fillRect(page);
    }
    context.restoreGState();
}

// ---- events ----

void VXPageWidget::mouseDown(const pf::ui::MouseEvent& event)
{
    if (!editable_)
        return;
    makeFirstResponder();
    // The image buttons come first, because they are drawn above the lines and a press on one must
    // not also pick the line beneath it.
    if (trackImageButtons(event.location))
        return;
    dragged_ = NoBorder;
    // The first line that answers wins, so where two grips overlap the one with the lower number
    // is taken.
    for (int i = 0; i < int(borders_.size()); ++i)
        if (borders_[size_t(i)].hitTest(event.location)) {
            dragged_ = i;
            break;
        }
    // A margin line's grip wins over a band's edge where the two meet.
    if (dragged_ == NoBorder && hasHeader_ && hooterEdges_[0].hitTest(event.location))
        dragged_ = HeaderEdge;
    else if (dragged_ == NoBorder && hasFooter_ && hooterEdges_[1].hitTest(event.location))
        dragged_ = FooterEdge;
    // A press beside everything passes NoBorder and so clears the selection.
    selectBorder(dragged_);
    if (dragged_ == NoBorder && pf::rectContainsPoint(imageWellRectInView(), event.location)) {
        // The empty well is a button: a press released over it asks for a file.
        setImageWellPressed(true);
        // Tracks the pointer until the button is released and says whether that happened over the
        // well; the well's pressed look follows the pointer meanwhile.
        const bool inside = VXTrackPress(
            *this, [this](pf::Point p) { return pf::rectContainsPoint(imageWellRectInView(), p); },
            [this](bool pressed) { setImageWellPressed(pressed); });
        setImageWellPressed(false);
        if (inside)
            chooseImageFromWellLater();
        return;
    }
    // Beside every line and edge, a click on the image selects it.
    setImageSelected(dragged_ == NoBorder && pf::rectContainsPoint(backgroundImageRectInView(), event.location));
    if (dragged_ >= HeaderEdge && event.clickCount == 2) {
        // A double click gives the band the height its text needs.
        const bool header = dragged_ == HeaderEdge;
        // The drag is ended before the height is sent, so that a slight movement in the second
        // click does not replace the fitting height with a dragged one.
        dragged_ = NoBorder;
        sendHooterHeight(header, fittingHooterHeight(header), true);
        return;
    }
    if (dragged_ != NoBorder) {
        // The edges are stored from index 0, header first, while their selection numbers start at
        // HeaderEdge.
        const pf::Point reference = dragged_ >= HeaderEdge ? hooterEdges_[size_t(dragged_ - HeaderEdge)].referencePoint()
                                                           : borders_[size_t(dragged_)].referencePoint();
        // The grip keeps its place under the pointer.
        dragOffset_ = {reference.x - event.location.x, reference.y - event.location.y};
    }
}

void VXPageWidget::mouseDragged(const pf::ui::MouseEvent& event)
{
    if (dragged_ == NoBorder || !editable_)
        return;
    if (dragged_ >= HeaderEdge) {
        const bool header = dragged_ == HeaderEdge;
        // Holding Shift turns the snapping off, so a fixed height close to the fitting one can be
        // set.
        const auto [height, automatic] = hooterHeightForEdgeAtPoint(
            header, {event.location.x + dragOffset_.x, event.location.y + dragOffset_.y},
            !(event.modifiers & pf::ui::ModifierShift));
        sendHooterHeight(header, height, automatic);
        return;
    }
    send(marginsForBorderAtPoint(Border(dragged_),
                                 {event.location.x + dragOffset_.x, event.location.y + dragOffset_.y}));
}

void VXPageWidget::mouseUp(const pf::ui::MouseEvent&) { dragged_ = NoBorder; }

void VXPageWidget::mouseMoved(const pf::ui::MouseEvent& event)
{
    setImageWellMouseOver(editable_ && pf::rectContainsPoint(imageWellRectInView(), event.location));
    // The two image buttons are created and destroyed together, so testing one covers both. They
    // light up only while the image is selected, as they are not drawn otherwise.
    if (closeButton_) {
        closeButton_->setMouseOver(imageSelected_ && pf::rectContainsPoint(closeButton_->frame(), event.location));
        inspectorButton_->setMouseOver(imageSelected_ && pf::rectContainsPoint(inspectorButton_->frame(), event.location));
    }
}

void VXPageWidget::mouseExited(const pf::ui::MouseEvent&)
{
    setImageWellMouseOver(false);
    if (closeButton_) {
        closeButton_->setMouseOver(false);
        inspectorButton_->setMouseOver(false);
    }
}

bool VXPageWidget::stepSelectedBorder(pf::ui::Key key)
{
    // The result tells keyDown whether the key was used; on false the key goes on to the base
    // view.
    if (selected_ == NoBorder || !editable_)
        return false;
    if (selected_ >= HeaderEdge)
        return stepSelectedHooterEdge(key);
    VXPageMargins m = margins_;
    double& leftSide = innerSideOnLeft_ ? m.innerOrLeft : m.outerOrRight;
    double& rightSide = innerSideOnLeft_ ? m.outerOrRight : m.innerOrLeft;
    // The count gives the direction, 1 for a larger margin and -1 for a smaller one.
    auto step = [](double value, int count) { return VXMeasureUnit::incrementPointValueWithCountSnap(value, count, true); };
    const auto which = Border(selected_);
    switch (key) {
    case pf::ui::Key::Up:
        // The key moves the line, not the number: Up makes the top margin smaller but the bottom
        // one larger.
        if (which == Border::Top) m.top = step(m.top, -1);
        else if (which == Border::Bottom) m.bottom = step(m.bottom, 1);
        break;
    case pf::ui::Key::Down:
        if (which == Border::Top) m.top = step(m.top, 1);
        else if (which == Border::Bottom) m.bottom = step(m.bottom, -1);
        break;
    case pf::ui::Key::Left:
        if (which == Border::Left) leftSide = step(leftSide, -1);
        else if (which == Border::Right) rightSide = step(rightSide, 1);
        break;
    case pf::ui::Key::Right:
        if (which == Border::Left) leftSide = step(leftSide, 1);
        else if (which == Border::Right) rightSide = step(rightSide, -1);
        break;
    default: return false;
    }
    // A key along the line, such as Left on the top margin, changes nothing and is passed on.
    if (VXPageMarginsEqual(m, margins_))
        return false;
    // The check comes before the limiting below, so that a step past the paper's edge beeps and
    // leaves the margin alone. The key still counts as used.
    if (pwAnyNegative(m)) {
        pf::ui::Application::beep();
        return true;
    }
    // A step that would leave the text no room stops at its opposite.
    send(VXNewPageModel::limitPageMarginsPageSize(m, pageSize_));
    return true;
}

bool VXPageWidget::stepSelectedHooterEdge(pf::ui::Key key)
{
    if (key != pf::ui::Key::Up && key != pf::ui::Key::Down)
        return false;
    const bool header = selected_ == HeaderEdge;
    // Towards the body text the band grows: down for a header, up for a footer.
    const bool grows = (key == pf::ui::Key::Down) == header;
    const double now = header ? headerHeight_ : footerHeight_;
    const double height = VXMeasureUnit::incrementPointValueWithCountSnap(now, grows ? 1 : -1, true);
    if (height < 0) {
        pf::ui::Application::beep();
        return true;
    }
    // A step by key always makes the height a fixed one, even if it was automatic before.
    if (height != now && owner_)
        owner_->setHooterHeightForPageWidget(header, height, false, *this);
    return true;
}

void VXPageWidget::keyDown(const pf::ui::KeyEvent& event)
{
    // Shift+Tab is left to the window, which goes back.
    if (event.key == pf::ui::Key::Tab && !(event.modifiers & pf::ui::ModifierShift)) {
        selectNextKeyView();
        return;
    }
    if (!stepSelectedBorder(event.key))
        pf::ui::View::keyDown(event);
}

// ---- dropping a background image ----

pf::ui::DragOperation VXPageWidget::draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    setDropIndicator(false);
    // A file is judged by its first bytes before the drop is offered; the
    // names are kept, as a drop from another program may come without them.
    dragFiles_ = VXLocalFilesOfPasteboard(pasteboard);
    // Files are judged as files only. Image data on the pasteboard counts when no local file comes
    // with it.
    const bool picture = dragFiles_.isEmpty()
                             ? !pasteboard.availableTypeFromArray({pf::ui::PasteboardTypePNG, pf::ui::PasteboardTypeJPEG,
                                                                   pf::ui::PasteboardTypeTIFF, pf::ui::PasteboardTypePDF})
                                    .isEmpty()
                             : VXPasteboardOffersLocalImageFile(pasteboard);
    // Kept for the whole drag, because the later calls decide by position alone and do not read
    // the pasteboard again.
    dragAcceptable_ = editable_ && picture;
    return draggingUpdated(pasteboard, location);
}

pf::ui::DragOperation VXPageWidget::draggingUpdated(const pf::ui::Pasteboard&, pf::Point location)
{
    // The view is larger than the paper; the drop is offered only over the paper itself.
    const bool inside = dragAcceptable_ && pf::rectContainsPoint(pageRectInView(), location);
    setDropIndicator(inside);
    return inside ? pf::ui::DragOperation::Copy : pf::ui::DragOperation::None;
}

void VXPageWidget::draggingExited() { setDropIndicator(false); }

bool VXPageWidget::performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    setDropIndicator(false);
    // The names and the permission are taken and cleared in one step, so they serve one drop only
    // and nothing is left for the next drag.
    const QStringList files = std::exchange(dragFiles_, {});
    if (!std::exchange(dragAcceptable_, false) || !pf::rectContainsPoint(pageRectInView(), location) || !owner_)
        return false;
    QString reason;
    pf::Ref<VXPageBackgroundImage> image = backgroundImageFromDrop(pasteboard, files, backgroundImage_.get(), &reason);
    if (!image) {
        refuseDropLater(reason);
        return false;
    }
    // Done only once there is an image to set, so a refused drop keeps the selection and an open
    // inspector as they were.
    resetSelection();
    owner_->setBackgroundImageForPageWidget(image.get(), *this);
    return true;
}

pf::Ref<VXPageBackgroundImage> VXPageWidget::backgroundImageFromDrop(const pf::ui::Pasteboard& pasteboard,
                                                                     const QStringList& filesAtEntry,
                                                                     const VXPageBackgroundImage* replaced, QString* reason)
{
    // A new image takes over the position and opacity of the one it replaces. An object without
    // data does not count as an image, and the defaults apply: positioning value 4 and opacity 1.
    const bool keep = replaced && replaced->imageData();
    pf::Ref<VXBackgroundImagePositioning> positioning(
        keep && replaced->positioning() ? replaced->positioning()
                                        : VXBackgroundImagePositioning::backgroundImagePositioningWithValue(4));
    const double alpha = keep ? replaced->alpha() : 1.0;
    // A file goes the way of one chosen with the Choose button.
    QStringList files = VXLocalFilesOfPasteboard(pasteboard);
    // The names remembered from the start of the drag fill in when the drop itself brings none.
    if (files.isEmpty())
        files = filesAtEntry;
    // Only the first file is used when several are dropped.
    if (!files.isEmpty())
        return VXSpreadPartAttributesUIController::backgroundImageFromFile(files.first(), positioning.get(), alpha, reason);
    pf::Ref<VXImageData> data = VXImageDataFromPasteboard(pasteboard, reason);
    if (!data)
        return nullptr;
    // The name loses its last extension only: beach.v2.jpg becomes beach.v2.
    const QString name = data->originalFileName().isEmpty() ? VXLocalizedString("untitled")
                                                             : QFileInfo(data->originalFileName()).completeBaseName();
    return VXPageBackgroundImage::initWithImageNameImageDataPositioningAlpha(name, data, positioning.get(), alpha);
}

void VXPageWidget::setDropIndicator(bool on)
{
    // Called for every movement of a drag, so the page is redrawn only when the state really
    // changes.
    if (dropIndicator_ == on)
        return;
    dropIndicator_ = on;
    setNeedsDisplay();
}

void VXPageWidget::refuseDropLater(const QString& reason)
{
    // The drop ends first: the program that dragged waits for its answer.
    std::weak_ptr<int> alive = alive_;
    // The closure holds a bare pointer to this widget, which may be gone by the time it runs. The
    // weak pointer expires with the widget and has to be tested before any member is used.
    pf::ui::Application::shared()->performLater([this, alive, reason] {
        if (alive.expired())
            return;
        pf::ui::Alert alert;
        alert.messageText = VXLocalizedString("The dropped file cannot be the background image.");
        alert.informativeText = reason;
        alert.runModal(window());
    });
}

// ---- the background image ----

pf::Rect VXPageWidget::backgroundImageRectInView() const
{
    if (!backgroundImage_)
        return pf::makeRect(0, 0, 0, 0);
    const pf::Rect page = pageRectInView();
    const pf::Rect onPage = VXPageBackgroundImageDrawing::imageRectInPageRect(
        backgroundImage_.get(), pf::makeRect(0, 0, pageSize_.width, pageSize_.height));
    const double sx = page.size.width / pageSize_.width, sy = page.size.height / pageSize_.height;
    // The image may reach beyond the paper, so only its visible part is returned, for clicks, the
    // frame and the buttons. On a page drawn at half scale and 300 units wide, an image from 300
    // to 900 points covers 150 to 450 and is cut at 300.
    return pf::rectIntersection(pf::makeRect(page.origin.x + onPage.origin.x * sx, page.origin.y + onPage.origin.y * sy,
                                             onPage.size.width * sx, onPage.size.height * sy),
                                page);
}

void VXPageWidget::positionImageButtons()
{
    const bool shown = bool(backgroundImage_);
    // The keyboard stays on the picture when its button goes.
    if (!shown && (closeButtonView_->isFirstResponder() || inspectorButtonView_->isFirstResponder()))
        makeFirstResponder();
    closeButtonView_->setHidden(!shown);
    inspectorButtonView_->setHidden(!shown);
    if (!shown) {
        // Without an image the drawn buttons do not exist, and the other methods take a null
        // closeButton_ as the sign for that. The selection goes too, as it needs an image.
        closeButton_.reset();
        inspectorButton_.reset();
        imageSelected_ = false;
        return;
    }
    if (!closeButton_) {
        closeButton_ = std::make_unique<VXElementButton>(QStringLiteral("image_view_delete"), this);
        inspectorButton_ = std::make_unique<VXElementButton>(QStringLiteral("icon_16_cogwheel"), this);
    }
    // The pair stands centred under the image, 2 points below it.
    const pf::Rect image = backgroundImageRectInView();
    const double h = closeButton_->frame().size.height;
    // Both buttons are h wide with 4 units between them. For h 16 and an image centred at 100 with
    // its lower edge at 50, the group is 36 wide and starts at 82, 32; the buttons stand at 82 and
    // 102, and their tops at 48.
    const pf::Rect group = pf::makeRect(pwRoundHalfAway(pf::midX(image) - (2 * h + 4) / 2), image.origin.y - (h + 2),
                                        2 * h + 4, h + 2);
    pf::Rect close = closeButton_->frame();
    close.origin = group.origin;
    closeButton_->setFrame(close);
    pf::Rect inspector = inspectorButton_->frame();
    inspector.origin = {pwRoundHalfAway(pf::maxX(group) - close.size.width), group.origin.y};
    inspectorButton_->setFrame(inspector);
    // The button views get the same frames as the drawn buttons, so keyboard and pointer meet at
    // one place.
    closeButtonView_->setFrame(close);
    inspectorButtonView_->setFrame(inspector);
}

void VXPageWidget::setImageSelected(bool selected)
{
    // A request to select is ignored while the page has no image.
    selected = selected && backgroundImage_;
    if (imageSelected_ == selected)
        return;
    imageSelected_ = selected;
    setNeedsDisplay();
}

bool VXPageWidget::trackImageButtons(pf::Point location)
{
    // The buttons can be pressed only while they are drawn, which is while the image is selected.
    if (!imageSelected_ || !closeButton_)
        return false;
    if (pf::rectContainsPoint(closeButton_->frame(), location)) {
        // Removing the image can come back through the owner into positionImageButtons, which
        // destroys this button, so nothing after the call may use it.
        if (closeButton_->trackMouse())
            removeBackgroundImage();
        // The press is used up even when it was released outside the button; mouseDown then
        // neither selects a line nor clears the image's selection.
        return true;
    }
    if (pf::rectContainsPoint(inspectorButton_->frame(), location)) {
        if (inspectorButton_->trackMouse())
            showImageInspector();
        return true;
    }
    return false;
}

void VXPageWidget::drawImageSelection(pf::GraphicsContext& context) const
{
    if (!imageSelected_ || !closeButton_)
        return;
    VXFColorSetStrokeIn(&context, VXFColor_InterfaceColor(6, 0));
    context.setLineWidth(2);
    VXStrokeRoundedRect(&context, 2, backgroundImageRectInView());
    closeButton_->drawInContext(context, false);
    inspectorButton_->drawInContext(context, false);
}

void VXPageWidget::selectImageForKeyboard()
{
    if (!backgroundImage_ || imageSelected_)
        return;
    // The line is given up first, as with the mouse, so that the arrow keys do not move a margin
    // while the image is the thing selected.
    selectBorder(NoBorder);
    setImageSelected(true);
}

void VXPageWidget::removeBackgroundImage()
{
    if (editable_ && owner_ && backgroundImage_)
        owner_->setBackgroundImageForPageWidget(VXPageBackgroundImage::nullImage(), *this);
}

VXPageBackgroundImageInspector& VXPageWidget::imageInspector()
{
    // Made at its first use and then kept, hidden or shown, so elsewhere a null inspector_ means
    // that it has not been opened yet.
    if (!inspector_)
        inspector_ = std::make_unique<VXPageBackgroundImageInspector>(*this);
    return *inspector_;
}

void VXPageWidget::showImageInspector()
{
    // The inspector is placed by screen coordinates; a picture outside a window has none and
    // passes an empty rectangle.
    const pf::Rect onScreen = window() ? convertRectToScreen(backgroundImageRectInView()) : pf::makeRect(0, 0, 0, 0);
    imageInspector().showWindowForImageRect(onScreen);
}

VXPageBackgroundImage* VXPageWidget::backgroundImageForInspector(VXPageBackgroundImageInspector&)
{
    return backgroundImage_.get();
}

void VXPageWidget::setBackgroundImageForInspector(VXPageBackgroundImage* image, VXPageBackgroundImageInspector&)
{
    // The inspector's changes take the same way as a drop, so the owner can refuse them too. The
    // inspector is then adjusted when the owner hands the image back.
    if (owner_ && image)
        owner_->setBackgroundImageForPageWidget(image, *this);
}

// ---- the image well ----

pf::Rect VXPageWidget::imageWellRectInView() const
{
    const auto image = VXControlImage::named(kPwImageWellName);
    // The empty rectangle switches the whole well off, for drawing, hovering and pressing, as soon
    // as the page has an image or the well's picture cannot be found.
    if (backgroundImage_ || !image)
        return pf::makeRect(0, 0, 0, 0);
    const pf::Rect page = pageRectInView();
    const pf::Size size = image->size();
    // The well keeps its own size whatever the page's scale and is centred on the paper at whole
    // units.
    return pf::makeRect(pwRoundHalfAway(pf::midX(page) - size.width / 2), pwRoundHalfAway(pf::midY(page) - size.height / 2),
                        size.width, size.height);
}

int VXPageWidget::imageWellDrawMode() const
{
    // A drag over the page comes before a press, and a press before hovering. A drag uses the same
    // look as hovering; the caption tells them apart.
    if (dropIndicator_)
        return 1;
    if (imageWellPressed_)
        return 2;
    return imageWellMouseOver_ ? 1 : 0;
}

QString VXPageWidget::imageWellCaption() const
{
    if (backgroundImage_)
        return {};
    if (dropIndicator_)
        return VXLocalizedString("Release to add a background image");
    // Pressing and hovering share one caption; at rest the well has none.
    if (imageWellPressed_ || imageWellMouseOver_)
        return VXLocalizedString("Click to add a background image");
    return {};
}

void VXPageWidget::drawImageWell(pf::GraphicsContext& context) const
{
    const pf::Rect well = imageWellRectInView();
    if (pf::rectIsEmpty(well))
        return;
    const bool dark = pf::ui::Appearance::isDark();
    // The well stands clear of the picture's lines of text.
    VXFColorSetFillIn(&context, pageColor_ ? *pageColor_ : VXFColorWhite());
    context.fillRect(well);
    const QString name = dark ? VXControlImage::darkImageNameForImageName(kPwImageWellName) : QString(kPwImageWellName);
    if (const auto image = VXControlImage::named(name))
        image->drawAsButtonImageInRect(context, well, imageWellDrawMode(), dark);
    const QString caption = imageWellCaption();
    if (!caption.isEmpty())
        VXDrawStringInRect(context, caption, pf::makeRect(well.origin.x, well.origin.y, well.size.width, kPwCaptionHeight),
                           false, 10, VXFColor_InterfaceColor(kPwLabelTextRole, dark ? uint32_t(VXInterfaceColorDark) : 0u),
                           pf::TextLabel::Alignment::Center, pf::ui::Appearance::interfaceIsRTL());
}

void VXPageWidget::setImageWellMouseOver(bool over)
{
    if (imageWellMouseOver_ == over)
        return;
    imageWellMouseOver_ = over;
    // Only the well changes with the pointer, so the rest of the page is not drawn again.
    setNeedsDisplayInRect(imageWellRectInView());
}

void VXPageWidget::setImageWellPressed(bool pressed)
{
    if (imageWellPressed_ == pressed)
        return;
    imageWellPressed_ = pressed;
    setNeedsDisplayInRect(imageWellRectInView());
}

void VXPageWidget::chooseImageFromWellLater()
{
    // The press ends first; the panel then runs in a loop of its own.
    std::weak_ptr<int> alive = alive_;
    pf::ui::Application::shared()->performLater([this, alive] {
        // Between the press and this call the editor may have closed, the style may have become
        // locked to changes, or a drop may have brought an image; in each case no panel opens.
        if (alive.expired() || !owner_ || !editable_ || backgroundImage_)
            return;
        pf::Ref<VXPageBackgroundImage> image = VXSpreadPartAttributesUIController::selectBackgroundImageInWindow(
            window(), VXBackgroundImagePositioning::backgroundImagePositioningWithValue(4), 1.0);
        // The panel runs a loop of its own in which this widget can go away, so it is tested again
        // before the owner is used. A cancelled panel gives no image and changes nothing.
        if (image && !alive.expired() && owner_)
            owner_->setBackgroundImageForPageWidget(image.get(), *this);
    });
}
