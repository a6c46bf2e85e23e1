// Effective paragraph attributes: the paragraph's overrides over its style,
// list and continuation margins, the packed keep options and the hyphenator
// that every paragraph of a style shares.
#include "paragraph/tests/ParagraphAttributesTestSupport.h"

#include "paragraph/attributes/VXEffectiveParagraphAttributes.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/values/VXFloat.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "typesetting/hyphenation/VXHyphenatorImp.h"

#include <functional>

namespace effective_paragraph_tests {

using paratest::dict;
using paratest::obj;
using Effective = VXEffectiveParagraphAttributes;

// Hands out a fresh style on each call, with nothing set beyond its name. Tests change the style's
// attributes and its cached values, so a shared instance would carry one case's state into the
// next.
pf::Ref<VXParagraphStyle> newStyle()
{
    return VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Body"));
}

// The dictionary may be null, which one test relies on. Leaving out the configuration stands for a
// document without autotitle streams, so continuation settings have nothing to resolve against.
pf::Ref<Effective> resolve(const pf::Ref<pf::Dictionary>& attributes, const VXAutotitleConfiguration* configuration = nullptr)
{
    return Effective::initWithTextAttributesAutotitleConfiguration(attributes.get(), configuration);
}

// Builds the smallest paragraph that resolves without the missing style or direction message. The
// style goes in by reference, so what resolving caches on it can be read back through the caller's
// own handle.
pf::Ref<pf::Dictionary> paragraph(const pf::Ref<VXParagraphStyle>& style, std::initializer_list<paratest::Entry> more = {})
{
    auto d = pf::MutableDictionary::create();
    // Right to left reads back as 1, while a paragraph with no direction reads 0, so a direction
    // that got lost cannot pass for the one set here.
    d->setObjectForKey(obj(VXParagraphDirection::rightToLeft()), xml_direction);
    d->setObjectForKey(obj(style), xml_paragraph_style);
    // The extra entries go in last, so an entry for the direction or style key would replace the
    // default set above.
    for (const auto& e : more)
        d->setObjectForKey(e.second, e.first);
    return d;
}

// Tabs differ in position and in an identification counted up from 1; the rest is the same for
// each. The order is the order of the arguments.
pf::Ref<VXTabGroup> tabsAt(std::initializer_list<double> positions)
{
    auto tabs = pf::MutableArray::create();
    uint64_t id = 1;
    for (double p : positions)
        tabs->addObject(VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
            VXTabType::regularTab(), p, u'.', VXTabLeaderType::tabLeaderTypeWithValue(0), id++));
    return VXTabGroup::initWithTabs(tabs.get());
}

// Startup runs before each test body, because the styles, enum objects and dictionaries used below
// are created through the library.
class EffectiveParagraphAttributes : public ::testing::Test {
protected:
    void SetUp() override { paratest::startUp(); }
};

// One attribute family: a value for the style, a different one for the paragraph, and what each
// should read as. The two expected numbers must differ, or the case could not tell which source
// was used.
struct FamilyCase {
    const char* name;
    QString key;
    pf::Ref<pf::Object> inStyle, override;
    // Returns double so that enums, flags, counts and measures fit one table. The comparison is
    // exact, so pick values that binary floating point holds exactly, such as 1.5.
    std::function<double(const Effective&)> read;
    double expectStyle, expectOverride;
};

