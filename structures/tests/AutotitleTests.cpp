// Autotitles and their formats: identities, runs and their lengths, format
// validation, titles of new autotitles, and the XML forms (older children
// and what is written for older readers included).

#include "structures/testing/StructuresTestSupport.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleSetup_legacy.h"

#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/String.h"

using namespace structurestest;

namespace {

using Element = VXAutotitleFormatElement;

// Elements keep the order of the list, and an empty list is allowed: the length test uses one to
// get a format with no elements at all. The paragraph attributes stay null unless a test is about
// them.
pf::Ref<VXAutotitleFormat> formatOf(std::initializer_list<pf::Ref<pf::Object>> elements, const pf::Dictionary* paragraph = nullptr)
{
    return VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(pf::Array::withObjects(elements).get(), paragraph);
}

// The end-of-text character is added here, so callers pass the bare title: "Intro" is stored with
// six characters. The model length is independent of the title and only says how long the run in
// the text should be.
pf::Ref<VXAutotitle> autotitleIn(const QString& stream, const QString& title, uint64_t modelLength = 10)
{
    VXAutotitle::Values values;
    values.streamIdentification = stream;
    values.attributedTitle = styledText(title + eotString());
    values.modelStringLength = modelLength;
    return VXAutotitle::initWithValues(std::move(values));
}

// An archiver that writes for older readers too, as the document archiver does.
class LegacyAwareArchiver : public VXTarsinXMLArchiver {
public:
    // The result is null until a test fills the static member, and then the archiver has no
    // context for older readers. The pointer is not owned by the caller; the reference in the
    // static keeps the object alive during archiving.
    pf::Object* encoderContext() override { return support.get(); }
    // Static because the test names only the archiver's type as a template argument of archivedXML
    // and has no instance to configure. The value is therefore shared by all archivers of this
    // class and has to be cleared after use.
    static inline pf::Ref<VXAutotitleLegacySupportForConfiguration> support;
};

TEST(Autotitle, DerivedAutotitlesKeepTheirIdentity)
{
    auto first = autotitleIn(QStringLiteral("0:0"), QStringLiteral("Intro"));
    auto second = autotitleIn(QStringLiteral("0:0"), QStringLiteral("Intro"));
    // The identification counts up with each autotitle made. The two creations must stay next to
    // each other, because another autotitle made between them would turn the difference into 2.
    EXPECT_EQ(second->identification(), first->identification() + 1);
    auto targeted = first->autotitleByReplacingXRefTargetID(QStringLiteral("x1"));
    // Replacing the target gives a derived autotitle, not a new one: it takes over both the
    // running number and the unique identification of its source.
    EXPECT_EQ(targeted->identification(), first->identification());
    EXPECT_EQ(targeted->uniqueIdentification(), first->uniqueIdentification());
    EXPECT_EQ(targeted->xRefTargetID(), "x1");
    EXPECT_TRUE(first->autotitleByReplacingXRefTargetID(QString())->xRefTargetID().isNull());
    // Only the target differs between these two, so this shows that the deep comparison looks at
    // it even though it passes over the identities.
    EXPECT_FALSE(targeted->isDeeplyEqualIgnoreStyleIDs(first.get(), false));
    EXPECT_TRUE(first->isDeeplyEqualIgnoreStyleIDs(second.get(), false));   // identities play no part
}

// The run is as long as the larger of the model length and four: a model length of 3 gives four
// characters, 5 gives five. A model length of 0 therefore still leaves something in the text to
// carry the autotitle.
TEST(Autotitle, RunsAreAtLeastFourLong)
{
    const struct {
        uint64_t modelLength;
        uint64_t runLength;
    } cases[] = {{0, 4}, {3, 4}, {4, 4}, {5, 5}, {200, 200}};
    // A mix of attributes that a run may and may not inherit. The inline note has to go, since the
    // run now stands for an autotitle, while annotations and the marker belong to the place in the
    // text and stay.
    auto surrounding = pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::str("s")},
                                                       {kInlineNoteKey, pf::str("stale")},
                                                       {kAnnotationsKey, pf::str("comments")},
                                                       {kMarkerKey, pf::Ref<pf::Object>(VXMarkerType::markerTypeWithValue(2))}});
    for (const auto& c : cases) {
        auto autotitle = autotitleIn(QStringLiteral("0:0"), QStringLiteral("T"), c.modelLength);
        auto run = autotitle->modelString(surrounding.get());
        EXPECT_EQ(run->string(), QString(int(c.runLength), QChar(VXAutotitleCharacter))) << c.modelLength;
        pf::Dictionary* attributes = run->attributesAtIndex(0, nullptr);
        // A pointer comparison: the run refers to this very autotitle and not to an equal copy.
        EXPECT_EQ(attributes->objectForKey(kInlineAutotitleKey), autotitle.get());
        EXPECT_EQ(attributes->objectForKey(kInlineNoteKey), nullptr);
        EXPECT_NE(attributes->objectForKey(kAnnotationsKey), nullptr);
        EXPECT_EQ(attributes->objectForKey(kMarkerKey), VXMarkerType::markerTypeWithValue(2));
    }
}

