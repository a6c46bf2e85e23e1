// The pieces of the document format that styles are written with: the XML
// form of texts held by styles (header and footer texts, template cells) and
// the tables between internal attribute keys and XML names.

#include "attributes/tests/StyleTestSupport.h"

#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "document/format/VXTarsinXMLStringCoding.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/xml/VXValueBuilders.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"

namespace {

// Holds one growing text and the two halves of a round trip. Tests build text_ with
// appendParagraph(), turn it into archive XML with written() and get it back with read(); both
// sides file it under the key v, so the element to look at is always <v>.
class StyleDocFormatTest : public StyleTest {
protected:
    // Appends a paragraph: its text (terminator included) in runs of the
    // given character attributes, then the paragraph attributes over all of it.
    void appendParagraph(const std::vector<std::pair<QString, pf::Ref<pf::Dictionary>>>& runs,
                         const pf::Dictionary* extraParagraphAttributes = nullptr)
    {
        // The start is taken before the runs are added, so that the paragraph attributes cover
        // exactly the text of this call, whatever was appended earlier.
        const uint64_t start = text_->length();
        for (const auto& [run, attributes] : runs)
            text_->appendAttributedString(pf::AttributedString::create(run, attributes).get());
        auto paragraph = pf::MutableDictionary::create();
        paragraph->setObjectForKey(pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle()), xml_paragraph_style);
        paragraph->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), xml_direction);
        // The extra entries come after the defaults, so a caller can replace the paragraph style
        // or the direction as well as add to them.
        if (extraParagraphAttributes)
            paragraph->addEntriesFromDictionary(extraParagraphAttributes);
        // The attributes are added to the range and do not replace what is there, so the character
        // attributes of the runs stay.
        text_->addAttributesRange(paragraph.get(), pf::makeRange(start, text_->length() - start));
    }

    static pf::Ref<pf::Dictionary> plain()
    {
        return pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle())}});
    }

    // Differs from plain() by one size override. Equal overrides are pooled, so runs made with
    // this should share one co- reference.
    static pf::Ref<pf::Dictionary> large()
    {
        return pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle())},
                                               {kCharacterMainSizeKey, pf::num(18.0)}});
    }

    // The flags decide what the XML contains, and the reading side has to be set up to match them.
    // The cast only serves the wrapper's parameter, which takes a reference to a non-const text.
    static QString written(const pf::AttributedString* text, int32_t flags)
    {
        auto wrapper = VXAttributedStringEncodingWrapper::wrapperWithStringEncodingFlags(pf::Ref<pf::AttributedString>(
                                                                                             const_cast<pf::AttributedString*>(text)),
                                                                                         flags);
        return styleArchiveXML(pf::Dictionary::withStringKeys({{"v", wrapper}}).get());
    }

    // Gives null when the archive cannot be read, so callers assert the result before they use it.
    static pf::Ref<pf::AttributedString> read(const QString& xml, const pf::Ref<VXXMLObjectBuilding>& builder)
    {
        auto root = styleUnarchivedXML(xml, {{"v", builder}});
        return root ? pf::Ref<pf::AttributedString>(pf::as<pf::AttributedString>(root->objectForKey(QStringLiteral("v"))))
                    : nullptr;
    }

    // The test framework makes a new fixture object for each test, so each one starts with an
    // empty text.
    pf::Ref<pf::MutableAttributedString> text_ = pf::MutableAttributedString::create();
};

