/*
 * Answers the foundation's requests to the window system through pf::ui. install() hands one
 * object to VXInterfaceServices. imageNamed() looks a control image up for its size and returns a
 * wrapper holding just the name and size; the picture itself is looked up again at each draw.
 */
#include "controls/services/VXWindowInterfaceServices.h"

#include "controls/images/VXControlImage.h"

#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/View.h"

namespace {

// A named control image as an interface image; the variant is chosen when it
// is drawn, so that it follows the appearance.
class ControlInterfaceImage : public VXInterfaceImage {
public:
    ControlInterfaceImage(QString name, pf::Size size) : name_(std::move(name)), size_(size) {}
    pf::Size size() const override { return size_; }
    void drawInRectFromRectAlpha(pf::Rect destination, pf::Rect source, double alpha) override
    {
        pf::GraphicsContext* context = pf::ui::View::currentDrawingContext();
        const QString name = pf::ui::Appearance::isDark() ? VXControlImage::darkImageNameForImageName(name_) : name_;
        const auto image = VXControlImage::named(name);
        // An empty source is refused because the scales below divide by its size. The image can be
        // missing too: imageNamed() checked the plain name, not the dark one.
        if (!context || !image || source.size.width <= 0 || source.size.height <= 0)
            return;
        // The source part lands on the destination: the whole image is
        // scaled and moved so, and cut to the destination.
        const double sx = destination.size.width / source.size.width;
        const double sy = destination.size.height / source.size.height;
        // Example: for a 40 by 20 image, source (10, 0, 20, 20) and destination (100, 100, 40,
        // 40), both scales are 2, so whole is (80, 100, 80, 40) and the clip keeps x 100 to 140.
        const pf::Rect whole = pf::makeRect(destination.origin.x - source.origin.x * sx,
                                            destination.origin.y - source.origin.y * sy, size_.width * sx,
                                            size_.height * sy);
        context->saveGState();
        context->clipToRect(destination);
        context->setAlpha(alpha);
        // The layer applies alpha to the finished picture, so shapes that overlap in it don't show
        // through one another.
        context->beginTransparencyLayer();
        image->drawInRect(*context, whole);
        context->endTransparencyLayer();
        context->restoreGState();
    }

private:
    QString name_;
    pf::Size size_;
};

} // namespace

void VXWindowInterfaceServices::install()
{
    // Static, because setShared() gets a bare pointer that has to stay valid after this call
    // returns.
    static VXWindowInterfaceServices services;
    VXInterfaceServices::setShared(&services);
}

void VXWindowInterfaceServices::beep() { pf::ui::Application::beep(); }

bool VXWindowInterfaceServices::applicationAppearanceIsDark() const { return pf::ui::Appearance::isDark(); }

bool VXWindowInterfaceServices::drawingAppearanceIsDark() const { return pf::ui::Appearance::isDark(); }

pf::Ref<VXInterfaceImage> VXWindowInterfaceServices::imageNamed(const QString& name)
{
    const auto image = VXControlImage::named(name);
    if (!image)
        return nullptr;
    return pf::make<ControlInterfaceImage>(name, image->size());
}
