// Generating the text of an index: page-range abbreviation, joining and
// ordering locators, group keys, and whole indexes from records, marks and
// display attributes (indented and run-in, grouped and not, with
// cross-references), including attribute tables too short for the index.

#include "structures/testing/IndexTestSupport.h"
#include "structures/testing/StructuresTestSupport.h"

#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/colors/VXColor.h"
#include "structure-operations/conversions/VXIndexGenerator.h"
#include "structures/indexes/VXIndexRecordValues.h"
#include "attributes/styles/index/VXIndexStyle.h"
#include "structures/objects/VXInlineDate.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/enums/VXIndexEnums.h"
#include "attributes/enums/VXSectionEnums.h"

#include "pf/Array.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <utility>
#include <vector>

using namespace structurestest;
using indextest::indexShownText;

namespace {

// Builds a locator with the page first, as the tests think of it. pageCount is the distance to the
// last page, not the number of pages: page 321 with a count of 7 prints as 321-328. A count of 0
// is a single page.
pf::Ref<VXIndexLocator> generatorLocator(int64_t page, int32_t markType = 0, uint64_t pageRangeStart = 0,
                                         uint64_t pageCount = 0, int32_t numbering = 0)
{
    // The identifier comes from page and mark type alone, so page 4 of the first page range and
    // page 4 of the range starting at 900 share one.
    return VXIndexLocator::indexLocatorWithPageRangeStartPageNumberPageCountPageNumberTypeMarkTypePrefixSuffixMarkIdentifier(
        pageRangeStart, page, pageCount, numbering, markType, QString(), QString(),
        QStringLiteral("mark-%1-%2").arg(page).arg(markType));
}

// Wraps the shared yes or no object as a plain pf::Object reference, the value type the override
// lists take.
pf::Ref<pf::Object> generatorFlag(bool on)
{
    return pf::Ref<pf::Object>(on ? VXBool::yes() : VXBool::no());
}

} // namespace

// A test first adds records, whose locators are collected in map_, then sets display attributes on
// index_, then calls generate. googletest makes a new fixture for each test, so records and
// locators do not carry over from one to the next.
class IndexGeneratorTest : public ::testing::Test {
protected:
    // The parent may be the index, for a main record, or another record, for a subrecord. Locators
    // are not stored on the record: they go into map_ under its soup key, which is how the
    // generator is handed them.
    pf::Ref<VXIndexRecord> record(const QString& name, VXIndexRecordContainer* parent,
                                  std::vector<pf::Ref<VXIndexLocator>> locators = {})
    {
        auto made = VXIndexRecord::indexRecordWithSoup(soup_.get());
        made->setName(styledText(name + eotString()).get());
        parent->addRecord(made.get());
        // A record without locators gets no entry in the map at all, rather than an empty array.
        if (!locators.empty()) {
            auto array = pf::MutableArray::create();
            for (const auto& locator : locators)
                array->addObject(locator);
            map_->setObjectForKey(array, made->soupKey());
        }
        return made;
    }
    // Display attributes: the style's defaults with the given ones over them.
    void display(std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> overrides)
    {
        // Each call starts again from the defaults, so overrides of an earlier call are gone; the
        // loop over sort modes counts on that. An override replaces the whole value of its key, so
        // a nested table has to be passed complete.
        auto attributes = VXIndexStyle::defaultAttributesWithStyleSet(nullptr)->mutableCopy();
        for (const auto& [key, value] : overrides)
            attributes->setObjectForKey(value, key);
        index_->setDisplayAttributes(pf::dynamicCast<pf::Dictionary>(attributes->copy()).get());
    }
    // A new generator is set up for each call and given a copy of the map as it stands, so records
    // and attributes may be changed between two calls in one test.
    pf::Ref<pf::AttributedString> generate(VXParagraphDirection* direction = VXParagraphDirection::leftToRight())
    {
        auto generator = VXIndexGenerator::create();
        generator->setIndex(index_);
        generator->setLocatorsMap(pf::dynamicCast<pf::Dictionary>(map_->copy()));
        generator->setBaseParagraphDirection(direction);
        return generator->generateIndex();
    }