TEST_F(StyleDocFormatTest, TextWithParagraphsListsAndSharedOverridesRoundTrips)
{
    // Three runs give three spans. Tab and U+F800 are characters in the text but elements in the
    // XML, <tab/> and <page-number/>, and the carriage return that ends the paragraph is expressed
    // by the end of <p>.
    appendParagraph({{QStringLiteral("Intro") + QChar(0x0009), plain()}, {QStringLiteral("big"), large()},
                     {QString(QChar(0xF800)) + QChar(0x000D), plain()}});
    VXListStyle* listStyle = VXListStyle::defaultListStyle();
    const uint64_t listStart = text_->length();
    for (int level : {1, 2})
        appendParagraph({{QStringLiteral("Item\r"), large()}},
                        pf::Dictionary::withStringKeys({{kListLevel, pf::Ref<pf::Object>(VXListLevel::listLevelWithValue(level))}}).get());
    // The list attributes are laid over both items in one go, so the two paragraphs carry the same
    // style and start value and end up in one <list>. The start value 3 for level 1 becomes
    // level-1-start='3' on that element, not on the items.
    text_->addAttributesRange(pf::Dictionary::withStringKeys({{kListStyleKey, pf::Ref<pf::Object>(listStyle)},
                                                              {kListStartAt(1), pf::num(3)}})
                                  .get(),
                              pf::makeRange(listStart, text_->length() - listStart));
    // This paragraph ends with a form feed instead of a carriage return. The writer must keep the
    // difference, so it puts <page-break/> into the last span. The paragraph after it ends with
    // U+0003, the character that closes a text.
    appendParagraph({{QStringLiteral("Before the break") + QChar(0x000C), plain()}});
    appendParagraph({{QStringLiteral("Last") + QChar(0x0003), plain()}});

    const QString xml = written(text_.get(), VXStringCodingParagraphsAndLists);
    const QString v = elementText(xml, QStringLiteral("v"));
    // Five paragraphs give only four children, because the two items are inside the list.
    EXPECT_EQ(childElementNames(v), (QStringList{"p", "list", "p", "p"}));
    EXPECT_EQ(childElementNames(elementText(v, QStringLiteral("list"))), (QStringList{"p", "p"}));
    EXPECT_NE(v.indexOf(QStringLiteral("<list style='ls-0' level-1-start='3'>")), -1) << v.toStdString();
    EXPECT_NE(v.indexOf(QStringLiteral("<c style='cs-0'>Intro<tab/></c><c style='cs-0' over='co-0'>big</c>"
                                       "<c style='cs-0'><page-number/></c>")),
              -1)
        << v.toStdString();
    // The word "big" and the two items make three uses of the size override. They were built from
    // separate dictionaries, so a count of 3 for co-0 and 0 for co-1 shows that pooling goes by
    // content.
    EXPECT_EQ(v.count(QStringLiteral("over='co-0'")), 3) << "equal overrides share one pooled set";
    EXPECT_EQ(v.count(QStringLiteral("over='co-1'")), 0);
    EXPECT_NE(v.indexOf(QStringLiteral("Before the break<page-break/></c>")), -1);
    EXPECT_NE(v.indexOf(QStringLiteral("list-level='2'")), -1);

    auto back = read(xml, VXAttributedStringXMLBuilder());
    ASSERT_TRUE(back);
    // The text already ends with U+0003, so it comes back unchanged. With a carriage return at the
    // end this comparison would fail, as the next test shows.
    EXPECT_EQ(back->string(), text_->string());
    EXPECT_TRUE(VXAttributedStringsDeeplyEqual(back.get(), text_.get(), false));
    // The first and the last character were written with separate references, and comparing the
    // pointers shows that both lead to one object.
    EXPECT_EQ(back->attributeAtIndex(kCharacterStyleKey, 0, nullptr),
              back->attributeAtIndex(kCharacterStyleKey, back->length() - 1, nullptr))
        << "every reference to one pooled style gives the same object";
}

