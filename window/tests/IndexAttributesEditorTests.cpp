// The index attributes sheet over a style set of its own: the style in
// force (the set's default for one the set lacks), changes as overrides,
// and the three style commands.

#include "window/index/VXIndexAttributesEditor.h"
#include "window/styles/VXIndexDisplayAttributesPanel.h"

#include "palettes/character/VXTextLanuagePopup.h"

#include "controls/buttons/VXAttributesButton.h"
#include "controls/buttons/VXCheckboxButton.h"

#include "attributes/enums/VXIndexEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The index styles are added in the order of the names, so index 0 is the first name, which the
// tests rely on as the set's default. Each is created for this set and then added to it; creating
// alone does not put it in.
pf::Ref<VXStyleSet> setWithIndexStyles(std::initializer_list<const char*> names)
{
    auto set = VXStyleSet::initWithName(QStringLiteral("Set"));
    set->characterStylesArray()->addStyle(VXCharacterStyle::defaultCharacterStyle());
    set->paragraphStylesArray()->addStyle(VXParagraphStyle::defaultParagraphStyle());
    set->sectionStylesArray()->addStyle(VXSectionStyle::defaultSectionStyle());
    for (const char* name : names)
        set->indexStylesArray()->addStyle(VXIndexStyle::initWithNameStyleSet(QString::fromLatin1(name), set.get()).get());
    return set;
}

// Layout type 1 is run-in; 0 is the indented layout that a new index style starts with. The
// wrapping as a plain object lets it go into a dictionary or be passed as an attribute value.
pf::Ref<pf::Object> runIn() { return pf::Ref<pf::Object>(VXIndexLayoutType::indexLayoutTypeWithValue(1)); }

// The title carries the " (modified)" ending while overrides are on, so comparing this one string
// checks both the style and its state. With no item selected it is empty.
QString shownStyle(VXIndexAttributesEditor& editor)
{
    pf::ui::MenuItem* item = editor.stylePopup()->selectedItem();
    return item ? item->title : QString();
}

} // namespace

TEST(IndexAttributesEditor, AStyleTheSetLacksShowsAsTheSetsDefaultAndKeepsTheOverrides)
{
    pf::Ref<VXStyleSet> set = setWithIndexStyles({"First", "Second"});
    // These pointers are borrowed from the set, which keeps the styles alive; `first` is not used
    // again once the style has been deleted.
    auto* first = static_cast<VXIndexStyle*>(set->indexStylesArray()->styleAtIndex(0));
    auto* second = static_cast<VXIndexStyle*>(set->indexStylesArray()->styleAtIndex(1));
    // Made for the set but never added to it, this style plays one that was deleted while an index
    // still refers to it.
    pf::Ref<VXIndexStyle> deleted = VXIndexStyle::initWithNameStyleSet(QStringLiteral("Deleted"), set.get());
    auto attributes = pf::Dictionary::withStringKeys({{"index-style", pf::Ref<pf::Object>(deleted)}, {"index-layout-type", runIn()}});

    VXIndexAttributesEditor editor(attributes.get(), nullptr, set.get(), nullptr);
    // The editor falls back to the first style of the set, yet the run-in layout from the caller's
    // attributes is kept and counts as an override on that style.
    EXPECT_EQ(editor.currentStyle(), first);
    EXPECT_TRUE(editor.hasOverrides());
    EXPECT_EQ(shownStyle(editor), QStringLiteral("First (modified)"));
    EXPECT_EQ(pf::as<VXEnum>(editor.indexDisplayAttributeForKey("index-layout-type").get())->value(), 1);
    // The caller's dictionary is never changed in place.
    EXPECT_EQ(attributes->objectForKey("index-style"), deleted.get());

    // Deleting the style in force: the next default takes its place, and
    // the sheet shows it with the overrides still on.
    editor.deleteStyle();
    ASSERT_EQ(set->indexStylesArray()->count(), 1u);
    // With "First" gone, "Second" has moved up to index 0 and is the new default.
    EXPECT_EQ(editor.currentStyle(), second);
    EXPECT_EQ(shownStyle(editor), QStringLiteral("Second (modified)"));
    // The last index style stays.
    editor.deleteStyle();
    // The command does nothing when one style is left, so there is still a style to fall back on.
    EXPECT_EQ(set->indexStylesArray()->count(), 1u);

    // Save Style moves the overrides into the style.
    editor.saveStyle();
    // The value 1 now lives in the style's own attributes, so the editor's value equals the
    // style's, no override is left, and the title loses its ending.
    EXPECT_FALSE(editor.hasOverrides());
    EXPECT_EQ(pf::as<VXEnum>(second->attributes()->objectForKey("index-layout-type"))->value(), 1);
    EXPECT_EQ(shownStyle(editor), QStringLiteral("Second"));
}