TEST(AutotitleFormat, PredictedLengthsAndValidation)
{
    auto format = formatOf({Element::previousLevelNumberWithLevel(0), Element::freeTextElementWithText(QStringLiteral(".")),
                            Element::currentLevelNumberElement(), Element::freeTextElementWithText(QStringLiteral(" ")),
                            Element::titleElement()});
    // Each level number counts as one character. The four elements before the title make 4,
    // "Intro" makes 5, and one more gives 10; that last one is also what remains for the format
    // without elements, which accepts a null title.
    EXPECT_EQ(format->modelStringLengthWithTitle(styledText(QStringLiteral("Intro") + eotString()).get()), 10u);
    EXPECT_EQ(formatOf({})->modelStringLengthWithTitle(nullptr), 1u);

    // The reference to level 0 needs a level above the autotitle's own, so the format is valid
    // from level 1 on but not at the top.
    EXPECT_FALSE(format->validateForLevel(0));
    EXPECT_TRUE(format->validateForLevel(1));
    // At the top level the reference has nothing to point to and is dropped, which takes the five
    // elements down to four.
    auto atTop = format->formatByValidatingForLevel(0);
    EXPECT_EQ(atTop->formatElements()->count(), 4u);
    EXPECT_EQ(format->formatByValidatingForLevel(1), format);   // nothing to change: the format itself

    // When higher levels do exist, a reference that is too deep is lowered and not dropped. At
    // level 2 the deepest level above is 1, so 3 becomes 1 and the reference that is already 1
    // stays, leaving both elements in place.
    auto deep = formatOf({Element::previousLevelNumberWithLevel(3), Element::previousLevelNumberWithLevel(1)});
    auto atTwo = deep->formatByValidatingForLevel(2);
    EXPECT_EQ(pf::as<Element>(atTwo->formatElements()->objectAtIndex(0))->specifier(), 1);
    EXPECT_EQ(pf::as<Element>(atTwo->formatElements()->objectAtIndex(1))->specifier(), 1);

    // Plain text strips the elements' attributes; page numbers and line breaks
    // go where they are not allowed; tabs become spaces for outlines.
    auto styledTitle = Element::titleElement()->autotitleFormatElementByChangingCharacterAttributes(plainCharacters().get());
    auto rich = formatOf({styledTitle, Element::pageNumberElement(), Element::lineBreakElement(), Element::tabElement()});
    // The arguments after the level are plain text, then paragraph attributes, page numbers and
    // line breaks, all three refused. Of the four elements the title and the tab remain.
    auto plain = rich->autotitleFormatValidatingForLevelIsPlainTextMayHaveParagraphAttributesMayContainPageNumbersMayContainLineBreaks(
        0, true, false, false, false);
    ASSERT_EQ(plain->formatElements()->count(), 2u);
    EXPECT_EQ(pf::as<Element>(plain->formatElements()->objectAtIndex(0))->characterAttributes(), nullptr);
    EXPECT_EQ(rich->autotitleFormatByRemovingTabs()->description(), "<title><page#>  ");
    EXPECT_EQ(formatOf({Element::titleElement()})->autotitleFormatByRemovingTabs()->formatElements()->count(), 1u);
    // Asked of the source format after both derivations: it still has its title element and that
    // element's style, so validating and removing tabs return other formats and leave this one as
    // it was.
    EXPECT_TRUE(rich->containsTitleElement());
    EXPECT_EQ(rich->titleElementAttributes()->objectForKey(kCharacterStyleKey), VXCharacterStyle::defaultCharacterStyle());
}

