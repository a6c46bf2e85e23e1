/*
 * Builds one menu item per positioning, with its value object and a picture rendered through a
 * temporary view. The getter reads the object of the selected item, and the setter looks for the
 * item whose object has the same value.
 */
#include "controls/popups/VXBackgroundImagePositioningPopup.h"

#include "foundation/ui/VXInterfaceServices.h"
#include "pf/Array.h"
#include "pf/GraphicsContext.h"
#include "pf/ui/View.h"

#include <algorithm>
#include <cmath>

namespace {

// Interface images draw into the drawing under way: a view of the picture's
// size gives them one.
class PictureView : public pf::ui::View {
public:
    // The base class is initialised before image_, so the size is read before the image is moved.
    // The image must not be null; menuImageOf checks that.
    explicit PictureView(pf::Ref<VXInterfaceImage> image)
        : View(pf::makeRect(0, 0, image->size().width, image->size().height)), image_(std::move(image))
    {
    }
    // Draws the whole image whatever part is asked for, into the drawing under way and not through
    // the context passed in.
    void drawRect(pf::GraphicsContext&, const pf::Rect&) override
    {
        const pf::Rect all = pf::makeRect(0, 0, image_->size().width, image_->size().height);
        image_->drawInRectFromRectAlpha(all, all, 1);
    }

private:
    pf::Ref<VXInterfaceImage> image_;
};

// A missing image, or one less than 1 wide or high, gives no picture, and the item shows its title
// alone.
std::shared_ptr<pf::GraphicsContext> menuImageOf(const pf::Ref<VXInterfaceImage>& image)
{
    if (!image || image->size().width < 1 || image->size().height < 1)
        return nullptr;
    return PictureView(image).drawIntoImage();
}

} // namespace

VXBackgroundImagePositioningPopup::VXBackgroundImagePositioningPopup(const pf::Rect& frame) : PopUpButton(frame)
{
    const pf::Ref<pf::Array> all = VXBackgroundImagePositioning::allInstances();
    std::vector<VXBackgroundImagePositioning*> values;
    for (size_t i = 0; i < all->count(); ++i)
        if (auto* value = dynamic_cast<VXBackgroundImagePositioning*>(all->objectAtIndex(i)))
            values.push_back(value);
    // Sorting makes the menu independent of the order in which allInstances lists the values.
    std::sort(values.begin(), values.end(), [](auto* a, auto* b) { return a->value() < b->value(); });
    for (VXBackgroundImagePositioning* value : values) {
        pf::ui::MenuItem* item = menu().addItemWithTitle(value->stringDescription());
        item->representedObject = pf::Ref<pf::Object>(value);
        item->image = menuImageOf(value->imageDescription());
    }
    // Nothing is selected at first, so the getter returns null until a choice is made or set.
    selectItemAtIndex(NoSelection);
}

VXBackgroundImagePositioning* VXBackgroundImagePositioningPopup::backgroundImagePositioning() const
{
    const pf::ui::MenuItem* item = selectedItem();
    return item ? dynamic_cast<VXBackgroundImagePositioning*>(item->representedObject.get()) : nullptr;
}

void VXBackgroundImagePositioningPopup::setBackgroundImagePositioning(const VXBackgroundImagePositioning* positioning)
{
    // Compares values, not pointers, so another instance with an equal value also finds its item.
    // A null positioning ends the loop before its first pass and clears the selection.
    for (int i = 0; positioning && i < numberOfItems(); ++i) {
        const auto* carried = dynamic_cast<const VXBackgroundImagePositioning*>(itemAtIndex(i)->representedObject.get());
        if (carried && carried->value() == positioning->value()) {
            selectItemAtIndex(i);
            return;
        }
    }
    selectItemAtIndex(NoSelection);
}
