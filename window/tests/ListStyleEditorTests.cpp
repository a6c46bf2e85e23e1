// The list style editor on the offscreen platform: nine levels laid out as
// list paragraphs, level one at the top, chosen by click and arrows; a
// level's positions, numbering and format change only that level of the
// editor's copy until Save; copying to all levels gives the others the
// selected level's positions and symbol attributes but keeps their own
// numbering; a locked set shows the alert before each change and keeps its
// style; the display direction is kept by Save alone; the list palette and
// the style manager reach the editor.

#include "window/styles/VXListAttributesEditorView.h"
#include "window/styles/VXListStyleEditor.h"
#include "window/styles/VXNewListStyleManager.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXDirectionButton.h"
#include "controls/popups/VXAttributePopups.h"
#include "controls/views/VXLabelView.h"
#include "palettes/character/VXCharacterAttributesButton.h"
#include "palettes/lists/VXListPalette.h"
#include "controls/buttons/VXSquareButton.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"

#include "platform-ui/testing/UiTestApplication.h"

#include "pf/AttributedString.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/TextField.h"

#include <gtest/gtest.h>

#include <functional>

namespace liststyleeditortest {

// Level n (each level's positions count from the one above): margin and
// indent 18 + n, symbol n; arabic with "1." on
// odd levels, small letters with "1)" on even ones; the symbols in a
// character style of their own.
pf::Ref<VXListStyle> outlineStyle()
{
    // The set built by setWith holds a character style named "Text" but not this one, so the
    // symbols' style is known only through the levels that use it.
    auto symbols = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Numbers"));
    // One dictionary goes to all nine levels, so their symbol attributes start out equal. The
    // copy-to-all test can then tell its own new dictionary from this one by isEqual.
    auto attributes = pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(symbols)}});
    auto levels = pf::MutableArray::create();
    // Counted from one, as listLevelAttributesForLevel counts. Level three gets margin 21, indent
    // 21, symbol 3, numbering 0 and format 1; level two gets 20, 20, 2, numbering 5 and format 2.
    // Margins differ from level to level, so a value read from the wrong level shows up in a test.
    for (int n = 1; n <= 9; ++n)
        levels->addObject(VXListLevelAttributes::initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
            18.0 + n, 18.0 + n, double(n), n % 2 ? 0 : 5, n % 2 ? 1 : 2, attributes.get()));
    return VXListStyle::initWithNameeStyleIDLevelAttributes(QStringLiteral("Outline"), VXListStyle::generateUniqueStyleID(),
                                                          levels.get());
}

