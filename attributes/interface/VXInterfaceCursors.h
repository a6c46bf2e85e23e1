#pragma once
// Mouse cursors made from interface images. The interface layer installs the
// maker; without one (the headless tools, the tests) there are no cursors.

#include "foundation/ui/VXInterfaceServices.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <memory>

class VXCursorMaker {
public:
    virtual ~VXCursorMaker() = default;
    virtual pf::Ref<pf::Object> cursorWithImageHotSpot(const VXInterfaceImage* image, pf::Point hotSpot) const = 0;
};

void VXSetCursorMaker(std::shared_ptr<const VXCursorMaker> maker);
// None without a maker or an image.
pf::Ref<pf::Object> VXCursorWithImageHotSpot(const VXInterfaceImage* image, pf::Point hotSpot);
