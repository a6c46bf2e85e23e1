/*
 * Drives the stroke, colour alternation and attributes buttons with direct calls and synthetic
 * clicks, then checks the value a button holds, the actions it sent and what it showed. A change
 * enters as a colour, a menu item, a pick in the popover or a pick in the colour panel. The
 * button's action is where the tests listen: for a stroke it reads the part that changed, for the
 * others it is mostly counted. Prompts are replaced by closures whose answer the test alters
 * between two calls. The application is brought up before a button is built, and the colour panel
 * is one object shared by the buttons, so the test that opens it also closes it.
 */
#include "controls/buttons/VXAttributesButton.h"
#include "controls/buttons/VXColorAlternationAttributesPickerButton.h"
#include "controls/buttons/VXStrokeAttributesPickerButton.h"
#include "controls/pickers/VXColorTableView.h"
#include "controls/tests/ColorPaletteTestSupport.h"
#include "controls/popovers/VXPopoverWindow.h"
#include "controls/popups/VXLineThicknessPopup.h"

#include "pf/Number.h"
#include "pf/Null.h"
#include "pf/String.h"
#include "pf/ui/ColorPanel.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cairo.h>
#include <gtest/gtest.h>

using pf::makeRect;

namespace {

// What a stroke picker sent: one line per action, of the part that changed.
QStringList strokeActions(VXStrokeAttributesPickerButton& button, const std::function<void()>& act)
{
    // Lives on this stack frame and is filled through a reference while act runs, so the recording
    // covers what act causes and nothing from the button's earlier setup.
    QStringList sent;
    button.setAction([&sent](VXBlockBasedButton& b) {
        // The applied attributes are the change, not the whole value shown: an empty list means
        // that the part was left alone. Just the first entry of a list is recorded, so a change to
        // width 2 becomes "width 2".
        const VXStrokeAttributes* applied = static_cast<VXStrokeAttributesPickerButton&>(b).appliedStrokeAttributes();
        if (!applied->types().empty())
            sent << QString("type %1").arg(applied->types().front()->value());
        if (!applied->widths().empty())
            sent << QString("width %1").arg(applied->widths().front());
        if (!applied->colors().empty())
            sent << "colour " + applied->colors().front()->stringDescription();
    });
    act();
    // The recording closure refers to the local list, so it has to be taken off the button before
    // this function returns.
    button.setAction(nullptr);
    return sent;
}

// Builds a stroke value from plain numbers. More than one entry in a list stands for a selection
// whose strokes differ, so {1, 3} is a mix of two types. The caller owns the returned reference;
// where a test passes .get() on the temporary, the object is held until that full expression ends.
pf::Ref<VXStrokeAttributes> pickerStroke(std::vector<int32_t> types, std::vector<double> widths = {1},
                                     std::vector<VXColor*> colors = {VXColor::blackColor()})
{
    std::vector<pf::Ref<VXStrokeType>> t;
    for (int32_t value : types)
        t.emplace_back(VXStrokeType::withValue(value));
    std::vector<pf::Ref<VXColor>> c(colors.begin(), colors.end());
    return VXStrokeAttributes::strokeAttributesWithTypesWidthsColors(t, widths, c);
}

// Compares whole titles and returns the first match on this level. It does not go down into
// submenus, so callers pass the submenu itself to look there. The menu still owns the item, so the
// pointer is good just as long as the menu lives. No match gives null.
pf::ui::MenuItem* pickerItemTitled(const pf::ui::Menu& menu, const QString& title)
{
    for (const auto& item : menu.items())
        if (item->title == title)
            return item.get();
    return nullptr;
}

// Reads one pixel with y counted from the bottom, while the surface stores its rows from the top:
// in an image 22 high, yUp 0 is row 21 and yUp 21 is row 0. Neither coordinate is checked, so both
// must lie inside the image.
uint32_t pickerPixelAt(pf::GraphicsContext& image, int x, int yUp)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    // Cairo may still hold drawing back; without the flush the memory read below could be out of
    // date.
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + (h - 1 - yUp) * cairo_image_surface_get_stride(surface);
    // A pixel is one native 32-bit word with alpha in the top byte, then red, green and blue,
    // which is the order the shifts in pickerShowsColor rely on.
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// Whether some pixel of the image is about the opaque colour.
bool pickerShowsColor(pf::GraphicsContext& image, int width, int height, int r, int g, int b)
{
    // Width and height must not exceed the image's own size, because the pixel reader does no
    // check.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Alpha has to be exactly 255, so half-covered edge pixels don't count; at full alpha
            // cairo's premultiplied components equal the plain ones. Each component may be off by
            // at most 7: for a wanted 255, 248 passes and 247 does not.
            const uint32_t p = pickerPixelAt(image, x, y);
            if ((p >> 24) == 255 && std::abs(int((p >> 16) & 255) - r) < 8 && std::abs(int((p >> 8) & 255) - g) < 8 &&
                std::abs(int(p & 255) - b) < 8)
                return true;
        }
    return false;
}

} // namespace

