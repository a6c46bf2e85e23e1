/*
 * Checks how attribute values are written as archive XML and read back, including elements with
 * missing or unknown parts. A value is filed under the key "v", so its element is named v; one
 * helper returns the written element and another reads a hand-written one. A round trip joins both
 * directions and needs the builder that belongs to the value's type. Pooled values are different:
 * their content stands once in the pool and the root holds only a reference such as "mdc-0".
 * Fonts, languages and the default alignment character rest on state outside the value, which
 * their tests set up first.
 */
#include "attributes/tests/EnumClassList.h"
#include "attributes/colors/VXPlatformColor.h"
#include "attributes/tests/TestArchiving.h"
#include "attributes/testing/TestCharacterFont.h"
#include "attributes/testing/TestSupport.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/values/VXFloat.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/tabs/VXMutableTabGroup.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/values/VXOptional.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

// The content of the archive's root element.
QString rootXML(const pf::Ref<pf::Object>& value)
{
    const QString xml = archivedXML(pf::Dictionary::withStringKeys({{"v", value}}).get());
    // The 6 is the length of "<root>", so the tags themselves are cut off. For "<root><v/></root>"
    // the start is 6, the end tag is found at 10, and the 4 characters "<v/>" remain.
    const qsizetype start = xml.indexOf("<root>") + 6;
    return xml.mid(start, xml.indexOf("</root>") - start);
}

// Reads the elements as the root's content with the builder for "v".
pf::Ref<pf::Object> readElement(const QString& element, const pf::Ref<VXXMLObjectBuilding>& builder)
{
    // An archive that cannot be read gives null here, so tests that go on to use the result check
    // it with an assertion or compare it directly.
    auto root = unarchivedXML(archiveWithRoot(element), {{"v", builder}});
    return root ? pf::Ref<pf::Object>(root->objectForKey("v")) : nullptr;
}

// Compares pointers, not values: reading has to return the very instance that the class shares,
// and an equal copy would fail. The class name and the written name go into the failure message,
// since one test covers many classes.
template <class C> void checkEnumRoundTrips()
{
    auto all = C::allInstances();
    for (const auto& instance : *all) {
        EXPECT_EQ(roundTrip(instance, C::xmlBuilder()).get(), instance.get())
            << C::kClassName << " " << static_cast<VXEnum*>(instance.get())->vxxmlValue().toStdString();
    }
}

// The argument only carries the list of types. The fold calls the one-class version for each of
// them, so a class added to the list is covered without a change here.
template <class... Classes> void checkEnumRoundTrips(ClassList<Classes...>)
{
    (checkEnumRoundTrips<Classes>(), ...);
}

TEST(XMLCoding, EveryEnumeratedValueRoundTripsAsTheSharedInstance)
{
    checkEnumRoundTrips(AllEnumClasses{});
    // Enumerated values are stored by name: number 17 appears as "under double" in the XML.
    EXPECT_EQ(rootXML(pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(17))), "<v value='under double'/>");
}

TEST(XMLCoding, EnumeratedElementsWithUnknownOrMissingNames)
{
    // An unrecognised or absent name still yields an instance. The fallback depends on the class:
    // 0 for alignments and encodings, but 65535 for marker types, so a common default of 0 would
    // break documents.
    EXPECT_EQ(readElement("<v value='Justify'/>", VXParagraphAlignment::xmlBuilder()).get(),
              VXParagraphAlignment::alignmentWithValue(0));
    EXPECT_EQ(readElement("<v/>", VXMarkerType::xmlBuilder()).get(), VXMarkerType::markerTypeWithValue(65535));
    EXPECT_EQ(readElement("<v value='x'/>", VXEncoding::xmlBuilder()).get(), VXEncoding::encodingWithValue(0));
    // What is nested in the element is ignored.
    EXPECT_EQ(readElement("<v value='center'><x value='end'>text</x></v>", VXParagraphAlignment::xmlBuilder()).get(),
              VXParagraphAlignment::alignmentWithValue(1));
}

