// Replace items: combinations kept once per area, matched exactly (tab
// identification aside), titled, described and sorted for the replace
// sheet, and reduced to those the user chose a replacement for.

#include "structures/testing/AttributeReplaceTestSupport.h"

#include "structure-operations/replace/VXAttributeReplaceItemArray.h"
#include "structure-operations/replace/VXCharacterAttributeReplaceItem.h"
#include "structure-operations/replace/VXParagraphAttributeReplaceItem.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/tabs/VXTabGroup.h"

#include "pf/Number.h"

#include "attributes/values/VXFloat.h"

using namespace replacetest;

namespace {

// One tab that is the same in all but its identification, so two groups made with different
// numbers differ in nothing else.
pf::Ref<VXTabGroup> replaceItemTabs(uint64_t identification)
{
    auto tab = VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::tabTypeWithValue(2), 36, u'.', VXTabLeaderType::tabLeaderTypeWithValue(0), identification);
    return VXTabGroup::initWithTabs(pf::Array::withObjects({tab}).get());
}

// Joins title and area as "title@area", so a single list comparison checks the sort order by both.
QStringList replaceItemTitles(const VXAttributeReplaceItemArray* array)
{
    QStringList titles;
    for (uint64_t i = 0; i < array->count(); ++i)
        titles << array->objectAtIndex(i)->title() + QStringLiteral("@") + QString::number(array->objectAtIndex(i)->area());
    return titles;
}

} // namespace

TEST(AttributeReplaceItems, EachCombinationIsOneItemPerAreaAndMatchesOnlyExactly)
{
    ReplaceItemStyles s;
    auto items = VXAttributeReplaceItemArray::create();
    // Wraps each combination in an item of its own; whether it stays separate is decided when the
    // array takes it in.
    auto add = [&](const pf::Ref<pf::Dictionary>& attributes, int32_t area) {
        items->addAttributeReplaceItem(VXCharacterAttributeReplaceItem::initWithSourceAttributesAreaStyleSet(attributes.get(), area, s.set.get()).get());
    };
    // Five additions leave three items. The first two merge into index 0, the two with tabs merge
    // into index 1, and the one for area 3 becomes index 2, although its attributes equal those of
    // the first.
    add(replaceItemCharacters(s.body.get()), 0);
    add(replaceItemCharacters(s.body.get(), 0), 0);                                   // the base variation named
    add(replaceItemCharacters(s.body.get(), -1, {{"tab-stops", replaceItemTabs(1)}}), 0);
    add(replaceItemCharacters(s.body.get(), -1, {{"tab-stops", replaceItemTabs(2)}}), 0);  // only the tab's number differs
    add(replaceItemCharacters(s.body.get()), 3);                                      // another area
    // The index reads below need these items, so a wrong count ends the test here.
    ASSERT_EQ(items->count(), 3u);
    // The two replacements differ in their variation, 2 and 3, which serves as a label: the
    // variation of a found replacement tells which item answered.
    items->objectAtIndex(0)->setReplacementAttributes(replaceItemCharacters(s.aside.get(), 2).get());
    items->objectAtIndex(1)->setReplacementAttributes(replaceItemCharacters(s.aside.get(), 3).get());

    struct Probe {
        const char* name;
        pf::Ref<pf::Dictionary> attributes;
        int32_t area;
        int expectedVariation;   // of the replacement found; -1: none
    };
    // The tab probe uses number 9, which neither addition had, and names the base variation, which
    // they left out; it still reaches index 1 and so variation 3. The probe with a size added
    // finds nothing, because there is no falling back to the nearest combination.
    const Probe probes[] = {
        {"without a variation", replaceItemCharacters(s.body.get()), 0, 2},
        {"base variation", replaceItemCharacters(s.body.get(), 0), 0, 2},
        {"tab differing only in number", replaceItemCharacters(s.body.get(), 0, {{"tab-stops", replaceItemTabs(9)}}), 0, 3},
        {"one override more", replaceItemCharacters(s.body.get(), 0, {{kCharacterMainSizeKey, pf::num(9)}}), 0, -1},
        {"another variation", replaceItemCharacters(s.body.get(), 1), 0, -1},
        {"another area", replaceItemCharacters(s.body.get()), 5, -1},
    };
    for (const Probe& probe : probes) {
        pf::Dictionary* found = items->findReplacmentForSourceAttributesArea(probe.attributes.get(), probe.area);
        if (probe.expectedVariation < 0) {
            // A combination without an item is answered with null, not with an empty dictionary.
            // The continue keeps such a probe away from the ASSERT below.
            EXPECT_EQ(found, nullptr) << probe.name;
            continue;
        }
        // ASSERT leaves the whole test, so after a failure here the remaining probes are not run.
        ASSERT_TRUE(found) << probe.name;
        EXPECT_EQ(found->objectForKey(kCharacterStyleVariationKey),
                  VXCharacterStyleVariation::characterStyleVariationWithValue(probe.expectedVariation))
            << probe.name;
    }
}

