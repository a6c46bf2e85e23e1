#pragma once
// One length of a measure strip drawn as a bar with its value written on
// it: a T-bar (a tick at each end and a thin line between them) or a
// hatched bar. A selected bar takes the arrow keys and typed digits; it
// never changes its value itself but hands the new one to its owner, which
// sets the bar's range and value again.
//
// The range and the value are page lengths in points; the frame (the whole
// strip the bar lies along) is in the coordinates of the view it is drawn
// in, y upwards, and the scale turns page points into view points.

#include "attributes/measures/VXMeasureUnitFormatter.h"

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"
#include "pf/ui/Events.h"

#include <QString>

#include <cstdint>

class VXMeasureBar;

class VXMeasureBarOwner {
public:
    virtual ~VXMeasureBarOwner() = default;
    // The user asked for this value (never below 0).
    virtual void setValueForMeasureBarValue(VXMeasureBar& bar, double value) = 0;
    // The bar looks different (typed digits came or went).
    virtual void refreshRenderingForMeasureBar(VXMeasureBar& bar) = 0;
};

// Where along the strip a bar lies, from the strip's start, in page points.
struct VXMeasureBarRange {
    double location = 0;
    double length = 0;
};

class VXMeasureBar {
public:
    // The size of the value's type and of the ticks across the strip.
    static constexpr double ValueFontSize = 9;
    static constexpr double BarThickness = 9;

    VXMeasureBar(bool isTBar, bool horizontal, int32_t patternColorType, VXMeasureBarOwner* owner);

    // Each of these drops digits typed and not yet committed.
    void setFrameScale(const pf::Rect& frame, double scale);
    void setRangeValue(double location, double length, double value);
    void setSelected(bool selected);

    bool selected() const { return selected_; }
    double value() const { return value_; }
    VXMeasureBarRange range() const { return range_; }
    bool isTBar() const { return isT_; }
    // The value is what is left between two other bars: the arrows move it
    // by two steps, off the unit's grid.
    void setIsComplement(bool complement) { isComplement_ = complement; }
    bool isComplement() const { return isComplement_; }
    bool hasTypedDigits() const { return typing_; }

    pf::Rect barRect() const;
    // The digits typed so far, else the value in the user's unit.
    QString valueString() const;
    // Where the value is written: centred on the bar.
    pf::Rect valueRect() const;
    void drawInContextDarkMode(pf::GraphicsContext* context, bool dark) const;

    // Only a selected bar takes keys; true when the key was used.
    bool keyDown(const pf::ui::KeyEvent& event);
    // Hands the typed digits to the owner as the new value (0 when they do
    // not read as a length).
    void flushTyping();
    void clearTyping()
    {
        typing_ = false;
        typedString_.clear();
    }

private:
    void fillHatchedRect(pf::GraphicsContext* context, const pf::Rect& rect, bool dark) const;

    VXMeasureBarOwner* owner_;   // not owned
    bool isT_;
    bool horizontal_;
    pf::Rect frame_{};
    VXMeasureBarRange range_;
    double value_ = 0;
    double scale_ = 1;
    int32_t patternColorType_;
    bool selected_ = false;
    bool typing_ = false;
    QString typedString_;
    pf::Ref<VXMeasureUnitFormatter> formatter_;
    bool isComplement_ = false;
};