TEST(Autotitle, NewTitlesTakeTheirStyleFromTheFormatOrTheSurroundings)
{
    // Two character attributes and one paragraph attribute, to show that a title takes over only
    // the character ones.
    auto surrounding = pf::Dictionary::withStringKeys(
        {{kCharacterStyleKey, pf::str("body")}, {kTextLanguageKey, pf::str("he")}, {xml_paragraph_style, pf::str("p")}});
    const QString text = QStringLiteral("Chapter");
    // The initial text goes in by pointer so that null can mean there is none. With a null format
    // the surroundings alone decide the style, and the end-of-text character is added to the
    // result.
    auto title = VXAutotitle::compileAttributedTitleWithOptionalInitialStringFormatSurroundingAttributes(&text, nullptr,
                                                                                                        surrounding.get());
    EXPECT_EQ(title->string(), QStringLiteral("Chapter") + eotString());
    EXPECT_EQ(pf::stringValue(title->attributesAtIndex(0, nullptr)->objectForKey(kCharacterStyleKey)), "body");
    EXPECT_EQ(pf::stringValue(title->attributesAtIndex(0, nullptr)->objectForKey(kTextLanguageKey)), "he");
    EXPECT_EQ(title->attributesAtIndex(0, nullptr)->objectForKey(xml_paragraph_style), nullptr);

    auto styled = formatOf({Element::titleElement()->autotitleFormatElementByChangingCharacterAttributes(plainCharacters().get())});
    // The title element's own attributes win over the surroundings: the result has the default
    // style and not "body". No initial text is given, yet the title has a first character to carry
    // the attributes.
    auto fromFormat = VXAutotitle::compileAttributedTitleWithOptionalInitialStringFormatSurroundingAttributes(nullptr, styled.get(),
                                                                                                             surrounding.get());
    EXPECT_EQ(fromFormat->attributesAtIndex(0, nullptr)->objectForKey(kCharacterStyleKey), VXCharacterStyle::defaultCharacterStyle());

    // Types that need no prefix, and numbers outside the known types such as 9, both give 0, so a
    // caller has to test for 0 before inserting the character.
    EXPECT_EQ(VXAutotitle::prefixCharacterForPrefixType(3), VXPageBreakCharacter);
    EXPECT_EQ(VXAutotitle::prefixCharacterForPrefixType(0), 0);
    EXPECT_EQ(VXAutotitle::prefixCharacterForPrefixType(9), 0);
}