    // soup_ must stay declared before index_, since members are initialized in the order of
    // declaration and the initializer of index_ uses it.
    pf::Ref<VXSoup> soup_ = VXSoup::create();
    // The index starts without display attributes; the tests that generate text set them first.
    pf::Ref<VXIndex> index_ = VXIndex::indexWithSoupNameIndexDisplayAttributes(
        soup_.get(), styledText(QStringLiteral("Names") + eotString()).get(), nullptr);
    pf::Ref<pf::MutableDictionary> map_ = pf::MutableDictionary::create();
};

TEST(IndexGeneration, PageRangesAbbreviateByTheirMode)
{
    // a and b are the first and last page, type the abbreviation mode, and shown what remains of
    // b. It is a number and not text, so it cannot carry a leading zero: 1103-1104 in mode 3
    // leaves 4.
    struct AbbreviationCase {
        int64_t a;
        int64_t b;
        int32_t type;
        int64_t shown;
    };
    // Mode 2 keeps the digits from the first one that differs: 321-328 leaves 8, while 42-57
    // differs at once and stays 57. Mode 1 keeps at least two digits where the number has them, so
    // 321-328 leaves 28. Mode 3 depends on the first page as well: 101-108 leaves 8, 321-328
    // leaves 28, but 100-104 keeps 104. Where b has more digits than a, as in 98-102, it stays
    // whole.
    const AbbreviationCase cases[] = {
        // The examples of each mode.
        {321, 328, 2, 8},      {321, 328, 1, 28},    {1496, 1504, 1, 504},  {101, 108, 3, 8},
        {321, 328, 3, 28},     {1087, 1089, 3, 89},  {71, 72, 3, 72},       {100, 104, 3, 104},
        {1496, 1504, 3, 1504}, {11564, 11615, 3, 615},
        // Our own: no abbreviation, ends of another length, every digit changed.
        {321, 328, 0, 328},    {98, 102, 2, 102},    {9, 10, 1, 10},        {42, 57, 2, 57},
        {1100, 1113, 3, 1113}, {1103, 1104, 3, 4},   {1003, 1011, 3, 11},   {2456, 2462, 2, 62},
        {12345, 12399, 1, 99}, {12345, 12399, 2, 99}, {5, 7, 2, 7},
    };
    for (const AbbreviationCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2 type %3").arg(c.a).arg(c.b).arg(c.type).toStdString());
        EXPECT_EQ(VXIndexGenerator::abbreviateWithABType(c.a, c.b, c.type), c.shown);
    }
    EXPECT_TRUE(VXIndexGenerator::numberTypeCanBeAbbreviated(6));
    // Numbering 2 is the one the next test prints as ci-cviii, in full.
    EXPECT_FALSE(VXIndexGenerator::numberTypeCanBeAbbreviated(2));
}