// Wraps the style in a set of its own with a fresh ID. The locking state is the only thing in
// which the sets of these tests differ by design.
pf::Ref<VXStyleSet> setWith(const pf::Ref<VXListStyle>& style, bool locked)
{
    VXStyleLists lists;
    // The lists are indexed by the number of the style kind. Kinds other than List and Character
    // keep whatever a new VXStyleLists holds.
    lists[size_t(VXStyleKind::List)] = pf::Array::withObjects({pf::Ref<pf::Object>(style)});
    lists[size_t(VXStyleKind::Character)] =
        pf::Array::withObjects({pf::Ref<pf::Object>(VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Text")))});
    return VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
        QStringLiteral("Lists"), VXStyleSet::generateUniqueStyleSetID(),
        VXStyleSetLockingState::lockingStateWithValue(locked ? 1 : 0), lists);
}

// The symbol a level shows for its item number index, counted from one. The call takes a
// zero-based index and a start number, so item 3 is asked for as 2 with start 1, and small letters
// with format 2 give "c)". The last character of the returned string is not part of the expected
// label and is cut off.
QString label(const VXListLevelAttributes* level, int64_t index)
{
    const QString text = level->symbolStringForIndexIsRTLStartIndex(index - 1, false, 1)->string();
    return text.left(text.size() - 1);
}

// Runs the editor in a real editing session with scripted steps. The measure unit and the display
// direction live in the shared user defaults, so the fixture sets both to known values before each
// test and tidies up after it.
class ListStyleEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        // Read before makeDefault changes the default unit, so that TearDown puts back the value
        // found on entry.
        storedUnit_ = pf::UserDefaults::standard()->objectForKey(VXDefaultUnitsKey);
        // Unit 0 makes the position fields read in points, which the expected texts such as "21
        // pt" rely on.
        VXMeasureUnit::measureUnitWithValue(0)->makeDefault();
        // Without a stored direction the editor opens left to right, the state the direction test
        // starts from.
        pf::UserDefaults::standard()->removeObjectForKey(VXListStylePreviewDirectionKey);
    }
    void TearDown() override
    {
        // The direction test saves a right-to-left display. Left in the defaults, it would carry
        // over to whatever opens an editor next.
        pf::UserDefaults::standard()->removeObjectForKey(VXListStylePreviewDirectionKey);
        if (storedUnit_)
            pf::UserDefaults::standard()->setObjectForKey(storedUnit_, VXDefaultUnitsKey);
    }

    // The steps run from didShow, once the session has begun, so the callback must be set before
    // runEditingSession. The steps must finish with cancelButton or a working saveButton to end
    // the session. The result is true after a save and false after a cancel.
    bool run(VXListStyleEditor& editor, std::function<void(VXListStyleEditor&)> steps)
    {
        editor.didShow = std::move(steps);
        return editor.runEditingSession(false);
    }

    // Setting the text alone does not touch the style copy; the action does, as when a user
    // finishes typing. The action reads the field, so the text has to be there first.
    static void type(VXListStyleEditor& e, VXListStyleEditor::PositionField field, const QString& text)
    {
        e.positionField(field)->setStringValue(text);
        e.positionAction(field);
    }

    // As with type, the popup is set first and its action called second, because the action takes
    // the new value from the popup. It applies to the selected level.
    static void chooseFormat(VXListStyleEditor& e, int32_t format)
    {
        e.symbolFormatPopup()->setListSymbolFormatType(VXListSymbolFormatType::listSymbolFormatTypeWithValue(format));
        e.symbolFormatAction();
    }

    static void chooseNumbering(VXListStyleEditor& e, int32_t type)
    {
        e.symbolTypePopup()->setNumbericNotationType(VXNumericNotationType::numericNotationTypeWithValue(type));
        e.symbolTypeAction();
    }

    // May be null when no unit was stored, and then TearDown writes nothing back.
    pf::Ref<pf::Object> storedUnit_;
};

TEST_F(ListStyleEditorTest, TheNineLevelsHangFromTheTopAndAreChosenByClickAndArrows)
{
    pf::Ref<VXListStyle> style = outlineStyle();
    pf::Ref<VXStyleSet> set = setWith(style, false);
    auto editor = pf::make<VXListStyleEditor>(style.get(), set.get(), nullptr);
    run(*editor, [](VXListStyleEditor& e) {
        VXListAttributesEditorView* view = e.levelsView();
        ASSERT_EQ(view->strikeCount(), 9u);
        EXPECT_EQ(VXListAttributesEditorView::levelNames()[8], "Level nine");
        // Level one on top, each band below the one before, all touching the top edge.
        const double top = view->bounds().size.height;
        // The y axis points up, so a band's top is its origin plus its height. The first band ends
        // 2 points below the view's top edge, which leaves a strip that belongs to no level.
        EXPECT_NEAR(view->levelBand(0).origin.y + view->levelBand(0).size.height, top - 2, 0.01);
        for (uint64_t level = 1; level < 9; ++level)
            EXPECT_NEAR(view->levelBand(level).origin.y + view->levelBand(level).size.height, view->levelBand(level - 1).origin.y, 0.01);
        EXPECT_EQ(e.levelLabel()->text(), "Selected: Level one");

        // Up on level one, Down on level nine, and a click above the levels change nothing.
        view->keyDown(pf::ui::KeyEvent{pf::ui::EventType::KeyDown, pf::ui::Key::Up});
        EXPECT_EQ(view->selectedLevel(), 0u);
        // Only the height of a click matters to these checks, so x stays at 40.
        auto click = [view](double y) {
            pf::ui::MouseEvent press;
            press.location = pf::makePoint(40, y);
            view->mouseDown(press);
        };
        const pf::Rect third = view->levelBand(2);
        click(third.origin.y + third.size.height / 2);
        EXPECT_EQ(view->selectedLevel(), 2u);
        EXPECT_EQ(e.levelLabel()->text(), "Selected: Level three");
        // Level three's margin, 18 + 3.
        EXPECT_EQ(e.positionField(VXListStyleEditor::PositionField::Margin)->stringValue(), "21 pt");
        // One point below the top edge lies inside the 2-point strip above the first band, so the
        // selection stays on level three.
        click(top - 1);
        EXPECT_EQ(view->selectedLevel(), 2u);
        // Six presses lead from index 2 to index 8; the other four push against the end.
        for (int i = 0; i < 10; ++i)
            view->keyDown(pf::ui::KeyEvent{pf::ui::EventType::KeyDown, pf::ui::Key::Down});
        EXPECT_EQ(view->selectedLevel(), 8u);
        // The view counts levels from zero, so 9 is one past the last level.
        view->setSelectedLevel(9);
        EXPECT_EQ(view->selectedLevel(), 8u);
        // The palette's level buttons step the view too.
        e.decrementListLevel();
        EXPECT_EQ(view->selectedLevel(), 7u);
        e.cancelButton();
    });
}

