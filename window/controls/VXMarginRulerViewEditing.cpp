// The margin ruler's interactive half: what a press hits, how far each
// element may move, the drag with its snapping, the value box, and how a
// value and the tab stops are written to the paragraph.

#include "window/controls/VXMarginRulerView.h"

#include "window/controls/VXMoveTabCursor.h"
#include "window/controls/VXTabWell.h"
#include "window/controls/VXTabDrawer.h"
#include "window/controls/VXTrackingGuideView.h"
#include "window/controls/VXValuePopupBox.h"

#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "foundation/logging/VXLog.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/values/VXFloat.h"
#include "text/vocabulary/VXTextKeyLists.h"

#include "pf/ui/Application.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/Timer.h"

#include <algorithm>
#include <cmath>

namespace {

// Every band below is an offset from this line at y 15. As y grows upwards, L - 6 is y 9, below
// the line, and L + 10 is y 25, above it.
constexpr double L = VXMarginRulerView::kRulerLine;

// To the nearest whole number through single precision, halves away from zero.
double roundSingle(double value)
{
    // Single precision absorbs the tiny errors of scaling: 2.4999999999 becomes 2.5 as a float and
    // rounds to 3, where the double would round to 2.
    return double(std::round(float(value)));
}

// A tab stays on the ruler while it is this close to the line.
bool isOnRulerBand(double y)
{
    // This is y -5 to 25, with more room below the line than above it. A new tab must be pressed
    // or dropped inside it, and a dragged tab that leaves it hangs.
    return y >= L - 20 && y <= L + 10;
}

} // namespace

// ---- hit testing ----

VXRulerPart VXMarginRulerView::hitTestTabs(pf::Point point, pf::Point* delta, uint64_t* tabID) const
{
    // Tabs take a press from the line upwards only, y 15 to 35.
    if (point.y < L || point.y > L + 20)
        return VXRulerPart::None;
    const VXTab* hit = nullptr;
    double hitX = 0;
    for (const pf::Ref<VXTab>& tab : tabs_->tabs()) {
        // In list mode the tabs before the list's limit cannot be hit.
        if (mode_ == 1 && tab->position() < listMarginLimit_)
            continue;
        // Positions run from the start edge, so right to left they are subtracted from the right
        // edge. At scale 2, position 36 lies at x 172 with left_ 100, or at x 528 with right_ 600
        // in a right-to-left frame.
        const double t = isRTL_ ? right_ - tab->position() * scaleFactor_ : left_ + tab->position() * scaleFactor_;
        // The reach is 2 view units at any zoom and excludes its left end: for a tab at 172, x 170
        // misses while 170.5 and 174 hit. The loop does not stop at a hit, so where two tabs
        // overlap the later one in the group wins.
        if (t - 2 < point.x && point.x <= t + 2) {
            hit = tab.get();
            hitX = t;
        }
    }
    if (!hit)
        return VXRulerPart::None;
    // The offset leads from the pointer to the element, so that a drag can add it back. A press at
    // 170.5 on a tab at 172 gives 1.5, rounded to 2.
    if (delta)
        *delta = {roundSingle(hitX - point.x), L - point.y};
    if (tabID)
        *tabID = hit->identification();
    return VXRulerPart::Tab;
}