TEST_F(IndexGeneratorTest, LocatorsJoinIntoRangesAndSeparateTypesComeByPriority)
{
    const pf::Ref<pf::Dictionary> defaults = VXIndexStyle::defaultAttributesWithStyleSet(nullptr);
    // The defaults are copied level by level, first the array and then the entry to be changed,
    // and each altered entry is put back. The place of an entry in the array is the mark type it
    // describes: 0 for regular locators, 1 for main ones.
    auto types = pf::as<pf::Array>(defaults->objectForKey("index-locator-type-attributes"))->mutableCopy();
    auto main = pf::as<pf::Dictionary>(types->objectAtIndex(1))->mutableCopy();
    main->setObjectForKey(generatorFlag(true), "display-separately");
    main->setObjectForKey(pf::num(0), "sort-priority");
    types->replaceObjectAtIndexWithObject(1, main);
    auto regular = pf::as<pf::Dictionary>(types->objectAtIndex(0))->mutableCopy();
    // The lower priority prints first, so main locators with 0 come before regular ones with 1,
    // although their pages are higher.
    regular->setObjectForKey(pf::num(1), "sort-priority");
    types->replaceObjectAtIndexWithObject(0, regular);
    display({{"index-locator-type-attributes", pf::Ref<pf::Object>(types)}, {"index-group-on", generatorFlag(false)},
             {"index-heading-on", generatorFlag(false)}});
    // Pages 3, 4, 5 join; 8 and 10 stay apart; page 4 of another page range
    // is not joined; the main locators on 20 and 21 come first as one range.
    auto apple = record("Apple", index_.get(),
                        {generatorLocator(5), generatorLocator(10), generatorLocator(3), generatorLocator(4, 0, 900),
                         generatorLocator(21, 1), generatorLocator(8), generatorLocator(4), generatorLocator(20, 1)});
    // Typed locators follow the page locators in the order they were typed,
    // whatever their type's priority: they have no page to sort by.
    const auto typed = [](int32_t type, const char* text) {
        return VXIndexManualLocator::initWithTypeContent(VXIndexMarkType::indexMarkTypeWithValue(type), QString::fromUtf8(text));
    };
    apple->setManualLocators(pf::Array::withObjects({typed(0, "xii"), typed(1, "iv")}).get());
    // Roman numerals are never abbreviated; arabic ranges are, Chicago style.
    record("Roman", index_.get(), {generatorLocator(101, 0, 0, 7, 2), generatorLocator(121, 0, 0, 6)});
    // Regular locators are ordered by the start of their page range before their page, which is
    // why the 4 of the range at 900 follows 10. In the second record 101 + 7 gives 108, printed
    // whole as cviii, and 121 + 6 gives 127, cut to 27. Each bar stands for the end of a
    // paragraph.
    EXPECT_EQ(indexShownText(generate().get()), "Apple 20-21, 3-5, 8, 10, 4, xii, iv|Roman ci-cviii, 121-27|");
}

TEST_F(IndexGeneratorTest, GroupKeysFollowTheNumbersAndSymbolsHandling)
{
    auto one = record("1st place", index_.get());
    auto hash = record("#hashtag", index_.get());
    auto small = record("a priori", index_.get());
    auto empty = record("", index_.get());
    // The first character takes two UTF-16 units, so a key made from a single QChar would hold
    // half of it.
    auto surrogate = record(QString::fromUtf8("\U00010400x"), index_.get());
    const int32_t wordByWord = 2;
    // With handling 0 the first character is the key itself, a digit or a symbol included.
    EXPECT_EQ(recordGroupKeyForHandlingTypeSortingType(one.get(), 0, wordByWord), "1");
    EXPECT_EQ(recordGroupKeyForHandlingTypeSortingType(hash.get(), 0, wordByWord), "#");
    // Handling 4 puts digits and symbols in one common group, and handling 3, checked next, gives
    // each a group of its own.
    EXPECT_EQ(recordGroupKeyForHandlingTypeSortingType(one.get(), 4, wordByWord), numbersAndSymbolsIndexGroupKey());
    EXPECT_EQ(recordGroupKeyForHandlingTypeSortingType(hash.get(), 4, wordByWord), numbersAndSymbolsIndexGroupKey());
    EXPECT_EQ(recordGroupKeyForHandlingTypeSortingType(one.get(), 3, wordByWord), numbersIndexGroupKey());
    EXPECT_EQ(recordGroupKeyForHandlingTypeSortingType(hash.get(), 3, wordByWord), symbolsIndexGroupKey());
    // Letters are raised to capitals for the key, so "a priori" shares a group with names that
    // begin with A.
    EXPECT_EQ(recordGroupKeyForHandlingTypeSortingType(small.get(), 0, wordByWord), "A");
    EXPECT_EQ(recordGroupKeyForHandlingTypeSortingType(small.get(), 0, 1), "A");
    EXPECT_EQ(recordGroupKeyForHandlingTypeSortingType(empty.get(), 4, 0), "<?>");
    // An initial outside the basic plane is one character: the upper-case
    // Deseret letter it already is.
    EXPECT_EQ(recordGroupKeyForHandlingTypeSortingType(surrogate.get(), 0, 0), QString::fromUtf8("\U00010400"));
    // The sort string takes the place of the name: "a priori" now starts with a slash and leaves
    // group A. This changes the record for good, so it has to come after the checks that expect
    // "A".
    small->setSortString(QStringLiteral("/-zed"));
    EXPECT_EQ(recordGroupKeyForHandlingTypeSortingType(small.get(), 4, wordByWord), numbersAndSymbolsIndexGroupKey());
}

