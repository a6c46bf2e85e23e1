/*
 * Checks attributed strings on small texts whose results can be worked out by hand: edits, merging
 * of runs, range errors, copying, equality and enumeration. Most tests start from the same
 * three-run string, edit it, and compare a compact picture of its runs with an expected one. That
 * picture is read back through the public query for attributes and their range, so it also shows
 * whether equal neighbours were merged. The strings are built afresh for each table entry, so the
 * entries do not depend on one another.
 */
#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace pf;

namespace {

// Names are single letters wherever the layout is compared, so that one letter in the picture
// stands for one character.
Ref<Dictionary> style(const char* name) { return Dictionary::withStringKeys({{"style", str(name)}}); }

// "aabbcc" with the runs A, B, C.
Ref<MutableAttributedString> threeRuns()
{
    auto s = MutableAttributedString::create("aabbcc");
    s->setAttributesRange(style("A"), makeRange(0, 2));
    s->setAttributesRange(style("B"), makeRange(2, 2));
    s->setAttributesRange(style("C"), makeRange(4, 2));
    return s;
}

// The style of every character, "-" for none, and the run edges: "AA|BB|CC".
std::string layout(const AttributedString* s)
{
    // Edges come from the whole dictionary and letters only from the style. Two runs of style A
    // that differ in another attribute therefore show as "AA|A", and a missing edge proves that
    // runs were merged.
    std::string out;
    for (uint64_t i = 0; i < s->length();) {
        Range run;
        Dictionary* d = s->attributesAtIndex(i, &run);
        if (i > 0)
            out += "|";
        QString name = stringValue(d->objectForKey("style"));
        for (uint64_t j = 0; j < run.length; ++j)
            out += name.isEmpty() ? "-" : name.toStdString();
        // Moves on by the reported run, so the walk relies on a run that starts at i and is not
        // empty.
        i = maxRange(run);
    }
    return out;
}

} // namespace

TEST(AttributedString, ReplacedTextTakesTheAttributesOfTheTextItReplaces)
{
    // Ranges refer to "aabbcc", with edges at 2 and 4. In the case {1, 2} with "x", one a and one
    // b go and x takes the style of the a, leaving a x, b, c c: "AA|B|CC".
    struct Case {
        const char* what;
        Range range;
        const char* text;
        const char* expected;
    } cases[] = {
        {"replacement takes the first replaced character's attributes", {3, 2}, "xyz", "AA|BBBB|C"},
        {"replacement over a run edge takes the run where it starts", {1, 2}, "x", "AA|B|CC"},
        {"insertion takes the character before", {2, 0}, "x", "AAA|BB|CC"},
        {"insertion at the start takes the first character", {0, 0}, "x", "AAA|BB|CC"},
        {"insertion at the end takes the last character", {6, 0}, "xy", "AA|BB|CCCC"},
        {"replacing everything keeps the first character's attributes", {0, 6}, "x", "A"},
        {"an empty replacement deletes", {2, 2}, "", "AA|CC"},
        {"as many characters within one run keep the runs", {4, 2}, "xy", "AA|BB|CC"},
        {"as many characters over a run edge take the run where they start", {1, 2}, "xy", "AAA|B|CC"},
        {"as many characters over a whole run's end", {2, 3}, "xyz", "AA|BBB|C"},
    };
    for (auto& c : cases) {
        auto s = threeRuns();
        s->replaceCharactersInRangeWithString(c.range, c.text);
        EXPECT_EQ(layout(s.get()), c.expected) << c.what;
        // The characters must come out as a plain QString replacement of the same range would give
        // them, whatever happens to the attributes.
        EXPECT_EQ(s->string(), QStringLiteral("aabbcc").replace(qsizetype(c.range.location), qsizetype(c.range.length), c.text))
            << c.what;
    }

    // Deleting the run between two equal ones joins them into one run.
    auto s = MutableAttributedString::create("aabbaa", style("A"));
    // Splits the single run into A, B, A. Once the middle is deleted, the two outer runs touch and
    // hold equal attributes, so no edge may be left between them.
    s->setAttributesRange(style("B"), makeRange(2, 2));
    s->deleteCharactersInRange(makeRange(2, 2));
    EXPECT_EQ(layout(s.get()), "AAAA");

    // Text typed into an empty string has no attributes: the empty dictionary.
    auto empty = MutableAttributedString::create();
    empty->replaceCharactersInRangeWithString(makeRange(0, 0), "hi");
    // A fatal check, because the next line calls a method on the result.
    ASSERT_NE(empty->attributesAtIndex(0, nullptr), nullptr);
    EXPECT_EQ(empty->attributesAtIndex(0, nullptr)->count(), 0u);
}

