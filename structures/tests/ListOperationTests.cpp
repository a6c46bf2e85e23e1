// List bounds, resolved list levels and the list commands, tracked and not.

#include "structures/testing/ChangesTestSupport.h"

#include "text/testing/TextTestSupport.h"

#include "structures/changes/VXAttributesChangeClasses.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "structure-operations/lists/VXListOperations.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

using changestest::attrs;
using changestest::author;

namespace {

// Runs the list commands over small texts of three paragraphs and reads the attributes back at
// known offsets. Helpers make the attributes of a list paragraph, join three paragraphs with an
// end of text, and give the level at an offset, with 0 for no list. Ranges may start or end inside
// a paragraph, and many checks look at offsets outside the range to see how far a command reaches.
// Passing an author makes a command record what was there before; passing null changes the text
// without a record.
VXListStyle* bulletsStyle()
{
    // One shared object serves all tests, because they compare the style by pointer and an equal
    // copy would fail.
    static pf::Ref<VXListStyle> style = VXListStyle::initWithListStyleNameCharacterStyle(
        "Bullets", VXCharacterStyle::annotationCharacterStyle());
    return style.get();
}

pf::Ref<pf::Object> listLevelObject(int level) { return pf::Ref<pf::Object>(VXListLevel::listLevelWithValue(level)); }

// Sets only a level and a style, so a paragraph has no overrides or start-at value unless a test
// adds them.
pf::Ref<pf::Dictionary> listParagraph(int level, VXListStyle* style = VXListStyle::defaultListStyle())
{
    return attrs({{kListLevel, listLevelObject(level)}, {kListStyleKey, pf::Ref<pf::Object>(style)}});
}

// "one\r", "two\r", "three\r", end of text: offsets 0, 4, 8 and 14.
pf::Ref<pf::MutableAttributedString> threeParagraphs(const pf::Ref<pf::Dictionary>& first, const pf::Ref<pf::Dictionary>& second,
                                                     const pf::Ref<pf::Dictionary>& third)
{
    // The end of text takes the third paragraph's attributes, so a list in the third paragraph
    // runs on to offset 15, the length of the text.
    return changestest::text({{"one\r", first}, {"two\r", second}, {"three\r", third}, {eotString(), third}});
}

// Returns 0 where there is no level, which lets the tests write "no list" as a number beside the
// levels 1 to 9.
int levelAt(const pf::AttributedString* text, uint64_t offset)
{
    auto* level = pf::as<VXListLevel>(text->attributeAtIndex(kListLevel, offset, nullptr));
    return level ? level->value() : 0;
}

} // namespace

TEST(ListOperations, ListBounds)
{
    // The second and third paragraphs have different levels but form one list, which runs from 4
    // to 15 and so has length 11.
    auto text = threeParagraphs(nullptr, listParagraph(1), listParagraph(2));
    EXPECT_EQ(extendRangeToListBounds(text.get(), pf::makeRange(5, 0)), pf::makeRange(4, 11));
    // The range starts in the plain first paragraph and reaches into the list. The result starts
    // at 4, so the plain paragraph is left out.
    EXPECT_EQ(extendRangeToListBounds(text.get(), pf::makeRange(1, 5)), pf::makeRange(4, 11));
    // Only the location is compared when there is no list, so nothing is said about the length
    // that comes with NotFound.
    EXPECT_EQ(extendRangeToListBounds(text.get(), pf::makeRange(0, 3)).location, pf::NotFound);
    auto middle = threeParagraphs(nullptr, listParagraph(1), nullptr);
    // The range covers 1 to 11, wider than the list on both sides, and the result shrinks to the
    // second paragraph alone. The bounds are therefore not always at least as wide as the range
    // passed in.
    EXPECT_EQ(extendRangeToListBounds(middle.get(), pf::makeRange(1, 10)), pf::makeRange(4, 4));
    auto plain = threeParagraphs(nullptr, nullptr, nullptr);
    EXPECT_EQ(extendRangeToListBounds(plain.get(), pf::makeRange(0, plain->length())).location, pf::NotFound);
}