VXRulerPart VXMarginRulerView::hitTestRulerElement(pf::Point point, pf::Point* delta, uint64_t* tabID) const
{
    pf::Point markerDelta{0, 0};
    uint64_t unusedTab = 0;
    // Callers may pass null for the identification, and hitTestTabs writes it only on a hit, so it
    // needs somewhere to go and a zero to start from.
    if (!tabID)
        tabID = &unusedTab;
    *tabID = 0;
    double start = 0, end = 0, indent = 0, symbol = 0;
    getLocationOfStartMarginEndIndentSymbolPosition(&start, &end, &indent, &symbol);
    const double x = point.x, y = point.y;
    VXRulerPart part = VXRulerPart::None;
    double markerX = 0;
    // The margin markers take y 9 to 19. The end margin is tested first and so wins where both
    // markers meet.
    if (y >= L - 6 && y <= L + 4) {
        if (x >= end - 4 && x <= end + 4)
            part = VXRulerPart::EndMargin, markerX = end;
        else if (x >= start - 4 && x <= start + 4)
            part = VXRulerPart::StartMargin, markerX = start;
    }
    // The indent marker sits above the margins, at y 20 to 30, so an indent at the same x as the
    // start margin can still be picked on its own.
    if (part == VXRulerPart::None && y >= L + 5 && y <= L + 15 && x >= indent - 4 && x <= indent + 4)
        part = VXRulerPart::Indent, markerX = indent;
    // The symbol's target overlaps the margins' band but is narrower and tested later, so a margin
    // marker within reach takes the press.
    if (part == VXRulerPart::None && mode_ == 1 && y >= L - 3 && y <= L + 4 && x >= symbol - 2 && x <= symbol + 2)
        part = VXRulerPart::ListSymbol, markerX = symbol;
    if (part != VXRulerPart::None)
        markerDelta.x = roundSingle(markerX - x);
    // The y offset is set even when nothing was hit, while the x offset then stays 0.
    markerDelta.y = L - y;

    pf::Point tabDelta{};
    // A tab hit fills tabID even if the marker then keeps the press. That does no harm, because
    // the ranges and values of the other parts do not read it.
    const bool tabHit = hitTestTabs(point, &tabDelta, tabID) == VXRulerPart::Tab;
    if (tabHit) {
        // A marker at the frame's edge gives way to a tab on it; one moved
        // in keeps the press.
        const bool markerKeeps = part == VXRulerPart::EndMargin || part == VXRulerPart::ListSymbol
                                 || (part == VXRulerPart::StartMargin && startMargin_ > 0)
                                 || (part == VXRulerPart::Indent && indent_ > 0);
        if (!markerKeeps) {
            part = VXRulerPart::Tab;
            markerDelta = tabDelta;
        }
    }
    if (delta)
        *delta = markerDelta;
    return part;
}

// ---- ranges and values ----

void VXMarginRulerView::getUnscaledRangeForPart(VXRulerPart part, uint64_t tabID, double* minimum,
                                                double* maximum) const
{
    const double width = frameWidth();
    double low = 0, high = width;
    switch (part) {
    case VXRulerPart::EndMargin:
        // The end margin counts inward from the far edge, so it may grow until it meets the
        // further in of start margin and indent. In a frame 500 wide with start 36 and indent 54
        // it reaches at most 446.
        high = width - std::max(startMargin_, indent_);
        break;
    case VXRulerPart::StartMargin:
    case VXRulerPart::Indent:
    case VXRulerPart::ListSymbol:
        // In list mode the markers are held between the list's limit and the end margin, and the
        // tabs do not bound them.
        if (mode_ == 1) {
            low = listMarginLimit_;
            high = width - endMargin_;
        } else if (!tabs_->tabs().empty()) {
            // The markers cannot pass the first tab.
            high = tabs_->tabs().front()->position() - 0.01;
        } else {
            high = width - endMargin_;
        }
        break;
    case VXRulerPart::Tab: {
        double startLimit = 0, endLimit = 0;
        // The neighbouring tabs set the first limits. An end limit of -1 means no tab bounds this
        // one on that side, and the frame width takes over.
        tabs_->getTabMovementRangeStartLimitEndLimit(tabID, &startLimit, &endLimit);
        low = startLimit;
        high = endLimit == -1 ? width - 0.01 : endLimit;
        // In modes 1 and 2 the shown start and indent are those of the list or the continuation,
        // so the paragraph's own values bound the tab instead. The 0.01 keeps the tab strictly
        // past them: with start 36 and indent 54 the minimum is 54.01.
        if (mode_ == 0)
            low = std::max({low, startMargin_ + 0.01, indent_ + 0.01});
        else
            low = std::max({low, paragraphStartMargin_ + 0.01, paragraphIndent_ + 0.01});
        if (mode_ == 1)
            low = std::max(low, listMarginLimit_);
        high = std::min(high, width);
        break;
    }
    default:
        // An unknown part is logged and still gets the whole frame, 0 to its width, as its range.
        VXLog_imp(1, "getUnscaledRangeForPart: unknown part type: %d", int(part));
        break;
    }
    if (minimum)
        *minimum = low;
    if (maximum)
        *maximum = high;
}

double VXMarginRulerView::valueForPart(VXRulerPart part, uint64_t tabID) const
{
    switch (part) {
    case VXRulerPart::StartMargin: return startMargin_;
    case VXRulerPart::EndMargin: return endMargin_;
    case VXRulerPart::Indent: return indent_;
    case VXRulerPart::ListSymbol: return listSymbolPosition_;
    case VXRulerPart::Tab: {
        // A tab that is no longer in the group reads as 0.
        const VXTab* tab = tabs_->tabWithIdentification(tabID);
        return tab ? tab->position() : 0;
    }
    default: return 0;
    }
}

