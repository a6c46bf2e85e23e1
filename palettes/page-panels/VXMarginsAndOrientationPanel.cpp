/*
 * Builds a floating window whose checkbox, toggles and fields edit one margins-and-orientation
 * value held by an owner. Data runs in a loop: adjust reads the owner's value into the controls,
 * an action derives a changed copy from a fresh read and hands it over, and the owner's answer is
 * another adjust. Typed margins take a longer path, through parsing in the user's unit and a check
 * against the page size, and a refusal puts the old text back. The text last written to each field
 * is remembered, so an entry can be told from a field that was merely left. Only the window's
 * origin is stored, in the user defaults.
 */
#include "palettes/page-panels/VXMarginsAndOrientationPanel.h"

#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/values/VXFloat.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXSquareButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/windows/VXTarsinBorderlessWindow.h"

#include "pf/Format.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <QStringList>

#include <algorithm>
#include <functional>

const QString VXMarginsAndOrientationPanel::frameName = QStringLiteral("MarginsAndOrientationPanel");

namespace {

constexpr double kMopWidth = 236;
// Room under the fields for a refusal of two lines.
constexpr double kMopHeight = 214;
// Distances are in the window's own points, with y growing upwards. A control 22 high in row 0
// sits at y = 214 - 12 - 0 - 22 = 180, and the refusal line, 30 high in row 5.5, at 214 - 12 - 165
// - 30 = 7. Another row therefore needs a larger kMopHeight.
constexpr double kMopInset = 12;
constexpr double kMopRow = 30;
constexpr double kMopCaptionWidth = 62;
constexpr double kMopFieldWidth = 70;
// The text must keep this much of the page across and down.
constexpr double kMopLeastTextExtent = 36;

// The panel's surface: its colour, and a press anywhere but on a control
// drags the window; where it was dropped is kept for the next run.
class MopSurface : public VXTarsinBorderlessWindowFrameView {
public:
    // The callback captures the panel object. That holds because the surface belongs to the window
    // and the window to the panel, so the surface cannot outlive what it calls.
    MopSurface(const pf::Rect& frame, std::function<void()> moved)
        : VXTarsinBorderlessWindowFrameView(frame), moved_(std::move(moved))
    {
    }
    void mouseDown(const pf::ui::MouseEvent& event) override
    {
        VXTarsinBorderlessWindowFrameView::mouseDown(event);
        // Runs after the base class has handled the press, and for each press that reaches the
        // surface, so a press that moves nothing stores the same origin again.
        moved_();
    }
    // The controls keep the places they were given.
    void frameDidChange() override { VXSimpleColorView::frameDidChange(); }

private:
    std::function<void()> moved_;
};

} // namespace

VXMarginsAndOrientationPanel::VXMarginsAndOrientationPanel(VXMarginsAndOrientationPanelOwner& owner) : owner_(owner)
{
    // Points in the user's measure unit, never negative.
    formatter_ = VXMeasureUnitFormatter::create();
    // Texts already shown are in the old unit once the user changes it, so they are formatted
    // again. Before the window exists adjust returns at once, which makes it fine to register this
    // early.
    unitsObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXMeasureUnitsChangedNotification, nullptr, [this](const pf::Notification&) { adjust(); });
}

VXMarginsAndOrientationPanel::~VXMarginsAndOrientationPanel()
{
    // The observer holds a bare pointer to this panel; left registered, the next change of units
    // would call adjust on a destroyed object.
    pf::NotificationCenter::defaultCenter().removeObserver(unitsObserver_);
}

void VXMarginsAndOrientationPanel::showPanel()
{
    if (!panel_) {
        loadPanel();
        // Centring comes first because restoreFrame leaves the window where it is when no usable
        // origin is stored. The other way round, centring would overwrite the restored place.
        VXCentreWindowOnMainScreen(*panel_);
        restoreFrame();
    }
    adjust();
    // adjust never touches the refusal line, so a message left from the last time the panel was
    // open has to be cleared here.
    showRefusal(QString());
    panel_->show();
}

