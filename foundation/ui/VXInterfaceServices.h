#pragma once
// What the foundation asks of the window system: the beep, the appearance,
// named interface images and the keyboard layout. The application installs
// the implementation over its toolkit; until then (and in tests and the
// command-line tools) a headless one answers.

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

// An interface image: something that knows its size and draws a part of
// itself into a rectangle of the current drawing target.
class VXInterfaceImage : public pf::Object {
public:
    virtual pf::Size size() const = 0;
    // Draws the source part of the image into the destination with the
    // source-over operation at the given opacity.
    virtual void drawInRectFromRectAlpha(pf::Rect destination, pf::Rect source, double alpha) = 0;
    const char* className() const override { return "VXInterfaceImage"; }
};

class VXInterfaceServices {
public:
    virtual ~VXInterfaceServices() = default;

    virtual void beep() = 0;

    // Whether the application's appearance is the dark one.
    virtual bool applicationAppearanceIsDark() const = 0;
    // Whether the appearance in effect for the drawing under way is dark.
    virtual bool drawingAppearanceIsDark() const = 0;

    // The interface image of that name, or none.
    virtual pf::Ref<VXInterfaceImage> imageNamed(const QString& name) = 0;
    // Lets the image registry drop its copy of the named image.
    virtual void forgetImageNamed(const QString& name) = 0;

    // The text the current keyboard layout gives the key with Command (and
    // Shift when asked) held; empty when the layout gives none.
    virtual QString translateKeyWithCommand(uint16_t keyCode, bool shift) const = 0;

    // The installed services; the headless ones until something else is set.
    static VXInterfaceServices& shared();
    // Installs services (not owned; they must outlive their use); none goes
    // back to the headless ones.
    static void setShared(VXInterfaceServices* services);
};
