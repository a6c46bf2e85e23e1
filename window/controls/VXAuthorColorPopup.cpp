/*
 * Fills a popup with an item for each author colour and translates between the selected item and
 * its VXAuthorColor. The constructor stores the colour object on the item it builds; the getter
 * and setter find their way back through that object, not through the title or position.
 */
#include "window/controls/VXAuthorColorPopup.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "paragraph/drawing/VXRenderingColors.h"

#include "pf/Array.h"

namespace {

// The frame is painted over the fill, so it takes the outermost pixel on each side: at 25 by 13
// the right edge lies at x = 24, the bottom edge at y = 12, and 23 by 11 pixels of colour remain
// inside.
std::shared_ptr<pf::GraphicsContext> swatch(VXFColor color, int width, int height, double frameGrey)
{
    std::shared_ptr<pf::GraphicsContext> image = pf::GraphicsContext::createImage(width, height);
    VXFColorSetFillIn(image.get(), color);
    image->fillRect(pf::makeRect(0, 0, width, height));
    image->setFillColor(frameGrey, frameGrey, frameGrey, 1);
    for (const pf::Rect& edge : {pf::makeRect(0, 0, width, 1), pf::makeRect(0, height - 1, width, 1),
                                 pf::makeRect(0, 0, 1, height), pf::makeRect(width - 1, 0, 1, height)})
        image->fillRect(edge);
    return image;
}

} // namespace

VXAuthorColorPopup::VXAuthorColorPopup(const pf::Rect& frame) : PopUpButton(frame)
{
    pf::Ref<pf::Array> colors = VXAuthorColor::allInstances();
    // A null list ends the loop at once and leaves the menu without items.
    for (size_t index = 0; colors && index < colors->count(); ++index) {
        auto* color = static_cast<VXAuthorColor*>(colors->objectAtIndex(index));
        pf::ui::MenuItem* item = menu().addItemWithTitle(color->colorName());
        item->representedObject = pf::Ref<pf::Object>(color);
        item->image = imageForColor(colorOfAuthorColor(color));
    }
}

std::shared_ptr<pf::GraphicsContext> VXAuthorColorPopup::imageForColor(VXFColor color) { return swatch(color, 25, 13, 0.25); }

VXFColor VXAuthorColorPopup::colorOfAuthorColor(const VXAuthorColor* color)
{
    // A null colour gives the marking colour for value 0.
    return VXFColor_AuthorColorWithValueAndType(color ? int(color->value()) : 0, 0, 0);
}

VXAuthorColor* VXAuthorColorPopup::authorColor() const
{
    pf::ui::MenuItem* item = selectedItem();
    return item ? pf::as<VXAuthorColor>(item->representedObject.get()) : nullptr;
}

void VXAuthorColorPopup::setAuthorColor(const VXAuthorColor* color)
{
    const int index = indexOfItemWithRepresentedObject(color);
    if (index != NoSelection)
        selectItemAtIndex(index);
}
