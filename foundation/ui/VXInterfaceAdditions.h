#pragma once
// Small helpers of the interface subsystems: the dark appearance, interface
// images with a dark variant, colours from hexadecimal text, scrolling a view
// so that a rectangle shows, and the character a key gives on the current
// keyboard layout. What needs the window system goes through
// VXInterfaceServices and VXScrollableView.

#include "foundation/ui/VXInterfaceServices.h"

#include "pf/Geometry.h"

#include <QString>

#include <cstdint>
#include <optional>

// Whether the application's appearance is the dark one.
bool isDarkMode();

// "<name>~dark": the dark variant of an interface image is a resource of that name.
QString darkImageNameForImageName(const QString& name);
// With a dark variant: an image of the dark variant's size that picks the
// dark or the light image each time it is drawn, so it follows appearance
// changes. Without one: the plain named image (or none).
pf::Ref<VXInterfaceImage> dynamicImageNamed(const QString& name);
// Draws the whole image, or the source part, into the rect at the opacity.
void drawInRectAlpha(VXInterfaceImage* image, pf::Rect destination, double alpha);
void drawInRectFromRectAlpha(VXInterfaceImage* image, pf::Rect destination, pf::Rect source, double alpha);

// An sRGB colour with components 0 … 1.
struct VXRGBColor {
    double red = 0, green = 0, blue = 0, alpha = 1;
    bool operator==(const VXRGBColor&) const = default;
};
// "RRGGBB" → the colour, alpha 1; any other length gives black. Digits and
// "a"–"f" read as hex digits, anything else as an upper-case letter.
VXRGBColor colorWithHexColorString(const QString& text);

// What scrolling needs of a view inside a scroll view.
class VXScrollableView {
public:
    virtual ~VXScrollableView() = default;
    // The visible part of the document, in the document view's coordinates;
    // none when the view is in no scroll view.
    virtual std::optional<pf::Rect> documentVisibleRect() const = 0;
    // The rect in the document view's coordinates (the zero rect without a
    // document view).
    virtual pf::Rect convertRectToDocumentView(pf::Rect r) const = 0;
    // Where the clip view would really go for the proposed visible rect.
    virtual pf::Rect constrainBoundsRect(pf::Rect proposed) const = 0;
    virtual void scrollClipViewToPoint(pf::Point origin) = 0;
    virtual void reflectScrolledClipView() = 0;
    // The window system's own scroll-to-visible.
    virtual void scrollRectToVisible(pf::Rect r) = 0;
};

void vxscrollRectToVisible(VXScrollableView* view, pf::Rect r);
// Scrolls so the rect (in the view's coordinates) shows: centred
// horizontally, and vertically either centred or with its y at the top of
// the visible area. Unless forced, a rect already fully visible leaves the
// view alone.
void scrollToShowRectForceCenter(VXScrollableView* view, pf::Rect r, bool force, bool center);

// A key press as the interface layer reports it.
struct VXKeyEvent {
    uint16_t keyCode = 0;
    QString characters;
};
// The character the key gives on the current layout with Command (and Shift
// when asked) held; else the event's first character; else 0.
char16_t getKeycapValue(const VXKeyEvent& event, bool shift);
