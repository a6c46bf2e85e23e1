#pragma once
// What a page shows over the header or footer being edited in place: a
// dashed line along the edge of the box that faces the page's text, with a
// grip in its middle that drags the height, and a small strip of controls
// beside the line that accepts the edit (back to the page's text) or
// rejects it (the header or footer is hidden from then on), and a pop-up of
// elements to insert into the header being edited (the page number, the
// page count, a date). It draws into
// its page view's drawing; its changes go to its owner.
//
// Coordinates are the page view's, which grow upwards: a header's line
// lies along the bottom of its box, a footer's along the top, and the strip
// on the text's side of the line.

#include "window/fields/VXPageWidgetBorder.h"

#include "pf/Array.h"
#include "pf/GraphicsContext.h"
#include "pf/Geometry.h"
#include "pf/ui/Events.h"

#include <QString>

#include <memory>

namespace pf::ui {
class PopUpButton;
class View;
}
class VXBlockBasedButton;

class VXHooterEditingOverlayOwner {
public:
    virtual ~VXHooterEditingOverlayOwner() = default;
    // The height in page points, or (autoHeight) one that follows the text.
    virtual void setHooterOverrideHeightAutoHeight(double height, bool autoHeight) = 0;
    // The height the text needs, in page points.
    virtual double fittingHooterHeight() = 0;
    virtual void acceptHooter() = 0;
    virtual void rejectHooter() = 0;
    // An insert command of the strip's element pop-up, for the text being
    // edited: "tarsinInsertSpacialCharacter:" with the character to insert,
    // "tarsinInsertDate:" with none.
    virtual void performHooterInsertAction(const QString& action, const QString& argument) = 0;
};

class VXHooterEditingOverlay {
public:
    // The strip's size in its own units: it scales with the page.
    static constexpr double ControlStripWidth = 287;
    static constexpr double ControlStripHeight = 21;
    // A drag within this many points of the fitting height takes it.
    static constexpr double SnapDistance = 3;
    // The element pop-up's items after its title.
    enum InsertElementItem { InsertElementTitleItem = 0, InsertPageNumberItem, InsertPageCountItem, InsertTableItem,
                             InsertDateItem };

    // Both are kept, not owned; the strip is a subview of the view.
    VXHooterEditingOverlay(pf::ui::View* view, VXHooterEditingOverlayOwner* owner);
    ~VXHooterEditingOverlay();
    VXHooterEditingOverlay(const VXHooterEditingOverlay&) = delete;
    VXHooterEditingOverlay& operator=(const VXHooterEditingOverlay&) = delete;

    void setIsHeaderHooterRectScale(bool isHeader, const pf::Rect& hooterRect, double scale);
    bool isHeader() const { return isHeader_; }
    pf::Rect hooterRect() const { return hooterRect_; }
    const VXPageWidgetBorder& border() const { return border_; }
    pf::Rect controlSurfaceRectInView() const;
    pf::ui::View* controlSurfaceView() const { return strip_; }
    VXBlockBasedButton* acceptButton() const { return acceptButton_; }
    VXBlockBasedButton* rejectButton() const { return rejectButton_; }
    pf::ui::PopUpButton* insertElementPopup() const { return insertElementPopup_; }
    pf::ui::PopUpButton* insertMentionPopup() const { return insertMentionPopup_; }
    // What choosing the element pop-up's item at the index does: the
    // command reaches the owner once the pop-up has closed.
    void chooseInsertElementAtIndex(int index);

    void drawInContextDarkMode(pf::GraphicsContext* context, bool dark);
    // The point (page view's space) lies on the grip.
    bool hitTest(pf::Point point) const { return border_.hitTest(point); }
    // A press on the grip (the event in the view's space): a double click
    // fits the height to the text, a drag follows the mouse. The drag's
    // loop runs on `trackingView`, which has the press.
    void trackMouse(const pf::ui::MouseEvent& event, pf::ui::View& trackingView);
    // The height the line at the reference point gives, sent to the owner.
    void sendHooterBorderChangeWithReferencePointMaySnap(pf::Point point, bool maySnap);
    // A press at the point (page view's space) on the strip: a button
    // there is pressed. The page views let the mouse through to the view
    // behind them, which hands the presses on. Whether the strip took it.
    bool pressControlAtPoint(pf::Point point);
    // A vertical-resize pointer over the grip, the arrow over the strip.
    void addViewFeatureZones(pf::MutableArray* zones) const;

private:
    void setupControls();
    void setupInsertMenus(pf::ui::View& strip);
    void positionControlSurface();
    void drawControlArea(pf::GraphicsContext* context, bool dark) const;

    pf::ui::View* view_;                    // not owned
    VXHooterEditingOverlayOwner* owner_;    // not owned
    double scale_ = 1;
    bool isHeader_ = true;
    pf::Rect hooterRect_{};
    VXPageWidgetBorder border_{true};
    pf::ui::View* strip_ = nullptr;          // a subview of the view
    VXBlockBasedButton* acceptButton_ = nullptr;   // in the strip
    VXBlockBasedButton* rejectButton_ = nullptr;
    pf::ui::PopUpButton* insertElementPopup_ = nullptr;   // in the strip
    pf::ui::PopUpButton* insertMentionPopup_ = nullptr;
    // Gone with the overlay: a press handled later finds it gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
