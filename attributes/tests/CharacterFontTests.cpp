/*
 * Covers fonts described by a family and a face, either of which may be left open to form a
 * generic font. The factories build objects through a concrete class registered for the whole
 * process, so a test that needs real fonts creates a registration object before calling them. One
 * test clears the class to show the factories returning null, and another derives directly from
 * the base class to show which operations it refuses.
 */
#include "attributes/testing/TestCharacterFont.h"
#include "attributes/testing/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// An open part is the null object, not a null pointer, so it can be passed wherever a family or
// face object is expected.
pf::Ref<pf::Object> open()
{
    return pf::Ref<pf::Object>(pf::Null::null());
}

pf::Ref<VXCharacterFont> font(const pf::Ref<pf::Object>& family, const pf::Ref<pf::Object>& face)
{
    return VXCharacterFont::characterFontWithFamilyFace(family, face);
}

TEST(CharacterFont, NothingIsMadeWithoutAConcreteClass)
{
    // This changes state shared by the process, which is why other tests register the class
    // themselves instead of relying on an earlier test.
    VXCharacterFont::setConcreteSubclass(nullptr);
    EXPECT_EQ(VXCharacterFont::characterFontWithFamilyFace("Times", "Bold"), nullptr);
    EXPECT_EQ(VXCharacterFont::nullFont(), nullptr);
    EXPECT_EQ(VXCharacterFont::systemFont(), nullptr);
    EXPECT_EQ(VXCharacterFont::boldSystemFont(), nullptr);
}