TEST_F(IndexGeneratorTest, IndentedIndexWithGroupsAndCrossReferences)
{
    display({});
    auto apple = record("Apple", index_.get(), {generatorLocator(3), generatorLocator(4), generatorLocator(5)});
    record("Pie", apple.get(), {generatorLocator(12)});
    auto banana = record("banana", index_.get(), {generatorLocator(7)});
    // A direct reference holds the soup key of its target and not its name, so the printed "Apple"
    // is looked up when the index is generated.
    banana->setReferences(pf::Array::withObjects({VXIndexRecordCrossReference::directReferenceWithRecordID(apple->soupKey())}).get());
    auto cherry = record("Cherry", index_.get());
    // The generic reference is given first but printed last: the result reads "See Apple. See
    // stone fruits".
    cherry->setReferences(
        pf::Array::withObjects({VXIndexRecordCrossReference::genericReferenceWithText(styledText("stone fruits\u0003").get()),
                                VXIndexRecordCrossReference::directReferenceWithRecordID(apple->soupKey())})
            .get());
    auto excluded = record("Excluded", index_.get(), {generatorLocator(30)});
    // Leaving out a record takes its subrecords with it, so neither page 30 nor page 31 appears in
    // the text.
    excluded->setExcludeFromIndex(true);
    record("Hidden", excluded.get(), {generatorLocator(31)});
    // Fruit has no locators of its own and prints because of Kiwi below it. The record "Nothing"
    // has neither locators, references nor subrecords, and is dropped.
    auto fruit = record("Fruit", index_.get());
    record("Kiwi", fruit.get(), {generatorLocator(9)});
    record("Nothing", index_.get());
    record("10 rules", index_.get(), {generatorLocator(2)});

    auto text = generate(VXParagraphDirection::rightToLeft());
    // The group heading is a capital while "banana" keeps its small letter. Banana has a locator
    // and so gets "See also"; Cherry has none and gets "See". The group for numbers and symbols
    // comes after the letters.
    EXPECT_EQ(indexShownText(text.get()), "Names|A|Apple 3-5|Pie 12|B|banana 7. See also Apple|C|Cherry. See Apple. "
                                              "See stone fruits|F|Fruit|Kiwi 9|Numbers & Symbols|10 rules 2|");
    // The base direction and the column order lie over the whole text.
    for (uint64_t offset : {uint64_t(0), text->length() - 1}) {
        EXPECT_EQ(text->attributeAtIndex(xml_direction, offset, nullptr), VXParagraphDirection::rightToLeft());
        EXPECT_EQ(text->attributeAtIndex(kColumnOrderKey, offset, nullptr), VXColumnOrder::rightToLeft());
    }
    // An indented record's paragraph carries its margins and clears tabs.
    const qsizetype pie = text->string().indexOf(QStringLiteral("Pie"));
    EXPECT_NE(text->attributeAtIndex(xml_margins, uint64_t(pie), nullptr), nullptr);
    EXPECT_NE(text->attributeAtIndex(xml_tab_stops, uint64_t(pie), nullptr), nullptr);
}

