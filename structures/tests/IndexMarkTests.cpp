// Index marks (their normalised fields, equality, model text and XML) and
// the page locators layout makes from them.

#include "structures/testing/StructuresTestSupport.h"

#include "attributes/styles/index/VXIndexFormats.h"
#include "structures/indexes/VXIndexLocator.h"
#include "structures/indexes/VXIndexMark.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/String.h"

namespace {

// Builds marks that differ only in the arguments given, with the record, type and default
// identification fixed, so a failed equality check points at one field. The tests put these marks
// through normalising, comparison, model text and an XML round trip. Locators and format elements
// are then checked in the same style: a changed object is derived and compared with the one it
// came from, and text forms are matched against exact strings.
pf::Ref<VXIndexMark> indexMarkWith(int32_t scope, uint64_t scopeSize, const QString& prefix = QString(),
                                   const QString& suffix = QString(), const QString& uniqueID = QStringLiteral("u-1"))
{
    return VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
        QStringLiteral("rec-1"), uniqueID, VXIndexMarkType::indexMarkTypeWithValue(3),
        VXIndexMarkScope::indexMarkScopeWithValue(scope), scopeSize, prefix, suffix);
}

} // namespace

using namespace structurestest;

TEST(IndexMark, FieldsAreNormalisedAndCompared)
{
    // The scope decides what becomes of the size. Scope 1 covers at least one, so 0 is raised to 1
    // and 3 is kept; scope 0 has no size, so 5 is dropped to 0.
    EXPECT_EQ(indexMarkWith(1, 0)->scopeSize(), 1u);
    EXPECT_EQ(indexMarkWith(1, 3)->scopeSize(), 3u);
    EXPECT_EQ(indexMarkWith(0, 5)->scopeSize(), 0u);
    // Qt tells a null string from an empty one, and isNull is the stricter test: the mark must
    // hold the null form, not just something without characters.
    EXPECT_TRUE(indexMarkWith(0, 0, QStringLiteral(""))->prefix().isNull());
    EXPECT_TRUE(indexMarkWith(0, 0)->isEqual(indexMarkWith(0, 0, QString(), QStringLiteral("")).get()));
    EXPECT_FALSE(indexMarkWith(0, 0)->isEqual(indexMarkWith(0, 0, QStringLiteral("see ")).get()));
    EXPECT_FALSE(indexMarkWith(0, 0)->isEqual(indexMarkWith(2, 0).get()));

    auto mark = indexMarkWith(1, 2, QStringLiteral("p"), QStringLiteral("s"));
    auto unique = mark->indexMarkByMakingUnique();
    // Identification is part of equality, so the new mark differs from its source. Rebuilding the
    // source with the new identification gives an equal mark, which shows that nothing else
    // compared by isEqual was changed.
    EXPECT_NE(unique->uniqueIdentification(), mark->uniqueIdentification());
    EXPECT_EQ(unique->uniqueIdentification().size(), 36);
    EXPECT_FALSE(unique->isEqual(mark.get()));
    EXPECT_TRUE(indexMarkWith(1, 2, QStringLiteral("p"), QStringLiteral("s"), unique->uniqueIdentification())->isEqual(unique.get()));
    // Null type, scope and identification are all accepted here, and a missing identification is
    // replaced by a generated one of the same length as above.
    EXPECT_EQ(VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
                  QStringLiteral("r"), QString(), nullptr, nullptr, 0, QString(), QString())
                  ->uniqueIdentification()
                  .size(),
              36);
}

TEST(IndexMark, ModelStringCarriesOnlyTheMark)
{
    // A plain string can stand for the bookmark because only the presence of its key matters.
    pf::Ref<pf::Object> other = pf::str(QStringLiteral("a bookmark"));
    auto attributes = pf::Dictionary::withStringKeys(
        {{kInlineBookmarkKey, other}, {kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle())}});
    auto mark = indexMarkWith(0, 0);
    auto text = mark->modelString(attributes.get());
    // The text is exactly one placeholder character. The assertion stops the test here on failure,
    // since the lookups below need an index 0.
    ASSERT_EQ(text->string(), QString(QChar(VXIndexMarkCharacter)));
    // Pointers are compared: the text carries this very mark, not an equal copy. The character
    // style passes through while the other inline object is left out, so the one placeholder
    // stands for one thing.
    EXPECT_EQ(text->attributeAtIndex(kInlineIndexMarkKey, 0, nullptr), mark.get());
    EXPECT_EQ(text->attributeAtIndex(kInlineBookmarkKey, 0, nullptr), nullptr);
    EXPECT_NE(text->attributeAtIndex(kCharacterStyleKey, 0, nullptr), nullptr);
}