TEST(CharacterFont, GenericFaceNames)
{
    struct Case {
        const char* face;
        const char* generic;
    };
    // Matching ignores case and looks at words within the name: Oblique counts as Italic, and
    // Medium counts as bold, so "Medium Italic" gives "Bold Italic". Names that are not recognised
    // fall back to Regular. A bare "H" or "Wide" is Regular, and only the longer forms with the
    // bracketed text are Bold.
    const Case cases[] = {
        {"SEMIBOLD", "Bold"}, {"bold-italic", "Bold Italic"}, {"Oblique", "Italic"}, {"Light", "Regular"},
        {"", "Regular"}, {"Book", "Regular"}, {"W6", "Bold"}, {"h (with kozuka)", "Bold"}, {"H", "Regular"},
        {"WIDE (AS WITH MARKER FELT)", "Bold"}, {"Wide", "Regular"}, {"Medium Italic", "Bold Italic"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VXCharacterFont::faceNameToGenericFaceName(c.face), c.generic) << c.face;
    EXPECT_EQ(pf::stringValue(VXCharacterFont::namesOfGenericFaces()->objectAtIndex(3)), "Bold Italic");
}

TEST(CharacterFont, FullGenericAndNullFonts)
{
    TestFontRegistration registration;
    auto times = VXCharacterFont::characterFontWithFamilyFace("Times", "Bold");
    ASSERT_TRUE(dynamic_cast<TestCharacterFont*>(times.get()));
    EXPECT_FALSE(times->isGenericFont());

    auto null = VXCharacterFont::nullFont();
    EXPECT_TRUE(null->isNullFont());
    expectEqualValues(null, VXCharacterFont::characterFontWithFamilyFace("", ""));
    expectEqualValues(times, VXCharacterFont::characterFontWithFamilyFace("Times", "Bold"));
    // Plain equality compares the open face as a value, so it differs from Bold. The generic
    // comparison below treats the same font as a match.
    expectUnequalValues(times, font(pf::str("Times"), open()));

    struct Case {
        pf::Ref<VXCharacterFont> generic;
        bool matches;
    };
    // An open part matches anything, while a named part has to agree. Times with an open face
    // therefore matches Times Bold, but an open family with Regular does not.
    const Case cases[] = {
        {font(open(), pf::str("Bold")), true},
        {font(open(), pf::str("Regular")), false},
        {font(pf::str("Times"), open()), true},
        {font(pf::str("Noto Sans"), open()), false},
        {null, true},
        {VXCharacterFont::characterFontWithFamilyFace("Times", "Bold"), true},
        {VXCharacterFont::characterFontWithFamilyFace("Times", "Italic"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(times->isEqualToGenericFont(c.generic.get()), c.matches) << c.generic->description().toStdString();
    // Black is first reduced to its generic face, Bold, so a face name that differs literally can
    // still match.
    EXPECT_TRUE(VXCharacterFont::characterFontWithFamilyFace("Times", "Black")
                    ->isEqualToGenericFont(font(open(), pf::str("Bold")).get()));

    EXPECT_EQ(VXCharacterFont::systemFont()->stringDescription(), "Noto Sans Regular");
    EXPECT_EQ(font(open(), pf::str("Bold"))->stringDescription(), "Bold");
    EXPECT_EQ(font(pf::str("Times"), open())->stringDescription(), "Times");
    EXPECT_EQ(null->stringDescription(), "");
    EXPECT_TRUE(times->description().endsWith(" Times Bold"));
}

TEST(CharacterFont, ResolvingGoesThroughTheConcreteClass)
{
    TestFontRegistration registration;
    auto bold = VXCharacterFont::boldSystemFont();
    EXPECT_EQ(bold->stringDescription(), "Noto Sans Bold");
    // Making an italic font bold adds to its face and keeps the italic.
    EXPECT_EQ(VXCharacterFont::italicSystemFont()->convertMakeBold(true)->faceName(), "Bold Italic");
    EXPECT_EQ(pf::stringValue(bold->effectiveFont()), "Noto Sans-Bold");
    EXPECT_EQ(VXCharacterFont::characterFontWithDefaultFaceOfFamily("Times")->faceName(), "Regular");
    EXPECT_EQ(VXCharacterFont::characterFontWithDefaultFaceOfFamily("Nowhere"), nullptr);

    // Both fonts name the same absent family. Only the one made with the substitute flag reports
    // being substituted, so absence alone does not set that state.
    auto missing = VXCharacterFont::initWithFamilyFaceCreateFMSubstitute(pf::str("Nowhere"), pf::str("Bold"), true);
    EXPECT_TRUE(missing->isSubstituted());
    EXPECT_FALSE(VXCharacterFont::characterFontWithFamilyFace("Nowhere", "Bold")->isSubstituted());

    auto times = VXCharacterFont::characterFontWithFamilyFace("Times", "Italic");
    // Only the named part is applied: the family stays Times, and the face is replaced by Bold,
    // not merged into Bold Italic. A font with nothing to apply returns the receiver itself.
    EXPECT_EQ(times->convertByApplyingCharacterFont(font(open(), pf::str("Bold")).get())->stringDescription(), "Times Bold");
    EXPECT_EQ(times->convertByApplyingCharacterFont(VXCharacterFont::nullFont().get()).get(), times.get());
    EXPECT_EQ(VXCharacterFont::convertCharacterFontToFamily(times.get(), "")->stringDescription(), "Italic");
}

// Overrides nothing, so calls on it reach the base-class implementations.
class BareFont : public VXCharacterFont {
public:
    BareFont() : VXCharacterFont(pf::str("Times"), pf::str("Bold")) {}
};

TEST(CharacterFont, TheBaseClassResolvesNothing)
{
    BareFont bare;
    try {
        bare.effectiveFont();
        // Reached only if no exception was thrown. FAIL records the failure and leaves the test,
        // so it cannot pass for the expected exception.
        FAIL() << "the base class must refuse";
    } catch (const std::logic_error& e) {
        // The whole text is compared, including the trailing space.
        EXPECT_STREQ(e.what(), "VXCharacterFont effectiveFont not implamented ");
    }
    EXPECT_THROW(bare.fontTraits(), std::logic_error);
    EXPECT_THROW(bare.convertMakeBold(true), std::logic_error);

    // Equality asks for the same class.
    TestFontRegistration registration;
    // Family and face agree on both sides, so only the class separates the two. The registration
    // must come first, because the factory would otherwise return null.
    EXPECT_FALSE(bare.isEqual(VXCharacterFont::characterFontWithFamilyFace("Times", "Bold").get()));
}

} // namespace