TEST(ListOperations, ResolvedLevelAttributesAndNeighbours)
{
    auto margin = VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(42);
    // The keys for overrides and start-at values contain the level, so they must be made for level
    // 2, the paragraph's own, to be found when its level is resolved.
    auto overridden = listParagraph(2)->mutableCopy();
    overridden->setObjectForKey(margin, kListAttributeOverride(2));
    overridden->setObjectForKey(pf::num(7), kListStartAt(2));
    overridden->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft()), xml_direction);
    auto text = threeParagraphs(listParagraph(1, bulletsStyle()), overridden, nullptr);

    bool rtl = false;
    int startAt = 0;
    // Offset 5 is inside the second paragraph. The margin comes from the override, the start value
    // from the start-at key and the direction from the paragraph.
    auto resolved = listLevelAttributesAtIsRTLStartAtIndex(text.get(), 5, &rtl, &startAt);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->marginPosition(), 42);
    EXPECT_TRUE(rtl);
    EXPECT_EQ(startAt, 7);
    // The two variables still hold true and 7 from the call above. Getting false and 1 shows that
    // they are written even when the paragraph sets neither.
    auto plainLevel = listLevelAttributesAtIsRTLStartAtIndex(text.get(), 0, &rtl, &startAt);
    // Without an override the style's own object is returned, not a copy.
    EXPECT_EQ(plainLevel.get(), bulletsStyle()->listLevelAttributesForLevel(1));
    EXPECT_FALSE(rtl);
    EXPECT_EQ(startAt, 1);
    // A plain paragraph gives null, and the two output pointers may be null when they are not
    // wanted.
    EXPECT_FALSE(listLevelAttributesAtIsRTLStartAtIndex(text.get(), 9, nullptr, nullptr));

    // Around a range: the list paragraph before it, else the one at its end,
    // else only the default style; the level is never taken along.
    auto before = listAttributesAroundRangeDefaultListStyle(text.get(), pf::makeRange(4, 0), nullptr);
    EXPECT_EQ(before->objectForKey(kListStyleKey), bulletsStyle());
    EXPECT_EQ(before->objectForKey(kListLevel), nullptr);
    // Nothing stands before offset 0, so the paragraph at the end of the range, offset 4, is used,
    // and its override comes along.
    auto after = listAttributesAroundRangeDefaultListStyle(text.get(), pf::makeRange(0, 4), nullptr);
    EXPECT_TRUE(pf::isEqual(after->objectForKey(kListAttributeOverride(2)), margin.get()));
    // Offset 9 lies inside the plain third paragraph. The list in the second paragraph does not
    // touch the range, so only the default style is returned.
    auto fallback = listAttributesAroundRangeDefaultListStyle(text.get(), pf::makeRange(9, 0), bulletsStyle());
    EXPECT_EQ(fallback->count(), 1u);
    EXPECT_EQ(fallback->objectForKey(kListStyleKey), bulletsStyle());
}

