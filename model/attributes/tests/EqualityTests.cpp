/*
 * Checks that value classes agree on equality and hashing. equalPairs() makes each value in two
 * ways that ought to give the same result, and the first test compares the two, then looks one up
 * by the other in a hashed set. The other tests cover a comparison setting of tabs and values of
 * different classes that hold the same content. Tests that make fonts keep a TestFontRegistration
 * alive while they run.
 */
#include "TestCharacterFont.h"
#include "TestSupport.h"
#include "VXAbsorelativeFloat.h"
#include "VXBackgroundColor.h"
#include "VXCellBorder.h"
#include "VXFloat.h"
#include "VXLineSpacing.h"
#include "VXMetadataComment.h"
#include "VXMutableTabGroup.h"
#include "VXOpenTypeFeatures.h"
#include "VXOptional.h"
#include "VXParagraphMargins.h"
#include "VXTagSet.h"

#include "pf/Null.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

// A regular tab with leader type 0, so that callers vary only position, identification and
// alignment character.
pf::Ref<VXTab> tab(double position, uint64_t identification, char16_t alignment)
{
    return VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::regularTab(), position, alignment, VXTabLeaderType::tabLeaderTypeWithValue(0), identification);
}

// The text in "what" names the pair in a failure message.
struct EqualPair {
    const char* what;
    pf::Ref<pf::Object> a, b;
};

// Pairs made differently that must compare equal, and so hash alike.
std::vector<EqualPair> equalPairs()
{
    // Keeps the order of the given texts, so a set can be made with an extra tag in the middle and
    // have it toggled off again.
    auto tags = [](std::initializer_list<const char*> values) {
        auto array = pf::MutableArray::create();
        for (const char* v : values)
            array->addObject(VXTag::tagWithValue(v));
        return VXTagSet::tagSetWithTags(array.get());
    };
    // The arrays agree in the first two components and differ in the last three, which colour
    // space type 0 must leave out of both equality and hash.
    const double grayA[5] = {0.5, 1, 0.1, 0.2, 0.3};
    const double grayB[5] = {0.5, 1, 0.9, 0.8, 0.7};
    auto group = VXTabGroup::tabGroupWithEventlySpacedTabsOfTypeCountSpacingInitialTabPosition(2, 3, 36, 36);
    // Several pairs set -0.0 against 0. The two are equal under == but differ in their bits, so a
    // hash taken from the raw bits would split them. The features pair sets bit 0x2 on 0x80 and
    // must match a direct 0x82. The tag pair toggles "c" off from a, c, b and must match a, b.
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
    // Stands before equalPairs(), which already makes fonts.
    TestFontRegistration registration;
    for (const auto& pair : equalPairs()) {
        SCOPED_TRACE(pair.what);
        // Stops at a pair with a null side, since the checks below need both objects.
        ASSERT_TRUE(pair.a && pair.b);
        // The two must be separate objects, or a shortcut on identity would pass without comparing
        // any content.
        EXPECT_NE(pair.a.get(), pair.b.get());
        expectEqualValues(pair.a, pair.b);
        // Hashed collections find one by the other.
        std::unordered_set<pf::Ref<pf::Object>, pf::RefValueHash, pf::RefValueEqual> set{pair.a};
        // Succeeds only if both the hash and the equality agree, as the set holds a and is asked
        // for b.
        EXPECT_EQ(set.count(pair.b), 1u);
    }
}

TEST(ValueEquality, TabsAgreeWhateverTheComparisonSetting)
{
    // The two tabs differ only in identification, 1 against 2: unequal by default, equal once the
    // setting is on.
    auto first = tab(36, 1, u'.');
    auto second = tab(36, 2, u'.');
    expectUnequalValues(first, second);
    // The setting is static and reaches every tab in the process, so it is switched off again at
    // the end for the tests that follow.
    VXTab::setIgnoreTabIdentificationWhenComparing(true);
    expectEqualValues(first, second);
    // Groups must follow the setting too, as they compare and hash through their tabs.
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
    expectUnequalValues(VXMetadataComment::metadataCommentWithContent("a"), VXTag::tagWithValue("a"));
    // A family given as the Null object still makes a font distinct from nullFont().
    expectUnequalValues(VXCharacterFont::nullFont(),
                        VXCharacterFont::characterFontWithFamilyFace(pf::Ref<pf::Object>(pf::Null::null()), nullptr));
}

} // namespace