TEST(AttributedString, AttributedReplacementKeepsItsOwnRunsAndJoinsEqualNeighbours)
{
    // The piece is x y in A and z in C, and it replaces the two b's. Its start meets a run of A
    // and its end a run of C, so both seams merge: aaxy is "AAAA" and zcc is "CCC".
    auto s = threeRuns();
    auto piece = MutableAttributedString::create("xyz", style("A"));
    piece->setAttributesRange(style("C"), makeRange(2, 1));
    s->replaceCharactersInRangeWithAttributedString(makeRange(2, 2), piece.get());
    EXPECT_EQ(layout(s.get()), "AAAA|CCC");

    // The receiver itself as the inserted text.
    auto t = threeRuns();
    // Source and target are one object, so the text to insert must not change while it is being
    // put in. The result is aa, then the complete aabbcc, then bbcc; only the first seam joins
    // equal runs.
    t->insertAttributedStringAtIndex(t.get(), 2);
    EXPECT_EQ(t->string(), "aaaabbccbbcc");
    EXPECT_EQ(layout(t.get()), "AAAA|BB|CC|BB|CC");
}

TEST(AttributedString, NoAttributesAndTheEmptyDictionaryAreTheSame)
{
    auto s = MutableAttributedString::create("abc");
    s->setAttributesRange(style("A"), makeRange(1, 1));
    // Null attributes must be stored as no attributes at all. The b then equals its neighbours,
    // which never had any, and the reported run grows to {0, 3}.
    s->setAttributesRange(nullptr, makeRange(1, 1));
    Range run;
    EXPECT_EQ(s->attributesAtIndex(1, &run)->count(), 0u);
    EXPECT_EQ(run, makeRange(0, 3));

    s->addAttributeValueRange("style", str("A"), makeRange(0, 2));
    // The range is one longer than the styled part, so the removal also passes over a character
    // without the attribute, which must be no error and leave no edge.
    s->removeAttributeRange("style", makeRange(0, 3));
    EXPECT_EQ(layout(s.get()), "---");
}

// Several names removed in one pass, as one removal each would: other
// keys stay, and runs that become equal merge.
TEST(AttributedString, RemovingSeveralAttributesAtOnce)
{
    // After the three additions a has style, b has style and size, c has all three, and d has
    // style and font. Removing size and font from the first three leaves them with style alone, so
    // they merge, while d keeps its font.
    auto s = MutableAttributedString::create("abcd");
    s->addAttributeValueRange("style", str("A"), makeRange(0, 4));
    s->addAttributeValueRange("size", str("12"), makeRange(1, 2));
    s->addAttributeValueRange("font", str("F"), makeRange(2, 2));
    // The last name is on no character at all and must simply have no effect.
    s->removeAttributesRange({QStringLiteral("size"), QStringLiteral("font"), QStringLiteral("absent")}, makeRange(0, 3));
    Range run;
    pf::Dictionary* first = s->attributesAtIndex(0, &run);
    EXPECT_EQ(run, makeRange(0, 3));
    EXPECT_EQ(first->count(), 1u);
    EXPECT_EQ(pf::stringValue(first->objectForKey("style")), QStringLiteral("A"));
    EXPECT_EQ(s->attributesAtIndex(3, nullptr)->count(), 2u) << "outside the range nothing goes";
    EXPECT_EQ(layout(s.get()), "AAA|A");
}

