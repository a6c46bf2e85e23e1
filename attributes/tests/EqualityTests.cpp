/*
 * Checks that value equality and hashing agree, over platform values and attribute values alike.
 * One builder makes pairs that reach the same value by different routes; another makes a long
 * labelled list that takes in those pairs and adds numbers, strings, collections and edge cases.
 * The pair test demands equality and lookup in a hashed set, while the equivalence test compares
 * the whole list with itself and reports breaks in reflexivity, symmetry, transitivity or hash
 * agreement. Two smaller tests cover a static comparison setting on tabs, which must be put back
 * afterwards, and values of different kinds that carry the same content.
 */
#include "attributes/testing/TestCharacterFont.h"
#include "attributes/colors/VXPlatformColor.h"
#include "attributes/testing/TestSupport.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/values/VXFloat.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/values/VXMetadataComment.h"
#include "attributes/tabs/VXMutableTabGroup.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/values/VXOptional.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/values/VXTagSet.h"
#include "attributes/values/VXImageData.h"
#include "attributes/styles/section/VXLineNumbering.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/styles/page/VXSpreadPartAttributes.h"
#include "attributes/language/VXTextLanguage.h"

#include "pf/AttributedString.h"
#include "pf/Data.h"
#include "pf/Error.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"
#include "pf/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

namespace {

// The identification comes second here but last in the initializer. The tab type and leader type
// are fixed, so two tabs from this helper can differ only in position, identification and
// alignment character.
pf::Ref<VXTab> tab(double position, uint64_t identification, char16_t alignment)
{
    return VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::regularTab(), position, alignment, VXTabLeaderType::tabLeaderTypeWithValue(0), identification);
}

// Both sides are held as the base object type so that one list can mix classes. The label is a
// plain pointer that the struct does not own, so it has to be a string literal or something else
// that outlives the pair.
struct EqualPair {
    const char* what;
    pf::Ref<pf::Object> a, b;
};

// Pairs made differently that must compare equal, and so hash alike.
std::vector<EqualPair> equalPairs()
{
    // Builds a tag set from plain strings in the order given. The pair below starts from a, c, b
    // and toggles c, which is present and so drops out; the result must equal the set built
    // directly from a and b.
    auto tags = [](std::initializer_list<const char*> values) {
        auto array = pf::MutableArray::create();
        for (const char* v : values)
            array->addObject(VXTag::tagWithValue(v));
        return VXTagSet::tagSetWithTags(array.get());
    };
    // The two arrays agree in the first two components, 0.5 and 1, and differ in the last three,
    // such as 0.1 against 0.9. Equality for this colour space type must not look at the last
    // three, and neither may the hash.
    const double grayA[5] = {0.5, 1, 0.1, 0.2, 0.3};
    const double grayB[5] = {0.5, 1, 0.9, 0.8, 0.7};
    // The same group is one side of its pair and the source of the mutable group on the other, so
    // the comparison runs across the two classes.
    auto group = VXTabGroup::tabGroupWithEventlySpacedTabsOfTypeCountSpacingInitialTabPosition(2, 3, 36, 36);
    // In floating point -0.0 equals 0.0 although the bits differ, so a hash over raw bytes would
    // part several of these pairs. The feature pair starts from 0x80 and sets bit 0x2 under mask
    // 0x2, which gives 0x82, the value its partner is made from. In the regular tab pair only the
    // alignment character differs, and it must not count.
    return {
        {"colour, unused components", VXColor::initWithColorSpaceTypeComponents(0, grayA),
         VXColor::initWithColorSpaceTypeComponents(0, grayB)},
        {"colour, signed zero", VXColor::colorWithRedGreenBlueAlpha(0, 0, 0, 1),
         VXColor::colorWithRedGreenBlueAlpha(-0.0, -0.0, 0, 1)},
        {"background", VXBackgroundColor::backgroundColorWithColor(VXColor::colorWithWhite(1)),
         VXBackgroundColor::clearColor()->backgroundColorWithIsDrawn(true)},
        {"float", VXFloat::floatWithNumber(-0.0), VXFloat::zero()},
        {"absolute or relative", VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(0),
         VXAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(-0.0, false)},
        {"optional", VXOptional::optionalWithObjectOrNil(pf::str("x")), VXOptional::optionalWithObjectOrNil(pf::str("x"))},
        {"tag set", tags({"a", "b"}), tags({"a", "c", "b"})->tagSetByTogglingTag(VXTag::tagWithValue("c"))},
        {"comment", VXMetadataComment::metadataCommentWithContent("c"), VXMetadataComment::metadataCommentWithContent("c")},
        {"cell border", VXCellBorder::none()->borderWithNewType(1), VXCellBorder::cellBorder()},
        {"line spacing", VXLineSpacing::defaultLineSpacing(), VXLineSpacing::initWithMethodNumber(0, 1)},
        {"margins", VXParagraphMargins::margins(), VXParagraphMargins::marginsWithStartEndIndent(-0.0, 0, 0)},
        {"features", VXOpenTypeFeatures::featuresWithValue(0x80)->featuresWithBitsMask(0x2, 0x2),
         VXOpenTypeFeatures::featuresWithValue(0x82)},
        {"tab, alignment of a regular tab", tab(36, 1, u'.'), tab(36, 1, u',')},
        {"tab group, mutable and not", group, VXMutableTabGroup::initWithTabGroup(*group)},
        {"platform colour", VXColor::redColor()->platformColor(), VXColor::redColor()->platformColor()},
        {"font", VXCharacterFont::characterFontWithFamilyFace("Times", "Bold"),
         VXCharacterFont::characterFontWithFamilyFace(pf::str("Times"), pf::str("Bold"))},
        {"font, missing face", VXCharacterFont::characterFontWithFamilyFace(pf::str("Times"), nullptr),
         VXCharacterFont::characterFontWithFamilyFace(pf::str("Times"), nullptr)},
    };
}

