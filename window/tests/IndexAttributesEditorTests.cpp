// The index attributes sheet over a style set of its own: the style in
// force (the set's default for one the set lacks), changes as overrides,
// and the three style commands.

#include "window/index/VXIndexAttributesEditor.h"

#include "controls/buttons/VXCheckboxButton.h"

#include "attributes/enums/VXIndexEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/ui/Menu.h"

#include <gtest/gtest.h>

namespace {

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

pf::Ref<pf::Object> runIn() { return pf::Ref<pf::Object>(VXIndexLayoutType::indexLayoutTypeWithValue(1)); }

QString shownStyle(VXIndexAttributesEditor& editor)
{
    pf::ui::MenuItem* item = editor.stylePopup()->selectedItem();
    return item ? item->title : QString();
}

} // namespace

TEST(IndexAttributesEditor, AStyleTheSetLacksShowsAsTheSetsDefaultAndKeepsTheOverrides)
{
    pf::Ref<VXStyleSet> set = setWithIndexStyles({"First", "Second"});
    auto* first = static_cast<VXIndexStyle*>(set->indexStylesArray()->styleAtIndex(0));
    auto* second = static_cast<VXIndexStyle*>(set->indexStylesArray()->styleAtIndex(1));
    pf::Ref<VXIndexStyle> deleted = VXIndexStyle::initWithNameStyleSet(QStringLiteral("Deleted"), set.get());
    auto attributes = pf::Dictionary::withStringKeys({{"index-style", pf::Ref<pf::Object>(deleted)}, {"index-layout-type", runIn()}});

    VXIndexAttributesEditor editor(attributes.get(), nullptr, set.get(), nullptr);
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
    EXPECT_EQ(editor.currentStyle(), second);
    EXPECT_EQ(shownStyle(editor), QStringLiteral("Second (modified)"));
    // The last index style stays.
    editor.deleteStyle();
    EXPECT_EQ(set->indexStylesArray()->count(), 1u);

    // Save Style moves the overrides into the style.
    editor.saveStyle();
    EXPECT_FALSE(editor.hasOverrides());
    EXPECT_EQ(pf::as<VXEnum>(second->attributes()->objectForKey("index-layout-type"))->value(), 1);
    EXPECT_EQ(shownStyle(editor), QStringLiteral("Second"));
}

TEST(IndexAttributesEditor, ChangesBecomeOverridesTheChooserDropsAndNewStyleKeeps)
{
    pf::Ref<VXStyleSet> set = setWithIndexStyles({"First", "Second"});
    auto* first = static_cast<VXIndexStyle*>(set->indexStylesArray()->styleAtIndex(0));
    auto* second = static_cast<VXIndexStyle*>(set->indexStylesArray()->styleAtIndex(1));
    VXIndexAttributesEditor editor(pf::Dictionary::withStringKeys({{"index-style", pf::Ref<pf::Object>(first)}}).get(), nullptr,
                                   set.get(), nullptr);
    const QStringList indented = editor.panel().previewLines();
    ASSERT_FALSE(indented.isEmpty());
    EXPECT_FALSE(editor.hasOverrides());

    // The same value again is no override.
    editor.setIndexDisplayAttributeForKey(pf::Ref<pf::Object>(first->attributes()->objectForKey("index-layout-type")),
                                          "index-layout-type");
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
    from->action(*from);
    EXPECT_EQ(pf::integerValue(editor.indexDisplayAttributeForKey("index-layout-run-in-from-level").get()), 1);
    // (A manual locator is no page locator: the no-locators separator
    // follows it.)
    const QStringList lines = editor.panel().previewLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Fig 12")) && lines.contains(QStringLiteral("Fruit: apple 3: pear 5")))
        << lines.join(QLatin1Char('/')).toStdString();

    editor.applyIndexStyle(second);
    EXPECT_FALSE(editor.hasOverrides());
    EXPECT_EQ(editor.panel().previewLines(), indented);
    EXPECT_TRUE(editor.panel().indentedRadio()->isOn());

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