TEST(XMLCoding, Colours)
{
    auto color = VXColor::colorWithRedGreenBlueAlpha(1, 0.5, 0, 1);
    const QString xml = rootXML(color);
    // The components appear as c1 to c4, with alpha last, and also under their colour names. For
    // red, green and blue only the presence of the attribute is checked, not its value.
    for (const char* attribute : {"model-type='rgb'", "c1='1'", "c2='0.5'", "c3='0'", "c4='1'", "type='calibrated-rgb'",
                                  "red='", "green='", "blue='", "alpha='1'"})
        EXPECT_TRUE(xml.contains(attribute)) << attribute << " in " << xml.toStdString();
    // An RGB colour has three components and alpha; a fifth one would belong to a model such as
    // CMYK.
    EXPECT_FALSE(xml.contains("c5="));
    expectEqualValues(roundTrip(color, VXColor::xmlBuilder()), color);

    // Four inks and alpha, with values such as one third and 1e-7 that have no short exact decimal
    // form, so writing too few digits would show up as a difference.
    const double odd[5] = {0.1, 1.0 / 3, 2.0 / 3, 1e-7, 0.75};
    auto ink = VXColor::initWithColorSpaceTypeComponents(VXColorSpaceTypeGenericCMYK, odd);
    expectEqualValues(roundTrip(ink, VXColor::xmlBuilder()), ink);

    // A toolkit colour is stored as the document colour it converts to.
    EXPECT_EQ(rootXML(VXColor::redColor()->platformColor()), rootXML(pf::Ref<pf::Object>(VXColor::redColor())));
    // Because the written form is that of the document colour, the toolkit class offers no reader
    // of its own, and asking for one throws.
    EXPECT_THROW(VXPlatformColor::xmlBuilder(), std::logic_error);
}

TEST(XMLCoding, Backgrounds)
{
    // The colour and the drawn flag are separate child elements, so a background that is not drawn
    // still keeps its colour.
    auto hidden = VXBackgroundColor::initWithColorIsDrawn(VXColor::blueColor(), false);
    const QString xml = rootXML(hidden);
    EXPECT_TRUE(xml.contains("<value model-type='rgb'")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<opaque value='no'/>")) << xml.toStdString();
    expectEqualValues(roundTrip(hidden, VXBackgroundColor::xmlBuilder()), hidden);
    auto drawn = VXBackgroundColor::backgroundColorWithColor(VXColor::blueColor());
    expectEqualValues(roundTrip(drawn, VXBackgroundColor::xmlBuilder()), drawn);

    // Without an "opaque" element the background counts as not drawn. The two gray components are
    // the level and alpha.
    auto withoutFlag = pf::dynamicCast<VXBackgroundColor>(
        readElement("<v><value model-type='gray' c1='0.5' c2='1'/></v>", VXBackgroundColor::xmlBuilder()));
    ASSERT_TRUE(withoutFlag);
    EXPECT_FALSE(withoutFlag->isDrawn());
    EXPECT_TRUE(withoutFlag->color()->isEqual(VXColor::greyColor()));

    // A background read without a colour is saved without one: an empty
    // colour element would read back as black.
    auto colourless = pf::dynamicCast<VXBackgroundColor>(
        readElement("<v><opaque value='yes'/></v>", VXBackgroundColor::xmlBuilder()));
    ASSERT_TRUE(colourless);
    EXPECT_EQ(colourless->color(), nullptr);
    EXPECT_EQ(rootXML(colourless), "<v><opaque value='yes'/></v>");
    // A second trip shows that a missing colour stays missing and is not replaced by a default
    // when the background is saved again.
    auto again = pf::dynamicCast<VXBackgroundColor>(roundTrip(colourless, VXBackgroundColor::xmlBuilder()));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->color(), nullptr);
    EXPECT_TRUE(again->isDrawn());
}

