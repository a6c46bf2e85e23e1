/*
 * Shows the margins, indent and tabs of the current paragraph on a ruler. adjust() fetches them
 * from the editor reached through the delegate and feeds them to setters, which ask for a redraw
 * when a value differs from the last. The values are kept as unscaled lengths from the edges of
 * the text frame; left_, right_, scaleFactor_ and isRTL_ turn them into view positions when
 * drawing. drawRect() paints the scale, then the tabs, then the markers, and reads the drag state
 * to set off the part being dragged.
 */
#include "window/controls/VXMarginRulerView.h"
#include "window/controls/VXTabWell.h"

#include "window/controls/VXTabDrawer.h"
#include "window/controls/VXValuePopupBox.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "typesetting/fonts/VXFontManager.h"
#include "paragraph/attributes/VXEffectiveParagraphAttributes.h"
#include "controls/drawing/VXControlDrawing.h"
#include "window/pages/VXPageEditorView.h"

#include "attributes/measures/VXMeasureUnit.h"

#include "pf/NotificationCenter.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"

#include <algorithm>
#include <vector>

VXMarginRulerView::VXMarginRulerView(const pf::Rect& frame)
    : View(frame), tabs_(VXMutableTabGroup::initWithTabGroup(*VXTabGroup::emptyGroup()))
{
    setOpaque(false);
    setTracksMouseMoves(true);
    registerForDraggedTypes({VXTabPasteboardType});
    numberFont_ = VXFontManager::fontManager()->getFontWithPostscriptName(QStringLiteral("DejaVuSansMono"));
    // The observer holds a bare this, so the destructor has to remove it; otherwise a change of
    // units would call into a destroyed view.
    unitsObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXMeasureUnitsChangedNotification, nullptr, [this](const pf::Notification&) { setNeedsDisplay(); });
}

VXMarginRulerView::~VXMarginRulerView()
{
    pf::NotificationCenter::defaultCenter().removeObserver(unitsObserver_);
}

// The owner is fetched anew on each call and not kept, so callers must take null as an answer. The
// cast is there because the delegate takes a ruler that is not const.
VXParagraphUIOwner* VXMarginRulerView::owner() const
{
    return delegate_ ? delegate_->paragraphUIOwnerForMarginRuler(*const_cast<VXMarginRulerView*>(this)) : nullptr;
}

VXParagraphAttributesUIClient* VXMarginRulerView::editor() const
{
    VXParagraphUIOwner* paragraphOwner = owner();
    return paragraphOwner ? paragraphOwner->getParagraphAttributesEditor() : nullptr;
}

// The tab group is not emptied: its tabs stay unseen because both callers clear isActive_ first.
// The closing redraw covers that flag, since the setters ask for none when the values were already
// 0.
void VXMarginRulerView::showNothing()
{
    setStartMarginEndMarginIndentSymbolPosition(0, 0, 0, 0);
    setIsRTL(false);
    setSelectedTab(0);
    setNeedsDisplay();
}

