// Searching one text and the texts nested in it: empty matches skipped,
// searched attributes, attribute-only stretches and the texts a match
// location selects.

#include "find/document/VXAttributedStringSearch.h"
#include "find/tests/RegexTestBuilders.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/testing/TextTestSupport.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Null.h"

#include <gtest/gtest.h>

using namespace findtest;

namespace {

pf::Range searchFlat(const pf::AttributedString* text, const VXRegex& regex, const pf::Dictionary* attributes,
                     bool backwards = false)
{
    return searchForRegexOptionsAttributesRangeBackwards(text, regex, 0, attributes, pf::makeRange(0, text->length()),
                                                         backwards)
        .wholeMatch();
}

pf::Ref<pf::Dictionary> markedWith(int marker)
{
    return pf::Dictionary::withStringKeys({{kMarkerKey, pf::Ref<pf::Object>(VXMarkerType::markerTypeWithValue(marker))}});
}

} // namespace

TEST(AttributedStringSearch, EmptyMatchesAreSkippedSoTheNextStartIsTried)
{
    const auto text = pf::AttributedString::create("bbbaaa");
    // a* and (x)?y? match nothing at 0; the search goes on and finds "aaa".
    EXPECT_EQ(searchFlat(text.get(), *root({set("a", 0, 0)}), nullptr), pf::makeRange(3, 3));
    EXPECT_EQ(searchFlat(text.get(), *root({group({lit("x")}, 0, 1), set("y", 0, 1)}), nullptr).location, pf::NotFound);
    EXPECT_EQ(searchFlat(text.get(), *root({set("b", 0, 0)}), nullptr, true), pf::makeRange(2, 1));
}

TEST(AttributedStringSearch, MatchesMustCarryTheSearchedAttributes)
{
    // "ab" unmarked, "cab" marked 2: a match only partly marked is dropped
    // and the search resumes one past its start.
    const auto text = texttest::text({{"xab", nullptr}, {"cab", texttest::attrs({{kMarkerKey, pf::Ref<pf::Object>(VXMarkerType::markerTypeWithValue(2))}})}});
    const auto ab = root({lit("ab")});
    EXPECT_EQ(searchFlat(text.get(), *ab, markedWith(2).get()), pf::makeRange(4, 2));
    EXPECT_EQ(searchFlat(text.get(), *root({lit("bc")}), markedWith(2).get()).location, pf::NotFound);
    // A run without a marker compares as marker 0; null values accept anything.
    EXPECT_EQ(searchFlat(text.get(), *ab, markedWith(0).get()), pf::makeRange(1, 2));
    const auto any = pf::Dictionary::withStringKeys({{kMarkerKey, pf::Ref<pf::Object>(pf::Null::null())}});
    EXPECT_EQ(searchFlat(text.get(), *ab, any.get()), pf::makeRange(1, 2));
    // The anything node alone finds the stretch of marked runs; the final
    // end-of-text character is never part of it.
    const auto eot = texttest::text({{"xx", nullptr}, {QString("mm") + QChar(0x0003), texttest::attrs({{kMarkerKey, pf::Ref<pf::Object>(VXMarkerType::markerTypeWithValue(2))}})}});
    const auto anything = root({VXRegexAnything::anything()});
    EXPECT_EQ(searchFlat(eot.get(), *anything, markedWith(2).get()), pf::makeRange(2, 2));
    EXPECT_EQ(searchFlat(eot.get(), *anything, markedWith(2).get(), true), pf::makeRange(2, 2));
}

TEST(AttributedStringSearch, TheMatchLocationChoosesTheTextsVisited)
{
    // A table cell "x cat" inside the main text "a dog" ... "cat": the main
    // text bit covers its cells; the location names the cell.
    auto rowGroup = pf::make<texttest::TestRowGroup>(pf::str("table"), std::vector<QString>{"no", "x cat"});
    const auto text = texttest::text({{"a dog ", nullptr},
                                      {QString(QChar(VXTableRowGroupCharacter)), texttest::attrs({{kInlineTableRowGroupKey, pf::Ref<pf::Object>(rowGroup)}})},
                                      {QString(" cat") + QChar(0x0003), nullptr}});
    const auto cat = root({lit("cat")});
    VXTextLocation location = VXTextLocationMakePlain(0);
    VXRegexSearchResult found = searchForRegexAttributesOptionsLocationBackwardsMatchLocationAutotitleConfiguration(
        text.get(), *cat, nullptr, 0, &location, false, VXMatchLocationMainText, nullptr);
    ASSERT_TRUE(found.found());
    EXPECT_TRUE(location.inTableCell);
    EXPECT_EQ(location.locationInTable.cellIndex, 1u);
    EXPECT_EQ(VXTextLocationGetFineOffset(location), 2u);
    EXPECT_EQ(found.wholeMatch(), pf::makeRange(2, 3));
    // Backward from the end: the main text's "cat" comes first.
    location = VXTextLocationMakePlain(text->length());
    found = searchForRegexAttributesOptionsLocationBackwardsMatchLocationAutotitleConfiguration(
        text.get(), *cat, nullptr, 0, &location, true, VXMatchLocationMainText, nullptr);
    ASSERT_TRUE(found.found());
    EXPECT_FALSE(location.inTableCell);
    EXPECT_EQ(found.wholeMatch(), pf::makeRange(8, 3));
    // Comments only: the main text and its cells are not searched.
    location = VXTextLocationMakePlain(0);
    found = searchForRegexAttributesOptionsLocationBackwardsMatchLocationAutotitleConfiguration(
        text.get(), *cat, nullptr, 0, &location, false, VXMatchLocationComments, nullptr);
    EXPECT_FALSE(found.found());
    EXPECT_EQ(location.rootOffset, 0u);
}

TEST(AttributedStringSearch, AStoppedSearchIsReportedNotTakenForNothingFound)
{
    const auto text = pf::AttributedString::create(QString(20000, QChar('a')));
    VXTextLocation location = VXTextLocationMakePlain(0);
    const VXRegexSearchResult result =
        searchForRegexAttributesOptionsLocationBackwardsMatchLocationAutotitleConfiguration(
            text.get(), *root({group({set("a", 0, 0)}, 0, 0), lit("b")}), nullptr, 0, &location, false,
            VXMatchLocationAll, nullptr);
    EXPECT_EQ(result.status, VXRegexSearchResult::Stopped);
    EXPECT_EQ(result.reason, kVXRegexStoppedMessage);
}
