// Editing expression trees by positions: paths, the positions a group
// counts, and the edits the expression editor makes (each a new tree; the
// one edited stays), with their refusals.

#include "find/editing/VXRegexEditing.h"
#include "find/editing/VXRegexNodeAttributes.h"
#include "find/tests/RegexTestBuilders.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

using namespace findtest;

namespace {

// Entries read from the outside in: each one counts positions inside the element the entries
// before it reached, and an empty list stands for the root itself. So {1, 0} enters the element at
// root position 1, then the one at position 0 inside it.
pf::Ref<VXRegexPosition> at(std::vector<uint64_t> path) { return VXRegexPosition::regexPositionWithPositions(std::move(path)); }

// The root is printed with true, and the expected strings show no parentheses for the root itself,
// while nested groups keep theirs. A null tree gives "none", so a missing result fails as a plain
// text mismatch instead of a null dereference.
std::string shown(const pf::Ref<VXRegexGroup>& root) { return root ? root->plainTextRepresentation(true).toStdString() : "none"; }

// The reason a call raised, or "" when it did not.
template <typename Call>
std::string raised(Call call)
{
    // Only pf::Exception is turned into text; another exception type leaves the helper and fails
    // the test. The calls under test must run inside this block, so callers pass a callable and
    // not a finished result.
    try {
        call();
    } catch (const pf::Exception& e) {
        return e.reason().toStdString();
    }
    return std::string();
}

} // namespace

TEST(RegexEditing, PathsAndTheCommonPositionOfTwo)
{
    // Every check below starts from this one path, so each also relies on the earlier calls having
    // left it at 1, 2.
    const auto path = at({1, 2});
    EXPECT_EQ(path->regexPositionByEnclosingIn(7)->description(), "7, 1, 2");
    EXPECT_EQ(path->regexPositionByAddingPosition(3)->description(), "1, 2, 3");
    // The step is signed: the last entry 2 moved by -2 becomes 0, and the entries before it stay.
    EXPECT_EQ(path->regexPositionByAdvancingLastPositionBy(-2)->description(), "1, 0");
    EXPECT_EQ(path->regexPositionByRemovingEnclosing()->description(), "2");
    EXPECT_EQ(path->regexPositionByShorteningToLength(1)->description(), "1");
    // A length beyond the path's own is not an error, and the same object comes back instead of a
    // copy.
    EXPECT_EQ(path->regexPositionByShorteningToLength(5).get(), path.get());
    // With no last entry to advance, the empty path stays empty and nothing is raised.
    EXPECT_EQ(VXRegexPosition::regexPosition()->regexPositionByAdvancingLastPositionBy(4)->count(), 0u);
    // Filled through the pointer by each call below and reused, so each check of it has to follow
    // its own call directly.
    pf::Range range;
    // Differing at the second entry: the group [1] from 2 to 5.
    EXPECT_EQ(path->commonPositionWithHigherPositionRange(at({1, 5}).get(), &range)->description(), "1");
    // A range is a start and a length: entries 2 and 5 give start 2 and length 5 - 2 = 3, covering
    // 2, 3 and 4. The higher entry itself is left out.
    EXPECT_EQ(range, pf::makeRange(2, 3));
    // Going deeper into element 4 takes that element in.
    EXPECT_EQ(path->commonPositionWithHigherPositionRange(at({1, 4, 0}).get(), &range)->description(), "1");
    // The same range for another reason: the higher path enters element 4, so the end moves to 5
    // and the length is again 3.
    EXPECT_EQ(range, pf::makeRange(2, 3));
    // A prefix: one level up.
    EXPECT_EQ(path->commonPositionWithHigherPositionRange(at({1, 2, 6}).get(), &range)->description(), "1");
    // Both paths share 1, 2, so the common position drops back to 1 and the range holds just
    // element 2, which contains the deeper path.
    EXPECT_EQ(range, pf::makeRange(2, 1));
    EXPECT_EQ(raised([] { at({})->enclosingPosition(); }), "VXRegexPosition enclosingPosition position empty");
    EXPECT_EQ(raised([] { at({1})->positionAtIndex(1); }), "VXRegexPosition positionAtIndex index out of bounds");
    EXPECT_EQ(raised([] { at({})->regexPositionByRemovingEnclosing(); }),
              "VXRegexPosition regexPositionByRemovingEnclosing nothing to remove");
    EXPECT_EQ(raised([] { at({})->commonPositionWithHigherPositionRange(at({1}).get(), nullptr); }),
              "VXRegexPosition commonPositionWithHigherPosition empty position");
}