TEST(IndexAttributesEditor, ChangesBecomeOverridesTheChooserDropsAndNewStyleKeeps)
{
    pf::Ref<VXStyleSet> set = setWithIndexStyles({"First", "Second"});
    auto* first = static_cast<VXIndexStyle*>(set->indexStylesArray()->styleAtIndex(0));
    auto* second = static_cast<VXIndexStyle*>(set->indexStylesArray()->styleAtIndex(1));
    // The dictionary is a temporary that is gone after this statement, so the editor must hold its
    // own copy or reference by the end of its constructor.
    VXIndexAttributesEditor editor(pf::Dictionary::withStringKeys({{"index-style", pf::Ref<pf::Object>(first)}}).get(), nullptr,
                                   set.get(), nullptr);
    // The untouched preview is kept as the yardstick: it has to differ once the layout is run-in
    // and be the same again after the overrides are dropped.
    const QStringList indented = editor.panel().previewLines();
    ASSERT_FALSE(indented.isEmpty());
    EXPECT_FALSE(editor.hasOverrides());

    // The same value again is no override.
    editor.setIndexDisplayAttributeForKey(pf::Ref<pf::Object>(first->attributes()->objectForKey("index-layout-type")),
                                          "index-layout-type");
    // Setting a value compares it with the style's own first, so writing back what the style
    // already says leaves the title unmodified.
    EXPECT_FALSE(editor.hasOverrides());
    editor.setIndexDisplayAttributeForKey(runIn(), "index-layout-type");
    EXPECT_TRUE(editor.hasOverrides());
    EXPECT_NE(editor.panel().previewLines(), indented);
    EXPECT_TRUE(editor.panel().runInRadio()->isOn());
    // Run in from level 2: the group's records stand on lines of their own
    // again, their sub-records run in after them.
    pf::ui::PopUpButton* from = editor.panel().runInFromLevelPopup();
    ASSERT_TRUE(from->isEnabled());
    from->selectItemAtIndex(1);
    // Selecting an item from code is followed by calling the action by hand, as a user's choice
    // would do. The level is stored counting from 0, so "from level 2" is item 1 and is kept as 1.
    from->action(*from);
    EXPECT_EQ(pf::integerValue(editor.indexDisplayAttributeForKey("index-layout-run-in-from-level").get()), 1);
    // (A manual locator is no page locator: the no-locators separator
    // follows it.)
    const QStringList lines = editor.panel().previewLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Fig 12")) && lines.contains(QStringLiteral("Fruit: apple 3: pear 5")))
        << lines.join(QLatin1Char('/')).toStdString();

    editor.applyIndexStyle(second);
    // Applying a style throws the overrides away. The preview can equal the first style's because
    // both styles were made new with the same attributes.
    EXPECT_FALSE(editor.hasOverrides());
    EXPECT_EQ(editor.panel().previewLines(), indented);
    EXPECT_TRUE(editor.panel().indentedRadio()->isOn());

    // An override is put on again so that newStyle has something to take over. The new style is
    // added at the end of the set, becomes the current one with an ID of its own, and holds the
    // run-in value itself, which leaves no override.
    editor.setIndexDisplayAttributeForKey(runIn(), "index-layout-type");
    editor.newStyle(QStringLiteral("Run in"));
    ASSERT_EQ(set->indexStylesArray()->count(), 3u);
    EXPECT_EQ(editor.currentStyle(), set->indexStylesArray()->styleAtIndex(2));
    EXPECT_EQ(editor.currentStyle()->styleName(), QStringLiteral("Run in"));
    EXPECT_NE(editor.currentStyle()->styleID(), second->styleID());
    EXPECT_FALSE(editor.hasOverrides());
    EXPECT_EQ(pf::as<VXEnum>(editor.currentStyle()->attributes()->objectForKey("index-layout-type"))->value(), 1);
    // The style it was made from is as it was.
    EXPECT_EQ(pf::as<VXEnum>(second->attributes()->objectForKey("index-layout-type"))->value(), 0);
}