// The title has three runs: "Old" at 0 to 2, "Italic" at 3 to 8 and "Mine" from 9 on. The offsets
// 0, 4 and 10 checked below each fall into one of them, so changing a text here means recounting
// the offsets.
TEST(Autotitle, MovingStreamsRestylesOnlyRunsInTheOldTitleStyle)
{
    auto oldStyle = VXCharacterStyle::defaultCharacterStyle();
    auto newAttributes = pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::str("heading")}});
    auto oldAttributes = pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(oldStyle)}});
    auto title = pf::MutableAttributedString::create();
    title->appendAttributedString(styledText(QStringLiteral("Old")).get());
    // Copied before it is changed, so that the plain attributes used for other pieces don't
    // receive the variation.
    auto italic = plainCharacters()->mutableCopy();
    italic->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(2)),
                            kCharacterStyleVariationKey);
    title->appendAttributedString(pf::AttributedString::create(QStringLiteral("Italic"), italic).get());
    title->appendAttributedString(
        pf::AttributedString::create(QStringLiteral("Mine") + eotString(),
                                     pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::str("user")}}))
            .get());
    // The title is edited in place, and the result tells whether anything was changed.
    EXPECT_TRUE(adjustAutotitleTitleToNewAttributesOldAttributesSurroundingCharacterAttributes(title.get(), newAttributes.get(),
                                                                                               oldAttributes.get(), nullptr));
    EXPECT_EQ(pf::stringValue(title->attributesAtIndex(0, nullptr)->objectForKey(kCharacterStyleKey)), "heading");
    // Restyling replaces the character style but leaves a variation set on top of it, so emphasis
    // inside a title survives the move.
    EXPECT_EQ(title->attributesAtIndex(4, nullptr)->objectForKey(kCharacterStyleVariationKey),
              VXCharacterStyleVariation::characterStyleVariationWithValue(2));
    EXPECT_EQ(pf::stringValue(title->attributesAtIndex(10, nullptr)->objectForKey(kCharacterStyleKey)), "user");
    // Without old and new attributes there is nothing to compare or apply, and the title is
    // reported as unchanged.
    EXPECT_FALSE(adjustAutotitleTitleToNewAttributesOldAttributesSurroundingCharacterAttributes(title.get(), nullptr, nullptr,
                                                                                                nullptr));
}

TEST(Autotitle, XMLRoundTripAndOlderElements)
{
    VXAutotitle::Values values;
    values.streamIdentification = QStringLiteral("structure-1");
    values.attributedTitle = styledText(QStringLiteral("Methods") + eotString());
    values.comment = VXMetadataComment::initWithContent(QStringLiteral("check"));
    values.modelStringLength = 12;
    auto autotitle = VXAutotitle::initWithValues(values);
    const QString xml = archivedXML(autotitle);
    // A target that was never set is left out, not written empty. The level is written only when
    // the archiver has a context for older readers, which this one lacks.
    EXPECT_FALSE(xml.contains(QStringLiteral("target-id"))) << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral(" level=")));
    auto read = pf::dynamicCast<VXAutotitle>(unarchivedValue(xml, VXAutotitle::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(autotitle.get(), false));
    EXPECT_EQ(read->uniqueIdentification(), autotitle->uniqueIdentification());
    EXPECT_EQ(read->modelStringLength(), 12u);
    // The unique identification travels in the XML, but the running number is given out anew on
    // reading, so it can't be used to find an autotitle again after a document is reopened.
    EXPECT_NE(read->identification(), autotitle->identification());

    // Pasted copies are new autotitles.
    auto pasted = pf::dynamicCast<VXAutotitle>(unarchivedValue(xml, VXAutotitle::xmlBuilder(), true));
    ASSERT_TRUE(pasted);
    EXPECT_NE(pasted->uniqueIdentification(), autotitle->uniqueIdentification());

    // Older elements: no stream identification, no model length, plain title.
    auto older = pf::dynamicCast<VXAutotitle>(
        unarchivedValue(archiveWithRoot(QStringLiteral("<v level='2' index='0'>Old title</v>")), VXAutotitle::xmlBuilder()));
    ASSERT_TRUE(older);
    // The stream's name is built from level and index, here 2 and 0. Where both are absent, as in
    // the empty element below, each counts as 0 and gives "0:0".
    EXPECT_EQ(older->streamIdentification(), "2:0");
    // An absent model length is read as 200, and an end-of-text character is added to the title
    // because the plain element text has none.
    EXPECT_EQ(older->modelStringLength(), 200u);
    EXPECT_EQ(older->attributedTitle()->string(), QStringLiteral("Old title") + eotString());
    auto empty = pf::dynamicCast<VXAutotitle>(unarchivedValue(archiveWithRoot(QStringLiteral("<v/>")), VXAutotitle::xmlBuilder()));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->attributedTitle()->string(), eotString());
    EXPECT_EQ(empty->streamIdentification(), "0:0");
}