// Without an editor the ruler falls back to its own width at scale 1. With an editor but no
// paragraph attributes it keeps the frame's edges, so the scale stays in place while tabs and
// markers go. Otherwise everything is filled in, edges and scale before the margins, because the
// margins are held against frameWidth() as they arrive.
void VXMarginRulerView::adjust()
{
    VXParagraphUIOwner* paragraphOwner = owner();
    VXParagraphAttributesUIClient* paragraphEditor = paragraphOwner ? paragraphOwner->getParagraphAttributesEditor()
                                                                    : nullptr;
    if (!paragraphEditor) {
        isActive_ = false;
        mode_ = 0;
        listMarginLimit_ = 0;
        setScaleFactor(1.0);
        setLeftRight(0, bounds().size.width);
        showNothing();
        return;
    }
    pf::Ref<VXTextFrameAccessor> accessor = paragraphEditor->getParagraphTextFrameAccessor();
    isActive_ = true;
    // A zoom of 150 percent becomes a factor of 1.5.
    setScaleFactor(paragraphOwner->getViewZoomPercent() / 100);
    // Without an accessor only the scale is new; edges, margins and tabs keep their last values.
    if (!accessor)
        return;
    // The frame's rectangle in the ruler: the editing engine's transforms
    // reach this view through its own adapter.
    const pf::Size size = accessor->textFrameSize();
    auto rulerAsEditorView = pf::make<VXPageEditorView>(this);
    const pf::Rect frameInRuler = accessor->transRectToView(pf::makeRect(0, 0, size.width, size.height),
                                                            rulerAsEditorView.get());
    setLeftRight(frameInRuler.origin.x, frameInRuler.origin.x + frameInRuler.size.width);

    pf::Ref<pf::Dictionary> attributes = paragraphEditor->paragraphAttributes();
    pf::Ref<VXEffectiveParagraphAttributes> effective =
        attributes ? VXEffectiveParagraphAttributes::initWithTextAttributesAutotitleConfiguration(
                         attributes.get(), paragraphEditor->autotitleConfiguration())
                   : nullptr;
    if (!effective) {
        mode_ = 0;
        listMarginLimit_ = 0;
        isActive_ = false;
        showNothing();
        return;
    }
    const VXEffectiveParagraphAttributes& e = *effective;
    // A list paragraph is treated as one only when the owner also has a list editor; otherwise it
    // goes on to the tests below. In this mode and in mode 2 the markers show the real margin and
    // indent, while paragraphStartMargin_ and paragraphIndent_ hold the plain ones beside them.
    if (e.currentListLevel() > 0 && paragraphOwner->getListAttributesEditor()) {
        mode_ = 1;
        listMarginLimit_ = e.listMarginLimit();
        paragraphStartMargin_ = e.startMargin();
        paragraphIndent_ = e.indent();
        setStartMarginEndMarginIndentSymbolPosition(e.realStartMargin(), e.endMargin(), e.realIndent(),
                                                    e.symbolPosition());
    } else if (e.isContinuationParagraph()) {
        mode_ = 2;
        listMarginLimit_ = 0;
        paragraphStartMargin_ = e.startMargin();
        paragraphIndent_ = e.indent();
        setStartMarginEndMarginIndentSymbolPosition(e.realStartMargin(), e.endMargin(), e.realIndent(), 0);
    } else {
        mode_ = 0;
        listMarginLimit_ = 0;
        setStartMarginEndMarginIndentSymbolPosition(e.startMargin(), e.endMargin(), e.indent(), 0);
    }
    setIsRTL(e.isRightToLeft());
    // setTabs() ignores null, so a paragraph without tabs has to pass the empty group, or the last
    // paragraph's tabs would stay.
    setTabs(e.tabs() ? e.tabs() : VXTabGroup::emptyGroup().get());
    setSelectedTab(paragraphEditor->getSelectedTab());
}

// ---- the state shown ----

void VXMarginRulerView::setLeftRight(double left, double right)
{
    if (left == left_ && right == right_)
        return;
    left_ = left;
    right_ = right;
    setNeedsDisplay();
}

// Margins that overrun the frame are shrunk in proportion. In a width of 400, a start of 300 and
// an end of 200 become 300 / 500 * 400 = 240 and 160. An indent of 300 would then still cross the
// end margin (160 + 300 > 400), so it is put at the start margin, 240.
void VXMarginRulerView::setStartMarginEndMarginIndentSymbolPosition(double start, double end, double indent,
                                                                    double symbol)
{
    const double width = frameWidth();
    if (start + end > width || end + indent > width) {
        // A sum of 0 cannot be shared out: the end then takes nothing.
        start = start + end > 0 ? start / (start + end) * width : 0;
        end = width - start;
        if (end + indent > width)
            indent = start;
    }
    // Compared after the fitting, so the same oversized input sent again asks for no redraw.
    if (start == startMargin_ && end == endMargin_ && indent == indent_ && symbol == listSymbolPosition_)
        return;
    startMargin_ = start;
    endMargin_ = end;
    indent_ = indent;
    listSymbolPosition_ = symbol;
    setNeedsDisplay();
}

void VXMarginRulerView::setScaleFactor(double scale)
{
    // A zoom that is no number, or one near nothing, still draws a scale.
    scale = std::isnan(scale) ? 1.0 : std::max(scale, 0.001);
    if (scale == scaleFactor_)
        return;
    scaleFactor_ = scale;
    setNeedsDisplay();
}

void VXMarginRulerView::setIsRTL(bool rtl)
{
    if (rtl == isRTL_)
        return;
    isRTL_ = rtl;
    setNeedsDisplay();
}

void VXMarginRulerView::setTabs(const VXTabGroup* tabs)
{
    if (!tabs || tabs_->isEqualToTabGroup(tabs))
        return;
    tabs_->setTabGroup(*tabs);
    setNeedsDisplay();
}

// The value is a tab's identification, not its place in the group.
void VXMarginRulerView::setSelectedTab(uint64_t tab)
{
    if (tab == selectedTab_)
        return;
    selectedTab_ = tab;
    setNeedsDisplay();
}

void VXMarginRulerView::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