// Resolves each family twice, first with the value in the style alone, then with the paragraph's
// own value on top of the same style.
TEST_F(EffectiveParagraphAttributes, EachFamilyTakesTheParagraphsOverrideElseItsStyle)
{
    // Some overrides are 0 or no on purpose: they must still beat a nonzero style value, so
    // presence of the key decides, not its value. The real margins case packs two results into one
    // number, 10 * 100 + 30 = 1030 from the style and 1 * 100 + 3 = 103 from the override. The
    // tabs reader gives -1 for a missing group, which no count can match.
    const std::vector<FamilyCase> cases = {
        {"alignment", xml_alignment, obj(VXParagraphAlignment::alignmentWithValue(3)),
         obj(VXParagraphAlignment::alignmentWithValue(1)), [](const Effective& e) { return e.alignment(); }, 3, 1},
        {"start margin", xml_margins, obj(VXParagraphMargins::marginsWithStartEndIndent(10, 20, 30)),
         obj(VXParagraphMargins::marginsWithStartEndIndent(1, 2, 3)), [](const Effective& e) { return e.startMargin(); }, 10, 1},
        {"end margin", xml_margins, obj(VXParagraphMargins::marginsWithStartEndIndent(10, 20, 30)),
         obj(VXParagraphMargins::marginsWithStartEndIndent(1, 2, 3)), [](const Effective& e) { return e.endMargin(); }, 20, 2},
        {"indent", xml_margins, obj(VXParagraphMargins::marginsWithStartEndIndent(10, 20, 30)),
         obj(VXParagraphMargins::marginsWithStartEndIndent(1, 2, 3)), [](const Effective& e) { return e.indent(); }, 30, 3},
        {"real margins follow", xml_margins, obj(VXParagraphMargins::marginsWithStartEndIndent(10, 20, 30)),
         obj(VXParagraphMargins::marginsWithStartEndIndent(1, 2, 3)),
         [](const Effective& e) { return e.realStartMargin() * 100 + e.realIndent(); }, 1030, 103},
        {"line spacing method", xml_line_spacing, obj(VXLineSpacing::initWithMethodNumber(1, 14)),
         obj(VXLineSpacing::initWithMethodNumber(0, 1.5)), [](const Effective& e) { return e.lineSpacingMethod(); }, 1, 0},
        {"line spacing number", xml_line_spacing, obj(VXLineSpacing::initWithMethodNumber(1, 14)),
         obj(VXLineSpacing::initWithMethodNumber(0, 1.5)), [](const Effective& e) { return e.lineSpacingNumber(); }, 14, 1.5},
        {"space above", xml_space_above, obj(VXFloat::floatWithNumber(6)), obj(VXFloat::floatWithNumber(0)),
         [](const Effective& e) { return e.spaceAbove(); }, 6, 0},
        {"space below", xml_space_below, obj(VXFloat::floatWithNumber(4)), obj(VXFloat::floatWithNumber(9)),
         [](const Effective& e) { return e.spaceBelow(); }, 4, 9},
        {"space above at top", xml_space_above_top, obj(VXBool::yes()), obj(VXBool::no()),
         [](const Effective& e) { return e.spaceAboveAtTop(); }, 1, 0},
        {"whitespace compression", xml_whitespace_compression_limit, obj(VXFloat::floatWithNumber(80)),
         obj(VXFloat::floatWithNumber(120)), [](const Effective& e) { return e.whitespaceCompressionLimit(); }, 80, 120},
        {"tabs", xml_tab_stops, obj(tabsAt({10, 20, 30})), obj(tabsAt({50})),
         [](const Effective& e) { return e.tabs() ? double(e.tabs()->tabs().size()) : -1; }, 3, 1},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new style per case keeps the previous case's attribute out of this one.
        auto style = newStyle();
        style->setAttributeForKey(c.inStyle.get(), c.key);
        // The resolved object is a temporary that lives until the end of this statement, so a
        // reader may use its reference but must not keep it.
        EXPECT_EQ(c.read(*resolve(paragraph(style))), c.expectStyle);
        EXPECT_EQ(c.read(*resolve(paragraph(style, {{c.key, c.override}}))), c.expectOverride);
    }
    // The direction is the paragraph's alone.
    EXPECT_EQ(resolve(paragraph(newStyle()))->direction(), 1);
}

