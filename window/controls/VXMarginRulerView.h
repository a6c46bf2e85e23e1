#pragma once
// The strip above a text frame that shows, for the paragraph at the caret,
// the start and end margins, the first-line indent, a list's symbol
// position and the tab stops over a scale in the user's unit that follows
// the zoom; the user drags them, clicks them to type a value, clicks an
// empty spot for a new tab and drags a tab off to remove it.
//
// The ruler never touches the text: its delegate names a paragraph owner,
// whose paragraph editor it reads in adjust() and writes back through.
// Values are points of the document measured from the frame's start edge
// (the left edge left to right, the right edge right to left); the end
// margin from the end edge inward. The view is not flipped (y grows
// upwards); the ruler line lies at y 15.

#include "attributes/tabs/VXMutableTabGroup.h"

#include "pf/Object.h"
#include "pf/ui/View.h"
#include "window/controls/VXMarginRulerViewDelegate.h"
#include "window/controls/VXParagraphUIOwner.h"
#include "window/controls/VXTabWell.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pf::ui {
class Timer;
}
class VXFont;
class VXPopulateRulerDialogRunner;
struct VXPopulateRulerAnswers;
class VXListAttributesUIClient;
class VXParagraphAttributesUIClient;
class VXTabType;
class VXTrackingGuideView;
class VXValuePopupBox;
class VXMarginRulerView;

// The element a hit, a drag or the value box works on.
enum class VXRulerPart : int32_t { StartMargin = 0, EndMargin = 1, Indent = 2, Tab = 3, ListSymbol = 4, None = 5 };

class VXMarginRulerView : public pf::ui::View, public VXTabWellDelegate {
public:
    static constexpr double kRulerLine = 15;
    static constexpr double kNumberRow = 6;
    static constexpr double kComboConnection = kRulerLine + 8;

    explicit VXMarginRulerView(const pf::Rect& frame);
    ~VXMarginRulerView() override;

    void setRulerDelegate(VXMarginRulerViewDelegate* delegate) { delegate_ = delegate; }
    VXMarginRulerViewDelegate* rulerDelegate() const { return delegate_; }
    // 0 a pane's ruler; 1 the header and footer editor's; 2 an autotitle
    // format cell's; 3 the style editors'. Changes no drawing by itself.
    void setRulerAppearance(int32_t appearance) { appearance_ = appearance; }
    int32_t rulerAppearance() const { return appearance_; }

    // Re-reads the paragraph from the owner's editor: after every change of
    // the selection, the text, the zoom or the scroll position.
    void adjust();

    // ---- the state shown ----
    void setLeftRight(double left, double right);
    // Kept inside the frame: a start and end that overlap are scaled down
    // to meet; the paragraph's own values are not changed by this.
    void setStartMarginEndMarginIndentSymbolPosition(double start, double end, double indent, double symbol);
    void setScaleFactor(double scale);
    void setIsRTL(bool rtl);
    void setTabs(const VXTabGroup* tabs);
    void setSelectedTab(uint64_t tab);
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setIsFocused(bool focused);
    bool isFocused() const { return focused_; }

    double left() const { return left_; }
    double right() const { return right_; }
    double startMargin() const { return startMargin_; }
    double endMargin() const { return endMargin_; }
    double indent() const { return indent_; }
    double listSymbolPosition() const { return listSymbolPosition_; }
    double scaleFactor() const { return scaleFactor_; }
    bool isRTL() const { return isRTL_; }
    bool isActive() const { return isActive_; }
    int32_t mode() const { return mode_; }
    const VXMutableTabGroup& tabs() const { return *tabs_; }
    uint64_t selectedTab() const { return selectedTab_; }
    // The frame width in points.
    double frameWidth() const { return (right_ - left_) / scaleFactor_; }

    // View x of the four markers.
    void getLocationOfStartMarginEndIndentSymbolPosition(double* start, double* end, double* indent,
                                                         double* symbol) const;
    // Between view x and values: the end margin converts reversed.
    double unscaleLocation(double x, bool reversed) const;
    double scaleValue(double value, bool reversed) const;

    // ---- hit testing and ranges ----
    // The part at a point, with the offset from the point to the element
    // (x to a whole point, y the ruler line less the point's y) and the tab.
    VXRulerPart hitTestRulerElement(pf::Point point, pf::Point* delta, uint64_t* tabID) const;
    VXRulerPart hitTestTabs(pf::Point point, pf::Point* delta, uint64_t* tabID) const;
    void getUnscaledRangeForPart(VXRulerPart part, uint64_t tabID, double* minimum, double* maximum) const;
    double valueForPart(VXRulerPart part, uint64_t tabID) const;
    double locationForPart(VXRulerPart part, uint64_t tabID) const;
    pf::Point popupCenterForPart(VXRulerPart part, uint64_t tabID) const;
    // Clamped into the part's range, shown, and written to the paragraph.
    void setUnscaledValue(double value, VXRulerPart part, uint64_t tabID);
    // The snapping step of the user's unit, in points.
    static double snapUnit();

