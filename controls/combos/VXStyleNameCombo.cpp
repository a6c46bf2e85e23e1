/*
 * Draws and drives a field that shows the selected style's name and switches between two states,
 * showing and editing. layoutRect supplies the rectangles for both drawing and hit testing, so the
 * two stay in step. A press on the name puts a text field over it; OK, delete and the field's own
 * end of editing then all leave through exitEditingMode. A press on the arrow builds a fresh menu,
 * whose items hand their object to choose, which stores it and then calls the action. Styles are
 * told apart by address, not by name.
 */
#include "controls/combos/VXStyleNameCombo.h"

#include "controls/buttons/VXButtonTracking.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXControlDrawing.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/images/VXControlImage.h"

#include "foundation/records/VXGeometryFunctions.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "pf/Dispatch.h"
#include "pf/Null.h"
#include "pf/String.h"
#include "pf/TextLabel.h"
#include "pf/ui/Appearance.h"

#include <cmath>

namespace {

// Interface colour roles of the combo's field, rim and label.
constexpr int32_t FieldFillRole = 28;
// Also paints the thin line that sets the arrow, or the pair of edit buttons, off from the rest of
// the field.
constexpr int32_t FieldRimRole = 27;
constexpr int32_t ComboLabelRole = 10;

// EditButtonsWidth is ArrowWidth plus the 16 of the delete button in layoutRect, since the OK
// button takes the arrow's place; these widths change together.
constexpr double ArrowWidth = 17;
constexpr double EditButtonsWidth = 33;

VXFColor controlTextColor(bool dark) { return VXFColor_InterfaceColor(ComboLabelRole, dark ? VXInterfaceColorDark : 0); }

// The alpha is multiplied in after the colour is set, so the fade comes on top of the colour's own
// alpha.
void setColor(pf::TextLabel::Run& run, VXFColor color, double alpha)
{
    VXSetTextColor(run, color);
    run.rgba[3] *= alpha;
}

// Replays the path as the context's current path, because clipToPath works on that and not on a
// BezierPath. beginPath first drops any path still pending.
void addPath(pf::GraphicsContext& context, const pf::BezierPath& path)
{
    context.beginPath();
    for (const pf::BezierPath::Element& e : path.elements()) {
        switch (e.kind) {
        case pf::BezierPath::Kind::Move: context.moveTo(e.point); break;
        case pf::BezierPath::Kind::Line: context.lineTo(e.point); break;
        case pf::BezierPath::Kind::Curve: context.curveTo(e.control1, e.control2, e.point); break;
        case pf::BezierPath::Kind::Close: context.closePath(); break;
        }
    }
}

} // namespace

VXStyleNameCombo::VXStyleNameCombo(const pf::Rect& frame) : View(frame) {}

VXStyleNameCombo::~VXStyleNameCombo() = default;

// Areas are worked out left to right and mirrored at the end, so no case needs to look at the
// direction. In bounds 120 wide from 0, the name runs from 4 to 103 and the arrow from 103 to 120;
// while editing, the field runs from 0 to 87, delete from 87 to 103 and OK from 103 to 120.
pf::Rect VXStyleNameCombo::layoutRect(Area area) const
{
    const pf::Rect b = bounds();
    const double x = b.origin.x, y = b.origin.y, w = b.size.width, h = b.size.height;
    pf::Rect r = b;
    switch (area) {
    case Bounds: return b;
    case PopupArrow: r = pf::makeRect(x + w - ArrowWidth, y, ArrowWidth, h); break;
    case DeleteButton: r = pf::makeRect(x + w - ArrowWidth - 16, y, 16, h); break;
    case OKButton: r = pf::makeRect(x + w - ArrowWidth, y, ArrowWidth, h); break;
    case EditButtons: r = pf::makeRect(x + w - EditButtonsWidth, y, EditButtonsWidth, h); break;
    case Name: r = pf::makeRect(x + 4, y, w - 21, h); break;
    case EditField: r = pf::makeRect(x, y, w - EditButtonsWidth, h); break;
    case AreaCount: break;
    }
    return pf::ui::Appearance::interfaceIsRTL() ? VXFlipRectHorizontallyInBounds(r, b) : r;
}

// Null both for an empty selection and for the shared null object, so this one pointer tells
// whether there is a style to rename.
VXStyle* VXStyleNameCombo::realSelectedStyle() const { return dynamic_cast<VXStyle*>(selectedStyle_.get()); }

