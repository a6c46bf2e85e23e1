// The small pieces of the DOCX export, each against the WordprocessingML it
// must write: text and field elements, the content types and relationships
// of a package, character, paragraph and list properties, and the
// identifiers of styles.

#include "docx/export/VXDXEAttributesGenerator.h"
#include "docx/export/VXDXEContentTypesGenerator.h"
#include "docx/export/VXDXEElements.h"
#include "docx/export/VXDXEPartStream.h"
#include "docx/export/VXDXERelsGenerator.h"
#include "docx/export/VXDXESchemaOrder.h"
#include "docx/export/VXDXEStyleGenerator.h"
#include "docx/export/VXDXETextContext.h"
#include "docx/export/VXDXETextState.h"

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/values/VXFloat.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Writes content through the export's own XML writer into a fresh buffer and hands back the
// characters, so the tests below compare finished XML and not element objects. Expected strings
// must therefore match to the character: single quotes around attribute values, attributes and
// siblings in the order written, no white space between elements. The tests build elements,
// attribute dictionaries or styles, pass them to a generator or context, and read the result
// through here. The streaming test instead compares whole parts as bytes, and the last properties
// test also compares element identity.
std::string xmlOf(const pf::Object* content)
{
    auto buffer = VXXMLBuffer::create();
    VXXMLWriterElement::outputContentToXMLBuffer(content, buffer.get());
    return buffer->detacheData().toStdString();
}

// Wraps the list in an array, so its elements are written one after another with no parent around
// them. Expected strings for lists are thus bare siblings, and a list that yields nothing compares
// equal to "".
std::string xmlOf(const VXDXEElementList& elements) { return xmlOf(pf::Array::withVector(elements).get()); }
std::string utf8(const QString& text) { return text.toStdString(); }

TEST(DocxWriterElements, TextKeepsItsSpacesWhenItStartsOrEndsWithOneAndIsDeletedTextInADeletion)
{
    struct Case {
        QString text;
        // Depth of tracked changes around the text. In the cases 0 and 1 still give w:t, and 2
        // turns the same text into w:delText.
        int32_t nesting;
        const char* expected;
    };
    // XML readers may strip the outer spaces of w:t unless xml:space='preserve' is set, so a plain
    // space at either end must bring the attribute. A space inside, a leading tab and a trailing
    // no-break space must not. Empty text still yields an element, as an empty-element tag.
    const Case cases[] = {
        {QStringLiteral(" lead"), 0, "<w:t xml:space='preserve'> lead</w:t>"},
        {QStringLiteral("trail "), 1, "<w:t xml:space='preserve'>trail </w:t>"},
        {QStringLiteral("in side"), 0, "<w:t>in side</w:t>"},
        {QStringLiteral("\ttab"), 0, "<w:t>\ttab</w:t>"},
        {QStringLiteral("nbsp\u00A0"), 0, "<w:t>nbsp\u00A0</w:t>"},
        {QString(), 1, "<w:t/>"},
        {QString(), 2, "<w:delText/>"},
        {QStringLiteral("gone "), 2, "<w:delText xml:space='preserve'>gone </w:delText>"},
        {QStringLiteral("a<b&c"), 0, "<w:t>a&lt;b&amp;c</w:t>"},
    };
    for (const Case& c : cases) {
        VXDXETextState state;
        state.trackChangesNesting = c.nesting;
        EXPECT_EQ(xmlOf(VXDXEElements::text(c.text, state).get()), std::string(c.expected)) << qPrintable(c.text);
    }
}

TEST(DocxWriterElements, CharactersXmlCannotHoldAreDroppedFromTextAndAttributes)
{
    const QString hostile = QStringLiteral("a") + QChar(0x0001) + QChar(0x001F) + QStringLiteral("b") + QChar(0xFFFE)
        + QChar(0xD800) + QStringLiteral("c") + QChar(0xDC00) + QStringLiteral("\U0001F600\n");
    EXPECT_EQ(VXDXEElements::xmlSafe(hostile), QStringLiteral("abc\U0001F600\n"));
    EXPECT_EQ(xmlOf(VXDXEElements::text(hostile).get()), utf8(QStringLiteral("<w:t>abc\U0001F600\n</w:t>")));
    // Attribute values take the same filter, and then the apostrophe must be escaped, since the
    // writer puts values between single quotes: x, U+0007, 'y comes out as x&apos;y.
    EXPECT_EQ(xmlOf(VXDXEElements::value(QStringLiteral("w:name"), QStringLiteral("x") + QChar(0x0007) + QStringLiteral("'y")).get()),
              "<w:name w:val='x&apos;y'/>");
}