TEST_F(StyleDocFormatTest, FlagsDecideStyleReferencesVariationsAndTheEnd)
{
    appendParagraph({{QStringLiteral("Word\r"), plain()}});

    // NoStyles leaves the style references out, so there is no style attribute after reading. The
    // decoder gets the same flags as the writer.
    const QString withoutStyles = written(text_.get(), VXStringCodingParagraphsAndLists | VXStringCodingNoStyles);
    EXPECT_EQ(elementText(withoutStyles, QStringLiteral("v")).indexOf(QStringLiteral("style=")), -1);
    auto plainRead = read(withoutStyles, VXTarsinXMLStringDecoder::decoderWithFlags(VXStringCodingParagraphsAndLists
                                                                                    | VXStringCodingNoStyles));
    ASSERT_TRUE(plainRead);
    EXPECT_EQ(plainRead->string(), QStringLiteral("Word\r")) << "without flag 8 the last terminator stays";
    EXPECT_EQ(plainRead->attributeAtIndex(kCharacterStyleKey, 0, nullptr), nullptr);
    // Even without a style the reader fills in variation 0, unless the flag for explicit
    // variations is set.
    EXPECT_EQ(plainRead->attributeAtIndex(kCharacterStyleVariationKey, 0, nullptr),
              VXCharacterStyleVariation::characterStyleVariationWithValue(0));

    const QString explicitVariations = written(text_.get(), VXStringCodingParagraphsAndLists | VXStringCodingExplicitVariations);
    EXPECT_EQ(elementText(explicitVariations, QStringLiteral("v")).indexOf(QStringLiteral("var=")), -1)
        << "a text without variations has none to write";
    // With explicit variations the reader fills in nothing: an absent var= stays absent instead of
    // becoming variation 0. That is the only difference this flag makes for the text used here.
    auto noBase = read(explicitVariations, VXTarsinXMLStringDecoder::decoderWithFlags(VXStringCodingParagraphsAndLists
                                                                                      | VXStringCodingExplicitVariations));
    ASSERT_TRUE(noBase);
    EXPECT_EQ(noBase->attributeAtIndex(kCharacterStyleVariationKey, 0, nullptr), nullptr);

    // The default builder treats the text as complete, so the final carriage return comes back as
    // U+0003.
    auto ended = read(written(text_.get(), VXStringCodingParagraphsAndLists), VXAttributedStringXMLBuilder());
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->string(), QStringLiteral("Word") + QChar(0x0003));

    // Spans only: the text runs on without paragraph elements.
    const QString spans = written(text_.get(), 0);
    // Without the paragraph flag nothing marks where a paragraph ends, so the terminator is not
    // written and the text comes back as "Word" alone.
    EXPECT_EQ(childElementNames(elementText(spans, QStringLiteral("v"))), QStringList{"c"});
    auto spansRead = read(spans, VXTarsinXMLStringDecoder::decoderWithFlags(0));
    ASSERT_TRUE(spansRead);
    EXPECT_EQ(spansRead->string(), QStringLiteral("Word"));
}

TEST_F(StyleDocFormatTest, APairSplitByTheLastEditIsWrittenWhole)
{
    // U+1D11E between "Word" and the terminator; typing a character between
    // its halves and deleting it again leaves the storage split there.
    const QString word = QStringLiteral("Word") + QString::fromUcs4(U"\U0001D11E") + QChar(0x000D);
    // The text has seven units: "Word" at 0 to 3, the two halves of the pair at 4 and 5, and the
    // terminator at 6. Position 5 is therefore between the halves.
    appendParagraph({{word, plain()}});
    text_->replaceCharactersInRangeWithString(pf::makeRange(5, 0), QStringLiteral("x"));
    text_->deleteCharactersInRange(pf::makeRange(5, 1));
    // The test is only worth something if the storage is really split. Two chunks with 5 units in
    // the first mean that the first ends with the leading half and the second begins with the
    // trailing one, so a writer that encodes chunk by chunk would meet half a character.
    const pf::CharacterChunks chunks = text_->characterChunksInRange(pf::makeRange(0, text_->length()));
    ASSERT_EQ(chunks.end() - chunks.begin(), 2);
    ASSERT_EQ(chunks.begin()->size(), 5) << "the fixture must split the pair";

    const QString xml = written(text_.get(), VXStringCodingParagraphsAndLists);
    EXPECT_NE(xml.indexOf(QStringLiteral("Word") + QString::fromUcs4(U"\U0001D11E")), -1) << xml.toStdString();
    auto back = read(xml, VXAttributedStringXMLBuilder());
    ASSERT_TRUE(back);
    // The first six units are the word and the whole pair; the terminator is replaced by the end
    // character.
    EXPECT_EQ(back->string(), word.left(6) + QChar(0x0003));
}

TEST_F(StyleDocFormatTest, AnEmptyTextReadsAsTheEndCharacterAlone)
{
    // The capture covers both the writing and the reading, and the one message expected below is
    // the total for the two.
    LogCapture log;
    auto empty = read(written(pf::AttributedString::create(QString(), nullptr).get(), VXStringCodingParagraphsAndLists),
                      VXAttributedStringXMLBuilder());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->string(), QString(QChar(0x0003)));
    EXPECT_EQ(log.messages().size(), 1);
}