TEST_F(EffectiveParagraphAttributes, AParagraphWithoutStyleOrDirectionIsLoggedAndResolvedFromWhatItHas)
{
    // The capture has to exist before the first resolve, since the message is logged while
    // resolving.
    LogCapture log;
    auto noStyle = resolve(dict({{xml_direction, obj(VXParagraphDirection::rightToLeft())},
                                 {xml_alignment, obj(VXParagraphAlignment::alignmentWithValue(2))}}));
    EXPECT_TRUE(paratest::logged(log, VXNoParagraphStyleOrDirectionMessage));
    EXPECT_EQ(noStyle->direction(), 1);
    EXPECT_EQ(noStyle->alignment(), 2);
    // With no style to fall back on, numbers become 0 and objects null, while the alignment given
    // in the paragraph itself still counts.
    EXPECT_EQ(noStyle->startMargin(), 0);
    EXPECT_FALSE(noStyle->tabs());
    EXPECT_FALSE(noStyle->hyphenator());
    EXPECT_EQ(noStyle->keepOptions(), 0u);

    // Without this the message from the first paragraph would satisfy the second check as well.
    VXLogClear();
    auto noDirection = resolve(dict({{xml_paragraph_style, obj(newStyle())}}));
    EXPECT_TRUE(paratest::logged(log, VXNoParagraphStyleOrDirectionMessage));
    EXPECT_EQ(noDirection->direction(), 0);
    // The test sets no tab stops, so a bare style is enough to supply a tab group; the paragraph
    // without a style above had none.
    EXPECT_TRUE(noDirection->tabs());

    // A null dictionary resolves like an empty one instead of failing.
    EXPECT_EQ(resolve(nullptr)->keepOptions(), 0u);
}

struct KeepCase {
    const char* name;
    // The list refers to its entries without owning them. They live as long as the
    // brace-initialised array of cases, so a case copied out to outlive that array would refer to
    // dead entries.
    std::initializer_list<paratest::Entry> text;
    uint32_t expected;
};

// The low byte holds the first lines, the next byte the last lines and the third byte the lines
// kept with the next paragraph. A wholly kept paragraph has 255 in the low byte and 0 in the
// second.
TEST_F(EffectiveParagraphAttributes, KeepOptionsPackFirstLastAndNextCountsIntoTheirBytes)
{
    const auto yes = obj(VXBool::yes());
    const auto whole = obj(VXKeepLinesType::keepLinesTypeWithValue(0));
    const auto firstLast = obj(VXKeepLinesType::keepLinesTypeWithValue(1));
    // First and last counts are held to 1 through 50 and the next count to 0 through 10. So 3, 70
    // and 12 pack to 3 + 50 * 256 + 10 * 65536 = 668163, and 0 and -4 pack to 1 + 256 = 257. The
    // next count does not depend on the lines being kept together.
    const KeepCase cases[] = {
        {"nothing kept", {{xml_keep_lines_together, obj(VXBool::no())}}, 0},
        {"whole paragraph", {{xml_keep_lines_together, yes}, {xml_keep_line_together_type, whole}}, 255},
        {"first and last, clamped to 50, next to 10",
         {{xml_keep_lines_together, yes}, {xml_keep_line_together_type, firstLast}, {xml_keep_first_lines_count, obj(pf::num(3))},
          {xml_keep_last_lines_count, obj(pf::num(70))}, {xml_keep_next_lines_count, obj(pf::num(12))}},
         3 + 50 * 256 + (10u << 16)},
        {"counts below one count as one",
         {{xml_keep_lines_together, yes}, {xml_keep_line_together_type, firstLast}, {xml_keep_first_lines_count, obj(pf::num(0))},
          {xml_keep_last_lines_count, obj(pf::num(-4))}},
         1 + 256},
        {"keep with next alone", {{xml_keep_next_lines_count, obj(pf::num(4))}}, 4u << 16},
        {"negative next counts as none", {{xml_keep_next_lines_count, obj(pf::num(-3))}}, 0},
        {"whole paragraph with next",
         {{xml_keep_lines_together, yes}, {xml_keep_line_together_type, whole}, {xml_keep_next_lines_count, obj(pf::num(2))}},
         255 + (2u << 16)},
    };
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same settings give the same word from the text and from the style.
        auto overridden = resolve(paragraph(newStyle(), c.text));
        EXPECT_EQ(overridden->keepOptions(), c.expected);
        auto style = newStyle();
        for (const auto& e : c.text)
            style->setAttributeForKey(e.second.get(), e.first);
        EXPECT_EQ(resolve(paragraph(style))->keepOptions(), c.expected);
        // Resolving fills the cache as a side effect, so this check must follow the resolve above.
        // A result of 0 is stored like any other word.
        EXPECT_EQ(style->cachedKeepOptions(), c.expected);
    }
    // The accessors must undo the packing, each returning its own byte with nothing left over from
    // its neighbours.
    const uint32_t word = 3 + 50 * 256 + (10u << 16);
    EXPECT_EQ(VXKeepFirstLines(word), 3u);
    EXPECT_EQ(VXKeepLastLines(word), 50u);
    EXPECT_EQ(VXKeepWithNextLines(word), 10u);
}