TEST(DocxWriterElements, BreaksAndFieldCharactersKnowTheirThreeCodesOnly)
{
    struct Case {
        // A plain function pointer lets both factories share one table, so each must keep the
        // signature of one char16_t in and one element out.
        pf::Ref<VXXMLWriterElement> (*make)(char16_t);
        char16_t code;
        const char* expected;   // none: refused
    };
    // Field codes run downwards: 0xF40D begins, 0xF40C separates and 0xF40B ends. The refused
    // 0xF40A is the next value below them, which catches a range check that is one too wide. The
    // carriage return 0x000D is refused as a break because it is not one of the three break codes.
    const Case cases[] = {
        {VXDXEElements::breakElement, 0x000C, "<w:br w:type='page'/>"},
        {VXDXEElements::breakElement, 0x2028, "<w:br w:type='textWrapping'/>"},
        {VXDXEElements::breakElement, 0xF503, "<w:br w:type='column'/>"},
        {VXDXEElements::breakElement, 0x000D, nullptr},
        {VXDXEElements::fieldChar, 0xF40D, "<w:fldChar w:fldCharType='begin'/>"},
        {VXDXEElements::fieldChar, 0xF40C, "<w:fldChar w:fldCharType='separate'/>"},
        {VXDXEElements::fieldChar, 0xF40B, "<w:fldChar w:fldCharType='end'/>"},
        {VXDXEElements::fieldChar, 0xF40A, nullptr},
    };
    for (const Case& c : cases) {
        // A refused code must throw std::logic_error. Returning null or an empty element would let
        // a wrong character pass into the document unnoticed.
        if (c.expected)
            EXPECT_EQ(xmlOf(c.make(c.code).get()), std::string(c.expected)) << std::hex << int(c.code);
        else
            EXPECT_THROW(c.make(c.code), std::logic_error) << std::hex << int(c.code);
    }
    // A field character has to stand inside a run, so this helper returns the w:r with the begin
    // mark already in it.
    EXPECT_EQ(xmlOf(VXDXEElements::runForFieldStart().get()), utf8(QStringLiteral("<w:r><w:fldChar w:fldCharType='begin'/></w:r>")));
}

TEST(DocxPackageParts, ContentTypesKeepOneEntryPerKeyAndRelationshipsCountInOrder)
{
    VXDXEContentTypesGenerator types;
    // The extension jpeg is registered twice, here and two lines on, with png between. One Default
    // entry must come out for it, ahead of png and with the type image/jpeg, because a package may
    // not declare an extension twice.
    types.addContentTypeForExtension(QStringLiteral("image/jpg"), QStringLiteral("jpeg"));
    types.addContentTypeForExtension(QStringLiteral("image/png"), QStringLiteral("png"));
    types.addContentTypeForExtension(QStringLiteral("image/jpeg"), QStringLiteral("jpeg"));
    types.addContentTypeForPartName(QStringLiteral("a"), QStringLiteral("/word/document.xml"));
    EXPECT_EQ(xmlOf(types.element().get()),
              std::string("<Types xmlns='http://schemas.openxmlformats.org/package/2006/content-types'>"
                             "<Default Extension='jpeg' ContentType='image/jpeg'/><Default Extension='png' ContentType='image/png'/>"
                             "<Override PartName='/word/document.xml' ContentType='a'/></Types>"));

    VXDXERelsGenerator relationships;
    // The returned identifier is what the document's XML uses to refer to the target, so numbering
    // starts at rId1 and follows the order of the calls.
    EXPECT_EQ(relationships.addRelationship(QStringLiteral("styles"), QStringLiteral("styles.xml")), QStringLiteral("rId1"));
    EXPECT_EQ(relationships.addRelationship(QStringLiteral("hyperlink"), QStringLiteral("https://x.org/?a=1&b='2'"), true),
              QStringLiteral("rId2"));
    const QString written = QString::fromStdString(xmlOf(relationships.element().get()));
    // The pattern runs up to the closing "/>" straight after Target, so it also proves that a
    // relationship added without the third argument carries no TargetMode.
    EXPECT_TRUE(written.contains(QStringLiteral("Id='rId1' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles' Target='styles.xml'/>")))
        << qPrintable(written);
    // With the third argument true the target is marked External. Its ampersand and apostrophes
    // must be escaped, or the relationships part would not be well-formed XML.
    EXPECT_TRUE(written.contains(QStringLiteral("Target='https://x.org/?a=1&amp;b=&apos;2&apos;' TargetMode='External'/>")))
        << qPrintable(written);
}

