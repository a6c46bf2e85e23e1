// The stroke weight popup in points and percent, its submenu marks, the
// getter panel's conversion between the two kinds and its refusals, and the
// colour alternation value's one-part changes.
#include "controls/panels/VXAbsorelativeGetterPanel.h"
#include "controls/panels/VXPalettesEnabling.h"
#include "controls/popups/VXStrokeWeightAbsorelativePopup.h"

#include "attributes/values/VXColorAlternationAttributes.h"
#include "pf/Null.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QTimer>

#include <gtest/gtest.h>

using pf::makeRect;

namespace {

// The kind is part of the value: 1 point and 1 percent carry the same number but must not match
// each other.
pf::Ref<VXAbsorelativeFloat> strokePoints(double value) { return VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(value); }
pf::Ref<VXAbsorelativeFloat> strokePercent(double value) { return VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(value); }

// Turns a menu into comparable text: "*" marks an item that is on, "~" a mixed one, and brackets
// the selected one. The default of -1 matches no position. Separators are counted too, so
// positions in the list equal item indexes in the menu.
QStringList strokeWeightText(const pf::ui::Menu& menu, int selected = -1)
{
    QStringList text;
    int i = 0;
    for (const auto& item : menu.items()) {
        QString title = item->isSeparator ? QStringLiteral("-") : item->title;
        if (item->state == pf::ui::ItemState::On)
            title += "*";
        else if (item->state == pf::ui::ItemState::Mixed)
            title += "~";
        text << (i++ == selected ? "[" + title + "]" : title);
    }
    return text;
}

// Tests rely on these positions, for example "1 pt" at 8. An added or moved entry shifts the
// indexes used further down.
const QStringList strokeWeightDefaults = {"Hairline", "-", "0.1 pt", "0.2 pt", "0.3 pt", "0.4 pt", "0.5 pt", "-",
                                          "1 pt", "2 pt", "3 pt", "4 pt", "5 pt", "-",
                                          "25%", "50%", "100%", "125%", "150%", "200%"};

} // namespace