// Runs one change per case on a stroke picker and compares the full list of lines sent, order
// included.
TEST(StrokeAttributesPickerButton, SendsTheChangedPartGivingAStrokeOfNoneATypeFirst)
{
    uitest::application();
    VXColor* red = VXColor::redColor();
    // The action takes the button as an argument because the button is made later, inside the
    // loop.
    struct Case {
        const char* what;
        std::vector<int32_t> types;
        std::function<void(VXStrokeAttributesPickerButton&)> act;
        QStringList sent;
    };
    // Type 0 is the stroke of none. A colour or a width alone would leave it invisible, so "type
    // 1" must come ahead of it; types 1 and 3 already draw and get the one line. Width 0 goes the
    // other way: it arrives as "type 0" with no width line.
    const Case cases[] = {
        {"a colour for a stroke of none", {0}, [red](auto& b) { b.setEffectiveColor(red); },
         {"type 1", "colour " + red->stringDescription()}},
        {"a colour for a dashed stroke", {3}, [red](auto& b) { b.setEffectiveColor(red); },
         {"colour " + red->stringDescription()}},
        {"width 0 removes the stroke", {3}, [](auto& b) { b.applyWidthValue(0); }, {"type 0"}},
        {"a width for a stroke of none", {0}, [](auto& b) { b.applyWidthValue(2); }, {"type 1", "width 2"}},
        {"a width for a solid stroke", {1}, [](auto& b) { b.applyWidthValue(2); }, {"width 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new button for each case keeps the value left by one change out of the next.
        VXStrokeAttributesPickerButton button(makeRect(0, 0, 120, 22));
        // Set before the recorder is installed, so this assignment can't show up among the lines
        // sent.
        button.setStrokeAttributes(pickerStroke(c.types).get());
        EXPECT_EQ(strokeActions(button, [&] { c.act(button); }), c.sent);
    }
}

// Builds the menu for a stroke with two types and one width, then triggers the item for another
// weight with and without an answer.
TEST(StrokeAttributesPickerButton, MenuMarksSeveralTypesMixedAndAsksForAnotherWeight)
{
    uitest::application();
    VXStrokeAttributesPickerButton button(makeRect(0, 0, 120, 22));
    button.setStrokeAttributes(pickerStroke({1, 3}, {1}).get());
    std::unique_ptr<pf::ui::Menu> menu = button.buildMenu();
    pf::ui::MenuItem* types = pickerItemTitled(*menu, "Stroke Type");
    ASSERT_TRUE(types && types->submenu);
    // Counted over the whole submenu. The check inside the loop proves that types 1 and 3 are
    // marked if they are present; the total of 2 proves that both are there and that no other item
    // is marked.
    int mixed = 0;
    for (const auto& item : types->submenu->items()) {
        // Items that carry no stroke type, or nothing at all, give null here and skip the type
        // check, but they still take part in the count.
        const auto* type = dynamic_cast<const VXStrokeType*>(item->representedObject.get());
        if (type && (type->value() == 1 || type->value() == 3)) {
            EXPECT_EQ(item->state, pf::ui::ItemState::Mixed) << type->value();
        }
        mixed += item->state == pf::ui::ItemState::Mixed;
    }
    EXPECT_EQ(mixed, 2);
    EXPECT_TRUE(pickerItemTitled(*types->submenu, "None")) << "the type menu offers no stroke";
    EXPECT_FALSE(pickerItemTitled(*types->submenu, "Default"));

    // The other weight: cancelled, nothing is sent; entered, the width is.
    pf::ui::MenuItem* weights = pickerItemTitled(*menu, "Weight");
    ASSERT_TRUE(weights && weights->submenu);
    // Found by the identity of its tag object and not by its title, so a change of wording doesn't
    // break the search.
    pf::ui::MenuItem* other = nullptr;
    for (const auto& item : weights->submenu->items())
        if (item->representedObject.get() == VXLineThicknessPopup::otherItemTag())
            other = item.get();
    ASSERT_TRUE(other);
    // Empty stands for a cancelled prompt. The closure below reads this variable at each call, so
    // assigning it later changes the next answer without installing a new prompt.
    std::optional<double> answer;
    // Starts at a value that no stroke here has, so a prompt that was never called can't pass for
    // one that was given the width 1.
    double asked = -1;
    button.promptLineWeight = [&](double current) {
        asked = current;
        return answer;
    };
    EXPECT_TRUE(strokeActions(button, [&] { other->action(*other); }).isEmpty());
    // The prompt is handed the stroke's present width, here the 1 from pickerStroke.
    EXPECT_EQ(asked, 1);
    answer = 7.5;
    EXPECT_EQ(strokeActions(button, [&] { other->action(*other); }), QStringList{"width 7.5"});
    // The colour part follows the attribute's own items.
    EXPECT_TRUE(pickerItemTitled(*menu, "Show Colour Panel"));
}

// Checks the text that the label drawing returns for values it can't show as one sample, then
// looks for the stroke's colour in the drawn button.
TEST(StrokeAttributesPickerButton, LabelIsASampleInTheStrokesColourOrAText)
{
    uitest::application();
    VXStrokeAttributesPickerButton button(makeRect(0, 0, 120, 22));
    // Gives every value a fresh image, since just the returned text matters here and not the
    // pixels.
    const auto label = [&](VXStrokeAttributes* value) {
        button.setStrokeAttributes(value);
        auto image = pf::GraphicsContext::createImage(100, 22);
        return button.drawButtonLabelInContentRectBigStateDarkModeRtl(*image, makeRect(6, 0, 98, 22), false, 0, false,
                                                                      false);
    };
    // Several types and several widths are both enough for "<multiple>": the second case has a
    // single type but the widths 1 and 2.
    EXPECT_EQ(label(pickerStroke({1, 2}).get()), QString("<multiple>"));
    EXPECT_EQ(label(pickerStroke({1}, {1, 2}).get()), QString("<multiple>"));
    EXPECT_EQ(label(pickerStroke({0}).get()), QString("No stroke"));
    // No value at all reads the same as a stroke of type 0.
    EXPECT_EQ(label(nullptr), QString("No stroke"));

    button.setStrokeAttributes(pickerStroke({1}, {2}, {VXColor::redColor()}).get());
    // Draws the whole button, so the search below covers its full 120 by 22 points. Pure red can
    // come from the sample because the stroke's colour list holds nothing else.
    auto drawn = button.drawIntoImage();
    EXPECT_TRUE(pickerShowsColor(*drawn, 120, 22, 255, 0, 0)) << "the sample is not drawn in the stroke's colour";
}

// Follows one button through the ways its interval can change, with a single action counter across
// them.
TEST(ColorAlternationAttributesPickerButton, IntervalsFromMenuPanelAndColour)
{
    uitest::application();
    VXColorAlternationAttributesPickerButton button(makeRect(0, 0, 120, 22));
    int actions = 0;
    button.setAction([&actions](VXBlockBasedButton&) { ++actions; });

    // A colour for no alternation alternates every row.
    button.setEffectiveColor(VXColor::blueColor());
    // The button began without a value, so the colour had to create one, and with interval 0 it
    // would have had no visible effect.
    EXPECT_EQ(button.colorAlternationAttributes()->interval(), 1u);
    EXPECT_TRUE(button.colorAlternationAttributes()->color()->isEqualToColor(VXColor::blueColor()));
    EXPECT_EQ(actions, 1);

    // An interval outside the presets gets an item of its own, on.
    button.setColorAlternationAttributes(
        VXColorAlternationAttributes::colorAlternationAttributesWithIntervalColor(7, VXColor::blueColor()).get());
    // Built after the interval was set to 7, since the items and their marks follow the value at
    // that moment. The menu must stay alive while its items are used below, even after the
    // interval has moved on.
    std::unique_ptr<pf::ui::Menu> menu = button.buildMenu();
    pf::ui::MenuItem* intervals = pickerItemTitled(*menu, "Alternation Interval");
    ASSERT_TRUE(intervals && intervals->submenu);
    QStringList titles;
    // Turns the submenu into one list so that order, separator and mark are compared together: a
    // separator becomes "-" and an item that is on gets a star. With 7 outside 0, 1, 3, 4 and 5,
    // the tail reads "-", "7*", "Enter Value".
    for (const auto& item : intervals->submenu->items())
        titles << (item->isSeparator ? "-" : item->title + (item->state == pf::ui::ItemState::On ? "*" : ""));
    EXPECT_EQ(titles, (QStringList{"0", "1", "3", "4", "5", "-", "7*", "Enter Value"}));

    // "Enter Value": cancelled changes nothing; an entry sets the interval.
    pf::ui::MenuItem* enter = pickerItemTitled(*intervals->submenu, "Enter Value");
    std::optional<uint64_t> answer;
    button.promptInterval = [&answer](uint64_t) { return answer; };
    // Starts the count afresh, so the checks that follow see just what the menu item does.
    actions = 0;
    enter->action(*enter);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(button.colorAlternationAttributes()->interval(), 7u);
    answer = 12;
    enter->action(*enter);
    // The same item, triggered again, now gets 12. The colour must survive, as the entry replaces
    // the interval alone, and the change counts as one action.
    EXPECT_EQ(button.colorAlternationAttributes()->interval(), 12u);
    EXPECT_TRUE(button.colorAlternationAttributes()->color()->isEqualToColor(VXColor::blueColor()));
    EXPECT_EQ(actions, 1);

    // The panel's answer: cut to a whole number within 0 to 1000.
    using B = VXColorAlternationAttributesPickerButton;
    // No number stays no number and does not become 0, which keeps a cancelled prompt apart from
    // an entered 0. The others show both ends and the cut: 2000 gives 1000, -4 gives 0, and 3.9
    // gives 3 and not 4.
    EXPECT_EQ(B::intervalFromEnteredNumber(std::nullopt), std::nullopt);
    EXPECT_EQ(B::intervalFromEnteredNumber(2000.0), 1000u);
    EXPECT_EQ(B::intervalFromEnteredNumber(3.9), 3u);
    EXPECT_EQ(B::intervalFromEnteredNumber(-4.0), 0u);
}

// Covers two rules of the shared base: an operation that a subclass leaves out throws, and colours
// from the panel can be switched off for a while.
TEST(ColorPickerButtonBase, MissingOperationsAreNamedAndPanelEchoesAreIgnored)
{
    uitest::application();
    // Overrides nothing, so each call below lands in the base class.
    struct Bare : VXColorPickerButtonBase {
        using VXColorPickerButtonBase::VXColorPickerButtonBase;
    } bare(makeRect(0, 0, 80, 22));
    try {
        bare.effectiveColor();
        // Reached just when the call above did not throw; without it a silent return would pass
        // the test.
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "effectiveColor not implemented by subclass");
    }
    EXPECT_THROW(bare.buildMenu(), std::logic_error);

    VXColorAlternationAttributesPickerButton button(makeRect(0, 0, 120, 22));
    // The same colour is sent twice, with the flag as the one difference. While it is on the
    // button doesn't even create a value; once it is off the identical call does.
    button.setIgnorePanelColorSetting(true);
    button.changeColor(VXColor::redColor());
    EXPECT_FALSE(button.colorAlternationAttributes());
    button.setIgnorePanelColorSetting(false);
    button.changeColor(VXColor::redColor());
    ASSERT_TRUE(button.colorAlternationAttributes());
    EXPECT_TRUE(button.colorAlternationAttributes()->color()->isEqualToColor(VXColor::redColor()));
}

// Clicks a button in an ordinary window, picks a colour from its popover, then clicks a button
// placed inside a popover's window, which has to use a menu.
TEST(ColorPickerButtonBase, ClickOpensOnePopoverWhoseColourReachesTheValueAndAMenuInsideAPopover)
{
    uitest::application();
    palettetest::ScopedPalette palette;
    pf::ui::Window window(makeRect(100, 100, 300, 200), pf::ui::Window::Titled);
    // The window's view takes ownership; the pointer is borrowed and good while the window lives.
    // The cast holds because the view added is of exactly this type.
    auto* button = static_cast<VXStrokeAttributesPickerButton*>(
        window.contentView()->addSubview(std::make_unique<VXStrokeAttributesPickerButton>(makeRect(20, 20, 120, 22))));
    button->setStrokeAttributes(pickerStroke({0}).get());
    window.show();
    uitest::settle();
    // The owner applies each change to its selection and shows the result.
    QStringList sent;
    // Lays the applied part over the value shown and puts the result back, which matters because a
    // colour for type 0 arrives as two actions. The first carries type 1 and makes it the shown
    // type. The second carries just the colour and takes the type from what is shown, by now 1.
    // Without the write-back it would find 0 again and the stroke would stay none.
    button->setAction([&sent](VXBlockBasedButton& b) {
        auto& picker = static_cast<VXStrokeAttributesPickerButton&>(b);
        const VXStrokeAttributes* applied = picker.appliedStrokeAttributes();
        const VXStrokeAttributes* shown = picker.strokeAttributes();
        std::vector<int32_t> types{shown->types().front()->value()};
        // A shown value may have no colours, and front() on an empty list is undefined, hence the
        // test first.
        std::vector<VXColor*> colors{shown->colors().empty() ? nullptr : shown->colors().front().get()};
        if (!applied->types().empty())
            types = {applied->types().front()->value()};
        if (!applied->colors().empty())
            colors = {applied->colors().front().get()};
        picker.setStrokeAttributes(pickerStroke(types, {1}, colors).get());
        sent << applied->description();
    });

    button->handleClick();
    ASSERT_TRUE(button->popover());
    VXPopover* first = button->popover();
    button->handleClick();
    EXPECT_EQ(button->popover(), first) << "a second click opened another popover";
    VXColorTableView* table = button->presentedPopoverController()->colorTableView();
    ASSERT_TRUE(table);
    const size_t picked = 6;
    // Held in a reference for the rest of the test, because the colour below is a bare pointer to
    // an element of this array.
    const pf::Ref<pf::Array> known = palettetest::knownPalette();
    auto* colour = dynamic_cast<VXColor*>(known->objectAtIndex(picked));
    uitest::settle(0.2);
    palettetest::clickColorBox(*table, picked);
    ASSERT_EQ(sent.size(), 2) << "a colour for no stroke comes with a type";
    EXPECT_EQ(button->strokeAttributes()->types().front()->value(), 1);
    EXPECT_TRUE(button->strokeAttributes()->colors().front()->isEqualToColor(colour));
    first->dismiss();
    // The button is expected to have let go of popover and controller after this wait, so the
    // pointer called first is not used again.
    uitest::settle(0.3);
    EXPECT_FALSE(button->popover());
    EXPECT_FALSE(button->presentedPopoverController());

    // In a popover's window the click pops up the menu instead.
    auto content = std::make_unique<pf::ui::View>(makeRect(0, 0, 200, 60));
    // Ownership runs from the content view to the popover window, which takes the content over
    // below; this pointer stays usable while that window lives.
    auto* inner = static_cast<VXColorAlternationAttributesPickerButton*>(
        content->addSubview(std::make_unique<VXColorAlternationAttributesPickerButton>(makeRect(10, 10, 120, 22))));
    VXPopoverWindow popoverWindow(std::move(content), &window);
    popoverWindow.setDisplayedOriginInParent(true, {10, 10});
    uitest::settle(0.2);
    // Both buttons share the base class; what differs is the window they sit in, and that decides
    // between menu and popover.
    ASSERT_TRUE(inner->useMenuVarient());
    EXPECT_FALSE(button->useMenuVarient());
    bool menuShown = false;
    // Has to be scheduled before the click, since the menu keeps control inside handleClick until
    // it closes. Escape then ends it. The flag is set just when a popup is really up, so a click
    // that opened nothing fails the check afterwards.
    QTimer::singleShot(150, [&menuShown] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = true;
            QTest::keyClick(popup, Qt::Key_Escape);
        }
    });
    inner->handleClick();
    EXPECT_TRUE(menuShown);
    EXPECT_FALSE(inner->popover());
}