TEST_F(IndexGeneratorTest, RunInSubrecordsFollowTheirSeparators)
{
    // Run-in starts at level 1, so main records keep paragraphs of their own and their subrecords
    // are set one after another in the paragraph of the parent.
    display({{"index-layout-type", pf::Ref<pf::Object>(VXIndexLayoutType::indexLayoutTypeWithValue(1))},
             {"index-layout-run-in-from-level", pf::num(1)},
             {"index-group-on", generatorFlag(false)},
             {"index-heading-on", generatorFlag(false)},
             {"index-sorting-type", pf::Ref<pf::Object>(VXIndexSortingType::indexSortingTypeWithValue(2))}});
    auto apple = record("Apple", index_.get(), {generatorLocator(3)});
    record("Pie", apple.get(), {generatorLocator(12)});
    // Tart has no locators and would be dropped, but for the reference it gets below.
    auto tart = record("Tart", apple.get());
    auto zest = record("Zest", apple.get(), {generatorLocator(4)});
    record("Banana", index_.get(), {generatorLocator(5)});
    // "Tart" prints through its reference; without locators its successor
    // takes the no-locators separator.
    tart->setReferences(pf::Array::withObjects({VXIndexRecordCrossReference::directReferenceWithRecordID(zest->soupKey())}).get());
    // After an entry with locators comes a semicolon; after Tart, which has none, a colon. The
    // reference of a subrecord stands in parentheses with a small "see", and a target that is
    // itself a subrecord is named with its parent, as Apple:Zest.
    EXPECT_EQ(indexShownText(generate().get()), "Apple 3; Pie 12; Tart (see Apple:Zest): Zest 4|Banana 5|");
}