TEST(AttributedString, IndexesAndRangesPastTheEndThrowNamingClassAndOperation)
{
    // The text is 6 long, so index 6 and ranges that end at 7 are the nearest invalid ones. The
    // huge values test overflow: 2 + UINT64_MAX wraps to 1, which a check on the plain sum would
    // accept.
    struct Case {
        const char* operation;
        std::function<void(MutableAttributedString*)> call;
    } cases[] = {
        {"attributesAtIndex", [](auto s) { s->attributesAtIndex(6, nullptr); }},
        {"attributeAtIndex", [](auto s) { s->attributeAtIndex("style", 99, nullptr); }},
        {"attributesAtIndexLongestEffectiveRangeInRange",
         [](auto s) { s->attributesAtIndexLongestEffectiveRangeInRange(1, nullptr, makeRange(0, 7)); }},
        {"attributeAtIndexLongestEffectiveRangeInRange",
         [](auto s) { s->attributeAtIndexLongestEffectiveRangeInRange("style", 6, nullptr, makeRange(0, 6)); }},
        {"attributedSubstringFromRange", [](auto s) { s->attributedSubstringFromRange(makeRange(5, 2)); }},
        {"characterAtIndex", [](auto s) { s->characterAtIndex(6); }},
        {"substringWithRange", [](auto s) { s->substringWithRange(makeRange(2, UINT64_MAX)); }},
        {"getCharactersRange",
         [](auto s) {
             // Larger than the four characters asked for, so the range is the only thing wrong
             // with the call.
             QChar buffer[8];
             s->getCharactersRange(buffer, makeRange(3, 4));
         }},
        {"characterChunksInRange", [](auto s) { s->characterChunksInRange(makeRange(7, 0)); }},
        {"enumerateAttributesInRangeOptionsUsingBlock",
         [](auto s) { s->enumerateAttributesInRangeOptionsUsingBlock(makeRange(7, 0), 0, [](auto, auto, auto) {}); }},
        {"enumerateAttributeInRangeOptionsUsingBlock",
         [](auto s) {
             s->enumerateAttributeInRangeOptionsUsingBlock("style", makeRange(2, 5), AttributedString::Reverse,
                                                          [](auto, auto, auto) {});
         }},
        {"replaceCharactersInRangeWithString",
         [](auto s) { s->replaceCharactersInRangeWithString(makeRange(1, UINT64_MAX), "x"); }},
        {"replaceCharactersInRangeWithAttributedString",
         [](auto s) { s->replaceCharactersInRangeWithAttributedString(makeRange(7, 0), AttributedString::create("x").get()); }},
        {"insertAttributedStringAtIndex",
         [](auto s) { s->insertAttributedStringAtIndex(AttributedString::create("x").get(), 7); }},
        {"deleteCharactersInRange", [](auto s) { s->deleteCharactersInRange(makeRange(6, 1)); }},
        {"setAttributesRange", [](auto s) { s->setAttributesRange(style("A"), makeRange(UINT64_MAX, 2)); }},
        {"addAttributeValueRange", [](auto s) { s->addAttributeValueRange("style", str("A"), makeRange(0, 7)); }},
        {"addAttributesRange", [](auto s) { s->addAttributesRange(style("A").get(), makeRange(3, 4)); }},
        {"removeAttributeRange", [](auto s) { s->removeAttributeRange("style", makeRange(4, 3)); }},
        {"removeAttributesRange", [](auto s) { s->removeAttributesRange({QStringLiteral("style")}, makeRange(4, 3)); }},
    };
    for (auto& c : cases) {
        auto s = threeRuns();
        try {
            c.call(s.get());
            // Not fatal, so the remaining operations are still tried.
            ADD_FAILURE() << c.operation << " did not throw";
        } catch (const std::out_of_range& e) {
            std::string message = e.what();
            // The message must name the class of the actual object, also for queries that a plain
            // AttributedString offers too.
            EXPECT_NE(message.find("MutableAttributedString"), std::string::npos) << message;
            EXPECT_NE(message.find(c.operation), std::string::npos) << message;
        }
        // A refused edit changes nothing.
        EXPECT_EQ(s->string(), "aabbcc") << c.operation;
        // Compared with the layout as well as the text, because an edit could be refused after it
        // had already split a run at the start of its range.
        EXPECT_EQ(layout(s.get()), "AA|BB|CC") << c.operation;
    }

    // The end itself is a valid place for ranges, not for indexes.
    auto s = threeRuns();
    // Location 6 with length 0 is the empty range at the end, and inserting at 6 appends. The
    // insertion succeeds, so s is seven characters long from here on.
    EXPECT_NO_THROW(s->attributedSubstringFromRange(makeRange(6, 0)));
    EXPECT_NO_THROW(s->insertAttributedStringAtIndex(AttributedString::create("x").get(), 6));
    // In an empty string even index 0 is past the end.
    EXPECT_THROW(AttributedString::create()->attributesAtIndex(0, nullptr), std::out_of_range);

    // The range is valid here, so the null value is the only reason to refuse. A missing argument
    // has its own exception type, distinct from that of a bad range.
    EXPECT_THROW(s->addAttributeValueRange("style", nullptr, makeRange(0, 1)), std::invalid_argument);
    EXPECT_THROW(s->appendAttributedString(nullptr), std::invalid_argument);
}