TEST_F(StyleDocFormatTest, ObjectCharactersNeverPassAsObjects)
{
    LogCapture log;
    // U+F401 stands for an embedded object, but no object is attached here. The writer puts a
    // visible error text in its place and logs one error, so the character itself does not reach
    // the file.
    appendParagraph({{QStringLiteral("A") + QChar(0xF401) + QStringLiteral("B\r"), plain()}});
    const QString xml = written(text_.get(), VXStringCodingParagraphsAndLists);
    EXPECT_NE(xml.indexOf(QStringLiteral("A[### error - invalid table ###]B")), -1);
    // An ASSERT, because the next line reads the first message.
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages()[0].startsWith(QStringLiteral("E: "))) << log.messages()[0].toStdString();

    // The object character sent as plain text is marked on reading.
    QString smuggled = xml;
    smuggled.replace(QStringLiteral("[### error - invalid table ###]"), QString(QChar(0xFFFC)));
    auto back = read(smuggled, VXAttributedStringXMLBuilder());
    ASSERT_TRUE(back);
    // The text for a character refused on reading differs from the one for an invalid table on
    // writing, so the result shows which side caught it. The letters around it must survive.
    EXPECT_EQ(back->string(), QStringLiteral("A[### error - illegal character ###]B") + QChar(0x0003));
}

// Every text the reader accepts is written back as something it accepts
// again: a paragraph without spans (its stray text outside a span is not
// part of the text) ends with the default character style.
TEST_F(StyleDocFormatTest, AParagraphWithoutSpansReadsAgainAfterItIsWritten)
{
    appendParagraph({{QStringLiteral("A\r"), plain()}});
    QString xml = written(text_.get(), VXStringCodingParagraphsAndLists);
    // The space after the c keeps the search from stopping at longer element names that begin with
    // the same letter, such as character-style.
    const QString span = elementText(xml, QStringLiteral("c "));
    // If no span were found, the replacement below would not produce the paragraph this test
    // needs.
    ASSERT_FALSE(span.isEmpty()) << xml.toStdString();
    xml.replace(span, QStringLiteral("stray"));

    auto first = read(xml, VXAttributedStringXMLBuilder());
    ASSERT_TRUE(first) << xml.toStdString();
    // The word "stray" is dropped, and the paragraph adds nothing but the end character.
    EXPECT_EQ(first->string(), QString(QChar(0x0003)));
    // The comparison is with the first reading and not with text_, since the point is that the
    // accepted result stays the same when it is written and read once more.
    auto second = read(written(first.get(), VXStringCodingParagraphsAndLists), VXAttributedStringXMLBuilder());
    ASSERT_TRUE(second);
    EXPECT_TRUE(VXAttributedStringsDeeplyEqual(first.get(), second.get(), false));
}

TEST_F(StyleDocFormatTest, AStyleReferenceThatDoesNotResolveFailsTheRead)
{
    appendParagraph({{QStringLiteral("Word\r"), plain()}});
    QString xml = written(text_.get(), VXStringCodingParagraphsAndLists);
    // Without this check a changed spelling in the writer would make the replacement below do
    // nothing, and the test would then read an intact archive.
    ASSERT_NE(xml.indexOf(QStringLiteral("<c style='cs-0'>")), -1);
    // The one character style is pooled as cs-0, so cs-7 leads nowhere. The read has to fail as a
    // whole and report an error instead of returning text without its style.
    xml.replace(QStringLiteral("<c style='cs-0'>"), QStringLiteral("<c style='cs-7'>"));
    pf::Ref<pf::Error> error;
    EXPECT_FALSE(styleUnarchivedXML(xml, {{"v", VXAttributedStringXMLBuilder()}}, nullptr, &error));
    EXPECT_TRUE(error);
}

TEST_F(StyleDocFormatTest, AStyleReferenceToAnotherKindOfObjectFailsTheRead)
{
    appendParagraph({{QStringLiteral("Word\r"), plain()}});
    QString xml = written(text_.get(), VXStringCodingParagraphsAndLists);
    // The span names the paragraph style instead of a character style.
    const int paragraph = xml.indexOf(QStringLiteral("style='ps-0'"));
    // Makes sure that ps-0 is in use in this archive. The altered span then names an object that
    // exists but is of the wrong kind, which is a different failure from the missing reference
    // tested above.
    ASSERT_NE(paragraph, -1);
    ASSERT_NE(xml.indexOf(QStringLiteral("<c style='cs-0'>")), -1);
    // The reference resolves, so only a check of the object's type can stop it. Without one a
    // paragraph style would end up under the character style key.
    xml.replace(QStringLiteral("<c style='cs-0'>"), QStringLiteral("<c style='ps-0'>"));
    pf::Ref<pf::Error> error;
    EXPECT_FALSE(styleUnarchivedXML(xml, {{"v", VXAttributedStringXMLBuilder()}}, nullptr, &error));
    EXPECT_TRUE(error);
}