TEST_F(ListStyleEditorTest, ALevelsChangesStayInTheCopyUntilSaveAndCopyToAllKeepsEachLevelsNumbering)
{
    pf::Ref<VXListStyle> style = outlineStyle();
    pf::Ref<VXStyleSet> set = setWith(style, false);
    // Taken before an editor opens. It is a separate copy, so later changes to the style cannot
    // reach it.
    const pf::Ref<VXStyle> before = style->copyStyle(false);

    // Cancel after changes: the style keeps every level.
    auto editor = pf::make<VXListStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_FALSE(run(*editor, [](VXListStyleEditor& e) {
        EXPECT_EQ(e.window()->title(), "List Style: Outline");
        EXPECT_FALSE(e.saveEnabled());
        // Index 1 in the view is level two, which the style copy returns for
        // listLevelAttributesForLevel(2). The two ways of counting meet throughout these tests.
        e.levelsView()->setSelectedLevel(1);
        chooseFormat(e, 4);
        type(e, VXListStyleEditor::PositionField::Indent, QStringLiteral("50"));
        EXPECT_TRUE(e.saveEnabled());
        // Level two numbers with small letters, so item 2 is "b", and format 4 puts it between
        // round brackets.
        EXPECT_EQ(label(e.workingCopy()->listLevelAttributesForLevel(2), 2), "(b)");
        e.cancelButton();
    }));
    // IDs are left out of the comparison, so it depends on the content of the levels and not on
    // which ID the copy was given.
    EXPECT_TRUE(style->isDeeplyEqualIgnoreStyleIDs(before.get(), false));

    editor = pf::make<VXListStyleEditor>(style.get(), set.get(), nullptr);
    EXPECT_TRUE(run(*editor, [](VXListStyleEditor& e) {
        // Level three's margin alone; unreadable text and an untouched field change nothing.
        e.levelsView()->setSelectedLevel(2);
        type(e, VXListStyleEditor::PositionField::Margin, QStringLiteral("1 cm"));
        // A unit in the text wins over the default one: 1 cm is 72 / 2.54 = 28.3465 points.
        EXPECT_NEAR(e.workingCopy()->listLevelAttributesForLevel(3)->marginPosition(), 28.3465, 0.001);
        // The neighbours keep 18 + 2 = 20 and 18 + 4 = 22, which shows that the change went to
        // level three alone.
        EXPECT_EQ(e.workingCopy()->listLevelAttributesForLevel(2)->marginPosition(), 20);
        EXPECT_EQ(e.workingCopy()->listLevelAttributesForLevel(4)->marginPosition(), 22);
        type(e, VXListStyleEditor::PositionField::Symbol, QStringLiteral("far"));
        EXPECT_EQ(e.workingCopy()->listLevelAttributesForLevel(3)->symbolPosition(), 3);
        // The refused text is also replaced in the field by the position still in force.
        EXPECT_EQ(e.positionField(VXListStyleEditor::PositionField::Symbol)->stringValue(), "3 pt");
        // Roman numbers in brackets on level three.
        chooseNumbering(e, 2);
        chooseFormat(e, 5);
        // Numbering 2 writes item 4 as "iv" and format 5 adds the square brackets.
        EXPECT_EQ(label(e.workingCopy()->listLevelAttributesForLevel(3), 4), "[iv]");

        // Copy to all: positions and symbol attributes, each level's numbering kept.
        auto bold = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Bold numbers"));
        auto symbols = pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(bold)}});
        e.symbolCharacterAttributesButton()->setAttributes(symbols.get());
        e.symbolCharacterAttributesAction();
        e.replicateButton()->handleClick();
        for (int n = 1; n <= 9; ++n) {
            VXListLevelAttributes* level = e.workingCopy()->listLevelAttributesForLevel(n);
            EXPECT_NEAR(level->marginPosition(), 28.3465, 0.001) << n;
            // Level three's own indent, 18 + 3, was not edited, yet it is copied with the rest:
            // level nine goes from 27 to 21.
            EXPECT_EQ(level->indentPosition(), 21) << n;
            EXPECT_EQ(level->symbolPosition(), 3) << n;
            EXPECT_TRUE(level->symbolCharacterAttributes()->isEqual(symbols.get())) << n;
            // Level three is the source and was given numbering 2 and format 5 above. The others
            // must still have the pair outlineStyle gave them, such as 5 and 2 on level two.
            if (n != 3) {
                EXPECT_EQ(level->symbolType(), n % 2 ? 0 : 5) << n;
                EXPECT_EQ(level->symbolFormat(), n % 2 ? 1 : 2) << n;
            }
        }
        e.saveButton();
    }));
    // Read from the style passed to the editor, not from the working copy: Save writes the levels
    // back into that same object.
    EXPECT_EQ(label(style->listLevelAttributesForLevel(3), 3), "[iii]");
    EXPECT_EQ(label(style->listLevelAttributesForLevel(2), 3), "c)");
    EXPECT_NEAR(style->listLevelAttributesForLevel(9)->marginPosition(), 28.3465, 0.001);
    EXPECT_EQ(style->styleName(), "Outline");
}

