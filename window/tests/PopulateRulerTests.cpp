// Filling a ruler with evenly spaced tabs: the populate dialog's checks and
// its answers, what the ruler adds from them, and retyping a tab.

#include "window/controls/VXMarginRulerView.h"
#include "window/controls/VXPopulateRulerDialog.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/measures/VXMeasureUnit.h"

#include "platform-ui/testing/UiTestApplication.h"
#include "pf/String.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Stops = std::vector<std::pair<double, int32_t>>;   // position, type

// Reduces a group to position and type pairs in the group's own order, so comparing two results
// with == also checks the order of the tabs. Leader, alignment character and identification are
// dropped and so are not compared.
Stops stopsOf(const VXTabGroup& group)
{
    Stops stops;
    for (const pf::Ref<VXTab>& tab : group.tabs())
        stops.emplace_back(tab->position(), tab->type()->value());
    return stops;
}

// Builds a group by adding the stops to a mutable group made from the empty one. Each tab is given
// "." as its alignment character, leader type 0 and identification 0, so a test that needs an
// identification reads it back from the ruler.
pf::Ref<VXMutableTabGroup> groupOf(const Stops& stops)
{
    pf::Ref<VXMutableTabGroup> group = VXMutableTabGroup::initWithTabGroup(*VXTabGroup::emptyGroup());
    for (const auto& [position, type] : stops)
        group->addTab(*VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
            VXTabType::tabTypeWithValue(type), position, u'.', VXTabLeaderType::tabLeaderTypeWithValue(0), 0));
    return group;
}

TEST(PopulateRuler, TheDialogsTabsFollowItsArithmetic)
{
    struct Case {
        const char* what;
        Stops before;
        // In order: the tab type, whether tabs of that type are cleared first, the first position,
        // the distance between tabs and the combo offset, which is used only for type 0 here.
        VXPopulateRulerAnswers answers;
        // Tabs are added while their position is below 1.5 times the width. A width of 200 gives a
        // bound of 300, so steps of 72 end at 288, since 360 is past it. Tabs must also lie beyond
        // both start and indent: with 72 and 40, the tabs at 36 and 72 are dropped and 108 is the
        // first.
        double start, indent, width;
        // For a combo tab the bound applies to the margin half: with a width of 100 the bound is
        // 150, so 144 is added and its indent half lands on 150. With a start of 70, first
        // position 72 and offset -6, the indent half would be at 66, so both halves are left out,
        // and the next pair at 172 is past the bound.
        Stops expected;
    } const cases[] = {
        {"every 72 from 72 while before 1.5 frame widths", {}, {2, true, 72, 72, 0, 0}, 0, 0, 200,
         {{72, 2}, {144, 2}, {216, 2}, {288, 2}}},
        {"none at or before the start or the indent", {}, {2, true, 36, 36, 0, 0}, 72, 40, 100, {{108, 2}, {144, 2}}},
        {"a distance of 0 adds one tab and stops", {}, {5, true, 50, 0, 0, 0}, 0, 0, 500, {{50, 5}}},
        {"a first position past the bound adds none", {}, {2, true, 400, 10, 0, 0}, 0, 0, 200, {}},
        {"clearing takes only that type", {{20, 2}, {30, 5}}, {2, true, 100, 100, 0, 0}, 0, 0, 100,
         {{30, 5}, {100, 2}}},
        {"kept when not cleared", {{20, 2}}, {2, false, 100, 100, 0, 0}, 0, 0, 100, {{20, 2}, {100, 2}}},
        {"combo pairs with their offset", {}, {0, true, 72, 72, 6, 0}, 0, 0, 100, {{72, 0}, {78, 1}, {144, 0}, {150, 1}}},
        {"a combo pair whose indent half falls before the start is left out", {}, {0, true, 72, 100, -6, 0}, 70, 0,
         100, {}},
        {"a singular stop inside a new combo pair goes", {{75, 2}}, {0, true, 72, 72, 6, 0}, 0, 0, 60,
         {{72, 0}, {78, 1}}},
    };
    for (const Case& c : cases) {
        // populateTabs changes the group it is given, so each case builds its own. The check below
        // does not stop the loop, and the case's text tells which one failed.
        pf::Ref<VXMutableTabGroup> tabs = groupOf(c.before);
        VXMarginRulerView::populateTabs(*tabs, c.answers, c.start, c.indent, c.width);
        EXPECT_EQ(stopsOf(*tabs), c.expected) << c.what;
    }
}