TEST(StyleNameTables, EveryTableIsOneToOneAndTheLanguageKeysCrossOver)
{
    struct Table {
        const char* name;
        const pf::Dictionary* forward;
        const pf::Dictionary* backward;
        size_t rows;
    };
    // The row counts are written out so that a key added to or lost from a table shows up here.
    // The 29 for characters are the 26 keys with an index and the 3 that occur only on runs, all
    // listed in the next test; the 16 for sections are listed in the test after it.
    const Table tables[] = {
        {"character", character_internalToXMLMapping(), character_xmlToInternalMapping(), 29},
        {"section", section_internalToXMLMapping(), section_xmlToInternalMapping(), 16},
        {"list", list_internalToXMLMapping(), list_xmlToInternalMapping(), 20},
    };
    for (const Table& t : tables) {
        EXPECT_EQ(t.forward->count(), t.rows) << t.name;
        // The backward table is keyed by XML name, so two internal keys with the same name would
        // fall together and leave it one row short.
        EXPECT_EQ(t.backward->count(), t.rows) << t.name << ": two keys share an XML name";
        // Equal counts alone could hide swapped rows, so each pair is also followed back to the
        // key it came from.
        for (const auto& entry : *t.forward)
            EXPECT_TRUE(t.backward->objectForKey(entry.value.get())->isEqual(entry.key.get())) << t.name;
    }
    // The word "language" means two things: as an internal key it is the current text language,
    // written as lang, and as an XML name it belongs to the deprecated key. Code that mixes up the
    // two sides still finds an entry, but the wrong one.
    EXPECT_EQ(pf::stringValue(character_internalToXMLMapping()->objectForKey(kTextLanguageKey)), QStringLiteral("lang"));
    EXPECT_EQ(pf::stringValue(character_xmlToInternalMapping()->objectForKey(QStringLiteral("language"))),
              kCharacterLanguageKey_deprecated);
    EXPECT_EQ(pf::stringValue(list_internalToXMLMapping()->objectForKey(kListStartAt(9))), QStringLiteral("level-9-start"));

    // A key the table does not know passes through under its own name and is not dropped, so two
    // entries go in and two come out.
    auto translated = translatedDictionaryWithMapping(
        pf::Dictionary::withStringKeys({{kCharacterMainSizeKey, pf::num(9)}, {"unlisted", pf::num(1)}}).get(),
        character_internalToXMLMapping());
    EXPECT_EQ(translated->count(), 2u);
    EXPECT_EQ(pf::integerValue(translated->objectForKey(QStringLiteral("unlisted"))), 1);
    EXPECT_EQ(pf::integerValue(translated->objectForKey(
                  pf::stringValue(character_internalToXMLMapping()->objectForKey(kCharacterMainSizeKey)))),
              9);
}