TEST(AttributedString, StoredDictionariesNeverChange)
{
    // A mutable dictionary is copied on the way in: changing it later does
    // not reach the text.
    auto attributes = MutableDictionary::create();
    attributes->setObjectForKey(str("A"), "style");
    auto s = MutableAttributedString::create("abcd", attributes);
    // Changes the caller's object after the string was made from it. If the string had kept that
    // object, the layout would now show Z.
    attributes->setObjectForKey(str("Z"), "style");
    EXPECT_EQ(layout(s.get()), "AAAA");

    // Two strings share a dictionary; editing one's attributes leaves the
    // other, and the shared dictionary, as they were.
    auto shared = style("A");
    auto a = MutableAttributedString::create("abcd", shared);
    auto b = MutableAttributedString::create("wxyz", shared);
    // Gives the two middle characters a size next to their style. With the style then taken from
    // the first character, the runs are nothing, style with size, and style alone: "-|AA|A".
    a->addAttributeValueRange("size", Number::withInt(12), makeRange(1, 2));
    a->removeAttributeRange("style", makeRange(0, 1));
    EXPECT_EQ(shared->count(), 1u);
    // Compares pointers on purpose: the immutable dictionary passed in is kept as it is and not
    // copied, and the edits to the other string have not replaced it here.
    EXPECT_EQ(b->attributesAtIndex(0, nullptr), shared.get());
    EXPECT_EQ(layout(a.get()), "-|AA|A");
}

TEST(AttributedString, CopiesAreIndependentAndEqualityIsByContent)
{
    auto s = threeRuns();
    auto frozen = s->copy();
    EXPECT_EQ(std::string(frozen->className()), "AttributedString");
    // A copy of a mutable string is of the immutable class, so the cast finds nothing to edit
    // through.
    EXPECT_EQ(as<MutableAttributedString>(frozen), nullptr);
    EXPECT_TRUE(frozen->isEqual(s.get()));
    EXPECT_EQ(frozen->hash(), s->hash());
    EXPECT_EQ(frozen->copy().get(), frozen.get());   // immutable: itself

    // Three strings now come from the same contents. Editing the source and the mutable copy in
    // different ways must leave the frozen one in the middle as it was.
    auto editable = as<AttributedString>(frozen)->mutableCopy();
    s->addAttributeValueRange("style", str("Q"), makeRange(0, 6));
    editable->deleteCharactersInRange(makeRange(0, 1));
    EXPECT_EQ(layout(as<AttributedString>(frozen)), "AA|BB|CC");
    EXPECT_EQ(layout(editable.get()), "A|BB|CC");

    // Built another way, with equal but distinct dictionaries: still equal.
    auto other = MutableAttributedString::create("aabbcc", style("C"));
    other->setAttributesRange(style("A"), makeRange(0, 1));
    other->setAttributesRange(style("B"), makeRange(2, 2));
    // Completes the A run in a second step, with another dictionary object than the one at index
    // 0. The two must merge, and equality and hash must not depend on the order of edits or on
    // which objects are stored.
    other->setAttributesRange(style("A"), makeRange(1, 1));
    EXPECT_TRUE(other->isEqual(frozen.get()));
    EXPECT_EQ(other->hash(), frozen->hash());
    other->setAttributesRange(style("D"), makeRange(5, 1));
    EXPECT_FALSE(other->isEqual(frozen.get()));
}