// Compares addresses: another style with the same name does not count as listed.
bool VXStyleNameCombo::isInStyleList(const VXStyle* style) const
{
    for (const auto& s : styleList_)
        if (s.get() == style)
            return true;
    return false;
}

QString VXStyleNameCombo::shownName() const
{
    // The null object has to be caught here, since the cast below turns it into no style and its
    // name would come out empty.
    if (pf::isNull(selectedStyle_.get()))
        return nullStyleName_;
    VXStyle* style = realSelectedStyle();
    if (!style)
        return QString();
    if (isInStyleList(style))
        return style->styleName();
    // Both arguments go into one arg call, so a style name that itself contains %1 is put in as it
    // stands.
    return QStringLiteral("%1 %2").arg(blackDiamondString(), style->styleName());
}

void VXStyleNameCombo::setSelectedStyleHasOverrides(pf::Ref<pf::Object> style, bool overrides)
{
    // The edit is dropped while the old style is still selected, so its text cannot end up as the
    // new style's name.
    exitEditingMode(false);
    selectedStyle_ = std::move(style);
    hasOverrides_ = pf::isNull(selectedStyle_.get()) ? false : overrides;
    setNeedsDisplay();
}

// Adds or removes the text field. Asking for the state already in force does nothing, so a
// repeated call cannot add a second field.
void VXStyleNameCombo::setEditingName(bool editing)
{
    if (editingName_ == editing)
        return;
    editingName_ = editing;
    if (editing) {
        VXStyle* style = realSelectedStyle();
        auto field = std::make_unique<pf::ui::TextField>(layoutRect(EditField), style ? style->styleName() : QString());
        // Return, Tab or a click elsewhere end the edit keeping the old name;
        // the field is taken away once it has returned.
        std::weak_ptr<int> alive = alive_;
        field->didEndEditing = [this, alive] {
            // The token is tested before the combo is touched, as the combo may be gone when the
            // block runs. If OK or delete has ended the edit by then, exitEditingMode finds
            // nothing to do.
            pf::dispatchAsyncMain([this, alive] {
                if (!alive.expired())
                    exitEditingMode(false);
            });
        };
        editField_ = static_cast<pf::ui::TextField*>(addSubview(std::move(field)));
    } else if (editField_) {
        // The handler is cleared first, so an end of editing reported during removal does not
        // queue another exit. The field is destroyed at the end of this block, when editField_ no
        // longer points to it.
        editField_->didEndEditing = nullptr;
        std::unique_ptr<pf::ui::View> removed = editField_->removeFromSuperview();
        editField_ = nullptr;
    }
    setNeedsDisplay();
}

void VXStyleNameCombo::editName()
{
    setEditingName(true);
    if (editField_)
        editField_->selectText();
}

void VXStyleNameCombo::exitEditingMode(bool save)
{
    if (!editingName_)
        return;
    // The text is read while the field still exists, because setEditingName(false) destroys it.
    // Without a real style or a field the edit ends with nothing renamed.
    if (save)
        if (VXStyle* style = realSelectedStyle(); style && editField_)
            style->setStyleName(editField_->stringValue());
    setEditingName(false);
}

// A repeat of the same state is dropped and causes no redraw. The button is recorded only on a
// change, which is enough because one press passes the same ok throughout.
void VXStyleNameCombo::setEditButtonHilightOkButton(bool hilight, bool ok)
{
    if (hilight_ == hilight)
        return;
    hilight_ = hilight;
    hilightOK_ = ok;
    setNeedsDisplay();
}

