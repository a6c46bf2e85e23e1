// Paragraph styles (defaults, what counts as a change, redundant overrides
// with tab identifications, conversion from imported settings, the archive
// form old and new, re-binding) and list styles with their level overrides.

#include "attributes/tests/StyleTestSupport.h"

#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/values/VXOptional.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/String.h"

// Checks paragraph styles and list styles by way of their attributes. The paragraph tests set
// values by key and look at what change tracking, redundancy checks, archiving and re-binding make
// of them. The list tests start from nine equal levels, alter one and resolve overrides against
// it. Calls that add to an override or derive a level hand back their result, so it has to be
// chained, kept, or stored again with setListLevelAttributesForLevel(). The archive tests compare
// by value, since reading creates new objects, while the re-binding test compares by pointer.
class StyleParagraphTest : public StyleTest {};
class StyleListTest : public StyleTest {};

namespace {

// Builds three regular tabs at 20, 40 and 60 with consecutive identifications: first = 1 gives 1,
// 2, 3 and first = 100 gives 100, 101, 102. Two groups made here thus differ in nothing but their
// identifications, which is what the redundancy test needs.
pf::Ref<VXTabGroup> tabsWithIdentifications(uint64_t first)
{
    auto tabs = pf::MutableArray::create();
    for (uint64_t i = 0; i < 3; ++i)
        tabs->addObject(VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
            VXTabType::regularTab(), 20.0 * double(i + 1), u'.', VXTabLeaderType::tabLeaderTypeWithValue(0), first + i));
    return VXTabGroup::initWithTabs(tabs.get());
}

TEST_F(StyleParagraphTest, EmptyAttributesGetAllTwentyThreeDefaults)
{
    // The dictionary is empty on purpose: keys missing from it are filled with defaults, so a
    // lookup of any paragraph override key finds a value.
    auto style = VXParagraphStyle::initWithNameStyleIDShortcutAttributes(QStringLiteral("Body"), QStringLiteral("id"), QString(),
                                                                         pf::Dictionary::create().get());
    EXPECT_EQ(style->attributes()->count(), 23u);
    for (const QString& key : allParagraphOverrideKeys())
        EXPECT_NE(style->attributeForKey(key), nullptr) << key.toStdString();
    auto* tabs = pf::as<VXTabGroup>(style->attributeForKey(xml_tab_stops));
    ASSERT_TRUE(tabs);
    // The default tabs lie 30 apart, so the first is at 30 and the fortieth at 40 * 30 = 1200.
    ASSERT_EQ(tabs->tabs().size(), 40u);
    EXPECT_EQ(tabs->tabs()[0]->position(), 30.0);
    EXPECT_EQ(tabs->tabs()[39]->position(), 1200.0);
    EXPECT_EQ(VXParagraphStyle::systemParagraphStyle()->styleID(), QStringLiteral("systemParStyle"));
    EXPECT_EQ(VXParagraphStyle::annotationParagraphStyle(), VXParagraphStyle::systemParagraphStyle());
    EXPECT_NE(VXParagraphStyle::defaultParagraphStyle()->styleID(), QStringLiteral("systemParStyle"));
}

TEST_F(StyleParagraphTest, ChangesMarkTheFlagAndDropLayoutCaches)
{
    auto style = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Body"));
    // The 7 is just a recognisable value: it is still there if the caches were kept, and replaced
    // by the no-cache constant if they were dropped.
    style->setCachedKeepOptions(7);
    style->startModification();
    // The setter compares the new value with the one held. An equal value is no change, so
    // endModification() returns false and layout results stay usable.
    style->setAttributeForKey(pf::num(3).get(), xml_hyphenation_limit);   // the default value
    EXPECT_FALSE(style->endModification());
    EXPECT_EQ(style->cachedKeepOptions(), 7u) << "an equal value keeps the caches";

    style->startModification();
    // A value that differs makes the cached keep options stale, so they must go in the same step
    // that reports the change.
    style->setAttributeForKey(pf::num(4).get(), xml_hyphenation_limit);
    EXPECT_TRUE(style->endModification());
    EXPECT_EQ(style->cachedKeepOptions(), VXParagraphStyleNoCachedKeepOptions);

    style->startModification();
    // Here the style gets its own current values back. Unlike the setter for a single key, setting
    // the whole set makes no comparison, so callers that want to avoid a needless change have to
    // compare beforehand.
    style->setAttributes(style->attributes());
    EXPECT_TRUE(style->endModification()) << "replacing the whole set always counts";
}

