#pragma once
// The typeset picture of an equation with a red line across it at its
// baseline, which the person drags to set where the equation sits on the
// text line. The equation panel gives it the picture and the baseline,
// observes its notification and reads the new baseline back; the view
// stores nothing in the document.

#include "controls/images/VXControlImage.h"

#include "pf/Geometry.h"
#include "pf/Object.h"
#include "pf/ui/View.h"

#include <QString>

#include <memory>

inline const QString VXEquationBaselineViewBaselineChangeNotificationName =
    QStringLiteral("VXEquationBaselineViewBaselineChangeNotificationName");

class VXEquationBaselineView : public pf::ui::View {
public:
    // Room left of and right of the picture, in points.
    static constexpr double kSideInset = 20;
    // How near the line (in picture units) a press must be to drag it.
    static constexpr double kGrabDistance = 2;
    // The height of the band around the line where the pointer offers the drag.
    static constexpr double kCursorBand = 6;

    explicit VXEquationBaselineView(const pf::Rect& frame);

    static QString baselineChangeNotificationName() { return VXEquationBaselineViewBaselineChangeNotificationName; }
    // The object the notification is posted with, standing for the view.
    pf::Object* notificationObject() const { return notificationObject_.get(); }

    std::shared_ptr<const VXControlImage> equationImage() const { return equationImage_; }
    void setEquationImage(std::shared_ptr<const VXControlImage> image);
    // Above the picture's bottom edge, in the picture's own units. Stored
    // as given; posts nothing.
    double baseline() const { return baseline_; }
    void setBaseline(double baseline);
    bool alwaysFitEquation() const { return alwaysFitEquation_; }
    void setAlwaysFitEquation(bool fit);
    // Dark marks on a transparent ground: drawn white on a transparent view
    // in the dark appearance.
    bool assumeTransparency() const { return assumeTransparency_; }
    void setAssumeTransparency(bool assume);
    // While the line is being dragged.
    bool hilight() const { return hilight_; }
    void setHilight(bool hilight);

    // ---- geometry ----
    pf::Rect formulaBounds() const;
    double scale() const;
    pf::Rect scaledImageRect() const;
    double baselineToLocalPoint(double baseline) const;
    double localPointToBaselineValue(pf::Point point) const;
    // Where the pointer offers the drag; empty without a picture.
    pf::Rect cursorZone() const;

    bool clipsToBounds() const { return true; }

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    // A press near the line drags it, keeping its distance from the pointer,
    // within the picture's height; each move posts the notification.
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void mouseMoved(const pf::ui::MouseEvent& event) override;

private:
    std::shared_ptr<const VXControlImage> equationImage_;
    double baseline_ = 0;
    bool alwaysFitEquation_ = false;
    bool assumeTransparency_ = false;
    bool hilight_ = false;
    pf::Ref<pf::Object> notificationObject_ = pf::make<pf::Object>();
};