TEST_F(EffectiveParagraphAttributes, TheStylesKeepOptionsAreCachedUntilItChangesAndOverridesBypassTheCache)
{
    auto style = newStyle();
    style->setAttributeForKey(VXBool::yes(), xml_keep_lines_together);
    // Setting an attribute computes nothing; the word is worked out when a paragraph of the style
    // is first resolved.
    EXPECT_EQ(style->cachedKeepOptions(), VXParagraphStyleNoCachedKeepOptions);
    // No keep type is set here, and the result is still 255, so a missing type means the whole
    // paragraph.
    EXPECT_EQ(resolve(paragraph(style))->keepOptions(), 255u);
    EXPECT_EQ(style->cachedKeepOptions(), 255u);

    // A paragraph with its own keep setting neither reads nor writes the cache.
    style->setCachedKeepOptions(7);
    // The style's attributes give 255, so reading the planted 7 shows that the cached word was
    // used and not recomputed.
    EXPECT_EQ(resolve(paragraph(style))->keepOptions(), 7u) << "the cache is what paragraphs without overrides read";
    // Computed afresh from the style's attributes plus the override: 255 + 65536 = 65791. Building
    // on the cached word would have given 7 + 65536 = 65543.
    EXPECT_EQ(resolve(paragraph(style, {{xml_keep_next_lines_count, obj(pf::num(1))}}))->keepOptions(), 255u + (1u << 16));
    EXPECT_EQ(style->cachedKeepOptions(), 7u);

    style->setAttributeForKey(VXBool::no(), xml_keep_lines_together);   // drops the cache
    // If the change had left the cache alone, this would still read 7.
    EXPECT_EQ(resolve(paragraph(style))->keepOptions(), 0u);
}

// Gives null for a null hyphenator and for one of another class, so the tests can assert on the
// result before using it.
VXHyphenatorImp* imp(VXHyphenator* hyphenator) { return dynamic_cast<VXHyphenatorImp*>(hyphenator); }

// Turns hyphenation on and names the dictionary; with the flag overridden to no, the name alone
// yields no hyphenator.
pf::Ref<VXParagraphStyle> hyphenatedStyle(const QString& dictionaryName)
{
    auto style = newStyle();
    style->setAttributeForKey(VXBool::yes(), xml_hyphenate);
    style->setAttributeForKey(pf::str(dictionaryName).get(), xml_hyphenation_dictionary_name);
    return style;
}