// Connects one of two buttons to the colour panel through its popover and checks who receives the
// picks, also after a later button has taken the panel over and been destroyed.
TEST(ColorPickerButtonBase, ThePopoversPanelButtonConnectsTheColourPanelWhosePicksReachTheValue)
{
    uitest::application();
    pf::ui::Window window(makeRect(100, 100, 300, 200), pf::ui::Window::Titled);
    auto* button = static_cast<VXColorAlternationAttributesPickerButton*>(window.contentView()->addSubview(
        std::make_unique<VXColorAlternationAttributesPickerButton>(makeRect(20, 20, 120, 22))));
    // A bystander of the same type in the same window: it must neither connect nor get a value.
    auto* other = static_cast<VXColorAlternationAttributesPickerButton*>(window.contentView()->addSubview(
        std::make_unique<VXColorAlternationAttributesPickerButton>(makeRect(20, 60, 120, 22))));
    window.show();
    uitest::settle();
    int actions = 0;
    button->setAction([&actions](VXBlockBasedButton&) { ++actions; });

    // Only the button whose popover posted it takes the notification.
    button->handleClick();
    ASSERT_TRUE(button->presentedPopoverController());
    button->presentedPopoverController()->colorPanelButtonAction();
    EXPECT_TRUE(button->didConnectWithColorPanel());
    EXPECT_FALSE(other->didConnectWithColorPanel());
    // One panel for the whole program, so its visibility and its target outlast this test unless
    // they are undone at the end.
    pf::ui::ColorPanel& panel = pf::ui::ColorPanel::shared();
    EXPECT_TRUE(panel.isVisible());

    // A pick in the panel is the user's choice; the button's own change of
    // the panel's colour is no pick.
    panel.pickColor(0, 0.5, 0, 1);
    ASSERT_TRUE(button->colorAlternationAttributes());
    // As with a colour set directly, a pick for a button without a value creates one with interval
    // 1.
    EXPECT_EQ(button->colorAlternationAttributes()->interval(), 1u);
    EXPECT_EQ(actions, 1);
    button->setColorAlternationAttributes(
        VXColorAlternationAttributes::colorAlternationAttributesWithIntervalColor(3, VXColor::blueColor()).get());
    // Still 1 from the pick: assigning a value from code is silent.
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(button->colorAlternationAttributes()->interval(), 3u);
    EXPECT_TRUE(other->colorAlternationAttributes() == nullptr) << "the other button took the pick";

    // The panel sends to the last button that brought it up, and to none
    // once that one has gone.
    {
        // The inner block makes the destructor run before the next pick. Showing the panel from
        // this button takes it away from the first one, so after its end the red pick has no
        // receiver, and the first button keeps interval 3 and blue.
        VXColorAlternationAttributesPickerButton gone(makeRect(0, 0, 120, 22));
        gone.showColorPanelAction();
    }
    panel.pickColor(1, 0, 0, 1);
    EXPECT_EQ(button->colorAlternationAttributes()->interval(), 3u);
    EXPECT_TRUE(button->colorAlternationAttributes()->color()->isEqualToColor(VXColor::blueColor()));
    panel.close();
    button->popover()->dismiss();
    uitest::settle(0.3);
}