void VXMarginRulerView::setIsFocused(bool focused)
{
    if (focused == focused_)
        return;
    focused_ = focused;
    setNeedsDisplay();
}

// Start, indent and symbol are measured from the edge where reading begins, the end margin from
// the opposite one. With edges at 50 and 450 and a scale of 2, a start margin of 36 lies at 122
// left to right and at 378 right to left. A caller may pass null for a position it does not need.
void VXMarginRulerView::getLocationOfStartMarginEndIndentSymbolPosition(double* start, double* end, double* indent,
                                                                        double* symbol) const
{
    const double s = scaleFactor_;
    if (start)
        *start = isRTL_ ? right_ - startMargin_ * s : left_ + startMargin_ * s;
    if (end)
        *end = isRTL_ ? left_ + endMargin_ * s : right_ - endMargin_ * s;
    if (indent)
        *indent = isRTL_ ? right_ - indent_ * s : left_ + indent_ * s;
    if (symbol)
        *symbol = isRTL_ ? right_ - listSymbolPosition_ * s : left_ + listSymbolPosition_ * s;
}

// Turns a view position into an unscaled length. With reversed false it is measured from the edge
// where reading begins, with reversed true from the other, as the end margin is. For edges at 50
// and 450 and a scale of 2, x = 122 gives 36 left to right.
double VXMarginRulerView::unscaleLocation(double x, bool reversed) const
{
    return reversed == isRTL_ ? (x - left_) / scaleFactor_ : (right_ - x) / scaleFactor_;
}

// The inverse of unscaleLocation() as long as both get the same reversed flag.
double VXMarginRulerView::scaleValue(double value, bool reversed) const
{
    return reversed == isRTL_ ? value * scaleFactor_ + left_ : right_ - value * scaleFactor_;
}

// A window that cannot become main counts as main here, so a ruler in it is not dimmed on that
// account; a ruler without a window is.
bool VXMarginRulerView::isOnMainWindow() const
{
    pf::ui::Window* w = window();
    return w && (!w->canBecomeMain() || w->isMainWindow());
}

bool VXMarginRulerView::isDimmed() const
{
    return !(enabled_ && isOnMainWindow() && focused_);
}

// ---- drawing ----

namespace {

// One row of ticks of a scale band: height, first offset and step in unit
// lengths, a number every `labelPeriod` ticks counting `labelStep`, and a
// skip period.
struct TickRow {
    double height;
    // Offsets and steps are in units, and drawScale() multiplies them by the unit's length in the
    // view: 0.125 inch at scale 2 is 0.125 * 144 = 18.
    double firstOffset;
    double step;
    // Goes with the step: where the tables set it, it equals the step, or 72 times the step in the
    // point table. 0 marks a row without numbers.
    int labelStep = 0;
    int labelPeriod = 1;
    int skipPeriod = 0;
};

// The smaller the scale, the sparser the rows. At 0.2 the tall ticks stand 2 cm apart and every
// second one is numbered, which puts the numbers 4 cm apart.
std::vector<TickRow> centimetreRows(double s)
{
    if (s < 0.15)
        return {{9, 0, 4, 4, 2}, {4, 2, 1}};
    if (s < 0.25)
        return {{9, 0, 2, 2, 2}, {4, 1, 1}};
    if (s < 0.5)
        return {{9, 0, 1, 1, 2}, {4, 0.5, 1}};
    if (s <= 1.5)
        return {{9, 0, 1, 1, 1}, {4, 0.5, 1}};
    // The row of tenths also runs over the halves and wholes, where taller ticks stand; its skip
    // period of 4 is the number of tenths between two of those.
    return {{9, 0, 1, 1, 1}, {5, 0.5, 1}, {3, 0.1, 0.1, 0, 1, 4}};
}

std::vector<TickRow> inchRows(double s)
{
    if (s <= 0.13)
        return {{9, 0, 2, 2, 2}, {4, 1, 1}};
    if (s <= 0.17)
        return {{9, 0, 1, 1, 2}, {4, 0.5, 1}};
    if (s <= 0.2)
        return {{9, 0, 1, 1, 1}, {4, 0.5, 1}};
    if (s <= 0.25)
        return {{9, 0, 1, 1, 1}, {4, 0.5, 1}, {3, 0.25, 0.5}};
    if (s < 1.5)
        return {{9, 0, 1, 1, 1}, {4, 0.5, 1}, {3, 0.25, 0.5}, {2, 0.125, 0.25}};
    if (s <= 2)
        return {{9, 0, 1, 1, 1}, {5, 0.5, 1}, {4, 0.25, 0.5}, {3, 0.125, 0.25}, {2, 0.0625, 0.125}};
    // Each unnumbered row starts half a step in, so its ticks fall midway between those of the
    // rows before it: the quarters at 0.25 and 0.75, the eighths at 0.125, 0.375 and so on.
    return {{9, 0, 1, 1, 1}, {6, 0.5, 1}, {5, 0.25, 0.5}, {4, 0.125, 0.25}, {3, 0.0625, 0.125}, {2, 0.03125, 0.0625}};
}

// The unit of this table is 72 points, not one, so a step of 2 goes with a label step of 144.
std::vector<TickRow> pointRows(double s)
{
    if (s <= 0.1)
        return {{9, 0, 2, 144, 2}, {4, 1, 1}};
    if (s <= 0.2)
        return {{9, 0, 1, 72, 4}, {4, 0.5, 1}};
    if (s <= 0.25)
        return {{9, 0, 1, 72, 2}, {4, 0.5, 1}, {3, 0.25, 0.5}};
    if (s < 1.5)
        return {{9, 0, 1, 72, 1}, {4, 0.5, 1}, {3, 0.25, 0.5}, {2, 0.125, 0.25}};
    return {{9, 0, 1, 72, 1}, {6, 0.5, 1}, {5, 0.25, 0.5}, {4, 0.125, 0.25}, {3, 1.0 / 24, 1.0 / 24, 0, 1, 2}};
}

} // namespace