TEST_F(EffectiveParagraphAttributes, ParagraphsOfAStyleShareOneHyphenatorAndStylesOfALanguageOneDictionary)
{
    auto style = hyphenatedStyle(QStringLiteral("English (US)"));
    auto first = resolve(paragraph(style));
    // An alignment override has no bearing on hyphenation, so this paragraph must still get the
    // style's shared hyphenator.
    auto second = resolve(paragraph(style, {{xml_alignment, obj(VXParagraphAlignment::alignmentWithValue(3))}}));
    // An assertion rather than an expectation, because the lines below dereference the result.
    ASSERT_TRUE(imp(first->hyphenator()));
    EXPECT_EQ(first->hyphenator(), second->hyphenator());
    EXPECT_EQ(style->cachedHyphenator(), first->hyphenator());

    VXHyphenationDictionary* dictionary = imp(first->hyphenator())->dictionary();
    EXPECT_EQ(dictionary->name(), QStringLiteral("English (US)"));
    // With custom minimums not switched on, the hyphenator takes its limits from the dictionary.
    EXPECT_EQ(first->hyphenator()->minimumWordLength(), dictionary->minimumWordLength());
    EXPECT_EQ(first->hyphenator()->minimumBeforeHyphen(), dictionary->minimumBeforeHyphen());
    EXPECT_EQ(first->hyphenator()->minimumAfterHyphen(), dictionary->minimumAfterHyphen());
    EXPECT_EQ(imp(first->hyphenator())->minimumBeforeHyphenAtParagraphEnd(), dictionary->minimumBeforeHyphenAtParagraphEnd());

    auto otherStyle = hyphenatedStyle(QStringLiteral("English (US)"));
    auto third = resolve(paragraph(otherStyle));
    // Hyphenators belong to a style and dictionaries to a language: two styles naming the same
    // dictionary differ in the first and share the second, compared here by address.
    EXPECT_NE(third->hyphenator(), first->hyphenator());
    EXPECT_EQ(imp(third->hyphenator())->dictionary(), dictionary);

    auto german = resolve(paragraph(hyphenatedStyle(QStringLiteral("German"))));
    ASSERT_TRUE(imp(german->hyphenator()));
    EXPECT_EQ(imp(german->hyphenator())->dictionary()->name(), QStringLiteral("German"));
}

TEST_F(EffectiveParagraphAttributes, HyphenationOverridesMakeTheParagraphsOwnHyphenator)
{
    auto style = hyphenatedStyle(QStringLiteral("English (US)"));
    auto shared = resolve(paragraph(style));
    // The three custom minimums are given together with the flag that puts them to use. Zone and
    // limit are separate settings carried by the same hyphenator.
    auto own = resolve(paragraph(style, {{xml_use_custom_min_values, obj(VXBool::yes())},
                                         {xml_custom_min_word_length, obj(pf::num(7))},
                                         {xml_custom_min_before_hyphen, obj(pf::num(3))},
                                         {xml_custom_min_after_hyphen, obj(pf::num(4))},
                                         {xml_hyphenation_zone, obj(VXFloat::floatWithNumber(18.5))},
                                         {xml_hyphenation_limit, obj(pf::num(259))}}));
    ASSERT_TRUE(own->hyphenator());
    EXPECT_NE(own->hyphenator(), shared->hyphenator());
    // Resolving with overrides must not replace the cached hyphenator, or other paragraphs of the
    // style would pick up this one's limits.
    EXPECT_EQ(style->cachedHyphenator(), shared->hyphenator()) << "the style's hyphenator stays";
    EXPECT_EQ(own->hyphenator()->minimumWordLength(), 7);
    EXPECT_EQ(own->hyphenator()->minimumBeforeHyphen(), 3);
    EXPECT_EQ(own->hyphenator()->minimumAfterHyphen(), 4);
    EXPECT_EQ(own->hyphenator()->hyphenationZone(), 18.5);
    // The limit keeps eight bits: 259 - 256 = 3.
    EXPECT_EQ(own->hyphenator()->hyphenationLimit(), 3) << "the low byte of 259";

    // Overriding the dictionary name alone is enough to leave the style's hyphenator behind.
    auto otherLanguage = resolve(paragraph(style, {{xml_hyphenation_dictionary_name, obj(pf::str("German"))}}));
    EXPECT_EQ(imp(otherLanguage->hyphenator())->dictionary()->name(), QStringLiteral("German"));
}

