/*
 * A press builds a fresh menu from the marker set and the current markers; the choice comes back
 * through markerMenuAction, which stores a new set and then calls the action. That set is the
 * state the menu's check marks, the funnel picture and its tint share, and each is derived from it
 * when needed. The setters only ask for a redraw, and drawing reads the appearance, the window's
 * status and the colours again, so no picture or colour is kept between draws.
 */
#include "controls/markers/VXMarkerFilter.h"

#include "controls/buttons/VXButtonTracking.h"
#include "controls/images/VXControlImage.h"
#include "controls/images/VXImageBuilders.h"
#include "controls/images/VXMarkerFilterImages.h"

#include "attributes/styles/markers/VXMarkerNames.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"

#include <cmath>

namespace {

// The image's own size centred in the bounds, its origin on whole points
// (halves away from zero).
pf::Rect centredRect(const pf::Rect& bounds, pf::Size size)
{
    // In bounds that start at 0 and are 41 wide, an image 20 wide comes to 10.5 and is placed at
    // 11.
    const double x = std::round(bounds.origin.x + bounds.size.width * 0.5 - size.width * 0.5);
    const double y = std::round(bounds.origin.y + bounds.size.height * 0.5 - size.height * 0.5);
    return pf::makeRect(x, y, size.width, size.height);
}

// The named image of the appearance of this moment.
std::shared_ptr<const VXControlImage> dynamicImageNamed(const QString& name, bool dark)
{
    return VXControlImage::named(dark ? VXControlImage::darkImageNameForImageName(name) : name);
}

} // namespace

VXMarkerFilter::VXMarkerFilter(const pf::Rect& frame) : View(frame)
{
    // The menu and the funnel show the user's names and colours: a change of
    // them must not leave an old colour standing in the button.
    markersChangedToken_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXMarkersManagerMarkersDidChangeNotification, nullptr, [this](const pf::Notification&) { setNeedsDisplay(); });
}

// The observer's lambda holds a bare pointer to this view, so it has to be removed before the view
// is gone.
VXMarkerFilter::~VXMarkerFilter() { pf::NotificationCenter::defaultCenter().removeObserver(markersChangedToken_); }

// Does not call the action, so code that sets the filter itself gets no callback; markerMenuAction
// sends it separately.
void VXMarkerFilter::setMarkerSet(pf::Ref<pf::Array> markerSet)
{
    markerSet_ = std::move(markerSet);
    setNeedsDisplay();
}

// Works on a copy, so the set passed in stays as it was. Order matters because the first marker
// tints the funnel: toggling 2 in {2, 5} leaves {5}, and toggling it again gives {5, 2}, now
// tinted by 5. Removing the last marker gives an empty array, which filters nothing, just like no
// array.
pf::Ref<pf::Array> VXMarkerFilter::markerSetByTogglingMarkerInSet(VXMarkerType* marker, const pf::Array* markerSet)
{
    if (!markerSet || markerSet->isEmpty())
        return pf::Array::withObjects({pf::Ref<pf::Object>(marker)});
    pf::Ref<pf::MutableArray> toggled = markerSet->mutableCopy();
    if (toggled->containsObject(marker))
        toggled->removeObject(marker);
    else
        toggled->addObject(pf::Ref<pf::Object>(marker));
    return pf::Array::withVector(toggled->objects());
}

std::shared_ptr<pf::GraphicsContext> VXMarkerFilter::markerImageForMarkerType(const VXMarkerType* marker)
{
    std::shared_ptr<pf::GraphicsContext> image = pf::GraphicsContext::createImage(40, 20);
    if (!image)
        return nullptr;
    const double ground = pf::ui::Appearance::isDark() ? 0 : 1;
    image->setFillColor(ground, ground, ground, 0.5);
    image->fillRect(pf::makeRect(0, 0, 40, 20));
    // A null marker, or one without a colour, leaves just the half-transparent ground.
    if (pf::Ref<VXColor> color = marker ? marker->vxColor() : nullptr) {
        VXFColorSetFillIn(image.get(), color->fColor());
        image->fillRect(pf::makeRect(2, 2, 36, 16));
    }
    return image;
}

