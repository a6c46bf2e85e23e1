/*
 * Draws an icon beside a framed, titled field and opens an attributes popover when a press ends on
 * that field. The icon, title parts and popover come from virtual calls, so a subclass has to
 * supply them before the button is drawn or given attributes. The attributes are stored and handed
 * out as copies. popover() creates, presentPopover() shows, and dismissPopover() has to follow the
 * close so that the next press gets a fresh popover.
 */
#include "controls/buttons/VXAttributesButton.h"

#include "controls/buttons/VXButtonTracking.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/drawing/VXUIDrawing.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr double AttributesIconWidth = 32;

[[noreturn]] void attributesNotImplemented(const char* name)
{
    throw std::logic_error(std::string(name) + " not implemented by subclass");
}

// An image's origin for its centre, rounded as the drawing is (halves away from zero).
pf::Rect imageRectCentredAt(pf::Size size, double x, double midY)
{
    // Only y is rounded, so a caller with a fractional x rounds it first. A height of 13 centred
    // on 11 gives 4.5, which becomes 5.
    return pf::makeRect(x, std::round(midY - size.height / 2), size.width, size.height);
}

} // namespace

VXAttributesButton::VXAttributesButton(const pf::Rect& frame)
    : View(frame), attributes_(pf::MutableDictionary::create())
{
}

VXAttributesButton::~VXAttributesButton()
{
    // The popover is a member and dies after this body, so its closed block is cleared first and
    // cannot run against a half-destroyed button.
    if (popover_)
        popover_->setClosedBlock(nullptr);
}

void VXAttributesButton::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

void VXAttributesButton::setClickHilight(bool hilight)
{
    if (hilight == clickHilight_)
        return;
    clickHilight_ = hilight;
    setNeedsDisplay();
}

void VXAttributesButton::setShowingPopover(bool showing)
{
    if (showing == showingPopover_)
        return;
    showingPopover_ = showing;
    setNeedsDisplay();
}

void VXAttributesButton::setStyleEnvironment(VXStyleEnvironment* environment)
{
    styleEnvironment_ = environment;
    setNeedsDisplay();
}

pf::Ref<pf::Dictionary> VXAttributesButton::attributes() const
{
    return pf::dynamicCast<pf::Dictionary>(attributes_->copy());
}

void VXAttributesButton::setAttributesNotify(const pf::Dictionary* attributes, bool notify)
{
    // Null becomes an empty dictionary, so attributes() can copy without a test.
    attributes_ = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
    setNeedsDisplay();
    // The texts are asked for after the new attributes are stored, since a subclass may build them
    // from these. The action comes last and finds both attributes and tooltip renewed.
    setToolTip(QStringLiteral("%1: %2").arg(buttonCaption(), buttonTitle()));
    if (notify && action_)
        action_(*this);
}

QString VXAttributesButton::buttonTitle() const
{
    // A style Plain with the description red gives "Plain, red", and without a description
    // "Plain". With noStyle_ set, styleName() is not called and the result is "red" or an empty
    // string.
    const std::optional<QString> description = attributesDescription();
    if (noStyle_)
        return description.value_or(QString());
    if (description)
        return QStringLiteral("%1, %2").arg(styleName(), *description);
    return styleName();
}

pf::Rect VXAttributesButton::buttonFrame() const
{
    const pf::Rect b = bounds();
    return pf::makeRect(b.origin.x + AttributesIconWidth, b.origin.y, b.size.width - AttributesIconWidth, b.size.height);
}

VXAttributesPopover* VXAttributesButton::popover()
{
    // The flags are copied only at creation, so changing one on the button reaches the next
    // popover, not the present one. makePopover() must not return null, as its result is used at
    // once.
    if (!popover_) {
        popover_ = makePopover();
        popover_->setNoStyle(noStyle_);
        popover_->setSupportsNullStyle(supportsNullStyle_);
        popover_->setSupportsNullAttributes(supportsNullAttributes_);
        popover_->setNullStyleName(nullStyleName_);
    }
    return popover_.get();
}

void VXAttributesButton::presentPopover()
{
    setShowingPopover(true);
    popover()->showInParentRectInParent(this, buttonFrame());
}

