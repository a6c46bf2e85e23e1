/*
 * Implements a button that holds a set of chosen tags and lets a menu change it. A press runs
 * mouseDown, which builds the menu from the chosen set and the owner's tags; a choice comes back
 * through tagMenuAction, which stores the new set, asks for a redraw and then tells the owner. The
 * owner's tags are cached between menus, while the menu and its badge pictures are made anew each
 * time. The owner is a plain pointer and must be cleared with setOwner before it goes away.
 */
#include "controls/tags/VXTagFilter.h"

#include "controls/buttons/VXButtonTracking.h"
#include "controls/drawing/VXControlDrawing.h"
#include "controls/images/VXControlImage.h"
#include "controls/tags/VXTagRendering.h"
#include "controls/tags/VXTagImageSource.h"

#include "attributes/interface/VXLocalization.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"

#include <cmath>

namespace {

constexpr double kBadgeFontSize = 13;
// At size 13 a badge takes 1.2 times 13, or 15.6, so it fits with some room above it.
constexpr double kBadgeImageHeight = 20;
// The badge's baseline above the image's bottom: the badge metrics' descent
// (0.3 of the size).
constexpr double kBadgeBaseline = kBadgeFontSize * 0.3;

// A missing set, a set without an array and an empty set all count as 0, so callers need no null
// checks of their own.
size_t tagCount(const VXTagSet* set) { return set && set->tags() ? set->tags()->count() : 0; }

// The image's own size centred in the bounds, its origin on whole points
// (halves away from zero).
pf::Rect tagFilterImageRect(const pf::Rect& bounds, pf::Size size)
{
    // Whole points keep the picture from being smeared across pixels. With bounds 25 wide from 0
    // and an image 16 wide, 12.5 - 8 = 4.5 becomes 5.
    const double x = std::round(bounds.origin.x + bounds.size.width * 0.5 - size.width * 0.5);
    const double y = std::round(bounds.origin.y + bounds.size.height * 0.5 - size.height * 0.5);
    return pf::makeRect(x, y, size.width, size.height);
}

} // namespace

VXTagFilter::VXTagFilter(const pf::Rect& frame) : View(frame) {}

void VXTagFilter::setTagSet(pf::Ref<VXTagSet> tagSet)
{
    tagSet_ = std::move(tagSet);
    setNeedsDisplay();
}

VXTagSet* VXTagFilter::tagRepertoire()
{
    // A null answer is not remembered, so the owner is asked again at the next call. Without an
    // owner the result is whatever was cached, or null.
    if (!tagRepertoire_ && owner_)
        tagRepertoire_ = owner_->tagReprtoireForTagFilter(*this);
    return tagRepertoire_.get();
}

// A null tag is drawn as a badge with an empty word. The result is null when no image can be
// created. Light or dark is settled here, so a picture does not follow a later change of
// appearance.
std::shared_ptr<pf::GraphicsContext> VXTagFilter::tagImageForTag(const VXTag* tag)
{
    const QString value = tag ? tag->value() : QString();
    const std::unique_ptr<pf::GraphicsContext> icon =
        VXTagRenderingRasterImage(VXTagImageSource::installedImageForTagValue(value));
    // Rounded up so that the badge's end is not cut off: a width of 4.2 gives 54.6 and an image 55
    // wide.
    const double width = std::ceil(VXTagBadgeWidth(value, false, icon.get()) * kBadgeFontSize);
    std::shared_ptr<pf::GraphicsContext> image = pf::GraphicsContext::createImage(int(width), int(kBadgeImageHeight));
    if (!image)
        return nullptr;
    VXDrawTagBadge(image.get(), value, false, icon.get(), false, pf::ui::Appearance::isDark(), kBadgeFontSize, 0,
                   kBadgeBaseline);
    return image;
}