TEST_F(ListStyleEditorTest, ALockedSetsStyleShowsTheAlertBeforeEachChangeAndKeepsItsLevels)
{
    pf::Ref<VXListStyle> style = outlineStyle();
    pf::Ref<VXStyleSet> set = setWith(style, true);
    const pf::Ref<VXStyle> before = style->copyStyle(false);
    int alerts = 0;
    // The responder answers in place of a user and counts the alerts. It refers to a local
    // variable, so the previous responder has to be back before the test returns.
    const auto previous = pf::ui::Alert::setResponder([&alerts](const pf::ui::Alert& alert) {
        EXPECT_EQ(alert.messageText, "Locked style set");
        ++alerts;
        return 0;
    });
    auto editor = pf::make<VXListStyleEditor>(style.get(), set.get(), nullptr);
    run(*editor, [&alerts](VXListStyleEditor& e) {
        e.levelsView()->setSelectedLevel(1);
        type(e, VXListStyleEditor::PositionField::Margin, QStringLiteral("5"));
        EXPECT_EQ(alerts, 1);
        // The field returns to level two's margin, 18 + 2, and does not keep the refused 5.
        EXPECT_EQ(e.positionField(VXListStyleEditor::PositionField::Margin)->stringValue(), "20 pt");
        chooseNumbering(e, 1);
        chooseFormat(e, 3);
        EXPECT_EQ(alerts, 3);
        // Level two's format from outlineStyle; the popup goes back to it after the refusal.
        EXPECT_EQ(e.symbolFormatPopup()->listSymbolFormatType()->value(), 2);
        e.symbolCharacterAttributesButton()->setAttributes(pf::Dictionary::create().get());
        e.symbolCharacterAttributesAction();
        e.setCurrentListLevelOverride(
            VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingIndentPosition(1).get());
        // Three alerts so far, one more for the symbol attributes and one for the override that
        // arrives the way the palette sends it.
        EXPECT_EQ(alerts, 5);
        EXPECT_TRUE(e.workingCopy()->isDeeplyEqualIgnoreStyleIDs(e.originalStyle(), false));
        // The display may still turn around; Save stays off.
        e.directionButton()->handleClick();
        EXPECT_TRUE(e.isRTL());
        EXPECT_FALSE(e.saveEnabled());
        e.replicateButton()->handleClick();
        // A click on the copy-to-all button adds no alert to the five.
        EXPECT_EQ(alerts, 5);
        EXPECT_FALSE(e.saveEnabled());
        // With Save off this leaves the session running and the window open, so the steps still
        // need the cancel below.
        e.saveButton();
        EXPECT_TRUE(e.window()->isVisible());
        e.cancelButton();
    });
    EXPECT_TRUE(style->isDeeplyEqualIgnoreStyleIDs(before.get(), false));
    pf::ui::Alert::setResponder(previous);
}

