/*
 * Lays out an alert with a caution sign, two texts and a row of buttons, and reports which button
 * closed it. Showing resets the pressed index, a button stores its tag and dismisses, and the
 * completion block then reads the index. Tags count from 1, so 0 means that no button was pressed.
 * The content is built once on demand; ownership passes on through popoverContentView, while view_
 * keeps a plain pointer to it.
 */
#include "controls/popovers/VXAlertPopover.h"

#include "attributes/interface/VXLocalization.h"
#include "pf/TextLabel.h"
#include "pf/ui/Appearance.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXUIDrawing.h"
#include "controls/images/VXControlImage.h"
#include "controls/views/VXLabelView.h"

#include <cmath>

namespace {

constexpr double ButtonHeight = 20;
constexpr double ButtonPadding = 12;

// Measures with the same family and size that pushButton draws with; if the two differ, titles may
// no longer fit their buttons.
double titleWidth(const QString& title)
{
    pf::TextLabel::Run run;
    run.length = int(title.size());
    run.family = "DejaVu Sans";
    run.size = 13;
    pf::TextLabel label(title, {run}, {});
    return std::ceil(label.size().width);
}

// A rounded push button sized to its title (at least the 80 points it is made with).
std::unique_ptr<VXBlockBasedButton> pushButton(const QString& title, bool isDefault)
{
    // A title 40 wide needs 64 and gets 80; one 70 wide gets 94.
    const double width = std::max(80.0, titleWidth(title) + 2 * ButtonPadding);
    auto button = std::make_unique<VXBlockBasedButton>(pf::makeRect(0, 0, width, ButtonHeight));
    // Title and default flag are captured by value, since the block runs long after this call has
    // returned.
    button->setDrawBlock([title, isDefault](int state, const pf::Rect& rect, pf::GraphicsContext& context) {
        if (state == VXBlockButtonDrawStateDisabled)
            return false;
        VXUIDrawing::drawButtonLikeFrameInRectCornerRadiusHilightToggleState(
            &context, rect, 5, state == VXBlockButtonDrawStatePressed, isDefault);
        pf::TextLabel::Run run;
        run.length = int(title.size());
        run.family = "DejaVu Sans";
        run.size = 13;
        // Read at each drawing, so the text follows a change between light and dark.
        const double level = pf::ui::Appearance::isDark() ? 0.9 : 0.0;
        run.rgba[0] = run.rgba[1] = run.rgba[2] = level;
        pf::TextLabel label(title, {run}, {});
        const pf::Size size = label.size();
        label.draw(&context, {pf::midX(rect) - size.width / 2, pf::midY(rect) + size.height / 2});
        return true;
    });
    return button;
}

// The caution sign: a rounded triangle with an exclamation mark.
class CautionIcon : public pf::ui::View {
public:
    using View::View;
    void drawRect(pf::GraphicsContext& c, const pf::Rect&) override
    {
        const pf::Rect b = bounds();
        // Y grows upwards here: the tip is near the top and the base 6 above the bottom. The
        // triangle follows the bounds, but the mark has fixed measures, a dot from 12 to 18 and a
        // bar from 22 to 44 above the bottom.
        c.setFillColor(0.98, 0.78, 0.1, 1);
        c.beginPath();
        c.moveTo({pf::midX(b), pf::maxY(b) - 4});
        c.lineTo({pf::maxX(b) - 3, b.origin.y + 6});
        c.lineTo({b.origin.x + 3, b.origin.y + 6});
        c.closePath();
        c.fillPath();
        c.setFillColor(0.1, 0.1, 0.1, 1);
        c.fillRect(pf::makeRect(pf::midX(b) - 3, b.origin.y + 22, 6, 22));
        c.fillRect(pf::makeRect(pf::midX(b) - 3, b.origin.y + 12, 6, 6));
    }
};

// The alert's content: Return presses the first button, Escape a "Cancel"
// one; other keys go on to the popover's window.
class AlertContentView : public pf::ui::View {
public:
    // Holds the alert by reference, so the alert must outlive this view.
    AlertContentView(const pf::Rect& frame, VXAlertPopover& alert) : View(frame), alert_(alert) {}
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(const pf::ui::KeyEvent& e) override
    {
        // A tag of 0 means no such button, and the key then goes on to the base class like any
        // other.
        if ((e.key == pf::ui::Key::Return || e.key == pf::ui::Key::Enter) && returnTag > 0)
            alert_.buttonAction(returnTag);
        else if (e.key == pf::ui::Key::Escape && escapeTag > 0)
            alert_.buttonAction(escapeTag);
        else
            View::keyDown(e);
    }
    int returnTag = 0;
    int escapeTag = 0;

private:
    VXAlertPopover& alert_;
};

} // namespace