TEST(ListOperations, ChangingLevels)
{
    auto defaults = attrs({{kListStyleKey, pf::Ref<pf::Object>(bulletsStyle())}});
    // The levels describe the three paragraphs before the command, which is run on the middle one
    // only. The expected level is the middle one's afterwards.
    struct Case {
        const char* name;
        int before, middle, after;   // 0: no list
        int step;
        int expected;
    };
    // A step is added to the level and held at 9, so 3 becomes 4 while 9 stays. Going from 1 to 0
    // ends the list, as does a step of zero from any level. A plain paragraph raised between
    // levels 2 and 5 starts at 1 and takes neither neighbour's level.
    const Case cases[] = {
        {"raise", 0, 3, 0, 1, 4},
        {"raise at nine", 0, 9, 0, 1, 9},
        {"lower", 0, 3, 0, -1, 2},
        {"lower at one ends the list", 0, 1, 0, -1, 0},
        {"step zero ends the list", 0, 4, 0, 0, 0},
        {"lower a plain paragraph", 0, 0, 0, -1, 0},
        {"join between two lists", 2, 0, 5, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto paragraph = [&](int level) { return level ? listParagraph(level) : nullptr; };
        // A plain middle paragraph gets an empty dictionary. A list paragraph also gets a start-at
        // value, so that ending the list has one to remove.
        auto middle = paragraph(c.middle) ? paragraph(c.middle)->mutableCopy() : pf::MutableDictionary::create();
        if (c.middle)
            middle->setObjectForKey(pf::num(3), kListStartAt(c.middle));
        auto text = threeParagraphs(paragraph(c.before), middle, paragraph(c.after));
        // The menus' answer before the change: on exactly where it alters.
        EXPECT_EQ(listLevelChangeAltersRange(text.get(), pf::makeRange(4, 1), c.step), c.expected != c.middle);
        // The range holds a single character, yet the whole paragraph must change. That is why the
        // level is read at 4 and again at 7, the paragraph's closing return.
        changeListLevelInRangeStepDefaultListAttributesChangeAuthorTimeStamp(text.get(), pf::makeRange(4, 1), c.step,
                                                                            defaults.get(), nullptr, 0);
        EXPECT_EQ(levelAt(text.get(), 4), c.expected);
        EXPECT_EQ(levelAt(text.get(), 7), c.expected);
        // The paragraph before must keep its level, also when the middle one joins its list.
        EXPECT_EQ(levelAt(text.get(), 0), c.before);
        if (!c.expected) {
            // Ending a list takes the style, the overrides and the start-at
            // values with it.
            EXPECT_EQ(text->attributeAtIndex(kListStyleKey, 4, nullptr), nullptr);
            // A paragraph that was plain has no level to build the key from, so the key of level 1
            // is checked instead.
            EXPECT_EQ(text->attributeAtIndex(kListStartAt(c.middle ? c.middle : 1), 4, nullptr), nullptr);
        }
    }

    // A selection over several paragraphs: one that would change is enough.
    auto mixed = threeParagraphs(listParagraph(9), nullptr, nullptr);
    // The first paragraph is at 9 and cannot rise, but the plain ones after it could join a list,
    // so the answer is yes. Over the first paragraph alone it is no.
    EXPECT_TRUE(listLevelChangeAltersRange(mixed.get(), pf::makeRange(0, mixed->length()), 1));
    EXPECT_FALSE(listLevelChangeAltersRange(mixed.get(), pf::makeRange(0, 1), 1));
    EXPECT_TRUE(listLevelChangeAltersRange(mixed.get(), pf::makeRange(0, mixed->length()), -1));
    // A step of zero ends lists, and this range holds none to end.
    EXPECT_FALSE(listLevelChangeAltersRange(mixed.get(), pf::makeRange(4, 5), 0));

    // Joining: from the list before it, else after it, else the defaults.
    auto afterOnly = threeParagraphs(nullptr, nullptr, listParagraph(2, bulletsStyle()));
    // The defaults now name another style than the list after the range, so finding the bullets
    // can only mean that they came from that list.
    defaults = attrs({{kListStyleKey, pf::Ref<pf::Object>(VXListStyle::defaultListStyle())}});
    changeListLevelInRangeStepDefaultListAttributesChangeAuthorTimeStamp(afterOnly.get(), pf::makeRange(4, 1), 1,
                                                                        defaults.get(), nullptr, 0);
    EXPECT_EQ(afterOnly->attributeAtIndex(kListStyleKey, 4, nullptr), bulletsStyle());
    // The style comes from the neighbour but its level 2 does not; a joining paragraph starts at
    // 1.
    EXPECT_EQ(levelAt(afterOnly.get(), 4), 1);
    EXPECT_EQ(levelAt(afterOnly.get(), 0), 0);
    auto none = threeParagraphs(nullptr, nullptr, nullptr);
    // An empty range still acts on the paragraph it stands in. No list touches it, so the defaults
    // give the style.
    changeListLevelInRangeStepDefaultListAttributesChangeAuthorTimeStamp(none.get(), pf::makeRange(8, 0), 1,
                                                                        defaults.get(), nullptr, 0);
    EXPECT_EQ(none->attributeAtIndex(kListStyleKey, 8, nullptr), VXListStyle::defaultListStyle());
    EXPECT_EQ(levelAt(none.get(), 8), 1);
}

TEST(ListOperations, TrackedLevelsRecordTheAuthorAndLeaveDeletedParagraphs)
{
    auto dana = author("Dana");
    auto deleted = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(VXCharacterInsertionDeletionTypeDeletion,
                                                                                      false, dana.get(), 3);
    // The deletion mark is put on the whole third paragraph, its closing return included.
    auto gone = listParagraph(2)->mutableCopy();
    gone->setObjectForKey(deleted, kCharacterDeletionKey);
    auto text = threeParagraphs(listParagraph(9), listParagraph(2), gone);
    // No defaults are passed, since all three paragraphs are in a list already and none has to
    // join one.
    changeListLevelInRangeStepDefaultListAttributesChangeAuthorTimeStamp(text.get(), pf::makeRange(0, text->length()), 1,
                                                                        nullptr, dana.get(), 10);
    EXPECT_EQ(levelAt(text.get(), 0), 9);
    EXPECT_EQ(text->attributeAtIndex(kParagraphAttributesChangeKey, 0, nullptr), nullptr) << "level 9 stays, unrecorded";
    EXPECT_EQ(levelAt(text.get(), 4), 3);
    // The record is kept on the paragraph itself and holds the attributes from before the change:
    // the level reads 3 now and 2 in the record.
    auto* record = pf::as<VXAttributesChange>(text->attributeAtIndex(kParagraphAttributesChangeKey, 4, nullptr));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->author(), dana.get());
    EXPECT_TRUE(pf::isEqual(record->originalAttributes()->objectForKey(kListLevel), listLevelObject(2).get()));
    EXPECT_EQ(levelAt(text.get(), 8), 2) << "a deleted paragraph keeps its level";
}