void VXAttributesButton::dismissPopover()
{
    // The owner calls this as the popover closes, from the popover's own
    // callback: the popover goes once that is done.
    if (VXAttributesPopover* gone = popover_.release()) {
        // release() has already emptied popover_, so popover() can make a new one before the old
        // is deleted. With no application to queue the deletion, it happens at once.
        gone->setClosedBlock(nullptr);
        if (pf::ui::Application* app = pf::ui::Application::shared())
            app->performLater([gone] { delete gone; });
        else
            delete gone;
    }
    setShowingPopover(false);
}

std::unique_ptr<VXAttributesPopover> VXAttributesButton::makePopover() { attributesNotImplemented("makePopover"); }
std::shared_ptr<const VXControlImage> VXAttributesButton::attributesButtonIcon() const
{
    attributesNotImplemented("attributesButtonIcon");
}
QString VXAttributesButton::styleName() const { attributesNotImplemented("styleName"); }
std::optional<QString> VXAttributesButton::attributesDescription() const { attributesNotImplemented("attributesDescription"); }
QString VXAttributesButton::buttonCaption() const { attributesNotImplemented("buttonCaption"); }

void VXAttributesButton::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    if (enabled_) {
        drawContent(context);
        return;
    }
    // One layer at half alpha fades frame, text and arrow together, instead of letting overlapping
    // parts show through each other.
    context.saveGState();
    context.setAlpha(0.5);
    context.beginTransparencyLayer();
    drawContent(context);
    context.endTransparencyLayer();
    context.restoreGState();
}

void VXAttributesButton::drawContent(pf::GraphicsContext& context)
{
    const pf::Rect b = bounds();
    const bool dark = pf::ui::Appearance::isDark();
    if (std::shared_ptr<const VXControlImage> icon = attributesButtonIcon())
        icon->drawInRect(context, imageRectCentredAt(icon->size(), b.origin.x, pf::midY(b)));
    const pf::Rect field = buttonFrame();
    VXUIDrawing::drawButtonLikeFrameInRectCornerRadiusHilight(&context, field, 4, clickHilight_);
    pf::TextLabel::Run attributes = VXInterfaceTextAttributes(11);
    VXSetTextColor(attributes, VXFColor_ControlLabel(false, clickHilight_, dark, false));
    // In bounds 200 wide from 0, the field runs from 32 to 200, the text from 44 to 180, and the
    // arrow is centred on 190.
    VXDrawStringInRectTruncatingIfNeeded(
        context, buttonTitle(),
        pf::makeRect(field.origin.x + 12, field.origin.y, field.size.width - 32, field.size.height), attributes);
    if (std::shared_ptr<const VXControlImage> arrow =
            VXControlImage::named(dark ? VXControlImage::darkImageNameForImageName("popup_arrow_single")
                                       : QStringLiteral("popup_arrow_single"))) {
        const double centreX = pf::maxX(field) - 10;
        arrow->drawInRect(context,
                          imageRectCentredAt(arrow->size(), std::round(centreX - arrow->size().width / 2), pf::midY(field)));
    }
}

void VXAttributesButton::mouseDown(const pf::ui::MouseEvent& event)
{
    if (!enabled_)
        return;
    // A press on the icon starts unlit; the last place tested decides.
    const auto inField = [this](pf::Point p) { return pf::rectContainsPoint(buttonFrame(), p); };
    // Both callbacks share this flag: the first records each place tested, the second lights the
    // field only while the last one lay in it. It starts from the press itself in case no place is
    // tested.
    bool inside = inField(event.location);
    VXTrackPress(
        *this,
        [&](pf::Point p) {
            inside = inField(p);
            return inside;
        },
        [&](bool pressed) { setClickHilight(pressed && inside); });
    setClickHilight(false);
    if (inside)
        presentPopover();
}

pf::ui::AccessibleControl VXAttributesButton::accessibleControl() const
{
    pf::ui::AccessibleControl control;
    control.role = pf::ui::AccessibleRole::PopUpButton;
    control.enabled = enabled_;
    control.value = buttonTitle();
    return control;
}
