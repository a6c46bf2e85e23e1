// The find action runner over a copy of a main text: counts over several
// actions, searched attributes, progress reported at each phase's start and
// end, abort.

#include "find/runner/VXFindActionRunner.h"
#include "find/tests/RegexTestBuilders.h"

#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/testing/TextTestSupport.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <vector>

using namespace findtest;

TEST(FindActionRunner, ActionsRunOneAfterAnotherOnOneCopy)
{
    const auto original = pf::AttributedString::create("cat and cat" + eotString());
    auto runner = VXFindActionRunner::create();
    std::vector<double> progress;
    runner->setApplicationProgressBlock([&](double p) { progress.push_back(p); });
    runner->setDocumentString(original.get());
    EXPECT_EQ(runner->applyRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
                  *root({lit("cat")}), nullptr, 0, VXMatchLocationMainText, *root({lit("dog")}), nullptr),
              2u);
    EXPECT_EQ(runner->applyRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
                  *root({lit("and")}), nullptr, 0, VXMatchLocationMainText, *root({lit("&")}), nullptr),
              1u);
    EXPECT_EQ(runner->replaceCount(), 3u);
    EXPECT_EQ(runner->documentString()->string(), "dog & dog" + eotString());
    EXPECT_EQ(original->string(), "cat and cat" + eotString());   // the given text is never changed
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0.0);
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_EQ(runner->lastStatus(), VXRegexSearchResult::Found);
}

TEST(FindActionRunner, AbortStopsAtTheNextReplacement)
{
    const auto original = pf::AttributedString::create("cat cat cat" + eotString());
    auto runner = VXFindActionRunner::create();
    runner->setDocumentString(original.get());
    // Aborted as the phase starts: nothing is replaced.
    runner->setApplicationProgressBlock([&](double) { runner->abort(); });
    EXPECT_EQ(runner->applyRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
                  *root({lit("cat")}), nullptr, 0, VXMatchLocationMainText, *root({lit("dog")}), nullptr),
              0u);
    EXPECT_EQ(runner->documentString()->string(), "cat cat cat" + eotString());
    // The next apply starts afresh.
    runner->setApplicationProgressBlock(nullptr);
    EXPECT_EQ(runner->applyRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
                  *root({lit("cat")}), nullptr, 0, VXMatchLocationMainText, *root({lit("dog")}), nullptr),
              3u);
}

// A stored action searches with every character attribute present, those it
// leaves alone as "any": that finds what no searched attributes find, and
// one attribute set among them still narrows the search to its runs.
TEST(FindActionRunner, SearchedAttributesLeftAsAnyFindEveryMatchAndASetOneNarrows)
{
    const auto sized = texttest::attrs({{kCharacterMainSizeKey, pf::Number::withFloat(20)}});
    const pf::Ref<pf::AttributedString> original =
        texttest::text({{"cat ", texttest::attrs({})}, {"cat", sized}, {" cat" + eotString(), texttest::attrs({})}});
    const pf::Ref<pf::Dictionary> anyValue = nullCharacterAttributesDictionary(true);
    auto twenty = anyValue->mutableCopy();
    twenty->setObjectForKey(pf::Number::withFloat(20), pf::str(kCharacterMainSizeKey));
    const struct {
        const pf::Dictionary* searched;
        uint64_t count;
        QString text;
    } cases[] = {
        {nullptr, 3, "dog dog dog"},
        {anyValue.get(), 3, "dog dog dog"},
        {twenty.get(), 1, "cat dog cat"},
    };
    for (const auto& c : cases) {
        auto runner = VXFindActionRunner::create();
        runner->setDocumentString(original.get());
        EXPECT_EQ(runner->applyRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
                      *root({lit("cat")}), c.searched, 0, VXMatchLocationMainText, *root({lit("dog")}), nullptr),
                  c.count);
        EXPECT_EQ(runner->documentString()->string(), c.text + eotString());
    }
}