std::unique_ptr<pf::ui::Menu> VXTagFilter::popupMenu()
{
    auto menu = std::make_unique<pf::ui::Menu>();
    // The items call back into this view through the captured pointer, so the view must outlive
    // the menu.
    const auto choose = [this](pf::ui::MenuItem& item) { tagMenuAction(item); };
    pf::ui::MenuItem* all = menu->addItemWithTitle(VXLocalizedString("<any or no tag>"), choose);
    all->state = tagCount(tagSet_.get()) == 0 ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
    menu->addSeparator();
    const VXTagSet* repertoire = tagRepertoire();
    // A null repertoire counts as 0 tags, so the loop body never touches it and the menu holds
    // just its first item and the separator.
    for (size_t i = 0; i < tagCount(repertoire); ++i) {
        auto* tag = dynamic_cast<VXTag*>(repertoire->tags()->objectAtIndex(i));
        if (!tag)
            continue;
        // The title stays empty because the picture already shows the tag's word.
        pf::ui::MenuItem* item = menu->addItemWithTitle(QString(), choose);
        // This is how tagMenuAction tells a tag from the first item, which carries no object.
        item->representedObject = pf::Ref<pf::Object>(tag);
        item->state = tagSet_ && tagSet_->containsTag(tag) ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
        item->image = tagImageForTag(tag);
    }
    return menu;
}

void VXTagFilter::tagMenuAction(const pf::ui::MenuItem& item)
{
    // Stays null for the item without a tag, and storing null is what clears the filter.
    pf::Ref<VXTagSet> chosen;
    if (auto* tag = dynamic_cast<VXTag*>(item.representedObject.get())) {
        const pf::Ref<VXTag> toggled(tag);
        // With no set yet, the first tag chosen starts a set of one.
        chosen = tagSet_ ? tagSet_->tagSetByTogglingTag(toggled)
                         : VXTagSet::tagSetWithTags(pf::Array::withObjects({pf::Ref<pf::Object>(tag)}).get());
    }
    // Stored before the owner is told, so that an owner reading tagSet in its callback finds the
    // new choice.
    setTagSet(chosen);
    if (owner_)
        owner_->tagFilterChanged(*this);
}

void VXTagFilter::setClickHilight(bool hilight)
{
    // Setting the same value again asks for no redraw.
    if (hilight == clickHilight_)
        return;
    clickHilight_ = hilight;
    setNeedsDisplay();
}

void VXTagFilter::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

QString VXTagFilter::filterImageName() const
{
    const size_t count = tagCount(tagSet_.get());
    if (count == 0)
        return QStringLiteral("tag_filter_off");
    return count == 1 ? QStringLiteral("tag_filter_on_single") : QStringLiteral("tag_filter_on_multiple");
}

bool VXTagFilter::drawsDimmed() const
{
    // A window that cannot become main, such as a panel, does not dim the button by itself; there,
    // and with no window at all, just the enabled state counts.
    if (const pf::ui::Window* w = window(); w && w->canBecomeMain() && !w->isMainWindow())
        return true;
    return !enabled_;
}

void VXTagFilter::drawImage(pf::GraphicsContext& context) const
{
    const QString name = filterImageName();
    const bool dark = pf::ui::Appearance::isDark();
    // If no image goes by the name, nothing is drawn; the dark name does not fall back to the
    // light one.
    if (auto image = VXControlImage::named(dark ? VXControlImage::darkImageNameForImageName(name) : name))
        image->drawInRect(context, tagFilterImageRect(bounds(), image->size()));
}

void VXTagFilter::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    if (!drawsDimmed()) {
        drawImage(context);
        return;
    }
    context.saveGState();
    // The alpha is set before the layer begins, so it applies once to the finished picture and
    // overlapping parts do not show through each other. The saved state then puts the alpha back.
    context.setAlpha(0.5);
    context.beginTransparencyLayer();
    drawImage(context);
    context.endTransparencyLayer();
    context.restoreGState();
}

void VXTagFilter::mouseDown(const pf::ui::MouseEvent&)
{
    if (!enabled_)
        return;
    // The first callback is the hit test and the second shows the press as it enters and leaves
    // the bounds. The menu opens only if the tracking ends with true.
    const bool inside = VXTrackPress(
        *this, [this](pf::Point p) { return pf::rectContainsPoint(bounds(), p); },
        [this](bool pressed) { setClickHilight(pressed); });
    if (!inside)
        return;
    // Below the button, its leading edge on the button's, no item placed
    // under the pointer: in a right-to-left interface the right edges meet.
    std::unique_ptr<pf::ui::Menu> menu = popupMenu();
    // Right to left, bounds from 0 to 24 and a menu 120 wide give x = -96, so both end at 24.
    const double x = pf::ui::Appearance::interfaceIsRTL() ? pf::maxX(bounds()) - menu->popUpSize().width
                                                          : pf::minX(bounds());
    menu->popUp(*this, {x, pf::minY(bounds())});
}
