#pragma once
// Interface pictures and cursors of values (tab icons and cursors,
// background-position pictures, language icons). Plain named images come
// from the foundation's interface services. Pictures that follow the
// appearance and cursors are made by the interface layer, which installs a
// maker for them; without one (the headless tools, the tests) an
// appearance-following picture is the plain image and there are no cursors.

#include "VXInterfaceServices.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <memory>

class VXInterfacePictureMaker {
public:
    virtual ~VXInterfacePictureMaker() = default;
    // An image that draws its "~dark" variant under the dark appearance when
    // such a variant exists, else the plain image; none when neither exists.
    virtual pf::Ref<VXInterfaceImage> dynamicImageNamed(const QString& name) const = 0;
    virtual pf::Ref<pf::Object> cursorWithImageHotSpot(const VXInterfaceImage* image, pf::Point hotSpot) const = 0;
};

void VXSetInterfacePictureMaker(std::shared_ptr<const VXInterfacePictureMaker> maker);

pf::Ref<VXInterfaceImage> VXImageNamed(const QString& name);
pf::Ref<VXInterfaceImage> VXDynamicImageNamed(const QString& name);
// None without a maker or an image.
pf::Ref<pf::Object> VXCursorWithImageHotSpot(const VXInterfaceImage* image, pf::Point hotSpot);