TEST(XMLCoding, NumbersKeepSinglePrecision)
{
    auto tenth = VXFloat::floatWithNumber(0.1);
    // Written from the double with 17 significant digits, so no precision is lost on this side;
    // the narrowing happens while reading.
    EXPECT_EQ(rootXML(tenth), "<v value='0.10000000000000001'/>");
    auto back = pf::dynamicCast<VXFloat>(roundTrip(tenth, VXFloat::xmlBuilder()));
    // The reader goes through single precision: 0.1 comes back as about 0.100000001490116, which
    // is why the next line expects the two values to differ.
    EXPECT_EQ(back->number(), double(0.1f));
    EXPECT_FALSE(back->isEqual(tenth.get()));
    // 12.5 is 8 + 4 + 0.5, exact in single precision, so it survives unchanged.
    expectEqualValues(roundTrip(VXFloat::floatWithNumber(12.5), VXFloat::xmlBuilder()), VXFloat::floatWithNumber(12.5));

    auto weight = VXAbsorelativeFloat::absorelativeFloatWithRelativeValue(150);
    EXPECT_EQ(rootXML(weight), "<v type='relative' value='150'/>");
    expectEqualValues(roundTrip(weight, VXAbsorelativeFloat::xmlBuilder()), weight);
    // Without a type attribute the number is taken as absolute.
    expectEqualValues(readElement("<v value='2'/>", VXAbsorelativeFloat::xmlBuilder()),
                      VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(2));

    auto fixed = VXLineSpacing::initWithMethodNumber(1, 14);
    EXPECT_EQ(rootXML(fixed), "<v type='fixed' value='14'/>");
    expectEqualValues(roundTrip(fixed, VXLineSpacing::xmlBuilder()), fixed);
    // Line spacing narrows in the same way: 1.15 returns as the nearest single precision value and
    // no longer equals the double.
    auto automatic = pf::dynamicCast<VXLineSpacing>(
        roundTrip(VXLineSpacing::initWithMethodNumber(0, 1.15), VXLineSpacing::xmlBuilder()));
    EXPECT_EQ(automatic->number(), double(1.15f));
    EXPECT_NE(automatic->number(), 1.15);
    // A missing type means method 0, the automatic one, with the number kept.
    expectEqualValues(readElement("<v value='2'/>", VXLineSpacing::xmlBuilder()), VXLineSpacing::initWithMethodNumber(0, 2));

    auto margins = VXParagraphMargins::marginsWithStartEndIndent(36, 18, -18);
    EXPECT_EQ(rootXML(margins), "<v start='36' end='18' indent='-18'/>");
    expectEqualValues(roundTrip(margins, VXParagraphMargins::xmlBuilder()), margins);
    // Margins that are not named read as 0, so a single attribute is enough.
    expectEqualValues(readElement("<v end='4'/>", VXParagraphMargins::xmlBuilder()),
                      VXParagraphMargins::marginsWithStartEndIndent(0, 4, 0));
}

TEST(XMLCoding, Optionals)
{
    // An optional does not know what it holds, so its builder has to be given the builder of the
    // content. The version without one throws, as the last line checks.
    auto builder = VXOptional::xmlBuilderWithObjectBuilder(VXColor::xmlBuilder());
    auto empty = VXOptional::optionalWithObjectOrNil(nullptr);
    EXPECT_EQ(rootXML(empty), "<v/>");
    auto back = pf::dynamicCast<VXOptional>(roundTrip(empty, builder));
    // An empty optional must come back as an object holding null. If reading gave plain null, "set
    // to nothing" could not be told from "not set".
    ASSERT_TRUE(back);
    EXPECT_EQ(back->object(), nullptr);
    expectEqualValues(back, empty);

    auto holding = VXOptional::optionalWithObjectOrNil(VXColor::redColor());
    expectEqualValues(roundTrip(holding, builder), holding);
    EXPECT_THROW(VXOptional::xmlBuilder(), std::logic_error);
}

TEST(XMLCoding, PooledTagSetsAndComments)
{
    // Two separate objects with equal text, which must share one pool entry. The characters & and
    // < need escaping in XML, so the comparison after reading also covers that.
    auto comment = VXMetadataComment::metadataCommentWithContent("a & b < c");
    auto sameText = VXMetadataComment::metadataCommentWithContent("a & b < c");
    auto tagSet = VXTagSet::tagSetWithTags(pf::Array::withObjects({VXTag::tagWithValue("red"), VXTag::tagWithValue("green")}).get());
    auto root = pf::Dictionary::withStringKeys({{"first", comment}, {"second", sameText}, {"tags", tagSet}});
    const QString xml = archivedXML(root.get());
    // The space after the name keeps the search to start tags that carry attributes.
    EXPECT_EQ(xml.count("<metadata-comment "), 1) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<first>mdc-0</first><second>mdc-0</second>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<tag-set ref='ts-0'><tag value='red'/><tag value='green'/></tag-set>")) << xml.toStdString();

    auto back = unarchivedXML(xml, {{"first", VXMetadataComment::xmlBuilder()},
                                    {"second", VXMetadataComment::xmlBuilder()},
                                    {"tags", VXTagSet::xmlBuilder()}});
    ASSERT_TRUE(back);
    expectEqualValues(back->objectForKey("first"), comment.get());
    // Two objects went in, but one comes out: both keys refer to mdc-0 and get the same instance.
    EXPECT_EQ(back->objectForKey("first"), back->objectForKey("second"));
    expectEqualValues(back->objectForKey("tags"), tagSet.get());

    // A pooled set without tags reads as an empty set.
    auto emptySet = unarchivedXML(archiveWithRoot("<tags>ts-0</tags>", "<tag-set ref='ts-0'/>"),
                                  {{"tags", VXTagSet::xmlBuilder()}});
    expectEqualValues(emptySet->objectForKey("tags"), VXTagSet::tagSet().get());
}