void VXAlertPopover::showOverParentRectCompletion(pf::ui::View* parent, const pf::Rect& rect,
                                                  std::function<void(size_t)> completion)
{
    // Cleared on each showing, so that closing without a button reports 0 and not the button
    // pressed last time.
    pressedButtonIndex_ = 0;
    setFocusRectGetterBlock([rect](VXPopoverController&) { return rect; });
    // The index is read when the block runs, not when it is made, so it sees what buttonAction
    // stored.
    setCompletionBlock([this, completion](VXPopoverController&) {
        if (completion)
            completion(pressedButtonIndex_);
    });
    showInParent(parent);
    // Return and Escape reach the content's keyDown only while it has the focus.
    if (view_)
        view_->makeFirstResponder();
}

void VXAlertPopover::buttonAction(int tag)
{
    // Stored before dismiss(), because the completion block reads it.
    pressedButtonIndex_ = size_t(tag);
    dismiss();
}

pf::ui::View* VXAlertPopover::view()
{
    if (!view_) {
        built_ = buildView();
        view_ = built_.get();
    }
    return view_;
}

std::unique_ptr<pf::ui::View> VXAlertPopover::popoverContentView()
{
    // Makes sure there is content to hand over if view() was not called earlier. The move empties
    // built_, but view_ still points to the content for the focus call.
    view();
    return std::move(built_);
}

std::unique_ptr<pf::ui::View> VXAlertPopover::buildView()
{
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    auto message = std::make_unique<VXLabelView>(pf::makeRect(0, 0, TextWidth, 0), messageText_, 13, true);
    // Both texts are fitted to the width first, as their heights decide the height of the whole
    // alert.
    message->sizeToFitWidth();
    auto informative = std::make_unique<VXLabelView>(pf::makeRect(0, 0, TextWidth, 0), informativeText_, 11, false);
    informative->sizeToFitWidth();
    const double messageHeight = message->frame().size.height;
    const double informativeHeight = informative->frame().size.height;
    // From the top: 20 of margin, the message, 8, the informative text, then 56 for the gap and
    // the button row. Heights 16 and 28 give h 128, the message at y 92, the informative text at
    // 56 and buttons from 18 to 38.
    const double h = messageHeight + 20 + 8 + informativeHeight + 16 + 22 + 18;

    auto content = std::make_unique<AlertContentView>(pf::makeRect(0, 0, ContentWidth, h), *this);
    // Right to left mirrors the row: the icon sits 26 from the right edge with the texts to its
    // left, the gap of 17 unchanged.
    const double iconX = rtl ? ContentWidth - 26 - IconSide : 26;
    auto icon = std::make_unique<CautionIcon>(pf::makeRect(iconX, h - 20 - IconSide, IconSide, IconSide));
    const double messageX = rtl ? iconX - 17 - TextWidth : iconX + IconSide + 17;
    const double messageY = h - 20 - messageHeight;
    message->setFrame(pf::makeRect(messageX, messageY, TextWidth, messageHeight));
    informative->setFrame(pf::makeRect(messageX, messageY - 8 - informativeHeight, TextWidth, informativeHeight));
    content->addSubview(std::move(message));
    content->addSubview(std::move(icon));
    content->addSubview(std::move(informative));
    placeButtons(*content, messageX, messageX + TextWidth, rtl);
    return content;
}

void VXAlertPopover::placeButtons(pf::ui::View& content, double informativeMinX, double informativeMaxX, bool rtl)
{
    // Valid only because buildView passes an AlertContentView; another kind of view must not be
    // given here.
    auto& alertView = static_cast<AlertContentView&>(content);
    // The first two run from the trailing end towards the leading side, the
    // others from the leading end towards the trailing side.
    double trailingCursor = rtl ? informativeMinX : informativeMaxX;
    double leadingCursor = rtl ? informativeMaxX : informativeMinX;
    for (int i = 0; i < buttonTitles_.size(); ++i) {
        const QString& title = buttonTitles_[i];
        auto button = pushButton(title, i == 0);
        const double w = button->frame().size.width;
        const bool trailingGroup = i < 2;
        // A leftward run steps back before it places; a rightward one after.
        const bool leftward = trailingGroup != rtl;
        double& cursor = trailingGroup ? trailingCursor : leadingCursor;
        double x;
        // Take a column from 100 to 400, buttons 80 wide and a gap of 10. Left to right, four
        // buttons land at x 320, 230, 100 and 190; right to left at 100, 190, 320 and 230.
        if (leftward) {
            cursor -= w;
            x = cursor;
            cursor -= ButtonGap;
        } else {
            x = cursor;
            cursor += w + ButtonGap;
        }
        button->setFrame(pf::makeRect(x, 18, w, ButtonHeight));
        // A copy for each button, since the action runs after the loop has ended.
        const int tag = i + 1;
        button->setAction([this, tag](VXBlockBasedButton&) { buttonAction(tag); });
        // The first button takes Return whatever its title, so a "Cancel" in first place gets no
        // Escape. Titles are compared with the localized word, so they must be localized the same
        // way.
        if (i == 0)
            alertView.returnTag = tag;
        else if (title == VXLocalizedString("Cancel"))
            alertView.escapeTag = tag;
        content.addSubview(std::move(button));
    }
}