TEST_F(ListStyleEditorTest, TheDisplayDirectionIsKeptBySaveAloneAndThePaletteEditsTheSelectedLevel)
{
    pf::Ref<VXListStyle> style = outlineStyle();
    pf::Ref<VXStyleSet> set = setWith(style, false);
    auto editor = pf::make<VXListStyleEditor>(style.get(), set.get(), nullptr);
    run(*editor, [](VXListStyleEditor& e) {
        EXPECT_FALSE(e.isRTL());
        e.directionButton()->handleClick();
        EXPECT_TRUE(e.isRTL());
        EXPECT_EQ(e.paragraphDirection(), VXParagraphDirection::rightToLeft());
        // The direction belongs to the display and not to the style, so turning it does not count
        // as a change to save.
        EXPECT_FALSE(e.saveEnabled());
        e.cancelButton();
    });
    EXPECT_FALSE(pf::UserDefaults::standard()->boolForKey(VXListStylePreviewDirectionKey));

    editor = pf::make<VXListStyleEditor>(style.get(), set.get(), nullptr);
    run(*editor, [](VXListStyleEditor& e) {
        EXPECT_FALSE(e.isRTL());
        // The palette is the editor's while it runs: its override lands on the selected level.
        EXPECT_EQ(VXListPalette::sharedPalette().frontClient(), &e);
        e.levelsView()->setSelectedLevel(4);
        // Both start with values other than the expected 0 and false, so the checks below prove
        // that the call writes them.
        int64_t start = 7;
        bool rtl = true;
        EXPECT_EQ(e.getCurrentListLevelAttributesAndStartAtIndexIsRTL(&start, &rtl)->marginPosition(), 23);
        EXPECT_EQ(start, 0);
        EXPECT_FALSE(rtl);
        // The override carries the symbol format alone. Level five therefore takes format 4 and
        // keeps its margin of 18 + 5 = 23.
        e.setCurrentListLevelOverride(
            VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingSymbolFormat(4).get());
        EXPECT_EQ(e.workingCopy()->listLevelAttributesForLevel(5)->symbolFormat(), 4);
        EXPECT_EQ(e.workingCopy()->listLevelAttributesForLevel(5)->marginPosition(), 23);
        // The palette's level reset and start number have nothing to act on here: off,
        // and pressing or typing changes neither the selection nor the copy.
        VXListPalette& palette = VXListPalette::sharedPalette();
        EXPECT_FALSE(palette.levelResetButton()->isEnabled());
        EXPECT_TRUE(palette.levelRightButton()->isEnabled());
        EXPECT_FALSE(palette.startAtField()->isEditable());
        const auto before = e.workingCopy()->copyStyle(false);
        palette.levelResetAction();
        // The text is set and the actions are called directly, past the disabled controls, so this
        // tests the actions themselves.
        palette.startAtField()->setStringValue(QStringLiteral("9"));
        palette.startAtAction();
        EXPECT_EQ(e.levelsView()->selectedLevel(), 4u);
        EXPECT_TRUE(e.workingCopy()->isEqualToStyleIgnoreNameIgnoreID(before.get(), false, false));
        // Turned before the save, because the save is what stores the direction. The format set
        // above is the change to the copy that goes with it.
        e.directionButton()->handleClick();
        e.saveButton();
    });
    EXPECT_TRUE(pf::UserDefaults::standard()->boolForKey(VXListStylePreviewDirectionKey));
    EXPECT_EQ(style->listLevelAttributesForLevel(5)->symbolFormat(), 4);
}

