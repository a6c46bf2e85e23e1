// Which styles and values a range uses: the runs of the range, then the
// texts its inline objects show and, when asked, its table cells.

#include "structures/testing/ChangesTestSupport.h"

#include "text/testing/TextTestSupport.h"
#include "foundation/testing/LogCapture.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "structures/autotitles/VXAutotitle.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structure-operations/deepattributes/VXDeepAttributeCollection.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXHyperlink.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"

#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

using changestest::attrs;
using texttest::TestRowGroup;
using texttest::u;

namespace {

// Flattens an array to strings so that one EXPECT_EQ checks values, order and count together. A
// null array gives an empty list just as an empty array does, and a null object shows as "<null>",
// which keeps it apart from a missing entry.
QStringList collectedNames(const pf::Array* values)
{
    QStringList names;
    for (size_t i = 0; values && i < values->count(); ++i)
        names << (pf::isNull(values->objectAtIndex(i)) ? QStringLiteral("<null>") : pf::stringValue(values->objectAtIndex(i)));
    return names;
}

} // namespace

TEST(AttributeCollection, CharacterStylesOverridesAndVariations)
{
    auto bold = VXCharacterStyleVariation::characterStyleVariationWithValue(1);
    // Variations are compared by pointer further down, so the test relies on the same value giving
    // the same shared object each time.
    auto* base = VXCharacterStyleVariation::characterStyleVariationWithValue(0);
    // Run "b" has the style of run "a" plus a size of its own. The assertion makes sure that this
    // counts as an override before the collected list is judged by it.
    auto overridden = attrs({{kCharacterStyleKey, pf::str("A")}, {kCharacterMainSizeKey, pf::num(14)}});
    ASSERT_TRUE(hasCharacterStyleOverrides(overridden.get()));
    // Four runs of one character each, so a run's index is also its location: "d" is the {3, 1} of
    // the log line. Style A stands on two neighbouring runs and must still be collected once.
    auto text = changestest::text({{"a", attrs({{kCharacterStyleKey, pf::str("A")}})},
                                   {"b", overridden},
                                   {"c", attrs({{kCharacterStyleKey, pf::str("B")}, {kCharacterStyleVariationKey, pf::Ref<pf::Object>(bold)}})},
                                   {"d", attrs({{kCharacterMainSizeKey, pf::num(9)}})}});

    // Without partial attributes the run without a style is logged and adds
    // nothing; a missing variation is the base one.
    LogCapture log;
    // Both start as null references and are passed by address, so the call supplies the arrays.
    // The second call gets the same two references.
    pf::Ref<pf::MutableArray> overrides, variations;
    auto styles = deepCollectCharacterStylesInRangeOverridenStylesVariationsDigInTablesPartialAttributes(
        text.get(), pf::makeRange(0, 4), &overrides, &variations, false, false);
    EXPECT_EQ(collectedNames(styles.get()), QStringList({"A", "B"}));
    EXPECT_EQ(collectedNames(overrides.get()), QStringList({"A"}));
    // Runs "a" and "b" name no variation and together give one base entry, and "c" gives bold.
    // Counting with ASSERT first keeps the index reads below within the array.
    ASSERT_EQ(variations->count(), 2u);
    EXPECT_EQ(variations->objectAtIndex(0), base);
    EXPECT_EQ(variations->objectAtIndex(1), bold);
    // last() needs a non-empty list, hence the ASSERT before it.
    ASSERT_FALSE(log.lines().isEmpty());
    EXPECT_TRUE(log.lines().last().contains("no character style in attributes range: {3, 1}")) << log.lines().last().toStdString();

    // With them, "no style" and "no variation" are collected as the null object.
    styles = deepCollectCharacterStylesInRangeOverridenStylesVariationsDigInTablesPartialAttributes(
        text.get(), pf::makeRange(0, 4), &overrides, &variations, false, true);
    // The null object comes last because values stand in order of first appearance and "d", the
    // run without a style, ends the text.
    EXPECT_EQ(collectedNames(styles.get()), QStringList({"A", "B", "<null>"}));
    // Still two, although the references came in holding base and bold: the second call's result
    // takes the place of the first one's and is not added to it. Null now stands where base was,
    // and bold follows.
    ASSERT_EQ(variations->count(), 2u);
    EXPECT_TRUE(pf::isNull(variations->objectAtIndex(0)));
}

