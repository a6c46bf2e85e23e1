// Table styles (cell-type attributes and their dependents, defaults, the
// default in a context), autotitle styles (default streams, archive form,
// change notification) and index styles (defaults, encodable form,
// overrides, archive form).

#include "attributes/tests/StyleTestSupport.h"

#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/enums/VXIndexEnums.h"
#include "attributes/styles/index/VXIndexFormats.h"
#include "attributes/styles/index/VXIndexStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "document/format/VXTarsinXMLStringCoding.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/NotificationCenter.h"
#include "pf/String.h"

#include <functional>

namespace {

// Builds default table, autotitle and index styles, changes them through their override calls and
// compares the resulting attribute dictionaries with expected entries. The three fixtures add
// nothing to StyleTest; they give each style family its own suite name. Nested dictionaries hold
// most of the state under test, so the checks fetch an entry by its string key and then look
// inside it. Archive checks send a style through styleRoundTrip with the builder of its class,
// then compare what was read with the original or with the defaults. Small helpers supply table
// entries, a populated style set and deliberately broken index tables.
class StyleTableTest : public StyleTest {};
class StyleAutotitleTest : public StyleTest {};
class StyleIndexTest : public StyleTest {};

// The first five keys name whole entries of a table style, each a dictionary of its own.
// kBackground belongs one level lower, as a key inside such an entry.
const QString kCommon = QStringLiteral("common-cell-attributes");
const QString kBody = QStringLiteral("xml-normal-cell-attributes");
const QString kHeaderRow = QStringLiteral("header-row-cell-attributes");
const QString kLeadingHeader = QStringLiteral("leading-column-header-cell-attributes");
const QString kTrailingHeader = QStringLiteral("trailing-column-header-cell-attributes");
const QString kBackground = QStringLiteral("cell-background-color");

// Looks the entry up afresh on each call, so a check made after an override sees the current
// dictionary and not one held from before. The result is a borrowed pointer, and null when the
// style has no entry for the key; the tests use that null to show that an entry was removed.
pf::Dictionary* entry(VXTableStyle* style, const QString& key)
{
    return pf::as<pf::Dictionary>(style->attributes()->objectForKey(key));
}

TEST_F(StyleTableTest, DefaultStyleHasBordersGreyEdgesAndOneTemplate)
{
    auto style = VXTableStyle::defaultTableStyle();
    ASSERT_EQ(style->templates()->count(), 1u);
    pf::Dictionary* common = entry(style.get(), kCommon);
    ASSERT_TRUE(common);
    EXPECT_EQ(common->objectForKey("cell-border-top"), nullptr);
    auto* border = pf::as<VXCellBorder>(common->objectForKey("cell-border-inner-horizontal"));
    ASSERT_TRUE(border);
    // The expected border is built on the spot, so equality here goes by type, width and colour,
    // not by identity. The character style check that follows compares pointers instead: the entry
    // must refer to the shared default style itself.
    EXPECT_TRUE(border->isEqual(VXCellBorder::cellBorderWithBorderTypeWidthColor(1, 1.0, VXColor::blackColor()).get()));
    EXPECT_EQ(common->objectForKey(kCharacterStyleKey), VXCharacterStyle::defaultCharacterStyle());
    auto* grey = pf::as<VXBackgroundColor>(entry(style.get(), kHeaderRow)->objectForKey(kBackground));
    ASSERT_TRUE(grey);
    EXPECT_TRUE(grey->color()->isEqual(VXColor::colorWithRedGreenBlueAlpha(179 / 255.0, 179 / 255.0, 179 / 255.0, 1).get()));
    EXPECT_EQ(pf::integerValue(style->attributes()->objectForKey("alternate-row-count")), 0);
}

TEST_F(StyleTableTest, CellTypeAttributesReachAndClearTheirDependents)
{
    auto style = VXTableStyle::defaultTableStyle();
    auto red = VXBackgroundColor::backgroundColorWithColor(pf::Ref<VXColor>(VXColor::redColor()));
    // Sets up two dependents of the header row that differ in one point: the leading header holds
    // a background alone, the trailing header a background and a tracking value. The same clearing
    // can then empty one entry and merely shrink the other.
    style->applyCellTypeAttributesForKeyAndClearFrom(pf::Dictionary::withStringKeys({{kBackground, red}}).get(), kLeadingHeader,
                                                     nullptr);
    style->applyCellTypeAttributesForKeyAndClearFrom(
        pf::Dictionary::withStringKeys({{kBackground, red}, {kCharacterTrackingKey, pf::num(2)}}).get(), kTrailingHeader, nullptr);

    // Setting the header row background must take the background away from both column headers.
    // The leading header has nothing left and its entry goes; the trailing header keeps its
    // tracking value, so its entry stays.
    style->applyStyleOverrides(pf::Dictionary::withStringKeys({{kHeaderRow, pf::Dictionary::withStringKeys({{kBackground, red}})}}).get());
    EXPECT_EQ(entry(style.get(), kLeadingHeader), nullptr) << "an entry emptied by the change is removed";
    ASSERT_TRUE(entry(style.get(), kTrailingHeader));
    EXPECT_EQ(entry(style.get(), kTrailingHeader)->objectForKey(kBackground), nullptr);
    EXPECT_NE(entry(style.get(), kTrailingHeader)->objectForKey(kCharacterTrackingKey), nullptr);

    // A character style set for all cells drops the single character attributes everywhere.
    auto other = VXCharacterStyle::create();
    // Tracking was the last value in the trailing header, so clearing single character attributes
    // removes that entry too. The common entry takes the new character style but is merged, not
    // replaced, which is why its borders must still be there.
    style->applyStyleOverrides(pf::Dictionary::withStringKeys({{kCommon, pf::Dictionary::withStringKeys({{kCharacterStyleKey, other}})}}).get());
    EXPECT_EQ(entry(style.get(), kTrailingHeader), nullptr);
    EXPECT_EQ(entry(style.get(), kCommon)->objectForKey(kCharacterStyleKey), other.get());
    EXPECT_NE(entry(style.get(), kCommon)->objectForKey("cell-border-outer-vertical"), nullptr) << "cell attributes stay";

    // Taken before the next override so that the common entry can be compared with its earlier
    // value.
    auto before = style->attributes()->copy();
    // Mixes a cell-type entry with a plain number in one call: the override dictionary may carry
    // both, and the number must land at the top level of the attributes.
    style->applyStyleOverrides(pf::Dictionary::withStringKeys({{kBody, pf::Dictionary::withStringKeys({{kBackground, red}})},
                                                               {"alternate-row-count", pf::num(2)}})
                                   .get());
    EXPECT_EQ(pf::integerValue(style->attributes()->objectForKey("alternate-row-count")), 2);
    EXPECT_TRUE(pf::isEqual(entry(style.get(), kCommon), pf::as<pf::Dictionary>(before)->objectForKey(kCommon)))
        << "body cells clear nothing else";
}

TEST_F(StyleTableTest, DefaultInAContextIsTheMatchingSetStyle)
{
    // Has to run before the scope below is opened, since it checks the answer when no style
    // environment has been installed by this test.
    EXPECT_EQ(VXTableStyle::defaultTableStyleInContext(), nullptr);
    auto set = VXStyleSet::initWithName(QStringLiteral("Set"));
    auto existing = VXTableStyle::defaultTableStyle();
    existing->setStyleName(QStringLiteral("Grid"));
    set->tableStylesArray()->addStyle(existing.get());
    auto environment = VXDocumentStyleEnvironment::initWithStyleSet(set.get());
    // The environment applies for as long as this object lives, so the lookup must happen inside
    // the same block. Being declared after the environment, the scope is also destroyed before it.
    VXStyleContextOverrideScope scope(environment.get());
    // Compares pointers: the caller must get the very style held by the set, not a new default
    // with equal attributes.
    EXPECT_EQ(VXTableStyle::defaultTableStyleInContext().get(), existing.get());
}

TEST_F(StyleTableTest, ArchiveRoundTripAndCopies)
{
    auto style = VXTableStyle::defaultTableStyle();
    auto read = pf::dynamicCast<VXTableStyle>(styleRoundTrip(style, VXTableStyle::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(style.get(), true));
    EXPECT_TRUE(read->isEqualToStyleIgnoreNameIgnoreID(style.get(), false, false));
    // Passing true asks for a new identity: the copy gets a fresh ID with the table prefix. The
    // autotitle and index tests below also pass false, which keeps the ID.
    auto copy = style->copyStyle(true);
    EXPECT_TRUE(copy->styleID().startsWith(QLatin1String("VXTS-")));
    EXPECT_NE(copy->styleID(), style->styleID());
    auto set = VXStyleSet::initWithName(QStringLiteral("Set"));
    // The diamond marks a style that the given set does not contain. Adding the style to the set
    // is enough to turn the same call's result into the plain name.
    EXPECT_EQ(style->uiName(set.get()), blackDiamondString() + QLatin1Char(' ') + style->styleName());
    set->tableStylesArray()->addStyle(style.get());
    EXPECT_EQ(style->uiName(set.get()), style->styleName());
}

TEST_F(StyleAutotitleTest, DefaultStyleHasTenNumberedLevels)
{
    auto style = VXAutotitleStyle::defaultAutotitleStyle();
    ASSERT_EQ(style->streamTree()->count(), 10u);
    ASSERT_EQ(style->streams()->count(), 10u);
    // Stream keys join two numbers with a colon, the level first. With ten levels and ten streams,
    // the keys run from 0:0 to 9:0.
    auto* level0 = pf::as<pf::Dictionary>(style->streams()->objectForKey(QStringLiteral("0:0")));
    auto* level3 = pf::as<pf::Dictionary>(style->streams()->objectForKey(QStringLiteral("3:0")));
    ASSERT_TRUE(level0 && level3);
    EXPECT_TRUE(pf::as<pf::Dictionary>(style->streams()->objectForKey(QStringLiteral("9:0"))));
    EXPECT_EQ(pf::as<VXAutotitleFormat>(level0->objectForKey("main-format"))->description(), QStringLiteral("<title>"));
    // A level's title is preceded by the numbers of the levels above it. Level 3 therefore refers
    // to levels 0, 1 and 2 before its title, while level 0 has the title alone.
    EXPECT_EQ(pf::as<VXAutotitleFormat>(level3->objectForKey("main-format"))->description(),
              QStringLiteral("<prev#0>.<prev#1>.<prev#2> <title>"));
    EXPECT_EQ(pf::doubleValue(level3->objectForKey("continuation-paragraph-indent")), 108.0);
    EXPECT_EQ(pf::doubleValue(level3->objectForKey("continuation-paragraph-margin")), 108.0);
}

TEST_F(StyleAutotitleTest, StreamsArrayKeepsTheLastOfEachIdentification)
{
    // Each array item turns into one dictionary entry, with its identification as the key and its
    // attributes as the value. Plain strings serve as attributes here because the conversion hands
    // the value on as it is. Both items use the key a, so the later one overwrites the earlier and
    // a single entry remains.
    auto streams = pf::Array::withObjects({
        pf::Dictionary::withStringKeys({{"identification", pf::str("a")}, {"attributes", pf::str("first")}}),
        pf::Dictionary::withStringKeys({{"identification", pf::str("a")}, {"attributes", pf::str("second")}}),
    });
    auto dictionary = VXAutotitleStyle::streamsDictionaryFromStreamsArray(streams.get());
    EXPECT_EQ(dictionary->count(), 1u);
    EXPECT_EQ(pf::stringValue(dictionary->objectForKey("a")), QStringLiteral("second"));
}

TEST_F(StyleAutotitleTest, RoundTripCopiesAndNotification)
{
    auto style = VXAutotitleStyle::defaultAutotitleStyle();
    auto read = pf::dynamicCast<VXAutotitleStyle>(styleRoundTrip(style, VXAutotitleStyle::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(style.get(), false));

    EXPECT_EQ(style->copyStyle(false)->styleID(), style->styleID());
    EXPECT_TRUE(style->copyStyle(true)->styleID().startsWith(QLatin1String("VXATS-")));

    int posted = 0;
    // The observer is registered for this one style. Its lambda holds a reference to the local
    // counter, so it must be removed before the test returns. The count is read without waiting,
    // which means the post has to reach observers before it returns.
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        VXAutotitleStyleChangedNotification, style.get(), [&](const pf::Notification&) { ++posted; });
    EXPECT_TRUE(style->postStyleChangedNotification());
    pf::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(posted, 1);
}

// Makes a set with one character, one paragraph and one section style. The given character style
// is the only one in its list, so it is also the first, which is what the index defaults pick up.
pf::Ref<VXStyleSet> setWithDefaults(const pf::Ref<VXCharacterStyle>& character)
{
    auto set = VXStyleSet::initWithName(QStringLiteral("Set"));
    set->characterStylesArray()->addStyle(character.get());
    set->paragraphStylesArray()->addStyle(VXParagraphStyle::defaultParagraphStyle());
    set->sectionStylesArray()->addStyle(VXSectionStyle::defaultSectionStyle());
    return set;
}

TEST_F(StyleIndexTest, DefaultAttributesUseTheSetsFirstCharacterStyle)
{
    auto a = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("A"));
    // The set is a temporary whose reference here ends with this statement. The character style is
    // held by the local variable, so the pointer comparisons below stay valid.
    auto attributes = VXIndexStyle::defaultAttributesWithStyleSet(setWithDefaults(a).get());
    EXPECT_EQ(attributes->count(), 41u);
    EXPECT_EQ(pf::as<pf::Dictionary>(attributes->objectForKey("index-character-attributes"))->objectForKey(kCharacterStyleKey),
              a.get());
    auto* heading = pf::as<pf::AttributedString>(attributes->objectForKey("index-group-numbers-heading"));
    ASSERT_TRUE(heading);
    // Index headings are stored with an end-of-text character appended, so a comparison with the
    // bare word would fail.
    EXPECT_EQ(heading->string(), stringByAppendingEOT(QStringLiteral("Numbers")));
    EXPECT_EQ(heading->attributeAtIndex(kCharacterStyleKey, 0, nullptr), a.get());
    auto* levels = pf::as<pf::Array>(attributes->objectForKey("index-layout-level-attributes"));
    ASSERT_EQ(levels->count(), 10u);
    // Level 1 is an empty dictionary by default. The repair test further down relies on this when
    // it expects an indent of 0.
    EXPECT_TRUE(pf::as<pf::Dictionary>(levels->objectAtIndex(1))->isEmpty());
    auto* format = pf::as<VXIndexRecordReferenceFormat>(attributes->objectForKey("index-xref-to-sub-format"));
    ASSERT_TRUE(format);
    EXPECT_EQ(format->elements()->count(), 4u);

    auto encodable = VXIndexStyle::dictionaryByConvertingIndexAttributesToEncodableTypes(attributes.get());
    int wrappers = 0;
    // The cast yields null for a value of another type, so it doubles as a type test and counts
    // just the attributed strings that were wrapped for encoding.
    for (const auto& e : *encodable)
        wrappers += pf::as<VXAttributedStringEncodingWrapper>(e.value) ? 1 : 0;
    EXPECT_EQ(wrappers, 5);
    EXPECT_NE(pf::as<pf::Dictionary>(encodable->objectForKey("index-character-attributes"))->objectForKey("character-style"),
              nullptr);
}

TEST_F(StyleIndexTest, OverridesAndRoundTrip)
{
    auto a = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("A"));
    auto style = VXIndexStyle::initWithNameStyleSet(QStringLiteral("Index"), setWithDefaults(a).get());
    style->applyOverrides(pf::Dictionary::withStringKeys(
                              {{"index-layout-type", pf::Ref<pf::Object>(VXIndexLayoutType::indexLayoutTypeWithValue(1))},
                               {"not-an-index-key", pf::num(1)}})
                              .get());
    // The count stays at the 41 defaults: the layout type replaces a value that was already
    // present, and the unknown key is dropped instead of being added.
    EXPECT_EQ(style->attributes()->count(), 41u);
    EXPECT_EQ(pf::as<VXEnum>(style->attributes()->objectForKey("index-layout-type"))->value(), 1);

