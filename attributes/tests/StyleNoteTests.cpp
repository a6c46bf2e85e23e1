// Note styles and note symbols: defaults, the forms older readers need,
// symbol texts, symbol attributes and overrides.

#include "attributes/tests/StyleTestSupport.h"

#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/String.h"

namespace {

// Checks note styles and the symbol attributes they hold: building them, archiving them,
// overriding values and reading values by key. Tests get a style from newStyle() and change it
// freely, because each call builds another one. read() covers the opposite direction: it turns
// hand-written XML into a style, which is how elements lacking newer children are tried.
// Enumerated values are mostly compared as plain integers, so renumbering one breaks these tests
// as well as the archive mapping they describe.
class StyleNoteTest : public StyleTest {
protected:
    pf::Ref<VXNoteStyle> newStyle()
    {
        return VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
            QStringLiteral("Footnotes"), VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle());
    }
    // Places pooledBody inside a pooled element that already has its name and unique ID, and lets
    // the root entry "v" point to it through ns-0. The body must therefore be a run of well-formed
    // child elements, or empty. When no root can be unarchived the result is null, so callers
    // assert on it first.
    pf::Ref<VXNoteStyle> read(const QString& pooledBody)
    {
        const QString xml = archiveWithRoot(QStringLiteral("<v>ns-0</v>"),
                                            QStringLiteral("<note-style ref='ns-0'><name>N</name><unique-id>n</unique-id>%1</note-style>")
                                                .arg(pooledBody));
        auto root = styleUnarchivedXML(xml, {{"v", VXNoteStyle::xmlBuilder()}});
        return pf::Ref<VXNoteStyle>(pf::as<VXNoteStyle>(root ? root->objectForKey("v") : nullptr));
    }
};

TEST_F(StyleNoteTest, NewStyleDefaults)
{
    auto style = newStyle();
    EXPECT_EQ(style->referenceSymbolAttributes()->characterAttributes()->objectForKey(kCharacterSupersubKey),
              VXSupersubType::superscript());
    EXPECT_EQ(style->referenceSymbolAttributes()->symbolType()->value(), 0);
    EXPECT_EQ(style->noteSymbolSuffix()->value(), 1);
    EXPECT_EQ(style->notePosition()->value(), 0);
    EXPECT_EQ(style->indexingType(), VXNoteIndexingType::restartAtEveryPage());
    EXPECT_EQ(style->seperatorLineType()->value(), 1);
    EXPECT_EQ(style->seperatorCoverage()->number(), 30.0);
    EXPECT_EQ(style->spaceAboveSeperator()->number(), 14.0);
    EXPECT_EQ(style->spaceBelowSeperator()->number(), 10.0);
    EXPECT_EQ(style->seperatorPlacment(), VXNoteSeperatorPlacement::left());
    // The count covers the values not checked one by one above: a new style holds a complete set,
    // not just those that differ from a default.
    EXPECT_EQ(style->attributes()->count(), 15u);
}

TEST_F(StyleNoteTest, OlderReadersGetATabFlagAndALimitedPosition)
{
    auto style = newStyle();
    style->setNoteSymbolSuffix(VXNoteSymbolSuffix::noteSymbolSuffixWithValue(2));
    // Position 3 has no exact counterpart in the older element. It is written exactly as
    // end-of-section in note-position-type and approximately as end-of-document in note-position.
    // Reading must prefer the newer element, or the round trip below would not give 3 again.
    style->setNotePosition(VXNotePosition::notePositionWithValue(3));
    const QString xml = styleArchiveXML(pf::Dictionary::withStringKeys({{"v", style}}).get());
    EXPECT_NE(xml.indexOf(QLatin1String("<note-symbol-suffix value='space'/>")), -1);
    EXPECT_NE(xml.indexOf(QLatin1String("<note-symbol-tab value='yes'/>")), -1);
    EXPECT_NE(xml.indexOf(QLatin1String("<note-position-type value='end-of-section'/>")), -1);
    EXPECT_NE(xml.indexOf(QLatin1String("<note-position value='end-of-document'/>")), -1);
    auto back = pf::dynamicCast<VXNoteStyle>(styleRoundTrip(style, VXNoteStyle::xmlBuilder()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->notePosition()->value(), 3);
    EXPECT_TRUE(back->isDeeplyEqualIgnoreStyleIDs(style.get(), false)) << "the styles it names are new objects of equal value";

    // With no note-symbol-suffix element the tab flag alone decides. A missing flag gives 0, not
    // the 1 that a newly made style starts with, so old files keep their look.
    const struct {
        const char* body;
        int suffix;
    } suffixes[] = {
        {"<note-symbol-tab value='yes'/>", 1},
        {"<note-symbol-tab value='no'/>", 0},
        {"", 0},
    };
    for (const auto& c : suffixes) {
        auto old = read(QString::fromLatin1(c.body));
        ASSERT_TRUE(old);
        EXPECT_EQ(old->noteSymbolSuffix()->value(), c.suffix) << c.body;
        EXPECT_EQ(old->noteSplittingPermission()->value(), 2) << "a missing permission reads as anywhere";
        EXPECT_EQ(old->attributes()->count(), 15u) << "every value is there for the note streams";
    }
}

TEST_F(StyleNoteTest, SymbolTextsByTypeAndFormat)
{
    // The returned range covers the bare symbol and leaves out what the format adds. For n = 3,
    // type 3 with format 1 gives "(III)", where the numeral starts at 1 and has length 3. Without
    // the format the text is "III" and the range starts at 0. Type 1 repeats its sign, so n = 2
    // gives "**" and a length of 2, with the dash outside.
    const struct {
        int type;
        int format;
        uint64_t n;
        bool applyFormat;
        const char16_t* text;
        uint64_t location, length;
    } cases[] = {
        {3, 1, 3, true, u"(III)", 1, 3},
        {3, 1, 3, false, u"III", 0, 3},
        {0, 3, 12, true, u"12.", 0, 2},
        {0, 2, 7, true, u"[7]", 1, 1},
        {1, 4, 2, true, u"**-", 0, 2},
    };
    for (const auto& c : cases) {
        auto symbol = VXNoteSymbolAttributes::initWithCharacterAttributesSymbolTypeSymbolFormat(
            nullptr, VXNoteSymbolType::noteSymbolTypeWithValue(c.type), VXNoteSymbolFormat::noteSymbolFormatWithValue(c.format));
        pf::Range range;
        auto text = symbol->generateNoteSymbolStringWithIndexBaseAttributesFormatSymbolRange(c.n, nullptr, c.applyFormat, &range);
        EXPECT_EQ(text->string(), QString::fromUtf16(c.text));
        EXPECT_EQ(range.location, c.location);
        EXPECT_EQ(range.length, c.length);
    }
}

TEST_F(StyleNoteTest, SymbolKeepsTheSurroundingChangeMarksButNoParagraphAttributes)
{
    auto mark = pf::str(QStringLiteral("deleted"));
    // The three entries stand for the three outcomes: a paragraph attribute is dropped, the
    // deletion mark is carried over, and a character attribute the symbol does not set itself
    // shows through.
    auto surrounding = pf::Dictionary::withStringKeys(
        {{xml_paragraph_style, pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle())},
         {kCharacterDeletionKey, mark},
         {kCharacterTrackingKey, pf::num(4)}});
    auto symbol = VXNoteSymbolAttributes::initWithCharacterAttributesSymbolTypeSymbolFormat(
        pf::Dictionary::withStringKeys({{kCharacterSupersubKey, pf::Ref<pf::Object>(VXSupersubType::superscript())}}).get(),
        VXNoteSymbolType::noteSymbolTypeWithValue(0), VXNoteSymbolFormat::none());
    auto attributes = symbol->noteSymbolAttributesWithSurroundingAttributes(surrounding.get());
    EXPECT_EQ(attributes->objectForKey(kCharacterSupersubKey), VXSupersubType::superscript());
    // Compared by pointer: the mark must come through as the same object, not as an equal copy.
    EXPECT_EQ(attributes->objectForKey(kCharacterDeletionKey), mark.get());
    EXPECT_EQ(pf::integerValue(attributes->objectForKey(kCharacterTrackingKey)), 4);
    EXPECT_EQ(attributes->objectForKey(xml_paragraph_style), nullptr);
}