TEST(RegexEditing, AGroupCountsACharacterOfALiteralOrAnElementAsOnePosition)
{
    // The literal takes positions 0 and 1, the any character 2 and the group 3. The group counts
    // once, whatever its content, which makes 4 positions over 3 elements.
    const auto expression = root({lit("ab"), any(), group({lit("xyz")})});
    EXPECT_EQ(regexPositionTotal(*expression), 4u);
    EXPECT_EQ(regexElementIndexForPositionIndex(*expression, 1), 0u);
    EXPECT_EQ(regexElementIndexForPositionIndex(*expression, 2), 1u);
    // A position past the end does not raise here: it gives the element count, 3. The lookup the
    // other way does raise for an element index too large.
    EXPECT_EQ(regexElementIndexForPositionIndex(*expression, 9), 3u);
    EXPECT_EQ(regexPositionIndexForElementIndex(*expression, 2), 3u);
    EXPECT_EQ(raised([&] { regexPositionIndexForElementIndex(*expression, 4); }),
              "VXRegexGroup positionIndexForElementIndex elementIndex out of bounds");
    EXPECT_EQ(regexAtPosition(*expression, at({2}).get())->plainTextRepresentation(false), ".");
    // The 3 reaches the group and the 0 its literal. The answer is the whole node "xyz", not the
    // single character at that position.
    EXPECT_EQ(regexAtPosition(*expression, at({3, 0}).get())->plainTextRepresentation(false), "xyz");
    // Position 4 equals the total. It is one past the last element, so there is no node to return.
    EXPECT_EQ(raised([&] { regexAtPosition(*expression, at({4}).get()); }),
              "VXRegexGroup regexAtPosition position out of bounds");
}

