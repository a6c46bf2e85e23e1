// The table attributes popover over a table editor that records what it is
// asked: which writes make the popover read the table again, how the style
// row follows the table's style and its overrides, and what save, new,
// delete and choosing a style do.

#include "palettes/popovers/VXTableAttributesPopover.h"

#include "table-editing/editor/VXTableStyleUIClient.h"
#include "table-editing/editor/VXTableUIClient.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/values/VXCellBorder.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/combos/VXStyleNameCombo.h"
#include "palettes/tables/VXTableEdgeSelector.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tapotest {

// A table with its style set; every read of the edges counts as one
// reading of the whole popover, which starts with them.
class TableEditor : public VXTableUIClient, public VXTableStyleUIClient {
public:
    // The styles are made with no style set of their own and then added to this one. Tests name
    // them by index: styles[0] is "Plain", which is also the table's style at the start, and
    // styles[1] is "Ledger".
    TableEditor()
    {
        set = VXStyleSet::initWithName(QStringLiteral("Tables"));
        for (const char* name : {"Plain", "Ledger"}) {
            pf::Ref<VXTableStyle> style = VXTableStyle::initWithNameStyleSet(QString::fromLatin1(name), nullptr);
            set->tableStylesArray()->addStyle(style.get());
            styles.push_back(style);
        }
        environment = VXDocumentStyleEnvironment::initWithStyleSet(set.get());
        selected = styles[0];
    }

    pf::Ref<VXStyleSet> set;
    pf::Ref<VXDocumentStyleEnvironment> environment;
    std::vector<pf::Ref<VXTableStyle>> styles;
    pf::Ref<VXTableStyle> selected;
    // Stands for a table that departs from its style. hasTableStyleChanges() and
    // selectedTableStyles() both answer from it, and applying, saving and making a new style clear
    // it.
    bool overridden = false;
    bool vertical = true, horizontal = true;
    // Tests compare this with its value just before a step, so readings made during set-up do not
    // matter.
    int readings = 0;
    // One entry for each write, in order. Comparing it with a one-element vector checks at once
    // that the right setter ran and that no other one did.
    std::vector<std::string> writes;
    pf::Ref<VXTableStyle> suggested;

    VXGridSize tableGridSize() override { return VXGridSizeMake(3, 3); }
    void setTableGridSize(VXGridSize) override { writes.push_back("grid size"); }
    VXGridSize tableSelectionGridSize() override { return VXGridSizeMake(1, 1); }
    double tableSelectionPointWidth() override { return 100; }
    void setTableSelectionPointWidth(double, bool) override { writes.push_back("width"); }
    double relativeTablePosition() override { return 0; }
    void setRelativeTablePosition(double) override { writes.push_back("position"); }
    pf::Ref<pf::Dictionary> tableConfigurationAttributes() override { return pf::Dictionary::create(); }
    void addTableConfigurationAttributes(const pf::Dictionary*) override { writes.push_back("configuration"); }
    pf::Ref<pf::Dictionary> tableStylingAttributes() override { return pf::Dictionary::create(); }
    void addTableStylingAttributes(const pf::Dictionary*) override { writes.push_back("styling"); }
    bool canPerformTableCommand(int32_t) override { return false; }
    void performTableCommand(int32_t) override {}
    void hasEdgesVerticalHorizontal(bool* v, bool* h) override
    {
        ++readings;
        *v = vertical;
        *h = horizontal;
    }
    std::vector<pf::Ref<VXCellBorder>> cellBordersInBorderSet(uint64_t) override { return {}; }
    void applyCellBordersOnBordersInSet(const std::function<pf::Ref<VXCellBorder>(const VXCellBorder*)>&, uint64_t) override
    {
        writes.push_back("borders");
    }
    pf::Ref<pf::Dictionary> multicellAttributes() override { return pf::Dictionary::create(); }
    void addMulticellAttributes(const pf::Dictionary*) override { writes.push_back("cells"); }
    VXStyleEnvironment* styleEnvironment() override { return environment.get(); }
    pf::Ref<pf::Dictionary> cellCharacterAttributes() override { return pf::Dictionary::create(); }
    void setCellCharacterAttributes(const pf::Dictionary*) override { writes.push_back("character"); }
    pf::Ref<pf::Dictionary> cellParagraphAttributes() override { return pf::Dictionary::create(); }
    void setCellParagraphAttributes(const pf::Dictionary*) override { writes.push_back("paragraph"); }