// A record whose only locators are typed ones lists them: its reference is
// a "see also", as for one with page locators.
TEST_F(IndexGeneratorTest, ARecordWithTypedLocatorsOnlyRefersWithSeeAlso)
{
    // The target needs a locator of its own, or it would have nothing to print.
    auto fruit = record("Fruit", index_.get(), {generatorLocator(2)});
    auto fig = record("Fig", index_.get());
    fig->setManualLocators(pf::Array::withObjects({VXIndexManualLocator::initWithTypeContent(VXIndexMarkType::indexMarkTypeWithValue(0), QStringLiteral("xii"))}).get());
    fig->setReferences(pf::Array::withObjects({VXIndexRecordCrossReference::directReferenceWithRecordID(fruit->soupKey())}).get());
    auto peach = record("Peach", index_.get());
    peach->setReferences(pf::Array::withObjects({VXIndexRecordCrossReference::directReferenceWithRecordID(fruit->soupKey())}).get());
    index_->setDisplayAttributes(VXIndexStyle::defaultAttributesWithStyleSet(nullptr).get());
    const QString shown = indexShownText(generate().get());
    // The defaults also print the heading and the groups, so the test looks for the two entries
    // instead of comparing the whole text.
    EXPECT_TRUE(shown.contains(QStringLiteral("Fig xii. See also Fruit"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Peach. See Fruit"))) << shown.toStdString();
}

// The settings the index style panel offers, one row each, over the same
// records: layout, grouping, page ranges, locator separators and the
// capitals of cross-references.
TEST_F(IndexGeneratorTest, StyleSettingsTableShapesTheSameRecords)
{
    using Overrides = std::vector<std::pair<QString, pf::Ref<pf::Object>>>;
    // These two helpers wrap the enum objects as pf::Object references so that they fit the
    // override lists of the table.
    const auto layout = [](int32_t type) { return pf::Ref<pf::Object>(VXIndexLayoutType::indexLayoutTypeWithValue(type)); };
    const auto ranges = [](int32_t type) {
        return pf::Ref<pf::Object>(VXIndexLocatorRangeAbbreviationType::indexLocatorAbbreviationTypeWithValue(type));
    };
    // A row gives just what departs from the defaults. The first row, with no overrides, is the
    // text to compare the others with.
    struct StyleCase {
        const char* name;
        Overrides overrides;
        const char* shown;
    };
    // The rows do not refer to the records, which are made once below. In the run-in row Fig and
    // Fruit share the paragraph of their group: a semicolon follows Fig, which has locators, and a
    // colon follows Fruit, which has none.
    const StyleCase cases[] = {
        {"defaults: indented, grouped, Chicago ranges", {},
         "Names|B|Banana 8. See also Fruit|F|Fig 12, 14|Fruit|apple 3|pear 321-28|"},
        // From level 0 the records of a group run in too.
        {"run-in", {{"index-layout-type", layout(1)}},
         "Names|B|Banana 8. See also Fruit|F|Fig 12, 14; Fruit: apple 3; pear 321-28|"},
        {"no groups", {{"index-group-on", generatorFlag(false)}},
         "Names|Banana 8. See also Fruit|Fig 12, 14|Fruit|apple 3|pear 321-28|"},
        {"ranges unabbreviated", {{"index-locator-range-abbreviation-type", ranges(0)}},
         "Names|B|Banana 8. See also Fruit|F|Fig 12, 14|Fruit|apple 3|pear 321-328|"},
        {"changed digits", {{"index-locator-range-abbreviation-type", ranges(2)}},
         "Names|B|Banana 8. See also Fruit|F|Fig 12, 14|Fruit|apple 3|pear 321-8|"},
        {"locator separators", {{"index-locator-separator", pf::str(QStringLiteral(" / "))},
                                {"index-locator-range-separator", pf::str(QStringLiteral("\u2013"))}},
         "Names|B|Banana 8. See also Fruit|F|Fig 12 / 14|Fruit|apple 3|pear 321\u201328|"},
        {"cross-references in small letters", {{"index-xref-from-main-capitalize", generatorFlag(false)}},
         "Names|B|Banana 8. see also Fruit|F|Fig 12, 14|Fruit|apple 3|pear 321-28|"},
    };
    auto fruit = record("Fruit", index_.get());
    record("apple", fruit.get(), {generatorLocator(3)});
    // The range ends at 321 + 7 = 328; the rows show it as 28, as 8 or in full, depending on the
    // abbreviation type.
    record("pear", fruit.get(), {generatorLocator(321, 0, 0, 7)});
    // Given out of order to show that locators are sorted. They stay apart as "12, 14" because
    // page 13 is missing between them.
    record("Fig", index_.get(), {generatorLocator(14), generatorLocator(12)});
    auto banana = record("Banana", index_.get(), {generatorLocator(8)});
    banana->setReferences(pf::Array::withObjects({VXIndexRecordCrossReference::directReferenceWithRecordID(fruit->soupKey())}).get());
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from the defaults in each round keeps the overrides of one row out of the next;
        // the index and its records stay the same throughout.
        auto attributes = VXIndexStyle::defaultAttributesWithStyleSet(nullptr)->mutableCopy();
        for (const auto& [key, value] : c.overrides)
            attributes->setObjectForKey(value, key);
        index_->setDisplayAttributes(pf::dynamicCast<pf::Dictionary>(attributes->copy()).get());
        EXPECT_EQ(indexShownText(generate().get()), QString::fromUtf8(c.shown));
    }
}

TEST_F(IndexGeneratorTest, AnIndexWithNothingToPrintIsOneParagraphEnd)
{
    display({});
    // Without locators, references or subrecords the record is left out, and the heading and group
    // that the defaults would print go with it.
    record("Unmarked", index_.get());
    auto text = generate(VXParagraphDirection::rightToLeft());
    // An ASSERT, because the checks below read the attributes of character 0 and need one to be
    // there.
    ASSERT_EQ(text->string(), QStringLiteral("\r"));
    // The lone paragraph end still has to carry paragraph, character and section styles and the
    // base direction, just as a filled index would.
    EXPECT_NE(text->attributeAtIndex(xml_paragraph_style, 0, nullptr), nullptr);
    EXPECT_NE(text->attributeAtIndex(kCharacterStyleKey, 0, nullptr), nullptr);
    EXPECT_NE(text->attributeAtIndex(kSectionStyleKey, 0, nullptr), nullptr);
    EXPECT_EQ(text->attributeAtIndex(xml_direction, 0, nullptr), VXParagraphDirection::rightToLeft());
}

TEST_F(IndexGeneratorTest, AttributeTablesShorterThanTheIndexAreRefused)
{
    // One entry describes level 0 only, while the records below reach level 2: Apple, then Pie,
    // then Crust.
    auto levels = pf::Array::withObjects(
        {pf::Dictionary::withStringKeys({{"prefix", pf::str("> ")}, {"indent", pf::num(10)}, {"run-over", pf::num(5)}})});
    // One entry describes mark type 0 only, while the locators of Pie are of type 5.
    auto types = pf::Array::withObjects({pf::Dictionary::withStringKeys(
        {{"suffix", pf::str(QString())}, {"join-marks-to-ranges", generatorFlag(false)}, {"sort-priority", pf::num(0)}})});
    display({{"index-layout-level-attributes", pf::Ref<pf::Object>(levels)},
             {"index-locator-type-attributes", pf::Ref<pf::Object>(types)},
             {"index-group-on", generatorFlag(false)},
             {"index-heading-on", generatorFlag(false)}});
    auto apple = record("Apple", index_.get(), {generatorLocator(3)});
    auto pie = record("Pie", apple.get(), {generatorLocator(12, 5), generatorLocator(13, 5)});
    record("Crust", pie.get(), {generatorLocator(14)});
    // The capture has to exist before generate is called, or the refusals would be logged unseen.
    LogCapture log;
    // The deeper levels and the passim type are not described: they print
    // plainly, as much as the tables allow, and each refusal is logged.
    EXPECT_EQ(indexShownText(generate().get()), "> Apple 3|Pie 12, 13|Crust 14|");
    const QStringList lines = log.lines();
    // At least two refusals are expected because levels 1 and 2 are both beyond the table. A
    // minimum is used since a level may be asked for more than once.
    EXPECT_TRUE(lines.filter("attributesForIndexLevel").size() >= 2) << lines.join('\n').toStdString();
    EXPECT_FALSE(lines.filter("locatorTypeAttributesForType").isEmpty()) << lines.join('\n').toStdString();
}

TEST_F(IndexGeneratorTest, EachSortModeOrdersTheRecords)
{
    // The page numbers record the order of entry, newark 1 to "Chapter 2" 5, so the expected texts
    // show where each record moved.
    int page = 1;
    for (const char* name : {"newark", "Chapter 10", "New Zealand", "new york", "Chapter 2"})
        record(QString::fromUtf8(name), index_.get(), {generatorLocator(page++)});
    // Mode 0 compares digits as characters, so "Chapter 10" precedes "Chapter 2"; the other two
    // compare them as numbers. Modes 0 and 2 put a space before letters, so "new york" precedes
    // "newark". Mode 1 passes over spaces, and "newark" comes before "newyork". Capitals make no
    // difference: "new york" precedes "New Zealand" in all three.
    const std::pair<int32_t, QString> modes[] = {
        {0, "Chapter 10 2|Chapter 2 5|new york 4|New Zealand 3|newark 1|"},
        {1, "Chapter 2 5|Chapter 10 2|newark 1|new york 4|New Zealand 3|"},
        {2, "Chapter 2 5|Chapter 10 2|new york 4|New Zealand 3|newark 1|"},
    };
    for (const auto& [mode, expected] : modes) {
        SCOPED_TRACE(mode);
        display({{"index-sorting-type", pf::Ref<pf::Object>(VXIndexSortingType::indexSortingTypeWithValue(mode))},
                 {"index-group-on", generatorFlag(false)},
                 {"index-heading-on", generatorFlag(false)}});
        EXPECT_EQ(indexShownText(generate().get()), expected);
    }
}

TEST_F(IndexGeneratorTest, GenericFontsAreResolvedInThePrintedIndex)
{
    // A record name that asks for a face alone gets a whole font, that of
    // its character style in that face.
    auto boldFace = VXCharacterFont::characterFontWithFamilyFace(pf::Ref<pf::Object>(pf::Null::null()), pf::str("Bold"));
    // The test proves something only if the font is incomplete to begin with, so this is made sure
    // of first.
    ASSERT_TRUE(boldFace->isGenericFont());
    auto serif = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor("Noto Serif", "Regular", 11, VXColor::colorWithWhite(0).get());
    display({{"index-group-on", generatorFlag(false)}, {"index-heading-on", generatorFlag(false)}});
    auto apple = record("Apple", index_.get(), {generatorLocator(3)});
    // Replaces the plain name that record() gave. Style and font lie over the end character too,
    // so the whole name asks for the bold face.
    apple->setName(pf::AttributedString::create("Apple" + eotString(),
                                                pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(serif)},
                                                                                {kCharacterMainFontKey, pf::Ref<pf::Object>(boldFace)}})
                                                    .get())
                       .get());
    auto text = generate();
    ASSERT_TRUE(text->string().startsWith("Apple"));
    // Goes through all runs, locators and paragraph ends included. A run may have no main font,
    // which is why font is tested before it is used.
    text->enumerateAttributeInRangeOptionsUsingBlock(kCharacterMainFontKey, pf::makeRange(0, text->length()), 0,
                                                    [&](pf::Object* value, pf::Range, bool*) {
                                                        auto* font = pf::as<VXCharacterFont>(value);
                                                        EXPECT_FALSE(font && font->isGenericFont());
                                                    });
    // The two halves come from different places: the family from the character style, the face
    // from the generic font on the name.
    auto* resolved = pf::as<VXCharacterFont>(text->attributeAtIndex(kCharacterMainFontKey, 0, nullptr));
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->familyName(), "Noto Serif");
    EXPECT_EQ(resolved->faceName(), "Bold");
}