double VXMarginRulerView::locationForPart(VXRulerPart part, uint64_t tabID) const
{
    if (part == VXRulerPart::None)
        return 0;
    // Only the end margin is measured from the far edge, hence the reversed conversion for it
    // alone.
    return scaleValue(valueForPart(part, tabID), part == VXRulerPart::EndMargin);
}

pf::Point VXMarginRulerView::popupCenterForPart(VXRulerPart part, uint64_t tabID) const
{
    // The box is centred on the element's x, and its height depends on the part alone: 4 for a
    // tab, -2 for the margins and the symbol, 8 for the indent.
    double y = 4;
    if (part == VXRulerPart::StartMargin || part == VXRulerPart::EndMargin || part == VXRulerPart::ListSymbol)
        y = -2;
    else if (part == VXRulerPart::Indent)
        y = 8;
    return {locationForPart(part, tabID), y};
}

double VXMarginRulerView::snapUnit()
{
    VXMeasureUnit* unit = VXMeasureUnit::defaultMeasureUnit();
    // Without a unit the switch falls to the default, a step of 1 point.
    switch (unit ? unit->value() : -1) {
    case 0: return 9;
    case 1: return VXCentimeterStep;
    case 2: return 9;
    default: return 1;
    }
}

void VXMarginRulerView::writeMargins(double start, double end, double indent)
{
    // The three values travel as one attribute, so a caller changing one must pass the right
    // values for the other two. Without an editor nothing is written, though the ruler keeps what
    // it shows.
    if (VXParagraphAttributesUIClient* e = editor())
        e->setCurrentParagraphAttribute(xml_margins, VXParagraphMargins::marginsWithStartEndIndent(start, end, indent));
}

void VXMarginRulerView::writeTabs()
{
    // The whole group is written at any change of a tab. The editor is handed an immutable group,
    // not the working one the ruler goes on changing.
    if (VXParagraphAttributesUIClient* e = editor())
        e->setCurrentParagraphAttribute(xml_tab_stops, tabs_->immutableTabGroup());
    setNeedsDisplay();
}

void VXMarginRulerView::setUnscaledValue(double value, VXRulerPart part, uint64_t tabID)
{
    // The enum is compared as a number, which turns away None as well as any value outside the
    // named parts.
    if (int(part) > int(VXRulerPart::ListSymbol) || int(part) < 0) {
        VXLog_imp(1, "setUnscaledValue:forPart:tabID:tabID unknown part %d", int(part));
        return;
    }
    // Text that was no number changes nothing.
    if (std::isnan(value))
        return;
    double minimum = 0, maximum = 0;
    getUnscaledRangeForPart(part, tabID, &minimum, &maximum);
    // The minimum is applied first, so if the two limits ever cross, the maximum wins.
    double v = std::min(std::max(value, minimum), maximum);
    VXParagraphUIOwner* paragraphOwner = owner();
    VXListAttributesUIClient* listEditor = paragraphOwner ? paragraphOwner->getListAttributesEditor() : nullptr;
    auto setListOverride = [&](pf::Ref<VXListLevelAttributesOverride> levelOverride) {
        if (listEditor)
            listEditor->setCurrentListLevelOverride(levelOverride.get());
    };
    switch (part) {
    case VXRulerPart::StartMargin:
        // The setter runs before the write because it may scale overlapping margins down. Mode 0
        // then writes the fields as the setter left them, not v.
        setStartMarginEndMarginIndentSymbolPosition(v, endMargin_, indent_, listSymbolPosition_);
        if (mode_ == 0)
            writeMargins(startMargin_, endMargin_, indent_);
        else if (mode_ == 2) {
            // Mode 2 edits a continuation attribute of its own and leaves the paragraph's margins
            // as they are.
            if (VXParagraphAttributesUIClient* e = editor())
                e->setCurrentParagraphAttribute(xml_continuation_margin, VXFloat::floatWithNumber(v));
        } else if (mode_ == 1) {
            // List positions are stored relative to the list's limit: with a limit of 36, a marker
            // at 54 is written as 18. Raising v to the limit keeps that offset from going
            // negative.
            v = std::max(v, listMarginLimit_);
            setListOverride(VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(
                v - listMarginLimit_));
        }
        break;
    case VXRulerPart::EndMargin:
        setStartMarginEndMarginIndentSymbolPosition(startMargin_, v, indent_, listSymbolPosition_);
        // A list or a continuation has no end margin of its own here, so it goes to the paragraph.
        // It is written with the paragraph's own start and indent, since the fields shown belong
        // to the list or continuation and would overwrite them.
        if (mode_ == 0)
            writeMargins(startMargin_, endMargin_, indent_);
        else if (mode_ == 1 || mode_ == 2)
            writeMargins(paragraphStartMargin_, v, paragraphIndent_);
        break;
    case VXRulerPart::Indent:
        setStartMarginEndMarginIndentSymbolPosition(startMargin_, endMargin_, v, listSymbolPosition_);
        if (mode_ == 0)
            writeMargins(startMargin_, endMargin_, indent_);
        else if (mode_ == 2) {
            if (VXParagraphAttributesUIClient* e = editor())
                e->setCurrentParagraphAttribute(xml_continuation_indent, VXFloat::floatWithNumber(v));
        } else if (mode_ == 1) {
            v = std::max(v, listMarginLimit_);
            setListOverride(VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingIndentPosition(
                v - listMarginLimit_));
        }
        break;
    case VXRulerPart::Tab:
        // The range applied above came from the neighbouring tabs, so the move stays within the
        // limits they set.
        tabs_->setTabPosition(tabID, v);
        writeTabs();
        break;
    case VXRulerPart::ListSymbol:
        // The symbol is raised to the limit before it is shown, so the marker and the written
        // offset agree.
        v = std::max(v, listMarginLimit_);
        setStartMarginEndMarginIndentSymbolPosition(startMargin_, endMargin_, indent_, v);
        setListOverride(VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingSymbolPosition(
            v - listMarginLimit_));
        break;
    default:
        break;
    }
}