TEST_F(StyleParagraphTest, RedundantTabsMayDifferInTheirIdentifications)
{
    auto style = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Body"));
    style->setAttributeForKey(tabsWithIdentifications(1).get(), xml_tab_stops);
    // The tabs match the style's in type, position and leader but carry the identifications 100 to
    // 102. The alignment differs from the style's, so it is a real override and must not be
    // reported.
    auto paragraph = pf::Dictionary::withStringKeys({{xml_tab_stops, tabsWithIdentifications(100)},
                                                     {xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(1))}});
    auto keys = style->collectRedundentOverrideKeys(paragraph.get());
    ASSERT_TRUE(keys);
    EXPECT_TRUE(keys->isEqual(pf::Array::withObjects({pf::str(xml_tab_stops)}).get()));
    // Identifications are disregarded just while redundant keys are collected. If that relaxed
    // comparison stayed in force, ordinary equality would take these two groups for the same.
    EXPECT_FALSE(tabsWithIdentifications(1)->isEqual(tabsWithIdentifications(100).get()))
        << "tab comparison looks at identifications again afterwards";
}

TEST_F(StyleParagraphTest, ImportedSettingsConvertToMarginsTabsAndSpacing)
{
    // The frame width is needed to turn positions into margins. A positive tail of 450 in a width
    // of 500 leaves an end margin of 500 - 450 = 50, while 600 would give -100 and is held at 0.
    // In the first row 300 lies past the middle at 250, so the start margin becomes 0. The indent
    // stays 0 in the second and third rows too, although the first line begins 10 before the head
    // indent.
    const struct {
        double head, tail, first, width;
        double start, end, indent;
    } margins[] = {
        {300, 0, 300, 500, 0, 0, 0},     // a head indent past the middle with the same first line: none
        {10, -20, 0, 500, 10, 20, 0},    // a negative tail counts from the trailing edge
        {10, 450, 0, 500, 10, 50, 0},    // a positive tail from the leading edge
        {0, 600, 0, 500, 0, 0, 0},       // never negative
    };
    for (const auto& m : margins) {
        VXPlatformParagraphStyle imported;
        imported.headIndent = m.head;
        imported.tailIndent = m.tail;
        imported.firstLineHeadIndent = m.first;
        auto attributes = VXParagraphStyle::attributesWithNSParagraphStyleIntendedFrameWidth(imported, m.width);
        auto* result = pf::as<VXParagraphMargins>(attributes->objectForKey(xml_margins));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->start(), m.start) << m.head << " " << m.tail;
        EXPECT_EQ(result->end(), m.end) << m.head << " " << m.tail;
        EXPECT_EQ(result->indent(), m.indent);
    }

    VXPlatformParagraphStyle imported;
    imported.headIndent = 36;
    imported.alignment = int(VXPlatformParagraphStyle::Alignment::Left);
    imported.rightToLeft = true;
    // The head indent is 36, so the tab at 10 would fall inside the margin and is moved to 36,
    // keeping its decimal type. The tab at 100 lies beyond the margin.
    imported.tabStops = {{10, VXPlatformParagraphStyle::TabType::Decimal}, {100, VXPlatformParagraphStyle::TabType::Right}};
    // With the minimum and the maximum both at 14 the line height is fixed, which is expected as
    // spacing method 1 with the number 14.
    imported.minimumLineHeight = imported.maximumLineHeight = 14;
    auto attributes = VXParagraphStyle::attributesWithNSParagraphStyleIntendedFrameWidth(imported, 500);
    EXPECT_EQ(pf::as<VXEnum>(attributes->objectForKey(xml_alignment))->value(), 2) << "left in right-to-left text is the end";
    auto* tabs = pf::as<VXTabGroup>(attributes->objectForKey(xml_tab_stops));
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->tabs().size(), 2u);
    EXPECT_EQ(tabs->tabs()[0]->position(), 36.0) << "a tab inside the margin moves to it";
    EXPECT_EQ(tabs->tabs()[0]->type(), VXTabType::decimalTab());
    EXPECT_EQ(tabs->tabs()[1]->type(), VXTabType::oppositeTab());
    auto* spacing = pf::as<VXLineSpacing>(attributes->objectForKey(xml_line_spacing));
    EXPECT_EQ(spacing->method(), 1);
    EXPECT_EQ(spacing->number(), 14.0);

    // The capture must exist before the conversion that writes the message.
    ConsoleCapture console;
    // The value 9 matches no known alignment. The conversion goes on with 0 and writes one console
    // line. The text is still right-to-left here, so the fallback is not turned into 2 as left
    // alignment was above.
    imported.alignment = 9;
    attributes = VXParagraphStyle::attributesWithNSParagraphStyleIntendedFrameWidth(imported, 500);
    EXPECT_EQ(pf::as<VXEnum>(attributes->objectForKey(xml_alignment))->value(), 0);
    EXPECT_EQ(console.lines(), QStringList{QStringLiteral("Unknown alignment value")});
}

