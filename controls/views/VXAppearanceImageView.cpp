/*
 * Draws a picture that can follow the light or dark appearance, and adds two view helpers. The
 * variant is looked up afresh at each drawing, so a redraw is enough after an appearance change.
 * Key handling gives a receiver the first say before the view's own.
 */
#include "controls/views/VXAppearanceImageView.h"

#include "pf/ui/Appearance.h"

void VXAppearanceImageView::setImage(std::shared_ptr<const VXControlImage> image, const QString& name)
{
    image_ = std::move(image);
    name_ = name;
    setNeedsDisplay();
}

std::shared_ptr<const VXControlImage> VXAppearanceImageView::shownImage() const
{
    if (name_.isEmpty())
        return image_;
    const QString name = pf::ui::Appearance::isDark() ? VXControlImage::darkImageNameForImageName(name_) : name_;
    // A name that finds no image falls back to the picture passed to setImage.
    const auto named = VXControlImage::named(name);
    return named ? named : image_;
}

void VXAppearanceImageView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    if (const auto image = shownImage())
        image->drawInRectFittingType(context, bounds(), 0, 1);
}

void VXKeyDownOverrideView::keyDown(const pf::ui::KeyEvent& event)
{
    if (!event.characters.isEmpty() && receivedKeyDown && receivedKeyDown(*this, event))
        return;
    handleKeyDown(event);
}

void VXRecursivelySetNeedsDisplay(pf::ui::View& view)
{
    for (const auto& subview : view.subviews())
        VXRecursivelySetNeedsDisplay(*subview);
    view.setNeedsDisplay();
}