// The item handlers hold a bare pointer to this combo, so the menu must not outlive it.
std::unique_ptr<pf::ui::Menu> VXStyleNameCombo::styleMenu()
{
    auto menu = std::make_unique<pf::ui::Menu>();
    const auto addStyleItem = [&](const QString& title, pf::Ref<pf::Object> object) {
        pf::ui::MenuItem* item =
            menu->addItemWithTitle(title, [this](pf::ui::MenuItem& chosen) { choose(chosen); });
        // Has to come before the next statement, which moves the object away.
        item->state = object.get() == selectedStyle_.get() ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
        item->representedObject = std::move(object);
    };
    if (supportsNullAttributes_) {
        addStyleItem(nullStyleName_, pf::Ref<pf::Object>(pf::Null::null()));
        menu->addSeparator();
    }
    for (const auto& style : styleList_) {
        // A style named "-" only marks the place of a separator and cannot be picked.
        if (style->styleName() == QLatin1String("-"))
            menu->addSeparator();
        else
            addStyleItem(style->styleName(), style);
    }
    // A selected style from outside the list gets an item of its own at the end, so the menu still
    // shows it as on.
    if (VXStyle* selected = realSelectedStyle(); selected && !isInStyleList(selected)) {
        menu->addSeparator();
        addStyleItem(shownName(), selectedStyle_);
    }
    return menu;
}

// The action comes last, so a handler that asks the combo for its style gets the new one, with the
// overrides already cleared.
void VXStyleNameCombo::choose(pf::ui::MenuItem& item)
{
    selectedStyle_ = item.representedObject;
    hasOverrides_ = false;
    setNeedsDisplay();
    if (action_)
        action_(*this);
}

void VXStyleNameCombo::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

void VXStyleNameCombo::mouseDown(const pf::ui::MouseEvent& event)
{
    if (!enabled_)
        return;
    const pf::Point p = event.location;
    // While editing, a press reaches only the OK and delete buttons; neither the menu nor a second
    // edit can start.
    if (editingName_) {
        trackEditButton(p);
        return;
    }
    if (pf::rectContainsPoint(layoutRect(Name), p)) {
        // An empty selection and the null object have no name to change, so a press on them does
        // nothing.
        if (realSelectedStyle())
            editName();
        return;
    }
    if (pf::rectContainsPoint(layoutRect(PopupArrow), p)) {
        std::unique_ptr<pf::ui::Menu> menu = styleMenu();
        // Stays null when no item holds the selection.
        const pf::ui::MenuItem* positioned = nullptr;
        for (const auto& item : menu->items())
            if (!item->isSeparator && item->representedObject.get() == selectedStyle_.get())
                positioned = item.get();
        menu->popUp(*this, {0, pf::maxY(bounds())}, positioned);
    }
}

void VXStyleNameCombo::trackEditButton(pf::Point start)
{
    const bool ok = pf::rectContainsPoint(layoutRect(OKButton), start);
    if (!ok && !pf::rectContainsPoint(layoutRect(DeleteButton), start))
        return;
    // The button is fixed where the press began: dragging from delete onto OK does not turn the
    // press into a save.
    const pf::Rect button = layoutRect(ok ? OKButton : DeleteButton);
    const bool released = VXTrackPress(
        *this, [button](pf::Point p) { return pf::rectContainsPoint(button, p); },
        [this, ok](bool pressed) { setEditButtonHilightOkButton(pressed, ok); });
    // ok doubles as the save flag: OK renames the style, delete throws the typed text away.
    if (released)
        exitEditingMode(ok);
}

void VXStyleNameCombo::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const pf::Rect b = bounds();
    // The inset of half a unit lets a one-unit rim fill whole units: a field 100 wide is outlined
    // from 0.5 to 99.5. Edge 4 rounds the two right corners and edge 3 the two left ones,
    // whichever side the arrow is on.
    const pf::BezierPath outline =
        bezierPathWithPartiallyRoundedRect(pf::makeRect(b.origin.x + 0.5, b.origin.y + 0.5, b.size.width - 1,
                                                        b.size.height - 1),
                                           rtl ? 3 : 4, 4);
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(FieldFillRole, dark ? VXInterfaceColorDark : 0));
    outline.fill(context);
    VXFColorSetStrokeIn(&context, VXFColor_InterfaceColor(FieldRimRole, dark ? VXInterfaceColorDark : 0));
    outline.stroke(context);
    // The clip keeps the dividers and the button highlight inside the rounded corners, and
    // restoring the state lifts it again.
    context.saveGState();
    addPath(context, outline);
    context.clipToPath();
    if (editingName_) {
        drawEditButtons(context, dark);
    } else {
        drawStyleName(context);
        drawPopupArrow(context, dark);
    }
    context.restoreGState();
}