    // The table has one style. The out parameter may be null; otherwise it receives an array in
    // either case, holding that same style while there are overrides and empty when there are
    // none.
    pf::Ref<pf::Array> selectedTableStyles(pf::Ref<pf::Array>* changed) override
    {
        pf::Ref<pf::MutableArray> all = pf::MutableArray::create();
        all->addObject(selected);
        if (changed) {
            pf::Ref<pf::MutableArray> with = pf::MutableArray::create();
            if (overridden)
                with->addObject(selected);
            *changed = with;
        }
        return all;
    }
    pf::Ref<pf::Array> privateTableStyles() override { return pf::Array::create(); }
    bool hasTableStyleChanges() override { return overridden; }
    // The style's name goes into the record, so a test can tell which style arrived and not just
    // that one did.
    void applyTableStyle(VXTableStyle* style) override
    {
        writes.push_back("apply " + style->styleName().toStdString());
        selected = pf::Ref<VXTableStyle>(style);
        overridden = false;
    }
    bool saveTableStyleChanges() override
    {
        writes.push_back("save");
        overridden = false;
        return true;
    }
    // Behaves like a real editor: "Plain 2" joins the set and becomes the table's style, so the
    // popover's next reading finds it in both places. The text recorded depends on openEditor,
    // which lets a test see which value the popover passed.
    pf::Ref<VXTableStyle> createNewTableStyleWithSuggestedStyleOpenEditor(VXTableStyle* from, bool openEditor) override
    {
        writes.push_back(openEditor ? "new with editor" : "new");
        suggested = pf::Ref<VXTableStyle>(from);
        pf::Ref<VXTableStyle> made = VXTableStyle::initWithNameStyleSet(QStringLiteral("Plain 2"), nullptr);
        set->tableStylesArray()->addStyle(made.get());
        selected = made;
        overridden = false;
        return made;
    }
    void showLockedStyleSetAlert() override {}
};

class TableAttributesPopover : public ::testing::Test {
protected:
    // The shared services are in place before the popover gets its editor, and its content is
    // asked for last. One object serves both client interfaces, so it is passed twice.
    void SetUp() override
    {
        VXInterfaceServices::setShared(&services_);
        popover_.setTableEditor(&editor_, &editor_);
        popover_.contentForTesting();
    }
    // The services belong to the fixture. Were the shared pointer left set, it would point at a
    // destroyed object once this test is over.
    void TearDown() override { VXInterfaceServices::setShared(nullptr); }

    VXHeadlessInterfaceServices services_;
    // Members are destroyed in reverse order, so the popover goes before the editor and the
    // services it was given.
    TableEditor editor_;
    VXTableAttributesPopover popover_;
};

// Each row holds a name, a call and whether the popover must read the table again afterwards. The
// name is also the text the editor records, so it serves as the expected write and as the label of
// a failure.
TEST_F(TableAttributesPopover, WritesThatChangeWhatIsShownReadTheTableAgain)
{
    using Write = std::function<void(VXTableAttributesPopover&)>;
    VXTableAttributesUIController* c = &popover_.tableAttributesUIController();
    // An empty dictionary is enough, because this editor records that a write came and ignores
    // what is in it.
    pf::Ref<pf::Dictionary> none = pf::Dictionary::create();
    const std::vector<std::tuple<const char*, Write, bool>> writes = {
        {"grid size", [c](VXTableAttributesPopover& p) { p.setTableGridSizeForUIController(VXGridSizeMake(4, 4), c); }, true},
        {"width", [c](VXTableAttributesPopover& p) {
             p.setTableSelectionPointWidthForUIController(VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(90).get(), c); }, false},
        {"position", [c](VXTableAttributesPopover& p) { p.setRelativeTablePositionForUIController(50, c); }, false},
        {"configuration", [c, none](VXTableAttributesPopover& p) { p.addTableConfigurationAttributesForUIController(none.get(), c); }, true},
        {"styling", [c, none](VXTableAttributesPopover& p) { p.addTableStylingAttributesForUIController(none.get(), c); }, true},
        {"cells", [c, none](VXTableAttributesPopover& p) { p.addMulticellellAttributesForUIController(none.get(), c); }, true},
        {"borders", [c](VXTableAttributesPopover& p) {
             // The editor never calls this function, so the null border it returns reaches
             // nothing.
             p.applyTableBordersForUIController([](const VXCellBorder*) { return pf::Ref<VXCellBorder>(); }, c); }, true},
        {"character", [c, none](VXTableAttributesPopover& p) { p.setTableCellCharacterAttributesForUIController(none.get(), c); }, true},
        {"paragraph", [c, none](VXTableAttributesPopover& p) { p.setTableCellParagraphAttributesForUIController(none.get(), c); }, true},
    };
    for (const auto& [name, write, readsAgain] : writes) {
        SCOPED_TRACE(name);
        editor_.writes.clear();
        // Taken anew for each row, since the rows share one popover and the count keeps growing.
        const int before = editor_.readings;
        write(popover_);
        EXPECT_EQ(editor_.writes, std::vector<std::string>{name}) << "one write, to the table editor";
        // The match is exact: a write that makes the popover read twice fails just like one that
        // does not make it read at all.
        EXPECT_EQ(editor_.readings, before + (readsAgain ? 1 : 0));
    }
    EXPECT_TRUE(popover_.uiEnabledForUIControllr(c));
}