TEST(IndexMark, XMLWritesOnlyWhatIsSetAndPastedMarksBecomeNew)
{
    // The size 5 is already normalised to 0 for this scope, which is why no scope-size may appear
    // in the XML below.
    auto wordMark = indexMarkWith(0, 5);
    const QString wordXML = archivedXML(wordMark);
    // Either kind of quotation mark is valid XML, so the test does not depend on the writer's
    // choice.
    EXPECT_TRUE(wordXML.contains(QStringLiteral("record-id=\"rec-1\"")) || wordXML.contains(QStringLiteral("record-id='rec-1'")))
        << wordXML.toStdString();
    EXPECT_TRUE(wordXML.contains(QStringLiteral("figure")));
    EXPECT_FALSE(wordXML.contains(QStringLiteral("scope-size")));
    EXPECT_FALSE(wordXML.contains(QStringLiteral("prefix")));

    auto paragraphMark = indexMarkWith(1, 3, QStringLiteral("see "), QStringLiteral("n."));
    const QString xml = archivedXML(paragraphMark);
    EXPECT_TRUE(xml.contains(QStringLiteral("scope-size")));
    auto kept = pf::dynamicCast<VXIndexMark>(unarchivedValue(xml, VXIndexMark::xmlBuilder()));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isEqual(paragraphMark.get()));

    // The extra argument reads the same XML as a paste: the identification is replaced so that two
    // marks never share one, while record, size and suffix come through. Without it, as above, the
    // identification is kept.
    auto pasted = pf::dynamicCast<VXIndexMark>(unarchivedValue(xml, VXIndexMark::xmlBuilder(), true));
    ASSERT_TRUE(pasted);
    EXPECT_NE(pasted->uniqueIdentification(), paragraphMark->uniqueIdentification());
    EXPECT_EQ(pasted->recordID(), paragraphMark->recordID());
    EXPECT_EQ(pasted->scopeSize(), 3u);
    EXPECT_EQ(pasted->suffix(), QStringLiteral("n."));

    // A paragraph mark written without its size reads as one paragraph.
    auto bare = pf::dynamicCast<VXIndexMark>(unarchivedValue(
        archiveWithRoot(QStringLiteral("<dictionary><v record-id='r' unique-id='u' type='main' scope='paragraph'/></dictionary>")),
        VXIndexMark::xmlBuilder()));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->scopeSize(), 1u);
    // Types are stored by name, and "main" is value 1.
    EXPECT_EQ(bare->type()->value(), 1);
}

TEST(IndexLocator, SettingThePageCountKeepsTheRest)
{
    // The numbers are range start 120, page number 7, page count 0, page number type 1 and mark
    // type 3; the description below shows the first three as "PRS: 120, Range:(7, 0)".
    auto locator = VXIndexLocator::indexLocatorWithPageRangeStartPageNumberPageCountPageNumberTypeMarkTypePrefixSuffixMarkIdentifier(
        120, 7, 0, 1, 3, QStringLiteral("p"), QString(), QStringLiteral("m-1"));
    auto longer = locator->indexLocatorBySettingPageCount(2);
    EXPECT_EQ(longer->pageCount(), 2u);
    EXPECT_EQ(longer->markIdentifier(), "m-1");
    EXPECT_EQ(longer->prefix(), "p");
    EXPECT_TRUE(longer->suffix().isNull());
    EXPECT_FALSE(longer->isEqual(locator.get()));
    // Setting the count back to 0 gives a locator equal to the first, so the setter returned a new
    // object and carried the other compared fields over.
    EXPECT_TRUE(longer->indexLocatorBySettingPageCount(0)->isEqual(locator.get()));
    EXPECT_EQ(locator->description(), "effective index mark: Type: " + VXIndexMarkType::indexMarkTypeWithValue(3)->description()
                                          + ". PRS: 120, Range:(7, 0), PNT: "
                                          + VXPageNumberType::pageNumberTypeWithValue(1)->description());
}

TEST(IndexFormatElement, TypesReadByNameAndEmptyPartsAreNotWritten)
{
    // The capture must exist before the lookups. Only the two failing ones, "letter" and 7, may
    // log, hence exactly two lines; they answer 0 and an empty string instead of throwing.
    LogCapture log;
    EXPECT_EQ(VXIndexGroupFormatElement::stringToIndexGroupFormatElementType("group-letter"), 1);
    EXPECT_EQ(VXIndexGroupFormatElement::stringToIndexGroupFormatElementType("letter"), 0);
    EXPECT_EQ(VXIndexRecordReferenceFormatElement::stringToIndexGroupFormatElementType("super-name"), 3);
    EXPECT_EQ(VXIndexGroupFormatElement::indexGroupFormatElementTypeToString(7), "");
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "(E) +[VXIndexGroupFormatElement stringToIndexGroupFormatElementType:]: unknown string: letter");
    EXPECT_EQ(lines[1], "(E) +[VXIndexGroupFormatElement indexGroupFormatElementTypeToString:]: unknown type: 7");

    auto bare = pf::make<VXIndexGroupFormatElement>(VXIndexGroupFormatElement::EndOfText, nullptr, QString());
    // The absence checks look at the element itself and not at the whole archive, whose other
    // parts are not under test.
    const QString xml = elementNamed(archivedXML(bare), QStringLiteral("v"));
    EXPECT_TRUE(xml.contains(QStringLiteral("eot"))) << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("<text"))) << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("character-attributes"))) << xml.toStdString();
    auto read = pf::dynamicCast<VXIndexGroupFormatElement>(
        unarchivedValue(archivedXML(bare), VXIndexGroupFormatElement::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(bare.get(), false));

    // The setter leaves the bare element as it was and returns another with the same type, so the
    // two must now differ.
    auto styled = bare->indexGroupFormatElementBySettingCharacterAttributes(plainCharacters().get());
    EXPECT_EQ(styled->type(), VXIndexGroupFormatElement::EndOfText);
    EXPECT_FALSE(styled->isDeeplyEqualIgnoreStyleIDs(bare.get(), false));
    EXPECT_TRUE(pf::as<VXIndexGroupFormatElement>(styled->copy())->isDeeplyEqualIgnoreStyleIDs(styled.get(), false));
    EXPECT_NE(styled->copy().get(), styled.get());
}