TEST(XMLCoding, CellBorders)
{
    auto border = VXCellBorder::cellBorderWithBorderTypeWidthColor(3, 2, VXColor::redColor());
    const QString xml = rootXML(border);
    // The prefix fixes the order of the children: type, width, then colour. Type 3 is stored under
    // the name "dash-2".
    EXPECT_TRUE(xml.startsWith("<v><type value='dash-2'/><line-width value='2'/><line-color model-type='rgb'"))
        << xml.toStdString();
    expectEqualValues(roundTrip(border, VXCellBorder::xmlBuilder()), border);

    // Without a colour element the border has a null colour, not black, and the round trip below
    // must keep it so.
    auto colourless = pf::dynamicCast<VXCellBorder>(
        readElement("<v><type value='solid'/><line-width value='0.5'/></v>", VXCellBorder::xmlBuilder()));
    ASSERT_TRUE(colourless);
    EXPECT_EQ(colourless->type(), 1);
    EXPECT_EQ(colourless->width(), 0.5);
    EXPECT_EQ(colourless->color(), nullptr);
    expectEqualValues(roundTrip(colourless, VXCellBorder::xmlBuilder()), colourless);
}

TEST(XMLCoding, CharacterFonts)
{
    // Must stay alive for the whole test, since the reader makes fonts of the registered class;
    // the cast to TestCharacterFont below depends on it.
    TestFontRegistration registration;
    auto times = VXCharacterFont::characterFontWithFamilyFace("Times", "Bold");
    EXPECT_EQ(rootXML(times), "<v><font-family>Times</font-family><font-face>Bold</font-face></v>");
    auto back = roundTrip(times, VXCharacterFont::xmlBuilder());
    expectEqualValues(back, times);
    EXPECT_TRUE(dynamic_cast<TestCharacterFont*>(back.get()));

    auto null = VXCharacterFont::nullFont();
    // The null font is written with both elements present but empty, and that form must read back
    // as the null font.
    EXPECT_EQ(rootXML(null), "<v><font-family/><font-face/></v>");
    EXPECT_TRUE(pf::dynamicCast<VXCharacterFont>(roundTrip(null, VXCharacterFont::xmlBuilder()))->isNullFont());

    auto faceMissing = pf::dynamicCast<VXCharacterFont>(
        readElement("<v><font-family>Times</font-family></v>", VXCharacterFont::xmlBuilder()));
    // A missing face element gives a null face rather than an empty name, and the font is still
    // not taken for a generic one.
    EXPECT_EQ(faceMissing->face(), nullptr);
    EXPECT_FALSE(faceMissing->isGenericFont());

    // Fonts read from documents ask for a substitute.
    auto missing = pf::dynamicCast<VXCharacterFont>(readElement(
        "<v><font-family>Nowhere</font-family><font-face>Bold</font-face></v>", VXCharacterFont::xmlBuilder()));
    EXPECT_TRUE(missing->isSubstituted());
}

