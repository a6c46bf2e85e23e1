#pragma once
// A strip along one edge of a page picture that shows lengths as up to
// three bars with their values on them (a start bar, a middle bar and an
// end bar) and lets the user change a value by dragging its number up or
// down, by typing, or with the arrow keys. The measure never writes a value
// itself: it hands the new pair of start and end values to its owner, which
// turns them into margins or heights and pushes them back.
//
// Which bars show is the type:
//   0  start (a T-bar): one margin
//   1  start (hatched): the height of one band
//   2  start, middle: footer only
//   3  middle, end: header only
//   4  middle (cannot be changed): neither header nor footer
//   5  start, middle, end, the middle being what is left between the two
// Other types show nothing.
//
// Lengths are page points; the frame is in the view's coordinates (y up).

#include "window/fields/VXMeasureBar.h"

#include "pf/ui/View.h"

#include <array>
#include <memory>
#include <vector>

class VXPageWidgetMeasure;

class VXPageWidgetMeasureOwner {
public:
    virtual ~VXPageWidgetMeasureOwner() = default;
    // The view the measure is drawn in, whose window the drags come from.
    virtual pf::ui::View* view() = 0;
    // The measure took the selection: whatever else was picked lets go.
    virtual void deselectAllButMe(VXPageWidgetMeasure& measure) = 0;
    // New start and end values (never below 0).
    virtual void setFirstMeasureValueSecondMeasureValueForMeasure(double first, double second,
                                                                  VXPageWidgetMeasure& measure) = 0;
    virtual void refreshRenderingForMeasure(VXPageWidgetMeasure& measure) = 0;
};

class VXPageWidgetMeasure : public VXMeasureBarOwner {
public:
    VXPageWidgetMeasure(bool horizontal, bool alignToStart, int32_t patternColorType, VXPageWidgetMeasureOwner* owner);

    // The values are set again after a change of type.
    void setType(int32_t type);
    int32_t type() const { return type_; }
    void setFramePageLength(const pf::Rect& frame, double pageLength);
    pf::Rect frame() const { return frame_; }
    void setFirstMeasureSecondMeasureEffectiveLimit(double first, double second, double effectiveLimit);
    void setStartMarginEndMargin(double startMargin, double endMargin);
    void setAlignToStart(bool alignToStart);

    // View points per page point.
    double scale() const;
    std::vector<VXMeasureBar*> visibleBars() const;
    // The first visible bar whose value is under the point.
    VXMeasureBar* getHitBar(pf::Point point) const;
    void selectBar(VXMeasureBar* bar);
    void sendValueChangeOfBarValue(VXMeasureBar& bar, double value);

    VXMeasureBar& startBar() const { return *startTBar_; }
    VXMeasureBar& middleBar() const { return *middleBar_; }
    VXMeasureBar& endBar() const { return *endTBar_; }

    // ---- as an element of the page picture
    void drawInContextDarkMode(pf::GraphicsContext* context, bool dark) const;
    // The area of the value under the point; 0 when none is.
    double hitTest(pf::Point point) const;
    // Runs the drag of the value under the press until the release.
    void trackMouse(const pf::ui::MouseEvent& event);
    bool keyDown(const pf::ui::KeyEvent& event);
    void resetSelection();

    // ---- VXMeasureBarOwner
    void setValueForMeasureBarValue(VXMeasureBar& bar, double value) override { sendValueChangeOfBarValue(bar, value); }
    void refreshRenderingForMeasureBar(VXMeasureBar&) override;

private:
    void configureBarsToType();
    void positionBars();
    void adjustBars();

    VXPageWidgetMeasureOwner* owner_;   // not owned
    int32_t type_ = 0;
    pf::Rect frame_{};
    bool horizontal_;
    double pageLength_ = 0;
    double firstMeasure_ = 0;
    double secondMeasure_ = 0;
    double startMargin_ = 0;
    double endMargin_ = 0;
    double effectiveLimit_ = 0;
    bool alignToStart_;
    int32_t patternColorType_;
    std::unique_ptr<VXMeasureBar> startTBar_;
    std::unique_ptr<VXMeasureBar> middleBar_;
    std::unique_ptr<VXMeasureBar> endTBar_;
};