TEST(PopulateRuler, TheComboOffsetIsLimitedByTheDistanceAndTheAlignmentCharacterToOne)
{
    // Type 0 has its offset held between minus and plus the distance: -50 with a distance of 36
    // becomes -36, while 20 stays 20. The other types tried, 2 and 6, have no offset and give 0
    // whatever was typed.
    struct Case {
        int32_t type;
        double indent, distance, expected;
    } const limits[] = {
        {0, -50, 36, -36}, {0, 50, 36, 36}, {0, 20, 36, 20}, {0, -36, 36, -36}, {2, 20, 36, 0}, {6, 5, 36, 0},
    };
    for (const Case& c : limits)
        EXPECT_EQ(VXPopulateRulerDialog::limitIndentTabIndentValue(c.type, c.indent, c.distance), c.expected)
            << c.type << " " << c.indent << " " << c.distance;

    bool refused = false;
    // A single character is taken as typed. A longer text is refused but still yields its first
    // character, and an empty one is refused and yields the second argument, the character in use
    // until then.
    EXPECT_EQ(VXPopulateRulerDialog::acceptedAlignmentCharacter(",", ".", &refused), ",");
    EXPECT_FALSE(refused);
    EXPECT_EQ(VXPopulateRulerDialog::acceptedAlignmentCharacter(":;", ".", &refused), ":");
    EXPECT_TRUE(refused);
    EXPECT_EQ(VXPopulateRulerDialog::acceptedAlignmentCharacter("", ",", &refused), ",");
    EXPECT_TRUE(refused);
}

// Each test gets a fresh fixture with its own temporary defaults file, so answers carry over
// between runs of the dialog within one test but not from one test to the next.
class PopulateRulerDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        QLocale::setDefault(QLocale::c());
        // Makes the unit of a bare number fixed: "36" typed without a unit has to come back as 36
        // in the answers.
        VXMeasureUnit::measureUnitWithValue(0)->makeDefault();
        defaults_ = pf::UserDefaults::withPath(dir_.filePath("defaults.ini"));
    }
    // Runs the dialog; once it is up, `steps` changes its controls, then OK
    // or Cancel.
    bool run(int32_t type, const std::function<void(VXPopulateRulerDialog&)>& steps, bool confirm,
             VXPopulateRulerAnswers* answers, int* beeps = nullptr)
    {
        // A new dialog for each run, over the same defaults, so its fields can show an earlier
        // run's answers only if those were stored outside the dialog.
        VXPopulateRulerDialog dialog(defaults_.get());
        dialog.beep = [beeps] {
            if (beeps)
                ++*beeps;
        };
        // The steps run from this callback while runDialogWithTabType is still on the stack, so
        // its return value below already reflects the OK or Cancel given here.
        dialog.didShow = [&](VXPopulateRulerDialog& d) {
            steps(d);
            confirm ? d.ok() : d.cancel();
        };
        return dialog.runDialogWithTabType(type, false, answers);
    }
    // Declared before defaults_, because members are destroyed in reverse order: the fixture gives
    // up its reference to the defaults while the directory still exists.
    QTemporaryDir dir_;
    pf::Ref<pf::UserDefaults> defaults_;
};

TEST_F(PopulateRulerDialog, ConfirmedAnswersAreKeptForNextTimeAndCancelKeepsNothing)
{
    VXPopulateRulerAnswers answers;
    // The defaults at first: 72, 72, clearing on; a combo offset of 6.
    ASSERT_TRUE(run(0, [](VXPopulateRulerDialog& d) {
        EXPECT_EQ(d.selectedTabType(), 0);
        // The offset is limited by the distance typed here, not by the earlier 72: -50 would fit
        // within 72 but comes back as -36.
        d.distanceBetweenTabsField()->setStringValue("36");
        d.indentTabIndentField()->setStringValue("-50");
        d.lengthFieldEdited(d.indentTabIndentField());
    }, true, &answers));
    EXPECT_EQ(answers.tabType, 0);
    EXPECT_EQ(answers.firstTabPosition, 72);
    EXPECT_EQ(answers.distanceBetweenTabs, 36);
    EXPECT_EQ(answers.indentTabIndent, -36);
    EXPECT_TRUE(answers.shouldRemoveTabs);

    // Cancelled changes are not kept.
    EXPECT_FALSE(run(2, [](VXPopulateRulerDialog& d) {
        d.firstTabPositionField()->setStringValue("10");
        d.clearTabsCheckbox()->setOn(false);
    }, false, &answers));
    ASSERT_TRUE(run(2, [](VXPopulateRulerDialog& d) {
        // The field shows the number followed by a space and its unit, so only the part before the
        // first space is converted.
        EXPECT_EQ(d.firstTabPositionField()->stringValue().section(' ', 0, 0).toDouble(), 72);
        EXPECT_TRUE(d.clearTabsCheckbox()->isOn());
        // Only a combo tab has an offset.
        EXPECT_EQ(d.indentTabIndentField()->stringValue().section(' ', 0, 0).toDouble(), 0);
    }, true, &answers));
    // The 36 comes from the confirmed first run, which shows that the cancel between them dropped
    // its own changes without undoing the stored ones. The offset is 0 even though that run ended
    // with -36, because type 2 has none.
    EXPECT_EQ(answers.distanceBetweenTabs, 36);
    EXPECT_EQ(answers.indentTabIndent, 0);
}