void VXStyleNameCombo::drawStyleName(pf::GraphicsContext& context) const
{
    if (!selectedStyle_)
        return;
    const bool dark = pf::ui::Appearance::isDark();
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const pf::Rect area = layoutRect(Name);
    pf::TextLabel::Run markRun = VXInterfaceTextAttributes(11, true);
    setColor(markRun, controlTextColor(dark), 0.5);
    const QString mark = QStringLiteral("+");
    // Measured before the name is laid out, because the mark takes its room from the name.
    const double markWidth = hasOverrides_ ? VXSizeOfString(mark, markRun).width : 0;

    pf::TextLabel::Run nameRun = VXInterfaceTextAttributes(11, hasOverrides_);
    setColor(nameRun, controlTextColor(dark), 1);
    const QString name = shownName();
    nameRun.length = int(name.size());
    // Narrowing to float drops a tiny excess from measuring, so 42.00000001 becomes 42 and is not
    // rounded up to 43.
    const double natural = std::ceil(float(VXSizeOfString(name, nameRun).width));
    // A name too long for its area is set in what is left beside the mark.
    const double nameWidth =
        area.size.width > markWidth + natural + 2 ? natural : std::max(1.0, area.size.width - 2 - markWidth);
    pf::TextLabel::Layout layout;
    // With an area of 100 and a mark of 8, a name of 85 fits, as 100 is more than 8 + 85 + 2. A
    // name of 95 does not and is set in 90 with an ellipsis. At least 1 is kept, however narrow
    // the combo.
    layout.width = nameWidth;
    layout.ellipsize = true;
    layout.rtl = rtl;
    const pf::TextLabel label(name, {nameRun}, layout);
    const double nameX = rtl ? pf::maxX(area) - nameWidth : area.origin.x;
    // Labels are placed by their top and y grows upwards, so half the height is added to the
    // middle: a label 14 high in an area centred on 11 starts at 18.
    const auto topFor = [&](double height) { return pf::midY(area) + height / 2; };
    label.draw(&context, {nameX, topFor(label.size().height)});
    if (!hasOverrides_)
        return;
    markRun.length = 1;
    const pf::TextLabel markLabel(mark, {markRun}, {});
    const double markX = rtl ? nameX - 2 - markWidth : nameX + nameWidth + 2;
    markLabel.draw(&context, {markX, topFor(markLabel.size().height)});
}

void VXStyleNameCombo::drawPopupArrow(pf::GraphicsContext& context, bool dark) const
{
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const pf::Rect area = layoutRect(PopupArrow);
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(FieldRimRole, dark ? VXInterfaceColorDark : 0));
    // The divider sits on the arrow's inner side, which is its right edge once the layout is
    // mirrored.
    context.fillRect(pf::makeRect(rtl ? pf::maxX(area) - 1 : area.origin.x, area.origin.y, 1, area.size.height));
    VXDrawButtonImageNamed(&context, QStringLiteral("popup_arrow_single"), {pf::midX(area), pf::midY(area)}, 1, dark);
}

void VXStyleNameCombo::drawEditButtons(pf::GraphicsContext& context, bool dark) const
{
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const pf::Rect area = layoutRect(EditButtons);
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(FieldRimRole, dark ? VXInterfaceColorDark : 0));
    context.fillRect(pf::makeRect(rtl ? pf::maxX(area) - 1 : area.origin.x, area.origin.y, 1, area.size.height));
    // Painted before the icons so that they stay on top, and in a saved state of its own so that
    // the blend mode does not reach them. White brightens a dark field, black dims a light one.
    if (hilight_) {
        context.saveGState();
        context.setFillColor(dark ? 1 : 0, dark ? 1 : 0, dark ? 1 : 0, 0.2);
        context.setBlendMode(dark ? pf::GraphicsContext::BlendMode::Lighten : pf::GraphicsContext::BlendMode::Darken);
        context.fillRect(layoutRect(hilightOK_ ? OKButton : DeleteButton));
        context.restoreGState();
    }
    const pf::Rect del = layoutRect(DeleteButton), ok = layoutRect(OKButton);
    VXDrawButtonImageNamed(&context, QStringLiteral("icon_11_delete"), {pf::midX(del), pf::midY(del)},
                           hilight_ && !hilightOK_ ? 2 : 1, dark);
    VXDrawButtonImageNamed(&context, QStringLiteral("icon_11_ok"), {pf::midX(ok), pf::midY(ok)},
                           hilight_ && hilightOK_ ? 2 : 1, dark);
}
