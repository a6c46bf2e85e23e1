// Effective section and page attributes: overrides over the section or page
// style, the columns fitted into a frame, and the spread parts of a page
// range built from the style's parts and each family's overrides.
#include "paragraph/tests/ParagraphAttributesTestSupport.h"

#include "paragraph/attributes/VXEffectivePageAttributes.h"
#include "paragraph/attributes/VXEffectiveSectionAttributes.h"

#include "attributes/enums/VXSectionEnums.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/values/VXFloat.h"
#include "structure-operations/editing/VXStringBibliography.h"

#include <functional>

namespace effective_section_page_tests {

using paratest::dict;
using paratest::obj;
using Section = VXEffectiveSectionAttributes;

// One row per value. setStyle puts it into the style, override goes under key into the text
// attributes, and read turns the result into a double so that counts, flags and colours share one
// comparison. The two expected numbers must differ, or a row could not tell the style from the
// override.
struct SectionCase {
    const char* name;
    QString key;
    std::function<void(VXSectionStyle::Values&)> setStyle;
    pf::Ref<pf::Object> override;
    std::function<double(const Section&)> read;
    double expectStyle, expectOverride;
};

// Each style is read alone and then with the override beside it: the column count row holds 3 in
// the style and 2 under its key and must give 3, then 2. Space above is overridden by 0, so a zero
// override counts as set and does not fall back to the style's 12.
TEST(EffectiveSectionAttributes, EachValueTakesTheSectionsOverrideElseItsStyle)
{
    // The colour row tells these two apart by component 2 alone, scaled from 65535 to 1: red gives
    // 0 and blue gives 1.
    auto red = VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1);
    auto blue = VXColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1);
    auto numbering = VXLineNumbering::lineNumberingWithAttributes(VXLineNumberingAttributes::defaultLineNumberingAttributes());
    // The colour and background readers give -1 for a missing object, which fails against both 0
    // and 1. For line numbering null is a proper result: it is what noLineNumbering in the style
    // must lead to, read as 0.
    const std::vector<SectionCase> cases = {
        {"column count", kColumnCountOverride, [](auto& v) { v.columnCount = pf::num(3); }, obj(pf::num(2)),
         [](const Section& s) { return double(s.columnCount()); }, 3, 2},
        {"balance", kBalanceColumnOverride, [](auto& v) { v.balanceColumns = VXBool::no(); }, obj(VXBool::yes()),
         [](const Section& s) { return s.balanceColumns(); }, 0, 1},
        {"gutter", kColumnGutterWidthOverride, [](auto& v) { v.gutterWidth = VXFloat::floatWithNumber(11); },
         obj(VXFloat::floatWithNumber(18)), [](const Section& s) { return s.gutterWidth(); }, 11, 18},
        {"gutter line type", kColumnGutterLineTypeOverride, [](auto& v) { v.gutterLineType = VXStrokeType::strokeTypeWithValue(1); },
         obj(VXStrokeType::strokeTypeWithValue(4)), [](const Section& s) { return s.gutterLineType(); }, 1, 4},
        {"gutter line colour", kColumnGutterLineColorOverride, [&](auto& v) { v.gutterLineColor = red; }, obj(blue),
         [](const Section& s) { return s.gutterLineColor() ? s.gutterLineColor()->fColor().components[2] / 65535.0 : -1; }, 0, 1},
        {"gutter line width", kColumnGutterLineWidthOverride, [](auto& v) { v.gutterLineWidth = VXFloat::floatWithNumber(0.5); },
         obj(VXFloat::floatWithNumber(2)), [](const Section& s) { return s.gutterLineWidth(); }, 0.5, 2},
        {"gutter line top", kColumnGutterLineTopDistanceOverride,
         [](auto& v) { v.gutterLineTopDistance = VXFloat::floatWithNumber(3); }, obj(VXFloat::floatWithNumber(6)),
         [](const Section& s) { return s.gutterLineTopDistance(); }, 3, 6},
        {"gutter line bottom", kColumnGutterLineBottomDistanceOverride,
         [](auto& v) { v.gutterLineBottomDistance = VXFloat::floatWithNumber(4); }, obj(VXFloat::floatWithNumber(8)),
         [](const Section& s) { return s.gutterLineBottomDistance(); }, 4, 8},
        {"background", kColumnBackColorOverride, [&](auto& v) { v.backgroundColor = VXBackgroundColor::backgroundColorWithColor(red); },
         obj(VXBackgroundColor::clearColor()),
         [](const Section& s) { return s.backgroundColor() ? double(s.backgroundColor()->isEqual(VXBackgroundColor::clearColor().get())) : -1; },
         0, 1},
        {"space above", kSpaceAboveColumns, [](auto& v) { v.spaceAboveColumn = VXFloat::floatWithNumber(12); },
         obj(VXFloat::floatWithNumber(0)), [](const Section& s) { return s.spaceAboveColumns(); }, 12, 0},
        {"line numbering", kLineNumbering, [](auto& v) { v.lineNumbering = VXLineNumbering::noLineNumbering(); }, obj(numbering),
         [](const Section& s) { return s.lineNumberingAttributes() != nullptr; }, 0, 1},
    };
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        VXSectionStyle::Values values = VXSectionStyle::defaultValues();
        c.setStyle(values);
        auto style = VXSectionStyle::initWithNameStyleIDValues("S", VXSectionStyle::generateUniqueStyleID(), values);
        // The two reads go through two different factories, so both must follow the style. The
        // dictionary and the attributes are temporaries that live to the end of the full
        // expression, long enough for read to run on them.
        EXPECT_EQ(c.read(*Section::effectiveSectionAttributesWithDictionary(dict({{kSectionStyleKey, obj(style)}}).get())),
                  c.expectStyle);
        EXPECT_EQ(c.read(*Section::initWithTextAttributes(dict({{kSectionStyleKey, obj(style)}, {c.key, c.override}}).get())),
                  c.expectOverride);
    }
}