TEST(ValueEquality, EqualValuesHashAlike)
{
    // Comes before the pairs, which include fonts made from family and face names, and lives until
    // the test ends.
    TestFontRegistration registration;
    // The range-for keeps the returned vector alive for the whole loop, so a reference to each
    // pair is enough.
    for (const auto& pair : equalPairs()) {
        // Puts the pair's label on a failure raised anywhere in this pass, including inside the
        // shared helper, which does not know which pair it was given.
        SCOPED_TRACE(pair.what);
        // A null side ends the whole test, not just this pass, because the checks that follow need
        // real objects.
        ASSERT_TRUE(pair.a && pair.b);
        // The two sides must be separate objects. If a factory handed back one shared instance for
        // both, equality would hold by identity and the pair would prove nothing.
        EXPECT_NE(pair.a.get(), pair.b.get());
        expectEqualValues(pair.a, pair.b);
        // Hashed collections find one by the other.
        std::unordered_set<pf::Ref<pf::Object>, pf::RefValueHash, pf::RefValueEqual> set{pair.a};
        // The lookup goes through the set's value-based hash and equality. A set keyed on
        // addresses would answer 0 here, since the two objects are distinct.
        EXPECT_EQ(set.count(pair.b), 1u);
    }
}

// The label is an owning string, unlike the one in EqualPair, because many labels are put together
// at run time from a number or from a pair's own label.
struct Sample {
    std::string what;
    pf::Ref<pf::Object> value;
};