TEST(XMLCoding, OpenTypeFeatures)
{
    // 0x82 is 0x80 for small caps plus 0x02 for discretionary ligatures. Each set bit becomes an
    // empty element, here with the lower bit first.
    auto features = VXOpenTypeFeatures::featuresWithValue(0x82);
    EXPECT_EQ(rootXML(features), "<v><discretionary-ligatures/><small-caps/></v>");
    expectEqualValues(roundTrip(features, VXOpenTypeFeatures::xmlBuilder()), features);

    auto allSmall = VXOpenTypeFeatures::featuresWithValue(0x100080);
    EXPECT_EQ(rootXML(allSmall), "<v><small-caps/><small-caps-from-caps/></v>");
    expectEqualValues(roundTrip(allSmall, VXOpenTypeFeatures::xmlBuilder()), allSmall);

    struct Case {
        const char* element;
        uint32_t value;
    };
    // The single element "all-small-saps" stands for both bits, 0x100000 and 0x80. Bits are
    // merged, so naming small-caps again changes nothing. An unknown feature is skipped without
    // losing the known one beside it, and an empty element gives 0.
    for (auto c : {Case{"<v><all-small-saps/></v>", 0x100080}, Case{"<v><all-small-saps/><small-caps/></v>", 0x100080},
                   Case{"<v><swash/><unknown-feature/></v>", 0x10}, Case{"<v/>", 0}})
        EXPECT_EQ(pf::dynamicCast<VXOpenTypeFeatures>(readElement(c.element, VXOpenTypeFeatures::xmlBuilder()))->value(),
                  c.value)
            << c.element;
}

TEST(XMLCoding, TabStopsAndGroups)
{
    pftest::SandboxedHome home;   // the default alignment character is a user setting
    VXTab::setDefaultAlignmentCharacter(u'.');
    auto decimalComma = VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::decimalTab(), 144.5, u',', VXTabLeaderType::tabLeaderTypeWithValue(1), 4);
    // The semicolon is given to a regular stop on purpose: it must not be written, and the default
    // is read back in its place. The leader with value 0 is left out of the XML as well.
    auto regular = VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        VXTabType::regularTab(), 36, u';', VXTabLeaderType::tabLeaderTypeWithValue(0), 1);
    auto group = pf::make<VXTabGroup>(std::vector<pf::Ref<VXTab>>{regular, decimalComma});
    EXPECT_EQ(rootXML(group), "<v><tab-array><tab-stop type='regular' pos='36' identi='1'/>"
                              "<tab-stop type='decimal' pos='144.5' align-char=',' leader='dot' identi='4'/>"
                              "</tab-array></v>");
    auto back = pf::dynamicCast<VXTabGroup>(roundTrip(group, VXTabGroup::xmlBuilder()));
    expectEqualValues(back, group);
    EXPECT_EQ(back->tabs()[0]->alignmentCharacter(), u'.');   // kept only for decimal tabs
    EXPECT_EQ(back->tabs()[1]->alignmentCharacter(), u',');

    // Absent attributes fall back one by one: the user's default character, the default leader and
    // identification 0. The position passes through single precision, as other numbers do. A stop
    // with an unknown type is kept, so the group still has two.
    auto sparse = pf::dynamicCast<VXTabGroup>(readElement(
        "<v><tab-array><tab-stop type='decimal' pos='0.1'/><tab-stop type='bogus'/></tab-array></v>",
        VXTabGroup::xmlBuilder()));
    ASSERT_EQ(sparse->tabs().size(), 2u);
    const VXTab* first = sparse->tabs()[0].get();
    EXPECT_EQ(first->alignmentCharacter(), VXTab::defaultAlignmentCharacter());
    EXPECT_EQ(first->leaderType(), VXTabLeaderType::defaultInstance());
    EXPECT_EQ(first->position(), double(0.1f));
    EXPECT_EQ(first->identification(), 0u);
    EXPECT_EQ(sparse->tabs()[1]->type(), VXTabType::marginTab());   // an unknown name is the first type
    EXPECT_TRUE(pf::dynamicCast<VXTabGroup>(readElement("<v/>", VXTabGroup::xmlBuilder()))->tabs().empty());

    // A mutable group is written like any other.
    auto editable = VXMutableTabGroup::initWithTabGroup(*group);
    // Read with the builder of the plain group and compared with the immutable original.
    expectEqualValues(roundTrip(editable, VXTabGroup::xmlBuilder()), group);
}