// These values are given in the text attributes. With a style and nothing else they take fixed
// defaults: order 0, start 0, and line numbering from 1 rather than 0.
TEST(EffectiveSectionAttributes, TextOnlyValuesAndTheBibliographyTag)
{
    auto style = obj(VXSectionStyle::defaultSectionStyle());
    auto plain = Section::initWithTextAttributes(dict({{kSectionStyleKey, style}}).get());
    EXPECT_EQ(plain->columnOrder(), 0);
    EXPECT_EQ(plain->sectionStartOn(), 0);
    EXPECT_EQ(plain->lineNumberingStartAt(), 1);
    EXPECT_FALSE(plain->isBibliographySection());
    EXPECT_FALSE(plain->footnoteDivider());

    auto set = Section::initWithTextAttributes(dict({{kSectionStyleKey, style},
                                                     {kColumnOrderKey, obj(VXColumnOrder::columnOrderWithValue(1))},
                                                     {kSectionStartOnKey, obj(VXSectionStartOn::sectionStartOnWithValue(2))},
                                                     {kLineNumberingStartAt, obj(pf::num(40))},
                                                     {kSectionTagKey, obj(pf::str(VXSubBibliographySectionTag))}})
                                                   .get());
    EXPECT_EQ(set->columnOrder(), 1);
    EXPECT_EQ(set->sectionStartOn(), 2);
    EXPECT_EQ(set->lineNumberingStartAt(), 40);
    // Two tags make a bibliography section, the constant and the plain word; index does not, so
    // having a tag is not enough.
    EXPECT_TRUE(set->isBibliographySection());
    EXPECT_TRUE(Section::initWithTextAttributes(dict({{kSectionStyleKey, style}, {kSectionTagKey, obj(pf::str("bibliography"))}}).get())
                    ->isBibliographySection());
    EXPECT_FALSE(Section::initWithTextAttributes(dict({{kSectionStyleKey, style}, {kSectionTagKey, obj(pf::str("index"))}}).get())
                     ->isBibliographySection());

    // A plain string can serve as divider because just the pointer is compared. The local
    // reference keeps it alive through the checks, and the section note divider, which is not set,
    // stays null.
    auto divider = pf::str("divider");
    set->setFootnoteDivider(divider.get());
    set->setDocumentNoteDivider(divider.get());
    EXPECT_EQ(set->footnoteDivider(), divider.get());
    EXPECT_EQ(set->documentNoteDivider(), divider.get());
    EXPECT_FALSE(set->sectionNoteDivider());
}