void VXMarginsAndOrientationPanel::loadPanel()
{
    panel_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kMopWidth, kMopHeight), pf::ui::Window::Floating | pf::ui::Window::KeepsKeyboard,
                                              VXLocalizedString("Margins and Orientation"));
    auto* surface = static_cast<MopSurface*>(panel_->setContentView(
        std::make_unique<MopSurface>(pf::makeRect(0, 0, kMopWidth, kMopHeight), [this] { saveFrame(); })));
    surface->setBackgroundColorType(11);
    // Answering false keeps the window alive: it is only taken off the screen. The control
    // pointers stay valid and the next showPanel uses the same window again.
    panel_->shouldClose = [this] {
        saveFrame();
        panel_->orderOut();
        return false;
    };
    // Escape drops what a field holds unsent, then closes the panel.
    VXAnswerReturnAndEscape(*panel_, nullptr, [this] {
        // Putting the owner's values back before hiding matters: if hiding ends a field's editing,
        // marginField finds the text equal to the remembered one and sends nothing.
        adjust();
        saveFrame();
        panel_->orderOut();
    });

    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Rows from the top; right to left the columns are mirrored.
    auto place = [rtl](double row, double x, double width, double height) {
        // Rows may be fractional, which lets a field sit 0.7 of a row, 21 points, below its
        // caption. Mirrored, a caption at x = 12 and 62 wide moves to 236 - 12 - 62 = 162.
        const double y = kMopHeight - kMopInset - row * kMopRow - height;
        return pf::makeRect(rtl ? kMopWidth - x - width : x, y, width, height);
    };
    auto caption = [&](double row, double x, const char* text) {
        return static_cast<VXLabelView*>(surface->addSubview(
            std::make_unique<VXLabelView>(place(row, x, kMopCaptionWidth, 18), VXLocalizedString(text), 11, false)));
    };
    auto field = [&](double row, double x, Margin margin) {
        auto* made = static_cast<pf::ui::TextField*>(
            surface->addSubview(std::make_unique<pf::ui::TextField>(place(row, x, kMopFieldWidth, 22))));
        made->setRightToLeft(rtl);
        // Return ends the editing too: one call, so one step per entry.
        made->didEndEditing = [this, margin] { marginField(margin); };
        // The enum's order is the index into fields_; adjust relies on the same order when it
        // fills the fields.
        fields_[int(margin)] = made;
    };
    auto orientation = [&](double x, const char* image, std::function<void()> action) {
        auto* button = static_cast<VXSquareButton*>(surface->addSubview(std::make_unique<VXSquareButton>(place(1, x, 28, 26))));
        button->setImageBaseName(QString::fromLatin1(image));
        button->setIsToggle(true);
        // The click has already flipped the toggle when the action runs, so the action must see to
        // it that the lit button matches the value again.
        button->setAction([action = std::move(action)](VXBlockBasedButton&) { action(); });
        return button;
    };

    facingPages_ = static_cast<VXCheckboxButton*>(surface->addSubview(std::make_unique<VXCheckboxButton>(
        place(0, kMopInset, kMopWidth - 2 * kMopInset, 22), VXLocalizedString("Facing pages"))));
    facingPages_->setAction([this](VXBlockBasedButton&) { facingPagesCheckbox(); });
    portrait_ = orientation(kMopInset, "orientation_portrait", [this] { portraitOrientationButton(); });
    landscape_ = orientation(kMopInset + 34, "orientation_landscape", [this] { landscapeOrientationButton(); });

    // The right-hand column starts at 236 / 2 + 4 = 122, so its fields end at 192, inside the
    // window.
    const double second = kMopWidth / 2 + 4;
    caption(2, kMopInset, "Top:");
    field(2.7, kMopInset, Margin::Top);
    caption(2, second, "Bottom:");
    field(2.7, second, Margin::Bottom);
    innerCaption_ = caption(3.9, kMopInset, "Left:");
    field(4.6, kMopInset, Margin::Inner);
    outerCaption_ = caption(3.9, second, "Right:");
    field(4.6, second, Margin::Outer);
    refusal_ = static_cast<VXLabelView*>(surface->addSubview(
        std::make_unique<VXLabelView>(place(5.5, kMopInset, kMopWidth - 2 * kMopInset, 30), QString(), 10, false)));
}