// A right-to-left interface mirrors the window: the levels on the right,
// the level's controls to their left.
TEST_F(ListStyleEditorTest, ARightToLeftInterfaceMirrorsTheLayout)
{
    pf::Ref<VXListStyle> style = outlineStyle();
    pf::Ref<VXStyleSet> set = setWith(style, false);
    // Index 0 holds the frame of the levels view, index 1 that of the symbol format popup.
    pf::Rect leftToRight[2], rightToLeft[2];
    for (bool rtl : {false, true}) {
        // Set before the editor is made, so that its window is laid out for this direction.
        pf::ui::Appearance::setInterfaceIsRTL(rtl);
        auto editor = pf::make<VXListStyleEditor>(style.get(), set.get(), nullptr);
        run(*editor, [&](VXListStyleEditor& e) {
            pf::Rect* frames = rtl ? rightToLeft : leftToRight;
            frames[0] = e.levelsView()->frame();
            frames[1] = e.symbolFormatPopup()->frame();
            e.cancelButton();
        });
    }
    // The setting is shared by the whole process and would otherwise mirror the windows of later
    // tests.
    pf::ui::Appearance::setInterfaceIsRTL(false);
    EXPECT_LT(leftToRight[0].origin.x, leftToRight[1].origin.x);
    EXPECT_GT(rightToLeft[0].origin.x, rightToLeft[1].origin.x);
    const double width = 600;
    for (int i = 0; i < 2; ++i) {
        // A mirrored frame keeps its width and swaps its distances to the two sides. In a width of
        // 600, a frame at x 20 and 200 wide would move to 600 - 20 - 200 = 380.
        EXPECT_EQ(rightToLeft[i].origin.x, width - leftToRight[i].origin.x - leftToRight[i].size.width) << i;
        EXPECT_EQ(rightToLeft[i].origin.y, leftToRight[i].origin.y) << i;
    }
}

TEST_F(ListStyleEditorTest, TheListPalettesEditRunsTheEditorOfTheChosenStyle)
{
    pf::Ref<VXListStyle> style = outlineStyle();
    pf::Ref<VXStyleSet> set = setWith(style, false);
    auto environment = VXDocumentStyleEnvironment::initWithStyleSet(set.get());
    VXNewListStyleManager* manager = VXNewListStyleManager::sharedManager();
    // A character style is no list style, so the manager answers false.
    EXPECT_FALSE(manager->runPaletteStyleEditor(VXCharacterStyle::defaultCharacterStyle(), environment.get(), nullptr, false));
    // The editor is made on first request and kept while it runs.
    pf::ui::Application::shared()->performLater([manager, &style] {
        // Queued before runPaletteStyleEditor is called and run inside its session, the only time
        // the manager holds an editor here.
        ASSERT_EQ(manager->styleEditors().size(), 1u);
        auto* editor = dynamic_cast<VXListStyleEditor*>(manager->styleEditors().front().get());
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->originalStyle(), style.get());
        // A newly opened editor has level one selected, so the format lands there.
        chooseFormat(*editor, 5);
        editor->saveButton();
    });
    // Returns only after the queued steps have saved, and true reports that save.
    EXPECT_TRUE(manager->runPaletteStyleEditor(style.get(), environment.get(), nullptr, false));
    EXPECT_TRUE(manager->styleEditors().empty());
    EXPECT_EQ(style->listLevelAttributesForLevel(1)->symbolFormat(), 5);
}

} // namespace liststyleeditortest