TEST_F(EffectiveParagraphAttributes, NoHyphenatorWhenNotHyphenatedOrTheDictionaryIsMissing)
{
    EXPECT_FALSE(resolve(paragraph(newStyle()))->hyphenator());
    auto style = hyphenatedStyle(QStringLiteral("Klingon"));
    // An unknown dictionary name gives no hyphenator at all, not one for some other language.
    EXPECT_FALSE(resolve(paragraph(style))->hyphenator());
    // The paragraph's no wins over the style's yes, although the dictionary exists.
    auto off = resolve(paragraph(hyphenatedStyle(QStringLiteral("English (US)")), {{xml_hyphenate, obj(VXBool::no())}}));
    EXPECT_FALSE(off->hyphenator());
}

// Level n has margin 10n, indent 20n and symbol position 5n, so level 3 has 30, 60 and 15. The
// differing factors show which position a result came from.
pf::Ref<VXListStyle> listStyle()
{
    auto levels = pf::MutableArray::create();
    // Levels are added in order from 1, so level n sits at array index n - 1.
    for (int level = 1; level <= 9; ++level)
        levels->addObject(VXListLevelAttributes::initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
            10.0 * level, 20.0 * level, 5.0 * level, 0, 0, nullptr));
    return VXListStyle::initWithNameeStyleIDLevelAttributes(QStringLiteral("Levels"), VXListStyle::generateUniqueStyleID(),
                                                            levels.get());
}

TEST_F(EffectiveParagraphAttributes, ListLevelsMoveTheMarginsByTheLevelsAboveAndTheirOwnPositions)
{
    auto style = newStyle();
    style->setAttributeForKey(VXParagraphMargins::marginsWithStartEndIndent(6, 0, 0).get(), xml_margins);
    auto list = listStyle();
    // Level 3: levels 1 and 2 add their margins (10 + 20) to the paragraph's 6.
    auto third = resolve(paragraph(style, {{kListStyleKey, obj(list)}, {kListLevel, obj(pf::num(3))},
                                           {kListStartAt(3), obj(pf::num(7))}}));
    EXPECT_EQ(third->currentListLevel(), 3);
    // The limit leaves out the level's own margin: 6 + 10 + 20 = 36. Indent, symbol and start
    // margin are then each measured from the limit, not from one another.
    EXPECT_EQ(third->listMarginLimit(), 36);
    EXPECT_EQ(third->realIndent(), 36 + 60);
    EXPECT_EQ(third->symbolPosition(), 36 + 15);
    EXPECT_EQ(third->realStartMargin(), 36 + 30);
    EXPECT_EQ(third->startMargin(), 6) << "the paragraph's own margins stay";
    // With no override for the level, the list style's own object comes back, compared by address.
    EXPECT_EQ(third->currentListLevelAttributes(), list->listLevelAttributesForLevel(3));
    // The start number is stored per level, under the key for level 3. The second paragraph below
    // has no such entry and starts at 1.
    EXPECT_EQ(third->listStartAt(), 7);

    // An override of level 1's margin moves every deeper level; level 3's own
    // override changes its positions.
    auto levelOne = VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(50);
    // Overrides only the indent, so level 3 keeps the list's margin of 30.
    auto levelThree = VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingIndentPosition(1);
    auto overridden = resolve(paragraph(style, {{kListStyleKey, obj(list)}, {kListLevel, obj(pf::num(3))},
                                                {kListAttributeOverride(1), obj(levelOne)},
                                                {kListAttributeOverride(3), obj(levelThree)}}));
    // The override replaces level 1's margin of 10 instead of adding to it, which makes the limit
    // 76.
    EXPECT_EQ(overridden->listMarginLimit(), 6 + 50 + 20);
    EXPECT_EQ(overridden->realIndent(), 76 + 1);
    EXPECT_EQ(overridden->realStartMargin(), 76 + 30);
    EXPECT_EQ(overridden->listStartAt(), 1);
}