// Even a null dictionary yields usable attributes: the missing style is logged and the default
// section style supplies the values.
TEST(EffectiveSectionAttributes, AMissingSectionStyleReadsTheDefaultStyleAndIsLogged)
{
    LogCapture log;
    auto missing = Section::initWithTextAttributes(nullptr);
    EXPECT_TRUE(paratest::logged(log, "no section style"));
    auto fallback = VXSectionStyle::defaultSectionStyle();
    EXPECT_EQ(missing->columnCount(), uint64_t(pf::integerValue(fallback->columnCount())));
    EXPECT_EQ(missing->gutterWidth(), fallback->gutterWidth()->number());
}

struct FitCase {
    const char* name;
    int64_t columns;
    double gutter, frame;
    uint64_t width, columnsAfter;
    double gutterAfter;
};

// A column needs at least 5 points, and the gutter gives way before the count. With 3 columns and
// gutter 4 in 20.7 points, (20.7 - 8) / 3 is about 4.2, too narrow; at gutter 2, three columns of
// 5 and two gutters use 19 points and fit. In 14 points even gutter 0 leaves about 4.7, so a
// column is dropped and two of 7 remain. The gutter then stays 0, although 4 would fit between two
// columns of 5.
TEST(EffectiveSectionAttributes, ColumnsFitTheFrameInWholePointsShrinkingTheGutterThenTheCount)
{
    // Rounding up is paid for by the gutter: (100 - 20) / 3 is about 26.7, so the columns become
    // 27 and the 19 points left give two gutters of 9. Without a gutter 100 / 3 goes down to 33.
    // The huge gutter rules out a plain countdown, as 1e300 - 1 is still 1e300 in a double; the
    // huge count must end at 100 / 5 = 20 columns.
    const FitCase cases[] = {
        {"gutter shrinks to 2", 3, 4, 20.7, 5, 3, 2},
        {"gutter gone, then a column dropped", 3, 4, 14, 7, 2, 0},
        {"wider column rounds up when the gutter allows", 3, 10, 100, 27, 3, 9},
        {"without gutter the width is floored", 3, 0, 100, 33, 3, 0},
        {"down to one column", 4, 0, 9, 9, 1, 0},
        {"one column takes the whole frame", 1, 12, 300.9, 300, 1, 0},
        {"a negative gutter counts as none", 2, -6, 100, 50, 2, 0},
        {"a stored huge gutter ends", 3, 1e300, 100, 33, 3, 0},
        {"a stored huge count ends", 1000000000, 0, 100, 5, 20, 0},
        {"a gutter of infinity counts as none", 2, std::numeric_limits<double>::infinity(), 100, 50, 2, 0},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto section = Section::initWithTextAttributes(dict({{kSectionStyleKey, obj(VXSectionStyle::defaultSectionStyle())},
                                                              {kColumnCountOverride, obj(pf::numLongLong(c.columns))},
                                                              {kColumnGutterWidthOverride, obj(VXFloat::floatWithNumber(c.gutter))}})
                                                            .get());
        // The call changes the object as well as returning the width, so the count and gutter
        // below are the fitted ones and have to be read after it.
        EXPECT_EQ(section->adjustAndLimitForFrameWidth(c.frame), c.width);
        EXPECT_EQ(section->calculatedColumnWidth(), c.width);
        EXPECT_EQ(section->columnCount(), c.columnsAfter);
        EXPECT_EQ(section->gutterWidth(), c.gutterAfter);
    }
}