TEST(DocxPackageParts, PropertiesAreSortedIntoTheSchemasSequence)
{
    // Deliberately out of order: jc stands before numPr and pStyle, and sectPr before rPr. The
    // schema defines w:pPr as a sequence, so a strict reader may reject a file whose properties
    // come in another order.
    VXDXEElementList children = {VXDXEElements::value(QStringLiteral("w:jc"), QStringLiteral("left")),
                                 VXDXEElements::element(QStringLiteral("w:numPr")),
                                 VXDXEElements::value(QStringLiteral("w:pStyle"), QStringLiteral("A")),
                                 VXDXEElements::element(QStringLiteral("w:sectPr")),
                                 VXDXEElements::element(QStringLiteral("w:rPr"))};
    EXPECT_EQ(xmlOf(VXDXESchemaOrder::sorted(QStringLiteral("w:pPr"), children)),
              std::string("<w:pStyle w:val='A'/><w:numPr/><w:jc w:val='left'/><w:rPr/><w:sectPr/>"));
    // Elements of no table keep their order.
    EXPECT_EQ(xmlOf(VXDXESchemaOrder::sorted(QStringLiteral("w:p"), children)), xmlOf(children));
}

// Builds the attribute sets of the character tests as well as the paragraph ones. The order of the
// entries is part of the test data: some cases below depend on which key comes first.
pf::Ref<pf::Dictionary> paragraphWith(std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> entries)
{
    return pf::Dictionary::withStringKeys(entries);
}

TEST(DocxProperties, ParagraphAttributesBecomeIndentsSpacingAndKeeps)
{
    struct Case {
        pf::Ref<pf::Dictionary> attributes;
        const char* expected;
    };
    // Lengths go from points to twentieths: 36 becomes 720. The indent is the first line's own
    // position, not an offset from the start margin: 18 against a start of 36 hangs by 18 (360),
    // while 18 against 0 is a firstLine of 360. Exact line spacing of 14 gives 280, but a multiple
    // counts in 240ths of a line, so 1.5 gives 360. Spacing keys join in one w:spacing, with 0 for
    // the side not given. The elements are not yet in schema order here: jc precedes bidi.
    const Case cases[] = {
        {paragraphWith({{xml_margins, VXParagraphMargins::initWithStartEndIndent(36, 9, 18)}}),
         "<w:ind w:left='720' w:right='180' w:hanging='360'/>"},
        {paragraphWith({{xml_margins, VXParagraphMargins::initWithStartEndIndent(0, 0, 18)}}),
         "<w:ind w:left='0' w:right='0' w:firstLine='360'/>"},
        {paragraphWith({{xml_line_spacing, VXLineSpacing::initWithMethodNumber(1, 14)}, {xml_space_above, VXFloat::initWithNumber(6)}}),
         "<w:spacing w:before='120' w:after='0' w:line='280' w:lineRule='exact'/>"},
        {paragraphWith({{xml_space_below, VXFloat::initWithNumber(3)}, {xml_line_spacing, VXLineSpacing::initWithMethodNumber(0, 1.5)}}),
         "<w:spacing w:before='0' w:after='60' w:line='360' w:lineRule='auto'/>"},
        {paragraphWith({{xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(2))}, {xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft())}}),
         "<w:jc w:val='right'/><w:bidi/>"},
        {paragraphWith({{xml_keep_lines_together, pf::Ref<pf::Object>(VXBool::no())}, {xml_keep_next_lines_count, pf::numLongLong(1)}, {xml_hyphenate, pf::Ref<pf::Object>(VXBool::no())}}),
         "<w:widowControl w:val='0'/><w:keepNext/><w:suppressAutoHyphens/>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xmlOf(VXDXEAttributesGenerator::elementsForParagraphAttributes(c.attributes.get())), std::string(c.expected));
}

