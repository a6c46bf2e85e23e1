// The line weight popup and menus, the measure unit popup and the case type
// popup: their items in order, what is marked and selected for one weight,
// several and none, and what each choice stands for.
#include "controls/popups/VXAttributePopups.h"
#include "controls/popups/VXLineThicknessPopup.h"

#include "pf/Null.h"
#include "pf/Number.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

using pf::makeRect;

namespace {

// Each item as its title, "-" for a separator, "*" after an item that is on,
// "~" after a mixed one, "[x]" around the selected one, "!" before a
// disabled one.
QStringList weightMenuText(const pf::ui::Menu& menu, int selected = -1)
{
    QStringList text;
    int i = 0;
    for (const auto& item : menu.items()) {
        QString title = item->isSeparator ? QStringLiteral("-") : item->title;
        if (item->state == pf::ui::ItemState::On)
            title += "*";
        else if (item->state == pf::ui::ItemState::Mixed)
            title += "~";
        // Only real items get the "!", so a separator reads "-" whatever its enabled flag.
        if (!item->enabled && !item->isSeparator)
            title = "!" + title;
        // The count runs over separators too, so selected means the same as indexOfSelectedItem().
        // The brackets go around the marks, as in "[None*]", and the default of -1 matches no
        // item.
        text << (i++ == selected ? "[" + title + "]" : title);
    }
    return text;
}

// In menu order, since the test without None compares the whole list, not just its ends.
const QStringList lineWeightPresetTitles = {"Hairline", "0.1 pt", "0.2 pt", "0.3 pt", "0.4 pt", "0.5 pt",
                                  "1 pt",     "2 pt",   "3 pt",   "4 pt",   "5 pt"};

} // namespace

TEST(LineThicknessPopup, SelectionOfOneSeveralOrNoWeights)
{
    uitest::application();
    VXLineThicknessPopup popup(makeRect(0, 0, 120, 22));
    EXPECT_TRUE(popup.allowNoneValue());
    struct Case {
        std::vector<double> weights;
        QStringList start;   // the items before the presets
        QStringList end;     // the items after the presets' separator
        int selected;
    };
    // For 0.5 alone the items run None 0, separator 1, Hairline 2 and so on up to 0.5 pt at 7.
    // With 0.5 and 7 the "<multiple>" item comes first and is selected, and 7, which has no
    // preset, gets an item of its own before "Enter Value...". No weights and a weight of 0 both
    // mark None.
    const Case cases[] = {
        {{0.5}, {"None", "-"}, {"-", "Enter Value..."}, 7},
        {{0.5, 7}, {"!<multiple>", "None", "-"}, {"-", "7 pt~", "Enter Value..."}, 0},
        {{}, {"None*", "-"}, {"-", "Enter Value..."}, 0},
        {{0}, {"None*", "-"}, {"-", "Enter Value..."}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weights.size());
        popup.selectLineWeights(c.weights);
        const QStringList text = weightMenuText(popup.menu(), popup.indexOfSelectedItem());
        // When item 0 is selected the expected text needs brackets on its first entry, as in
        // "[None*]|-". Otherwise the selected item lies among the presets, outside the part
        // compared here.
        EXPECT_EQ(text.mid(0, c.start.size()).join("|"),
                  (c.selected == 0 ? QStringList{"[" + c.start[0] + "]"} + c.start.mid(1) : c.start).join("|"));
        EXPECT_EQ(text.mid(text.size() - c.end.size()), c.end);
    }
    // One weight of 0.5: its item is checked and selected.
    popup.selectLineWeights({0.5});
    EXPECT_EQ(popup.selectedItem()->title, "0.5 pt");
    EXPECT_EQ(popup.selectedItem()->state, pf::ui::ItemState::On);
    // The unchecked cast holds only because a preset is selected: the last item answers with a tag
    // object, as shown further down.
    EXPECT_EQ(static_cast<pf::Number*>(popup.lineWeight())->doubleValue(), 0.5);
    popup.selectLineWeights({0.5, 7});
    EXPECT_EQ(popup.itemAtIndex(8)->state, pf::ui::ItemState::Mixed);   // 0.5 pt

    popup.setAllowNoneValue(false);
    popup.selectLineWeights({});
    // Without None an empty selection marks nothing, so the menu is the plain presets followed by
    // the separator and the entry item.
    EXPECT_EQ(weightMenuText(popup.menu()), lineWeightPresetTitles + QStringList({"-", "Enter Value..."}));
    popup.selectItemAtIndex(popup.numberOfItems() - 1);
    // The entry item stands for one shared marker object, compared by identity, so a caller must
    // test for it before reading the result as a number.
    EXPECT_EQ(popup.lineWeight(), VXLineThicknessPopup::otherItemTag());
    EXPECT_EQ(VXLineThicknessPopup::otherItemTag()->description(), "VXLineThicknessPopup_other_item_tag");
}