// One column of 5 points is the lower limit even where it is wider than the frame, so the width
// never comes out as zero or negative.
TEST(EffectiveSectionAttributes, AFrameNarrowerThanFivePointsGivesOneColumnOfFiveAndALogLine)
{
    // 4.99 lies just under the limit. Every ordered comparison with NaN is false, so a plain test
    // for less than 5 would let it through. The log capture is made anew for each frame, so each
    // one has to write its own line.
    for (double frame : {4.99, 0.0, -30.0, std::nan("")}) {
        LogCapture log;
        auto section = Section::initWithTextAttributes(dict({{kSectionStyleKey, obj(VXSectionStyle::defaultSectionStyle())},
                                                              {kColumnCountOverride, obj(pf::num(3))}})
                                                            .get());
        EXPECT_EQ(section->adjustAndLimitForFrameWidth(frame), 5u) << frame;
        EXPECT_EQ(section->columnCount(), 1u);
        EXPECT_EQ(section->gutterWidth(), 0);
        EXPECT_TRUE(paratest::logged(log, VXFrameTooNarrowMessage));
    }
}

// A page style whose three spread parts differ in their header height:
// odd 20, even 40, first 50.
pf::Ref<VXPageStyle> pageStyle(bool differentFirst, bool differentOddEven)
{
    auto style = VXPageStyle::initWithPageStyleNameParagraphStyleCharacterStyle(
        "P", VXParagraphStyle::defaultParagraphStyle(), VXCharacterStyle::defaultCharacterStyle());
    // The odd family's key sets the height on all three parts here. In the text attributes, by
    // contrast, the family in the key picks the part that an override reaches.
    auto heightKey = spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::HeaderHeight);
    VXSpreadPartAttributes* odd = style->oddAttributes();
    style->setOddAttributes(odd->spreadPartAttributesBySettingValueForKey(VXFloat::floatWithNumber(20).get(), heightKey).get());
    style->setEvenAttributes(odd->spreadPartAttributesBySettingValueForKey(VXFloat::floatWithNumber(40).get(), heightKey).get());
    style->setFirstAttributes(odd->spreadPartAttributesBySettingValueForKey(VXFloat::floatWithNumber(50).get(), heightKey).get());
    style->setDifferentFirstPage(differentFirst ? VXBool::yes() : VXBool::no());
    style->setDifferentOddAndEven(differentOddEven ? VXBool::yes() : VXBool::no());
    return style;
}

// A missing part or height reads as -1, which no case expects, so it fails as a wrong number
// instead of dereferencing null.
double headerHeight(const VXSpreadPartAttributes* part) { return part && part->headerHeight() ? part->headerHeight()->number() : -1; }

// The two flags belong to the style, and text holds the entries laid over it. An initializer list
// owns nothing: the entries live as long as the table of cases, so a copied row must not outlive
// that table.
struct SpreadCase {
    const char* name;
    bool styleFirst, styleOddEven;
    std::initializer_list<paratest::Entry> text;
    double first, odd, even;
};

// A page type whose flag is off uses the odd part together with the odd overrides: with both flags
// off, an odd height of 33 shows on all three. A flag in the text wins over the style's before the
// parts are chosen, so turning odd and even off gives even pages 20 in place of 40, while the
// first page keeps its 50.
TEST(EffectivePageAttributes, SpreadPartsComeFromTheStylesPartsWithEachFamilysOverrides)
{
    const auto height = [](VXPageFamily family, double value) {
        return paratest::Entry{spreadPartKey(family, VXSpreadPartField::HeaderHeight), obj(VXFloat::floatWithNumber(value))};
    };
    const SpreadCase cases[] = {
        {"all pages alike", false, false, {}, 20, 20, 20},
        {"all three differ", true, true, {}, 50, 20, 40},
        {"the text turns on a different first page", false, false,
         {{kDifferentFirstPageOverride, obj(VXBool::yes())}}, 50, 20, 20},
        {"the text turns off odd and even", true, true, {{kDifferentOddAndEvenPagesOverride, obj(VXBool::no())}}, 50, 20, 20},
        {"an odd override reaches the pages that share the odd part", false, false, {height(VXPageFamily::Odd, 33)}, 33, 33, 33},
        {"each family's override only reaches its own part", true, true,
         {height(VXPageFamily::Odd, 33), height(VXPageFamily::Even, 44), height(VXPageFamily::FirstPage, 55)}, 55, 33, 44},
        {"an even override is unused while odd and even agree", true, false, {height(VXPageFamily::Even, 44)}, 50, 20, 20},
    };
    for (const SpreadCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto attributes = pf::MutableDictionary::create();
        attributes->setObjectForKey(obj(pageStyle(c.styleFirst, c.styleOddEven)), kPageStyleKey);
        for (const auto& e : c.text)
            attributes->setObjectForKey(e.second, e.first);
        auto page = VXEffectivePageAttributes::effectivePageAttributesWithDictionary(attributes.get());
        EXPECT_EQ(headerHeight(page->spreadPartAttributesForPageType(VXPageTypeFirst)), c.first);
        EXPECT_EQ(headerHeight(page->spreadPartAttributesForPageType(VXPageTypeOdd)), c.odd);
        EXPECT_EQ(headerHeight(page->spreadPartAttributesForPageType(VXPageTypeEven)), c.even);
        // Page type 0 is the first page. The pointers are compared, so both calls must hand out
        // the same object. 3 and -1 are no page types and give null, not a neighbouring part.
        EXPECT_EQ(page->firstAttributes(), page->spreadPartAttributesForPageType(0));
        EXPECT_FALSE(page->spreadPartAttributesForPageType(3));
        EXPECT_FALSE(page->spreadPartAttributesForPageType(-1));
    }
}