TEST(DocxProperties, CharacterAttributesBecomeFontsSizesAndLinesOncePerGroup)
{
    pf::Ref<VXCharacterFont> font = VXCharacterFont::characterFontWithFamilyFace(QStringLiteral("DejaVu Sans"), QStringLiteral("Bold"));
    // Stops the test when no such font comes back, since the next step would put an empty
    // reference into the attributes.
    ASSERT_TRUE(font);
    // w:sz counts half points, so 11.5 becomes 23, repeated in szCs for complex scripts. Italic is
    // written as an explicit 0, which keeps an italic style from showing through a run whose face
    // is not italic.
    const std::string fonts = xmlOf(VXDXEAttributesGenerator::elementsForCharacterAttributes(
        paragraphWith({{kCharacterMainFontKey, font}, {kCharacterMainSizeKey, pf::numDouble(11.5)}}).get(), {}));
    // The family names the font; bold is its own element, as readers
    // expect ("DejaVu Sans Bold" names no family they know).
    EXPECT_EQ(fonts, std::string("<w:rFonts w:ascii='DejaVu Sans' w:hAnsi='DejaVu Sans' w:cs='DejaVu Sans' "
                                    "w:eastAsia='DejaVu Sans'/><w:i w:val='0'/><w:iCs w:val='0'/><w:b w:val='1'/>"
                                    "<w:bCs w:val='1'/><w:sz w:val='23'/><w:szCs w:val='23'/>"));

    struct Line {
        int32_t type;
        const char* expected;
    };
    // Whenever a type is written, underline, strike and double strike are all stated, with the
    // unused ones switched off, so a line inherited from a style cannot remain beside the new one.
    // Type 4 yields no element at all, which leaves the style's lines as they are.
    const Line lines[] = {
        {0, "<w:u w:val='none'/><w:strike w:val='0'/><w:dstrike w:val='0'/>"},
        {1, "<w:u w:val='single'/><w:strike w:val='0'/><w:dstrike w:val='0'/>"},
        {2, "<w:u w:val='none'/><w:strike w:val='1'/><w:dstrike w:val='0'/>"},
        {4, ""},
        {17, "<w:u w:val='double'/><w:strike w:val='0'/><w:dstrike w:val='0'/>"},
        {18, "<w:u w:val='none'/><w:strike w:val='0'/><w:dstrike w:val='1'/>"},
    };
    for (const Line& line : lines) {
        // The stroke type comes first in the dictionary, yet the group is
        // written once.
        pf::Ref<pf::Dictionary> attributes = paragraphWith({{kCharacterLineStrokeTypeKey, pf::Ref<pf::Object>(VXStrokeType::strokeTypeWithValue(0))},
                                                            {kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(line.type))}});
        EXPECT_EQ(xmlOf(VXDXEAttributesGenerator::elementsForCharacterAttributes(attributes.get(), {})), std::string(line.expected))
            << line.type;
    }
    // Fill type and colour are two keys but make one w:shd. Components from 0 to 1 become two
    // lowercase hex digits each, so 1, 0, 0 is ff0000.
    pf::Ref<pf::Dictionary> shaded = paragraphWith({{kCharacterBackgroundTypeKey, pf::Ref<pf::Object>(VXFillType::fillTypeWithValue(1))},
                                                    {kCharacterBackgroundColorKey, VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1)}});
    EXPECT_EQ(xmlOf(VXDXEAttributesGenerator::elementsForCharacterAttributes(shaded.get(), {})),
              std::string("<w:shd w:val='clear' w:color='auto' w:fill='ff0000'/>"));
}