    // ---- tabs ----
    // Whether a new tab may go at the value, and the interval it may then
    // take.
    bool isGoodValueForNewTab(double value, double* minimum, double* maximum) const;
    uint64_t addTabAtValue(double value, int32_t typeValue);
    // A tab, or a combo pair, of the default type, selected.
    uint64_t addDefaultTabAtValue(double value);
    // The same of the type given (0 or 1: a combo pair).
    uint64_t addSelectedTabOfTypeAtValue(int32_t typeValue, double value);
    void removeTab(uint64_t tabID);
    void removeAllTabs();
    // Another type for a tab: a combo pair takes ±2 points around it, a
    // combo half retyped takes its partner with it. 0 when nothing changed.
    uint64_t setTabType(int32_t typeValue, uint64_t tabID);
    // The tab types a held press on a tab offers, in the menu's order.
    static const std::vector<int32_t>& tabTypeMenuOrder();
    // A press held still on a tab: the menu of types. On a tab the press
    // made, dismissing the menu removes it and a choice becomes the default.
    void showTabTypeMenu();
    // Asks the populate dialog, then fills the ruler with evenly spaced tabs.
    void populateRulerWithTabOfType(int32_t typeValue) override;
    // The dialog's tabs over a paragraph of that start and indent in a frame
    // of that width: from the first position on, every distance, while
    // before one and a half frame widths, past the start and indent.
    static void populateTabs(VXMutableTabGroup& tabs, const VXPopulateRulerAnswers& answers, double start,
                             double indent, double frameWidth);
    // The dialog the ruler asks (none: the program's own).
    void setPopulateDialogRunner(VXPopulateRulerDialogRunner* runner) { populateRunner_ = runner; }

    // ---- the value box ----
    // Editable: Return writes the typed value as a drag would.
    void showValuePopupForPart(VXRulerPart part, uint64_t tabID);
    void killValuePopup();
    VXValuePopupBox* valuePopup() const { return valuePopup_.get(); }
    VXRulerPart valuePopupPart() const { return valuePopupPart_; }

    // ---- drawing and events ----
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void mouseDragged(const pf::ui::MouseEvent& event) override;
    void mouseUp(const pf::ui::MouseEvent& event) override;
    // "Remove All Tab Stops" and "Add Tab Stops…".
    void rightMouseDown(const pf::ui::MouseEvent& event) override;
    void windowDidChangeMainStatus() override { setNeedsDisplay(); }
    // The pointer: the move pointer over what can be dragged, the default
    // tab type's picture where a click makes a tab, else the arrow.
    void mouseMoved(const pf::ui::MouseEvent& event) override { updateMouseForLocation(event.location); }
    void mouseExited(const pf::ui::MouseEvent&) override { setCursor(pf::ui::Cursor::Arrow); }
    // A tab type dragged from a tab well: a tab of it where it is dropped,
    // placed as a click there would place one.
    pf::ui::DragOperation draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    bool performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    void updateMouseForLocation(pf::Point point);
    // The line over the text that follows the dragged element.
    void startTrackingGuide(double x);
    void moveTrackingGuideTo(double x);
    void hideTrackingGuide();
    void stopTrackingGuide();
    VXTrackingGuideView* trackingGuide() const { return guide_; }
    bool isTracking() const { return drag_.tracking; }
    bool tabIsHanging() const { return drag_.tabIsHanging; }
    VXRulerPart trackingPart() const { return drag_.part; }

    // The ruler, named "Ruler".
    pf::ui::AccessibleControl accessibleControl() const override;

private:
    // The type a drop at the point makes and the value it goes to; false
    // where nothing may be dropped.
    bool dropTypeAndValue(const pf::ui::Pasteboard& pasteboard, pf::Point location, int32_t* typeValue,
                          double* value) const;
    VXParagraphUIOwner* owner() const;
    VXParagraphAttributesUIClient* editor() const;
    void showNothing();
    bool isOnMainWindow() const;
    bool isDimmed() const;
    // Writes the working tabs to the paragraph.
    void writeTabs();
    void writeMargins(double start, double end, double indent);

    void drawScale(pf::GraphicsContext& context, double screenScale, double alpha);
    void drawTabs(pf::GraphicsContext& context, bool dimmed, bool dark);
    void drawMarkers(pf::GraphicsContext& context, double alpha, bool dark);

    // A press waits: a release without a move opens the value box, a move
    // starts the drag.
    void beginTracking(VXRulerPart part, uint64_t tabID, pf::Point delta);
    void trackTo(pf::Point point, uint32_t modifiers);
    void endTracking(uint32_t modifiers);

    VXMarginRulerViewDelegate* delegate_ = nullptr;
    int32_t appearance_ = 0;
    double left_ = 0;
    double right_ = 0;
    double startMargin_ = 0;
    double endMargin_ = 0;
    double indent_ = 0;
    double listSymbolPosition_ = 0;
    double paragraphStartMargin_ = 0;
    double paragraphIndent_ = 0;
    int32_t mode_ = 0;
    bool isRTL_ = false;
    double listMarginLimit_ = 0;
    pf::Ref<VXMutableTabGroup> tabs_;
    uint64_t selectedTab_ = 0;
    double scaleFactor_ = 1.0;
    bool isActive_ = false;
    bool enabled_ = true;
    bool focused_ = true;
    VXFont* numberFont_ = nullptr;
    uint64_t unitsObserver_ = 0;
    VXPopulateRulerDialogRunner* populateRunner_ = nullptr;
    std::unique_ptr<VXValuePopupBox> valuePopup_;
    VXRulerPart valuePopupPart_ = VXRulerPart::None;
    uint64_t valuePopupTabID_ = 0;

    struct Press {
        bool pending = false;
        VXRulerPart part = VXRulerPart::None;
        uint64_t tabID = 0;
        pf::Point location{};
        pf::Point delta{};
        bool madeTab = false;
    };
    struct Drag {
        bool tracking = false;
        VXRulerPart part = VXRulerPart::None;
        uint64_t tabID = 0;
        pf::Point delta{};
        bool tabIsHanging = false;
        pf::Point position{};
        bool startedChanges = false;
    };
    Press press_;
    Drag drag_;
    std::unique_ptr<pf::ui::Timer> holdTimer_;
    // In the owner's overlay view while a drag runs.
    VXTrackingGuideView* guide_ = nullptr;
};