// The window's origin as "x y"; the size is always the panel's own.
void VXMarginsAndOrientationPanel::saveFrame() const
{
    if (!panel_)
        return;
    const pf::Rect frame = panel_->contentRect();
    pf::UserDefaults::standard()->setStringForKey(
        QStringLiteral("%1 %2").arg(frame.origin.x).arg(frame.origin.y), frameName);
}

void VXMarginsAndOrientationPanel::restoreFrame()
{
    // A missing entry splits into one empty part and is ignored, as is one whose parts are not
    // both numbers. "120 340" puts the origin at x = 120, y = 340 and leaves the size alone.
    const QStringList parts = pf::UserDefaults::standard()->stringForKey(frameName).split(QLatin1Char(' '));
    if (parts.size() != 2)
        return;
    bool okX = false, okY = false;
    const double x = parts[0].toDouble(&okX), y = parts[1].toDouble(&okY);
    if (!okX || !okY)
        return;
    pf::Rect frame = panel_->contentRect();
    frame.origin = pf::Point{x, y};
    panel_->setContentRect(frame);
}

// Stands in the defaults when the owner has no value, so callers use the result without a null
// check. The first edit then hands the owner a full value: the defaults with one property changed.
pf::Ref<VXPageMarginsAndOrientation> VXMarginsAndOrientationPanel::current() const
{
    if (pf::Ref<VXPageMarginsAndOrientation> value = owner_.getCurrentMarginsAndOrientation())
        return value;
    return VXPageMarginsAndOrientation::defaultMarginsAndOrientation();
}

void VXMarginsAndOrientationPanel::adjust()
{
    if (!panel_)
        return;
    const bool enable = owner_.marginsAndOrientationsPanelEnabled();
    pf::Ref<VXPageMarginsAndOrientation> value = current();
    facingPages_->setEnabled(enable);
    facingPages_->setOn(value->facingPages());
    portrait_->setEnabled(enable);
    portrait_->setToggleState(!value->landscapeOrientation());
    landscape_->setEnabled(enable);
    landscape_->setToggleState(value->landscapeOrientation());
    // Must follow the order of the Margin enum: Top, Bottom, Outer, Inner. Swapping two entries
    // would show one margin in the other's field, while marginField would still store it under the
    // field's own name.
    const double margins[4] = {value->topMargin(), value->bottomMargin(), value->outerMargin(), value->innerMargin()};
    for (int i = 0; i < 4; ++i) {
        fields_[i]->setEditable(enable);
        showText(fields_[i], formatter_->stringForObjectValue(VXFloat::floatWithNumber(margins[i]).get()));
    }
    // Facing pages have an inside and an outside; single pages a left and a right.
    innerCaption_->setText(VXLocalizedString(value->facingPages() ? "Inside:" : "Left:"));
    outerCaption_->setText(VXLocalizedString(value->facingPages() ? "Outside:" : "Right:"));
}

// Sets the text and remembers it in one step. Text written to a field by another route would look
// to marginField like something the user typed.
void VXMarginsAndOrientationPanel::showText(pf::ui::TextField* field, const QString& text)
{
    field->setStringValue(text);
    shownText_[field] = text;
}

// ---- the actions ----

void VXMarginsAndOrientationPanel::facingPagesCheckbox()
{
    if (!panel_ || !owner_.marginsAndOrientationsPanelEnabled())
        return;
    // The checkbox has already changed when this runs, so isOn is the state wanted, not the old
    // one.
    owner_.setCurrentMarginsAndOrientation(current()->marginsAndOrierntationBySettingFacingPages(facingPages_->isOn()));
}

void VXMarginsAndOrientationPanel::portraitOrientationButton()
{
    if (!panel_ || !owner_.marginsAndOrientationsPanelEnabled())
        return;
    pf::Ref<VXPageMarginsAndOrientation> value = current();
    // Clicking the button that is already lit switches it off, though the page is still portrait.
    // Nothing is sent then, so the owner gets no change, and adjust lights the button again.
    if (value->landscapeOrientation())
        owner_.setCurrentMarginsAndOrientation(value->marginsAndOrierntationBySettingLandscapeOrientation(false));
    else
        adjust(); // the toggle flipped by the click goes back
}

