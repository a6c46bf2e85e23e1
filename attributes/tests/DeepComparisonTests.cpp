// Deep comparison of texts and values: runs compare by content, not by how
// they are cut; inline objects by content; tracked changes as records;
// sections and pages only when asked; style identifiers ignored on request.

#include "attributes/tests/StyleTestSupport.h"

#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/values/VXDeepEquality.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Array.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"

namespace {

// A value that compares by content, as notes and other inline objects do.
class ContentValue : public pf::Object, public VXDeepEquality {
public:
    explicit ContentValue(QString content) : content_(std::move(content)) {}
    // A null or an object of another class makes the cast give null, so the answer is false rather
    // than a crash. The flag for style identifiers has no name here because the content holds no
    // styles.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override
    {
        auto* value = dynamic_cast<const ContentValue*>(other);
        return value && value->content_ == content_;
    }

private:
    QString content_;
};

using Pieces = std::initializer_list<std::pair<QString, pf::Ref<pf::Dictionary>>>;

// Appends the pieces in order, each with its own dictionary, so a test decides where the
// attributes change. A null dictionary stands for a piece without attributes.
pf::Ref<pf::AttributedString> text(Pieces pieces)
{
    auto s = pf::MutableAttributedString::create();
    for (const auto& [characters, attributes] : pieces)
        s->appendAttributedString(pf::AttributedString::create(characters, attributes).get());
    return s;
}

pf::Ref<pf::Dictionary> attrs(std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> entries)
{
    return pf::Dictionary::withStringKeys(entries);
}

// With the defaults, sections and pages are left out and style identifiers count. Both switches
// are plain bools given by position, so a test that sets ignoreStyleIDs must also spell out
// pagesAndSections.
bool deeplyEqual(const pf::AttributedString* a, const pf::AttributedString* b, bool pagesAndSections = false,
                 bool ignoreStyleIDs = false)
{
    return VXAttributedStringDeepComparator::deeplyCompareAttributedStringWithAttributedStringDoPagesAndSectionsIgnoreStylrIDs(
        a, b, pagesAndSections, ignoreStyleIDs);
}

// Closes every text in these tests, either joined to the last piece or as a piece of its own.
const QString kEnd = QStringLiteral("\x03");

class DeepComparison : public StyleTest {};

TEST_F(DeepComparison, RunsCompareByContentNotByTheirCuts)
{
    auto color = attrs({{kCharacterColorKey, pf::num(2)}});
    // One run of five characters here, against runs of two, two and one in the split text. The
    // comparison has to walk both by character position, since run number two exists in only one
    // of them.
    auto whole = text({{"abcd" + kEnd, color}});
    // The same attributes in two dictionaries of equal content, and a run
    // split where another attribute (not compared) changes.
    auto split = text({{"ab", color}, {"cd", attrs({{kCharacterColorKey, pf::num(2)}, {"unrelated", pf::num(1)}})},
                       {kEnd, color}});
    EXPECT_TRUE(deeplyEqual(whole.get(), split.get()));
    // The temporary texts live until the end of the full expression, so the raw pointers from
    // get() stay valid for the whole call.
    EXPECT_FALSE(deeplyEqual(whole.get(), text({{"abce" + kEnd, color}}).get()));
    // The characters match, but from "cd" on the colour is missing on one side. A compared
    // attribute that is present on one side only is a difference.
    EXPECT_FALSE(deeplyEqual(whole.get(), text({{"ab", color}, {"cd" + kEnd, nullptr}}).get()));

    // A variation with value 0 counts the same as no variation at all, so presence alone does not
    // decide for this key.
    auto baseVariation = attrs({{kCharacterStyleVariationKey,
                                 pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0))}});
    EXPECT_TRUE(deeplyEqual(text({{"x" + kEnd, baseVariation}}).get(), text({{"x" + kEnd, nullptr}}).get()));
}

TEST_F(DeepComparison, InlineObjectsByContentTrackedChangesAsRecords)
{
    // Each call makes a new ContentValue, so two notes with the same words are different objects
    // and can match only through isDeeplyEqualIgnoreStyleIDs.
    auto note = [](const char* content) { return attrs({{kInlineNoteKey, pf::make<ContentValue>(content)}}); };
    const QString placeholder(QChar(0xF600));
    EXPECT_TRUE(deeplyEqual(text({{"a", nullptr}, {placeholder, note("text")}, {kEnd, nullptr}}).get(),
                            text({{"a", nullptr}, {placeholder, note("text")}, {kEnd, nullptr}}).get()));
    EXPECT_FALSE(deeplyEqual(text({{"a", nullptr}, {placeholder, note("text")}, {kEnd, nullptr}}).get(),
                             text({{"a", nullptr}, {placeholder, note("other")}, {kEnd, nullptr}}).get()));
    // Both texts hold the same three characters. Only the attribute on the placeholder differs, so
    // comparing the strings alone would wrongly find them equal.
    EXPECT_FALSE(deeplyEqual(text({{"a", nullptr}, {placeholder, note("text")}, {kEnd, nullptr}}).get(),
                             text({{"a" + placeholder + kEnd, nullptr}}).get()));

    // The record sits inside an array, and each call builds a new array and a new value. The
    // deletion records further down are stored without an array, which is why they get a different
    // answer.
    auto change = [](const char* author) {
        return attrs({{kCharacterInsertionKey, pf::Array::withObjects({pf::make<ContentValue>(author)})}});
    };
    // Equal in content but not equal as records: a difference.
    EXPECT_FALSE(deeplyEqual(text({{"a" + kEnd, change("x")}}).get(), text({{"a" + kEnd, change("x")}}).get()));
    // Both texts use this one dictionary, hence the same array and the same record, and that is
    // enough for equality.
    auto shared = change("x");
    EXPECT_TRUE(deeplyEqual(text({{"a" + kEnd, shared}}).get(), text({{"a" + kEnd, shared}}).get()));
    // A record that knows its own deep equality (authors by value) is
    // compared by it: two archives read give equal records, not the same.
    auto record = [](const char* author) { return attrs({{kCharacterDeletionKey, pf::make<ContentValue>(author)}}); };
    EXPECT_TRUE(deeplyEqual(text({{"a" + kEnd, record("x")}}).get(), text({{"a" + kEnd, record("x")}}).get()));
    EXPECT_FALSE(deeplyEqual(text({{"a" + kEnd, record("x")}}).get(), text({{"a" + kEnd, record("y")}}).get()));
    // A record on one side and none on the other is a difference, whichever way records are
    // compared.
    EXPECT_FALSE(deeplyEqual(text({{"a" + kEnd, record("x")}}).get(), text({{"a" + kEnd, nullptr}}).get()));
}