TEST_F(StyleParagraphTest, ArchiveFormWritesBothAssociatedStyleElementsAndReadsOldOnes)
{
    auto associated = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Lead"));
    auto style = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Body"));
    // Both settings are stored wrapped in a VXOptional, so code that reads them has to unwrap them
    // with object() before casting to a style or a string.
    style->setAttributeForKey(VXOptional::optionalWithObjectOrNil(associated).get(), xml_x_associated_character_style);
    style->setAttributeForKey(VXOptional::optionalWithObjectOrNil(pf::str(QStringLiteral("Next"))).get(), xml_x_next_style_name);
    const QString xml = styleArchiveXML(pf::Dictionary::withStringKeys({{"v", style}}).get());
    const QStringList children = childElementNames(elementText(xml, QStringLiteral("paragraph-style ref='ps-0'")));
    EXPECT_EQ(children.mid(0, 3), (QStringList{"name", "unique-id", "shortcut"}));
    EXPECT_TRUE(children.contains(QStringLiteral("associated-character-style")));
    EXPECT_TRUE(children.contains(QStringLiteral("next-style-name")));
    // Three fixed children (name, unique ID, shortcut), one for each of the 23 attributes, and the
    // two older elements, which repeat values already written in their newer form: 28 in all.
    EXPECT_EQ(children.size(), 3 + 23 + 2);

    auto read = pf::dynamicCast<VXParagraphStyle>(styleRoundTrip(style, VXParagraphStyle::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqualToStyleIgnoreNameIgnoreID(style.get(), false, true)) << "the associated style is a new object";
    // The comparison above does not look inside the associated style and so sees a different
    // object. This one goes into its contents and finds them equal, which shows that nothing was
    // lost.
    EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(style.get(), true));

    // An element written before the "x-" forms existed.
    const QString old = archiveWithRoot(
        QStringLiteral("<v>ps-0</v>"),
        QStringLiteral("<character-style ref='cs-0'><name>Lead</name><unique-id>c1</unique-id></character-style>"
                       "<paragraph-style ref='ps-0'><name>Body</name><unique-id>p1</unique-id>"
                       "<associated-character-style>cs-0</associated-character-style>"
                       "<next-style-name>Next</next-style-name></paragraph-style>"));
    // The old elements have other names and hold the bare reference and the bare text. Reading
    // must wrap each in a VXOptional and file it under the newer key, so that the rest of the code
    // needs to know just one form.
    auto root = styleUnarchivedXML(old, {{"v", VXParagraphStyle::xmlBuilder()}});
    auto* fromOld = pf::as<VXParagraphStyle>(root ? root->objectForKey("v") : nullptr);
    ASSERT_TRUE(fromOld);
    auto* optional = pf::as<VXOptional>(fromOld->attributeForKey(xml_x_associated_character_style));
    // Both the wrapper and the style inside are checked here because the next line uses them
    // without a test. The style is found through its pool reference cs-0.
    ASSERT_TRUE(optional && pf::as<VXCharacterStyle>(optional->object()));
    EXPECT_EQ(pf::as<VXCharacterStyle>(optional->object())->styleName(), QStringLiteral("Lead"));
    auto* next = pf::as<VXOptional>(fromOld->attributeForKey(xml_x_next_style_name));
    EXPECT_EQ(pf::stringValue(next->object()), QStringLiteral("Next"));
}