void VXMarginsAndOrientationPanel::landscapeOrientationButton()
{
    if (!panel_ || !owner_.marginsAndOrientationsPanelEnabled())
        return;
    pf::Ref<VXPageMarginsAndOrientation> value = current();
    if (!value->landscapeOrientation())
        owner_.setCurrentMarginsAndOrientation(value->marginsAndOrierntationBySettingLandscapeOrientation(true));
    else
        adjust();
}

// Gives the margin in points, or nothing when the formatter does not accept the text; the reason
// then comes back through refusal.
std::optional<double> VXMarginsAndOrientationPanel::typedPoints(const pf::ui::TextField* field, QString* refusal) const
{
    return formatter_->pointsForTypedMeasure(field->stringValue(), refusal);
}

void VXMarginsAndOrientationPanel::showRefusal(const QString& text)
{
    if (refusal_)
        refusal_->setText(text);
}

// Runs when editing of a field ends. It takes the text through four steps: skip it if unchanged,
// parse it, check it against the page, then either send a changed copy or restore the old text
// with a reason.
void VXMarginsAndOrientationPanel::marginField(Margin margin)
{
    if (!panel_ || !owner_.marginsAndOrientationsPanelEnabled())
        return;
    pf::ui::TextField* field = fields_[int(margin)];
    // Leaving a field untouched is no change.
    const auto shown = shownText_.find(field);
    // Also keeps a refusal readable: the refused field gets its old text back, so leaving it
    // afterwards returns here before the message is cleared.
    if (shown != shownText_.end() && shown->second == field->stringValue())
        return;
    QString refusal;
    std::optional<double> points = typedPoints(field, &refusal);
    pf::Ref<VXPageMarginsAndOrientation> value = current();
    // The margin with its opposite must leave the text some room on the page.
    if (points) {
        // Without a known page size the upper limit is skipped and any measure the formatter
        // accepts is taken.
        if (const std::optional<pf::Size> page = owner_.currentPageSizeForMargins()) {
            const bool across = margin == Margin::Outer || margin == Margin::Inner;
            const double opposite = margin == Margin::Top      ? value->bottomMargin()
                                    : margin == Margin::Bottom ? value->topMargin()
                                    : margin == Margin::Outer  ? value->innerMargin()
                                                               : value->outerMargin();
            // On a page 792 high with a bottom margin of 72, the top margin may be at most 792 -
            // 72 - 36 = 684, and 684 itself is accepted. On a page 60 wide with an opposite margin
            // of 40 the sum is -16, so the limit becomes 0 and only a zero margin passes.
            const double most = std::max(0.0, (across ? page->width : page->height) - opposite - kMopLeastTextExtent);
            if (*points > most) {
                refusal = pf::stringWithFormat(
                    VXLocalizedString("Too large: the text would have no room on the page. At most %@."),
                    formatter_->stringForObjectValue(VXFloat::floatWithNumber(most).get()));
                // Emptying the value sends an oversized margin down the same path as unreadable
                // text.
                points.reset();
            }
        }
    }
    if (!points) {
        VXInterfaceServices::shared().beep();
        // Puts back the owner's values in all the controls, not just this field, and remembers
        // their texts anew.
        adjust();
        showRefusal(refusal);
        return;
    }
    showRefusal(QString());
    switch (margin) {
    case Margin::Top: owner_.setCurrentMarginsAndOrientation(value->marginsAndOrierntationBySettingTopMargin(*points)); break;
    case Margin::Bottom: owner_.setCurrentMarginsAndOrientation(value->marginsAndOrierntationBySettingBottomMargin(*points)); break;
    case Margin::Outer: owner_.setCurrentMarginsAndOrientation(value->marginsAndOrierntationBySettingOuterMargin(*points)); break;
    case Margin::Inner: owner_.setCurrentMarginsAndOrientation(value->marginsAndOrierntationBySettingInnerMargin(*points)); break;
    }
}