// Loops an older file may hold: an alias of itself prints its pages once,
// an alias loop and a loop of references print each record once, with its
// own cross-references and no more.
TEST_F(IndexGeneratorTest, AliasAndReferenceLoopsPrintEachRecordOnce)
{
    // Without joining, a page listed twice would show twice.
    const pf::Ref<pf::Dictionary> defaults = VXIndexStyle::defaultAttributesWithStyleSet(nullptr);
    auto types = pf::as<pf::Array>(defaults->objectForKey("index-locator-type-attributes"))->mutableCopy();
    auto regular = pf::as<pf::Dictionary>(types->objectAtIndex(0))->mutableCopy();
    // Joining would merge equal pages and hide a record that was visited twice.
    regular->setObjectForKey(generatorFlag(false), "join-marks-to-ranges");
    types->replaceObjectAtIndexWithObject(0, regular);
    display({{"index-locator-type-attributes", pf::Ref<pf::Object>(types)}, {"index-group-on", generatorFlag(false)},
             {"index-heading-on", generatorFlag(false)}});
    // The record is its own alias target; following the alias must not add 4 and 9 a second time.
    auto self = record("Self", index_.get(), {generatorLocator(4), generatorLocator(9)});
    self->setAliasTarget(self.get());
    auto one = record("One", index_.get(), {generatorLocator(2)});
    auto two = record("Two", index_.get(), {generatorLocator(6)});
    // Each of the two prints its own pages and those of its target, so both show "2, 6". Following
    // the loop further would bring the first record round again.
    one->setAliasTarget(two.get());
    two->setAliasTarget(one.get());
    // References run in a loop as well, and each record must show the one reference it holds, not
    // that of its alias target.
    one->setReferences(pf::Array::withObjects({VXIndexRecordCrossReference::directReferenceWithRecordID(two->soupKey())}).get());
    two->setReferences(pf::Array::withObjects({VXIndexRecordCrossReference::directReferenceWithRecordID(one->soupKey())}).get());
    EXPECT_EQ(indexShownText(generate().get()), "One 2, 6. See also Two|Self 4, 9|Two 2, 6. See also One|");
}