TEST_F(StyleParagraphTest, ReloadingBindsTheAssociatedStyleToTheEnvironmentsStyle)
{
    auto setStyle = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Lead"));
    auto set = VXStyleSet::initWithName(QStringLiteral("Set"));
    set->characterStylesArray()->addStyle(setStyle.get());
    auto environment = VXDocumentStyleEnvironment::initWithStyleSet(set.get());

    // The paragraph style is given a copy, as if it had come from elsewhere, so that the pointer
    // check below can tell whether it was replaced by the object in the set.
    auto copy = pf::dynamicCast<VXCharacterStyle>(setStyle->copyStyle(false));
    auto paragraph = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Body"));
    paragraph->setAttributeForKey(VXOptional::optionalWithObjectOrNil(copy).get(), xml_x_associated_character_style);
    // The environment is in force as the style context just for the length of this call. Left
    // installed, it would decide which styles later, unrelated lookups find.
    paragraph->reloadInternalsWithEnvironment(environment.get());
    auto* optional = pf::as<VXOptional>(paragraph->attributeForKey(xml_x_associated_character_style));
    // Equal contents would not be enough: the paragraph style must refer to the very object in the
    // set, or later changes to that style would not reach it.
    EXPECT_EQ(optional->object(), setStyle.get());
    EXPECT_EQ(VXStyleContextOverride(VXStyleKind::Character), nullptr) << "the environment is uninstalled afterwards";
}

// ---- lists ----

pf::Ref<pf::Dictionary> symbolAttributes(VXCharacterStyle* style, int variation)
{
    // Style and variation are separate keys, so an override can name one and leave the other to
    // the level. The tests below depend on that.
    return pf::Dictionary::withStringKeys(
        {{kCharacterStyleKey, pf::Ref<pf::Object>(style)},
         {kCharacterStyleVariationKey, pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(variation))}});
}

TEST_F(StyleListTest, NewStyleHasNineEqualBulletLevels)
{
    auto character = VXCharacterStyle::create();
    auto list = VXListStyle::initWithListStyleNameCharacterStyle(QStringLiteral("Bullets"), character.get());
    ASSERT_EQ(list->levelAttributes()->count(), 9u);
    // Levels are numbered from 1 to 9. Since all of them equal the first, what is checked on level
    // 1 or 3 afterwards holds for the others too.
    for (int level = 1; level <= 9; ++level)
        EXPECT_TRUE(list->listLevelAttributesForLevel(level)->isEqual(list->listLevelAttributesForLevel(1)));
    EXPECT_EQ(list->listLevelAttributesForLevel(1)->symbolType(), 9);
    auto symbol = list->listLevelAttributesForLevel(3)->symbolStringForIndexIsRTLStartIndex(0, false, 1);
    // The symbol string is two characters long: the bullet and a trailing U+0003. Code that
    // measures or replaces the symbol has to count both.
    EXPECT_EQ(symbol->string(), QString(QChar(0x2022)) + QChar(0x0003));
    EXPECT_EQ(symbol->attributeAtIndex(kCharacterStyleKey, 0, nullptr), character.get());
}

TEST_F(StyleListTest, OverrideOfTheSymbolVariationKeepsTheLevelsStyle)
{
    auto x = VXCharacterStyle::create();
    auto list = VXListStyle::initWithListStyleNameCharacterStyle(QStringLiteral("L"), x.get());
    // The level is derived and then stored back, since the derived attributes have no effect on
    // the list until they are set for level 2. That level now holds style x with variation 1.
    list->setListLevelAttributesForLevel(
        list->listLevelAttributesForLevel(2)->listLevelAttributesWithSymbolCharacterAttributes(symbolAttributes(x.get(), 1).get()).get(),
        2);
    auto onlyVariation = pf::Dictionary::withStringKeys(
        {{kCharacterStyleVariationKey, pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(2))}});
    // Symbol attributes are merged key by key. The override brings variation 2 and no style, so
    // the result takes style x from level 2 and the variation from the override. Replacing the
    // dictionary as a whole would lose the style.
    auto resolved = VXListLevelAttributesOverride::emptyOverride()
                        ->listLevelAttributesOverrideByAddingSymbolCharacterAttributes(onlyVariation.get())
                        ->resolveListLevelAttributesWithStyleListLevel(list.get(), 2);
    EXPECT_TRUE(resolved->symbolCharacterAttributes()->isEqual(symbolAttributes(x.get(), 2).get()));
    // Adding an empty dictionary brings no keys, so the level's own style and its variation 1
    // remain. It must not be read as a request to clear them.
    auto fromEmpty = VXListLevelAttributesOverride::emptyOverride()
                         ->listLevelAttributesOverrideByAddingSymbolCharacterAttributes(pf::Dictionary::create().get())
                         ->resolveListLevelAttributesWithStyleListLevel(list.get(), 2);
    EXPECT_TRUE(fromEmpty->symbolCharacterAttributes()->isEqual(symbolAttributes(x.get(), 1).get()));
}