// ---- tabs ----

bool VXMarginRulerView::isGoodValueForNewTab(double value, double* minimum, double* maximum) const
{
    // The shown values bound a new tab in mode 0. In mode 2, and in mode 1 from the list's limit
    // on, the paragraph's own do. In mode 1 a value before the limit falls through to the refusal.
    double startBound = startMargin_, indentBound = indent_;
    if (mode_ == 2 || (mode_ == 1 && value >= listMarginLimit_)) {
        startBound = paragraphStartMargin_;
        indentBound = paragraphIndent_;
    } else if (mode_ != 0) {
        return false;
    }
    const double width = frameWidth();
    // A value exactly on the start margin or indent passes, but the minimum returned lies 0.01
    // past it. Callers therefore have to clamp: with start 36, a press at 36 yields a tab at
    // 36.01. The frame's far edge is already refused.
    if (std::isnan(value) || value < startBound || value < indentBound || value >= width)
        return false;
    double startLimit = 0, endLimit = 0;
    if (!tabs_->canPlaceNewTabAtPositionStartLimitEndLimit(value, &startLimit, &endLimit))
        return false;
    if (minimum)
        *minimum = std::max({indentBound + 0.01, startBound + 0.01, startLimit});
    // As with a tab's range, -1 stands for no tab further on, and the frame width becomes the
    // bound.
    if (maximum)
        *maximum = endLimit == -1 ? width : endLimit;
    return true;
}

uint64_t VXMarginRulerView::addTabAtValue(double value, int32_t typeValue)
{
    VXTabType* type = VXTabType::tabTypeWithValue(typeValue);
    // Type 6 takes the default alignment character from VXTab, and the other types carry a full
    // stop.
    const char16_t alignment = typeValue == 6 ? VXTab::defaultAlignmentCharacter() : u'.';
    pf::Ref<VXTab> tab = VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        type, value, alignment, VXTabLeaderType::tabLeaderTypeWithValue(0), 0);
    // The tab is built with identification 0. The number to use from here on is the one addTab
    // returns.
    const uint64_t identification = tabs_->addTab(*tab);
    writeTabs();
    return identification;
}

uint64_t VXMarginRulerView::addDefaultTabAtValue(double value)
{
    // Without a delegate the type is 2, the same as the delegate's own default.
    return addSelectedTabOfTypeAtValue(delegate_ ? delegate_->defaultTabTypeForMarginRuler(*this) : 2, value);
}