TEST(XMLCoding, TextLanguagesArePooledAndShared)
{
    // A fresh identifier keeps the test apart from languages already in the registry, which lasts
    // as long as the process.
    const QString identifier = VXTextLanguage::generateUniqueIdentifier();
    auto mine = language(identifier, "Mine", "com.example.keyboard");
    const QString xml = archivedXML(pf::Dictionary::withStringKeys({{"a", mine}, {"b", mine}}).get());
    // One language used under two keys is stored once; both elements below refer to tl-0.
    EXPECT_EQ(xml.count("<text-language "), 1);
    EXPECT_TRUE(xml.contains(QStringLiteral("<text-language ref='tl-0' unique-id='%1' name='Mine' "
                                            "open-type-language-tag='IWR ' spelling-language='he' "
                                            "input-method-id='com.example.keyboard'/>").arg(identifier)))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains("<a>tl-0</a><b>tl-0</b>"));

    // Read in a process that does not know the language yet: it joins the registry.
    const QString otherIdentifier = VXTextLanguage::generateUniqueIdentifier();
    const QString pooled = QStringLiteral("<text-language ref='tl-0' unique-id='%1' name='First' "
                                          "open-type-language-tag='ARA ' spelling-language='ar'/>").arg(otherIdentifier);
    auto first = unarchivedXML(archiveWithRoot("<a>tl-0</a>", pooled), {{"a", VXTextLanguage::xmlBuilder()}});
    auto* read = dynamic_cast<VXTextLanguage*>(first->objectForKey("a"));
    ASSERT_TRUE(read);
    EXPECT_EQ(VXTextLanguage::registeredTextLanguageWithID(otherIdentifier), read);
    // The tag is packed with its first character in the highest byte: 'A' 0x41, 'R' 0x52, 'A' 0x41
    // and the padding space 0x20.
    EXPECT_EQ(read->openTypeLanguage(), 0x41524120u);
    EXPECT_TRUE(read->inputMethodID().isNull());

    // A second document naming it differently gets the same object, unchanged.
    QString renamed = pooled;
    // Only the name changes. The identifier stays the same, and it alone decides which object is
    // returned, so the first name read wins.
    renamed.replace("name='First'", "name='Second'");
    auto second = unarchivedXML(archiveWithRoot("<a>tl-0</a>", renamed), {{"a", VXTextLanguage::xmlBuilder()}});
    EXPECT_EQ(second->objectForKey("a"), read);
    EXPECT_EQ(read->name(), "First");
}

TEST(XMLCoding, IllegalLanguageTagsAreLogged)
{
    LogCapture log;
    const QString identifier = VXTextLanguage::generateUniqueIdentifier();
    // The root refers only to tl-0, yet tl-1 is registered too: pool entries are built whether or
    // not anything uses them. The suffix "-b" gives the second language an identifier of its own.
    auto root = unarchivedXML(
        archiveWithRoot("<a>tl-0</a>", QStringLiteral("<text-language ref='tl-0' unique-id='%1' name='X' "
                                                      "open-type-language-tag='ARAB' spelling-language=''/>"
                                                      "<text-language ref='tl-1' unique-id='%1-b' name='Y' "
                                                      "open-type-language-tag='ABC'/>").arg(identifier)),
        {{"a", VXTextLanguage::xmlBuilder()}});
    ASSERT_TRUE(root);
    EXPECT_EQ(VXTextLanguage::registeredTextLanguageWithID(identifier)->openTypeLanguage(), 0x41524142u);
    // A tag of three characters cannot be packed, so it becomes four question marks (0x3F each)
    // and is logged. The four letters of "ARAB" are accepted without a message.
    EXPECT_EQ(VXTextLanguage::registeredTextLanguageWithID(identifier + "-b")->openTypeLanguage(), 0x3F3F3F3Fu);
    EXPECT_EQ(log.messages(), QStringList{"E: illegal four char code: ABC"});
}

TEST(XMLCoding, LanguageLibraryForm)
{
    auto mine = language(VXTextLanguage::generateUniqueIdentifier(), "Mine");
    // This form is a plain dictionary, so it is written in full under "v" and not as a reference
    // into the pool, and it has its own builder for reading.
    auto form = mine->extractDictionaryRepresentation();
    auto back = pf::dynamicCast<pf::Dictionary>(roundTrip(form, VXTextLanguage::dictionaryRepresentationXmlBuilder()));
    expectEqualValues(back, form);
}

} // namespace