// Ligatures and number forms from the ligature flag and the OpenType
// feature bits, once for the group; markers and languages only when the
// options ask for them, a marker's shading in place of the background.
TEST(DocxProperties, LigaturesNumberFormsMarkersAndLanguagesAsTheOptionsAsk)
{
    // The cast to pf::Object gives the entries the one value type that the dictionary's
    // initializer list needs.
    const auto features = [](uint32_t bits) { return pf::Ref<pf::Object>(VXOpenTypeFeatures::featuresWithValue(bits)); };
    const auto flag = [](bool on) { return pf::Ref<pf::Object>(on ? VXBool::yes() : VXBool::no()); };
    pf::Ref<VXColor> red = VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1);
    // The colour belongs to the marker type and is not among the attributes, so it must be set
    // before the cases run: they hold just the type 2 and expect ff0000.
    VXMarkerType::setMarkerColorForMarkerType(red.get(), 2);
    pf::Ref<VXTextLanguage> hebrew = VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        QStringLiteral("Hebrew"), QStringLiteral("he"), 0, QStringLiteral("he"), QString());
    struct Case {
        pf::Ref<pf::Dictionary> attributes;
        bool markers, languages;
        const char* expected;
    };
    // The ligature and feature cases run with both options off, so those elements do not depend on
    // the options. Where features are given, number spacing, number form and contextual alternates
    // are each written, with the opposite value when the fourth case leaves bits out. The two
    // marker cases have equal attributes and differ in the option alone: the marker's red wins
    // when markers are exported, otherwise the background's blue stays. The last case shows that
    // asking for markers does not bring languages along.
    const Case cases[] = {
        {paragraphWith({{kCharacterLigaturesKey, flag(true)}}), false, false, "<w14:ligatures w14:val='standardContextual'/>"},
        {paragraphWith({{kCharacterLigaturesKey, flag(false)}}), false, false, "<w14:ligatures w14:val='none'/>"},
        // Both keys: one group, the features' elements after the ligatures.
        {paragraphWith({{kCharacterOpenTypeFeatureKey, features(0x2 | 0x80000 | 0x40 | 0x4000)}, {kCharacterLigaturesKey, flag(true)}}),
         false, false,
         "<w14:ligatures w14:val='all'/><w14:numSpacing w14:val='proportional'/><w14:numForm w14:val='oldStyle'/>"
         "<w14:cntxtAlts w14:val='1'/>"},
        {paragraphWith({{kCharacterOpenTypeFeatureKey, features(0x2 | 0x1000)}}), false, false,
         "<w14:ligatures w14:val='discretional'/><w14:numSpacing w14:val='tabular'/><w14:numForm w14:val='lining'/>"
         "<w14:cntxtAlts w14:val='0'/>"},
        {paragraphWith({{kMarkerKey, pf::Ref<pf::Object>(VXMarkerType::markerTypeWithValue(2))},
                        {kCharacterBackgroundTypeKey, pf::Ref<pf::Object>(VXFillType::fillTypeWithValue(1))},
                        {kCharacterBackgroundColorKey, VXColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1)}}),
         true, false, "<w:shd w:val='clear' w:color='auto' w:fill='ff0000'/>"},
        {paragraphWith({{kMarkerKey, pf::Ref<pf::Object>(VXMarkerType::markerTypeWithValue(2))},
                        {kCharacterBackgroundTypeKey, pf::Ref<pf::Object>(VXFillType::fillTypeWithValue(1))},
                        {kCharacterBackgroundColorKey, VXColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1)}}),
         false, false, "<w:shd w:val='clear' w:color='auto' w:fill='0000ff'/>"},
        {paragraphWith({{kTextLanguageKey, hebrew}}), false, true, "<w:lang w:val='he' w:bidi='he' w:eastAsia='he'/>"},
        {paragraphWith({{kTextLanguageKey, hebrew}}), true, false, ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Fresh options for each case, so that a switch turned on in one cannot carry over into
        // the next.
        VXDXEOptions options;
        options.exportMarkers = cases[i].markers;
        options.exportLanguages = cases[i].languages;
        EXPECT_EQ(xmlOf(VXDXEAttributesGenerator::elementsForCharacterAttributes(cases[i].attributes.get(), options)),
                  std::string(cases[i].expected))
            << "case " << i;
    }
}