TEST(LineThicknessPopup, TitlesAndTheWeightSubmenu)
{
    uitest::application();
    struct Case {
        pf::Ref<pf::Object> value;
        std::optional<QString> title;
    };
    // Hairline is matched with some tolerance, as 0.05005 still gets that title. Rounding to two
    // digits leaves 0.75 as it is but turns 12.4 into 12. The null object has no title at all,
    // which differs from an empty one.
    const Case cases[] = {
        {pf::Number::withDouble(0.05), "Hairline"},
        {pf::Number::withDouble(0.05005), "Hairline"},
        {pf::Number::withDouble(1), "1 pt"},
        {pf::Number::withDouble(0.75), "0.75 pt"},
        {pf::Number::withDouble(12.4), "12 pt"},   // two significant digits
        {pf::Ref<pf::Object>(pf::Null::null()), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VXLineThicknessPopup::menuItemTitleWithValue(c.value.get()), c.title) << c.value->description().toStdString();
    EXPECT_EQ(VXLineThicknessPopup::defaultValuesList().size(), 11u);

    int chosen = 0;
    // Both weights have presets, so they are marked mixed in place and need no extra item.
    const auto item = VXLineThicknessPopup::submenuItemForSelectedLineWeightsAllowNoneValue(
        {1, 2}, true, [&chosen](pf::ui::MenuItem&) { ++chosen; });
    EXPECT_EQ(item->title, "Weight");
    const QStringList text = weightMenuText(*item->submenu);
    EXPECT_FALSE(text.contains("!<multiple>")) << "the submenu has no several-weights item";
    EXPECT_TRUE(text.contains("1 pt~"));
    EXPECT_TRUE(text.contains("2 pt~"));
    for (const auto& entry : item->submenu->items())
        if (entry->action)
            entry->action(*entry);
    // The handler is attached to thirteen entries: None, allowed by the true above, the eleven
    // presets and the item for another value.
    EXPECT_EQ(chosen, 1 + 11 + 1);
}

TEST(MeasureUnitAndCaseTypePopups, ItemsStandForTheirValues)
{
    uitest::application();
    VXMeasureUnitPopup units(makeRect(0, 0, 120, 22));
    EXPECT_EQ(weightMenuText(units.menu()), QStringList({"Points", "Centimeters", "Inches"}));
    // Each step asks for a value other than the one before, so a setter that did nothing would
    // fail. The index equals the unit's value because the items stand in value order.
    for (int32_t value : {2, 0, 1}) {
        units.setMeasureUnit(VXMeasureUnit::measureUnitWithValue(value));
        EXPECT_EQ(units.indexOfSelectedItem(), value);
        EXPECT_EQ(units.measureUnit(), VXMeasureUnit::measureUnitWithValue(value));
    }

    VXCaseTypePopup cases(makeRect(0, 0, 120, 22));
    EXPECT_EQ(weightMenuText(cases.menu()), QStringList({"None", "All Caps", "Small Caps"}));
    cases.setCaseType(pf::Null::null());   // no any item yet
    // A null pointer means that nothing is selected. Once the "<any case>" item exists, choosing
    // it gives the null object instead, so callers have to tell the two apart.
    EXPECT_EQ(cases.caseType(), nullptr);
    cases.setAllowNilValue(true);
    EXPECT_EQ(weightMenuText(cases.menu()), QStringList({"<any case>", "-", "None", "All Caps", "Small Caps"}));
    cases.selectItemAtIndex(0);
    EXPECT_TRUE(pf::isNull(cases.caseType()));
    cases.setCaseType(VXCaseType::caseTypeWithValue(2));
    // With the two extra items in front, value 2 sits at index 4, so here the index no longer
    // equals the value.
    EXPECT_EQ(cases.selectedItem()->title, "Small Caps");
    EXPECT_EQ(cases.caseType(), VXCaseType::caseTypeWithValue(2));
}