// The popover learns of a changed editor only through adjust(), so each change of the flag is
// followed by one. The two sets are compared with each other and not with fixed numbers.
TEST_F(TableAttributesPopover, TheEdgeSelectorOffersTheSelectionsInnerLinesOnly)
{
    editor_.vertical = false;
    popover_.adjust();
    VXTableEdgeSelector* selector = popover_.edgeSelector();
    // Only outer lines and horizontal inner ones can be chosen now.
    const uint64_t all = selector->selectedBordersSet();
    editor_.vertical = true;
    popover_.adjust();
    EXPECT_NE(selector->selectedBordersSet(), all) << "the vertical inner lines come back";
}

TEST_F(TableAttributesPopover, TheStyleRowFollowsTheTablesStyleAndItsOverrides)
{
    VXStyleNameCombo* combo = popover_.styleCombo();
    EXPECT_EQ(combo->styleList().size(), 2u);
    EXPECT_EQ(combo->selectedStyle(), editor_.styles[0].get());
    EXPECT_FALSE(combo->hasOverrides());
    EXPECT_FALSE(popover_.saveButton()->isEnabled()) << "nothing to save";
    EXPECT_TRUE(popover_.deleteButton()->isEnabled());
    EXPECT_TRUE(popover_.newButton()->isEnabled());

    // Set behind the popover's back, so the row shows the override only after the adjust() that
    // follows.
    editor_.overridden = true;
    popover_.adjust();
    EXPECT_TRUE(combo->hasOverrides());
    ASSERT_TRUE(popover_.saveButton()->isEnabled());
    // The editor clears its overrides while saving. The checks below run without another adjust(),
    // so they also show that the popover reads the table again by itself after a save.
    popover_.saveButton()->handleClick();
    EXPECT_EQ(editor_.writes, std::vector<std::string>{"save"});
    EXPECT_FALSE(combo->hasOverrides());
    EXPECT_FALSE(popover_.saveButton()->isEnabled());
    // Without changes Save does nothing.
    popover_.saveStyleButton();
    // The action was called directly, past the disabled button, so the action itself has to notice
    // that there is nothing to save. The count stays at the one earlier "save".
    EXPECT_EQ(editor_.writes.size(), 1u);

    // A style chosen in the combo goes to the table.
    combo->setSelectedStyle(editor_.styles[1]);
    // The combo's action is called by hand after the style is set in code; this call is what
    // carries the choice to the editor.
    popover_.styleNameCombo();
    EXPECT_EQ(editor_.writes.back(), "apply Ledger");
    EXPECT_EQ(combo->selectedStyle(), editor_.styles[1].get());
}

// Counts the set through the whole run: 2 styles at the start, 3 after New, 2 after the first
// delete and 1 after the second.
TEST_F(TableAttributesPopover, NewAndDeleteChangeTheSetsStyles)
{
    popover_.newButton()->handleClick();
    EXPECT_EQ(editor_.writes, std::vector<std::string>{"new"}) << "no style editor";
    // The new style is based on the one the table had when New was clicked, here "Plain".
    EXPECT_EQ(editor_.suggested, editor_.styles[0]);
    EXPECT_EQ(popover_.styleCombo()->styleList().size(), 3u);
    EXPECT_TRUE(popover_.styleCombo()->editingName()) << "the new style's name is typed at once";
    popover_.styleCombo()->exitEditingMode(false);

    // Delete takes the table's style out of the set.
    popover_.deleteButton()->handleClick();
    // "Plain 2" was the table's style after New, so it is the one expected to go, leaving "Plain"
    // and "Ledger".
    EXPECT_EQ(editor_.set->tableStylesArray()->count(), 2u);
    EXPECT_EQ(popover_.styleCombo()->styleList().size(), 2u);

    // The last style of a set stays: its delete button is off.
    editor_.selected = editor_.styles[1];
    // "Ledger" is the table's style for this call. "Plain" is made the table's style right after,
    // as the one that should be left in the set.
    popover_.deleteStyleButton();
    editor_.selected = editor_.styles[0];
    popover_.adjust();
    EXPECT_EQ(editor_.set->tableStylesArray()->count(), 1u);
    EXPECT_FALSE(popover_.deleteButton()->isEnabled());
}

} // namespace tapotest
