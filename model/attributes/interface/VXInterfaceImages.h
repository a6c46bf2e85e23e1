#pragma once
// Interface pictures and cursors (tab icons, background-position pictures,
// language icons) are resources of the toolkit. The value classes only name
// them; the interface layer installs a provider that finds them. Without a
// provider (the headless tools, the tests) every lookup answers none.

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <memory>

class VXInterfaceImages {
public:
    virtual ~VXInterfaceImages() = default;
    // The image of that name, or none.
    virtual pf::Ref<pf::Object> imageNamed(const QString& name) const = 0;
    // An image that draws its "~dark" variant under the dark appearance when
    // such a variant exists, else the plain image; none when neither exists.
    virtual pf::Ref<pf::Object> dynamicImageNamed(const QString& name) const = 0;
    virtual pf::Size imageSize(const pf::Object* image) const = 0;
    virtual pf::Ref<pf::Object> cursorWithImage(const pf::Object* image, pf::Point hotSpot) const = 0;
};

void VXSetInterfaceImages(std::shared_ptr<const VXInterfaceImages> provider);

pf::Ref<pf::Object> VXImageNamed(const QString& name);
pf::Ref<pf::Object> VXDynamicImageNamed(const QString& name);
// The zero size for no image or no provider.
pf::Size VXImageSize(const pf::Object* image);
pf::Ref<pf::Object> VXCursorWithImage(const pf::Object* image, pf::Point hotSpot);