// Unit value 0 stands for points, 1 for centimetres and 2 for inches; without a unit the scale is
// in points. Any other value leaves the rows empty, and the base line alone is drawn.
void VXMarginRulerView::drawScale(pf::GraphicsContext& context, double screenScale, double alpha)
{
    VXMeasureUnit* unit = VXMeasureUnit::defaultMeasureUnit();
    const int32_t unitValue = unit ? unit->value() : 0;
    const double s = scaleFactor_;
    std::vector<TickRow> rows;
    // The length of one unit in the view, for points as well as inches: at scale 0.5 it is 36.
    double u = 72 * s;
    if (unitValue == 0)
        rows = pointRows(s);
    else if (unitValue == 1) {
        rows = centimetreRows(s);
        u = VXPointsPerCentimeter * s;
    } else if (unitValue == 2)
        rows = inchRows(s);
    const double width = bounds().size.width;
    const bool dark = pf::ui::Appearance::isDark();
    const double tick = dark ? double(0x7FFF) / 0xFFFF : double(0x8888) / 0xFFFF;
    const double number = dark ? 1.0 : 0.0;
    context.setStrokeColor(tick, tick, tick, alpha);
    context.setFillColor(number, number, number, alpha);
    for (const TickRow& row : rows) {
        VXRulerTickParameters p;
        p.context = &context;
        p.skipPeriod = row.skipPeriod;
        p.labelStep = row.labelStep;
        p.labelPeriod = row.labelPeriod;
        p.reversed = isRTL_;
        p.glypher = row.labelStep > 0 ? numberFont_ : nullptr;
        p.zeroLTR = left_;
        p.zeroRTL = right_;
        p.tickLength = row.height;
        p.firstOffset = row.firstOffset * u;
        p.step = row.step * u;
        p.labelSize = 8;
        p.tickTopY = kRulerLine;
        p.labelBaselineY = kNumberRow;
        // Ticks may lie up to ten points outside the view, the same allowance drawMarkers() gives
        // its markers.
        p.minX = -10;
        p.maxX = width + 10;
        p.screenScale = screenScale;
        if (p.step > 0)
            VXRulerDrawTicks(p);
    }
    // The half point centres a line of width 1 on a whole row of pixels at device scale 1, instead
    // of spreading it over two.
    context.strokeLineSegment({-10, kRulerLine + 0.5}, {width + 10, kRulerLine + 0.5});
}