TEST(AttributeReplaceItems, ReplacementsAreSetClearedAndDropped)
{
    ReplaceItemStyles s;
    auto items = VXAttributeReplaceItemArray::create();
    // The same combination in three areas gives three items, with index 0, 1 and 2 standing for
    // areas 0, 2 and 4. They are later set, cleared and left alone, in that order.
    for (int32_t area : {0, 2, 4})
        items->addAttributeReplaceItem(
            VXParagraphAttributeReplaceItem::initWithSourceAttributesAreaStyleSet(replaceItemParagraph(s.normal.get()).get(), area, s.set.get()).get());
    // Built separately from the items' own attributes, so it is found by its content and not by
    // identity.
    auto probe = replaceItemParagraph(s.normal.get());
    EXPECT_EQ(items->findReplacmentForSourceAttributesArea(probe.get(), 0), nullptr);   // never set
    EXPECT_FALSE(items->hasReplacedItems());

    items->objectAtIndex(0)->setReplacementAttributes(replaceItemParagraph(s.quote.get(), VXParagraphDirection::rightToLeft()).get());
    // The first replacement had a direction and this one has none. The isEqual check below would
    // fail if the old direction were left behind.
    items->objectAtIndex(0)->setReplacementAttributes(replaceItemParagraph(s.quote.get()).get());   // replaces the whole
    items->objectAtIndex(1)->setReplacementAttributes(replaceItemParagraph(s.quote.get()).get());
    items->objectAtIndex(1)->clearReplacementAttributes();
    pf::Dictionary* chosen = items->findReplacmentForSourceAttributesArea(probe.get(), 0);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->isEqual(replaceItemParagraph(s.quote.get()).get()));
    // Cleared differs from never set: a cleared item answers with an empty dictionary, an item
    // never set with null. Callers have to tell the two apart.
    pf::Dictionary* cleared = items->findReplacmentForSourceAttributesArea(probe.get(), 2);
    ASSERT_TRUE(cleared);
    EXPECT_TRUE(cleared->isEmpty());
    EXPECT_TRUE(items->hasReplacedItems());
    EXPECT_TRUE(items->containsItemsOfArea(4));
    EXPECT_FALSE(items->containsItemsOfArea(1));

    // Area 2 was cleared and area 4 never set; both count as not replaced and go, which leaves
    // only area 0.
    items->removeNonReplacedItems();
    ASSERT_EQ(items->count(), 1u);
    EXPECT_EQ(items->objectAtIndex(0)->area(), 0);
    // Clearing the last item and reducing again empties the array, and an empty array reports no
    // replaced items.
    items->objectAtIndex(0)->clearReplacementAttributes();
    items->removeNonReplacedItems();
    EXPECT_EQ(items->count(), 0u);
    EXPECT_FALSE(items->hasReplacedItems());
}