uint64_t VXMarginRulerView::addSelectedTabOfTypeAtValue(int32_t type, double value)
{
    uint64_t result = 0;
    // Types 0 and 1 are the two halves of a combo pair, so asking for either makes both. Higher
    // types make a single tab.
    if (type > 1) {
        result = addTabAtValue(value, type);
    } else {
        // A combo pair opens 3 points either side of the press, as far as
        // its neighbours let it.
        result = addTabAtValue(value, 0);
        const uint64_t indentHalf = addTabAtValue(value, 1);
        double minimum = 0, maximum = 0;
        // Both halves exist at the same value by now, and the first half's range limits the
        // spread. With a minimum of 98.5, a press at 100 puts the first half at 98.5 instead of
        // 97. setUnscaledValue clamps each half once more to its own range.
        getUnscaledRangeForPart(VXRulerPart::Tab, result, &minimum, &maximum);
        setUnscaledValue(std::max(minimum, value - 3), VXRulerPart::Tab, result);
        setUnscaledValue(std::min(maximum, value + 3), VXRulerPart::Tab, indentHalf);
    }
    // The selection comes after the tabs have been written, so it names a tab the paragraph
    // already has. Of a pair, the first half is selected and returned.
    if (VXParagraphAttributesUIClient* e = editor())
        e->setSelectedTab(result);
    setSelectedTab(result);
    setNeedsDisplay();
    return result;
}

void VXMarginRulerView::removeTab(uint64_t tabID)
{
    // A combo half takes its partner with it.
    const VXTab* tab = tabs_->tabWithIdentification(tabID);
    // The partner has to be looked up while this tab is still in the group, so it goes first. The
    // single write at the end then takes out both halves at once.
    if (tab && tab->type() && !tab->type()->isSingularTab()) {
        if (VXTab* partner = tabs_->getMatchingTabWithID(tabID))
            tabs_->removeTabWithID(partner->identification());
    }
    tabs_->removeTabWithID(tabID);
    writeTabs();
}

void VXMarginRulerView::removeAllTabs()
{
    // The selection is cleared before the tabs go, so it does not name a removed one. The working
    // group is not changed here; the empty group is written to the paragraph alone.
    if (VXParagraphAttributesUIClient* e = editor()) {
        e->setSelectedTab(0);
        e->setCurrentParagraphAttribute(xml_tab_stops, VXTabGroup::emptyGroup());
    }
}

// ---- the value box ----

void VXMarginRulerView::killValuePopup()
{
    if (valuePopup_)
        valuePopup_->close();
    valuePopup_.reset();
    valuePopupPart_ = VXRulerPart::None;
    valuePopupTabID_ = 0;
}

void VXMarginRulerView::showValuePopupForPart(VXRulerPart part, uint64_t tabID)
{
    // Closing comes first because it also clears the part and the tab, which are set right after.
    killValuePopup();
    valuePopup_ = std::make_unique<VXValuePopupBox>(this);
    valuePopupPart_ = part;
    valuePopupTabID_ = tabID;
    valuePopup_->setInputEnabled(true);
    valuePopup_->setValue(valueForPart(part, tabID));
    valuePopup_->setPopupPosition(popupCenterForPart(part, tabID));
    valuePopup_->setAction([this](VXValuePopupBox& box) {
        // These are copied now because killValuePopup clears both fields before the value is
        // written. Deferring the work also keeps the box from being destroyed inside its own
        // callback.
        const VXRulerPart editedPart = valuePopupPart_;
        const uint64_t editedTab = valuePopupTabID_;
        const double typed = box.value();
        // The box goes first: writing re-adjusts the ruler.
        pf::ui::Application::shared()->performLater([this, editedPart, editedTab, typed] {
            killValuePopup();
            setUnscaledValue(typed, editedPart, editedTab);
        });
    });
    valuePopup_->setEscape([this](VXValuePopupBox&) {
        // Escape closes the box without writing, deferred for the same reason.
        pf::ui::Application::shared()->performLater([this] { killValuePopup(); });
    });
    valuePopup_->show();
}

// ---- the pointer ----

namespace {

// The picture of a tab type as a pointer, its stem's foot the hot spot.
struct TabTypePointer {
    // The picture is 16 points square, held at two pixels to the point, which makes the image 32
    // by 32.
    static constexpr double kScale = 2;
    std::unique_ptr<pf::GraphicsContext> bitmap;
    pf::Point hotSpot{8, 13};
};

const TabTypePointer& tabTypePointer(int32_t typeValue)
{
    // Each picture is drawn when its type is first asked for and kept from then on. The index is
    // clamped, so a type of -1 shares picture 0 and one of 9 shares picture 6.
    static TabTypePointer pointers[7];
    TabTypePointer& pointer = pointers[std::clamp(typeValue, 0, 6)];
    if (!pointer.bitmap) {
        pointer.bitmap = pf::GraphicsContext::createImage(int(16 * TabTypePointer::kScale), int(16 * TabTypePointer::kScale));
        pointer.bitmap->scale(TabTypePointer::kScale, TabTypePointer::kScale);
        // The drawer's y grows upwards, the image's downwards.
        pointer.bitmap->translate(0, 16);
        // The flip must follow the shift by 16. The drawer's y 2 then becomes 14 from the top,
        // which is pixel row 28 at two pixels to the point.
        pointer.bitmap->scale(1, -1);
        VXTabDrawer::drawTab(*pointer.bitmap, std::clamp(typeValue, 0, 6), 8, 2, true, false, 1, false);
    }
    return pointer;
}

} // namespace