TEST_F(StyleNoteTest, OverridesChangeOnlyTheirValues)
{
    auto style = newStyle();
    style->startModification();
    // The dictionary may hold keys that are no note overrides. They are passed over without an
    // error and without leaving a trace in the style.
    style->applyOverridesFromDictionary(
        pf::Dictionary::withStringKeys({{kSeperatorCoverageOverride, VXFloat::floatWithNumber(50)},
                                        {QStringLiteral("unrelated"), pf::num(1)}})
            .get());
    EXPECT_TRUE(style->endModification());
    EXPECT_EQ(style->seperatorCoverage()->number(), 50.0);
    auto expected = newStyle();
    expected->setSeperatorCoverage(VXFloat::floatWithNumber(50).get());
    // Comparing with a new style that had just its coverage set shows that the other 14 of the 15
    // values stayed as they were.
    EXPECT_TRUE(style->isEqualToStyleIgnoreNameIgnoreID(expected.get(), true, true));
}

// A note stream reads one value of its style at a time: each is the one the
// whole set holds under that key, whatever the key's storage, and a value
// the style lacks or a key of no override reads as nothing.
TEST_F(StyleNoteTest, OneValueReadsAsTheWholeSetHoldsIt)
{
    VXNoteStyle::Values values =
        VXNoteStyle::defaultValues(VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle());
    // This second set mixes a value unlike the default with two absent ones, so the loop meets
    // set, default and missing values.
    values.spaceAboveSeperator = VXFloat::floatWithNumber(7);
    values.seperatorColor = nullptr;
    values.maySeparate = nullptr;
    for (const pf::Ref<VXNoteStyle>& style :
         {newStyle(), VXNoteStyle::initWithNameStyleIDValues(QStringLiteral("N"), QStringLiteral("n"), values)}) {
        const pf::Ref<pf::Dictionary> all = style->attributes();
        for (const QString& key : allNoteOverrideKeys()) {
            // Building a QString from a pointer and a size copies the characters into a new
            // buffer. A lookup that compared just the addresses of the key constants would fail
            // for this copy.
            const QString copy(key.constData(), key.size());   // other storage, same characters
            EXPECT_EQ(style->attributeForKey(key), all->objectForKey(key)) << key.toStdString();
            EXPECT_EQ(style->attributeForKey(copy), all->objectForKey(key)) << key.toStdString();
        }
        EXPECT_EQ(style->attributeForKey(QStringLiteral("unrelated")), nullptr);
        EXPECT_EQ(style->attributeForKey(kCharacterTrackingKey), nullptr);
    }
    auto style = VXNoteStyle::initWithNameStyleIDValues(QStringLiteral("N"), QStringLiteral("n"), values);
    // The loop compares two views of the same style and would also pass if both were wrong in the
    // same way. These lines tie the results to the values put in.
    EXPECT_EQ(pf::as<VXFloat>(style->attributeForKey(kSpaceAboveSeperatorOverride))->number(), 7.0);
    EXPECT_EQ(style->attributeForKey(kSeperatorColorOverride), nullptr);
    EXPECT_EQ(style->attributeForKey(kMaySeparateOverride), nullptr);
}

} // namespace