TEST_F(DeepComparison, SectionsAndPagesOnlyWhenAsked)
{
    // Separates the two sections. The first has the style "one" in both texts, and only the second
    // differs, "two" against "three", so a check that stopped after the first section would miss
    // it.
    const QString sectionBreak(QChar(0xF502));
    auto first = text({{"a" + sectionBreak, attrs({{kSectionStyleKey, pf::str("one")}})},
                       {"b" + kEnd, attrs({{kSectionStyleKey, pf::str("two")}})}});
    auto second = text({{"a" + sectionBreak, attrs({{kSectionStyleKey, pf::str("one")}})},
                        {"b" + kEnd, attrs({{kSectionStyleKey, pf::str("three")}})}});
    EXPECT_TRUE(deeplyEqual(first.get(), second.get(), false));
    EXPECT_FALSE(deeplyEqual(first.get(), second.get(), true));   // found at the second section's start
    // The copy guards the other direction: with sections and pages switched on, equal texts must
    // still come out equal.
    EXPECT_TRUE(deeplyEqual(first.get(), first->mutableCopy().get(), true));
}

TEST_F(DeepComparison, ListAttributesAtTheFirstParagraphOfAList)
{
    auto level = pf::Ref<pf::Object>(pf::num(1));
    // Only the start number varies between calls; list style and level stay equal, so any
    // difference found below comes from "ListStartAt_1".
    auto inList = [&](int start) {
        return attrs({{kListStyleKey, pf::str("list")}, {kListLevel, level}, {"ListStartAt_1", pf::num(start)}});
    };
    auto a = text({{"one\r", inList(1)}, {"two\r", inList(1)}, {kEnd, nullptr}});
    auto b = text({{"one\r", inList(2)}, {"two\r", inList(2)}, {kEnd, nullptr}});
    // The lists start at 1 and 2, which already differs at their first paragraph, "one".
    EXPECT_FALSE(deeplyEqual(a.get(), b.get()));
    // Later paragraphs of the same list are not compared again.
    auto c = text({{"one\r", inList(1)}, {"two\r", inList(5)}, {kEnd, nullptr}});
    // Here the first paragraphs agree on 1 and only the second differs, 1 against 5, so the texts
    // count as equal.
    EXPECT_TRUE(deeplyEqual(a.get(), c.get()));
}

TEST_F(DeepComparison, StyleIdentifiersAreIgnoredOnRequest)
{
    auto style = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Emphasis"));
    // The twin is a separate style object. The two checks below differ only in the last flag, so
    // what keeps the style and its twin apart is something that ignoreStyleIDs switches off.
    auto twin = pf::dynamicCast<VXCharacterStyle>(style->copyStyle(true));
    auto a = text({{"x" + kEnd, attrs({{kCharacterStyleKey, style}})}});
    auto b = text({{"x" + kEnd, attrs({{kCharacterStyleKey, twin}})}});
    EXPECT_FALSE(deeplyEqual(a.get(), b.get(), false, false));
    EXPECT_TRUE(deeplyEqual(a.get(), b.get(), false, true));
    // The general entry point, given two texts, reaches the same result and passes the flag on.
    EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(a.get(), b.get(), true));
}

TEST_F(DeepComparison, ValuesWithoutDeepEqualityAreComparedPlainlyAndLogged)
{
    auto oneKey = pf::Dictionary::withStringKeys({{"a", pf::num(1)}});
    auto otherKey = pf::Dictionary::withStringKeys({{"b", pf::num(1)}});
    // Same size and same value, but under another key: dictionaries must agree on their keys as
    // well.
    EXPECT_FALSE(VXObjectsOrNilsDeeplyEqual(oneKey.get(), otherKey.get(), false));
    EXPECT_TRUE(VXObjectsOrNilsDeeplyEqual(pf::str("s").get(), pf::str("s").get(), false));

    // Created after the checks above, so the single message expected below can come only from
    // comparing the two plain objects.
    LogCapture log;
    auto plain = pf::make<pf::Object>();
    EXPECT_FALSE(VXObjectsOrNilsDeeplyEqual(plain.get(), pf::make<pf::Object>().get(), false));
    // An assertion that stops the test, because first() must not be called on an empty list.
    ASSERT_EQ(log.messages().size(), 1);
    // Only the start of the message is fixed; the class name that follows is left open.
    EXPECT_TRUE(log.messages().first().startsWith(
        "E: -[NSObject(VXDeepEquality) isDeeplyEqual:ignoreStyleIDs:] not implemented by class: "));
}

} // namespace
