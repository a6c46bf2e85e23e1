// Replacing matches in a text: directly, and as tracked changes of an author
// (one insertion and one deletion record per replacement).

#include "find/document/VXAttributedStringSearch.h"
#include "find/replace/VXMatchReplacement.h"
#include "find/replace/VXRegexReplaceNodes.h"
#include "find/tests/RegexTestBuilders.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "foundation/strings/VXStringAdditions.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

using namespace findtest;

namespace {

// Replaces every match of `find` in the text by `replace`, as a replace-all
// does: search from the end of each replacement; answers the count.
int replaceAll(pf::MutableAttributedString* text, const VXRegex& find, const VXRegexGroup& replace,
               const VXReplaceEnvironment& environment, bool hideDeletions)
{
    int count = 0;
    uint64_t offset = 0;
    for (;;) {
        const VXRegexSearchResult found = searchForRegexOptionsAttributesRangeBackwards(
            text, find, 0, nullptr, pf::makeRange(offset, text->length() - offset), false);
        if (!found.found())
            return count;
        const std::optional<int64_t> change = replaceCharactersInLocation(
            text, VXTextLocationMakePlain(found.wholeMatch().location), found.ranges, replace, nullptr, false,
            environment, hideDeletions);
        EXPECT_TRUE(change.has_value());
        ++count;
        offset = uint64_t(int64_t(pf::maxRange(found.wholeMatch())) + *change);
    }
}

VXChangeAuthor* recordAuthor(const pf::MutableAttributedString* text, const QString& key, uint64_t at)
{
    auto* record = dynamic_cast<VXCharacterInsertionDeletion*>(text->attributeAtIndex(key, at, nullptr));
    return record ? record->author() : nullptr;
}

} // namespace

TEST(MatchReplacement, UntrackedReplacementUsesCaptures)
{
    auto text = pf::MutableAttributedString::create("cat sat, cat ran" + eotString());
    const auto find = root({group({lit("c")}), lit("at")});
    const auto replace = root({lit("b"), backref(1), lit("x")});
    EXPECT_EQ(replaceAll(text.get(), *find, *replace, {}, false), 2);
    EXPECT_EQ(text->string(), "bcx sat, bcx ran" + eotString());
}

TEST(MatchReplacement, TrackedReplacementRecordsOneChangePerMatchByTheAuthor)
{
    auto author = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible("Dana", nullptr, 7, true);
    VXReplaceEnvironment environment;
    environment.changeAuthor = author.get();
    auto text = pf::MutableAttributedString::create("a cat and a cat" + eotString());
    EXPECT_EQ(replaceAll(text.get(), *root({lit("cat")}), *root({lit("dog")}), environment, false), 2);
    // With deletions shown, the old text stays as a deletion before the new.
    EXPECT_EQ(text->string(), "a catdog and a catdog" + eotString());
    for (uint64_t at : {2u, 15u})
        EXPECT_EQ(recordAuthor(text.get(), kCharacterDeletionKey, at), author.get()) << at;
    for (uint64_t at : {5u, 18u})
        EXPECT_EQ(recordAuthor(text.get(), kCharacterInsertionKey, at), author.get()) << at;
    EXPECT_EQ(recordAuthor(text.get(), kCharacterInsertionKey, 0), nullptr);
    // An expression that keeps the found text replaces directly.
    auto kept = pf::MutableAttributedString::create("a cat" + eotString());
    EXPECT_EQ(replaceAll(kept.get(), *root({lit("cat")}), *root({VXRegexFoundExpression::foundExpression()}),
                         environment, false),
              1);
    EXPECT_EQ(kept->string(), "a cat" + eotString());
    EXPECT_EQ(recordAuthor(kept.get(), kCharacterInsertionKey, 2), nullptr);
}