namespace {

// The smallest popover the attributes button can present: an empty pane of fixed size and nothing
// to adjust.
class NamedPopover : public VXAttributesPopover {
public:
    void adjust() override {}

protected:
    std::unique_ptr<pf::ui::View> makeAttributesPane() override
    {
        return std::make_unique<pf::ui::View>(makeRect(0, 0, 120, 60));
    }
};

// Answers the questions the base class leaves to its subclasses with fixed texts, apart from the
// description, which a test can set.
class StyleButton : public VXAttributesButton {
public:
    using VXAttributesButton::VXAttributesButton;
    // Empty means that there is no description, which is the state of a new button.
    std::optional<QString> description;
    // Counts the popovers made, which tells a new one from an old one shown again.
    int made = 0;
    std::unique_ptr<VXAttributesPopover> makePopover() override
    {
        ++made;
        return std::make_unique<NamedPopover>();
    }
    std::shared_ptr<const VXControlImage> attributesButtonIcon() const override
    {
        return VXControlImage::named("icon_16_cogwheel");
    }
    QString styleName() const override { return "Body"; }
    std::optional<QString> attributesDescription() const override { return description; }
    QString buttonCaption() const override { return "Paragraph"; }
};

} // namespace

// Checks the title for the four mixes of style and description, which setter sends an action, and
// the tooltip.
TEST(AttributesButton, TitlesAndToolTip)
{
    uitest::application();
    struct Case {
        bool noStyle;
        std::optional<QString> description;
        QString title;
    };
    // The title joins the style name and the description with a comma and leaves out what is
    // missing, so "Body" and "Bold" give "Body, Bold". With no style and no description it is
    // empty, without a stray comma.
    const Case cases[] = {
        {false, std::nullopt, "Body"},
        {false, QString("Bold"), "Body, Bold"},
        {true, QString("Bold"), "Bold"},
        {true, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        StyleButton button(makeRect(0, 0, 200, 22));
        button.setNoStyle(c.noStyle);
        button.description = c.description;
        EXPECT_EQ(button.buttonTitle(), c.title);
    }
    StyleButton button(makeRect(0, 0, 200, 22));
    int actions = 0;
    button.setAction([&actions](VXAttributesButton&) { ++actions; });
    // The plain setter stays silent; the one with the notify flag on sends a single action.
    button.setAttributes(pf::Dictionary::create().get());
    EXPECT_EQ(actions, 0);
    button.setAttributesNotify(pf::Dictionary::create().get(), true);
    EXPECT_EQ(actions, 1);
    // The caption comes first, then the style name. This button has no description, so the test
    // fixes just that shorter form.
    EXPECT_EQ(button.toolTip(), "Paragraph: Body");

    struct Bare : VXAttributesButton {
        using VXAttributesButton::VXAttributesButton;
    } bare(makeRect(0, 0, 200, 22));
    try {
        bare.buttonTitle();
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        // The missing operation must be named exactly, so a title built without a description
        // source fails loudly instead of coming out blank.
        EXPECT_STREQ(e.what(), "attributesDescription not implemented by subclass");
    }
}

// Presses two spots of the same button, then dismisses and presents again to see that settings
// made in between reach the next popover.
TEST(AttributesButton, PressOnTheFieldOpensAPopoverMadeAfreshAfterDismissal)
{
    uitest::application();
    pf::ui::Window window(makeRect(100, 100, 300, 120), pf::ui::Window::Titled);
    auto* button = static_cast<StyleButton*>(
        window.contentView()->addSubview(std::make_unique<StyleButton>(makeRect(20, 20, 220, 22))));
    window.show();
    uitest::settle();
    QWidget* widget = button->nativeWidget();
    // The release is queued before the press is sent, because a press that waits for its release
    // in a loop of its own would not return to send it. The wait after it gives the popover time
    // to come up.
    const auto click = [&](QPoint at) {
        QTimer::singleShot(30, widget, [widget, at] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at); });
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
        uitest::settle(0.1);
    };
    // Both presses are at half the height of 22, so the x position alone tells the icon at 10 from
    // the field at 100.
    click(QPoint(10, 11));
    EXPECT_FALSE(button->showingPopover()) << "a press on the icon opened the popover";
    EXPECT_EQ(button->made, 0);

    click(QPoint(100, 11));
    EXPECT_TRUE(button->showingPopover());
    EXPECT_TRUE(button->popover()->isShown());
    EXPECT_EQ(button->made, 1);

    button->dismissPopover();
    EXPECT_FALSE(button->showingPopover());
    // Set while no popover is open, so the values have to be kept by the button and handed to the
    // popover it makes next. A count of 2 shows that the dismissed one is not used again.
    button->setNoStyle(true);
    button->setNullStyleName("None");
    button->presentPopover();
    EXPECT_EQ(button->made, 2);
    EXPECT_TRUE(button->popover()->noStyle());
    EXPECT_EQ(button->popover()->nullStyleName(), "None");
    button->dismissPopover();
    uitest::settle(0.2);
}