TEST(AttributeReplaceItems, TitlesNameTheStyleVariationDirectionAndOverrides)
{
    ReplaceItemStyles s;
    // Read from the variation itself, so the expected titles follow its wording.
    const QString base = VXCharacterStyleVariation::characterStyleVariationWithValue(0)->variationName();
    // The displayed name depends on the style set it is asked for. If it were plain "Aside", the
    // title check below would not show that the mark is carried over, hence the assertion.
    const QString diamond = s.aside->uiName(s.set.get());
    ASSERT_NE(diamond, QStringLiteral("Aside"));   // the document's own style is marked
    auto character = [&](const pf::Ref<pf::Dictionary>& attributes) {
        return VXCharacterAttributeReplaceItem::initWithSourceAttributesAreaStyleSet(attributes.get(), 0, s.set.get())->title();
    };
    auto paragraph = [&](const pf::Ref<pf::Dictionary>& attributes) {
        return VXParagraphAttributeReplaceItem::initWithSourceAttributesAreaStyleSet(attributes.get(), 0, s.set.get())->title();
    };
    // Characters get a variation in parentheses even when the attributes name none: the base one
    // stands in.
    EXPECT_EQ(character(replaceItemCharacters(s.body.get())), QStringLiteral("Body (%1)").arg(base));
    // The number counts the overrides, here size and tracking. Style and variation are already in
    // the name and are not counted.
    EXPECT_EQ(character(replaceItemCharacters(s.body.get(), 0, {{kCharacterMainSizeKey, pf::num(9)}, {kCharacterTrackingKey, pf::num(2)}})),
              QStringLiteral("Body (%1)+2").arg(base));
    EXPECT_EQ(character(replaceItemCharacters(s.aside.get())), QStringLiteral("%1 (%2)").arg(diamond, base));
    // A paragraph without a direction gets no parentheses, unlike a character title.
    EXPECT_EQ(paragraph(replaceItemParagraph(s.normal.get())), QStringLiteral("Normal"));
    // The direction goes into the parentheses and is left out of the count, so only the space
    // below makes up the "+1".
    EXPECT_EQ(paragraph(replaceItemParagraph(s.normal.get(), VXParagraphDirection::rightToLeft(),
                                             {{xml_space_below, VXFloat::floatWithNumber(6)}})),
              QStringLiteral("Normal (%1)+1").arg(VXParagraphDirection::rightToLeft()->stringDescription()));
}

TEST(AttributeReplaceItems, DescriptionsListTheSetAttributesInTheirFixedOrder)
{
    ReplaceItemStyles s;
    // The tracking is put in first; the lines still come size, then tracking.
    auto sized = replaceItemCharacters(s.body.get(), 0, {{kCharacterTrackingKey, pf::num(3)}, {kCharacterMainSizeKey, VXFloat::floatWithNumber(12)}});
    // The size 12 prints with three decimals and the tracking 3 as a bare number. Lines are joined
    // by a line break, with none after the last.
    EXPECT_EQ(VXCharacterAttributeReplaceItem::initWithSourceAttributesAreaStyleSet(sized.get(), 0, s.set.get())->stringDescription(),
              QStringLiteral("Main font size: 12.000\nTracking: 3"));
    // Style and variation belong to the title, so a combination with nothing else has an empty
    // description.
    EXPECT_EQ(VXCharacterAttributeReplaceItem::initWithSourceAttributesAreaStyleSet(replaceItemCharacters(s.body.get()).get(), 0, s.set.get())
                  ->stringDescription(),
              QString());
    // A value of "no" is still a set attribute and gets a line with its own wording; it is not
    // skipped as if it were absent. The limit of 80 prints as a percentage.
    auto tops = replaceItemParagraph(s.normal.get(), nullptr, {{xml_space_above_top, pf::Ref<pf::Object>(VXBool::no())},
                                                              {xml_whitespace_compression_limit, VXFloat::floatWithNumber(80)}});
    EXPECT_EQ(VXParagraphAttributeReplaceItem::initWithSourceAttributesAreaStyleSet(tops.get(), 0, s.set.get())->stringDescription(),
              QStringLiteral("Don't use space above in column/page tops\nWhitespace compression limit: 80%"));
}