void VXMarginRulerView::updateMouseForLocation(pf::Point point)
{
    // In a window that is not the main one the pointer is left as it is.
    if (!isOnMainWindow())
        return;
    double start = 0, end = 0, indent = 0;
    getLocationOfStartMarginEndIndentSymbolPosition(&start, &end, &indent, nullptr);
    // The band where tabs go: between the paragraph's start (the further in
    // of start margin and indent) and its end margin.
    const double from = isRTL_ ? end : std::max(start, indent);
    // Right to left the end margin lies at the smaller x, so the ends swap and the further in of
    // the two start markers is the smaller one. With start 564, indent 546 and end 136, the zone
    // runs from 136 to 546.
    const double to = isRTL_ ? std::min(start, indent) : end;
    const bool inZone = isActive_ && point.y >= L - 17 && point.y <= L + 10 && point.x >= from && point.x <= to;
    if (inZone && hitTestRulerElement(point, nullptr, nullptr) != VXRulerPart::None) {
        VXMoveTabCursor::moveTabCursor().setOnView(*this);
        return;
    }
    // The unsnapped value is tested, as mouseDown does, so the picture appears where a click would
    // be accepted.
    if (inZone && isGoodValueForNewTab(unscaleLocation(point.x, false), nullptr, nullptr)) {
        const TabTypePointer& pointer = tabTypePointer(delegate_ ? delegate_->defaultTabTypeForMarginRuler(*this) : 2);
        setImageCursor(*pointer.bitmap, TabTypePointer::kScale, pointer.hotSpot);
        return;
    }
    setCursor(pf::ui::Cursor::Arrow);
}

// ---- the guide line ----

void VXMarginRulerView::startTrackingGuide(double x)
{
    VXParagraphUIOwner* paragraphOwner = owner();
    pf::Rect rect{};
    pf::ui::View* target = paragraphOwner ? paragraphOwner->getRulerOverlayTargetAndRect(&rect) : nullptr;
    // A guide that already runs is kept. Without an overlay view there is none, and the drag goes
    // on, since the methods below check guide_ first.
    if (guide_ || !target)
        return;
    auto guide = std::make_unique<VXTrackingGuideView>(rect);
    guide->setIgnoresMouseEvents(true);
    // The overlay view owns the guide from here on, and guide_ merely points to it until
    // stopTrackingGuide takes it out.
    guide_ = static_cast<VXTrackingGuideView*>(target->addSubview(std::move(guide)));
    moveTrackingGuideTo(x);
}

void VXMarginRulerView::moveTrackingGuideTo(double x)
{
    if (!guide_)
        return;
    // The guide lives in another view, so the ruler's x has to be converted into that view's
    // coordinates.
    const pf::Point inGuide = convertPointToView({x, 0}, guide_);
    guide_->setGuidePosition(inGuide.x);
    // This brings the line back when a hanging tab returns to the ruler.
    guide_->setGuideHidden(false);
}

void VXMarginRulerView::hideTrackingGuide()
{
    if (guide_)
        guide_->setGuideHidden(true);
}

void VXMarginRulerView::stopTrackingGuide()
{
    if (!guide_)
        return;
    // The field is cleared before the view is removed, so nothing that runs during the removal can
    // reach the guide through it.
    VXTrackingGuideView* guide = guide_;
    guide_ = nullptr;
    guide->removeFromSuperview();
}

// ---- the mouse ----