TEST(DocxStyles, IdentifiersComeFromNamesAndEqualStylesShareOne)
{
    VXDXEStyleGenerator styles(nullptr, {});
    pf::Ref<VXParagraphStyle> body = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Body"));
    // Differs from the first name by a trailing space alone. That is a different style, but the
    // space does not survive in the identifier, so the clash is settled with a number: "Body 1".
    pf::Ref<VXParagraphStyle> spaced = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Body "));
    // A second object made from the first. Registering it must give "Body" again, which shows that
    // styles are matched by what they hold and not by their address.
    pf::Ref<VXParagraphStyle> again = VXParagraphStyle::initWithParagraphStyleUniqueID(body.get(), true);
    EXPECT_EQ(styles.registerParagraphStyle(body.get()), QStringLiteral("Body"));
    EXPECT_EQ(styles.registerParagraphStyle(spaced.get()), QStringLiteral("Body 1"));
    EXPECT_EQ(styles.registerParagraphStyle(body.get()), QStringLiteral("Body"));
    EXPECT_EQ(styles.registerParagraphStyle(again.get()), QStringLiteral("Body"));
    const QString part = QString::fromStdString(xmlOf(styles.element().get()));
    // Four registrations, two styles: the repeated object and its equal copy must not be written
    // again.
    EXPECT_EQ(part.count(QStringLiteral("<w:style ")), 2) << qPrintable(part);
}

TEST(DocxStyles, ATextWithoutStylesHasOnlyTheDocumentDefaults)
{
    VXDXEStyleGenerator styles(nullptr, {});
    const QString part = QString::fromStdString(xmlOf(styles.element().get()));
    EXPECT_TRUE(part.contains(QStringLiteral("<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii='Noto Sans'")))
        << qPrintable(part);
    EXPECT_TRUE(part.contains(QStringLiteral("<w:color w:val='000000'/>"))) << qPrintable(part);
    // Half points again: the default size is 11 points.
    EXPECT_TRUE(part.contains(QStringLiteral("<w:sz w:val='22'/>"))) << qPrintable(part);
    // The space after the name matters, since without it the pattern would also match the root
    // element, w:styles.
    EXPECT_FALSE(part.contains(QStringLiteral("<w:style ")));
}

TEST(DocxBookmarks, NamesAreLegalAtMostFortyCharactersAndUniqueIdentifiersToo)
{
    // Bookmarks need none of the context's collaborators, so these are null and the callback does
    // nothing.
    VXDXETextContext context(nullptr, nullptr, nullptr, {}, [](const QByteArray&, const QString&, const QString&, const QString&, bool) {});
    // 56 characters with spaces in them, so a legal name needs both replacement and shortening.
    // The later identifier adds its text after these 56, so cutting both to 40 characters gives
    // the same name, and something more has to tell them apart.
    const QString longID = QStringLiteral("a very long target identifier that goes on and on and on");
    const QString first = QString::fromStdString(xmlOf(context.bookmarkElements(longID)));
    const QString again = QString::fromStdString(xmlOf(context.bookmarkElements(longID)));
    // A different identifier whose legal form is the same long name.
    const QString other = QString::fromStdString(xmlOf(context.bookmarkElements(longID + QStringLiteral(" and more"))));
    const QRegularExpression name(QStringLiteral("w:name='([^']*)'"));
    const QString a = name.match(first).captured(1), b = name.match(again).captured(1), c = name.match(other).captured(1);
    // A second place of one identifier has a name of its own; links to the
    // identifier lead to the first.
    EXPECT_NE(a, b);
    // Asked after the second place was written, so a lookup that returned the latest name would
    // fail here.
    EXPECT_EQ(context.bookmarkName(longID), a);
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
    for (const QString& n : {a, b, c}) {
        // Word accepts bookmark names of up to 40 characters, so whatever makes a name unique must
        // fit within that length and not be added on top.
        EXPECT_LE(n.size(), 40) << qPrintable(n);
        // The pattern also rejects an empty name, so a w:name that the capture above failed to
        // find cannot pass unnoticed.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$")).match(n).hasMatch()) << qPrintable(n);
    }
    // Every start has its own identifier.
    EXPECT_NE(QRegularExpression(QStringLiteral("w:id='(\\d+)'")).match(first).captured(1),
              QRegularExpression(QStringLiteral("w:id='(\\d+)'")).match(again).captured(1));
}