// Values of every platform value class and every attribute value class,
// edge values included, several of them equal to others of another kind or
// made another way.
std::vector<Sample> valueSample()
{
    // No entry is declared equal to another. A label ending in "again" is only a hint to the
    // reader: the equivalence test takes whatever isEqual answers and checks that the answers fit
    // together.
    std::vector<Sample> sample;
    // Takes both arguments by value and moves them in, so temporaries can be passed directly. It
    // refers to the local list and must not outlive this function.
    auto add = [&](std::string what, pf::Ref<pf::Object> value) { sample.push_back({std::move(what), std::move(value)}); };
    using pf::Number;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Seventeen significant digits tell any two finite doubles apart, so 9007199254740992 and
    // 9007199254740994 get different labels. Labels need not be unique, as they serve only the
    // failure messages.
    auto text = [](double d) { return QString::number(d, 'g', 17).toStdString(); };

    // Numbers of every kind around the places where doubles stop holding
    // every integer and where the integer kinds end.
    for (double d : {0.0, -0.0, 1.0, 0.5, -1.5, 9007199254740992.0, 9007199254740994.0, 9223372036854775808.0,
                     -9223372036854775808.0, 18446744073709551616.0, 9.3e18, 1e300, -1e300, 5e-324, inf, -inf, nan, -nan})
        add("double " + text(d), Number::withDouble(d));
    // 16777216 is 2^24, beyond which a float no longer holds every integer. 0.1f widened to double
    // is not the double 0.1.
    for (float f : {0.1f, 16777216.0f, float(inf), float(nan)})
        add("float " + text(f), Number::withFloat(f));
    // The booleans meet the integers and doubles 0 and 1 in the same list. If a boolean equals one
    // of those, it must equal whatever that one equals and share its hash.
    add("bool yes", Number::withBool(true));
    add("bool no", Number::withBool(false));
    for (int32_t i : {0, 1, -1, INT32_MIN, INT32_MAX})
        add("int " + std::to_string(i), Number::withInt(i));
    // The first three are 2^53 - 1, 2^53 and 2^53 + 1. A comparison that went through double would
    // round 2^53 + 1 down to 2^53, making it equal to the double 2^53 but not to the long long
    // 2^53, and transitivity would break.
    for (int64_t i : {int64_t(9007199254740991), int64_t(9007199254740992), int64_t(9007199254740993), INT64_MIN, INT64_MAX})
        add("long long " + std::to_string(i), Number::withLongLong(i));
    // 9223372036854775808 is 2^63, one more than INT64_MAX, and is listed as a double too.
    // UINT64_MAX turned into a double rounds up to 2^64, also in the list of doubles, so a
    // comparison that loses digits would show here.
    for (uint64_t u : {uint64_t(0), uint64_t(9223372036854775808ULL), uint64_t(9300000000000000000ULL), UINT64_MAX})
        add("unsigned " + std::to_string(u), Number::withUnsignedLongLong(u));

    add("string empty", pf::str(""));
    add("string 1", pf::str("1"));
    // One code point here, the letter followed by a combining accent in the next entry. The test
    // does not settle whether the two are equal, only that they must hash alike if they are.
    add("string composed", pf::str("\u00e9"));
    add("string decomposed", pf::str("e\u0301"));
    add("data empty", pf::Data::make(QByteArray()));
    // A single zero byte, which differs from empty data only in its length.
    add("data nul", pf::Data::make(QByteArray(1, '\0')));
    add("null", pf::Ref<pf::Object>(pf::Null::null()));
    add("point", pf::Value::withPoint({0, 0}));
    add("point -0", pf::Value::withPoint({-0.0, 0}));
    // NaN is unequal to itself under ==, so a point that compared its coordinates with == alone
    // would fail the reflexive check.
    add("point nan", pf::Value::withPoint({nan, 0}));
    add("size", pf::Value::withSize({0, 0}));
    add("rect", pf::Value::withRect({{1, 2}, {3, 4}}));
    add("range", pf::Value::withRange(pf::makeRange(0, 1)));
    add("error", pf::Error::make("D", 1, "one"));
    // The same domain, code and message in a second object, so that identity cannot answer for the
    // comparison.
    add("error again", pf::Error::make("D", 1, "one"));

    // The same number in two kinds. The collections below hold one or the other, so if 1 equals
    // 1.0, the hash of a collection must not depend on which kind it holds.
    auto one = Number::withInt(1);
    auto oneDouble = Number::withDouble(1.0);
    add("array empty", pf::Array::create());
    add("mutable array empty", pf::MutableArray::create());
    add("array [1]", pf::Array::withObjects({one}));
    add("array [1.0]", pf::Array::withObjects({oneDouble}));
    add("array [nan]", pf::Array::withObjects({Number::withDouble(nan)}));
    add("array [[]]", pf::Array::withObjects({pf::Array::create()}));
    add("array [[1], [2]]", pf::Array::withObjects({pf::Array::withObjects({one}), pf::Array::withObjects({Number::withInt(2)})}));
    add("dictionary empty", pf::Dictionary::create());
    add("dictionary k=1", pf::Dictionary::withStringKeys({{"k", one}}));
    add("dictionary k=1.0", pf::Dictionary::withStringKeys({{"k", oneDouble}}));
    add("dictionary 1=k", pf::Dictionary::withEntries({{one, pf::str("k")}}));
    add("dictionary a, b", pf::Dictionary::withStringKeys({{"a", one}, {"b", pf::Array::create()}}));
    // Differs from the entry before it in insertion order, in the kind of the number and in
    // whether the inner array is mutable. If the two are equal, none of these may reach the hash.
    add("dictionary b, a", pf::Dictionary::withStringKeys({{"b", pf::MutableArray::create()}, {"a", oneDouble}}));
    add("dictionary nested", pf::Dictionary::withStringKeys({{"d", pf::Dictionary::withStringKeys({{"k", pf::Array::withObjects({one})}})}}));
    add("set empty", pf::Set::create());
    add("set {1, 2}", pf::Set::withObjects({one, Number::withInt(2)}));
    // Reverses the insertion order of the set before it and swaps integers for doubles, so a hash
    // that depended on iteration order could part the two.
    add("set {2.0, 1}", pf::Set::withObjects({Number::withDouble(2.0), oneDouble}));
    add("set of arrays", pf::Set::withObjects({pf::Array::withObjects({one}), pf::Array::create()}));
    add("set {nan}", pf::Set::withObjects({Number::withDouble(nan)}));
    add("attributed plain", pf::AttributedString::create(QStringLiteral("ab"), nullptr));
    // The entry before passes null for the attributes, this one an empty dictionary: two ways to
    // ask for plain text.
    add("attributed plain again", pf::AttributedString::create(QStringLiteral("ab"), pf::Dictionary::create().get()));
    add("attributed styled", pf::AttributedString::create(QStringLiteral("ab"), pf::Dictionary::withStringKeys({{"k", one}}).get()));

    // The attribute values: the pairs above, and more of each class.
    for (const auto& pair : equalPairs()) {
        // Each side goes in as an entry of its own, so it is compared with the whole list and not
        // just with its partner.
        add(std::string(pair.what) + " (a)", pair.a);
        add(std::string(pair.what) + " (b)", pair.b);
    }
    add("colour red", VXColor::redColor());
    add("colour gray", VXColor::colorWithWhite(0.5));
    add("colour nan", VXColor::colorWithRedGreenBlueAlpha(nan, 0, 0, 1));
    add("background clear", VXBackgroundColor::clearColor());
    // Written as a double, 9007199254740993.0 becomes 9007199254740992, because 2^53 + 1 has no
    // exact double.
    for (double d : {0.0, -0.0, 9007199254740993.0, 1e300, inf, nan}) {
        add("VXFloat " + text(d), VXFloat::floatWithNumber(d));
        add("absolute " + text(d), VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(d));
        add("relative " + text(d), VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(d));
    }
    add("optional none", VXOptional::optionalWithObjectOrNil(nullptr));
    // The wrapped 1 and 1.0 carry the question of number equality one level up: if the wrappers
    // are equal, their hashes must be too.
    add("optional 1", VXOptional::optionalWithObjectOrNil(one));
    add("optional 1.0", VXOptional::optionalWithObjectOrNil(oneDouble));
    add("optional nan", VXOptional::optionalWithObjectOrNil(Number::withDouble(nan)));
    add("tag", VXTag::tagWithValue("a"));
    add("tag set empty", VXTagSet::tagSet());
    add("comment empty", VXMetadataComment::comment());
    add("cell border nan", VXCellBorder::cellBorderWithBorderTypeWidthColor(1, nan, VXColor::redColor()));
    add("line spacing nan", VXLineSpacing::initWithMethodNumber(1, nan));
    add("line spacing exact", VXLineSpacing::initWithMethodNumber(2, 12));
    add("margins nan", VXParagraphMargins::marginsWithStartEndIndent(nan, 0, 0));
    // 1e300 is far outside the range of the integer types, so a hash that cast the value to an
    // integer would have undefined behaviour in C++.
    add("margins huge", VXParagraphMargins::marginsWithStartEndIndent(1e300, -0.0, 0));
    add("features none", pf::Ref<pf::Object>(VXOpenTypeFeatures::noFeatures()));
    add("features all bits", VXOpenTypeFeatures::featuresWithValue(UINT32_MAX));
    add("tab at nan", tab(nan, 3, u'.'));
    add("tab group empty", VXTabGroup::emptyGroup());
    add("font null", VXCharacterFont::nullFont());
    add("font other", VXCharacterFont::characterFontWithFamilyFace("Courier", "Regular"));
    add("language none", pf::Ref<pf::Object>(VXTextLanguage::noneLanguage()));
    add("language new", VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
                            "Hebrew", "tl-sample", 0x49575220, "he", QString()));
    add("enum yes", pf::Ref<pf::Object>(VXBool::yes()));
    add("enum no", pf::Ref<pf::Object>(VXBool::no()));
    add("enum superscript", pf::Ref<pf::Object>(VXSupersubType::superscript()));
    // Only the margin varies. The attribute dictionary is built anew on each call, so two levels
    // of 36 share no dictionary object and can be equal only by content.
    auto level = [&](double margin) {
        return VXListLevelAttributes::initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
            margin, 18, 9, 1, 0, pf::Dictionary::withStringKeys({{"k", one}}).get());
    };
    add("list level", level(36));
    add("list level again", level(36));
    add("list level nan", level(nan));
    add("list override empty", pf::Ref<pf::Object>(VXListLevelAttributesOverride::emptyOverride()));
    add("list override margin", VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(9));
    add("list override margin again", VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(9.0));
    add("note symbol", VXNoteSymbolAttributes::initWithCharacterAttributesSymbolTypeSymbolFormat(
                           nullptr, VXNoteSymbolType::noteSymbolTypeWithValue(0), VXNoteSymbolFormat::none()));
    // An empty dictionary in place of the null passed just above, with the same symbol type and
    // format.
    add("note symbol again", VXNoteSymbolAttributes::initWithCharacterAttributesSymbolTypeSymbolFormat(
                                 pf::Dictionary::create().get(), VXNoteSymbolType::noteSymbolTypeWithValue(0), VXNoteSymbolFormat::none()));
    add("page margins", VXPageMarginsAndOrientation::defaultMarginsAndOrientation());
    add("page margins again", VXPageMarginsAndOrientation::initWithFacingPagesLandscapeOrientationTopMarginBottomMarginOuterMarginInnerMargin(
                                  false, false, 90, 90, 72, 72));
    add("page margins nan", VXPageMarginsAndOrientation::initWithFacingPagesLandscapeOrientationTopMarginBottomMarginOuterMarginInnerMargin(
                                true, false, nan, 90, 72, 72));
    add("spread part", VXSpreadPartAttributes::create());
    add("spread part again", VXSpreadPartAttributes::create());
    // One object used four times: listed as it is, taken as the start for both display-every
    // entries, and wrapped in a line numbering.
    auto numbering = VXLineNumberingAttributes::defaultLineNumberingAttributes();
    add("line numbering attributes", numbering);
    add("line numbering attributes again", VXLineNumberingAttributes::defaultLineNumberingAttributes());
    add("line numbering every 5", numbering->lineNumberingAttributesBySettingDisplayEvery(pf::num(5).get()));
    add("line numbering every 5.0", numbering->lineNumberingAttributesBySettingDisplayEvery(Number::withDouble(5).get()));
    add("line numbering none", VXLineNumbering::noLineNumbering());
    add("line numbering", VXLineNumbering::lineNumberingWithAttributes(numbering));
    add("image data", VXImageData::initWithDataExtensionOriginalFileName(QByteArrayLiteral("px"), "png", "paper"));
    add("background image none", pf::Ref<pf::Object>(VXPageBackgroundImage::nullImage()));
    // The image data is made separately for this entry and the next, so the two backgrounds can
    // match only by comparing the nested data as well.
    add("background image", VXPageBackgroundImage::initWithImageNameImageDataPositioningAlpha(
                                "Paper", VXImageData::initWithDataExtensionOriginalFileName(QByteArrayLiteral("px"), "png", "paper"),
                                VXBackgroundImagePositioning::backgroundImagePositioningWithValue(9), 0.5));
    add("background image again", VXPageBackgroundImage::initWithImageNameImageDataPositioningAlpha(
                                      "Paper", VXImageData::initWithDataExtensionOriginalFileName(QByteArrayLiteral("px"), "png", "paper"),
                                      VXBackgroundImagePositioning::backgroundImagePositioningWithValue(9), 0.5));
    return sample;
}