// The style's number type is 1 and the override 2, so each reading names its source. Without text
// entries the restart is off, its origin is 1 and the range start is 0; the second set uses other
// values for all three.
TEST(EffectivePageAttributes, PageValuesTakeTheOverrideElseTheStyleAndRestartsComeFromTheText)
{
    auto style = pageStyle(false, false);
    style->setNumberType(VXPageNumberType::pageNumberTypeWithValue(1));
    auto plain = VXEffectivePageAttributes::initWithPageAttributes(dict({{kPageStyleKey, obj(style)}}).get());
    EXPECT_EQ(plain->pageNumberType(), 1);
    EXPECT_EQ(plain->marginsAndOrientation(), style->marginsAndOrientation());
    EXPECT_FALSE(plain->differentFirstPage());
    EXPECT_FALSE(plain->pageNumberingRestartOn());
    EXPECT_EQ(plain->pageNumberingRestartOrigin(), 1);
    EXPECT_EQ(plain->pageRangeStartOn(), 0);

    auto margins = VXPageMarginsAndOrientation::defaultMarginsAndOrientation();
    auto set = VXEffectivePageAttributes::initWithPageAttributes(
        dict({{kPageStyleKey, obj(style)},
              {kPageNumberTypeOverride, obj(VXPageNumberType::pageNumberTypeWithValue(2))},
              {kMarginsAndOrientationOverride, obj(margins)},
              {kPageNumberingRestartOn, obj(VXBool::yes())},
              {kPageNumberingRestartOrigin, obj(pf::num(9))},
              {kPageSectionStartOn, obj(VXPageRangeStartOn::pageRangeStartOnWidthValue(2))}})
            .get());
    EXPECT_EQ(set->pageNumberType(), 2);
    EXPECT_EQ(set->marginsAndOrientation(), margins.get());
    EXPECT_TRUE(set->pageNumberingRestartOn());
    EXPECT_EQ(set->pageNumberingRestartOrigin(), 9);
    EXPECT_EQ(set->pageRangeStartOn(), 2);
}

// The dictionary here is empty, not null. The odd part is compared by pointer with the default
// style's, so it must be handed on uncopied when nothing overrides it. Even pages get a part as
// well.
TEST(EffectivePageAttributes, AMissingPageStyleReadsTheDefaultStyleAndIsLogged)
{
    LogCapture log;
    auto page = VXEffectivePageAttributes::initWithPageAttributes(dict({}).get());
    EXPECT_TRUE(paratest::logged(log, "no page style"));
    EXPECT_EQ(page->oddAttributes(), VXPageStyle::defaultPageStyle()->oddAttributes());
    EXPECT_TRUE(page->spreadPartAttributesForPageType(VXPageTypeEven));
}

} // namespace effective_section_page_tests