TEST_F(StyleListTest, AddingAnOverrideTakesItsFirstActiveFieldOnly)
{
    // Two fields are active here: the margin position at 20 and the indent position at 30.
    auto both = VXListLevelAttributesOverride::emptyOverride()
                    ->listLevelAttributesOverrideByAddingMarginPosition(20)
                    ->listLevelAttributesOverrideByAddingIndentPosition(30);
    auto added = VXListLevelAttributesOverride::emptyOverride()->listLevelAttributeOverrideByAddingOverride(both.get());
    // The active fields are a bit mask. Equality with this single flag shows that the indent was
    // left behind, so someone who wants both fields has to add them one at a time.
    EXPECT_EQ(added->activeOverrides(), uint32_t(VXListOverrideMarginPosition));
    EXPECT_EQ(added->marginPosition(), 20.0);
    // With no active field to take, the result is null and not an empty override, so callers must
    // test it before chaining another call.
    EXPECT_EQ(VXListLevelAttributesOverride::emptyOverride()->listLevelAttributeOverrideByAddingOverride(
                  VXListLevelAttributesOverride::emptyOverride()),
              nullptr);
}

TEST_F(StyleListTest, RedundantLevelOverridesNeedTheParagraphsLevel)
{
    auto list = VXListStyle::initWithListStyleNameCharacterStyle(QStringLiteral("L"), VXCharacterStyle::create().get());
    // An override without active fields changes nothing, so it is redundant at whatever level it
    // is asked about.
    EXPECT_TRUE(VXListLevelAttributesOverride::emptyOverride()->isRedundantOverrideToStyleListLevel(list.get(), 5));
    // The two differ in the margin position alone. A value of 9 is what a level of this new list
    // already has, so it is redundant, while 10 is a real change.
    auto same = VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(9);
    auto other = VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(10);
    auto paragraph = pf::Dictionary::withStringKeys({{kListAttributeOverride(3), same}, {kListAttributeOverride(4), other}});
    EXPECT_EQ(list->collectRedundentOverrideKeys(paragraph.get()), nullptr) << "no \"listLevel\": nothing is examined";

    auto withLevel = paragraph->mutableCopy();
    // The paragraph is put at level 7, which has no override here. The key for level 3 is reported
    // all the same: the presence of the list level starts the search and its value does not narrow
    // it. Level 4 is left out because its margin differs.
    withLevel->setObjectForKey(pf::Ref<pf::Object>(VXListLevel::listLevelWithValue(7)), kListLevel);
    auto keys = list->collectRedundentOverrideKeys(withLevel.get());
    ASSERT_TRUE(keys);
    EXPECT_TRUE(keys->isEqual(pf::Array::withObjects({pf::str(kListAttributeOverride(3))}).get()))
        << "every level is examined, whatever the paragraph's own";
}

TEST_F(StyleListTest, OverrideKeepsItsActiveFieldsThroughAnArchive)
{
    auto character = VXCharacterStyle::create();
    // The first case sets a position of 0, which must stay active after reading and not be
    // mistaken for a field that was never set. The second joins a number with symbol attributes
    // that refer to a style, and the last has no active field.
    const pf::Ref<VXListLevelAttributesOverride> overrides[] = {
        VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingSymbolPosition(0),
        VXListLevelAttributesOverride::emptyOverride()
            ->listLevelAttributesOverrideByAddingSymbolType(3)
            ->listLevelAttributesOverrideByAddingSymbolCharacterAttributes(symbolAttributes(character.get(), 2).get()),
        pf::Ref<VXListLevelAttributesOverride>(VXListLevelAttributesOverride::emptyOverride()),
    };
    for (const auto& o : overrides) {
        auto read = pf::dynamicCast<VXListLevelAttributesOverride>(styleRoundTrip(o, VXListLevelAttributesOverride::xmlBuilder()));
        ASSERT_TRUE(read);
        // The mask is compared apart from the contents, so that a field lost or gained in the
        // archive shows up directly.
        EXPECT_EQ(read->activeOverrides(), o->activeOverrides());
        EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(o.get(), true));
    }
}