TEST(Autotitle, ArchiverForOlderReadersAddsLevelAndIndex)
{
    auto configuration = VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
    configuration->addStreamBelowStreamIndexSuggestedIdentificationIsStructure(2, QStringLiteral("figures"), false);
    // Set before archiving, because the archiver reaches the configuration only through its
    // encoder context. This is what lets it look up "figures" and write a level and an index for
    // it.
    LegacyAwareArchiver::support = pf::make<VXAutotitleLegacySupportForConfiguration>(configuration);
    const QString xml = archivedXML<LegacyAwareArchiver>(autotitleIn(QStringLiteral("figures"), QStringLiteral("Map")));
    // The static outlives the test, so it is cleared to release the configuration and to leave
    // later archivers of this class without a context.
    LegacyAwareArchiver::support = nullptr;
    // The match covers the order of the attributes too: level and index come before the stream
    // identification.
    EXPECT_TRUE(xml.contains(QStringLiteral("<v level='3' index='1' stream-identification='figures'"))) << xml.toStdString();
}

TEST(AutotitleFormat, OlderChildrenAndUnknownTypesRead)
{
    pf::Ref<VXParagraphStyle> paragraphStyle = VXParagraphStyle::defaultParagraphStyle();
    pf::Ref<VXCharacterStyle> characterStyle = VXCharacterStyle::defaultCharacterStyle();
    // Pool the two styles the way a document does, then refer to them.
    auto holder = pf::Dictionary::withStringKeys({{"p", paragraphStyle}, {"c", characterStyle}});
    QString pooled = archivedXML(holder);
    // Keeps only what is inside the pool: 16 is the length of the opening tag, and the next line
    // cuts at the closing one.
    pooled = pooled.mid(pooled.indexOf(QStringLiteral("<pooled-objects>")) + 16);
    pooled = pooled.left(pooled.indexOf(QStringLiteral("</pooled-objects>")));
    // These must be the identifiers the archiver gave the two styles above. Each is the first of
    // its kind in the pool, hence the 0; a further style in the holder could shift the numbers.
    const QString paragraphRef = QStringLiteral("ps-0");
    const QString characterRef = QStringLiteral("cs-0");
    const QString xml = archiveWithRoot(
        QStringLiteral("<v><elements><element><type>foo</type><text>x</text></element>"
                       "<element><type>title</type><character-style>%1</character-style><character-style-variation value='c'/></element>"
                       "</elements><paragraph-style>%2</paragraph-style></v>")
            .arg(characterRef, paragraphRef),
        pooled);
    auto format = pf::dynamicCast<VXAutotitleFormat>(unarchivedValue(xml, VXAutotitleFormat::xmlBuilder()));
    ASSERT_TRUE(format) << xml.toStdString();
    // The element of type "foo" is kept and read as free text, so its text isn't lost and the
    // title stays at index 1.
    ASSERT_EQ(format->formatElements()->count(), 2u);
    EXPECT_EQ(pf::as<Element>(format->formatElements()->objectAtIndex(0))->type(), Element::FreeText);
    pf::Dictionary* title = format->titleElementAttributes();
    ASSERT_NE(title, nullptr);
    // The style and its variation were child elements in the XML; after reading, both are ordinary
    // character attributes of the title element.
    EXPECT_NE(title->objectForKey(kCharacterStyleKey), nullptr);
    EXPECT_NE(title->objectForKey(kCharacterStyleVariationKey), nullptr);
    ASSERT_NE(format->paragraphAttributes(), nullptr);
    EXPECT_EQ(format->paragraphAttributes()->count(), 1u);
    EXPECT_NE(format->paragraphAttributes()->objectForKey(xml_paragraph_style), nullptr);
}

} // namespace