// Equality must be an equivalence on every sample of values, whatever their
// classes, and equal values must hash alike: hashed collections, pooling in
// archives and the merging of equal runs all depend on it.
TEST(ValueEquality, IsAnEquivalenceAndEqualValuesHashAlike)
{
    TestFontRegistration registration;
    const std::vector<Sample> sample = valueSample();
    const size_t n = sample.size();
    // Row i, column j holds the answer of i asked about j. Both directions are asked and stored
    // separately, because copying one to the other would hide a lack of symmetry.
    std::vector<std::vector<bool>> equal(n, std::vector<bool>(n));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            equal[i][j] = sample[i].value->isEqual(sample[j].value.get());

    // Called only from streamed failure messages, which are evaluated when a check fails, so
    // descriptions are not built for checks that pass.
    auto name = [&](size_t i) { return sample[i].what + " " + sample[i].value->description().toStdString(); };
    for (size_t i = 0; i < n; ++i) {
        EXPECT_TRUE(equal[i][i]) << "not reflexive: " << name(i);
        // Starts after i because each unordered pair needs one visit, and the diagonal was checked
        // just above.
        for (size_t j = i + 1; j < n; ++j) {
            EXPECT_EQ(equal[i][j], equal[j][i]) << "not symmetric: " << name(i) << " / " << name(j);
            // Only equal values are held to a common hash. Unequal values may collide, so the
            // reverse is not checked.
            if (equal[i][j]) {
                EXPECT_EQ(sample[i].value->hash(), sample[j].value->hash())
                    << "equal, hashed apart: " << name(i) << " / " << name(j);
            }
        }
    }
    // The innermost loop runs only for two different entries found equal, which spares most of the
    // cubic work where few match. It then reports each k that equals j but not i.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (i != j && equal[i][j])
                for (size_t k = 0; k < n; ++k)
                    if (equal[j][k] && !equal[i][k])
                        ADD_FAILURE() << "not transitive: " << name(i) << " = " << name(j) << " = " << name(k);
}