    EXPECT_EQ(style->copyStyle(false)->styleID(), style->styleID());
    EXPECT_TRUE(style->copyStyle(true)->styleID().startsWith(QLatin1String("VXIS-")));

    auto read = pf::dynamicCast<VXIndexStyle>(styleRoundTrip(style, VXIndexStyle::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(style.get(), false));
    auto* heading = pf::as<pf::AttributedString>(read->attributes()->objectForKey("index-xref-see-also-prefix"));
    ASSERT_TRUE(heading);
    // The prefix ends in a space before the end-of-text character. Reading or writing that trimmed
    // white space would lose it and fail here.
    EXPECT_EQ(heading->string(), stringByAppendingEOT(QStringLiteral("see also ")));
}

// A stored level array too short, or locator types whose sort priorities
// are not 0 to 11 once each, read back as the defaults; sound ones and
// missing ones stay as they are. Read through the archive, as a document is.
TEST_F(StyleIndexTest, BrokenLevelAndLocatorTablesAreRepairedOnReading)
{
    // Keeps the default dictionary alive for the whole test, because the two raw pointers below
    // and the lambdas that capture them refer into it.
    const pf::Ref<pf::Dictionary> defaults = VXIndexStyle::defaultAttributesWithStyleSet(nullptr);
    auto* defaultLevels = pf::as<pf::Array>(defaults->objectForKey("index-layout-level-attributes"));
    auto* defaultTypes = pf::as<pf::Array>(defaults->objectForKey("index-locator-type-attributes"));
    // Builds a level table of any length. Level 0 is the default one, and each later level i gets
    // an indent of 7 + i, so level 1 has 8 where the default has none.
    auto levelsOf = [&](size_t count) {
        auto levels = pf::MutableArray::create();
        for (size_t i = 0; i < count; ++i)
            levels->addObject(i == 0 ? pf::Ref<pf::Object>(defaultLevels->objectAtIndex(0))
                                     : pf::Dictionary::withStringKeys({{"indent", pf::num(int32_t(7 + i))}}));
        return levels;
    };
    // Starts from the default locator types with their priorities reversed: entry 0 gets 11, entry
    // 1 gets 10, and so on down to 0 for entry 11. Each value from 0 to 11 still occurs once. The
    // change runs after that, so the cases below must be read against the reversed numbers.
    auto typesWith = [&](std::function<void(pf::MutableArray*)> change) {
        auto types = defaultTypes->mutableCopy();
        // A sound reordering, so that a kept table differs from the defaults.
        for (int32_t t = 0; t < 12; ++t) {
            // Each entry is copied before it is edited. The copied array may still share its
            // dictionaries with the defaults, and those must keep their values because repaired
            // tables are compared with them.
            auto entry = pf::as<pf::Dictionary>(types->objectAtIndex(size_t(t)))->mutableCopy();
            entry->setObjectForKey(pf::num(11 - t), "sort-priority");
            types->replaceObjectAtIndexWithObject(size_t(t), entry);
        }
        // An empty function is allowed and means no further change; calling it without this test
        // would throw.
        if (change)
            change(types.get());
        return types;
    };
    auto setPriority = [](pf::MutableArray* types, size_t at, int32_t priority) {
        auto entry = pf::as<pf::Dictionary>(types->objectAtIndex(at))->mutableCopy();
        entry->setObjectForKey(pf::num(priority), "sort-priority");
        types->replaceObjectAtIndexWithObject(at, entry);
    };
    // One row of the table: the two arrays to store, and for each whether reading should put the
    // default in its place.
    struct Case {
        const char* name;
        pf::Ref<pf::Object> levels;
        pf::Ref<pf::Object> types;
        bool levelsRepaired;
        bool typesRepaired;
    };
    // Entry 3 goes from 8 to 11, which entry 0 already has, so 11 occurs twice and 8 is missing.
    // Entry 5 goes from 6 to 0, clashing with entry 11. Setting entry 0 to 12 or -1 leaves the
    // range. Most rows break one table alone, which shows that repairing one leaves the other as
    // stored.
    const Case cases[] = {
        {"sound tables stay", levelsOf(10), typesWith(nullptr), false, false},
        {"eleven levels stay", levelsOf(11), typesWith(nullptr), false, false},
        {"three levels", levelsOf(3), typesWith(nullptr), true, false},
        {"no levels", pf::MutableArray::create(), typesWith(nullptr), true, false},
        {"a priority twice", levelsOf(10), typesWith([&](pf::MutableArray* t) { setPriority(t, 3, 11); }), false, true},
        {"a priority past the end", levelsOf(10), typesWith([&](pf::MutableArray* t) { setPriority(t, 0, 12); }), false, true},
        {"a negative priority", levelsOf(10), typesWith([&](pf::MutableArray* t) { setPriority(t, 0, -1); }), false, true},
        {"eleven types", levelsOf(10), typesWith([](pf::MutableArray* t) { t->removeLastObject(); }), false, true},
        {"both broken", levelsOf(1), typesWith([&](pf::MutableArray* t) { setPriority(t, 5, 0); }), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto style = VXIndexStyle::initWithNameStyleSet(QStringLiteral("Index"), nullptr);
        // The tables are put straight into the attributes, so the broken ones go into the archive
        // as they are and any repair seen afterwards took place on the way through it.
        style->attributes()->setObjectForKey(c.levels, "index-layout-level-attributes");
        style->attributes()->setObjectForKey(c.types, "index-locator-type-attributes");
        auto read = pf::dynamicCast<VXIndexStyle>(styleRoundTrip(style, VXIndexStyle::xmlBuilder()));
        ASSERT_TRUE(read);
        auto* levels = pf::as<pf::Array>(read->attributes()->objectForKey("index-layout-level-attributes"));
        auto* types = pf::as<pf::Array>(read->attributes()->objectForKey("index-locator-type-attributes"));
        ASSERT_TRUE(levels && types);
        // A lower bound, not an exact count, because a table of eleven levels is accepted and kept
        // at full length.
        EXPECT_GE(levels->count(), 10u);
        EXPECT_EQ(types->count(), 12u);
        // The expected table is either the default or the one stored by this case. The count
        // comparison below then tells a kept eleven-level table from one cut down to ten.
        const pf::Object* wantLevels = c.levelsRepaired ? defaultLevels : c.levels.get();
        const pf::Object* wantTypes = c.typesRepaired ? defaultTypes : c.types.get();
        EXPECT_EQ(levels->count(), pf::as<pf::Array>(wantLevels)->count());
        // Level 1 tells the two outcomes apart: a kept table gives 7 + 1 = 8, while a repaired one
        // has the empty default level, whose missing indent reads as 0.
        EXPECT_EQ(pf::integerValue(pf::as<pf::Dictionary>(levels->objectAtIndex(1))->objectForKey("indent")),
                  c.levelsRepaired ? 0 : 8);
        // Compares the priorities position by position. A kept table must still show the reversed
        // order, so silently falling back to the defaults would be noticed.
        for (size_t t = 0; t < 12; ++t)
            EXPECT_EQ(pf::integerValue(pf::as<pf::Dictionary>(types->objectAtIndex(t))->objectForKey("sort-priority")),
                      pf::integerValue(pf::as<pf::Dictionary>(pf::as<pf::Array>(wantTypes)->objectAtIndex(t))->objectForKey("sort-priority")));
    }
    // Missing tables are not made up; a dictionary without them is untouched.
    auto bare = pf::MutableDictionary::create();
    bare->setObjectForKey(pf::num(1), "index-layout-run-in-from-level");
    // The result tells whether anything was changed. False together with an unchanged count shows
    // that absent tables are neither reported as broken nor filled in.
    EXPECT_FALSE(VXIndexStyle::repairDisplayAttributes(bare.get()));
    EXPECT_EQ(bare->count(), 1u);
}

} // namespace
