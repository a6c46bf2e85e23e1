/*
 * Chooses images by appearance, reads colours from hex text, scrolls views and finds the character
 * of a key. The window system is reached through the shared services or a view the caller passes
 * in, so nothing here keeps state between calls. The dark variant's name ties the image code
 * together: creation looks it up once to learn a size, and each drawing looks up one of the two
 * names again. Image and view helpers accept null and then do nothing.
 */
#include "foundation/ui/VXInterfaceAdditions.h"

#include "foundation/codec/VXUnicodeConversion.h"

#include <cmath>

namespace {

// An image that decides at each drawing whether to draw the dark or the
// light variant.
class VXDynamicImage : public VXInterfaceImage {
public:
    VXDynamicImage(QString lightName, QString darkName, pf::Size size)
        : lightName_(std::move(lightName)), darkName_(std::move(darkName)), size_(size)
    {
    }
    pf::Size size() const override { return size_; }
    void drawInRectFromRectAlpha(pf::Rect destination, pf::Rect source, double alpha) override
    {
        VXInterfaceServices& services = VXInterfaceServices::shared();
        // The drawing under way can have another appearance than the application, so the drawing
        // one decides here. A name the services no longer know draws nothing.
        const QString& name = services.drawingAppearanceIsDark() ? darkName_ : lightName_;
        if (pf::Ref<VXInterfaceImage> image = services.imageNamed(name))
            image->drawInRectFromRectAlpha(destination, source, alpha);
    }

private:
    QString lightName_;
    QString darkName_;
    // Fixed at creation from the dark variant, and reported whichever variant is then drawn.
    pf::Size size_;
};

} // namespace

bool isDarkMode() { return VXInterfaceServices::shared().applicationAppearanceIsDark(); }

QString darkImageNameForImageName(const QString& name) { return name + QStringLiteral("~dark"); }

pf::Ref<VXInterfaceImage> dynamicImageNamed(const QString& name)
{
    VXInterfaceServices& services = VXInterfaceServices::shared();
    const QString darkName = darkImageNameForImageName(name);
    pf::Ref<VXInterfaceImage> dark = services.imageNamed(darkName);
    if (!dark)
        return services.imageNamed(name);
    const pf::Size size = dark->size();
    // A light application needed the dark image only for its size, so the registry may let it go.
    // Drawing asks by name again, so this costs at most another lookup.
    if (!services.applicationAppearanceIsDark())
        services.forgetImageNamed(darkName);
    return pf::make<VXDynamicImage>(name, darkName, size);
}

void drawInRectAlpha(VXInterfaceImage* image, pf::Rect destination, double alpha)
{
    if (image)
        image->drawInRectFromRectAlpha(destination, pf::Rect{pf::ZeroPoint, image->size()}, alpha);
}

void drawInRectFromRectAlpha(VXInterfaceImage* image, pf::Rect destination, pf::Rect source, double alpha)
{
    if (image)
        image->drawInRectFromRectAlpha(destination, source, alpha);
}

VXRGBColor colorWithHexColorString(const QString& text)
{
    // The components read the characters at 0 to 5, so this check also keeps the indexing inside
    // the text.
    if (text.size() != 6)
        return {0, 0, 0, 1};
    auto component = [&](int at) {
        // Two digits make one byte, scaled to 0 … 1: "80" gives 8 * 16 + 0 = 128, and 128 / 255 is
        // about 0.502.
        return (hexToInt(text[at].unicode()) * 16 + hexToInt(text[at + 1].unicode())) / 255.0;
    };
    return {component(0), component(2), component(4), 1};
}

void vxscrollRectToVisible(VXScrollableView* view, pf::Rect r)
{
    if (view)
        view->scrollRectToVisible(r);
}

void scrollToShowRectForceCenter(VXScrollableView* view, pf::Rect r, bool force, bool center)
{
    if (!view)
        return;
    std::optional<pf::Rect> visible = view->documentVisibleRect();
    if (!visible)
        return;   // no scroll view: nothing to scroll
    const pf::Rect target = view->convertRectToDocumentView(r);
    if (!force && pf::rectContainsRect(*visible, target))
        return;
    // Half the visible width left of the target's middle: a middle at 500 in a visible width of
    // 400 gives x = 300.
    const double x = pf::midX(target) - visible->size.width / 2;
    const double y = center ? pf::midY(target) - visible->size.height / 2 : target.origin.y;
    // Near an edge of the document the wished origin may be out of reach, so the view corrects it
    // before the scroll.
    pf::Rect constrained = view->constrainBoundsRect(pf::Rect{{x, y}, visible->size});
    // Rounded down to whole coordinates after the constraint, so 10.7 becomes 10.
    view->scrollClipViewToPoint({std::floor(constrained.origin.x), std::floor(constrained.origin.y)});
    view->reflectScrolledClipView();
}

char16_t getKeycapValue(const VXKeyEvent& event, bool shift)
{
    // Asked first because the event's own characters need not reflect the Command and Shift state
    // wanted here.
    QString translated = VXInterfaceServices::shared().translateKeyWithCommand(event.keyCode, shift);
    if (!translated.isEmpty())
        return translated.at(0).unicode();
    return event.characters.isEmpty() ? 0 : event.characters.at(0).unicode();
}