TEST(ValueEquality, TabsAgreeWhateverTheComparisonSetting)
{
    // The two tabs agree in everything but identification, 1 against 2, so the setting alone
    // decides the outcome.
    auto first = tab(36, 1, u'.');
    auto second = tab(36, 2, u'.');
    expectUnequalValues(first, second);
    // The setting is static and so reaches tabs outside this test. It has to be put back at the
    // end; an ASSERT_ macro written between here and there would return early on failure and leave
    // it on for later tests.
    VXTab::setIgnoreTabIdentificationWhenComparing(true);
    expectEqualValues(first, second);
    // The setting must also hold for tabs compared as members of their groups.
    expectEqualValues(VXTabGroup::initWithTabs(pf::Array::withObjects({first}).get()),
                      VXTabGroup::initWithTabs(pf::Array::withObjects({second}).get()));
    VXTab::setIgnoreTabIdentificationWhenComparing(false);
}

TEST(ValueEquality, ClassesThatAskForTheirOwnClass)
{
    TestFontRegistration registration;
    // A float and a relative value of the same number are different values,
    // as are a comment and a tag of the same text.
    expectUnequalValues(VXFloat::floatWithNumber(2), VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(2));
    // The text is a in both, so the difference has to come from the class.
    expectUnequalValues(VXMetadataComment::metadataCommentWithContent("a"), VXTag::tagWithValue("a"));
    // A font whose family is the Null object and whose face is missing is still a different value
    // from the null font.
    expectUnequalValues(VXCharacterFont::nullFont(),
                        VXCharacterFont::characterFontWithFamilyFace(pf::Ref<pf::Object>(pf::Null::null()), nullptr));
}

} // namespace