std::unique_ptr<pf::ui::Menu> VXMarkerFilter::popupMenu()
{
    auto menu = std::make_unique<pf::ui::Menu>();
    // The items call back into this view, so the menu must not outlive it.
    const auto choose = [this](pf::ui::MenuItem& item) { markerMenuAction(item); };
    const bool unfiltered = !markerSet_ || markerSet_->isEmpty();
    // This item gets no representedObject, and markerMenuAction recognises it by that.
    pf::ui::MenuItem* all = menu->addItemWithTitle(VXLocalizedString("<any or no marker>"), choose);
    all->state = unfiltered ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
    menu->addSeparator();
    const pf::Ref<pf::Array> instances = VXMarkerType::allInstances();
    for (const pf::Ref<pf::Object>& instance : *instances) {
        auto* marker = static_cast<VXMarkerType*>(instance.get());
        // The first item already stands for "any", so its instance gets no entry of its own.
        if (marker == VXMarkerType::anyMarkerType())
            continue;
        pf::ui::MenuItem* item = menu->addItemWithTitle(marker->defaultMarkerName(), choose);
        item->representedObject = instance;
        // The unfiltered test comes first because markerSet_ may be null here.
        item->state = !unfiltered && markerSet_->containsObject(marker) ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
        item->image = markerImageForMarkerType(marker);
    }
    return menu;
}

void VXMarkerFilter::markerMenuAction(const pf::ui::MenuItem& item)
{
    auto* marker = static_cast<VXMarkerType*>(item.representedObject.get());
    // The set is stored before the action goes out, so a receiver that asks the sender for
    // markerSet() sees the new choice.
    setMarkerSet(marker ? markerSetByTogglingMarkerInSet(marker, markerSet_.get()) : pf::Array::create());
    sendAction();
}

void VXMarkerFilter::sendAction()
{
    if (action_)
        action_(*this);
}

void VXMarkerFilter::setClickHilight(bool hilight)
{
    if (hilight == clickHilight_)
        return;
    clickHilight_ = hilight;
    setNeedsDisplay();
}

void VXMarkerFilter::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

QString VXMarkerFilter::filterImageName() const
{
    const size_t count = markerSet_ ? markerSet_->count() : 0;
    if (count == 0)
        return QStringLiteral("marker_filter_off");
    return count == 1 ? QStringLiteral("marker_filter_on_single") : QStringLiteral("marker_filter_on_multiple");
}

bool VXMarkerFilter::drawsDimmed() const
{
    // A window that cannot become main, such as a panel, does not dim the button; neither does
    // having no window. Then enabled_ alone decides.
    if (const pf::ui::Window* w = window(); w && w->canBecomeMain() && !w->isMainWindow())
        return true;
    return !enabled_;
}

void VXMarkerFilter::drawFilter(pf::GraphicsContext& context, bool dark) const
{
    const pf::Rect b = bounds();
    const auto* first = markerSet_ ? static_cast<const VXMarkerType*>(markerSet_->firstObject()) : nullptr;
    // The tint goes down first and the funnel picture over it, each centred by its own size. With
    // no marker, no colour or no mask image the tint is skipped and the funnel is still drawn.
    if (pf::Ref<VXColor> color = first ? first->vxColor() : nullptr) {
        if (auto tinted = VXImageTintedWithFColor(VXControlImage::named(VXMarkerFilterColorMaskName), color->fColor()))
            tinted->drawInRect(context, centredRect(b, tinted->size()));
    }
    if (auto image = dynamicImageNamed(filterImageName(), dark))
        image->drawInRect(context, centredRect(b, image->size()));
}

void VXMarkerFilter::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    if (!drawsDimmed()) {
        drawFilter(context, dark);
        return;
    }
    context.saveGState();
    context.setAlpha(0.5);
    // The layer makes tint and funnel fade as one picture. With the alpha applied to each
    // separately, the tint would show through the half-transparent funnel.
    context.beginTransparencyLayer();
    drawFilter(context, dark);
    context.endTransparencyLayer();
    context.restoreGState();
}

void VXMarkerFilter::mouseDown(const pf::ui::MouseEvent&)
{
    if (!enabled_)
        return;
    const bool inside = VXTrackPress(
        *this, [this](pf::Point p) { return pf::rectContainsPoint(bounds(), p); },
        [this](bool pressed) { setClickHilight(pressed); });
    // The menu opens only once the press tracking has returned, and only if it reports the pointer
    // inside the bounds.
    if (inside)
        popUpMenu();
}

void VXMarkerFilter::popUpMenu()
{
    // Below the button, its left edges on the button's, no item placed
    // under the pointer.
    std::unique_ptr<pf::ui::Menu> menu = popupMenu();
    // The menu is owned by this function and is destroyed when it returns.
    menu->popUp(*this, {0, pf::minY(bounds())});
}