// Tabs of type 0 and 1 are joined in pairs, in the order of the group: the first one's position is
// remembered, and the next draws a line back to it. One left without a partner gets no line. Tabs
// hidden by the list limit take no part in the pairing.
void VXMarginRulerView::drawTabs(pf::GraphicsContext& context, bool dimmed, bool dark)
{
    const double width = frameWidth();
    const double limit = width - endMargin_;
    const double s = scaleFactor_;
    bool havePairStart = false;
    double pairStartX = 0;
    const double tabGray = dark ? double(0xC0C0) / 0xFFFF : double(0x4A4A) / 0xFFFF;
    for (const pf::Ref<VXTab>& tab : tabs_->tabs()) {
        const double position = tab->position();
        if (mode_ == 1 && position < listMarginLimit_)
            continue;
        // Tabs at or beyond the end margin are drawn faint: with a width of 400 and an end margin
        // of 40, that begins at 360.
        const double alpha = position >= limit || dimmed || position > width ? 0.5 : 1.0;
        const double x = isRTL_ ? right_ - position * s : left_ + position * s;
        const bool dragged = drag_.tracking && drag_.part == VXRulerPart::Tab && drag_.tabID == tab->identification();
        // During a drag the selection is ignored, so the dragged tab alone looks selected.
        const bool selected = dragged || (!drag_.tracking && tab->identification() == selectedTab_);
        const int32_t type = tab->type() ? tab->type()->value() : 2;
        if (type <= 1) {
            if (!havePairStart) {
                havePairStart = true;
                pairStartX = x;
            } else {
                context.setStrokeColor(tabGray, tabGray, tabGray, alpha);
                context.strokeLineSegment({pairStartX, kComboConnection + 0.5}, {x, kComboConnection + 0.5});
                havePairStart = false;
            }
        }
        // This test comes after the pairing, so a hanging tab still counts in its pair; drawRect()
        // paints the tab itself at the drag position.
        if (dragged && drag_.tabIsHanging)
            continue;
        VXTabDrawer::drawTab(context, type, x, kRulerLine, selected, isRTL_, alpha, dark);
    }
}

// The list symbol has a marker in list mode only. The indent is drawn after both margins, so it
// lies on top when they share a position.
void VXMarginRulerView::drawMarkers(pf::GraphicsContext& context, double alpha, bool dark)
{
    double start = 0, end = 0, indent = 0, symbol = 0;
    getLocationOfStartMarginEndIndentSymbolPosition(&start, &end, &indent, &symbol);
    const double width = bounds().size.width;
    auto visible = [width](double x) { return x > -10 && x < width + 10; };
    auto dragging = [this](VXRulerPart part) { return drag_.tracking && drag_.part == part; };
    if (visible(start))
        VXTabDrawer::drawMarginMarker(context, start, kRulerLine, dragging(VXRulerPart::StartMargin), alpha,
                                      dark);
    if (visible(end))
        VXTabDrawer::drawMarginMarker(context, end, kRulerLine, dragging(VXRulerPart::EndMargin), alpha, dark);
    if (visible(indent))
        VXTabDrawer::drawIndentMarker(context, indent, kRulerLine, dragging(VXRulerPart::Indent), alpha, dark);
    if (mode_ == 1 && visible(symbol))
        VXTabDrawer::drawListSymbolMarker(context, symbol, kRulerLine, dragging(VXRulerPart::ListSymbol), alpha,
                                          dark);
}

void VXMarginRulerView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    const bool dimmed = isDimmed();
    const double alpha = dimmed ? 0.5 : 1.0;
    const double screenScale = VXGetContextDeviceScale(&context);
    const pf::Rect r = bounds();
    context.saveGState();
    context.setLineWidth(1);
    context.saveGState();
    const double frameGray = dark ? 0 : double(0x8888) / 0xFFFF;
    context.setFillColor(frameGray, frameGray, frameGray, 1);
    // The pane's ruler is set off from the pages by a line along its bottom.
    context.fillRect(pf::makeRect(r.origin.x, r.origin.y, r.size.width, 1));
    // Keeps the scale and the tabs off the bottom line just painted. Only the inner saved state
    // carries this clip.
    context.clipToRect(pf::makeRect(r.origin.x, r.origin.y + 1, r.size.width, r.size.height - 1));
    drawScale(context, screenScale, alpha);
    if (isActive_)
        drawTabs(context, dimmed, dark);
    if (drag_.tracking && drag_.part == VXRulerPart::Tab && drag_.tabIsHanging) {
        if (VXTab* tab = tabs_->tabWithIdentification(drag_.tabID))
            VXTabDrawer::drawTab(context, tab->type() ? tab->type()->value() : 2, drag_.position.x, drag_.position.y,
                                 true, isRTL_, alpha, dark);
    }
    // Ends the clip, so the markers are not cut off at the bottom line; the line width of 1
    // belongs to the outer state and still holds.
    context.restoreGState();
    if (isActive_)
        drawMarkers(context, alpha, dark);
    context.restoreGState();
}

pf::ui::AccessibleControl VXMarginRulerView::accessibleControl() const
{
    pf::ui::AccessibleControl control;
    control.role = pf::ui::AccessibleRole::Ruler;
    control.name = QStringLiteral("Ruler");
    return control;
}
