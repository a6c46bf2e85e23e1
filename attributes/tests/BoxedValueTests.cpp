/*
 * Exercises small boxed values through their factories and compares the results by value, by
 * identity and by deep equality. Two stub classes are wrapped in optionals to show which calls an
 * optional hands on to its content. Tag sets come from a helper that appends tags exactly in the
 * order given, duplicates included, because both affect the results. The tests keep no state
 * between them.
 */
#include "attributes/testing/TestSupport.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXMetadataComment.h"
#include "attributes/values/VXOptional.h"
#include "attributes/values/VXTagSet.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

pf::Ref<VXTagSet> tags(std::initializer_list<const char*> values)
{
    auto array = pf::MutableArray::create();
    for (const char* v : values)
        array->addObject(VXTag::tagWithValue(v));
    return VXTagSet::tagSetWithTags(array.get());
}

TEST(BoxedValues, Floats)
{
    // The two zeros differ in their sign bit but compare equal as doubles, so the boxed values
    // must not be told apart by raw bits.
    expectEqualValues(VXFloat::floatWithNumber(0.0), VXFloat::floatWithNumber(-0.0));
    expectUnequalValues(VXFloat::floatWithNumber(1), VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(1));
    EXPECT_EQ(VXFloat::zero(), VXFloat::zero());
    EXPECT_TRUE(VXFloat::floatWithNumber(0.1)->description().endsWith(", value: 0.100"));
    EXPECT_EQ(VXFloat::floatWithNumber(12.5)->stringValueWithMesureUnits(), "12.5 pt");

    auto relative = VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(150);
    // The encoded form carries the kind in its sign: relative 150 becomes -150, while absolute 2
    // stays 2.
    EXPECT_EQ(relative->encodedFloatValue(), -150);
    EXPECT_EQ(VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(2)->encodedFloatValue(), 2);
    expectUnequalValues(relative, VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(150));
    auto copy = relative->copy();
    EXPECT_NE(copy.get(), relative.get());
    expectEqualValues(copy, relative);
    // The description prints the magnitude without the encoded minus sign and names the kind in a
    // suffix.
    EXPECT_TRUE(relative->description().endsWith(", value: 150.000 - Relative"));
    EXPECT_TRUE(VXAbsorelativeFloat::zero()->isAbsolute());
}

class StyleReferringValue : public pf::Object, public VXRelatedStylesCollecting {
public:
    // Mutable because the collecting method is const. It holds the last pointer received and does
    // not own it.
    mutable VXStyleSet* seen = nullptr;
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override { seen = styleSet; }
};

// Two separate instances are deeply equal only when style IDs are ignored, so the result shows
// directly whether the caller passed the flag through.
class IdentityBlindValue : public pf::Object, public VXDeepEquality {
public:
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override
    {
        return ignoreStyleIDs && dynamic_cast<const IdentityBlindValue*>(other);
    }
};

TEST(BoxedValues, Optionals)
{
    expectEqualValues(VXOptional::optionalWithObjectOrNil(nullptr), VXOptional::optionalWithObjectOrNil(nullptr));
    expectEqualValues(VXOptional::optionalWithObjectOrNil(pf::str("a")), VXOptional::optionalWithObjectOrNil(pf::str("a")));
    expectUnequalValues(VXOptional::optionalWithObjectOrNil(pf::str("a")), VXOptional::optionalWithObjectOrNil(nullptr));

    auto first = VXOptional::optionalWithObjectOrNil(pf::make<IdentityBlindValue>());
    auto second = VXOptional::optionalWithObjectOrNil(pf::make<IdentityBlindValue>());
    // Plain equality has no flag to pass and finds two distinct objects. The next two lines change
    // only the flag, and the answer follows it through the optional to its content.
    EXPECT_FALSE(first->isEqual(second.get()));
    EXPECT_TRUE(first->isDeeplyEqualIgnoreStyleIDs(second.get(), true));
    EXPECT_FALSE(first->isDeeplyEqualIgnoreStyleIDs(second.get(), false));
    // Deep equality reaches into collections.
    auto inArray = pf::Array::withObjects({first});
    auto inOtherArray = pf::Array::withObjects({second});
    EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(inArray.get(), inOtherArray.get(), true));
    // One element against none is unequal even with style IDs ignored, so the flag does not loosen
    // the comparison of the collections themselves.
    EXPECT_FALSE(VXObjectsOrNilsDeeplyEqual(inArray.get(), pf::Array::create().get(), true));

    auto referring = pf::make<StyleReferringValue>();
    // A marker address that is only stored and compared, never dereferenced by the stub. A content
    // object that used the set would need a real one.
    auto styleSet = reinterpret_cast<VXStyleSet*>(0x1);
    VXOptional::optionalWithObjectOrNil(referring)->addRelatedStylesToStyleSet(styleSet);
    EXPECT_EQ(referring->seen, styleSet);
    VXOptional::optionalWithObjectOrNil(nullptr)->addRelatedStylesToStyleSet(styleSet);   // nothing to pass on
}