void VXMarginRulerView::mouseDown(const pf::ui::MouseEvent& event)
{
    // Clearing the old press first means that none of the early returns below leaves a pending one
    // for mouseUp to act on.
    press_ = Press{};
    if (!isActive_ || !enabled_) {
        pf::ui::Application::beep();
        return;
    }
    // The delegate is expected to call setIsFocused while it is asked, hence the second check.
    // Without a delegate an unfocused ruler takes the press.
    if (!focused_ && delegate_) {
        delegate_->marginRulerWantsFocus(*this);
        if (!focused_)
            return;
    }
    killValuePopup();
    VXParagraphAttributesUIClient* paragraphEditor = editor();
    pf::Point delta{};
    uint64_t tabID = 0;
    VXRulerPart part = hitTestRulerElement(event.location, &delta, &tabID);
    bool madeTab = false;
    if (part == VXRulerPart::None) {
        // A press on an empty spot clears the selected tab even where no new tab can go.
        if (paragraphEditor)
            paragraphEditor->setSelectedTab(0);
        double value = unscaleLocation(event.location.x, false);
        double minimum = 0, maximum = 0;
        if (!isOnRulerBand(event.location.y) || !isGoodValueForNewTab(value, &minimum, &maximum))
            return;
        if (!(event.modifiers & pf::ui::ModifierShift))
            value = roundSingle(value / snapUnit()) * snapUnit();
        // Snapping can carry the value out of the allowed interval. With a step of 9 and a start
        // margin of 38, a press at 40 snaps to 36 and is brought back to 38.01.
        value = std::min(std::max(value, minimum), maximum);
        tabID = addDefaultTabAtValue(value);
        madeTab = true;
        part = VXRulerPart::Tab;
        // The rest of the press treats the new tab as if it had been hit, so it can be dragged or
        // held at once. The offset is worked out afresh because snapping may have moved the tab
        // away from the pointer.
        delta = {roundSingle(locationForPart(part, tabID) - event.location.x), L - event.location.y};
    } else if (part == VXRulerPart::Tab) {
        if (paragraphEditor)
            paragraphEditor->setSelectedTab(tabID);
        setSelectedTab(tabID);
    } else if (paragraphEditor) {
        paragraphEditor->setSelectedTab(0);
    }
    // Nothing moves yet: the press is only recorded, and mouseDragged or mouseUp decides what it
    // becomes.
    press_ = {true, part, tabID, event.location, delta, madeTab};
    // Held still for half a second on a tab: the menu of tab types.
    if (part == VXRulerPart::Tab)
        holdTimer_ = pf::ui::Timer::scheduled(0.5, false, [this] { showTabTypeMenu(); });
}

void VXMarginRulerView::mouseDragged(const pf::ui::MouseEvent& event)
{
    if (press_.pending) {
        // An event at the very spot of the press is no move and keeps the hold timer running.
        if (event.location.x == press_.location.x && event.location.y == press_.location.y)
            return;
        press_.pending = false;
        holdTimer_.reset();
        beginTracking(press_.part, press_.tabID, press_.delta);
    }
    // The event that started the drag falls through to here, so its movement counts too.
    if (drag_.tracking)
        trackTo(event.location, event.modifiers);
}

void VXMarginRulerView::mouseUp(const pf::ui::MouseEvent& event)
{
    holdTimer_.reset();
    if (drag_.tracking) {
        endTracking(event.modifiers);
        return;
    }
    // This is a plain click, and it opens the editable box for a tab the press has just made as
    // well.
    if (press_.pending) {
        press_.pending = false;
        showValuePopupForPart(press_.part, press_.tabID);
    }
}

void VXMarginRulerView::beginTracking(VXRulerPart part, uint64_t tabID, pf::Point delta)
{
    // The run of changes is not opened here but in trackTo, at the first value written.
    drag_ = Drag{true, part, tabID, delta, false, {}, false};
    killValuePopup();
    // Read-only, the box follows the value under the pointer.
    valuePopup_ = std::make_unique<VXValuePopupBox>(this);
    valuePopupPart_ = part;
    valuePopupTabID_ = tabID;
    valuePopup_->setValue(valueForPart(part, tabID));
    valuePopup_->setPopupPosition(popupCenterForPart(part, tabID));
    valuePopup_->show();
    // The guide starts at the element, not at the pointer.
    startTrackingGuide(press_.location.x + delta.x);
    setNeedsDisplay();
}