// The main part written block by block, a table row by row, is the part
// the whole tree writes, however small the pieces it is handed on in; a
// block opened and closed with nothing in it is an empty-element tag as in
// the tree. After a failed write nothing more is handed on.
TEST(DocxStreamedPart, WritesTheBytesOfTheWholeTreeAndStopsAtTheFirstFailedWrite)
{
    using E = VXDXEElements;
    const auto paragraph = [](const QString& text) {
        return E::element(QStringLiteral("w:p"), {}, {E::element(QStringLiteral("w:r"), {}, {E::text(text)})});
    };
    const auto row = [&](int i) {
        return E::element(QStringLiteral("w:tr"), {}, {E::element(QStringLiteral("w:tc"), {}, {paragraph(QString::number(i))})});
    };
    VXDXEElementList rows = {E::element(QStringLiteral("w:tblPr"), {}, {E::value(QStringLiteral("w:tblLayout"), QStringLiteral("fixed"))})};
    for (int i = 0; i < 3; ++i)
        rows.push_back(row(i));
    // Four blocks: text that needs xml:space and escaping, a table with properties and three rows,
    // a table with no children, and an empty paragraph. The last two must both come out as
    // empty-element tags.
    const VXDXEElementList blocks = {paragraph(QStringLiteral(" before & after ")), E::element(QStringLiteral("w:tbl"), {}, rows),
                                     E::element(QStringLiteral("w:tbl")), E::element(QStringLiteral("w:p"))};
    // The reference: the same blocks written in one go as a complete tree.
    const QByteArray whole = E::partData(E::root(QStringLiteral("w:document"), {}, {E::element(QStringLiteral("w:body"), {}, blocks)}).get());

    const auto stream = [&](uint64_t flushSize, int failAt, QByteArray& out, int& writes) {
        writes = 0;
        VXDXEStreamedPart part(
            [&](const char* bytes, qsizetype length) {
                // Writes are counted from 1, so failAt 0 means that no write fails. The bytes of
                // the failing write are not appended, and out holds what was accepted before it.
                if (++writes == failAt)
                    return false;
                out.append(bytes, length);
                return true;
            },
            flushSize);
        // Root and body are opened here and stay open while blocks are added; end() closes them,
        // so it must come last.
        part.begin(E::root(QStringLiteral("w:document"), {}, {}).get(), E::element(QStringLiteral("w:body")).get());
        for (const pf::Ref<pf::Object>& block : blocks) {
            auto* element = static_cast<VXXMLWriterElement*>(block.get());
            if (element->name() != QLatin1String("w:tbl")) {
                part.addElement(element);
                continue;
            }
            const pf::Ref<VXXMLWriterElement> table = E::element(QStringLiteral("w:tbl"));
            part.openElement(table.get());
            // The table without children may give no array here. It is then closed directly after
            // opening, which is the case that must still yield an empty-element tag.
            if (pf::Ref<pf::Array> children = element->unwrapElement())
                for (const pf::Ref<pf::Object>& child : *children)
                    part.addElement(static_cast<VXXMLWriterElement*>(child.get()));
            part.closeElement(table.get());
        }
        // A table counts as one block however many rows were added to it, so the count equals the
        // four entries of the list.
        EXPECT_EQ(part.topLevelBlocks(), blocks.size());
        return part.end();
    };
    // From 1 byte, which hands on almost at once, through 40, which cuts in the middle of the
    // content, to a mebibyte, more than the whole part holds.
    for (uint64_t flushSize : {uint64_t(1), uint64_t(40), uint64_t(1) << 20}) {
        QByteArray out;
        int writes = 0;
        EXPECT_TRUE(stream(flushSize, 0, out, writes));
        EXPECT_EQ(out, whole) << "flushing from " << flushSize << " bytes";
        // More writes than blocks proves that the pieces really leave early and are not gathered
        // up until the end.
        if (flushSize == 1)
            EXPECT_GT(writes, int(blocks.size()));
    }
    QByteArray out;
    int writes = 0;
    // The first write succeeds and the second fails. The count must stay at 2 although more blocks
    // follow, end() must report the failure, and what was accepted must be an unbroken beginning
    // of the whole part.
    EXPECT_FALSE(stream(1, 2, out, writes));
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(out.isEmpty());
    EXPECT_TRUE(whole.startsWith(out));
}