// Runs all cases on one popup, so the extra weight left by one case is still there for the next.
TEST(StrokeWeightAbsorelativePopup, MenusByPermissionAndTheExtraWeight)
{
    uitest::application();
    VXStrokeWeightAbsorelativePopup popup(makeRect(0, 0, 120, 22));
    // A new popup already carries an extra weight of 112 percent, placed between the fixed weights
    // and "Other...".
    EXPECT_EQ(strokeWeightText(popup.menu()), strokeWeightDefaults + QStringList({"-", "112.0%", "Other..."}));
    popup.setAllowsAnyValue(true);
    popup.setAllowsNoneValue(true);
    // Both permissions add their items at the top, each followed by a separator, which moves
    // "Hairline" from index 0 to index 4.
    EXPECT_EQ(strokeWeightText(popup.menu()).mid(0, 5), QStringList({"<any stroke weight>", "-", "None", "-", "Hairline"}));
    // The pointers are compared, so the item has to carry the shared zero object itself and not an
    // equal copy.
    EXPECT_EQ(popup.itemAtIndex(2)->representedObject.get(), VXAbsorelativeFloat::zero());

    struct Case {
        pf::Ref<pf::Object> weight;
        QString selected;
    };
    // The order matters. 0.75 pt takes the extra item from 112 percent, and 1 percent then takes
    // it from 0.75 pt. The remaining four match fixed items and leave it alone, which is why it
    // still holds the relative 1 after the loop.
    const Case cases[] = {
        {strokePercent(112), "112.0%"},
        {strokePoints(0.75), "0.75 pt"},   // a weight no item carries takes the extra item
        {strokePercent(1), "1.0%"},
        {strokePoints(1), "1 pt"},         // not the relative 1 just added
        {pf::Ref<pf::Object>(pf::Null::null()), "<any stroke weight>"},
        {strokePoints(0), "None"},
        {strokePercent(100), "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight->description().toStdString());
        popup.setStrokeWeight(c.weight.get());
        ASSERT_TRUE(popup.selectedItem());
        EXPECT_EQ(popup.selectedItem()->title, c.selected);
    }
    // The extra weight stays until another replaces it.
    EXPECT_EQ(popup.otherValue()->value(), 1);
    EXPECT_FALSE(popup.otherValue()->isAbsolute());
    // The extra item is the last but one, just before "Other...".
    EXPECT_EQ(popup.itemAtIndex(popup.numberOfItems() - 2)->title, "1.0%");
}

TEST(StrokeWeightAbsorelativePopup, SubmenuMarksAndExtraItems)
{
    uitest::application();
    int sent = 0;
    const auto action = [&sent](pf::ui::MenuItem&) { ++sent; };
    // These references keep the weights alive, because the calls below take plain pointers.
    const pf::Ref<VXAbsorelativeFloat> one = strokePoints(1), eight = strokePoints(0.8), hundred = strokePercent(100);
    auto item = VXStrokeWeightAbsorelativePopup::submenuItemForSelectedStrokeWeightsAllowAnyValueAllowNoneValueAction(
        {one.get(), eight.get()}, false, false, action);
    EXPECT_EQ(item->title, "Stroke Weight");
    QStringList text = strokeWeightText(*item->submenu);
    EXPECT_EQ(text.mid(8, 1), QStringList{"1 pt~"});
    // Two weights are selected, so each is marked as mixed instead of on. 0.8 pt matches no fixed
    // item and gets an extra one before "Enter Value...".
    EXPECT_EQ(text.mid(text.size() - 3), QStringList({"-", "0.80 pt~", "Enter Value..."}));

    item = VXStrokeWeightAbsorelativePopup::submenuItemForSelectedStrokeWeightsAllowAnyValueAllowNoneValueAction(
        {hundred.get()}, false, false, action);
    text = strokeWeightText(*item->submenu);
    EXPECT_TRUE(text.contains("100%*"));
    EXPECT_EQ(text.filter("*").size(), 1);
    // 100 percent is a fixed item, so no extra item is added. The submenu also lacks the 112
    // percent that a new popup starts with.
    EXPECT_EQ(text.mid(text.size() - 2), QStringList({"-", "Enter Value..."}));

    item = VXStrokeWeightAbsorelativePopup::submenuItemForSelectedStrokeWeightsAllowAnyValueAllowNoneValueAction(
        {pf::Null::null()}, true, true, action);
    EXPECT_EQ(strokeWeightText(*item->submenu).first(), "<any stroke weight>*");
    EXPECT_EQ(item->submenu->items().back()->representedObject.get(), VXStrokeWeightAbsorelativePopup::otherItemTag());
    // The action given to the factory is attached to the last item too, and it receives that item
    // as its argument.
    item->submenu->items().back()->action(*item->submenu->items().back());
    EXPECT_EQ(sent, 1);
}

TEST(StrokeWeightAbsorelativePopup, OtherAsksAndACancelShowsTheCurrentWeightAgain)
{
    uitest::application();
    VXStrokeWeightAbsorelativePopup popup(makeRect(0, 0, 120, 22));
    pf::Ref<VXAbsorelativeFloat> answer;
    double askedSize = 0;
    // Records the font size and returns the captured answer, so a null answer plays the part of a
    // cancel until a weight is assigned.
    popup.askOtherValue = [&](const VXAbsorelativeFloat*, double size, double) {
        askedSize = size;
        return answer;
    };
    const pf::Ref<VXAbsorelativeFloat> current = strokePoints(2);
    popup.setStrokeWeight(current.get());
    popup.selectItemAtIndex(popup.numberOfItems() - 1);   // "Other..."
    // The cancel gives null, and the popup goes back from "Other..." to the current weight, so it
    // never rests on an item that stands for no weight.
    EXPECT_FALSE(popup.getStrokeWeightWithCurrentValueFontSizeConversionFactor(current.get(), 12, 1));
    EXPECT_EQ(askedSize, 12);
    EXPECT_EQ(popup.selectedItem()->title, "2 pt");
    answer = strokePercent(60);
    popup.selectItemAtIndex(popup.numberOfItems() - 1);
    const pf::Ref<pf::Object> chosen = popup.getStrokeWeightWithCurrentValueFontSizeConversionFactor(current.get(), 12, 1);
    EXPECT_TRUE(pf::isEqual(chosen.get(), answer.get()));
    EXPECT_EQ(popup.selectedItem()->title, "60.0%");
    // Any and none are not allowed here, so index 0 is "Hairline". It stands for 0.05 pt and is
    // returned without a question, whatever the current weight.
    popup.selectItemAtIndex(0);
    EXPECT_TRUE(pf::isEqual(popup.getStrokeWeightWithCurrentValueFontSizeConversionFactor(current.get(), 12, 1).get(),
                            strokePoints(0.05).get()));
}

TEST(AbsorelativeGetterPanel, ConvertsBetweenPointsAndPercentAndRefusesWhatIsNoWeight)
{
    uitest::application();
    std::vector<bool> palettes;
    // The handler is shared state outside this test and captures a local list, so it is reset at
    // the end; a later panel would otherwise write to a list that no longer exists.
    VXPalettesEnabledHandler() = [&](bool enabled) { palettes.push_back(enabled); };
    VXAbsorelativeGetterPanel panel;
    int beeps = 0;
    panel.beep = [&] { ++beeps; };
    std::vector<float> shown;
    // Switches the kind as a user would and records the number then in the field, which shows
    // whether a conversion took place.
    const auto choose = [&](int index) {
        panel.absoluteRelativePopup()->selectItemAtIndex(index);
        panel.absoluteRelativePopupAction();
        shown.push_back(panel.field()->floatValue());
    };
    // The getter below does not return until the panel is closed, so the steps are queued
    // beforehand and run while it waits.
    QTimer::singleShot(50, [&] {
        EXPECT_EQ(panel.panel()->title(), "Other Stroke Weight");
        EXPECT_EQ(panel.absoluteRelativePopup()->itemAtIndex(1)->title, "Percent");
        // 6 pt of a 12 pt font is 6 / 12 * 100 = 50. Choosing percent again must leave 50, since a
        // second conversion would give about 417. Going back gives 50 / 100 * 12 = 6.
        choose(1);   // 6 pt of 12: 50 %
        choose(1);   // the kind shown: nothing
        choose(0);   // back: 6
        panel.field()->setStringValue("nan");
        // A refusal beeps and leaves the panel open, so the next text can be entered. "nan" needs
        // a check of its own, because it compares false with any bound.
        panel.ok();   // refused
        panel.field()->setStringValue("-3");
        panel.ok();   // refused
        EXPECT_EQ(panel.field()->refusal(), "The value cannot be negative.");
        panel.field()->setStringValue("4.5");
        panel.ok();
    });
    const pf::Ref<VXAbsorelativeFloat> got =
        panel.getAbsorelativeFloatWithInitialValuePanelTitleCaptionAbsoluteRelativeReferenceFontSizeConvertionFactor(
            strokePoints(6).get(), "Other Stroke Weight", "Stroke Weight", "Points", "Percent", 12, 1);
    EXPECT_EQ(shown, std::vector<float>({50, 50, 6}));
    EXPECT_EQ(beeps, 2);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->value(), 4.5);
    EXPECT_TRUE(got->isAbsolute());
    // The palettes are disabled while the panel is open and enabled again afterwards, once per run
    // and not once per refusal.
    EXPECT_EQ(palettes, std::vector<bool>({false, true}));

    // Cancelled: none; without a reference size the number is kept.
    shown.clear();
    QTimer::singleShot(50, [&] {
        choose(0);
        panel.cancel();
    });
    // With a reference size of 0 there is nothing to convert against, and 80 percent would become
    // 0 points. The field therefore keeps 80 while the kind changes.
    EXPECT_FALSE(panel.getAbsorelativeFloatWithInitialValuePanelTitleCaptionAbsoluteRelativeReferenceFontSizeConvertionFactor(
        strokePercent(80).get(), "T", "C", "Points", "Percent", 0, 1));
    EXPECT_EQ(shown, std::vector<float>({80}));
    EXPECT_EQ(palettes.back(), true);
    VXPalettesEnabledHandler() = nullptr;
}

// Each change returns a new value and takes the other part from the original, which itself keeps
// its interval of 3.
TEST(ColorAlternationAttributes, OnePartChangesKeepTheOther)
{
    const pf::Ref<VXColorAlternationAttributes> every3 =
        VXColorAlternationAttributes::colorAlternationAttributesWithIntervalColor(3, VXColor::redColor());
    const pf::Ref<VXColorAlternationAttributes> green = every3->colorAlternationAttributesWithColor(VXColor::greenColor());
    EXPECT_EQ(green->interval(), 3u);
    EXPECT_TRUE(green->color()->isEqual(VXColor::greenColor()));
    const pf::Ref<VXColorAlternationAttributes> every5 = every3->colorAlternationAttributesWithInterval(5);
    EXPECT_EQ(every5->interval(), 5u);
    EXPECT_TRUE(every5->color()->isEqual(VXColor::redColor()));
    EXPECT_EQ(every3->interval(), 3u);
}