void VXMarginRulerView::trackTo(pf::Point point, uint32_t modifiers)
{
    const double x = point.x + drag_.delta.x;
    // The offset turns y into the element's own height, starting at the line. A tab pressed at y
    // 20 has an offset of -5, so with the pointer at -1 it stands at -6, out of the band, and
    // hangs.
    const double y = point.y + drag_.delta.y;
    // Only tabs hang. Meanwhile the tab keeps its last value and nothing is written, so coming
    // back to the band simply resumes the drag.
    if (drag_.part == VXRulerPart::Tab && !isOnRulerBand(y)) {
        drag_.tabIsHanging = true;
        drag_.position = {x, y};
        hideTrackingGuide();
        setNeedsDisplay();
        return;
    }
    VXParagraphAttributesUIClient* paragraphEditor = editor();
    // The editor is told once per drag, and endTracking closes the run. A drag that does nothing
    // but hang opens none.
    if (!drag_.startedChanges && paragraphEditor) {
        paragraphEditor->startContinuesChanges();
        drag_.startedChanges = true;
    }
    drag_.tabIsHanging = false;
    double v = unscaleLocation(x, drag_.part == VXRulerPart::EndMargin);
    if (!(modifiers & pf::ui::ModifierShift)) {
        const double unit = snapUnit();
        v = double(std::round(float(v / unit)) * float(unit));
    }
    // setUnscaledValue clamps as well, but the guide line needs the limited value before that.
    // Clamping after snapping lets an element rest on its limit off the grid.
    double minimum = 0, maximum = 0;
    getUnscaledRangeForPart(drag_.part, drag_.tabID, &minimum, &maximum);
    v = std::min(std::max(v, minimum), maximum);
    moveTrackingGuideTo(scaleValue(v, drag_.part == VXRulerPart::EndMargin));
    setUnscaledValue(v, drag_.part, drag_.tabID);
    if (valuePopup_) {
        // The value is read back instead of using v, because the setter may have adjusted it.
        valuePopup_->setValue(valueForPart(drag_.part, drag_.tabID));
        valuePopup_->setPopupPosition(popupCenterForPart(drag_.part, drag_.tabID));
    }
}

void VXMarginRulerView::endTracking(uint32_t modifiers)
{
    stopTrackingGuide();
    killValuePopup();
    // The state is copied and reset before the removal, so the writes below already run with
    // isTracking() false.
    const Drag finished = drag_;
    drag_ = Drag{};
    VXParagraphAttributesUIClient* paragraphEditor = editor();
    if (finished.part == VXRulerPart::Tab && finished.tabIsHanging) {
        // Dropping a hanging tab removes it, and with Option held all the tabs go.
        if (modifiers & pf::ui::ModifierOption) {
            removeAllTabs();
        } else {
            removeTab(finished.tabID);
            if (paragraphEditor)
                paragraphEditor->setSelectedTab(0);
        }
    }
    setNeedsDisplay();
    // The run is closed last so that the removal still belongs to it.
    if (finished.startedChanges && paragraphEditor)
        paragraphEditor->finishContinuesChanges();
}

// ---- tab types dropped from a tab well ----

bool VXMarginRulerView::dropTypeAndValue(const pf::ui::Pasteboard& pasteboard, pf::Point location,
                                         int32_t* typeValue, double* value) const
{
    if (!isActive_ || !enabled_ || !focused_ || !pasteboard.hasType(VXTabPasteboardType))
        return false;
    // A negative type means the string names no tab type, and the drop is refused below.
    const int32_t type = VXTabWell::tabTypeForPasteboardString(pasteboard.stringForType(VXTabPasteboardType));
    double minimum = 0, maximum = 0;
    double at = unscaleLocation(location.x, false);
    if (type < 0 || !isOnRulerBand(location.y) || !isGoodValueForNewTab(at, &minimum, &maximum))
        return false;
    // A drop carries no modifiers here, so it snaps in any case. The clamp that follows serves the
    // same end as in mouseDown.
    at = roundSingle(at / snapUnit()) * snapUnit();
    *typeValue = type;
    *value = std::min(std::max(at, minimum), maximum);
    return true;
}

pf::ui::DragOperation VXMarginRulerView::draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    int32_t type = 0;
    double value = 0;
    // The offer rests on the same test as the drop itself.
    return dropTypeAndValue(pasteboard, location, &type, &value) ? pf::ui::DragOperation::Copy
                                                                  : pf::ui::DragOperation::None;
}

bool VXMarginRulerView::performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    int32_t type = 0;
    double value = 0;
    // The test is repeated because the drop point may differ from where the drag entered.
    if (!dropTypeAndValue(pasteboard, location, &type, &value))
        return false;
    // From here the drop takes a click's route: types 0 and 1 make a pair, and the new tab is
    // selected.
    addSelectedTabOfTypeAtValue(type, value);
    return true;
}