TEST(ListOperations, StylesOverridesAndReplacement)
{
    // Setting a style makes plain paragraphs level-1 list paragraphs and drops
    // the overrides; an override reaches list paragraphs only.
    auto margin = VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(10);
    auto indent = VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingIndentPosition(20);
    auto overridden = listParagraph(2)->mutableCopy();
    overridden->setObjectForKey(margin, kListAttributeOverride(2));
    auto text = threeParagraphs(nullptr, overridden, nullptr);
    // The range reaches into all three paragraphs, but only the second is a list paragraph and
    // takes the override.
    setListOverrideOverrideKeyRangeChangeAuthorTimeStamp(text.get(), indent.get(), kListAttributeOverride(2),
                                                         pf::makeRange(0, 12), nullptr, 0);
    EXPECT_EQ(text->attributeAtIndex(kListAttributeOverride(2), 0, nullptr), nullptr);
    // The new override is merged into the one already there. Margin 10 comes from the first and
    // indent 20 from the second; replacing the first would have lost the margin.
    auto* combined = pf::as<VXListLevelAttributesOverride>(text->attributeAtIndex(kListAttributeOverride(2), 4, nullptr));
    ASSERT_TRUE(combined);
    auto resolved = combined->resolveListLevelAttributesWithStyleListLevel(VXListStyle::defaultListStyle(), 2);
    EXPECT_EQ(resolved->marginPosition(), 10);
    EXPECT_EQ(resolved->indentPosition(), 20);

    // The range covers the first two paragraphs. The plain one becomes level 1, while the second
    // keeps level 2 and loses its override.
    setListStyleRangeChangeAuthorTimeStamp(text.get(), bulletsStyle(), pf::makeRange(0, 8), nullptr, 0);
    EXPECT_EQ(levelAt(text.get(), 0), 1);
    EXPECT_EQ(levelAt(text.get(), 4), 2);
    EXPECT_EQ(text->attributeAtIndex(kListStyleKey, 4, nullptr), bulletsStyle());
    EXPECT_EQ(text->attributeAtIndex(kListAttributeOverride(2), 4, nullptr), nullptr);
    EXPECT_EQ(levelAt(text.get(), 8), 0) << "nothing past the range";

    // Replacing with nothing ends the list but keeps the start-at values.
    setListAttributeKeyRangeChangeAuthorTimeStamp(text.get(), pf::num(4), kListStartAt(2), pf::makeRange(0, 8), nullptr, 0);
    // An empty dictionary takes the level and style away. The start-at value 4 stays, unlike when
    // a level change ends the list, so the two ways of ending a list are not interchangeable.
    replaceListAttributesRangeChangeAuthorTimeStamp(text.get(), pf::Dictionary::create().get(), pf::makeRange(0, 8), nullptr, 0);
    EXPECT_EQ(levelAt(text.get(), 4), 0);
    EXPECT_EQ(text->attributeAtIndex(kListStyleKey, 4, nullptr), nullptr);
    EXPECT_EQ(pf::integerValue(text->attributeAtIndex(kListStartAt(2), 4, nullptr)), 4);

    // Tracked, each list stretch records the author.
    auto dana = author("Dana");
    auto tracked = threeParagraphs(listParagraph(1), listParagraph(1), nullptr);
    setListStyleRangeChangeAuthorTimeStamp(tracked.get(), bulletsStyle(), pf::makeRange(0, 8), dana.get(), 10);
    // A style change is recorded under the key for list attributes, whereas a level change above
    // was recorded under the one for paragraph attributes.
    auto* record = pf::as<VXListAttributesChange>(tracked->attributeAtIndex(kListAttributesChangeKey, 0, nullptr));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->author(), dana.get());
    // The record holds the style from before the command, not the bullets now set.
    EXPECT_EQ(record->originalAttributes()->objectForKey(kListStyleKey), VXListStyle::defaultListStyle());

    // Ensuring a style touches list runs only.
    auto mixed = threeParagraphs(attrs({{kListLevel, listLevelObject(1)}}), nullptr, nullptr);
    // The range starts at 2, inside the first paragraph, yet the style is also found at offset 0,
    // so the whole list run gets it. That run had a level but no style, and the plain second
    // paragraph, though in the range, gets none.
    ensureListStyleInRangeDefaultListStyle(mixed.get(), pf::makeRange(2, 6), bulletsStyle());
    EXPECT_EQ(mixed->attributeAtIndex(kListStyleKey, 0, nullptr), bulletsStyle());
    EXPECT_EQ(mixed->attributeAtIndex(kListStyleKey, 4, nullptr), nullptr);
}