TEST(AttributeCollection, RunsWithoutTheStyleKeyAddNothing)
{
    // One run carries a paragraph, a page and a section style, so each collector must pick out its
    // own key. The space above overrides the paragraph style, the column count the section style.
    auto spaced = attrs({{xml_paragraph_style, pf::str("Body")}, {xml_space_above, pf::num(6)},
                         {kPageStyleKey, pf::str("Page")}, {kSectionStyleKey, pf::str("Section")},
                         {kColumnCountOverride, pf::num(2)}});
    ASSERT_TRUE(hasParagraphStyleOverrides(spaced.get()));
    // Body again, this time without an override. It must not appear twice among the styles, and
    // the overridden list gets its Body from the first run alone.
    auto listed = attrs({{xml_paragraph_style, pf::str("Body")}, {kListStyleKey, pf::str("Bullets")},
                         {kListLevel, pf::Ref<pf::Object>(VXListLevel::lowestLevel())}});
    auto text = changestest::text({{"a\r", spaced},
                                   {"b\r", nullptr},   // a malformed run: no styles at all
                                   {"c\r", listed},
                                   {"d\r", attrs({{kListStyleKey, pf::str("Numbers")}})}});   // no level: no list
    const pf::Range all = pf::makeRange(0, text->length());
    pf::Ref<pf::MutableArray> overridden;

    auto paragraphs = deepCollectParagraphStylesInRangeOverridenStylesDigInTables(text.get(), all, &overridden, false);
    EXPECT_EQ(collectedNames(paragraphs.get()), QStringList({"Body"}));
    EXPECT_EQ(collectedNames(overridden.get()), QStringList({"Body"}));
    // The list of overridden styles is optional: null is passed here and the styles are still
    // returned.
    EXPECT_EQ(collectedNames(collectPageStylesInRangeOverridenStyles(text.get(), all, nullptr).get()), QStringList({"Page"}));
    auto sections = collectSectionStylesInRangeOverridenStyles(text.get(), all, &overridden);
    EXPECT_EQ(collectedNames(sections.get()), QStringList({"Section"}));
    // The same reference held Body after the paragraph call. Holding only Section now shows that
    // each collector starts the list afresh.
    EXPECT_EQ(collectedNames(overridden.get()), QStringList({"Section"}));
    auto lists = collectListStylesInRangeOverridenStyles(text.get(), all, &overridden);
    EXPECT_EQ(collectedNames(lists.get()), QStringList({"Bullets"}));
    // The list style has no override, so the array is emptied, but it is still there to be asked.
    EXPECT_TRUE(overridden->isEmpty());
}

TEST(AttributeCollection, DeepCollectionEntersShownTextsAndCellsButNotTextBoxes)
{
    // Gives a whole text one marker, so a collected marker tells which nested text was entered.
    auto marked = [](const QString& characters, const QString& marker) {
        return changestest::text({{characters, attrs({{kMarkerKey, pf::str(marker)}})}});
    };
    VXAutotitle::Values title;
    title.streamIdentification = "0:0";
    title.attributedTitle = marked("Title" + eotString(), "inTitle");
    // Matches the two placeholder characters that the title occupies in the main text below.
    title.modelStringLength = 2;
    auto autotitle = VXAutotitle::initWithValues(std::move(title));
    auto citation = VXExternalCitation::initWithTempCitation(marked("Ref", "inCitation").get());
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(marked("Go", "inLink").get(),
                                                                                   "https://example.org", true, 1);
    // The marker "inBox" appears in none of the expected lists, which is how the test shows that
    // the box's text is not entered.
    auto box = VXTextBox::initWithTextFrameSize(marked("Box" + eotString(), "inBox").get(), pf::Size{10, 10});
    auto rowGroup = pf::make<TestRowGroup>(pf::str("t"), std::vector<QString>{"cell"});
    auto* cell = rowGroup->cellAtIndex(0)->contents();
    // The cell's text is edited in place through the pointer. The marker covers two of its four
    // letters, which is enough for the value to be collected, while the paragraph style covers the
    // full length.
    cell->addAttributeValueRange(kMarkerKey, pf::str("inCell"), pf::makeRange(0, 2));
    cell->addAttributeValueRange(xml_paragraph_style, pf::str("CellBody"), pf::makeRange(0, cell->length()));
    // Only "ab" carries a marker of its own; the other markers can come only from inside an
    // object. Title, citation and link each span two characters, yet each text must give its
    // marker once.
    auto text = changestest::text({{"ab", attrs({{kMarkerKey, pf::str("outside")}, {xml_paragraph_style, pf::str("Body")}})},
                                   {QString(2, QChar(VXAutotitleCharacter)), attrs({{kInlineAutotitleKey, autotitle}})},
                                   {QString(2, QChar(VXCitationCharacter)), attrs({{kInlineExternalCitationKey, citation}})},
                                   {QString(2, QChar(VXHyperlinkCharacter)), attrs({{kHyperlinkKey, link}})},
                                   {u(VXInlineElementCharacter), attrs({{kInlineElementObjectKey, box}})},
                                   {u(VXTableRowGroupCharacter), attrs({{kInlineTableRowGroupKey, rowGroup}})},
                                   {eotString(), nullptr}});
    const pf::Range all = pf::makeRange(0, text->length());

    // The two calls differ only in the last flag, which admits the cells: "inCell" is the single
    // value it adds. The values follow the order of the objects in the text.
    EXPECT_EQ(collectedNames(deepCollectGenericAttributeRangeDigInTables(text.get(), kMarkerKey, all, false).get()),
              QStringList({"outside", "inTitle", "inCitation", "inLink"}));
    EXPECT_EQ(collectedNames(deepCollectGenericAttributeRangeDigInTables(text.get(), kMarkerKey, all, true).get()),
              QStringList({"outside", "inTitle", "inCitation", "inLink", "inCell"}));
    // Paragraph styles come from cells only, and a shown cell is given back.
    auto paragraphs = deepCollectParagraphStylesInRangeOverridenStylesDigInTables(text.get(), all, nullptr, true);
    EXPECT_EQ(collectedNames(paragraphs.get()), QStringList({"Body", "CellBody"}));
    EXPECT_FALSE(rowGroup->unrendered.empty());
    // Nothing is entered without digging or over an empty range.
    auto plain = pf::MutableArray::create();
    // The three flags at the end are dig, dig in tables and partial attributes. Digging is off
    // while tables are on, and "inCell" is still missing, so the first flag governs the second.
    deepCollectBottleneckWithSelectorObjectAObjectBObjectCRangeDigDigInTablesPartialAttributes(
        text.get(), VXDeepCollectGenericAttribute, pf::str(kMarkerKey).get(), plain.get(), nullptr, all, false, true, false);
    EXPECT_EQ(collectedNames(plain.get()), QStringList({"outside"}));
}