TEST(AttributeReplaceItems, SortingGroupsByAreaThenSetStylesFirst)
{
    ReplaceItemStyles s;
    // Zebra is put into the set and sorts last by name. Standing before Aside in the result shows
    // that belonging to the set outranks the alphabet.
    auto zebra = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Zebra"));
    s.set->characterStylesArray()->addStyle(zebra.get());
    auto characters = VXAttributeReplaceItemArray::create();
    auto addCharacters = [&](const pf::Ref<pf::Dictionary>& attributes, int32_t area) {
        characters->addAttributeReplaceItem(
            VXCharacterAttributeReplaceItem::initWithSourceAttributesAreaStyleSet(attributes.get(), area, s.set.get()).get());
    };
    // Six different combinations of attributes and area, so none merge, added in an order unlike
    // the sorted one.
    addCharacters(replaceItemCharacters(s.aside.get()), 5);
    addCharacters(replaceItemCharacters(s.aside.get()), 0);   // the document's style, named first alphabetically
    addCharacters(replaceItemCharacters(zebra.get()), 0);
    addCharacters(replaceItemCharacters(s.body.get(), 0, {{kCharacterTrackingKey, pf::num(1)}}), 0);
    addCharacters(replaceItemCharacters(s.body.get(), 0), 0);
    addCharacters(replaceItemCharacters(s.body.get()), 4);
    characters->sort();
    const QString base = VXCharacterStyleVariation::characterStyleVariationWithValue(0)->variationName();
    const QString asideName = s.aside->uiName(s.set.get());
    // Areas run 0, 4, 5. Within area 0 the set's styles come by name, Body then Zebra, with plain
    // Body before Body with one override, and the document's own style comes after them.
    EXPECT_EQ(replaceItemTitles(characters.get()),
              (QStringList{QStringLiteral("Body (%1)@0").arg(base), QStringLiteral("Body (%1)+1@0").arg(base),
                           QStringLiteral("Zebra (%1)@0").arg(base), QStringLiteral("%1 (%2)@0").arg(asideName, base),
                           QStringLiteral("Body (%1)@4").arg(base), QStringLiteral("%1 (%2)@5").arg(asideName, base)}));

    auto paragraphs = VXAttributeReplaceItemArray::create();
    // The cast is needed because a braced list in a range-for must have one element type, and a
    // bare nullptr has a different one. Right-to-left goes in first, so the sort has to move it.
    for (VXParagraphDirection* direction : {VXParagraphDirection::rightToLeft(), static_cast<VXParagraphDirection*>(nullptr)})
        paragraphs->addAttributeReplaceItem(VXParagraphAttributeReplaceItem::initWithSourceAttributesAreaStyleSet(
                                                replaceItemParagraph(s.normal.get(), direction).get(), 0, s.set.get())
                                                .get());
    paragraphs->sort();
    // An item without a direction sorts before one that has a direction.
    EXPECT_EQ(pf::as<VXParagraphAttributeReplaceItem>(paragraphs->array()->objectAtIndex(0))->paragraphDirection(), nullptr);
}

TEST(AttributeReplaceItems, TheBaseItemReportsWhatOnlyItsKindsAnswer)
{
    // Started before the item is made, so the whole exchange is captured.
    LogCapture log;
    // An empty dictionary and a null style set are enough, because the base item answers with
    // fixed defaults: empty strings, 0 and false.
    auto item = VXAttributeReplaceItem::initWithSourceAttributesAreaStyleSet(pf::Dictionary::create().get(), 0, nullptr);
    EXPECT_EQ(item->title(), QString());
    EXPECT_EQ(item->stringDescription(), QString());
    EXPECT_EQ(item->compare(item.get()), 0);
    EXPECT_FALSE(item->isGlobalStyle());
    // Each of the four calls above logs one line, in call order. Adding, dropping or reordering a
    // call there changes this list.
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("(E) VXAttributeReplaceItem: titleForCharacterAttributes should be implemented by subclass"),
                                        QStringLiteral("(E) VXAttributeReplaceItem: descriptionForCharacterAttributes should be implemented by subclass"),
                                        QStringLiteral("(E) VXAttributeReplaceItem: compare should be implemented by subclass"),
                                        QStringLiteral("(E) -[VXAttributeReplaceItem isGlobalStyle] not implemented by subclass")}));
}