namespace {

// The array is indexed by locator type, and the entry's "sort-priority" is the row where that type
// stands. The type must be within the array and its entry a dictionary.
int64_t priorityOf(const pf::Array* types, uint64_t type)
{
    return pf::integerValue(pf::as<pf::Dictionary>(types->objectAtIndex(type))->objectForKey("sort-priority"));
}

// Builds an array in which entry n gets the nth priority. A null priority puts a string where a
// dictionary belongs, for the case of a broken entry.
pf::Ref<pf::Array> typesWithPriorities(std::initializer_list<pf::Ref<pf::Object>> priorities)
{
    auto types = pf::MutableArray::create();
    for (const pf::Ref<pf::Object>& priority : priorities)
        types->addObject(priority ? pf::Dictionary::withStringKeys({{"sort-priority", priority}, {"prefix", pf::str("x")}})
                                  : pf::Ref<pf::Object>(pf::str("not a dictionary")));
    return types;
}

// setStringValue only places the text; textDidChange then tells the field of the change as typing
// would, which is how the panel comes to write the attribute.
void typeText(pf::ui::TextField* field, const QString& text)
{
    field->setStringValue(text);
    field->textDidChange();
}

} // namespace

// What a document or a style may carry in the two tables' arrays: short,
// broken or in no order; the panel reads what is sound and writes whole
// arrays back.
TEST(IndexDisplayTables, StoredArraysThatBreakTheModelAreReadWholeAndNeverPastTheirEnd)
{
    using namespace VXIndexDisplayTables;
    struct LevelCase {
        const char* what;
        pf::Ref<pf::Object> stored;
        // The prefix expected at index 1, that is on level 2: "- " where the stored array has a
        // sound entry there, and empty otherwise.
        QString secondPrefix;
    };
    auto second = pf::Dictionary::withStringKeys({{"prefix", pf::str("- ")}});
    const LevelCase levels[] = {
        {"none", nullptr, QString()},
        {"no array", pf::str("levels"), QString()},
        {"three entries", pf::Array::withObjects({pf::Dictionary::create(), second, pf::Dictionary::create()}), QStringLiteral("- ")},
        {"an entry no dictionary", pf::Array::withObjects({pf::num(4), second}), QStringLiteral("- ")},
    };
    for (const LevelCase& c : levels) {
        // Whatever was stored, even no array at all, comes out with one entry for each level.
        // Sound entries keep their place, so a broken entry 0 does not shift or spoil entry 1.
        pf::Ref<pf::Array> whole = wholeLevels(c.stored.get());
        ASSERT_EQ(whole->count(), LevelCount) << c.what;
        EXPECT_EQ(pf::stringValue(resolvedLevel(c.stored.get(), 1)->objectForKey("prefix")), c.secondPrefix) << c.what;
        // Index 9 is the last level and lies past the end of each stored array in the table, so
        // the write has to fill up the levels between. Index 10 is one too far and must neither
        // fail nor make the array longer.
        pf::Ref<pf::Array> set = levelsSettingValue(c.stored.get(), 9, "prefix", pf::str("*"));
        ASSERT_EQ(set->count(), LevelCount) << c.what;
        EXPECT_EQ(pf::stringValue(resolvedLevel(set.get(), 9)->objectForKey("prefix")), QStringLiteral("*")) << c.what;
        EXPECT_EQ(levelsSettingValue(c.stored.get(), 10, "prefix", pf::str("*"))->count(), LevelCount) << c.what;
        // Clearing leaves an empty dictionary in place of each level, not a shorter array.
        EXPECT_TRUE(pf::as<pf::Dictionary>(levelsClearingAll(set.get())->objectAtIndex(9))->isEmpty()) << c.what;
    }

    struct TypeCase {
        const char* what;
        pf::Ref<pf::Object> stored;
        bool keepsOrder;
    };
    // Type t gets priority 11 - t, so type 0 stands last and type 11 first. This order uses each
    // priority once and must therefore be kept as it is.
    auto sound = pf::MutableArray::create();
    for (int64_t type = 0; type < 12; ++type)
        sound->addObject(pf::Dictionary::withStringKeys({{"sort-priority", pf::num(11 - type)}}));
    const TypeCase types[] = {
        {"none", nullptr, false},
        {"short", typesWithPriorities({pf::num(0), pf::num(1)}), false},
        {"a priority twice", typesWithPriorities({pf::num(1), pf::num(1)}), false},
        {"a priority past the types", typesWithPriorities({pf::num(99)}), false},
        {"a negative priority", typesWithPriorities({pf::num(-1)}), false},
        {"a priority no number", typesWithPriorities({pf::str("first")}), false},
        {"an entry no dictionary", typesWithPriorities({nullptr}), false},
        {"sound, reversed", sound, true},
    };
    for (const TypeCase& c : types) {
        pf::Ref<pf::Array> whole = wholeLocatorTypes(c.stored.get());
        ASSERT_EQ(whole->count(), LocatorTypeCount) << c.what;
        // Ticks off the priorities met, so the loop proves that the result is a true order: each
        // row from 0 to 11 taken once.
        std::vector<bool> seen(LocatorTypeCount, false);
        for (uint64_t type = 0; type < LocatorTypeCount; ++type) {
            const int64_t p = priorityOf(whole.get(), type);
            // The range is tested before `seen` is indexed, and the ASSERT stops the test there,
            // since the next line writes to the same index.
            ASSERT_TRUE(p >= 0 && p < int64_t(LocatorTypeCount) && !seen[size_t(p)]) << c.what << " type " << type;
            seen[size_t(p)] = true;
            // One bad priority discards the stored order as a whole. With the priorities 1 and 1,
            // type 1 could have kept its place, but type 0 gets 0, and each type ends up on the
            // row of its own number.
            EXPECT_EQ(p, c.keepsOrder ? int64_t(11 - type) : int64_t(type)) << c.what;
        }
        // Reads the order the other way round, from row to type: row 0 holds type 11 in the
        // reversed array and type 0 in the default order.
        EXPECT_EQ(locatorTypeAtRow(c.stored.get(), 0), c.keepsOrder ? 11u : 0u) << c.what;
        EXPECT_EQ(wholeLocatorTypes(locatorTypesSettingValue(c.stored.get(), 11, "prefix", pf::str("p. ")).get())->count(), LocatorTypeCount);
    }
}