// A copy answers equal to its source without reading it until either is
// edited; every kind of edit, of either side, must end that, or equality
// would answer for texts that differ. An edit that leaves the text as it
// was is still equal, by content.
TEST(AttributedString, EveryEditEndsTheQuickEqualityOfACopy)
{
    // Each edit must make a real difference to the three-run string, or the comparisons below
    // would rightly answer equal. Setting "aabbcc" keeps the characters and differs only by having
    // no attributes.
    const std::vector<std::pair<const char*, std::function<void(MutableAttributedString*)>>> edits = {
        {"characters written over in one run", [](MutableAttributedString* t) { t->replaceCharactersInRangeWithString(makeRange(0, 1), "x"); }},
        {"characters replaced across runs", [](MutableAttributedString* t) { t->replaceCharactersInRangeWithString(makeRange(1, 2), "xy"); }},
        {"characters deleted", [](MutableAttributedString* t) { t->deleteCharactersInRange(makeRange(5, 1)); }},
        {"attributed text inserted", [](MutableAttributedString* t) { t->insertAttributedStringAtIndex(AttributedString::create("q").get(), 3); }},
        {"attributed text appended", [](MutableAttributedString* t) { t->appendAttributedString(AttributedString::create("q", style("A")).get()); }},
        {"text appended with attributes", [](MutableAttributedString* t) { t->appendStringWithAttributes("q", style("C")); }},
        {"attributed text set", [](MutableAttributedString* t) { t->setAttributedString(AttributedString::create("aabbcc").get()); }},
        {"attributes set", [](MutableAttributedString* t) { t->setAttributesRange(style("B"), makeRange(0, 1)); }},
        {"attribute added", [](MutableAttributedString* t) { t->addAttributeValueRange("weight", str("bold"), makeRange(4, 2)); }},
        {"attributes added", [](MutableAttributedString* t) { t->addAttributesRange(style("Z").get(), makeRange(2, 1)); }},
        {"attribute removed", [](MutableAttributedString* t) { t->removeAttributeRange("style", makeRange(0, 2)); }},
    };
    for (const auto& [name, edit] : edits) {
        // Both sides are tried because source and copy must each notice their own edits.
        for (bool editSource : {false, true}) {
            SCOPED_TRACE(std::string(name) + (editSource ? ", the source edited" : ", the copy edited"));
            auto source = threeRuns();
            auto copy = source->mutableCopy();
            // Taken before the edit, as a record of the original contents that neither edit may
            // reach.
            const Ref<Object> frozen = source->copy();
            ASSERT_TRUE(copy->isEqualToAttributedString(source.get()));
            edit(editSource ? source.get() : copy.get());
            EXPECT_FALSE(copy->isEqualToAttributedString(source.get()));
            // Asked the other way round too, since either string could be the one that still
            // believes itself unchanged.
            EXPECT_FALSE(source->isEqualToAttributedString(copy.get()));
            // The mutable copy still equals the frozen original exactly when the edit went to the
            // source.
            EXPECT_EQ(copy->isEqual(frozen.get()), editSource);
        }
    }
    // Edits that change nothing, and a text set from another of the same
    // contents: equal still.
    auto source = threeRuns();
    auto copy = source->mutableCopy();
    // Writes an a over an a, and the next line adds a style that both characters already have, so
    // the contents stay the same although edits were made.
    copy->replaceCharactersInRangeWithString(makeRange(0, 1), "a");
    copy->addAttributeValueRange("style", str("A"), makeRange(0, 2));
    EXPECT_TRUE(copy->isEqualToAttributedString(source.get()));
    auto other = MutableAttributedString::create("zz");
    other->setAttributedString(source.get());
    EXPECT_TRUE(other->isEqualToAttributedString(source.get()));
    // Taking over the contents of another string must not tie the two together for good: the first
    // edit afterwards has to end the equality.
    other->deleteCharactersInRange(makeRange(0, 1));
    EXPECT_FALSE(other->isEqualToAttributedString(source.get()));
}

TEST(AttributedString, EnumerationSurvivesEditsMadeByTheBlock)
{
    // Every linked stretch is replaced by a longer text; the walk must see
    // each original stretch once and carry on after the inserted text.
    auto link = Dictionary::withStringKeys({{"link", str("x")}});
    auto s = MutableAttributedString::create("ab-cd-ef");
    // Links cover ab, cd and ef, and the dashes between them have no attributes, which gives five
    // stretches.
    for (uint64_t at : {0, 3, 6})
        s->setAttributesRange(link, makeRange(at, 2));
    std::vector<std::string> seen;
    // The range is fixed at length 8 when the call is made, while the text grows to 14. After ab
    // becomes LINK the dash has moved from 2 to 4, and the block must be given the moved range.
    // The new text inherits the link, so a walk that looked at it again would report it as another
    // stretch.
    s->enumerateAttributeInRangeOptionsUsingBlock(
        "link", makeRange(0, s->length()), 0, [&](Object* value, Range r, bool*) {
            seen.push_back(s->string().mid(qsizetype(r.location), qsizetype(r.length)).toStdString());
            if (value)
                s->replaceCharactersInRangeWithString(r, "LINK");
        });
    EXPECT_EQ(seen, (std::vector<std::string>{"ab", "-", "cd", "-", "ef"}));
    EXPECT_EQ(s->string(), "LINK-LINK-LINK");

    // Backwards, deleting every plain stretch.
    seen.clear();
    // Going backwards, deleting {9, 1} leaves all earlier positions valid, but the LINK at {5, 4}
    // now touches the one after it and forms one run with it. The block must still get just those
    // four characters, not the eight of the merged run.
    s->enumerateAttributesInRangeOptionsUsingBlock(
        makeRange(0, s->length()), AttributedString::Reverse, [&](Dictionary* d, Range r, bool*) {
            seen.push_back(s->string().mid(qsizetype(r.location), qsizetype(r.length)).toStdString());
            if (d->count() == 0)
                s->deleteCharactersInRange(r);
        });
    EXPECT_EQ(seen, (std::vector<std::string>{"LINK", "-", "LINK", "-", "LINK"}));
    EXPECT_EQ(s->string(), "LINKLINKLINK");
    // The layout looks only at style, which these characters lack, hence the dashes. What counts
    // is that there is no edge among the twelve.
    EXPECT_EQ(layout(s.get()), "------------");   // the links now touch: one run
}