// The stored names, row by row: a wrong letter here breaks every file.
TEST(StyleNameTables, CharacterKeysByIndexWithTheirElementNames)
{
    // The position of a row is the attribute's index, so rows must not be sorted or inserted in
    // the middle. For example, characterTracking is at 19 and is written as tracking.
    const std::pair<const char*, const char*> rows[] = {
        {"characterMainFont", "main-font"},
        {"characterMainFontSize", "main-font-size"},
        {"characterSecondaryFontScript", "secondary-font-script"},
        {"characterSecondaryFont", "secondary-font"},
        {"characterSecondaryFontScale", "secondary-font-scale"},
        {"characterDirection", "direction-override"},
        {"characterFillType", "fill-type"},
        {"characterColor", "char-color"},
        {"characterStrokeType", "stroke-type"},
        {"characterStrokeColor", "stroke-color"},
        {"characterStrokeWeight", "stroke-weight"},
        {"characterLineType", "line-type"},
        {"characterLineStrokeType", "line-stroke-type"},
        {"characterLineStrokeColor", "line-stroke-color"},
        {"characterLineStrokeWeight", "line-stroke-weight"},
        {"characterBackgroundType", "background-type"},
        {"characterBackgroundColor", "background-color"},
        {"characterSupersub", "position"},
        {"characterBaselineShift", "baseline-shift"},
        {"characterTracking", "tracking"},
        {"characterLigatures", "ligatures"},
        {"characterKashida", "kashida"},
        {"characterOpentype", "opentype"},
        {"characterLanguage", "language"},
        {"characterCaseType", "case-type"},
        {"language", "lang"},
    };
    // The index is checked in both directions, then the XML name, then that a builder is
    // registered under that name, since a name without a builder could be written but not read by
    // way of that table.
    for (int index = 0; index < 26; ++index) {
        const QString key = QString::fromLatin1(rows[index].first);
        EXPECT_EQ(VXCharacterStyle::characterAttributeKeyForIndex(index), key) << index;
        EXPECT_EQ(VXCharacterStyle::indexForCharacterAttributeKey(key), index) << rows[index].first;
        EXPECT_EQ(pf::stringValue(character_internalToXMLMapping()->objectForKey(key)), QString::fromLatin1(rows[index].second))
            << rows[index].first;
        EXPECT_TRUE(character_attributeXMLBuilders().contains(QString::fromLatin1(rows[index].second))) << rows[index].second;
    }
    // These three describe a run and not a style, so only their names are checked and not an
    // index.
    const std::pair<const char*, const char*> runOnly[] = {
        {"characterStyle", "character-style"}, {"characterStyleVariation", "character-style-variation"}, {"marker", "marker"}};
    for (const auto& [key, xml] : runOnly)
        EXPECT_EQ(pf::stringValue(character_internalToXMLMapping()->objectForKey(QString::fromLatin1(key))), QString::fromLatin1(xml));
}