TEST_F(StyleListTest, ALevelKeepsTheEnclosingLevelsItShowsThroughAnArchiveAndAnOverride)
{
    auto character = VXCharacterStyle::create();
    auto style = VXListStyle::initWithListStyleNameCharacterStyle(QStringLiteral("L"), character.get());
    // Level 3 has two levels above it, so 2 shows both of them, as in a number of the form 1.2.3.
    style->setListLevelAttributesForLevel(style->listLevelAttributesForLevel(3)->listLevelAttributesWithShownEnclosingLevels(2).get(), 3);
    auto read = pf::dynamicCast<VXListStyle>(styleRoundTrip(style, VXListStyle::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->listLevelAttributesForLevel(3)->shownEnclosingLevels(), 2);
    // The count belongs to one level: changing level 3 must not reach its neighbour, even though
    // the levels started out equal.
    EXPECT_EQ(read->listLevelAttributesForLevel(2)->shownEnclosingLevels(), 0);
    // The two levels differ in nothing else, so this shows that the count takes part in the
    // comparison. Without it a change of the count alone would pass unnoticed.
    EXPECT_FALSE(style->listLevelAttributesForLevel(3)->isEqual(style->listLevelAttributesForLevel(2)));
    // The override sets the symbol type and nothing more. Whatever it does not carry, the count
    // included, has to be taken over from the level when it is resolved.
    auto resolved = VXListLevelAttributesOverride::emptyOverride()
                        ->listLevelAttributesOverrideByAddingSymbolType(2)
                        ->resolveListLevelAttributesWithStyleListLevel(style.get(), 3);
    EXPECT_EQ(resolved->shownEnclosingLevels(), 2) << "an override keeps the level's";
}

TEST_F(StyleListTest, LevelsCompareTheirSymbolStylesWithIDs)
{
    auto a = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Sym"));
    auto b = pf::dynamicCast<VXCharacterStyle>(a->copyStyle(true));
    // The lists have the same name and the same default levels and differ just in the symbol
    // style: one uses a, the other its copy. Ignoring style IDs applies to the lists themselves
    // and does not extend to the symbol styles inside their levels, so the lists count as
    // different.
    auto listA = VXListStyle::initWithListStyleNameCharacterStyle(QStringLiteral("L"), a.get());
    auto listB = VXListStyle::initWithListStyleNameCharacterStyle(QStringLiteral("L"), b.get());
    EXPECT_FALSE(listA->isDeeplyEqualIgnoreStyleIDs(listB.get(), true));

    auto read = pf::dynamicCast<VXListStyle>(styleRoundTrip(listA, VXListStyle::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->levelAttributes()->count(), 9u);
    // Neither name nor ID is ignored here, so the archive has to bring back the identity of the
    // list as well as that of its symbol style.
    EXPECT_TRUE(read->isEqualToStyleIgnoreNameIgnoreID(listA.get(), false, false))
        << "the symbol style read back is equal in name, ID and values";
}

} // namespace

// Reading succeeds although the levels element is empty. Each of the nine levels then has to
// answer with the one from the default list style, so that code asking for a level from 1 to 9
// gets usable attributes even from such a file.
TEST_F(StyleListTest, AStyleReadWithFewerThanNineLevelsGetsDefaultLevelsForTheRest)
{
    // A damaged file: the style holds no levels at all.
    const QString xml = archiveWithRoot(QStringLiteral("<v>ls-0</v>"),
                                        QStringLiteral("<list-style ref='ls-0'><name>Short</name><unique-id>l1</unique-id>"
                                                       "<levels/></list-style>"));
    auto root = styleUnarchivedXML(xml, {{"v", VXListStyle::xmlBuilder()}});
    auto* read = pf::as<VXListStyle>(root ? root->objectForKey("v") : nullptr);
    ASSERT_TRUE(read);
    for (int level = 1; level <= 9; ++level)
        EXPECT_TRUE(pf::isEqual(read->listLevelAttributesForLevel(level),
                                VXListStyle::defaultListStyle()->listLevelAttributesForLevel(level)))
            << level;
}