// Runs alike share one properties element; runs that differ in a value, in
// the order of their attributes, in their paragraph's direction, or that
// come back after more sets than are kept, get their own, as written from
// nothing. A dictionary changed after it was handed in is not taken for
// what it was.
TEST(DocxProperties, RunsAlikeShareTheirPropertiesAndOthersKeepTheirOwn)
{
    const auto size = [](double points) { return pf::Ref<pf::Object>(pf::numDouble(points)); };
    const auto line = [](int32_t type) { return pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(type)); };
    // The third and fourth sets hold the same two values in opposite order. They count as
    // different because the order of attributes decides the order of the elements written.
    const std::vector<pf::Ref<pf::Dictionary>> sets{
        paragraphWith({{kCharacterMainSizeKey, size(10)}}),
        paragraphWith({{kCharacterMainSizeKey, size(12)}}),
        paragraphWith({{kCharacterMainSizeKey, size(12)}, {kCharacterLineTypeKey, line(1)}}),
        paragraphWith({{kCharacterLineTypeKey, line(1)}, {kCharacterMainSizeKey, size(12)}}),
        paragraphWith({{kCharacterLineTypeKey, line(17)}}),
        paragraphWith({{kCharacterMainSizeKey, size(14)}, {kCharacterLineTypeKey, line(2)}}),
    };
    VXDXETextState leftToRight, rightToLeft;
    rightToLeft.paragraphDirection = 1;
    // A new context for each call has nothing to share yet, so its result is the reference for
    // what the long-lived context returns.
    const auto alone = [](const pf::Dictionary* attributes, const VXDXETextState& state) {
        VXDXETextContext fresh(nullptr, nullptr, nullptr, {}, {});
        return xmlOf(fresh.runProperties(attributes, state).get());
    };

    VXDXETextContext context(nullptr, nullptr, nullptr, {}, {});
    // Six sets in two directions make twelve combinations per round. The later rounds ask for them
    // again after the others have passed through, so both a kept element and one built anew must
    // match the reference.
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < sets.size(); ++i)
            for (const VXDXETextState* state : {&leftToRight, &rightToLeft})
                EXPECT_EQ(xmlOf(context.runProperties(sets[i].get(), *state).get()), alone(sets[i].get(), *state))
                    << "round " << round << ", set " << i << ", direction " << state->paragraphDirection;

    pf::Ref<pf::MutableDictionary> changing = sets[0]->mutableCopy();
    const pf::Ref<VXXMLWriterElement> first = context.runProperties(changing.get(), leftToRight);
    // A different dictionary with equal content must bring back the very same element, not just
    // equal XML.
    EXPECT_EQ(context.runProperties(sets[0].get(), leftToRight), first) << "runs alike share one element";
    // Changes the dictionary in place: same address, new size. A lookup that trusted the address,
    // or compared with the caller's own dictionary instead of a copy, would still answer with size
    // 10.
    changing->setObjectForKey(size(20), kCharacterMainSizeKey);
    EXPECT_EQ(xmlOf(context.runProperties(changing.get(), leftToRight).get()), alone(changing.get(), leftToRight));
    // A run without attributes is allowed, and must give the same as a new context does for that
    // direction.
    EXPECT_EQ(xmlOf(context.runProperties(nullptr, rightToLeft).get()), alone(nullptr, rightToLeft));
}

} // namespace