TEST(RegexEditing, EditsMakeNewTreesAndRefuseWhatDoesNotFit)
{
    const auto abc = root({lit("abc")});
    const auto abcd = root({lit("abcd")});
    // Root positions are a = 0, the group = 1, d = 2. Inside the group b = 0, c = 1 and the any
    // character = 2, so 3 is the group's end.
    const auto nested = root({lit("a"), group({lit("bc"), any()}), lit("d")});
    struct Case {
        const char* what;
        pf::Ref<VXRegexGroup> result;
        std::string expected;
    };
    // For ranges, the path names the node in which the range is counted: {1} with start 1 and
    // length 2 removes c and the any character inside the group. For insertion and replacement,
    // the last entry is the place itself. The edits run while this array is built, so one that
    // raises ends the test before any comparison.
    const Case cases[] = {
        {"delete inside a literal", regexByDeletingInPositionRange(*abc, at({}).get(), pf::makeRange(1, 1)), "ac"},
        {"delete the whole literal", regexByDeletingInPositionRange(*abc, at({}).get(), pf::makeRange(0, 3)), ""},
        {"delete across elements", regexByDeletingInPositionRange(*nested, at({}).get(), pf::makeRange(0, 2)), "d"},
        {"delete inside a group", regexByDeletingInPositionRange(*nested, at({1}).get(), pf::makeRange(1, 2)), "a(b)d"},
        {"delete in a nested literal", regexByDeletingInPositionRange(*nested, at({1, 0}).get(), pf::makeRange(0, 1)), "a(c.)d"},
        {"group the middle of a literal", regexByGroupingInPositionRange(*abcd, at({}).get(), pf::makeRange(1, 2)), "a(bc)d"},
        {"group across elements", regexByGroupingInPositionRange(*nested, at({}).get(), pf::makeRange(0, 2)), "(a(bc.))d"},
        {"ungroup merges the literals", regexByUngroupingInPositionRange(*nested, at({}).get(), pf::makeRange(1, 1)), "abc.d"},
        {"insert splits a literal", regexByInsertingRegexInPosition(*abc, any(), at({1}).get()), "a.bc"},
        {"insert at the end appends", regexByInsertingRegexInPosition(*abc, any(), at({3}).get()), "abc."},
        {"insert a literal merges it", regexByInsertingRegexInPosition(*abc, lit("XY"), at({2}).get()), "abXYc"},
        {"insert inside a group", regexByInsertingRegexInPosition(*nested, lit("e"), at({1, 3}).get()), "a(bc.e)d"},
        {"replace an element", regexByReplacingRegexInPositionWithRegex(*nested, at({1}).get(), lit("z")), "azd"},
        {"replace inside a group", regexByReplacingRegexInPositionWithRegex(*nested, at({1, 2}).get(), lit("z")), "a(bcz)d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.result), c.expected) << c.what;
    // The group repeats 0 to 1 times. Setting the name must keep that repeat and the content, and
    // the name does not appear in this plain-text form.
    const auto renamed = regexGroupBySettingNameDisplayAsName(*pf::dynamicCast<VXRegexGroup>(group({lit("q")}, 0, 1)), "n", true);
    EXPECT_EQ(renamed->name(), "n");
    EXPECT_TRUE(renamed->displayAsName());
    EXPECT_EQ(renamed->plainTextRepresentation(false), "(q)?");
    // The trees edited stay as they were.
    EXPECT_EQ(shown(abc), "abc");
    EXPECT_EQ(shown(nested), "a(bc.)d");
    // The extracted piece comes back wrapped in a group: characters 1 and 2 of "abcd" give "(bc)".
    EXPECT_EQ(regexByExtractingInPositionRange(*abcd, at({}).get(), pf::makeRange(1, 2))->plainTextRepresentation(false), "(bc)");

    // The calls are stored unrun, because an exception raised while the array is built would
    // escape. Several sit just past a limit: replacing at 3 in "abc" is refused although inserting
    // there appends, and inserting is refused from 4. The path {0, 0} is one entry too deep, since
    // its first 0 already reaches a literal.
    const std::pair<std::function<void()>, std::string> refusals[] = {
        {[&] { regexByReplacingRegexInPositionWithRegex(*abc, at({1}).get(), any()); },
         "VXRegexGroup regexByReplacingRegexInPosition position not on element boundery"},
        {[&] { regexByReplacingRegexInPositionWithRegex(*abc, at({3}).get(), any()); },
         "VXRegexGroup regexByReplacingRegexInPosition position out of bounds"},
        {[&] { regexByDeletingInPositionRange(*abc, at({}).get(), pf::makeRange(2, 5)); },
         "VXRegexGroup regexByDeletingInPosition position out of bounds"},
        {[&] { regexByDeletingInPositionRange(*nested, at({0, 0}).get(), pf::makeRange(0, 1)); },
         "VXRegexLiteral regexByDeletingInPosition position out of bounds (tried to nest)"},
        {[&] { regexByInsertingRegexInPosition(*abc, any(), at({4}).get()); },
         "VXRegexGroup regexByInsertingRegexElements position out of bounds"},
        {[&] { regexByGroupingInPositionRange(*abc, at({}).get(), pf::makeRange(1, 3)); },
         "VXRegexGroup regexByGroupingInPosition position out of bounds"},
        {[&] { regexByUngroupingInPositionRange(*abc, at({7}).get(), pf::makeRange(0, 1)); },
         "VXRegexGroup regexByUngroupingInPosition position out of bounds"},
    };
    for (const auto& [call, reason] : refusals)
        EXPECT_EQ(raised(call), reason);
}

TEST(RegexEditing, CapturingGroupsBeforeAPositionAndSplittingLiterals)
{
    // a ( b ( c ) ) (?: ( d ) ) e
    const auto expression = root({lit("a"), group({lit("b"), group({lit("c")})}), nc({group({lit("d")})}), lit("e")});
    // The count is of capturing groups opened before the position, whether or not they have closed
    // since. That is why position 3, after all the groups, still gives 3.
    EXPECT_EQ(countGroupIndexUpToPosition(*expression, at({0}).get()), 0);
    EXPECT_EQ(countGroupIndexUpToPosition(*expression, at({1, 1}).get()), 1);      // inside the first group, before the second
    EXPECT_EQ(countGroupIndexUpToPosition(*expression, at({1, 1, 0}).get()), 2);   // inside both
    EXPECT_EQ(countGroupIndexUpToPosition(*expression, at({2, 0, 0}).get()), 3);   // the non-capturing group is not counted
    EXPECT_EQ(countGroupIndexUpToPosition(*expression, at({3}).get()), 3);

    const auto literal = pf::dynamicCast<VXRegexLiteral>(lit("abc"));
    pf::Ref<VXRegexLiteral> second;
    // The part before the split is returned and the part after it goes through the pointer.
    EXPECT_EQ(literalBySplittingAtPosition(*literal, at({1}).get(), &second)->characters(), "a");
    EXPECT_EQ(second->characters(), "bc");
    // A split at the start has no first part: the result is null and the second is the literal
    // itself, not a copy.
    EXPECT_FALSE(literalBySplittingAtPosition(*literal, at({0}).get(), &second));
    EXPECT_EQ(second.get(), literal.get());
    // At the end it is the reverse. The second still holds the literal from the call above, so the
    // null check also shows that the call clears it.
    EXPECT_EQ(literalBySplittingAtPosition(*literal, at({3}).get(), &second).get(), literal.get());
    EXPECT_FALSE(second);
    EXPECT_EQ(raised([&] { literalBySplittingAtPosition(*literal, at({1, 1}).get(), nullptr); }),
              "VXRegexLiteral literalBySplittingAtPosition empty or too big position");
    // Position 3, the literal's length, is still a valid split, so 4 is the first one refused.
    EXPECT_EQ(raised([&] { literalBySplittingAtPosition(*literal, at({4}).get(), nullptr); }),
              "VXRegexLiteral literalBySplittingAtPosition position out of bounds");
}

TEST(RegexEditing, NodeSettingsGoThroughDictionariesAndBack)
{
    // Each node read into a dictionary and made again from it is equal; a
    // changed setting shows in the plain-text form, the content stays.
    const std::vector<Node> nodes = {group({lit("ab"), any()}, 0, 3, false), set("xyz", 2, 2, true, true),
                                     VXRegexCharacterRange::characterRangeWithStartEnd('a', 'f', false, 1, 0, true),
                                     VXRegexDigit::digit(true, 1, 0, true), backref(2), any(0, 1, false)};
    for (const Node& node : nodes) {
        const auto again = regexCopyWithAttributesDictionary(*node, regexAttributesDictionary(*node).get());
        EXPECT_EQ(again->plainTextRepresentation(false), node->plainTextRepresentation(false));
        // Equal text alone would prove less, as a group's name can be missing from it.
        EXPECT_TRUE(again->isEqual(node.get())) << node->plainTextRepresentation(false).toStdString();
    }
    const auto settings = regexAttributesDictionary(*nodes[0]);
    EXPECT_EQ(pf::integerValue(settings->objectForKey("max-repeats")), 3);
    EXPECT_TRUE(pf::boolValue(settings->objectForKey("capturing")));
    // A maximum of 0 means no upper bound, so a minimum of 1 prints as "+". Turning greedy on
    // removes the lazy mark, and turning capturing off gives "(?:".
    const auto changed = regexCopyWithAttributesDictionary(
        *nodes[0], pf::Dictionary::withStringKeys({{"min-repeats", pf::num(1)}, {"max-repeats", pf::num(0)},
                                                   {"greedy", pf::numBool(true)}, {"capturing", pf::numBool(false)}}).get());
    EXPECT_EQ(changed->plainTextRepresentation(false), "(?:ab.)+");
    // Settings absent from the dictionary keep the node's own values: only the members change,
    // while the negation and the repeat of exactly 2 remain.
    EXPECT_EQ(regexCopyWithAttributesDictionary(*nodes[1], pf::Dictionary::withStringKeys({{"members", pf::str("pq")}}).get())
                  ->plainTextRepresentation(false),
              "[^pq]{2}");
    // A literal has no settings: it answers itself.
    const Node literal = lit("text");
    EXPECT_EQ(regexAttributesDictionary(*literal)->count(), 0u);
    // The settings passed in come from a group, and the literal ignores them and returns the same
    // object.
    EXPECT_EQ(regexCopyWithAttributesDictionary(*literal, settings.get()).get(), literal.get());
}