// Moving a row before another: the row takes the place, those between
// shift by one; a row put where it stands changes nothing.
TEST(IndexDisplayTables, ALocatorTypeMovedTakesItsPlaceAndShiftsThoseBetween)
{
    using namespace VXIndexDisplayTables;
    struct Case {
        // `from` is a row, and `to` is the row before which it is put, counted before the move; 12
        // therefore means after the last row.
        uint64_t from, to;
        std::vector<int64_t> priorities; // of types 0 to 3; the others keep theirs
    };
    const Case cases[] = {
        {0, 3, {2, 0, 1, 3}},
        {3, 0, {1, 2, 3, 0}},
        {1, 0, {1, 0, 2, 3}},
        {0, 12, {11, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        // A null array stands for the default order, where row and type are the same number.
        // Moving row 0 before row 3 lands it on row 2, types 1 and 2 go up to rows 0 and 1, and
        // type 3 stays, which gives 2, 0, 1, 3.
        pf::Ref<pf::Array> moved = locatorTypesMoving(nullptr, c.from, c.to);
        ASSERT_TRUE(moved) << c.from << " to " << c.to;
        for (uint64_t type = 0; type < c.priorities.size(); ++type)
            EXPECT_EQ(priorityOf(moved.get(), type), c.priorities[type]) << c.from << " to " << c.to << ", type " << type;
        // Making an order whole must change nothing in one that is already sound, so equality
        // shows that the move left no gap and no double.
        EXPECT_EQ(wholeLocatorTypes(moved.get())->isEqual(moved.get()), true) << "a move broke the order";
    }
    // Before itself and before the row that follows it are the same place, so both give null, the
    // sign that there is nothing to write.
    for (uint64_t to : {2u, 3u})
        EXPECT_FALSE(locatorTypesMoving(nullptr, 2, to)) << "a row put next to itself moved";
    // Rows run from 0 to 11, so 12 is no row to move. As a target 12 is still the end, and 13 is
    // the first that is refused.
    EXPECT_FALSE(locatorTypesMoving(nullptr, 12, 0));
    EXPECT_FALSE(locatorTypesMoving(nullptr, 0, 13));
}

// The panel's pages through the sheet: each change is an override and
// shows in the preview as the generator writes it.
TEST(IndexAttributesEditor, TheLevelsLocatorTypesSortingAndPrefixPagesWriteTheirKeysAndThePreviewFollows)
{
    pf::Ref<VXStyleSet> set = setWithIndexStyles({"First"});
    auto* first = static_cast<VXIndexStyle*>(set->indexStylesArray()->styleAtIndex(0));
    VXIndexAttributesEditor editor(pf::Dictionary::withStringKeys({{"index-style", pf::Ref<pf::Object>(first)}}).get(), nullptr,
                                   set.get(), nullptr);
    VXIndexDisplayAttributesPanel& panel = editor.panel();
    // The preview before any change, compared again after the levels are cleared. The steps of
    // this test build on each other: what one page leaves set shows in the previews of the pages
    // after it.
    const QStringList plain = panel.previewLines();
    ASSERT_TRUE(plain.contains(QStringLiteral("apple 3"))) << plain.join(QLatin1Char('/')).toStdString();

    // Levels: level 2's prefix, its row bold, cleared again.
    panel.showPage(VXIndexDisplayAttributesPanel::Page::Levels);
    ASSERT_EQ(panel.levelRowTitles().size(), 10);
    // Levels are selected counting from 0, so this is level 2, where "apple" stands under "Fruit".
    // The prefix must appear on that line and leave the line of level 1 alone.
    panel.selectLevel(1);
    typeText(panel.levelPrefixField(), QStringLiteral("- "));
    EXPECT_TRUE(editor.hasOverrides());
    EXPECT_TRUE(panel.previewLines().contains(QStringLiteral("- apple 3"))) << panel.previewLines().join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(panel.previewLines().contains(QStringLiteral("Fruit")));
    EXPECT_EQ(panel.levelPrefixField()->stringValue(), QStringLiteral("- "));
    panel.selectLevel(0);
    // The field must be refilled when the selection changes, or the prefix just typed would be
    // shown for, and could be written to, the wrong level.
    EXPECT_EQ(panel.levelPrefixField()->stringValue(), QString()) << "level 1 shows level 2's prefix";
    EXPECT_EQ(panel.levelIndentField()->stringValue(), QStringLiteral("18"));
    panel.clearAllLevels();
    EXPECT_EQ(panel.previewLines(), plain);
    // Level 3's text from its attributes button: level 3's own, bold in
    // the table; the other levels keep level 1's.
    panel.selectLevel(2);
    pf::Ref<pf::Dictionary> italic = pf::Dictionary::withStringKeys(
        {{"characterStyle", pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle())}, {"italic", pf::num(1)}});
    panel.levelTextButton()->setAttributesNotify(italic.get(), true);
    // The value is fetched again after a change, as an array read earlier need not show what was
    // written since.
    const auto levels = editor.indexDisplayAttributeForKey("index-layout-level-attributes");
    ASSERT_TRUE(pf::as<pf::Array>(levels.get()));
    auto* third = pf::as<pf::Dictionary>(pf::as<pf::Array>(levels.get())->objectAtIndex(2));
    ASSERT_TRUE(third && third->objectForKey("character-attributes"));
    EXPECT_TRUE(pf::as<pf::Dictionary>(third->objectForKey("character-attributes"))->objectForKey("italic"));
    EXPECT_FALSE(pf::as<pf::Dictionary>(pf::as<pf::Array>(levels.get())->objectAtIndex(1))->objectForKey("character-attributes"));
    // Takes the italic text off level 3 again before the locator page is tried.
    panel.clearCurrentLevel();

    // Locator types: the regular type's prefix on the page locators; moved
    // down, the row shows the type that was second.
    panel.showPage(VXIndexDisplayAttributesPanel::Page::Locators);
    const QStringList rows = panel.locatorTypeRowTitles();
    ASSERT_EQ(rows.size(), 12);
    panel.selectLocatorTypeRow(0);
    // The checkbox is off limits for the first row. It follows the row and not the type: the same
    // type can use it below, once it has moved to the second row.
    EXPECT_FALSE(panel.displaySeparatelyCheckbox()->isEnabled());
    typeText(panel.typePrefixField(), QStringLiteral("p. "));
    EXPECT_TRUE(panel.previewLines().contains(QStringLiteral("Plum p. 101-8, p. 110")))
        << panel.previewLines().join(QLatin1Char('/')).toStdString();
    // False moves the row down. The selection goes with the type, so the fields still show "p. "
    // although the row number is now 1.
    panel.moveSelectedLocatorType(false);
    EXPECT_EQ(panel.selectedLocatorTypeRow(), 1);
    EXPECT_EQ(panel.locatorTypeRowTitles()[0], rows[1]);
    EXPECT_EQ(panel.locatorTypeRowTitles()[1], rows[0]);
    EXPECT_EQ(panel.typePrefixField()->stringValue(), QStringLiteral("p. ")) << "the moved type is no longer shown";
    EXPECT_TRUE(panel.displaySeparatelyCheckbox()->isEnabled());
    const auto types = editor.indexDisplayAttributeForKey("index-locator-type-attributes");
    // The move swaps the two priorities only. The entries stay at the index of their type, so type
    // 0 now holds 1 and type 1 holds 0.
    EXPECT_EQ(priorityOf(pf::as<pf::Array>(types.get()), 0), 1);
    EXPECT_EQ(priorityOf(pf::as<pf::Array>(types.get()), 1), 0);
    // The type now first (Main) gets text of its own, which Clear Type
    // takes back off.
    panel.selectLocatorTypeRow(0);
    panel.typeTextButton()->setAttributesNotify(italic.get(), true);
    const auto styled = editor.indexDisplayAttributeForKey("index-locator-type-attributes");
    // Row 0 is selected, but the text is found at index 1, because the stored array goes by type
    // and type 1 is the one now standing first.
    EXPECT_TRUE(pf::as<pf::Dictionary>(pf::as<pf::Array>(styled.get())->objectAtIndex(1))->objectForKey("character-attributes"));
    panel.clearCurrentType();
    const auto cleared = editor.indexDisplayAttributeForKey("index-locator-type-attributes");
    EXPECT_FALSE(pf::as<pf::Dictionary>(pf::as<pf::Array>(cleared.get())->objectAtIndex(1))->objectForKey("character-attributes"));
    // Entry 0 has text attributes that this test never set, so a clear that touched more than the
    // selected type would be noticed here.
    EXPECT_TRUE(pf::as<pf::Dictionary>(pf::as<pf::Array>(cleared.get())->objectAtIndex(0))->objectForKey("character-attributes"))
        << "clearing a type took the regular type's text";

    // Sorting: the special heading fields follow the grouping of numbers
    // and symbols.
    panel.showPage(VXIndexDisplayAttributesPanel::Page::Sorting);
    struct Handling {
        int value;
        bool first, second;
        const char* key;
    };
    // With 0 neither field shows; with 3 numbers and symbols have a heading each; with 4 they
    // share one, typed in the first field and stored under a key of its own.
    for (const Handling& h : {Handling{0, false, false, nullptr}, Handling{3, true, true, "index-group-symbols-heading"},
                              Handling{4, true, false, "index-group-numbers-and-symbols-heading"}}) {
        pf::ui::PopUpButton* popup = panel.handlingPopup();
        popup->selectItemAtIndex(h.value);
        popup->action(*popup);
        EXPECT_EQ(!panel.specialHeadingField(0)->isHidden(), h.first) << h.value;
        EXPECT_EQ(!panel.specialHeadingField(1)->isHidden(), h.second) << h.value;
        if (!h.key)
            continue;
        // For 3 the second field is the one typed in, since the key checked is that of the
        // symbols; for 4 the only visible field is the first.
        typeText(panel.specialHeadingField(h.second ? 1 : 0), QStringLiteral("Signs"));
        const auto heading = editor.indexDisplayAttributeForKey(h.key);
        auto* text = pf::as<pf::AttributedString>(heading.get());
        ASSERT_TRUE(text) << h.key;
        // The stored heading ends with the character U+0003, which the user does not type, so code
        // that reads the attribute must expect one character more than the field shows.
        EXPECT_EQ(text->string(), QStringLiteral("Signs") + QChar(0x0003));
        EXPECT_TRUE(text->attributesAtIndex(0, nullptr)->objectForKey("characterStyle")) << "a heading without its character style";
    }
    // The sorting language: the language chosen is the index's.
    VXTextLanuagePopup* language = panel.sortingLanguagePopup();
    ASSERT_GT(language->numberOfItems(), 1);
    // The last item is taken so that the choice differs from the first; the check above makes sure
    // that there is more than one.
    language->selectItemAtIndex(language->numberOfItems() - 1);
    language->action(*language);
    ASSERT_TRUE(language->textLanguage());
    EXPECT_TRUE(pf::isEqual(editor.indexDisplayAttributeForKey("index-language").get(), language->textLanguage()));
    pf::ui::PopUpButton* sorting = panel.sortingTypePopup();
    sorting->selectItemAtIndex(2);
    sorting->action(*sorting);
    EXPECT_EQ(pf::as<VXEnum>(editor.indexDisplayAttributeForKey("index-sorting-type").get())->value(), 2);

    // The index heading off: the preview starts with the first group.
    ASSERT_EQ(panel.previewLines().value(0), QStringLiteral("Index"));
    // Clicks the checkbox as a user would. The line "Index" goes, and the preview then begins with
    // the group heading "B". The second click puts the heading back for the page that follows.
    panel.headingCheckbox()->handleClick();
    EXPECT_EQ(panel.previewLines().value(0), QStringLiteral("B")) << panel.previewLines().join(QLatin1Char('/')).toStdString();
    panel.headingCheckbox()->handleClick();

    // The cross-references page previews a sample with references.
    panel.showPage(VXIndexDisplayAttributesPanel::Page::CrossReferences);
    // Read before the prefixes are changed, to show the default "See" and "See also". The "p. " in
    // these lines was set on the locators page above and is still in force.
    const QStringList referring = panel.previewLines();
    typeText(panel.seePrefixField(), QStringLiteral("look at "));
    const QString shown = panel.previewLines().join(QLatin1Char('/'));
    EXPECT_TRUE(referring.contains(QStringLiteral("Peach. See Plum")) && referring.contains(QStringLiteral("Plum p. 101-8, p. 110. See also Fruit")))
        << referring.join(QLatin1Char('/')).toStdString();
    // The prefix was typed in lower case, but it follows a full stop in the line and is shown with
    // a capital. The stored text and the field, checked below, keep the lower case.
    EXPECT_TRUE(shown.contains(QStringLiteral("Peach. Look at Plum"))) << shown.toStdString();
    typeText(panel.seeAlsoPrefixField(), QStringLiteral("also at "));
    EXPECT_TRUE(panel.previewLines().contains(QStringLiteral("Plum p. 101-8, p. 110. Also at Fruit")))
        << panel.previewLines().join(QLatin1Char('/')).toStdString();
    const auto see = editor.indexDisplayAttributeForKey("index-xref-see-prefix");
    ASSERT_TRUE(pf::as<pf::AttributedString>(see.get()));
    EXPECT_EQ(pf::as<pf::AttributedString>(see.get())->string(), QStringLiteral("look at ") + QChar(0x0003));
    EXPECT_EQ(panel.seePrefixField()->stringValue(), QStringLiteral("look at "));
}

// An index whose attributes carry broken arrays: the sheet shows them
// whole, and a change writes whole arrays.
TEST(IndexAttributesEditor, BrokenLevelAndLocatorTypeArraysAreShownAndWrittenWhole)
{
    pf::Ref<VXStyleSet> set = setWithIndexStyles({"First"});
    auto* first = static_cast<VXIndexStyle*>(set->indexStylesArray()->styleAtIndex(0));
    // One entry for ten levels, and three types with the priorities 5, 5 and -3: too short, a
    // double and a negative one. Neither array can be used as it stands.
    auto attributes = pf::Dictionary::withStringKeys(
        {{"index-style", pf::Ref<pf::Object>(first)},
         {"index-layout-level-attributes", pf::Array::withObjects({pf::Dictionary::create()})},
         {"index-locator-type-attributes", typesWithPriorities({pf::num(5), pf::num(5), pf::num(-3)})}});
    VXIndexAttributesEditor editor(attributes.get(), nullptr, set.get(), nullptr);
    VXIndexDisplayAttributesPanel& panel = editor.panel();
    EXPECT_EQ(panel.levelRowTitles().size(), 10);
    EXPECT_EQ(panel.locatorTypeRowTitles().size(), 12);
    // Selects the last level, far past the one stored entry, so writing its prefix shows that the
    // levels between are filled in.
    panel.selectLevel(9);
    typeText(panel.levelPrefixField(), QStringLiteral("*"));
    panel.selectLocatorTypeRow(11);
    // True moves the row up. The broken priorities were replaced by the default order, so row 11
    // holds type 11, and one step up gives it priority 10.
    panel.moveSelectedLocatorType(true);
    const auto levels = editor.indexDisplayAttributeForKey("index-layout-level-attributes");
    ASSERT_TRUE(pf::as<pf::Array>(levels.get()));
    EXPECT_EQ(pf::as<pf::Array>(levels.get())->count(), 10u);
    const auto types = editor.indexDisplayAttributeForKey("index-locator-type-attributes");
    ASSERT_TRUE(pf::as<pf::Array>(types.get()));
    EXPECT_EQ(pf::as<pf::Array>(types.get())->count(), 12u);
    EXPECT_EQ(priorityOf(pf::as<pf::Array>(types.get()), 11), 10);
}