TEST_F(PopulateRulerDialog, ARefusedLengthSaysWhyShowsTheOldValueAndOKWaits)
{
    struct Case {
        const char* typed;
        // A pointer to the accessor, so that one loop can type into either length field.
        pf::ui::TextField* (VXPopulateRulerDialog::*field)() const;
        const char* reason;
    };
    const Case cases[] = {
        {"abc", &VXPopulateRulerDialog::firstTabPositionField, "not a measure"},
        {"12 furlongs", &VXPopulateRulerDialog::distanceBetweenTabsField, "furlongs"},
        {"-10", &VXPopulateRulerDialog::distanceBetweenTabsField, "cannot be negative"},
        {"20000", &VXPopulateRulerDialog::firstTabPositionField, "at most"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        int beeps = 0;
        VXPopulateRulerAnswers answers;
        // The refused OK inside the steps leaves the dialog up, and the cancel that follows ends
        // it, so the run returns false.
        EXPECT_FALSE(run(2, [&](VXPopulateRulerDialog& d) {
            pf::ui::TextField* field = (d.*c.field)();
            const QString before = field->stringValue();
            field->setStringValue(c.typed);
            // OK reads the field being typed in, refuses it and stays.
            d.ok();
            EXPECT_EQ(field->stringValue(), before);
            EXPECT_TRUE(field->refusal().contains(c.reason, Qt::CaseInsensitive)) << field->refusal().toStdString();
            EXPECT_TRUE(field->isRefusalShown());
        }, false, &answers, &beeps));
    }
    // Nothing refused reached the defaults.
    VXPopulateRulerAnswers answers;
    // Confirming without touching a field returns what the dialog started with, so the first
    // values of 72 must still be there after the four refusals.
    ASSERT_TRUE(run(2, [](VXPopulateRulerDialog&) {}, true, &answers));
    EXPECT_EQ(answers.firstTabPosition, 72);
    EXPECT_EQ(answers.distanceBetweenTabs, 72);
}

TEST_F(PopulateRulerDialog, TwoAlignmentCharactersKeepTheFirstAndBeep)
{
    // The default alignment character is static and outlives the fixture, unlike the defaults
    // file, so it is saved here and put back at the end for the tests that follow.
    const char16_t before = VXTab::defaultAlignmentCharacter();
    int beeps = 0;
    VXPopulateRulerAnswers answers;
    EXPECT_FALSE(run(6, [](VXPopulateRulerDialog& d) {
        d.alignmentCharacterField()->setStringValue(",;");
        d.alignmentCharacterEdited();
        EXPECT_EQ(d.alignmentCharacterField()->stringValue(), ",");
        EXPECT_TRUE(d.alignmentCharacterField()->refusal().contains("One character"));
    }, false, &answers, &beeps));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(VXTab::defaultAlignmentCharacter(), before) << "a cancel changed the decimal character";
    ASSERT_TRUE(run(6, [](VXPopulateRulerDialog& d) {
        d.alignmentCharacterField()->setStringValue(",");
        d.alignmentCharacterEdited();
    }, true, &answers, &beeps));
    // The same counter was passed to both runs, so a total still at 1 means that the single
    // character was accepted without a beep.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(VXTab::defaultAlignmentCharacter(), u',');
    VXTab::setDefaultAlignmentCharacter(before);
}

// A ruler of its own over a group: retyping without an editor changes the
// ruler's working tabs.
TEST(RulerTabTypes, RetypingTurnsASingleStopIntoAPairAndAPairIntoOneStop)
{
    uitest::application();
    VXMarginRulerView ruler(pf::makeRect(0, 0, 500, 32));
    ruler.setLeftRight(0, 500);
    ruler.setTabs(groupOf({{100, 2}}).get());
    const uint64_t regular = ruler.tabs().tabs().front()->identification();
    EXPECT_EQ(ruler.setTabType(2, regular), 0u) << "the same type changes nothing";
    // The stop at 100 becomes a pair set evenly about it, the margin half at 98 and the indent
    // half at 102. The value returned is a new identification, used below to name the pair, while
    // 0 stands for no change.
    const uint64_t margin = ruler.setTabType(0, regular);
    ASSERT_NE(margin, 0u);
    EXPECT_EQ(stopsOf(ruler.tabs()), (Stops{{98, 0}, {102, 1}}));
    EXPECT_EQ(ruler.setTabType(1, margin), 0u) << "combo to combo changes nothing";
    // The halves are in order of position, so the last tab is the indent half at 102. Retyping
    // through it leaves the single stop at 102, the position of the half that was named, and the
    // half at 98 goes with it.
    const uint64_t indentHalf = ruler.tabs().tabs().back()->identification();
    EXPECT_NE(ruler.setTabType(5, indentHalf), 0u);
    EXPECT_EQ(stopsOf(ruler.tabs()), (Stops{{102, 5}}));
}

} // namespace