TEST(StyleNameTables, SectionRowsAndTheKeyListsInTheirOrder)
{
    // The order counts: the same rows serve as the expected result for the two key lists below.
    const std::pair<const char*, const char*> sectionRows[] = {
        {"sectionStyleKey", "section-style"},
        {"columnOrderKey", "column-order"},
        {"sectionStartOnKey", "section-start-on"},
        {"sectionTagKey", "section-tag"},
        {"columnCountOverride", "column-count"},
        {"balanceColumnOverride", "balance-columns"},
        {"columnGutterWidthOverride", "gutter-width"},
        {"columnGutterLineTypeOverride", "gutter-line-type"},
        {"columnGutterLineColorOverride", "gutter-line-color"},
        {"columnGutterLineWidthOverride", "gutter-line-width"},
        {"columnGutterLineTopDistanceOverride", "gutter-line-top"},
        {"columnGutterLineBottomDistanceOverride", "gutter-line-bottom"},
        {"columnBackColorOverride", "background-color"},
        {"spaceAboveColumns", "space-above-column"},
        {"lineNumbering", "line-numbering"},
        {"lineNumberingStartAt", "line-numbering-start-at"},
    };
    QStringList sectionKeys;
    for (const auto& [key, xml] : sectionRows) {
        sectionKeys << QString::fromLatin1(key);
        EXPECT_EQ(pf::stringValue(section_internalToXMLMapping()->objectForKey(QString::fromLatin1(key))), QString::fromLatin1(xml));
        EXPECT_TRUE(section_attributeXMLBuilders().contains(QString::fromLatin1(xml))) << xml;
    }
    EXPECT_EQ(allSectionAttributeKeys(), sectionKeys);
    // The override keys are rows 4 to 14, from columnCountOverride to lineNumbering. The first
    // four rows and lineNumberingStartAt are section attributes but not overrides, so reordering
    // the rows would break this slice.
    EXPECT_EQ(allSectionOverrideKeys(), sectionKeys.mid(4, 11));

    // Builds the ten keys of one page kind by putting its prefix before common endings, so "odd"
    // gives oddBackgroundColor and so on. The flag chooses between the two orders in which the
    // lists name the same ten keys.
    auto family = [](const char* prefix, bool overrideOrder) {
        const char* const stored[] = {"BackgroundColor",          "BackgroundImage",        "HeaderVisibleOverride",
                                      "HeaderHeightOverride",     "AutoHeaderHeightOverride", "HeaderTextOverride",
                                      "FooterVisibleOverride",    "FooterHeightOverride",   "AutoFooterHeightOverride",
                                      "FooterTextOverride"};
        // The override list names each part's text right after its visibility.
        const int overrideOrderIndexes[] = {0, 1, 2, 5, 3, 4, 6, 9, 7, 8};
        QStringList keys;
        // In override order step 3 takes entry 5, the header text, ahead of the two header
        // heights, and step 7 takes entry 9, the footer text, ahead of the footer heights. The
        // first three steps are the same in both orders.
        for (int i = 0; i < 10; ++i)
            keys << QString::fromLatin1(prefix) + QString::fromLatin1(stored[overrideOrder ? overrideOrderIndexes[i] : i]);
        return keys;
    };
    EXPECT_EQ(allOddAttributesOverrides(), family("odd", false));
    EXPECT_EQ(allEvenAttributesOverrides(), family("even", false));
    EXPECT_EQ(allFirstPageAttributesOverrides(), family("firstPage", false));
    // Four keys for the page as a whole come first, then ten for each page kind in override order,
    // which makes 34.
    EXPECT_EQ(allPageOverrideKeys(), QStringList({"pageNumberTypeOverride", "marginsAndOrientationOverride",
                                                  "differentFirstPageOverride", "differentOddAndEvenPagesOverride"})
                                         + family("odd", true) + family("even", true) + family("firstPage", true));
    // Header comes before footer within a page kind, and the kinds run odd, even, first page. The
    // visibility list below has the same order, so equal positions in the two lists belong
    // together.
    EXPECT_EQ(allHooterTextOverrideKeys(),
              QStringList({"oddHeaderTextOverride", "oddFooterTextOverride", "evenHeaderTextOverride", "evenFooterTextOverride",
                           "firstPageHeaderTextOverride", "firstPageFooterTextOverride"}));
    EXPECT_EQ(allHooterVisibilityOverrideKeys(),
              QStringList({"oddHeaderVisibleOverride", "oddFooterVisibleOverride", "evenHeaderVisibleOverride",
                           "evenFooterVisibleOverride", "firstPageHeaderVisibleOverride", "firstPageFooterVisibleOverride"}));
    // Keys are compared letter by letter, including spellings such as seperatorColorOverride, so
    // changing the spelling on one side alone fails here.
    EXPECT_EQ(allNoteOverrideKeys(),
              QStringList({"noteReferenceSymbolAttributesOverride", "noteSymbolAttributesOverride", "noteSymbolSuffixOverride",
                           "noteTextAttributesOverride", "notePositionTypeOverride", "noteSplittingPermission",
                           "indexingTypeOverride", "maySeperateOverride", "spaceAboveSeperatorOverride",
                           "spaceBelowSeperatorOverride", "seperatorPlacmentOverride", "seperatorLineTypeOverride",
                           "seperatorColorOverride", "seperatorLineWidthOverride", "seperatorCoverageOverride"}));
    // Paragraph keys already have the hyphenated form used in the XML, unlike the character and
    // section keys above, which need a table to get there.
    EXPECT_EQ(allParagraphAttributeKeys(),
              QStringList({"direction", "paragraph-style", "alignment", "margins", "tab-stops", "line-spacing", "space-above",
                           "space-below", "space-above-top", "whitespace-compression-limit", "x-associated-character-style",
                           "x-next-style-name", "keep-lines-together", "keep-line-together-type", "keep-first-lines-count",
                           "keep-last-lines-count", "keep-next-lines-count", "hyphenate", "hyphenation-dictionary-name",
                           "use-custom-min-values", "custom-min-word-length", "custom-min-before-hyphen",
                           "custom-min-after-hyphen", "hyphenation-zone", "hyphenation-limit"}));
    // List levels count from 1 and not from 0, so the first key ends in _1; the check below covers
    // level 9.
    EXPECT_EQ(allListLevelOverrideKeys().first(), QStringLiteral("ListAttributeOverride_1"));
    EXPECT_EQ(pf::stringValue(list_internalToXMLMapping()->objectForKey(QStringLiteral("ListAttributeOverride_9"))),
              QStringLiteral("level-9-override"));
}

} // namespace