TEST_F(EffectiveParagraphAttributes, ABadListLevelOrAMissingListStyleIsLoggedAndNeverReadsPastTheLevels)
{
    LogCapture log;
    auto list = listStyle();
    auto deep = resolve(paragraph(newStyle(), {{kListStyleKey, obj(list)}, {kListLevel, obj(pf::num(12))}}));
    // A level above the last is brought down to 9 and one below the first is raised to 1, so the
    // lookup stays within the nine levels.
    EXPECT_EQ(deep->currentListLevel(), 9);
    EXPECT_TRUE(paratest::logged(log, "list level 12 out of range"));
    auto zero = resolve(paragraph(newStyle(), {{kListStyleKey, obj(list)}, {kListLevel, obj(pf::num(0))}}));
    EXPECT_EQ(zero->currentListLevel(), 1);
    // Level 1 has no levels above it and the style's margin is 0, which leaves its own margin of
    // 10.
    EXPECT_EQ(zero->realStartMargin(), 10);

    auto noList = resolve(paragraph(newStyle(), {{kListLevel, obj(pf::num(2))}}));
    // Without a list style the level number is kept, but it moves no margins and has no attributes
    // to return.
    EXPECT_EQ(noList->currentListLevel(), 2);
    EXPECT_EQ(noList->realStartMargin(), 0);
    EXPECT_FALSE(noList->currentListLevelAttributes());
}

TEST_F(EffectiveParagraphAttributes, ContinuationParagraphsTakeTheStreamsMarginsWhenAutoIndentIsOn)
{
    // Nothing here turns on auto-indent, which the first paragraph below depends on.
    auto configuration = VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
    configuration->setStreamAttributeForKeyInStreamIndex(obj(pf::numDouble(40)), VXAutotitleContinuationParagraphMargin, 0);
    configuration->setStreamAttributeForKeyInStreamIndex(obj(pf::numDouble(25)), VXAutotitleContinuationParagraphIndent, 0);
    const QString stream = QStringLiteral("0:0");
    auto style = newStyle();
    style->setAttributeForKey(VXParagraphMargins::marginsWithStartEndIndent(6, 0, 3).get(), xml_margins);

    // Must be resolved before auto-indent is switched on. Naming a stream does not make a
    // continuation paragraph by itself, so the style's 6 stands.
    auto autoIndentOff = resolve(paragraph(style, {{xml_continuation_stream, obj(pf::str(stream))}}), configuration.get());
    EXPECT_FALSE(autoIndentOff->isContinuationParagraph());
    EXPECT_EQ(autoIndentOff->realStartMargin(), 6);

    configuration->setAttributeForKey(obj(VXBool::yes()), QStringLiteral("auto-indent"));
    auto fromStream = resolve(paragraph(style, {{xml_continuation_stream, obj(pf::str(stream))}}), configuration.get());
    EXPECT_TRUE(fromStream->isContinuationParagraph());
    // The stream's margin replaces the paragraph's 6 instead of adding to it, which would give 46.
    // The indent likewise becomes 25 in place of 3.
    EXPECT_EQ(fromStream->realStartMargin(), 40);
    EXPECT_EQ(fromStream->realIndent(), 25);
    EXPECT_EQ(fromStream->startMargin(), 6);

    // Continuation values in the paragraph itself come before the stream's: 12 over 40 and 2 over
    // 25.
    auto ownMargins = resolve(paragraph(style, {{xml_continuation_stream, obj(pf::str(stream))},
                                                {xml_continuation_margin, obj(VXFloat::floatWithNumber(12))},
                                                {xml_continuation_indent, obj(VXFloat::floatWithNumber(2))}}),
                              configuration.get());
    EXPECT_EQ(ownMargins->realStartMargin(), 12);
    EXPECT_EQ(ownMargins->realIndent(), 2);

    // The same attributes as the paragraph that took the stream's margins, but with no
    // configuration there is no stream or auto-indent setting to consult.
    auto withoutConfiguration = resolve(paragraph(style, {{xml_continuation_stream, obj(pf::str(stream))}}));
    EXPECT_FALSE(withoutConfiguration->isContinuationParagraph());
}

} // namespace effective_paragraph_tests