TEST(BoxedValues, TagSets)
{
    auto red = VXTag::tagWithValue("red");
    EXPECT_TRUE(tags({"red", "green"})->containsTag(VXTag::tagWithValue("red").get()));
    // A set keeps duplicates, as the count of 3 below shows. Toggling a tag that is present
    // removes each occurrence, so red, blue, red becomes just blue. Toggling it again appends it
    // at the end, giving blue, red.
    auto twice = tags({"red", "blue", "red"});
    auto without = twice->tagSetByTogglingTag(red);
    expectEqualValues(without, tags({"blue"}));
    expectEqualValues(without->tagSetByTogglingTag(red), tags({"blue", "red"}));
    EXPECT_EQ(twice->tags()->count(), 3u);   // the original is unchanged

    auto ab = tags({"a", "b"});
    auto ba = tags({"b", "a"});
    // Equality depends on order, whereas intersection needs just one shared tag at any position.
    expectUnequalValues(ab, ba);
    EXPECT_TRUE(ab->intersectsWithSet(ba.get()));
    EXPECT_TRUE(tags({"x", "y", "b"})->intersectsWithSet(tags({"b"}).get()));
    EXPECT_FALSE(ab->intersectsWithSet(VXTagSet::tagSet().get()));
    EXPECT_FALSE(VXTagSet::tagSet()->intersectsWithSet(VXTagSet::tagSet().get()));

    EXPECT_EQ(tags({"red", "green"})->allTagsString(), "red green");
    // With no tags the joined string is null, not merely empty, so callers can tell the two apart
    // with isNull.
    EXPECT_TRUE(VXTagSet::tagSet()->allTagsString().isNull());
    auto copy = ab->copy();
    EXPECT_NE(copy.get(), ab.get());
    expectEqualValues(copy, ab);
}

TEST(BoxedValues, CommentsAndCellBorders)
{
    expectEqualValues(VXMetadataComment::metadataCommentWithContent("note"), VXMetadataComment::metadataCommentWithContent("note"));
    expectUnequalValues(VXMetadataComment::comment(), VXMetadataComment::metadataCommentWithContent("note"));

    auto none = VXCellBorder::none();
    // The computed bleed is half the width: 0.5 for this border of width 1, and 1 for the solid
    // one of width 2. bleed() differs for type 0, where it gives 0 whatever was computed.
    EXPECT_EQ(none->calculateBleed(), 0.5);
    EXPECT_EQ(none->bleed(), 0);
    auto solid = VXCellBorder::cellBorderWithBorderTypeWidthColor(1, 2, VXColor::blackColor());
    EXPECT_EQ(solid->calculateBleed(), 1);
    EXPECT_EQ(solid->bleed(), 1);
    // Setting a value the border already has returns the same object instead of a copy. The colour
    // is matched by value, so white 0 counts as the black already held.
    EXPECT_EQ(solid->borderWithNewWidth(2).get(), solid.get());
    EXPECT_EQ(solid->borderWithNewColor(VXColor::colorWithWhite(0)).get(), solid.get());
    EXPECT_EQ(solid->borderWithNewType(1).get(), solid.get());
    expectEqualValues(solid->borderWithNewType(0)->borderWithNewWidth(1), none);
    expectUnequalValues(solid->borderWithNewColor(VXColor::redColor()), solid);
    // A border may have no colour, and comparing two such borders must cope with null on both
    // sides.
    expectEqualValues(VXCellBorder::cellBorderWithBorderTypeWidthColor(1, 1, nullptr),
                      VXCellBorder::cellBorderWithBorderTypeWidthColor(1, 1, nullptr));
    EXPECT_TRUE(VXCellBorder::cellBorder()->description().startsWith("border: type: 1, width: 1.000000, color: space: gray"));
}

} // namespace
